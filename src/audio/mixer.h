#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/timers.h"
#include "platform/audio/audio_device.h"

class Game;

// All of the game's sound: one music stream, the loaded banks, and the
// reserved channels (1 music, 2 grind loop, 3 drone loop, 4 voice, 5-8 unused;
// effects take free channels from 9 up). Volumes follow `preferences`.
class Mixer {
public:
    static constexpr int kVoiceChannel = 4;
    static constexpr int kGrindChannel = 2;
    static constexpr int kDroneChannel = 3;
    static constexpr int kReserved = 8;

    explicit Mixer(Game& game);

    void loadMusic(const std::string& track);
    void playMusic();
    void stopMusic();
    void fadeMusic();
    std::string checkTrack() const { return lastTrack_; }
    void setVolume(const std::string& kind, int value);
    void loadSFX(const std::string& bank);
    void playSFX(const std::string& name);
    void playVO(const std::string& name);
    void stopVO();
    void playLoop(const std::string& name);
    void stopLoop();
    void stopSFX(const std::string& name);

    // "audio/ios/<file>.mp3" for this build's store family.
    std::string soundPath(const std::string& fileName) const;
    bool landingFlag() const { return dropNextLanding_; }
    bool isLoaded(const std::string& name) const { return loaded_.count(name) > 0; }

private:
    float musicVolume() const;
    float sfxVolume() const;
    // Streams replaced by loadMusic keep playing until the next play or stop; then
    // they are closed, so no track is left open for the app's life.
    void releaseRetired();

    Game& game_;
    plat::AudioDevice& audio_;
    plat::MusicHandle current_;
    bool hasStream_ = false;
    std::vector<plat::MusicHandle> retired_;
    std::string lastTrack_;
    std::map<std::string, plat::SoundHandle> loaded_;
    bool dropNextLanding_ = true;
    std::array<std::string, 3> runTracks_{"Slashin Krewz Loop", "Slashin Krewz Loop", "Slashin Krewz Loop"};
    size_t rotation_ = 0;
    std::optional<plat::TimerId> fadeTimer_;
};
