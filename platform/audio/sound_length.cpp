/*
 * Works out how long a sound plays by picking one of three routes from the file's first bytes and
 * its extension. WAV data goes to SDL, MP3 data to a header walk that decodes no audio, and the
 * rest to SDL_mixer, which needs an open device. The walk parses a header, steps over that frame's
 * bytes and counts it, then turns frames into samples and samples into milliseconds. Every route
 * returns either a length with a sample rate or a text with the reason for failing.
 */
#include "platform/audio/sound_length.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/storage/regular_file.h"

namespace plat {
namespace {

// Anything bigger is not a sound the game ships; refuse rather than read it whole.
constexpr std::uintmax_t kMaxFileBytes = file_limits::sound;

struct FrameHeader {
    int version = 0;   // 1 = MPEG-1, 2 = MPEG-2, 25 = MPEG-2.5
    int layer = 0;     // 1..3
    int sampleRate = 0;
    int samples = 0;   // per frame
    std::size_t bytes = 0;
    bool mono = false;
};

// Reads four bytes at p, so the caller must have that many left. For example FF FB 90 00 gives
// version bits 3 (MPEG-1), layer bits 1 (layer 3), bitrate index 9 (128 kbps) and rate index 0
// (44100 Hz).
std::optional<FrameHeader> parseHeader(const unsigned char* p) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return std::nullopt;
    const int versionBits = (p[1] >> 3) & 3;
    const int layerBits = (p[1] >> 1) & 3;
    const int bitrateIndex = (p[2] >> 4) & 15;
    const int rateIndex = (p[2] >> 2) & 3;
    const int padding = (p[2] >> 1) & 1;
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return std::nullopt; // reserved values, or free format, which we do not walk

    FrameHeader h;
    h.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    h.layer = 4 - layerBits;
    h.mono = ((p[3] >> 6) & 3) == 3;

    static constexpr std::array<std::array<int, 3>, 3> kRates{{{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}}};
    const int vRow = h.version == 1 ? 0 : h.version == 2 ? 1 : 2;
    h.sampleRate = kRates[static_cast<std::size_t>(vRow)][static_cast<std::size_t>(rateIndex)];

    static constexpr int kV1[3][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}};
    static constexpr int kV2[2][15] = {
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};
    // Index 0 and 15 were refused above, which keeps the index inside the 15 columns. Versions 2
    // and 2.5 share a table in which layers 2 and 3 use the same row.
    const long kbps = h.version == 1 ? kV1[h.layer - 1][bitrateIndex] : kV2[h.layer == 1 ? 0 : 1][bitrateIndex];
    const long bps = kbps * 1000;

    if (h.layer == 1) {
        h.samples = 384;
        // Layer 1 counts in slots of four bytes, so the division must round down before the
        // multiplication: 384 kbps at 44100 Hz gives 104 slots, or 416 bytes.
        h.bytes = static_cast<std::size_t>((12 * bps / h.sampleRate + padding) * 4);
    } else if (h.layer == 2 || h.version == 1) {
        h.samples = 1152;
        // At 128 kbps and 44100 Hz, 144 * 128000 / 44100 rounds down to 417 bytes, or 418 with the
        // padding bit. A byte too many or too few would make the walk miss the next header.
        h.bytes = static_cast<std::size_t>(144 * bps / h.sampleRate + padding);
    } else {
        h.samples = 576;
        h.bytes = static_cast<std::size_t>(72 * bps / h.sampleRate + padding);
    }
    if (h.bytes < 4) return std::nullopt;
    return h;
}

// Bit rate and channel mode are left out on purpose of the comparison's result: frames of a
// variable bit rate stream differ in size yet still match.
bool sameStream(const FrameHeader& a, const FrameHeader& b) {
    return a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate;
}

// Encoder delay and padding from a Xing/Info + LAME tag in the first frame; nullopt when
// the frame is an ordinary audio frame.
struct InfoTag {
    long delay = 0;
    long padding = 0;
};
std::optional<InfoTag> readInfoTag(const unsigned char* frame, const FrameHeader& h) {
    // The tag sits behind the side information, whose size depends on version and channel count.
    // In an MPEG-1 stereo frame it starts at byte 4 + 32 = 36.
    const std::size_t side = h.version == 1 ? (h.mono ? 17 : 32) : (h.mono ? 9 : 17);
    const std::size_t at = 4 + side;
    if (h.layer == 3 && at + 8 <= h.bytes &&
        (std::memcmp(frame + at, "Xing", 4) == 0 || std::memcmp(frame + at, "Info", 4) == 0)) {
        InfoTag tag;
        const std::size_t lame = at + 120;
        // The 24 bytes cover the three read at offset 21. Without a known encoder name the tag
        // still counts as found, with delay and padding left at 0.
        if (lame + 24 <= h.bytes && (std::memcmp(frame + lame, "LAME", 4) == 0 || std::memcmp(frame + lame, "Lavc", 4) == 0 ||
                                     std::memcmp(frame + lame, "Lavf", 4) == 0)) {
            // Two 12-bit numbers share three bytes: 24 05 12 (hex) gives a delay of 0x240 = 576
            // and a padding of 0x512 = 1298 samples.
            const unsigned char* d = frame + lame + 21;
            tag.delay = (d[0] << 4) | (d[1] >> 4);
            tag.padding = ((d[1] & 0x0F) << 8) | d[2];
        }
        return tag;
    }
    // A VBRI tag stands at byte 36 whatever the version or channel mode, so it is looked for apart
    // from the side information size.
    if (36 + 4 <= h.bytes && std::memcmp(frame + 36, "VBRI", 4) == 0) return InfoTag{};
    return std::nullopt;
}

