/*
 * Gives both forms of play one path: warn on stderr when the sound is unknown, then call the
 * device's own start either way.
 */
#include "platform/audio/audio_device.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace plat {

float AudioDevice::clampVolume(float v) {
    // NaN fails v > 0 and so gives 0; std::clamp is not meant for it.
    if (!std::isfinite(v)) return v > 0 ? 1.0f : 0.0f;
    return std::clamp(v, 0.0f, 1.0f);
}

int AudioDevice::play(SoundHandle sound, const PlayOptions& options) {
    if (!knowsSound(sound)) std::fprintf(stderr, "audio: unknown sound handle %d, playing silence\n", sound.id);
    return start(sound, options);
}

int AudioDevice::play(std::string_view name, const PlayOptions& options) {
    const SoundHandle sound = findSound(name);
    if (!knowsSound(sound))
        std::fprintf(stderr, "audio: unknown sound \"%.*s\", playing silence\n", static_cast<int>(name.size()), name.data());
    return start(sound, options);
}

} // namespace plat
