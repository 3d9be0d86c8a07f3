#include "src/main/screens.h"

#include <memory>

#include "src/main/game.h"
#include "src/menus/achievements/badges_screen.h"
#include "src/menus/billboard.h"
#include "src/menus/casino/casino_screen.h"
#include "src/menus/continue_screen.h"
#include "src/menus/leaderboard/leaderboard_screen.h"
#include "src/menus/less_funds.h"
#include "src/menus/loader.h"
#include "src/menus/login_bonus.h"
#include "src/menus/multiplier/dice_popup.h"
#include "src/menus/options.h"
#include "src/menus/recap.h"
#include "src/menus/slides.h"
#include "src/menus/shop/shop_screen.h"
#include "src/menus/sweepstakes/sweepstakes.h"
#include "src/menus/title.h"
#include "src/menus/tutorials.h"

namespace {

template <class T>
void add(Game& game) {
    game.screens.add(T::kAlias, std::make_unique<T>(game));
}

} // namespace

// A new screen is its own files plus one line here, at its place in the load order.
void registerScreens(Game& game) {
    add<Loader>(game);  // boot's own, before the feature modules
    add<Title>(game);
    add<ContinueScreen>(game);
    add<LessMoney>(game);
    add<DicePopup>(game);
    add<CasinoScreen>(game);
    add<Recap>(game);
    add<Shop>(game);
    add<Billboard>(game);
    add<Options>(game);
    add<LessDiamonds>(game);
    add<LoginBonus>(game);
    add<BadgesScreen>(game);
    add<Slides>(game);
    game.tutorials = std::make_unique<Tutorials>(game);  // a module others call, not a screen
    add<LeaderboardScreen>(game);
    add<Sweepstakes>(game);
}