std::variant<SoundLength, std::string> measureWithMixer(const std::string& path) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels) == 0) return std::string("cannot measure this format without an audio device");
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return std::string("undecodable (") + Mix_GetError() + ")";
    // The mixer converts a chunk to the device's format on loading, so the byte count is divided
    // by the device's frame size and the rate returned is the device's. With 16-bit stereo at
    // 44100 Hz, 176400 bytes are 44100 frames, or 1000 ms.
    const double frames = static_cast<double>(chunk->alen) / (SDL_AUDIO_BITSIZE(format) / 8 * channels);
    Mix_FreeChunk(chunk);
    return SoundLength{frames * 1000.0 / freq, freq};
}

std::variant<SoundLength, std::string> measureWav(const std::string& path) {
    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) return std::string("undecodable WAV (") + SDL_GetError() + ")";
    // Only the length and the format are needed, and both are plain values that outlive the
    // samples.
    SDL_FreeWAV(buf);
    const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    if (frameBytes <= 0 || spec.freq <= 0) return std::string("undecodable WAV");
    return SoundLength{static_cast<double>(len) / frameBytes * 1000.0 / spec.freq, spec.freq};
}

} // namespace

std::variant<SoundLength, std::string> measureMp3(const unsigned char* data, std::size_t size) {
    std::size_t pos = 0;
    std::size_t end = size;
    if (end >= 128 && std::memcmp(data + end - 128, "TAG", 3) == 0) end -= 128;
    // The tag size has seven bits per byte: 00 00 02 01 means 2 * 128 + 1 = 257, so audio is
    // sought from byte 267, or 277 when the flag announces a footer. A size that points past the
    // end skips the loop and ends in the error below.
    if (end >= 10 && std::memcmp(data, "ID3", 3) == 0) {
        const std::size_t tagSize = (std::size_t(data[6] & 0x7F) << 21) | (std::size_t(data[7] & 0x7F) << 14) |
                                    (std::size_t(data[8] & 0x7F) << 7) | std::size_t(data[9] & 0x7F);
        pos = 10 + tagSize + ((data[5] & 0x10) ? 10 : 0);
    }

    std::optional<FrameHeader> first;
    long long frames = 0;
    InfoTag gapless;
    while (pos + 4 <= end) {
        const auto h = parseHeader(data + pos);
        // A last frame cut off by the end of the data does not fit and is not counted.
        const bool fits = h && pos + h->bytes <= end;
        bool accept = false;
        if (fits && first) {
            accept = sameStream(*h, *first);
        } else if (fits) {
            // Lock onto the stream only where the next frame confirms it, so stray sync bytes
            // in a damaged file are not taken for audio.
            const std::size_t next = pos + h->bytes;
            if (next == end) {
                accept = true;
            } else if (next + 4 <= end) {
                const auto n = parseHeader(data + next);
                accept = n && sameStream(*n, *h);
            }
        }
        // Moving on by one byte lets the walk find the stream again after junk between frames;
        // first stays set, so only matching headers are taken from there.
        if (!accept) {
            ++pos;
            continue;
        }
        if (!first) {
            first = h;
            // Just the frame that sets first is tested for a tag, and its bytes are known to lie
            // within the data by now.
            if (const auto tag = readInfoTag(data + pos, *h)) {
                gapless = *tag;
                pos += h->bytes;
                continue; // the tag frame carries no audio
            }
        }
        ++frames;
        pos += h->bytes;
    }
    if (!first || frames == 0) return std::string("not an MP3 stream");
    // With 100 frames of 1152 samples, a delay of 576 and a padding of 1298, 113326 samples
    // remain, about 2569.75 ms at 44100 Hz. The lower bound of 0 covers a tag that claims more
    // than the stream holds.
    const long long samples = std::max<long long>(0, frames * first->samples - gapless.delay - gapless.padding);
    return SoundLength{static_cast<double>(samples) * 1000.0 / first->sampleRate, first->sampleRate};
}

std::variant<SoundLength, std::string> measureSoundFile(const std::string& path) {
    std::string why;
    const auto bytes = readRegularFileQuietly(path, kMaxFileBytes, why);
    if (!bytes) return why;
    if (bytes->empty()) return std::string("empty");
    const std::vector<unsigned char> data(bytes->begin(), bytes->end());

    // RIFF is a container for other kinds of data too, hence the second check at byte 8.
    // measureWav opens the path again instead of using these bytes.
    if (data.size() >= 12 && std::memcmp(data.data(), "RIFF", 4) == 0 && std::memcmp(data.data() + 8, "WAVE", 4) == 0)
        return measureWav(path);
    // The extension lets an MP3 that starts with junk reach the walk, which can search for its
    // first frame. The comparison is case-sensitive.
    const bool looksMp3 = (data.size() >= 3 && std::memcmp(data.data(), "ID3", 3) == 0) ||
                          (data.size() >= 2 && data[0] == 0xFF && (data[1] & 0xE0) == 0xE0) ||
                          std::filesystem::path(path).extension() == ".mp3";
    if (looksMp3) return measureMp3(data.data(), data.size());
    return measureWithMixer(path);
}

} // namespace plat
