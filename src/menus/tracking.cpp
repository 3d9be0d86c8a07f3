#include "src/menus/tracking.h"

void Tracking::trackEvent(const nlohmann::ordered_json& event) {
    (void)game_;
    (void)event;
    ++seen_;  // counted for tests only; nothing leaves the device
}
