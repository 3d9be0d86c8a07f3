/*
 * Keeps the screens as alias and owner pairs in one vector and finds them by walking it from the
 * front. Calls that act on a screen go through reach, which logs a missing alias once; isBuilt and
 * find stay silent. A slot holding a null screen counts as absent for lookups, worldRebuilt and
 * aliases alike.
 */
#include "src/main/screen_router.h"

void ScreenRouter::add(std::string alias, std::unique_ptr<Screen> screen) {
    for (auto& [name, s] : screens_)
        if (name == alias) {
            // Replacing within the slot keeps the alias's place in the order; the screen that
            // stood there is destroyed here, where standIn would hand it back.
            s = std::move(screen);
            return;
        }
    screens_.emplace_back(std::move(alias), std::move(screen));
}

std::unique_ptr<Screen> ScreenRouter::standIn(const std::string& alias, std::unique_ptr<Screen> screen) {
    for (auto& [name, s] : screens_)
        if (name == alias) return std::exchange(s, std::move(screen));
    screens_.emplace_back(alias, std::move(screen));
    return nullptr;
}

Screen* ScreenRouter::find(std::string_view alias) const {
    for (const auto& [name, s] : screens_)
        if (name == alias) return s.get();
    return nullptr;
}

Screen* ScreenRouter::reach(std::string_view alias) {
    if (auto* s = find(alias)) return s;
    // The insert succeeds only the first time, so an alias asked for on every frame still gives
    // one line. Names are never taken out of the set again.
    if (missing_.insert(std::string(alias)).second && log_)
        log_("screens: " + std::string(alias) + " is not in this build yet");
    return nullptr;
}

bool ScreenRouter::open(std::string_view alias, const std::string& origin) {
    auto* s = reach(alias);
    if (s) s->open(origin);
    return s != nullptr;
}

bool ScreenRouter::hideMenu(std::string_view alias, const std::string& next) {
    auto* s = reach(alias);
    if (s) s->hideMenu(next);
    return s != nullptr;
}

bool ScreenRouter::killModule(std::string_view alias) {
    auto* s = reach(alias);
    if (s) s->killModule();
    return s != nullptr;
}

bool ScreenRouter::isBuilt(std::string_view alias) const {
    auto* s = find(alias);
    return s && s->isBuilt();
}

// Walks the live vector, so a screen must not register another one from its worldRebuilt.
void ScreenRouter::worldRebuilt() {
    for (auto& [name, s] : screens_)
        if (s) s->worldRebuilt();
}

std::vector<std::string> ScreenRouter::aliases() const {
    std::vector<std::string> out;
    for (const auto& [name, s] : screens_)
        if (s) out.push_back(name);
    return out;
}

void ScreenRouter::clear() {
    while (!screens_.empty()) screens_.pop_back();
}
