#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/main/screen.h"

// Owns the screens, by alias, in the order they were registered, and opens and
// closes them for the run and the menus. An alias nobody registered (a screen
// still to come) writes one console line the first time it is asked for.
class ScreenRouter {
public:
    using Log = std::function<void(const std::string&)>;
    explicit ScreenRouter(Log log) : log_(std::move(log)) {}
    ~ScreenRouter() { clear(); }
    ScreenRouter(const ScreenRouter&) = delete;
    ScreenRouter& operator=(const ScreenRouter&) = delete;

    void add(std::string alias, std::unique_ptr<Screen> screen);
    // Puts a stand-in over an alias (registered or not) and hands back what stood there.
    std::unique_ptr<Screen> standIn(const std::string& alias, std::unique_ptr<Screen> screen);

    bool has(std::string_view alias) const { return find(alias) != nullptr; }
    // false (and the one console line) when no screen answers to the alias.
    bool open(std::string_view alias, const std::string& origin);
    bool hideMenu(std::string_view alias, const std::string& next = "");
    bool killModule(std::string_view alias);
    bool isBuilt(std::string_view alias) const;
    void worldRebuilt();

    Screen* find(std::string_view alias) const;
    // Typed access for the few reads a screen's type offers; T names its alias as kAlias.
    template <class T>
    T* get() const {
        return dynamic_cast<T*>(find(T::kAlias));
    }
    // Aliases in registration order.
    std::vector<std::string> aliases() const;
    // Drops every screen, the last registered first.
    void clear();

private:
    Screen* reach(std::string_view alias);
    std::vector<std::pair<std::string, std::unique_ptr<Screen>>> screens_;
    std::set<std::string, std::less<>> missing_;
    Log log_;
};
