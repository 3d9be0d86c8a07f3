#pragma once

namespace plat::skel {

// How a timeline moves from one key to the next.
struct Curve {
    enum class Kind { Linear, Stepped, Bezier };
    Kind kind = Kind::Linear;
    // Bezier control points, the curve running from (0, 0) to (1, 1).
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;

    static Curve linear() { return {}; }
    static Curve stepped() { return {Kind::Stepped}; }
    static Curve bezier(float cx1, float cy1, float cx2, float cy2);

    // Eased progress for linear progress t in 0..1.
    float apply(float t) const;
};

} // namespace plat::skel
