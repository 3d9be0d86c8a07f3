#include "platform/render/cover_skip.h"

namespace plat {

bool CoverSkip::pathTo(const std::shared_ptr<const Node>& node, const Node& root) {
    // Kept room: a steady frame allocates nothing here.
    path_.clear();
    for (const Node* n = node.get(); n;) {
        path_.push_back(n);
        if (n == &root) break;
        const auto parent = n->parent();
        n = parent.get();  // the tree holds it while the frame draws
    }
    if (path_.back() != &root) {
        path_.clear();
        return false;
    }
    for (size_t i = 0, j = path_.size() - 1; i < j; ++i, --j) std::swap(path_[i], path_[j]);
    return true;
}

void CoverSkip::begin(const Node& root, bool fresh) {
    skipping_ = skipped_ = coverHeld_ = false;
    level_ = 0;
    target_ = cover_;
    cover_.reset();
    const auto target = target_.lock();
    // The cover itself is drawn; only what lies before it is skipped.
    if (!fresh || !target || target.get() == &root || !pathTo(target, root)) return;
    skipping_ = true;
}

bool CoverSkip::onPath(const Node& n) {
    if (level_ < path_.size() && path_[level_] == &n) {
        if (++level_ == path_.size()) skipping_ = false;  // the cover: drawn, and all after it
        return true;
    }
    skipped_ = true;
    return false;
}

bool CoverSkip::heldFor(unsigned clock, unsigned frames) {
    const auto cover = cover_.lock();
    if (!cover || cover != target_.lock()) {
        since_ = clock;
        told_ = false;
    }
    if (!cover || told_ || clock - since_ < frames) return false;
    told_ = true;
    return true;
}

void CoverSkip::covered(const Node& n) {
    cover_ = n.weak_from_this();
    // Skipping ends before anything covers, so any cover, last frame's or a
    // new one over it, hides all that was skipped.
    coverHeld_ = true;
}

bool CoveredPictures::under(TextureCache& cache, const std::string& path) {
    if (back_.count(path)) {
        cache.touch(path);
        return false;
    }
    const TextureInfo* held = cache.peek(path);
    if (!held || !held->texture) {
        // A sheet held only as its kept frames goes as well.
        bool kept = false;
        cache.forEach([&](const std::string& p, size_t) { kept = kept || p == path; });
        if (!kept) return false;
    }
    away_.insert(path);
    cache.letGoSoon(path);
    return true;
}

void CoveredPictures::bringBack(TextureCache& cache, const std::string& path, const SheetOptions* frames) {
    if (!away_.erase(path)) return;
    cache.prefetch(path, frames);
    back_.insert(path);
}

} // namespace plat
