#pragma once
#include <memory>
#include <string>

#include "platform/display/shapes.h"
#include "platform/runtime/app.h"

namespace test {

// A bare app loop on the virtual clock; the root draws content units 1:1 on
// window pixels, so touches are given in content units.
struct WidgetLoop {
    plat::VirtualClock clock;
    plat::App app{clock};

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            clock.advanceMs(plat::App::kFrameMs);
            app.step();
        }
    }
    void touch(plat::TouchPhase phase, float x, float y) {
        app.queueTouch(phase, x, y);
        frame();
    }
    // Down at one point, moved to another over `steps` frames, held still
    // there for `holdFrames` (long enough, and it throws nothing), lifted.
    void drag(float x0, float y0, float x1, float y1, int steps = 6, int holdFrames = 0) {
        touch(plat::TouchPhase::Began, x0, y0);
        for (int i = 1; i <= steps; ++i) {
            const float k = static_cast<float>(i) / static_cast<float>(steps);
            touch(plat::TouchPhase::Moved, x0 + (x1 - x0) * k, y0 + (y1 - y0) * k);
        }
        frame(holdFrames);
        touch(plat::TouchPhase::Ended, x1, y1);
    }
    void slowDrag(float x0, float y0, float x1, float y1) { drag(x0, y0, x1, y1, 6, 8); }
    void tap(float x, float y) {
        app.queueTouch(plat::TouchPhase::Began, x, y);
        app.queueTouch(plat::TouchPhase::Ended, x, y);
        frame();
    }
    void wheel(float x, float y, float dx, float dy) {
        app.queueWheel(x, y, dx, dy);
        frame();
    }
    // Frames until nothing moves (at most `limit`), for settling motions.
    void settle(int limit = 600) {
        for (int i = 0; i < limit && app.enterFrame().count() > 0; ++i) frame();
    }
};

// A rectangle that counts what reaches it: touches by phase, taps.
struct Button {
    std::shared_ptr<plat::Rect> rect;
    int began = 0, ended = 0, taps = 0;

    Button(const plat::GroupPtr& parent, const std::string& name, float x, float y, float w, float h) {
        rect = std::make_shared<plat::Rect>(w, h);
        rect->name = rect->id = name;
        rect->anchorX = rect->anchorY = 0;
        rect->x = x;
        rect->y = y;
        parent->insert(rect);
        rect->addTouchListener([this](const plat::TouchEvent& e) {
            if (e.phase == plat::TouchPhase::Began) ++began;
            if (e.phase == plat::TouchPhase::Ended) ++ended;
            return true;
        });
        rect->addTapListener([this](const plat::TouchEvent&) {
            ++taps;
            return true;
        });
    }
    Button(const Button&) = delete;
    Button& operator=(const Button&) = delete;
};

} // namespace test
