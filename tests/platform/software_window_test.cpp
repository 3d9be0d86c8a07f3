/*
 * Draws a tiny picture in software into a window on SDL's in-memory video driver and checks, pixel
 * by pixel, that the window shows the drawn frame, before and after a resize. SDL's renderer draws
 * into the frame surface that the window target hands out, and present brings it to the window's
 * own surface, which a helper then compares with it. A second test settles when drawing in
 * software is chosen, from the OpenGL renderer's name and SDL's driver hint.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>

#include "platform/render/gl_probe.h"
#include "platform/render/target.h"

namespace {

// SDL's dummy video: windows with a surface in memory and no OpenGL.
struct DummyVideo {
    DummyVideo() {
        // Set before the subsystem starts, because that is when SDL picks its video driver.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    ~DummyVideo() {
        // SDL counts the starts of a subsystem, so only a start that worked may be paired with a
        // quit.
        if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool ok = false;
};

// Every pixel the window shows is the frame's pixel, colour for colour.
void expectWindowShowsFrame(plat::WindowTarget& t) {
    SDL_Surface* frame = t.softwareSurface();
    // Fetched anew on each call, since a resize makes an earlier window surface invalid.
    SDL_Surface* shown = SDL_GetWindowSurface(t.window());
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->w, frame->w);
    ASSERT_EQ(shown->h, frame->h);
    int wrong = 0;
    for (int y = 0; y < frame->h; ++y)
        for (int x = 0; x < frame->w; ++x) {
            Uint8 r0, g0, b0, a0, r1, g1, b1;
            // The two surfaces may order their channels differently, so each pixel is decoded with
            // its own surface's format. Pitch counts bytes and a pixel has four, hence the
            // division.
            SDL_GetRGBA(static_cast<Uint32*>(frame->pixels)[y * frame->pitch / 4 + x], frame->format, &r0, &g0, &b0, &a0);
            SDL_GetRGB(static_cast<Uint32*>(shown->pixels)[y * shown->pitch / 4 + x], shown->format, &r1, &g1, &b1);
            wrong += (r0 != r1 || g0 != g1 || b0 != b1);
        }
    EXPECT_EQ(wrong, 0);
}

Uint32 framePixel(plat::WindowTarget& t, int x, int y) {
    SDL_Surface* f = t.softwareSurface();
    return static_cast<Uint32*>(f->pixels)[y * f->pitch / 4 + x];
}

} // namespace

TEST(SoftwareWindow, ShowsTheFrameDrawnAndKeepsItsPicturesWhenTheWindowChangesSize) {
    // Declared before the target, so it is destroyed after it and the window is gone when video
    // stops.
    DummyVideo video;
    ASSERT_TRUE(video.ok) << SDL_GetError();
    auto t = plat::WindowTarget::create("test", 64, 48, false, true);
    ASSERT_TRUE(t);
    ASSERT_NE(t->softwareSurface(), nullptr);
    SDL_Renderer* r = t->renderer();
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(r, &info), 0);
    EXPECT_TRUE(info.flags & SDL_RENDERER_SOFTWARE);
    EXPECT_EQ(t->pixelWidth(), 64);
    EXPECT_EQ(t->pixelHeight(), 48);

    // A picture made before the resize must draw after it.
    const std::array<Uint8, 16> texels{250, 10, 20, 255, 30, 240, 40, 255, 50, 60, 230, 255, 200, 200, 0, 255};
    SDL_Texture* pic = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 2, 2);
    ASSERT_NE(pic, nullptr);
    SDL_UpdateTexture(pic, nullptr, texels.data(), 8);
    auto drawAt = [&](int x, int y) {
        SDL_SetRenderDrawColor(r, 12, 34, 56, 255);
        SDL_RenderClear(r);
        const SDL_Rect dst{x, y, 2, 2};
        SDL_RenderCopy(r, pic, nullptr, &dst);
        // SDL may queue draws; the flush carries them out, so the frame's pixels can be read
        // directly.
        SDL_RenderFlush(r);
    };
    drawAt(3, 4);
    t->present();
    expectWindowShowsFrame(*t);

    // Wider but lower than 64x48, so one resize tries both growing and shrinking.
    SDL_SetWindowSize(t->window(), 80, 40);
    SDL_PumpEvents();
    t->followWindowSize();
    SDL_RenderSetViewport(r, nullptr);
    EXPECT_EQ(t->pixelWidth(), 80);
    EXPECT_EQ(t->pixelHeight(), 40);
    drawAt(77, 37);
    t->present();
    expectWindowShowsFrame(*t);
    SDL_Surface* f = t->softwareSurface();
    Uint8 c[4];
    // Drawn at (77, 37), the 2x2 picture ends at (78, 38), so this is its fourth texel, in a
    // column the old width of 64 did not have.
    SDL_GetRGBA(framePixel(*t, 78, 38), f->format, &c[0], &c[1], &c[2], &c[3]);
    EXPECT_EQ((std::array<Uint8, 4>{c[0], c[1], c[2], c[3]}), (std::array<Uint8, 4>{200, 200, 0, 255}))
        << "the picture drawn after the resize";
    SDL_GetRGBA(framePixel(*t, 79, 39), f->format, &c[0], &c[1], &c[2], &c[3]);
    EXPECT_EQ(c[0], 12) << "the frame's last pixel is cleared like the rest";

    // Reading the frame back sees the new size too.
    std::array<Uint32, 80 * 40> back{};
    const SDL_Rect all{0, 0, 80, 40};
    EXPECT_EQ(SDL_RenderReadPixels(r, &all, SDL_PIXELFORMAT_RGBA32, back.data(), 80 * 4), 0);
    EXPECT_EQ(back[38 * 80 + 78], framePixel(*t, 78, 38));
    SDL_DestroyTexture(pic);
}

TEST(SoftwareWindow, DrawnInSoftwareWhereOpenGlIsASoftwareRasterizerOrMissingOrSoAsked) {
    struct Case {
        const char* name;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 Software Rasterizer", true},
        {"SWR (LLVM 11.0.1, 256 bits)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::isSoftwareRasterizer(c.name), c.software) << c.name;

    // Asked before video starts, as the game does; the dummy driver has no OpenGL.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    const char* was = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // Copied because setting the hint again may free the string SDL returned.
    const std::string kept = was ? was : "";
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    EXPECT_TRUE(plat::openGlRendererNameApart().empty());
    EXPECT_TRUE(plat::windowDrawsInSoftware()) << "no OpenGL at all";
    // The dummy driver still has no OpenGL here, so the hint outweighs what a probe would find.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    EXPECT_FALSE(plat::windowDrawsInSoftware()) << "OpenGL asked for";
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    EXPECT_TRUE(plat::windowDrawsInSoftware());
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, kept.c_str());
}
