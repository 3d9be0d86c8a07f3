/*
 * Moves one scroll position through five modes: a finger drags it, a release becomes a fling, a
 * spring or a page glide, and step integrates the current mode until it rests. Position, speed and
 * mode are shared by all of these, so starting one motion replaces the last. The limit from
 * setLengths bounds the targets, so lengths must be current before a release or glide.
 */
#include "platform/widgets/scroll_axis.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/easing.h"

namespace plat {
namespace {

float finiteOr(float v, float def) { return std::isfinite(v) ? v : def; }

} // namespace

// Content shorter than the view gives limit 0: a view of 300 with content of 1000 scrolls to 700,
// with content of 200 not at all.
void ScrollAxis::setLengths(float view, float content) {
    view_ = std::max(0.f, finiteOr(view, 0));
    content_ = std::max(0.f, finiteOr(content, 0));
    limit_ = std::max(0.f, content_ - view_);
}

float ScrollAxis::clampPos(float p) const { return std::clamp(p, 0.f, limit_); }

float ScrollAxis::maxOvershoot() const { return std::min(120.f, view_ / 4); }

void ScrollAxis::hold() {
    vel_ = 0;
    mode_ = Mode::Drag;
}

void ScrollAxis::dragTo(float wanted) {
    wanted = finiteOr(wanted, pos_);
    mode_ = Mode::Drag;
    vel_ = 0;
    // Past an end the content follows less and less, never beyond a view's length.
    auto stretch = [this](float over) {
        // With a view of 400, asking for 100 past an end shows 400 * (1 - 1 / 1.1375), about 48.
        // The floor of 1 keeps a zero view from dividing by zero.
        const float d = std::max(view_, 1.f);
        return (1.f - 1.f / (over * 0.55f / d + 1.f)) * d;
    };
    if (wanted < 0) pos_ = -stretch(-wanted);
    else if (wanted > limit_) pos_ = limit_ + stretch(wanted - limit_);
    else pos_ = wanted;
}

// Needs page_ above 0. At 310 with pages of 300, a forward flick goes to 600 and a slow release
// back to 300. The 1e-4 slack keeps rounding noise just past a page edge from being taken for the
// next page.
float ScrollAxis::pageTarget(float speed) const {
    const float at = pos_ / page_;
    float p;
    if (speed > kFlickSpeed) p = std::ceil(at - 1e-4f);
    else if (speed < -kFlickSpeed) p = std::floor(at + 1e-4f);
    else p = std::round(at);
    return clampPos(p * page_);
}

void ScrollAxis::release(float speed) {
    speed = finiteOr(speed, 0);
    // Pages come first: a page target is already clamped, so a position past an end glides back
    // too.
    if (page_ > 0) {
        glideTo(pageTarget(speed), kSnapMs);
        return;
    }
    if (pos_ < 0 || pos_ > limit_) {
        vel_ = 0;
        springTo(clampPos(pos_));
        return;
    }
    vel_ = speed;
    mode_ = std::fabs(vel_) >= kStopSpeed ? Mode::Fling : Mode::Rest;
    if (mode_ == Mode::Rest) vel_ = 0;
}

void ScrollAxis::springTo(float target) {
    springTarget_ = target;
    mode_ = Mode::Spring;
    // A fast throw at an end overshoots only a little: a critically damped
    // spring entered at speed v travels v / (k e) past its rest point.
    const float vmax = maxOvershoot() * kSpring * 2.7182818f;
    vel_ = std::clamp(vel_, -vmax, vmax);
}

void ScrollAxis::glideTo(float target, double timeMs) {
    target = clampPos(finiteOr(target, pos_));
    vel_ = 0;
    // The negated test also catches a NaN time, which jumps just as 0 does.
    if (!(timeMs > 0) || !std::isfinite(timeMs) || std::fabs(target - pos_) < 1e-3f) {
        pos_ = target;
        mode_ = Mode::Rest;
        return;
    }
    glideFrom_ = pos_;
    glideTo_ = target;
    glideMs_ = timeMs;
    glideAt_ = 0;
    mode_ = Mode::Glide;
}

void ScrollAxis::stop() {
    pos_ = clampPos(pos_);
    vel_ = 0;
    mode_ = Mode::Rest;
}

bool ScrollAxis::step(double dtMs) {
    if (!(dtMs > 0) || !std::isfinite(dtMs)) return moving();
    const float dt = static_cast<float>(dtMs);
    switch (mode_) {
    case Mode::Rest:
    case Mode::Drag: break;
    case Mode::Fling: {
        // Exponential decay, integrated exactly over the frame.
        const float decay = std::exp(-dt / kMomentumMs);
        // A throw at 2 units per ms covers 325 * (2 - 0.01), about 647, before it is too slow to
        // go on.
        const float next = pos_ + vel_ * kMomentumMs * (1 - decay);
        vel_ *= decay;
        if (next < 0 || next > limit_) {
            // Across an end: the spring takes over at the edge with the speed left.
            pos_ = clampPos(next);
            springTo(pos_);
            break;
        }
        pos_ = next;
        if (std::fabs(vel_) < kStopSpeed) {
            vel_ = 0;
            mode_ = Mode::Rest;
        }
        break;
    }
    case Mode::Spring: {
        // x(t) = (x0 + (v0 + k x0) t) e^(-k t), exact for any frame length.
        const float x0 = pos_ - springTarget_, v0 = vel_, k = kSpring;
        const float e = std::exp(-k * dt);
        const float x = (x0 + (v0 + k * x0) * dt) * e;
        vel_ = (v0 - k * (v0 + k * x0) * dt) * e;
        pos_ = springTarget_ + x;
        // Both must be small: a spring entered at the edge starts on its target while still fast.
        if (std::fabs(x) < 0.25f && std::fabs(vel_) < kStopSpeed) {
            pos_ = springTarget_;
            vel_ = 0;
            mode_ = Mode::Rest;
        }
        break;
    }
    case Mode::Glide: {
        glideAt_ += dtMs;
        if (glideAt_ >= glideMs_) {
            pos_ = glideTo_;
            mode_ = Mode::Rest;
        } else {
            const float k = ease::outQuad(static_cast<float>(glideAt_ / glideMs_));
            pos_ = glideFrom_ + (glideTo_ - glideFrom_) * k;
        }
        break;
    }
    }
    return moving();
}

} // namespace plat
