#pragma once
#include "platform/display/color.h"
#include "platform/display/node.h"
#include "platform/render/renderer.h"

namespace test {

// One whole frame of root, on a cleared target.
inline void drawFrame(plat::Renderer& r, const plat::Node& root, plat::Color clear = {0, 0, 0, 1}) {
    r.beginFrame(clear);
    r.draw(root);
    r.endFrame();
}

} // namespace test
