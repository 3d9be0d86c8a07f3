#pragma once
#include <string>

// What the router knows of a screen. Screens are opened and closed by alias
// through the router; the run and the menus reach one another's screens only so.
class Screen {
public:
    virtual ~Screen() = default;
    // Opens the screen; origin is the alias of the screen or module it came from.
    virtual void open(const std::string& origin) = 0;
    // Animates the screen out; next names what it opens afterwards ("" for nothing),
    // for screens that lead on (the prize wheel's "play").
    virtual void hideMenu(const std::string& next) = 0;
    // Takes the screen off at once, without its exit.
    virtual void killModule() = 0;
    // True while its root group hangs on a layer.
    virtual bool isBuilt() const = 0;
    // The run's world was built anew: per-run state starts over.
    virtual void worldRebuilt() {}
};
