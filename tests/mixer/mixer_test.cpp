/*
 * Runs the game on an audio device that logs its events, and reads from that log which sound was
 * played or stopped, on which channel, how loud and when. Time is moved on with runMs and step, so
 * a test places itself on the loading screen's timeline: on "Apple" the welcome voice starts at
 * 500 ms, the full sound bank loads at 2500 ms and the screen hands over at 9700 ms. Tests that
 * need the bank therefore run 2600 ms first. The menu music is tied to the end of the welcome
 * voice, and several tests cut, lengthen or outrun that voice.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio/null_audio_device.h"
#include "src/audio/mixer.h"
#include "src/menus/loader.h"
#include "tests/support/harness.h"

using test::Harness;

namespace {

// The cast throws if the harness runs with another audio device, because the log exists only on
// this one.
plat::NullAudioDevice& nullAudio(Harness& h) { return dynamic_cast<plat::NullAudioDevice&>(h.platform().audio()); }

// Log entries of one event, optionally for one name.
std::vector<plat::AudioLogEntry> events(Harness& h, const std::string& event, const std::string& name = "") {
    std::vector<plat::AudioLogEntry> out;
    for (const auto& e : nullAudio(h).log())
        if (e.event == event && (name.empty() || e.name == name)) out.push_back(e);
    return out;
}

// The launch type selects the loading timeline, so tests that rely on exact times must name it.
Harness::Options withLaunch(const std::string& lt) {
    Harness::Options o;
    o.launchType = lt;
    return o;
}

// The shipped resources with one sound file swapped for another.
class SwappedSound {
public:
    // Builds a resource folder out of symbolic links. Everything except audio is linked whole;
    // audio/ios is made as a real folder and linked file by file, so that one name can point at
    // another file's contents. If file matches no name there, nothing is swapped.
    SwappedSound(const std::string& file, const std::string& replacement) {
        const std::filesystem::path src = KR_SOURCE_RESOURCES;
        for (const auto& e : std::filesystem::directory_iterator(src))
            if (e.path().filename() != "audio") std::filesystem::create_directory_symlink(e.path(), dir_.path() / e.path().filename());
        const auto audio = dir_.path() / "audio" / "ios";
        std::filesystem::create_directories(audio);
        for (const auto& e : std::filesystem::directory_iterator(src / "audio" / "ios")) {
            const auto name = e.path().filename().string();
            // The link keeps the name the game asks for and only its target changes.
            std::filesystem::create_symlink(name == file ? src / "audio" / "ios" / replacement : e.path(), audio / name);
        }
    }
    const std::filesystem::path& path() const { return dir_.path(); }

private:
    // The folder belongs to this object, so it has to outlive any Harness that was given path();
    // the test using it declares the object before the Harness.
    test::TempDir dir_;
};

} // namespace

// Android and Samsung run the same timeline 6500 ms later: 500 becomes 7000 and 9700 becomes
// 16200, so the voice leads the hand-over by 9200 ms on all three.
TEST(Loader, TimelineByStoreFamily) {
    struct Case {
        const char* launchType;
        double voiceAt;
        double handOver;
    } cases[] = {{"Apple", 500, 9700}, {"Android", 7000, 16200}, {"Samsung", 7000, 16200}};
    for (const auto& c : cases) {
        Harness h(withLaunch(c.launchType));
        auto& loader = *h.game().screens.get<Loader>();
        EXPECT_DOUBLE_EQ(loader.voiceDelayMs(), c.voiceAt - 0) << c.launchType;
        h.runMs(c.voiceAt + 20);
        const auto voice = events(h, "play", "loader");
        ASSERT_EQ(voice.size(), 1u) << c.launchType;
        EXPECT_NEAR(voice[0].timeMs, c.voiceAt, plat::App::kFrameMs) << c.launchType;
        EXPECT_EQ(voice[0].channel, Mixer::kVoiceChannel);

        // Counts from the clock's present time, so earlier waits do not add up to an error. It
        // stops 20 ms short of the hand-over, and the next 40 ms cross it: on "Apple" the checks
        // fall near 9680 and 9720.
        h.runMs(c.handOver - h.platform().clock().nowMs() - 20);
        EXPECT_FALSE(loader.finished()) << c.launchType;
        h.runMs(40);
        EXPECT_TRUE(loader.finished()) << c.launchType;
        // Held before the removal, so the node can still be asked for its parent once it has left
        // the tree.
        const auto root = h.find("layer_loader.grp_main");
        ASSERT_TRUE(root);
        h.runMs(400);
        EXPECT_FALSE(root->parent()) << "removed 400 ms after the hand-over";
        EXPECT_FALSE(h.find("layer_loader.grp_main")) << "and no longer found by its name";
    }
}

TEST(Loader, FullSoundBankAndModulesLoadAt2500ms) {
    Harness h(withLaunch("Apple"));
    // 2480 and then 2520 ms lie on either side of the load at 2500, so loading too early fails as
    // well as loading too late.
    h.runMs(2480);
    EXPECT_FALSE(h.game().classesLoaded);
    EXPECT_FALSE(h.game().mixer->isLoaded("jump1"));
    h.runMs(40);
    EXPECT_TRUE(h.game().classesLoaded);
    EXPECT_TRUE(h.game().mixer->isLoaded("jump1"));
    EXPECT_TRUE(h.game().mixer->isLoaded("speed"));
    EXPECT_TRUE(h.platform().audio().ambientMix()) << "loadClasses asks for the ambient mix";
}

TEST(Loader, BarGrowsAndTouchesDoNothing) {
    Harness h(withLaunch("Apple"));
    auto bar = h.find("layer_loader.grp_main.main.bar");
    ASSERT_TRUE(bar);
    // The bar starts at a tiny scale, not at zero.
    EXPECT_NEAR(bar->xScale, 0.0001, 1e-6);
    h.runMs(4000);
    EXPECT_NEAR(bar->xScale, 0.7, 0.01);
    h.tap(0, 0);
    // 4000 + 5100 = 9100 ms is still before the hand-over at 9700, so a full alpha here shows that
    // the tap did not start the fade.
    h.runMs(5100);
    EXPECT_NEAR(bar->xScale, 1.0, 1e-4);
    EXPECT_NEAR(h.find("layer_loader.grp_main")->alpha, 1, 1e-6);
}

TEST(Mixer, MenuMusicStartsWhenTheWelcomeVoiceEnds) {
    Harness h(withLaunch("Apple"));
    h.runMs(600);
    EXPECT_TRUE(events(h, "music_play").empty());
    const double voiceLen = h.platform().audio().soundLengthMs(h.platform().audio().findSound("loader"));
    // At 600 ms the voice has run for about 100 ms. A very short clip could already be over by
    // then and would make the check for no music meaningless.
    ASSERT_GT(voiceLen, 300);
    h.runMs(voiceLen + 50);
    const auto music = events(h, "music_play", "Potna Krewz Loop");
    ASSERT_EQ(music.size(), 1u);
    // Two frames of tolerance: the voice itself may start up to a frame late, and its end is
    // noticed on a frame too.
    EXPECT_NEAR(music[0].timeMs, 500 + voiceLen, 2 * plat::App::kFrameMs);
    EXPECT_EQ(music[0].loops, 999);
}

TEST(Mixer, AVoiceLongerThanTheLoadingScreenStartsTheMusicAfterTheTitle) {
    // The welcome voice now lasts as long as a music track, so it is still playing when the
    // loading screen ends.
    SwappedSound res("welcome_128.mp3", "Potna Krewz Loop.mp3");
    Harness::Options o = withLaunch("Apple");
    o.resourceDir = res.path();
    Harness h(o);
    h.runMs(9800);
    EXPECT_TRUE(h.game().screens.get<Loader>()->finished());
    EXPECT_TRUE(events(h, "music_play").empty());
    const double voiceLen = h.platform().audio().soundLengthMs(h.platform().audio().findSound("loader"));
    // The voice ends at 500 + voiceLen; 9800 ms of that have already run, and 100 ms are added as
    // margin.
    h.runMs(500 + voiceLen - 9800 + 100);
    EXPECT_EQ(events(h, "music_play").size(), 1u);
}

TEST(Mixer, VolumeSwitchesKeepTheMusicRunningAndSaveTheSettings) {
    Harness h(withLaunch("Apple"));
    // Well past the hand-over at 9700 ms, with the menu music up.
    h.runMs(12000);
    auto& mixer = *h.game().mixer;
    auto& audio = h.platform().audio();
    ASSERT_TRUE(audio.isMusicPlaying());
    mixer.setVolume("music", 0);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0);
    // The file is compared as text, so the key order and the plain 0 and 1 are part of what is
    // kept. It must be written by the call itself, since no time runs in between.
    EXPECT_EQ(h.readFile("settings.json"), R"({"volumeMusic":0,"volumeSFX":1})");
    mixer.setVolume("music", 1);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 1);

    mixer.setVolume("sound", 0);
    EXPECT_EQ(h.readFile("settings.json"), R"({"volumeMusic":1,"volumeSFX":0})");
    mixer.playSFX("jump1");
    mixer.playVO("krewzo");
    h.step();
    // A muted sound is still played, at volume 0, so the log has an entry to look at.
    EXPECT_FLOAT_EQ(events(h, "play", "jump1").back().volume, 0);
    EXPECT_FLOAT_EQ(events(h, "play", "krewzo").back().volume, 0);
    // The sound setting reaches the loop channel too, though no loop has been started.
    EXPECT_FLOAT_EQ(audio.volume(Mixer::kGrindChannel), 0);
}

TEST(Mixer, OnlyTheFirstLandingAfterLaunchIsDropped) {
    // Each round is a new launch with a new Harness, so the flag has to be up again the second
    // time.
    for (int launch = 0; launch < 2; ++launch) {
        Harness h(withLaunch("Apple"));
        h.runMs(2600);
        auto& mixer = *h.game().mixer;
        EXPECT_TRUE(mixer.landingFlag());
        // Of three landings the first is swallowed and lowers the flag; the other two play,
        // leaving one "land2" and one "land1" in the log.
        mixer.playSFX("land2");
        mixer.playSFX("land1");
        mixer.playSFX("land2");
        h.step();
        EXPECT_TRUE(events(h, "play", "land2").size() == 1 && events(h, "play", "land1").size() == 1)
            << "launch " << launch;
        EXPECT_FALSE(mixer.landingFlag());
    }
}

TEST(Mixer, AVoiceCutsTheVoiceStillPlaying) {
    Harness h(withLaunch("Apple"));
    h.runMs(2600);
    auto& mixer = *h.game().mixer;
    mixer.playVO("krewzo");
    // Gives the first voice a few frames to be under way before the second cuts it.
    h.step(3);
    mixer.playVO("keepridin");
    h.step();
    // Filtered by name, because the welcome voice is still playing at 2600 ms and can leave a stop
    // entry of its own.
    const auto stops = events(h, "stop", "krewzo");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].channel, Mixer::kVoiceChannel);
    EXPECT_EQ(events(h, "play", "keepridin").back().channel, Mixer::kVoiceChannel);
    EXPECT_TRUE(h.platform().audio().isPlaying(Mixer::kVoiceChannel));
}

TEST(Mixer, TrackNamesRotationAndCheckTrackAfterStops) {
    Harness h(withLaunch("Apple"));
    auto& mixer = *h.game().mixer;
    // Loading the same track over and over must report that track each time; a rotation that moved
    // on by itself would show within the four rounds.
    for (int i = 0; i < 4; ++i) {
        mixer.stopMusic();
        mixer.loadMusic("Slashin Krewz Loop");
        mixer.playMusic();
        EXPECT_EQ(mixer.checkTrack(), "Slashin Krewz Loop");
    }
    mixer.stopMusic();
    // The name outlives the stop: checkTrack reports the last track, not whether it is playing.
    EXPECT_EQ(mixer.checkTrack(), "Slashin Krewz Loop");
    mixer.loadMusic("Potna Krewz Loop");
    mixer.playMusic();
    mixer.fadeMusic();
    // The fade stops the stream after 500 ms, so 550 is just past it.
    h.runMs(550);
    EXPECT_FALSE(h.platform().audio().isMusicPlaying());
    EXPECT_EQ(mixer.checkTrack(), "Potna Krewz Loop");
}

TEST(Mixer, EffectsNeverLandOnReservedChannelsAndLoopsUseTheirs) {
    Harness h(withLaunch("Apple"));
    h.runMs(2600);
    auto& mixer = *h.game().mixer;
    // Thirty effects in a row put pressure on the free channels, so a mixer that spilled over into
    // the reserved ones would be caught.
    for (int i = 0; i < 30; ++i) mixer.playSFX(i % 2 ? "jump1" : "cashCollect");
    mixer.playLoop("grindLoop");
    mixer.playLoop("drone");
    mixer.playLoop("groundBoardLoop");
    h.step();
    for (const auto& e : events(h, "play")) {
        if (e.name == "loader") continue;
        // 0 means no fixed channel: such sounds must land above channel 8. "groundBoardLoop" is
        // one of them, although it loops like "grindLoop".
        const int expected = e.name == "grindLoop" ? 2 : e.name == "drone" ? 3 : 0;
        if (expected) {
            EXPECT_EQ(e.channel, expected) << e.name;
        } else {
            EXPECT_GT(e.channel, 8) << e.name;
        }
        if (e.name == "grindLoop" || e.name == "groundBoardLoop") {
            EXPECT_EQ(e.loops, 2);
        }
    }
    mixer.stopLoop();
    mixer.stopSFX("drone");
    mixer.stopSFX("drone");  // nothing left to stop
    h.step();
    EXPECT_FALSE(h.platform().audio().isPlaying(2));
    EXPECT_FALSE(h.platform().audio().isPlaying(3));
}

TEST(Mixer, UnknownSoundsAndBanksArePlayedAsSilence) {
    Harness h(withLaunch("Apple"));
    auto& mixer = *h.game().mixer;
    mixer.loadSFX("nonsense");
    mixer.playSFX("no-such-sound");
    mixer.playVO("no-such-voice");
    h.step(10);
    // Id 0 is the answer for a sound that was not found; playing it must pass without an error.
    EXPECT_EQ(h.platform().audio().findSound("no-such-sound").id, 0);
}

// A fade stops the stream it faded 500 ms later; a track loaded in between is
// not that stream and must survive to be played.
TEST(Mixer, ATrackLoadedDuringAFadeIsNotStoppedByIt) {
    Harness h(withLaunch("Apple"));
    auto& mixer = *h.game().mixer;
    auto& audio = h.platform().audio();
    mixer.playMusic();  // the menu track the loading screen opened
    mixer.fadeMusic();
    h.runMs(200);
    // Loaded 200 ms into the fade. The stop falls due at 500 ms, and the next wait carries the
    // clock to 600.
    mixer.loadMusic("Slashin Krewz Loop");
    h.runMs(400);  // past the fade's stop
    mixer.playMusic();
    h.step();
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_EQ(events(h, "music_play", "Slashin Krewz Loop").size(), 1u);
    EXPECT_EQ(events(h, "music_stop", "Slashin Krewz Loop").size(), 0u);
}

// The welcome voice starts the menu music when it ends, also when it is cut;
// but when the run's music is already up, cutting the voice leaves it running.
TEST(Mixer, CuttingTheWelcomeVoiceNeverRewindsMusicAlreadyPlaying) {
    Harness h(withLaunch("Apple"));
    h.runMs(2600);  // the voice plays from 0.5 s
    auto& mixer = *h.game().mixer;
    // If the voice had already ended there would be nothing to cut, and the test would pass
    // without testing anything.
    ASSERT_TRUE(h.platform().audio().isPlaying(Mixer::kVoiceChannel));
    mixer.stopMusic();
    mixer.loadMusic("Slashin Krewz Loop");
    mixer.playMusic();
    // Cuts the welcome voice, whose end would normally start the menu music.
    mixer.playVO("krewzup");
    h.step(3);
    EXPECT_EQ(events(h, "music_play", "Slashin Krewz Loop").size(), 1u);
    EXPECT_TRUE(events(h, "music_play", "Potna Krewz Loop").empty());

    // The opposite case in a new game: no music is up, so cutting the voice does bring in the menu
    // track.
    Harness quiet(withLaunch("Apple"));
    quiet.runMs(2600);
    quiet.game().mixer->stopVO();
    quiet.step(2);
    EXPECT_EQ(events(quiet, "music_play", "Potna Krewz Loop").size(), 1u) << "a cut voice still starts the menu music";
}
