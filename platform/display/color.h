#pragma once

namespace plat {

// Colours are 0..1 floats.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

enum class BlendMode { Normal, Add, Multiply, Screen };

} // namespace plat
