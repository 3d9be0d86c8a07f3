#include "src/menus/screen_module.h"

#include "src/common/utilities.h"
#include "src/main/game.h"

plat::GroupPtr ScreenModule::createRoot(const plat::GroupPtr& layer, float alpha) {
    if (grp_main) grp_main->removeSelf();
    grp_main = game.util->addGroup(layer, "grp_main", 0, 0, alpha);
    return grp_main;
}

void ScreenModule::removeRootAfter(double ms) {
    std::weak_ptr<plat::Group> weak = grp_main;
    game.app.timers().performWithDelay(ms, [weak](const plat::TimerEvent&) {
        if (auto g = weak.lock()) g->removeSelf();
    });
}

plat::NodePtr ScreenModule::part(const std::string& path) const {
    return grp_main ? grp_main->findPath(path) : nullptr;
}
