#include "platform/render/decode_budget.h"

#include <algorithm>

namespace plat {

void DecodeBudget::wait(const std::string& path, const SheetOptions* frames, bool first) {
    if (waiting(path)) return;
    Waiting w{path, std::nullopt};
    if (frames) w.frames = *frames;
    if (first) waiting_.push_front(std::move(w));
    else waiting_.push_back(std::move(w));
}

std::optional<DecodeBudget::Waiting> DecodeBudget::next() {
    if (waiting_.empty()) return std::nullopt;
    Waiting w = std::move(waiting_.front());
    waiting_.pop_front();
    return w;
}

void DecodeBudget::forget(const std::string& path) {
    std::erase_if(waiting_, [&](const Waiting& w) { return w.path == path; });
}

bool DecodeBudget::waiting(const std::string& path) const {
    return std::any_of(waiting_.begin(), waiting_.end(), [&](const Waiting& w) { return w.path == path; });
}

void DecodeBudget::clear() {
    waiting_.clear();
    inFlight_ = 0;
}

} // namespace plat
