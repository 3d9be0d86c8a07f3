/*
 * Reads the first 24 bytes of an image for its width and height, giving nullopt for a short file
 * or a wrong header, and builds the path of the double-size twin.
 */
#pragma once
// Pixel size of a PNG from its IHDR chunk, without decoding it.
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

namespace art_test {

inline std::optional<std::pair<int, int>> pngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // 8 signature bytes, 4 of chunk length, 4 of chunk type, then width at 16 and height at 20.
    std::array<unsigned char, 24> h{};
    if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) {
        return std::nullopt;
    }
    static constexpr std::array<unsigned char, 8> sig{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (std::size_t i = 0; i < sig.size(); ++i) {
        if (h[i] != sig[i]) {
            return std::nullopt;
        }
    }
    if (h[12] != 'I' || h[13] != 'H' || h[14] != 'D' || h[15] != 'R') {
        return std::nullopt;
    }
    // PNG stores numbers high byte first: 00 00 01 02 is 258. Widening to uint32_t before the
    // shift keeps a high byte of 0x80 or more from overflowing int.
    auto be = [&](int at) {
        return static_cast<int>((std::uint32_t{h[at]} << 24) | (std::uint32_t{h[at + 1]} << 16) |
                                (std::uint32_t{h[at + 2]} << 8) | std::uint32_t{h[at + 3]});
    };
    return std::pair{be(16), be(20)};
}

inline std::filesystem::path twoX(const std::filesystem::path& png) {
    auto p = png;
    p.replace_filename(png.stem().string() + "@2x" + png.extension().string());
    return p;
}

} // namespace art_test
