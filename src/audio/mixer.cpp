/*
 * Plays the game's music, effects, loops and voice lines through the audio device. loadMusic opens
 * a track and makes it current without starting it; playMusic starts it and then closes the tracks
 * it replaced. A fade ends in a timer that closes the old music, and playMusic and stopMusic
 * cancel that timer. loadSFX loads a bank of sounds under the names that the play calls use, and
 * each play takes its volume from the preferences.
 */
#include "src/audio/mixer.h"

#include <utility>
#include <vector>

#include "src/common/record.h"
#include "src/common/profile.h"
#include "src/main/game.h"

namespace {

using Bank = std::vector<std::pair<const char*, const char*>>;  // sound name, file name

const Bank& loaderBank() {
    static const Bank b = {{"loader", "welcome_128"}, {"welcome", "02_welcome"}};
    return b;
}

const Bank& allBank() {
    static const Bank b = {
        {"lighter", "01_lighter"}, {"welcome", "02_welcome"}, {"krewzup", "03_krewzup"},
        {"krewzo", "04_krewzo"}, {"letsrideout", "05_letsrideout"}, {"ostro", "06_ostro"},
        {"pelko", "07_pelko"}, {"ilvo", "08_ilvo"}, {"dolmar", "09_dolmar"}, {"zk", "10_zk"},
        {"vuvo", "11_vuvo"}, {"keepridin", "12_keepridin"}, {"gearup", "13_gearup"},
        {"moneyup", "14_moneyup"}, {"freshzornwear", "15_freshzornwear"},
        {"cleanzornwear", "16_cleanzornwear"}, {"cleangear", "17_cleangear"},
        {"gearright", "18_gearright"}, {"thisismykrewzo", "19_thisismykrewzo"},
        {"checkstash", "20_checkstash"}, {"neworleans", "21_NOwhatsup"}, {"la", "22_LA"},
        {"miami", "23_miami"}, {"laandmiami", "24_LAandMIA"}, {"recruit", "25_recruit"},
        {"comingsoon", "26_comingsoon"}, {"highscores", "27_highscores"},
        {"boardCrash", "boardCrash"}, {"bodyCrash", "bodyCrash"}, {"cashCollect", "cashCollect"},
        {"drone", "droneLoop2"}, {"explosion1", "explosion1"}, {"explosion2", "explosion2"},
        {"explosion3", "explosion3"}, {"fullShoeCollect", "fullShoeCollect"}, {"grindLoop", "grindLoop"},
        {"groundBoardLoop", "groundBoardLoop"}, {"powerUpCollect", "powerUpCollect"},
        {"shoeCollect", "shoeCollect"}, {"uiSelect", "uiSelect"}, {"TovanFall", "Tovan Fall"},
        {"combo1", "pickup_01"}, {"combo2", "pickup_02"}, {"combo3", "pickup_03"}, {"combo4", "pickup_04"},
        {"combo5", "pickup_05"}, {"bird1", "birdhit_01"}, {"bird2", "birdhit_02"}, {"jump1", "jump1"},
        {"jump2", "jump2"}, {"jump3", "jump3"}, {"jump4", "jump4"}, {"jump5", "jump5"}, {"jump6", "jump6"},
        {"land1", "land1"}, {"land2", "land2"}, {"speed", "speedup"},
    };
    return b;
}

} // namespace

Mixer::Mixer(Game& game) : game_(game), audio_(game.platform.audio()) { audio_.reserveChannels(kReserved); }

std::string Mixer::soundPath(const std::string& fileName) const {
    // Every store family shares one folder and extension.
    return "audio/ios/" + fileName + ".mp3";
}

float Mixer::musicVolume() const {
    return static_cast<float>(rec::getNumber(game_.preferences, "volumeMusic", 1.0));
}

float Mixer::sfxVolume() const { return static_cast<float>(rec::getNumber(game_.preferences, "volumeSFX", 1.0)); }

void Mixer::loadMusic(const std::string& track) {
    std::string name = track;
    // This one name stands for a rotation: successive requests take entries 0, 1, 2 and then 0
    // again. Any other name is used as it is.
    if (name == "Slashin Krewz Loop") {
        name = runTracks_[rotation_];
        rotation_ = (rotation_ + 1) % runTracks_.size();
    }
    lastTrack_ = name;
    // The old stream is set aside rather than freed, as it may still be sounding.
    if (hasStream_) retired_.push_back(current_);
    const auto file = (game_.platform.config().resourceDir / soundPath(name)).string();
    current_ = audio_.loadMusic(name, file);
    hasStream_ = true;
}

void Mixer::releaseRetired() {
    for (const auto track : retired_) audio_.freeMusic(track);
    retired_.clear();
}

void Mixer::playMusic() {
    if (!hasStream_) return;
    // A fade timer left running would stop the music started here when it fires.
    if (fadeTimer_) {
        game_.app.timers().cancel(*fadeTimer_);
        fadeTimer_.reset();
    }
    plat::MusicOptions o;
    o.loops = 999;
    audio_.setMusicVolume(musicVolume());
    audio_.playMusic(current_, o);
    // The replaced tracks are closed only after the new one has been started.
    releaseRetired();
}

