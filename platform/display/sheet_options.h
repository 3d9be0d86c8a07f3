#pragma once
#include <memory>
#include <vector>

#include "platform/display/frame_keep.h"

namespace plat {

// One picture inside a packed image: its rectangle in the packed image and where
// that rectangle sits inside the untrimmed picture.
struct SheetFrame {
    int x = 0, y = 0, width = 0, height = 0;
    int sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
};

// Description of a packed image, in content pixels (also when the "@2x" file is drawn).
struct SheetOptions {
    std::vector<SheetFrame> frames; // frame number n is frames[n - 1]
    int sheetContentWidth = 0;
    int sheetContentHeight = 0;
    // Set by a user that shows only some frames at a time: only those are held.
    std::shared_ptr<FrameKeep> keep;
};

} // namespace plat
