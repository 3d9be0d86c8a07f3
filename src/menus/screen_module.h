#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/owner_scope.h"
#include "platform/display/node.h"
#include "platform/display/shapes.h"
#include "src/main/screen.h"

class Game;

// The shape every screen shares: a root group `grp_main` on a layer, parts found
// by name, an input lock, and one build at a time. Timers, tweens and listeners a
// build starts through later(), tween(), pingPong() and listen() belong to that
// build: they are cancelled when the screen builds again, closes or goes away.
class ScreenModule : public Screen {
public:
    explicit ScreenModule(Game& game);
    ~ScreenModule() override;
    ScreenModule(const ScreenModule&) = delete;
    ScreenModule& operator=(const ScreenModule&) = delete;

    bool isBuilt() const override { return grp_main && grp_main->parent(); }
    // The exit with no follow-up, unless the screen knows `next`.
    void hideMenu(const std::string& next) override;
    // Off at once: the root goes and the build's work stops.
    void killModule() override { endBuild(); }

    const plat::GroupPtr& root() const { return grp_main; }
    bool inputLocked() const { return inputLock; }
    // What the current build still has running (timers, tweens, listeners).
    size_t liveWork() const { return build_ ? build_->live() : 0; }

    // One part's move in an entrance or exit: where it is off stage, relative to
    // where it rests (dx, dy), or what it looks like there (scale, alpha).
    struct Move {
        const char* part;
        std::optional<float> dx, dy, scale, alpha;
        double delay = 0, ms = 300;
        plat::Easing easing = plat::ease::outQuad;
    };

protected:
    // Ends the previous build and creates `grp_main` in the layer at the given alpha.
    // A screen that lies over another on the same layer names its root apart, so
    // paths into the one beneath stay what they were.
    plat::GroupPtr createRoot(const plat::GroupPtr& layer, float alpha = 1, const std::string& name = "grp_main");
    // Removes `grp_main` after the delay (the close animation's length) and ends the build.
    void removeRootAfter(double ms);
    // Removes `grp_main` now and stops what the build started.
    void endBuild();
    // A part of the screen by its dotted name path from `grp_main`.
    plat::NodePtr part(const std::string& path) const;
    // Decodes the part's pictures now, before they come into view.
    void preloadPictures(const plat::NodePtr& node);
    // The part left the screen for a while: its large pictures go as soon as
    // nothing drawn uses them (a closed screen's do by themselves).
    void letGoOfPictures(const plat::NodePtr& node);
    // The part stays but shows no more (faded out for good): its pictures go
    // before the next frame unless something shown uses them.
    void letGoOfHiddenPictures(const plat::NodePtr& node);
    // The screen's opaque backdrop stays up a while: what it hides goes the
    // first frame it covers, before the screen's own pictures decode.
    void coverStays(const plat::NodePtr& backdrop);
    // The screen's cover is about to go: what of the scene beneath shows and
    // was let go decodes again now, so that the first frame it uncovers waits
    // for none of it.
    void bringBackUnder();

    // Work of the current build.
    plat::TimerId later(double ms, std::function<void()> fn);
    // Same, counted from the app's clock now: a touch arrives before the frame's
    // timers have caught up with the clock.
    plat::TimerId laterFromNow(double ms, std::function<void()> fn);
    template <class... Args>
    bool listen(plat::ListenerList<Args...>& list, const std::string& tag,
                typename plat::ListenerList<Args...>::Fn fn) {
        return build().listen(list, tag, std::move(fn));
    }
    plat::TimerId repeat(double ms, int iterations, std::function<void(const plat::TimerEvent&)> fn);
    plat::TweenId tween(const plat::NodePtr& node, plat::TweenParams p);
    // Same, its delay counted from the app's clock now, as laterFromNow.
    plat::TweenId tweenFromNow(const plat::NodePtr& node, plat::TweenParams p);
    plat::TweenId tweenFrom(const plat::NodePtr& node, plat::TweenParams p);
    // A panel's slide in or out: whatever moved it stops, then it goes to y and alpha.
    plat::TweenId slide(const plat::NodePtr& node, float y, float alpha, double ms, plat::Easing easing,
                        double delay = 0);
    // Tweens the object between two looks for as long as the build lasts.
    void pingPong(const std::weak_ptr<plat::Node>& node, const plat::TweenProps& there, const plat::TweenProps& back,
                  double ms);

    // A callback for something that may outlive the build (a plugin's report, say):
    // it does nothing once the build has ended or the screen is gone.
    template <class Fn>
    auto whileBuilt(Fn fn) {
        return [alive = build().token(), fn = std::move(fn)](auto&&... args) {
            if (!alive.expired()) fn(std::forward<decltype(args)>(args)...);
        };
    }

    // A black rectangle over the whole stage that takes every touch and tap, so
    // nothing beneath reacts while the screen is up.
    std::shared_ptr<plat::Rect> addBackdrop(const plat::GroupPtr& parent, const std::string& name, float alpha);
    // A loading bar `width` wide centred at y: a black "track" and the "bar" on it,
    // which grows from the track's left end (its xScale is the progress, from nearly 0).
    std::shared_ptr<plat::Rect> addProgressBar(const plat::GroupPtr& parent, float y, float width, float height,
                                               float trackAlpha, plat::Color bar);
    // Makes an existing part take every touch and tap that lands on it.
    static void swallowTouches(const plat::NodePtr& node);
    // A button acting on the began phase of a touch; the touch is always taken.
    static void onBegan(const plat::NodePtr& button, std::function<void()> fn);

    // Runs each part in from its off-stage place to where it rests now; what
    // rests where is remembered for leave().
    void enter(const plat::GroupPtr& parent, std::span<const Move> moves);
    // Runs each part out to its off-stage place (from where it rests).
    void leave(const plat::GroupPtr& parent, std::span<const Move> moves);
    // The same moves, all at once over ms (an exit that mirrors the entrance).
    static std::vector<Move> together(std::span<const Move> moves, double ms, plat::Easing easing);

    Game& game;
    plat::GroupPtr grp_main;
    bool inputLock = false;

private:
    plat::OwnerScope& build();
    std::unique_ptr<plat::OwnerScope> build_;
    // The build's ping-pongs; their legs end with the build, so the list does too.
    struct PingPong {
        std::weak_ptr<plat::Node> node;
        plat::TweenProps there, back;
        double ms;
        bool toThere;
    };
    std::vector<PingPong> pingPongs_;
    void pingPongLeg(uint32_t slot);
};
