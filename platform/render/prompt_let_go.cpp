/*
 * Hands over the pictures waiting to be let go, and matches covers by address through weak
 * pointers, so that waiting for a cover never keeps it alive.
 */
#include "platform/render/prompt_let_go.h"

#include <algorithm>

namespace plat {

std::vector<std::string> PromptLetGo::takeLeaving() {
    std::vector<std::string> out(leaving_.begin(), leaving_.end());
    leaving_.clear();
    return out;
}

void PromptLetGo::coverStays(const Node& cover) {
    std::erase_if(staying_, [](const auto& w) { return w.expired(); });
    staying_.push_back(cover.weak_from_this());
}

bool PromptLetGo::firstCover(const Node& n) {
    if (staying_.empty()) return false;
    const auto it = std::find_if(staying_.begin(), staying_.end(), [&](const auto& w) { return w.lock().get() == &n; });
    if (it == staying_.end()) return false;
    // Dropped once matched, so each coverStays call answers true only once.
    staying_.erase(it);
    return true;
}

} // namespace plat
