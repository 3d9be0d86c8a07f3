/*
 * Tries SDL_mixer only when neither silence nor a log is asked for; otherwise, or when that fails,
 * it builds the null device.
 */
#include "platform/audio/audio_factory.h"

#include "platform/audio/null_audio_device.h"
#include "platform/audio/sdl_mixer_device.h"

#include <cstdio>

namespace plat {

std::unique_ptr<AudioDevice> openAudioDevice(const Clock& clock, const AudioSetup& setup) {
    if (!setup.silent && setup.logFile.empty()) {
        std::string why;
        if (auto real = SdlMixerDevice::open({setup.frequency, setup.channels, setup.chunkBytes}, &why)) return real;
        std::fprintf(stderr, "audio: no sound device (%s), playing silently\n", why.c_str());
    }
    auto null = std::make_unique<NullAudioDevice>(clock, setup.channels);
    // A log that cannot be opened costs only the file: entries still gather in memory.
    if (!setup.logFile.empty()) null->setLogFile(setup.logFile);
    return null;
}

} // namespace plat
