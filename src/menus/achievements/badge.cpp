/*
 * Builds the picture of one achievement badge from its record and turns the sparkles of the latest
 * badge built with them. buildBadge returns a loose group that the caller places in a scene. A
 * weak handle to the sparkling badge links it to spinSparkles, a frame listener that takes itself
 * off once that badge has left the tree. A sparkling badge must therefore join the tree before the
 * next frame event.
 */
#include <random>

#include "src/common/record.h"
#include "src/common/text_utils.h"
#include "src/common/utilities.h"
#include "src/main/game.h"
#include "src/menus/achievements/achievements.h"

using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kSpinner = "achievements.sparkles";

struct IconOffset {
    const char* kind;
    float x, y;
};
// Where each kind's icon sits on the base, so that it overlaps the rim the same way.
constexpr IconOffset kIconOffsets[] = {{"bird", -90, -250},     {"rail", -150, -246},   {"trick", -150, -190},
                                       {"distance", -100, -200}, {"special", -120, -210}, {"cash", -100, -210}};

// Climbs from the node through its parents; the root counts as inside itself, a null node as
// outside.
bool inTree(const plat::NodePtr& node, const plat::NodePtr& root) {
    for (plat::NodePtr n = node; n; n = n->parent())
        if (n == root) return true;
    return false;
}

} // namespace

plat::GroupPtr Achievements::buildBadge(const Json& record, bool sparkles) {
    auto& util = *g_.util;
    const std::string kind = util::lower(rec::getString(record, "type", ""));
    const std::string medal = util::lower(rec::getString(record, "medal", ""));
    auto badge = std::make_shared<plat::Group>();
    badge->name = badge->id = "badge";
    util.addImage("images/achievements/badges/base-" + medal + ".png", badge, "base");

    const std::string limit = util.formatEndScoring(rec::getInt(record, "limit", 0));
    const std::string line = util::upper(rec::getString(record, "rewardLine", ""));
    // Both texts are drawn twice: black under a name ending in "b", then white 2 right and 2 up
    // over it, so the limit stands at y 20 and 18.
    for (const auto& [shade, dx, dy] : {std::tuple{0.0f, 0.0f, 0.0f}, std::tuple{1.0f, 2.0f, -2.0f}}) {
        const std::string suffix = shade > 0 ? "" : "b";
        util.addText(limit, badge, "txt_limit" + suffix, "oswald", dx, 20 + dy, 80, shade, shade, shade);
        util.addText(line, badge, "txt_reward" + suffix, "oswald", dx, 95 + dy, 40, shade, shade, shade);
    }

    for (const auto& o : kIconOffsets)
        if (kind == o.kind) util.addImage("images/achievements/badges/" + pictureOf(kind) + "-" + medal + ".png", badge, "icon", o.x, o.y);

    if (sparkles) {
        std::uniform_int_distribution<int> left(-190, -170), right(-60, 0), turn(1, 360);
        std::uniform_real_distribution<float> size(1.0f, 1.5f);
        for (int i = 1; i <= SPARKLE_COUNT; ++i) {
            // The first half gathers on the left of a ring of radius 240, the rest on its upper
            // right: -180 degrees gives x -260, y 0, and -60 gives x 100, y about -208.
            const double deg = i <= SPARKLE_COUNT / 2 ? left(g_.rng) : right(g_.rng);
            const double rad = deg * 3.14159265358979 / 180.0;
            const float s = size(g_.rng);
            util.addImage(std::string("images/splash/sparkle0") + (i % 2 ? "1" : "2") + ".png", badge,
                          "s" + std::to_string(i), static_cast<float>(-20 + 240 * std::cos(rad)),
                          static_cast<float>(240 * std::sin(rad)), s, s, static_cast<float>(turn(g_.rng)));
        }
        sparkleBadge_ = badge;
        if (!spinning_) spinning_ = g_.app.enterFrame().add(kSpinner, [this](const plat::FrameEvent&) { spinSparkles(); });
    }
    return badge;
}

void Achievements::spinSparkles() {
    auto badge = sparkleBadge_.lock();
    std::vector<plat::NodePtr> parts;
    if (badge && inTree(badge, g_.app.root()))
        for (int i = 1; i <= SPARKLE_COUNT; ++i)
            if (auto s = badge->field("s" + std::to_string(i))) parts.push_back(s);
    // Clearing spinning_ along with the listener lets the next sparkling badge add it again.
    if (parts.size() != SPARKLE_COUNT) {
        g_.app.enterFrame().remove(kSpinner);
        spinning_ = false;
        sparkleBadge_.reset();
        return;
    }
    // Larger sparkles turn faster: 0.5 a frame at scale 1, 0.75 at 1.5.
    for (const auto& s : parts) s->rotation += 0.5f * s->xScale;
}
