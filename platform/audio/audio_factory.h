#pragma once
// Picks the audio device for the app: SDL_mixer when a sound card opens, otherwise the
// null device (one console line says so).

#include "platform/audio/audio_device.h"
#include "platform/runtime/clock.h"

#include <memory>
#include <string>

namespace plat {

struct AudioSetup {
    int channels = 64;
    int frequency = 44100;
    int chunkBytes = 1024;
    // Use the null device even when a sound card is there (tests, headless runs).
    bool silent = false;
    // When set, the null device is used and writes its log here as JSON lines.
    std::string logFile;
};

// `clock` must outlive the device (the null device reads it).
std::unique_ptr<AudioDevice> openAudioDevice(const Clock& clock, const AudioSetup& setup = {});

} // namespace plat
