// A textured quad cut along the edges of its picture's opaque and clear
// insides, so that the opaque parts can be drawn without blending, the clear
// ones left out, and the rest blended as before.
#pragma once

#include <span>
#include <vector>

#include "platform/render/picture_insides.h"

namespace plat {

// A quad in its own units with the texture coordinates of its corners (0..1).
struct TexturedQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

enum class PieceKind : unsigned char { Mixed, Opaque, Clear };

struct QuadPiece {
    TexturedQuad at;
    PieceKind kind = PieceKind::Mixed;
};

// The pieces that tile q, alike pieces of a row merged. A cut takes its
// texture coordinate from the texel edge it runs along (texel / size); the
// quad's own edges keep the quad's. Nothing when no inside of a texW x texH
// texture overlaps the texels q shows, or q is empty or turned inside out.
void splitQuad(const TexturedQuad& q, int texW, int texH, std::span<const Inside> insides, std::vector<QuadPiece>& out);

} // namespace plat
