// The opaque and clear insides of a sheet's kept frames in their own texture.
// A kept frame's texels, with those its filtering reads around them, sit in
// the kept texture exactly as in the sheet, only moved; so the insides learnt
// over the whole sheet's rows, moved the same way, hold there to the texel.
#pragma once
#include "platform/render/kept_layout.h"
#include "platform/render/picture_insides.h"

namespace plat {

// Per frame of the sheet (region frame - 1), the sheet's insides moved to
// where layout puts the frame; none for the frames it does not keep.
PictureInsides keptInsides(const PictureInsides& sheet, const KeptLayout& layout);

} // namespace plat