// Forgets the current stream as well as silencing it, so playMusic does nothing until loadMusic
// has opened a track again.
void Mixer::stopMusic() {
    if (fadeTimer_) {
        game_.app.timers().cancel(*fadeTimer_);
        fadeTimer_.reset();
    }
    audio_.stopMusic();
    if (hasStream_) audio_.freeMusic(current_);
    releaseRetired();
    current_ = {};
    hasStream_ = false;
}

void Mixer::fadeMusic() {
    audio_.fadeOutMusic(400);
    if (fadeTimer_) game_.app.timers().cancel(*fadeTimer_);
    const plat::MusicHandle faded = current_;
    const bool hadStream = hasStream_;
    // The timer fires 100 ms after the 400 ms fade should end, so the track is closed once it is
    // silent. If A fades and B is loaded meanwhile, A sits in retired_ and B is current: the
    // handles differ, so A is closed and B stays ready. With nothing new loaded, stopMusic closes
    // A. A second fade replaces the timer, so the wait counts from the latest call.
    fadeTimer_ = game_.app.timers().performWithDelay(500, [this, faded, hadStream](const plat::TimerEvent&) {
        // Cleared first, so that stopMusic does not try to cancel the timer that is just firing.
        fadeTimer_.reset();
        // A track loaded during the fade is not the one that faded: only the old one goes.
        if (hasStream_ && hadStream && !(current_ == faded)) releaseRetired();
        else stopMusic();
    });
}

void Mixer::setVolume(const std::string& kind, int value) {
    // The volume is a switch: 0 is off and any other value, 50 or -1 alike, is stored as 1.
    const int v = value != 0 ? 1 : 0;
    // Setting a key on a JSON array, string or number throws, so anything but an object is
    // replaced by an empty one.
    if (!game_.preferences.is_object()) game_.preferences = nlohmann::ordered_json::object();
    if (kind == "music") {
        game_.preferences["volumeMusic"] = v;
        if (game_.profile) game_.profile->saveSettings();
        audio_.setMusicVolume(static_cast<float>(v));
    } else if (kind == "sound") {
        game_.preferences["volumeSFX"] = v;
        if (game_.profile) game_.profile->saveSettings();
        // A grind loop or voice line already sounding changes at once; later plays read the new
        // preference.
        audio_.setVolume(kGrindChannel, static_cast<float>(v));
        audio_.setVolume(kVoiceChannel, static_cast<float>(v));
    }
}

void Mixer::loadSFX(const std::string& bank) {
    const Bank* b = bank == "loader" ? &loaderBank() : bank == "all" ? &allBank() : nullptr;
    if (!b) {
        game_.log("mixer: no sound bank named " + bank);
        return;
    }
    const auto& root = game_.platform.config().resourceDir;
    // A sound found in both banks, such as "welcome", is loaded again with the second bank and its
    // new handle replaces the earlier one in loaded_.
    for (const auto& [name, file] : *b) loaded_[name] = audio_.loadSound(name, (root / soundPath(file)).string());
}

void Mixer::playSFX(const std::string& name) {
    // Swallows one landing sound: the flag starts out true and is cleared by the first land1 or
    // land2, so the next one is heard. Other sounds neither wait for the flag nor change it.
    if (dropNextLanding_ && (name == "land1" || name == "land2")) {
        dropNextLanding_ = false;
        return;
    }
    plat::PlayOptions o;
    o.volume = sfxVolume();
    audio_.play(name, o);
}

void Mixer::playVO(const std::string& name) {
    // Voice lines share one channel, so a new line cuts off the one still speaking.
    audio_.stop(kVoiceChannel);
    plat::PlayOptions o;
    o.channel = kVoiceChannel;
    o.volume = sfxVolume();
    if (name == "loader") {
        // The menu music starts when the welcome voice ends, also when it is cut short,
        // so the title never stands in silence; music someone else started meanwhile
        // (the run's) is not rewound.
        o.onComplete = [this](const plat::PlayEnd&) {
            // Has an effect only if a track has been loaded by then, since playMusic returns at
            // once without a stream.
            if (!audio_.isMusicPlaying()) playMusic();
        };
    }
    audio_.play(name, o);
}

void Mixer::stopVO() { audio_.stop(kVoiceChannel); }

void Mixer::playLoop(const std::string& name) {
    plat::PlayOptions o;
    o.loops = 2;
    o.volume = sfxVolume();
    // These two loops get fixed channels so that stopLoop and stopSFX can find them again; any
    // other name is played without a set channel, and neither of the two stops it.
    if (name == "grindLoop") o.channel = kGrindChannel;
    else if (name == "drone") o.channel = kDroneChannel;
    audio_.play(name, o);
}

void Mixer::stopLoop() { audio_.stop(kGrindChannel); }

void Mixer::stopSFX(const std::string& name) {
    if (name == "drone") audio_.stop(kDroneChannel);
}
