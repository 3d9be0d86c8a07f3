#pragma once
#include <string>

namespace plat {

enum class SystemEventType { Start, Suspend, Resume, Exit };

struct KeyEvent {
    std::string keyName;  // "s", "escape", "f11", ...
    bool down = true;
    bool alt = false, ctrl = false, shift = false;
};

struct NotificationEvent {
    std::string type;  // "remoteRegistration", "local", "remote"
    std::string token; // the registration id a push registration carries
};

struct FrameEvent {
    int frame = 0;
    double timeMs = 0;
};

} // namespace plat
