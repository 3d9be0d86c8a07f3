#pragma once
#include "platform/display/sheet_options.h"

namespace test {

// An untrimmed frame of a packed sheet: its picture is exactly its rectangle.
inline plat::SheetFrame frameAt(int x, int y, int w, int h) {
    plat::SheetFrame f;
    f.x = x;
    f.y = y;
    f.width = f.sourceWidth = w;
    f.height = f.sourceHeight = h;
    return f;
}

} // namespace test
