#pragma once
#include <string>

#include "platform/display/node.h"

class Game;

// The shape every screen shares: a root group `grp_main` on a layer, parts
// found by name, an input lock, and a close that removes the root later.
class ScreenModule {
public:
    explicit ScreenModule(Game& game) : game(game) {}
    virtual ~ScreenModule() = default;
    ScreenModule(const ScreenModule&) = delete;
    ScreenModule& operator=(const ScreenModule&) = delete;

    bool isBuilt() const { return grp_main && grp_main->parent(); }
    const plat::GroupPtr& root() const { return grp_main; }
    bool inputLocked() const { return inputLock; }

protected:
    // Creates `grp_main` in the layer (replacing a previous one) at the given alpha.
    plat::GroupPtr createRoot(const plat::GroupPtr& layer, float alpha = 1);
    // Removes `grp_main` after the delay (the close animation's length).
    void removeRootAfter(double ms);
    // A part of the screen by its dotted name path from `grp_main`.
    plat::NodePtr part(const std::string& path) const;

    Game& game;
    plat::GroupPtr grp_main;
    bool inputLock = false;
};
