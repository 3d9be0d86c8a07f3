#pragma once
#include <string>

class Game;

// Boot: constants, physics, the saved profile, layers, scaling, letterbox,
// records and the app-long handlers, then startApp.
void boot(Game& game);

// Re-lays the layers for the current window (boot and every resize).
void setupScreen(Game& game);
void layoutLayers(Game& game);
void startApp(Game& game);
// Loads the feature modules under their aliases (called by the loading screen).
void loadClasses(Game& game);

// The font names the game uses, mapped to the files we ship.
void registerFonts(Game& game);
