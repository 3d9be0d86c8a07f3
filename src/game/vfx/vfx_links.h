#pragma once

class Game;

// Hands the effects to the modules that start them: the HUD's effect calls and
// the menus' blink. Called once, after the effects and the HUD are loaded.
void linkEffects(Game& game);
