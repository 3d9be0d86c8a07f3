#pragma once

namespace plat {

// The motion of a scroll view along one axis: where the content is scrolled
// to (0 = its start at the view's edge), dragging with a rubber band past the
// ends, momentum after release, a short elastic return from past an end,
// snapping to pages, and timed scrolls. Times in ms, speeds in units per ms.
class ScrollAxis {
public:
    enum class Mode { Rest, Drag, Fling, Spring, Glide };

    // The visible length and the length of what scrolls; page 0 means no paging.
    // The position stays where it is, also past a new end.
    void setLengths(float view, float content);
    void setPage(float page) { page_ = page > 0 ? page : 0; }
    float view() const { return view_; }
    float limit() const { return limit_; }  // the furthest in-bounds position
    float page() const { return page_; }

    float pos() const { return pos_; }
    Mode mode() const { return mode_; }
    bool moving() const { return mode_ != Mode::Rest; }

    // Holds the content where it is (a finger came down on it).
    void hold();
    // The finger asks for this unclamped position; past an end it stretches.
    void dragTo(float wanted);
    // The finger lifted with this speed (in scroll units: positive scrolls further).
    void release(float speed);
    // Moves to a position (clamped to the bounds) over timeMs; 0 jumps there.
    void glideTo(float target, double timeMs);
    // Where a glide is heading, or the position when none is.
    float heading() const { return mode_ == Mode::Glide ? glideTo_ : pos_; }
    // Back into bounds, or onto a page, from wherever it stands.
    void settle() { release(0); }
    // Stops dead where it is (clamped into bounds).
    void stop();

    // Advances the motion; true while it still moves.
    bool step(double dtMs);

    // Tuning, exposed for tests that reason about stopping distances.
    static constexpr float kMomentumMs = 325;     // time constant of the momentum's decay
    static constexpr float kStopSpeed = 0.01f;    // slower than this, momentum ends
    static constexpr float kSpring = 0.018f;      // elastic return, per ms (critically damped)
    static constexpr float kFlickSpeed = 0.3f;    // a release this fast turns a page
    static constexpr double kSnapMs = 300;        // time of a page snap

    float maxOvershoot() const;

private:
    float clampPos(float p) const;
    float pageTarget(float speed) const;
    void springTo(float target);

    float view_ = 0, content_ = 0, limit_ = 0, page_ = 0;
    float pos_ = 0, vel_ = 0;
    Mode mode_ = Mode::Rest;
    float springTarget_ = 0;
    float glideFrom_ = 0, glideTo_ = 0;
    double glideMs_ = 0, glideAt_ = 0;
};

} // namespace plat
