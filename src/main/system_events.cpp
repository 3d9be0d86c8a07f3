#include "src/main/system_events.h"

#include "src/game/gui/gui.h"
#include "src/main/game.h"

void onSystemEvent(Game& game, plat::SystemEventType type) {
    if (type != plat::SystemEventType::Suspend) return;
    if (!game.isInGame || !game.gui) return;
    game.gui->forcePause();
}

void onNotification(Game& game, const plat::NotificationEvent& e) {
    if (e.type == "remoteRegistration" && !e.token.empty()) game.RegistrationId = e.token;
}

void onKeyEvent(Game& game, const plat::KeyEvent& e) {
    if (!e.down) return;
    if (e.keyName == "escape") {
        // A desktop player's pause key; leaving is the window's close.
        if (game.isInGame && game.gui) game.gui->pressPause();
        return;
    }
    // Shortcuts do nothing until the feature modules are loaded.
    if (!game.classesLoaded) return;
    if (e.keyName == "s") {
        if (game.gui) game.gui->showShoes({"red", "skater07", "tovan"});
    } else if (e.keyName == "f") {
        for (const char* kind : {"trick", "rail", "bird"}) game.achievements->setAchievement(kind, 1);
    }
}
