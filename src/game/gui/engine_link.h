#pragma once

class Game;

// Connects the HUD and the run both ways: the HUD's calls into the run, and the
// run's calls into the HUD (their bodies live in engine_link.cpp). The run's
// collisions, spawners and lifecycle add their calls here as they land.
void linkGuiToEngine(Game& game);
