#pragma once

#include "tests/support/harness.h"

// Every review picture is taken at the two window shapes players meet most.
namespace review {

struct Shape {
    int w, h;
    const char* tag;
};
inline constexpr Shape kShapes[] = {{1366, 768, "16x9"}, {1024, 768, "4x3"}};

inline test::Harness::Options sized(const Shape& s) {
    test::Harness::Options o;
    o.width = s.w;
    o.height = s.h;
    return o;
}

} // namespace review
