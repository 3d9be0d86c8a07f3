#pragma once
#include <algorithm>
#include <string>
#include <vector>

namespace plat {

// The frames of a sheet its pictures can show for now, so that the renderer
// holds only those in memory. Whoever shows the pictures keeps it up to date
// (the rider's outfit, the combo's counts); a frame drawn that no held texture
// has still shows, from the whole sheet. No frames means the whole sheet.
class FrameKeep {
public:
    // Frame numbers, 1-based, in any order.
    void set(std::vector<int> frames) {
        std::sort(frames.begin(), frames.end());
        frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
        if (frames == frames_ && !whole_) return;
        frames_ = std::move(frames);
        whole_ = false;
        key_.clear();
        for (int f : frames_) {
            if (!key_.empty()) key_ += ',';
            key_ += std::to_string(f);
        }
    }
    // While a screen may show any frame at a moment's notice (the shop): the
    // whole sheet, loaded ahead, the frames held so far standing in meanwhile.
    void keepWhole() { whole_ = true; }
    bool whole() const { return whole_ || frames_.empty(); }
    const std::vector<int>& frames() const { return frames_; }
    bool holds(int frame) const { return std::binary_search(frames_.begin(), frames_.end(), frame); }
    // Names the set, for telling held textures apart.
    const std::string& key() const { return key_; }

private:
    std::vector<int> frames_;
    std::string key_;
    bool whole_ = false;
};

} // namespace plat
