#pragma once
#include "platform/render/opacity_tally.h"
#include "platform/render/picture_trim.h"
#include "platform/render/software_blit.h"
#include "platform/storage/log_sink.h"
#include "platform/storage/picture_file.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace plat {

// Rows of a picture decoded per band when it goes into a texture a band at a
// time: about half a megabyte, whatever the width.
int uploadBandRows(int width);

// A texture of the part kept of a picture (PixelRect{0, 0, width, height} for
// all of it), filled band by band as the file decodes, so that the picture is
// never held anywhere but in the texture; the tally learns its opacity (of the
// kept part) on the way, bandRows rows at a time. For the software renderer a streaming texture whose
// own pixels the renderer's blits read (out says where); elsewhere a static
// one the driver holds. Null, with one line to log, when the file turns out
// damaged or the texture cannot be made.
SDL_Texture* textureInBands(SDL_Renderer* r, PendingPicture& pic, const PixelRect& kept, OpacityTally& tally, bool software,
                            SoftwarePicture& out, const LogSink& log, int bandRows);

} // namespace plat
