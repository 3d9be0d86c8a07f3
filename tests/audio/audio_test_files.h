#pragma once
// Small sound files made on the fly, so the device tests know the exact lengths.

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace audio_test {

class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("kr_audio_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A 16-bit mono sine tone of exactly `ms` milliseconds (ms * rate / 1000 whole frames).
inline std::string writeWav(const std::string& path, int ms, int rate = 44100) {
    const auto frames = static_cast<std::uint32_t>(static_cast<long long>(ms) * rate / 1000);
    std::vector<std::int16_t> pcm(frames);
    for (std::uint32_t i = 0; i < frames; ++i)
        pcm[i] = static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265358979 * 440.0 * i / rate));
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t dataBytes = frames * 2;
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(dataBytes));
    return path;
}

inline std::string writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

inline std::string resourcesDir() { return KR_SOURCE_RESOURCES; }

// While alive, SDL picks its dummy audio driver unless the caller chose one, so the real
// device can be tested on machines without a sound card. Only the device opened meanwhile
// is affected: the variable is put back afterwards.
class DummyAudioDriver {
public:
    DummyAudioDriver() : wasSet_(std::getenv("SDL_AUDIODRIVER") != nullptr) {
        if (!wasSet_) setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    ~DummyAudioDriver() {
        if (!wasSet_) unsetenv("SDL_AUDIODRIVER");
    }
    DummyAudioDriver(const DummyAudioDriver&) = delete;
    DummyAudioDriver& operator=(const DummyAudioDriver&) = delete;

private:
    bool wasSet_;
};

} // namespace audio_test
