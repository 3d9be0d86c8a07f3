#pragma once
#include <cmath>

namespace plat {

// 2x3 affine transform: [a c tx; b d ty].
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine rotateDeg(float deg) {
        const float r = deg * 3.14159265358979f / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // this * o: apply o first, then this.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    void apply(float x, float y, float& ox, float& oy) const {
        ox = a * x + c * y + tx;
        oy = b * x + d * y + ty;
    }
    float det() const { return a * d - b * c; }
    bool invertible() const { return std::fabs(det()) > 1e-12f; }
    Affine inverse() const {
        const float dt = det();
        if (std::fabs(dt) <= 1e-12f) return {0, 0, 0, 0, 0, 0};
        const float ia = d / dt, ib = -b / dt, ic = -c / dt, id = a / dt;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Average linear scale, used to pick text raster sizes.
    float meanScale() const { return std::sqrt(std::fabs(det())); }
};

} // namespace plat
