#pragma once
// Length of a sound file without an open audio device, for the null device and for tools
// that must know how long a sound lasts.
//
// MP3: walks the frame headers (skipping ID3v2/ID3v1 tags) and takes the encoder delay and
// padding from a LAME/Info tag when there is one, so the result is the gapless length a
// decoder outputs. WAV: decoded by SDL (needs no audio device). Any other format: decoded by
// SDL_mixer when an audio device is open.

#include <string>
#include <variant>

namespace plat {

struct SoundLength {
    double ms = 0;
    int sampleRate = 0;
};

// Either the length or the reason the file could not be measured ("missing", "empty",
// "not an MP3 stream" ...), ready for a console line.
std::variant<SoundLength, std::string> measureSoundFile(const std::string& path);

// The MP3 walk on bytes in memory (also what fuzz-style tests drive).
std::variant<SoundLength, std::string> measureMp3(const unsigned char* data, std::size_t size);

} // namespace plat
