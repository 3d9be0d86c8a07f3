#pragma once

class Game;

// Registers every screen with the game's router, in load order. Boot calls it once.
void registerScreens(Game& game);
