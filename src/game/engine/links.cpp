#include "src/game/engine/engine.h"
#include "src/main/game.h"

// The menus reach the run through these calls. A stand-in set before the run
// was loaded (a test's) stays in place.
void Engine::linkModules() {
    auto& links = g_.links;
    auto set = [](auto& slot, auto fn) {
        if (!slot) slot = std::move(fn);
    };
    set(links.startIntro, [this](const std::string& origin) { startIntro(origin); });
    set(links.resurrectPlayer, [this] { resurrectPlayer(); });
    set(links.stopRender, [this] { stopRender(); });
    set(links.resetGame, [this](const std::string& mode) { resetGame(mode); });
    set(links.resumeEngine, [this] { resumeEngine(); });
}
