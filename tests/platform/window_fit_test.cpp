/*
 * Puts one wanted size, 1366 x 768, through fitWindow for several desktops and compares each
 * result with a fixed answer.
 */
#include <gtest/gtest.h>

#include "platform/render/window_fit.h"

using plat::fitWindow;
using plat::WindowSize;

TEST(WindowFit, TheWantedSizeWhenItFitsElseTheLargestOfItsShape) {
    struct Case {
        const char* what;
        WindowSize usable, frame, expected;
    } cases[] = {
        {"a full-HD desktop", {1920, 1050}, {0, 30}, {1366, 768}},
        {"exactly room for it and its title bar", {1366, 798}, {0, 30}, {1366, 768}},
        {"a 1366 x 768 laptop: the title bar and panel take height", {1366, 728}, {0, 30}, {1241, 698}},
        {"a 1280 x 1024 screen without a window manager", {1280, 1024}, {0, 0}, {1280, 720}},
        {"side borders count too", {1370, 900}, {8, 30}, {1362, 766}},
        {"a tiny display: never below 64 x 36", {40, 20}, {0, 30}, {64, 36}},
        {"no usable area known: as wanted", {0, 0}, {0, 30}, {1366, 768}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Laptop case: 728 - 30 leaves 698 of height, and 698 * 1366 / 768 = 1241.49 gives 1241.
        // Side borders: 1362 wide gives 765.75, so 766.
        const WindowSize got = fitWindow({1366, 768}, c.usable, c.frame);
        EXPECT_EQ(got.w, c.expected.w);
        EXPECT_EQ(got.h, c.expected.h);
        // The 64 x 36 minimum may exceed the display, and a zero area sets no limit.
        if (c.usable.w > 0 && got.w > 64) {
            EXPECT_LE(got.w + c.frame.w, c.usable.w);
            EXPECT_LE(got.h + c.frame.h, c.usable.h);
        }
    }
}
