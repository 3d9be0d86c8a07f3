#pragma once
#include "platform/runtime/events.h"

class Game;

// The app-long handlers registered at boot.
void onSystemEvent(Game& game, plat::SystemEventType type);
void onNotification(Game& game, const plat::NotificationEvent& e);
void onKeyEvent(Game& game, const plat::KeyEvent& e);
