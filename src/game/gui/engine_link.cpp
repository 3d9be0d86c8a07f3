/*
 * Joins HUD and run in both directions through plain forwarding. The lambdas put into the HUD's
 * call table hold the engine by reference, so they must not be called once that engine is
 * destroyed, and a new engine needs a new link. The other way, each Engine method does nothing
 * while there is no HUD.
 */
#include "src/game/gui/engine_link.h"

#include "src/game/engine/engine.h"
#include "src/game/gui/gui.h"
#include "src/main/game.h"

void linkGuiToEngine(Game& game) {
    if (!game.gui || !game.engine) return;
    Engine& e = *game.engine;
    gui::RunCalls& run = game.gui->run;
    run.getPlayerX = [&e] { return e.getPlayerX(); };
    run.getPlayer = [&e]() -> plat::NodePtr { return e.player().node; };
    run.getObstacles = [&e] { return e.getObstacles(); };
    run.getPowerupData = [&e] { return e.getPowerupData(); };
    run.getPlayerHasSpecial = [&e] { return e.player().hasSpecial; };
    run.getSunMoon = [&e] { return e.getSunMoon(); };
    run.obstacleFlags = [&e](const plat::Node& n) {
        gui::ObstacleFlags f;
        // The pointers lead into the pooled record itself, so a write by the HUD changes the run's
        // own flag. A node for which pooled() gives nothing leaves all three null.
        if (auto* p = e.pooled(&n)) {
            f.homing = &p->f.homing;
            f.markerFlash = &p->f.markerFlash;
            f.didDrop = &p->f.didDrop;
        }
        return f;
    };
    run.setToSpecial = [&e] { e.setToSpecial(); };
    run.increaseDifficulty = [&e] { e.increaseDifficulty(); };
    run.addPowerup = [&e](float x, float y, const std::string& kind) { e.addPowerup(x, y, kind); };
    run.pauseEngine = [&e] { e.pauseEngine(); };
    run.holdBird = [&e](const plat::NodePtr& bird) { e.holdBird(bird); };
}

// The run's calls into the HUD.
void Engine::guiUpdateCombo() {
    if (g_.gui) g_.gui->updateCombo(comboList_);
}

void Engine::guiTallyCombo(const std::vector<std::string>& list) {
    if (g_.gui) g_.gui->tallyCombo(list);
}

void Engine::guiUpdateSpecial(double fraction) {
    if (g_.gui) g_.gui->updateSpecial(fraction);
}

void Engine::guiSetVariables(double levelStep, double feetScale, double diamondValue) {
    if (g_.gui) g_.gui->setVariables(levelStep, feetScale, diamondValue);
}

void Engine::guiSetEngineMain() {
    if (g_.gui) g_.gui->setEngineMain(game_);
}
