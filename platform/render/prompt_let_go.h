// Pictures let go at once at the moments between screens, so that what opens
// next does not decode while the last screen's pictures are still held:
// - a subtree taken off the tree (a closed screen): its pictures go before the
//   next frame draws, unless the tree drawn still holds them (a picture two
//   screens share stays, and is not decoded again);
// - a cover said to stay a while (a screen's opaque backdrop): the first frame
//   it covers, what it hides goes before the pictures drawn over it decode,
//   not after the wait that spares a passing flash.
#pragma once
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/display/node.h"

namespace plat {

class PromptLetGo {
public:
    void leaving(const std::string& path) { leaving_.insert(path); }
    bool anyLeaving() const { return !leaving_.empty(); }
    // A picture of the tree about to be drawn: it stays.
    void stillHeld(const std::string& path) { leaving_.erase(path); }
    // The leaving pictures that nothing held; none are left leaving.
    std::vector<std::string> takeLeaving();

    void coverStays(const Node& cover);
    // n has just covered the whole output: true the first time for a cover said to stay.
    bool firstCover(const Node& n);

private:
    std::unordered_set<std::string> leaving_;
    std::vector<std::weak_ptr<const Node>> staying_;
};

// Calls under(subtree) for each subtree of root drawn before node, and
// over(subtree) for the rest, node included; over(root) alone when node does
// not lie under root.
template <class Under, class Over>
void splitAround(const Node& root, const Node& node, Under&& under, Over&& over) {
    std::vector<const Node*> path;
    for (const Node* n = &node; n;) {
        path.push_back(n);
        if (n == &root) break;
        const auto parent = n->parent();
        n = parent.get();  // the tree holds it while it is drawn
    }
    if (path.back() != &root) {
        over(root);
        return;
    }
    // From the root down: at each level, the children before the one on the
    // path are under, those after it over.
    for (size_t level = path.size() - 1; level > 0; --level) {
        const Node* at = path[level];
        const Node* next = path[level - 1];
        bool before = true;
        for (const auto& c : static_cast<const Group&>(*at).children()) {
            if (c.get() == next) before = false;
            else if (before) under(*c);
            else over(*c);
        }
    }
    over(node);
}

} // namespace plat
