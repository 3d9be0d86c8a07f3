#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/fonts.h"
#include "platform/display/node.h"

namespace plat {

struct AlertSpec {
    std::string title;
    std::string message;
    std::vector<std::string> buttons{"OK"};
    // Fonts by the game's names.
    std::string titleFont = "bold";
    std::string bodyFont = "native";
};

// The platform's alert, drawn as an overlay on top of everything in the game's look: a
// dimmer that swallows touches, a rounded panel, the title, the message and one button
// per label. The callback gets the
// index of the pressed button; the alert is gone before it runs.
// `overlayParent` is the topmost group; (cx, cy) its centre in its own units.
std::shared_ptr<Group> showAlert(const GroupPtr& overlayParent, const std::shared_ptr<FontLibrary>& fonts,
                                 float cx, float cy, const AlertSpec& spec,
                                 std::function<void(int buttonIndex)> onClose = {});

} // namespace plat
