#pragma once
#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "platform/display/sheet_options.h"

namespace plat {

// A picture decoded ahead on a worker for a renderer that keeps its own copy
// (OpenGL) needs a whole buffer until the main thread uploads it. A screen that
// brings back a dozen sheets at once would hold each of them twice; the budget
// lets decodes run only while their buffers fit in it, and the rest wait their
// turn in the order asked. One decode always runs, whatever its size.
class DecodeBudget {
public:
    struct Waiting {
        std::string path;
        std::optional<SheetOptions> frames;
    };

    explicit DecodeBudget(size_t bytes) : limit_(bytes) {}

    bool admits(size_t bytes) const { return inFlight_ == 0 || inFlight_ + bytes <= limit_; }
    void started(size_t bytes) { inFlight_ += bytes; }
    void ended(size_t bytes) { inFlight_ -= bytes < inFlight_ ? bytes : inFlight_; }
    size_t inFlight() const { return inFlight_; }

    // Asked for again while waiting: it keeps its place. first: at the head
    // of the queue (it was next, and still does not fit).
    void wait(const std::string& path, const SheetOptions* frames, bool first = false);
    // The longest waiting, taken out of the queue.
    std::optional<Waiting> next();
    // Drawn before its turn: it loads there and then, and waits no more.
    void forget(const std::string& path);
    bool waiting(const std::string& path) const;
    size_t waitingCount() const { return waiting_.size(); }
    void clear();

private:
    size_t limit_;
    size_t inFlight_ = 0;
    std::deque<Waiting> waiting_;
};

} // namespace plat
