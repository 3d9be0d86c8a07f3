#pragma once

class Game;

// Hands the effects the HUD's tests count to the HUD (it calls the rest directly).
// Called once, after the effects and the HUD are loaded.
void linkEffects(Game& game);
