/*
 * Shifts each kept frame's insides and stores them flat: shift i owns rects first[i] up to first[i
 * + 1], an empty range when it is not kept.
 */
#include "platform/render/kept_insides.h"

namespace plat {

PictureInsides keptInsides(const PictureInsides& sheet, const KeptLayout& layout) {
    PictureInsides out;
    out.first.push_back(0);
    for (size_t i = 0; i < layout.shifts.size(); ++i) {
        const KeptLayout::Shift& s = layout.shifts[i];
        if (s.kept)
            for (Inside in : sheet.of(i)) {
                // With dx 18, an inside from x 20 to 30 lands at 2 to 12.
                in.at = {in.at.x0 - s.dx, in.at.y0 - s.dy, in.at.x1 - s.dx, in.at.y1 - s.dy};
                // A frame's insides lie within its texels, which the layout keeps whole.
                if (in.at.x0 >= 0 && in.at.y0 >= 0 && in.at.x1 <= layout.width && in.at.y1 <= layout.height) out.rects.push_back(in);
            }
        out.first.push_back(static_cast<uint32_t>(out.rects.size()));
    }
    return out;
}

} // namespace plat
