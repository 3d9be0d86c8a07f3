#include "platform/skeleton/curve.h"

#include <algorithm>

namespace plat::skel {

Curve Curve::bezier(float x1, float y1, float x2, float y2) {
    // x must stay monotone for the curve to be a function of time.
    return {Kind::Bezier, std::clamp(x1, 0.0f, 1.0f), y1, std::clamp(x2, 0.0f, 1.0f), y2};
}

namespace {
float cubic(float s, float p1, float p2) {
    const float u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}
} // namespace

float Curve::apply(float t) const {
    switch (kind) {
    case Kind::Linear: return t;
    case Kind::Stepped: return t >= 1 ? 1.0f : 0.0f;
    case Kind::Bezier: break;
    }
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // x(s) is monotone on 0..1, so bisection finds the curve parameter for time t.
    float lo = 0, hi = 1, s = t;
    for (int i = 0; i < 24; ++i) {
        s = (lo + hi) * 0.5f;
        if (cubic(s, cx1, cx2) < t) lo = s;
        else hi = s;
    }
    return cubic((lo + hi) * 0.5f, cy1, cy2);
}

} // namespace plat::skel
