// Whether the window is better drawn by our own software renderer than through
// OpenGL: so where the only OpenGL is a software rasterizer (a machine without
// a GPU driver), whose per-pixel cost for blended 2D pictures is several times
// ours and which holds its own copy of every picture besides a compiler.
#pragma once
#include <string>
#include <string_view>

namespace plat {

// OpenGL's GL_RENDERER as a throwaway hidden window's context reports it;
// empty where no OpenGL context can be made. Needs SDL's video.
std::string openGlRendererName();

// The same, asked by a short-lived child process before this one starts SDL's
// video, so that a driver loaded only to answer (with its compiler, tens of MB)
// never lands in this process.
std::string openGlRendererNameApart();

// Mesa's software rasterizers, by the names they report.
bool isSoftwareRasterizer(std::string_view rendererName);

// SDL_RENDER_DRIVER decides where it is set ("software" draws ours, anything
// else lets SDL pick as asked); unset, a software rasterizer or no OpenGL at
// all means ours. Call before SDL's video starts.
bool windowDrawsInSoftware();

} // namespace plat
