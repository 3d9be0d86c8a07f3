// What lies under a picture that covers the whole window with opaque pixels is
// neither drawn nor asked for. The renderer learns which object covered last
// frame; the next frame skips everything drawn before it while it still covers,
// and draws the frame again whole the moment it no longer does, so nothing is
// ever missing.
#pragma once
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/display/node.h"
#include "platform/render/texture_cache.h"

namespace plat {

class CoverSkip {
public:
    CoverSkip() { path_.reserve(32); }

    // A draw of root begins; fresh: nothing is drawn yet this frame (only then
    // can a frame be drawn again whole). Skipping starts when last frame's cover
    // lies under root.
    void begin(const Node& root, bool fresh);
    // The draw reaches n: false when n is drawn before the cover and so hidden by it.
    bool reach(const Node& n) { return !skipping_ || onPath(n); }
    // n covered the whole output (the last one of a frame is remembered).
    void covered(const Node& n);
    // After the draw: true when something was skipped and the cover did not
    // cover; the frame must then be drawn again without skipping.
    bool mustRedraw() const { return skipped_ && !coverHeld_; }
    // Ends skipping for a draw made again whole.
    void stop() { skipping_ = skipped_ = false; }
    // After each frame's draw, on the app's frame clock: whether a cover shows,
    // and true once when the same cover has shown for the given frames.
    bool any() const { return !cover_.expired(); }
    bool heldFor(unsigned clock, unsigned frames);

    // The cover of this draw, if any lies under root: calls under(subtree) for
    // each subtree drawn before it and over(subtree) for the rest, the cover included.
    template <class Under, class Over>
    void split(const Node& root, Under&& under, Over&& over);

private:
    bool onPath(const Node& n);
    // Fills path_ from root down to node; false when node does not lie under root.
    bool pathTo(const std::shared_ptr<const Node>& node, const Node& root);
    template <class Under, class Over>
    void splitAt(const Node& n, size_t level, Under& under, Over& over);

    std::weak_ptr<const Node> cover_;  // the last cover drawn
    std::weak_ptr<const Node> target_;  // last frame's, which this frame skips up to
    std::vector<const Node*> path_;     // root .. target, valid while skipping
    size_t level_ = 0;
    unsigned since_ = 0;  // when the cover shown began to show
    bool told_ = false;    // heldFor has said so for it
    bool skipping_ = false, skipped_ = false, coverHeld_ = false;
};

// The pictures a cover let go, so that a moment announced ahead of the cover's
// going can bring back exactly those.
class CoveredPictures {
public:
    // A picture under the cover at a sweep: let go soon and remembered, unless
    // it was brought back; true when it was let go.
    bool under(TextureCache& cache, const std::string& path);
    // Decodes again on a worker what a cover let go, and keeps it while the cover stays.
    void bringBack(TextureCache& cache, const std::string& path, const SheetOptions* frames);
    // A sweep found no cover: what was brought back is held as usual from now on.
    void uncovered() { back_.clear(); }

private:
    std::unordered_set<std::string> away_, back_;
};

template <class Under, class Over>
void CoverSkip::split(const Node& root, Under&& under, Over&& over) {
    const auto cover = cover_.lock();
    if (!cover || !pathTo(cover, root)) {
        over(root);
        return;
    }
    splitAt(root, 0, under, over);
}

template <class Under, class Over>
void CoverSkip::splitAt(const Node& n, size_t level, Under& under, Over& over) {
    if (level + 1 >= path_.size() || n.kind() != NodeKind::Group) {
        over(n);
        return;
    }
    bool before = true;
    for (const auto& c : static_cast<const Group&>(n).children()) {
        if (c.get() == path_[level + 1]) {
            splitAt(*c, level + 1, under, over);
            before = false;
        } else if (before) {
            under(*c);
        } else {
            over(*c);
        }
    }
}

} // namespace plat
