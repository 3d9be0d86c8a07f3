#include "src/menus/achievements/achievement_links.h"

#include <typeinfo>

#include "src/main/game.h"
#include "src/menus/achievements/achievements.h"

void linkAchievements(Game& game) {
    // A test's recording stand-in keeps its place.
    if (!game.achievements || typeid(*game.achievements) == typeid(AchievementsCalls))
        game.achievements = std::make_unique<Achievements>(game);
}
