#include "platform/render/gl_probe.h"

#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>

namespace plat {

std::string openGlRendererName() {
    SDL_Window* w = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) return {};
    std::string name;
    if (SDL_GLContext ctx = SDL_GL_CreateContext(w)) {
        using GetString = const unsigned char* (*)(unsigned);
        constexpr unsigned kGlRenderer = 0x1F01;
        if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
            if (const unsigned char* s = get(kGlRenderer)) name = reinterpret_cast<const char*>(s);
        SDL_GL_DeleteContext(ctx);
    }
    SDL_DestroyWindow(w);
    return name;
}

namespace {

// A driver that hangs is no driver to draw with.
constexpr int kProbeTimeoutMs = 5000;
constexpr size_t kMaxName = 256;

} // namespace

std::string openGlRendererNameApart() {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        std::fprintf(stderr, "render: cannot ask OpenGL apart, asking here\n");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {};
        std::string name = openGlRendererName();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return name;
    }
    if (child == 0) {
        close(fds[0]);
        std::string name;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) name = openGlRendererName();
        const size_t n = std::min(name.size(), kMaxName);
        if (n > 0 && write(fds[1], name.data(), n) < 0) _exit(1);
        // Nothing of this process's exit handlers or buffers is the child's to run.
        _exit(0);
    }
    close(fds[1]);
    std::string name;
    std::array<char, kMaxName> buf{};
    pollfd p{fds[0], POLLIN, 0};
    while (name.size() < kMaxName && poll(&p, 1, kProbeTimeoutMs) > 0) {
        const ssize_t got = read(fds[0], buf.data(), buf.size());
        if (got <= 0) break;
        name.append(buf.data(), static_cast<size_t>(got));
    }
    close(fds[0]);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return name.substr(0, kMaxName);
}

bool isSoftwareRasterizer(std::string_view name) {
    constexpr std::array<std::string_view, 4> kSoftware{"llvmpipe", "softpipe", "Software Rasterizer", "SWR"};
    for (const auto s : kSoftware)
        if (name.find(s) != std::string_view::npos) return true;
    return false;
}

bool windowDrawsInSoftware() {
    if (const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER); hint && *hint)
        return std::string_view(hint) == "software";
    const std::string name = openGlRendererNameApart();
    return name.empty() || isSoftwareRasterizer(name);
}

} // namespace plat
