#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/log_sink.h"

namespace plat {

struct ImageSize {
    int width = 0;
    int height = 0;
};

// Width and height of a PNG (the one picture format the game opens) from the start
// of its bytes, without decoding; nothing when they are not a PNG header or claim
// a size of zero or past 2^31 - 1.
std::optional<ImageSize> parseImageHeader(std::string_view bytes);

// What a picture may claim before we decode it.
struct PictureLimits {
    int maxWidth = 16384;
    int maxHeight = 16384;
    std::uint64_t maxDecodedBytes = 256u * 1024u * 1024u; // at 4 bytes a pixel
};

// The same from a file, read through the regular-file check (so a FIFO or an
// over-large file is refused with one line to log, a missing file silently). A
// picture over limits is refused too: it could never be drawn.
std::optional<ImageSize> readImageSize(const std::filesystem::path& path, const LogSink& log = stderrSink(),
                                       const PictureLimits& limits = {});

// parseImageHeader and pictureOverLimits in one, with one line to log (naming path)
// when the bytes are refused.
std::optional<ImageSize> checkedImageSize(std::string_view bytes, const std::filesystem::path& path,
                                          const LogSink& log, const PictureLimits& limits);

// Empty when size fits limits, else why it does not (for the log line).
std::string pictureOverLimits(ImageSize size, const PictureLimits& limits);

} // namespace plat
