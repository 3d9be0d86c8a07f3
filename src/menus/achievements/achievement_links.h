#pragma once

class Game;

// Puts the achievements module in the place of its do-nothing default.
void linkAchievements(Game& game);
