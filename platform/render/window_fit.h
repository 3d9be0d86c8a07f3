#pragma once

namespace plat {

struct WindowSize {
    int w = 0, h = 0;
    bool operator==(const WindowSize&) const = default;
};

// The window's inner size: the wanted one when it fits the usable area with its frame
// around it, else the largest of the same shape that does (never below 64 x 36).
WindowSize fitWindow(WindowSize wanted, WindowSize usable, WindowSize frame);

} // namespace plat
