#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/node.h"
#include "platform/display/shapes.h"
#include "platform/display/text.h"
#include "src/common/look.h"
#include "src/common/text_utils.h"

class Game;

// The display-building kit every screen uses, and the shared helpers. Each
// add* call makes one object, puts it into the parent and files it there
// under the name; groups, pictures and rectangles get `id` = name, texts none.
class Util {
public:
    explicit Util(Game& game) : game_(game) {}

    plat::GroupPtr addGroup(const plat::GroupPtr& parent, const std::string& name, float x = 0, float y = 0,
                            float alpha = 1);
    // nullptr (and the console line "no image at that path") when the file is missing.
    std::shared_ptr<plat::Image> addImage(const std::string& path, const plat::GroupPtr& parent, const std::string& name,
                                          float x = 0, float y = 0, float xScale = 1, float yScale = 1,
                                          float rotation = 0, float alpha = 1);
    std::shared_ptr<plat::Rect> addFill(const plat::GroupPtr& parent, const std::string& name, float r, float g,
                                        float b, float a, float x, float y, float width, float height);
    std::shared_ptr<plat::Text> addText(const std::string& text, const plat::GroupPtr& parent, const std::string& name,
                                        const std::string& font, float x, float y, float size, float r, float g,
                                        float b);
    std::shared_ptr<plat::Text> addText(const std::string& text, const plat::GroupPtr& parent, const std::string& name,
                                        const look::TextStyle& style, float x, float y) {
        return addText(text, parent, name, style.font, x, y, style.size, style.colour.r, style.colour.g,
                       style.colour.b);
    }
    std::shared_ptr<plat::Text> addTextMulti(const std::string& text, const plat::GroupPtr& parent,
                                             const std::string& name, const std::string& font, float x, float y,
                                             float size, float width, const std::string& align, float r, float g,
                                             float b);
    // Sets the text and puts the object back at its startX, startY.
    void updateText(const std::shared_ptr<plat::Text>& obj, const std::string& text);
    // Removes the object when it is still inside a group.
    void dropImage(const plat::NodePtr& obj);

    // Natural size of a picture file (measured once), or nothing when it is missing.
    std::optional<std::pair<float, float>> imageSize(const std::string& path);

    std::string formatEndScoring(std::optional<int64_t> value) const { return util::formatEndScoring(value); }
    std::vector<std::string> split(std::string_view text, std::string_view sep) const { return util::split(text, sep); }
    std::optional<std::string> urlEncode(const std::optional<std::string>& t) const { return util::urlEncode(t); }
    // Reseeds the game's generator with the time in whole seconds, then shuffles.
    template <class List>
    List& shuffle(List& list);

    bool isNetworkOn() const;
    void showConnectionError();
    // The engine's alert with one OK button, over everything.
    void showAlert(const std::string& title, const std::string& message);
    // Probes the network (bounded), then opens the address or shows the alert.
    void externalLink(const std::string& address);
    // The engine's activity indicator: a spinner over everything, which lets
    // touches through and goes by itself after kActivityMaxMs, so a reply that
    // never comes cannot leave it up.
    static constexpr double kActivityMaxMs = 30000;
    void setActivityIndicator(bool on);
    bool activityShown() const;

    // Test seams: what the probe and the browser would do.
    std::function<bool(const std::string&)> probeFn;
    std::function<bool(const std::string&)> openUrlFn;
    std::function<bool()> onlineFn;

private:
    Game& game_;
    std::map<std::string, std::optional<std::pair<float, float>>> sizes_;
};

#include "src/main/game.h"

template <class List>
List& Util::shuffle(List& list) {
    return util::shuffle(list, game_.rng, game_.platform.clock().epochSeconds());
}
