#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// Listeners of one event kind, identified by a tag so that adding the same
// listener twice registers it once. Safe to add or remove while dispatching.
template <class... Args>
class ListenerList {
public:
    using Fn = std::function<void(Args...)>;
    // false when a listener with this tag is already registered.
    bool add(const std::string& tag, Fn fn) {
        for (const auto& e : items_)
            if (e.tag == tag && !e.dead) return false;
        items_.push_back({tag, std::make_shared<Fn>(std::move(fn)), false});
        return true;
    }
    bool remove(const std::string& tag) {
        for (auto& e : items_)
            if (e.tag == tag && !e.dead) {
                e.dead = true;
                if (depth_ == 0) compact();
                return true;
            }
        return false;
    }
    bool has(const std::string& tag) const {
        return std::any_of(items_.begin(), items_.end(), [&](const Item& e) { return e.tag == tag && !e.dead; });
    }
    size_t count() const {
        return static_cast<size_t>(std::count_if(items_.begin(), items_.end(), [](const Item& e) { return !e.dead; }));
    }
    void dispatch(Args... args) {
        ++depth_;
        const size_t n = items_.size();  // listeners added now wait for the next event
        for (size_t i = 0; i < n && i < items_.size(); ++i) {
            if (items_[i].dead) continue;
            auto fn = items_[i].fn;  // shared: the entry may move if the list grows
            (*fn)(args...);
        }
        if (--depth_ == 0) compact();
    }

private:
    struct Item {
        std::string tag;
        std::shared_ptr<Fn> fn;
        bool dead;
    };
    void compact() {
        items_.erase(std::remove_if(items_.begin(), items_.end(), [](const Item& e) { return e.dead; }), items_.end());
    }
    std::vector<Item> items_;
    int depth_ = 0;
};

} // namespace plat
