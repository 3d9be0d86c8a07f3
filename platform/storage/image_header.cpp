#include "platform/storage/image_header.h"

#include <array>

#include "platform/storage/regular_file.h"

namespace plat {

namespace {

// Signature, then the IHDR chunk's length and type, then width and height.
constexpr std::size_t kHeaderBytes = 24;
constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t bigEndian(std::string_view b, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])); };
    return (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
}

} // namespace

std::optional<ImageSize> parseImageHeader(std::string_view bytes) {
    if (bytes.size() < kHeaderBytes) return std::nullopt;
    for (std::size_t i = 0; i < kSignature.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) != kSignature[i]) return std::nullopt;
    if (bytes.substr(12, 4) != "IHDR") return std::nullopt;
    const std::uint32_t w = bigEndian(bytes, 16);
    const std::uint32_t h = bigEndian(bytes, 20);
    constexpr std::uint32_t kMax = 0x7fffffffu;
    if (w == 0 || h == 0 || w > kMax || h > kMax) return std::nullopt;
    return ImageSize{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<ImageSize> readImageSize(const std::filesystem::path& path, const LogSink& log,
                                       const PictureLimits& limits) {
    const auto head = readRegularFilePrefix(path, kHeaderBytes, file_limits::picture, log);
    if (!head) return std::nullopt;
    return checkedImageSize(*head, path, log, limits);
}

std::optional<ImageSize> checkedImageSize(std::string_view bytes, const std::filesystem::path& path,
                                          const LogSink& log, const PictureLimits& limits) {
    auto size = parseImageHeader(bytes);
    std::string why = size ? pictureOverLimits(*size, limits) : "not a PNG picture";
    if (why.empty()) return size;
    if (log) log("files: refused " + path.string() + ": " + why);
    return std::nullopt;
}

std::string pictureOverLimits(ImageSize size, const PictureLimits& limits) {
    const auto dims = std::to_string(size.width) + "x" + std::to_string(size.height);
    if (size.width > limits.maxWidth || size.height > limits.maxHeight)
        return dims + " is larger than the largest texture (" + std::to_string(limits.maxWidth) + "x" +
               std::to_string(limits.maxHeight) + ")";
    const auto decoded = static_cast<std::uint64_t>(size.width) * static_cast<std::uint64_t>(size.height) * 4u;
    if (decoded > limits.maxDecodedBytes)
        return dims + " would take " + std::to_string(decoded) + " bytes decoded, over the limit of " +
               std::to_string(limits.maxDecodedBytes);
    return {};
}

} // namespace plat
