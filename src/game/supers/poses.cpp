/*
 * Builds the standing picture of a skater's super pose as a separate display group. The skater's
 * name selects a fixed list of flames, which are added and set pulsing first, and the skater's
 * picture then goes over them. One skater has no flames and gets a held board and an arm on top
 * instead. The group is returned without a parent, so the caller decides where it is shown.
 */
#include <array>
#include <span>

#include "src/common/gear_ids.h"
#include "src/common/record.h"
#include "src/common/utilities.h"
#include "src/game/supers/supers.h"
#include "src/game/vfx/vfx.h"
#include "src/main/game.h"

namespace {

constexpr const char* kPoseDir = "images/skaters/super/new/";

// One flame behind a pose: anchored at its right edge, blowing left before its turn.
struct PoseFlame {
    const char* file;
    float x, y;
    float xScale, yScale;
    // Degrees; at -90 the flame's left-pointing tip turns downwards.
    float rotation;
    float pulse;   // width gain per leg
    double time;   // ms per leg
};

constexpr const char* kNeon = "skater03_flame02.png";

// Placed along each pose's board: level flames trail off its back, turned ones burn downwards.
std::span<const PoseFlame> flamesOf(std::string_view skater) {
    // The arrays are static because the returned span only points at them; local arrays would be
    // gone once the function returns.
    static constexpr PoseFlame s02[] = {{"skater02_flame01.png", -96, 150, 1, 1, 0, 0.1f, 160}};
    static constexpr PoseFlame s03[] = {{kNeon, -100, 140, 1, 1, 0, 0.1f, 160},
                                        {kNeon, -100, 172, 0.8f, 0.8f, 0, 0.1f, 160},
                                        {kNeon, -60, 166, 1.2f, 1.2f, -90, 0.1f, 160},
                                        {kNeon, 60, 170, 1, 1, -90, 0.1f, 160}};
    static constexpr PoseFlame s04[] = {{kNeon, 0, 168, 1.2f, 1.2f, -90, 0.2f, 160}};
    static constexpr PoseFlame s05[] = {{kNeon, -90, 164, 1.1f, 1.1f, -90, 0.1f, 160},
                                        {kNeon, -30, 166, 0.9f, 0.9f, -90, 0.1f, 170},
                                        {kNeon, 30, 168, 0.8f, 0.8f, -90, 0.1f, 150},
                                        {kNeon, 90, 170, 0.6f, 0.6f, -90, 0.1f, 165}};
    static constexpr PoseFlame s06[] = {{kNeon, -110, 152, 1.2f, 1.2f, -5, 0.1f, 160}};
    static constexpr PoseFlame s07[] = {{kNeon, -110, 150, 1.5f, 1.5f, 0, 0.1f, 165},
                                        {kNeon, -90, 164, 0.8f, 0.8f, -76, 0.1f, 165},
                                        {kNeon, -30, 166, 1, 1, -76, 0.1f, 170},
                                        {kNeon, 30, 168, 1.4f, 1.3f, -76, 0.1f, 150},
                                        {kNeon, 90, 170, 1.4f, 1.3f, -76, 0.1f, 160}};
    auto list = [](const auto& arr) { return std::span<const PoseFlame>(arr); };
    if (skater == "skater02") return list(s02);
    if (skater == "skater03") return list(s03);
    if (skater == "skater04") return list(s04);
    if (skater == "skater05") return list(s05);
    if (skater == "skater06") return list(s06);
    if (skater == "skater07") return list(s07);
    // Reached for skater01 as well as for unknown names; the caller's loop then adds no flame.
    return {};
}

} // namespace

// The order of adding is the drawing order: flames, then the skater, then any board and arm. For
// "skater03" the group receives flame1 to flame4 and then "img".
plat::GroupPtr Supers::getBadgePose(const std::string& skater) {
    auto pose = std::make_shared<plat::Group>();
    pose->name = pose->id = "pose";
    if (!supers::vehicleInfo(skater)) {
        g_.log("supers: no super pose for the skater \"" + skater + "\"");
        return pose;
    }
    auto& util = *g_.util;
    int n = 0;
    for (const auto& f : flamesOf(skater)) {
        // The counter rises even if a picture fails to load, so the other flames keep their
        // numbers.
        auto img = util.addImage(std::string(kPoseDir) + f.file, pose, "flame" + std::to_string(++n), f.x, f.y,
                                 f.xScale, f.yScale, f.rotation);
        if (!img) continue;
        // With the anchor on the right edge, a growing width pushes only the tip outwards and the
        // root stays at the board.
        img->anchorX = 1;
        img->anchorY = 0.5f;
        img->setProp("baseScale", f.xScale);
        if (g_.vfx) g_.vfx->bounceFlame3(img, f.pulse, f.time);
    }
    if (const auto picture = gear::picturePath(kPoseDir, skater, gear::Kind::Skater)) util.addImage(*picture, pose, "img");
    if (skater == "skater01") {
        // The drone rider holds up the board he has equipped.
        auto hold = util.addGroup(pose, "board");
        // The board goes in before the arm so that the arm covers it. If no picture is found for
        // the equipped board, the arm is shown alone.
        if (const auto board = gear::picturePath("images/purchase/", rec::getString(g_.userdata, "board", ""), gear::Kind::Board))
            util.addImage(*board, hold, "board", -118, -186, 0.5f, 0.5f, 20);
        util.addImage(std::string(kPoseDir) + "skater01_arm.png", hold, "arm", -60, -110);
    }
    return pose;
}
