// Contact sheets of the dressed rider drawn by the game's own skeleton runtime into
// the offscreen target: every skater in gear, and strips of every animation, at the
// run's scale and the shop's. Written to <build>/screenshots/rig_*.png for review;
// each cell must show the rider (a rig that draws nothing fails).
#include <algorithm>
#include <cstdint>

#include "platform/display/shapes.h"
#include "platform/render/target.h"
#include "tests/rig/rig_fixture.h"

namespace rigtest {
namespace {

constexpr float kStreet = 93;  // below the rig's origin, in skeleton units

struct Look {
    std::string skater, board, shirt, pants;
};

// A pose of the shared rig, frozen in its own display skeleton: the rig's dressing
// (slot attachments and tints, the shared board and pants attachments) at one
// moment of an animation.
class Snapshot {
public:
    Snapshot(Tovan& rig, const std::string& animation, float time, bool zt)
        : display_(rig.skeleton().sharedData()),
          state_(std::make_shared<plat::skel::AnimationStateData>(rig.skeleton().sharedData())) {
        auto& images = rig.images();
        display_.renderer().createRegion = [&images](const plat::skel::RegionAttachment& r) {
            return images.regionImage(r);
        };
        display_.renderer().createMesh = [&images](const auto& m, const auto& v, const auto& t, const auto& uv) {
            return images.meshImage(m, v, t, uv);
        };
        auto& from = rig.skeleton().slots();
        auto& to = display_.skeleton().slots();
        for (size_t i = 0; i < from.size(); ++i) {
            to[i].setAttachment(from[i].attachment());
            to[i].color = from[i].color;
        }
        if (!animation.empty()) (void)state_.setAnimation(0, animation, true);
        if (zt) (void)state_.setAnimation(1, "zt_dreads_waving", true);
        state_.update(time);
        state_.apply(display_.skeleton());
        display_.updateWorldTransform();
    }
    const plat::GroupPtr& group() const { return display_.group(); }
    plat::skel::Skeleton& skeleton() { return display_.skeleton(); }

private:
    plat::skel::DisplaySkeleton display_;
    plat::skel::AnimationState state_;
};

class RigLook : public RigTest {
protected:
    struct Cell {
        float x, y, w, h;
    };

    // A fresh offscreen canvas of w x h pixels, one content unit per pixel.
    void canvas(int w, int h, plat::Color background = {0.78f, 0.82f, 0.86f, 1}) {
        plat::PlatformConfig cfg;
        cfg.resourceDir = KR_SOURCE_RESOURCES;
        cfg.headless = true;
        cfg.render = false;
        cfg.windowWidth = w;
        cfg.windowHeight = h;
        cfg.contentWidth = static_cast<float>(w);
        cfg.contentHeight = static_cast<float>(h);
        cfg.dataDir = dataDir_.path().string();
        snapshots_.clear();
        cells_.clear();
        canvas_ = plat::Platform::create(cfg);
        ASSERT_TRUE(canvas_);
        auto bg = std::make_shared<plat::Rect>(static_cast<float>(w), static_cast<float>(h));
        bg->anchorX = bg->anchorY = 0;
        bg->fill = background;
        canvas_->app().root()->insert(bg);
    }

    // The rig as it stands, posed at `time` of `animation`, in a cell whose street line
    // is at the cell's bottom margin.
    Snapshot& place(const std::string& animation, float time, float scale, Cell cell) {
        const bool zt = shown("hair_back") == "hair_back_zt";
        auto snap = std::make_unique<Snapshot>(rig(), animation, time, zt);
        auto street = std::make_shared<plat::Rect>(cell.w - 6, 2);
        street->fill = {0.3f, 0.3f, 0.35f, 1};
        street->x = cell.x + cell.w / 2;
        street->y = cell.y + cell.h - 20;
        canvas_->app().root()->insert(street);
        auto g = snap->group();
        g->xScale = g->yScale = scale;
        g->x = cell.x + cell.w / 2;
        g->y = street->y - kStreet * scale;
        canvas_->app().root()->insert(g);
        snapshots_.push_back(std::move(snap));
        cells_.push_back(cell);
        return *snapshots_.back();
    }

    void dress(const Look& look) {
        ASSERT_TRUE(rig().setupBoardGraphics(look.board));
        ASSERT_TRUE(rig().setupTorsoGraphics(look.shirt));
        ASSERT_TRUE(rig().setupLegsGraphics(look.pants));
        ASSERT_TRUE(rig().setupPersonageAppearance(look.skater));
    }

    // Saves the canvas and checks that every cell has the rider in it.
    void save(const std::string& name) {
        canvas_->draw();
        auto* target = dynamic_cast<plat::OffscreenTarget*>(canvas_->target());
        ASSERT_NE(target, nullptr);
        SDL_Surface* s = target->surface();
        const auto* px = static_cast<const uint8_t*>(s->pixels);
        for (const auto& c : cells_) {
            int drawn = 0, total = 0;
            for (int y = std::max(0, static_cast<int>(c.y)); y < std::min(s->h, static_cast<int>(c.y + c.h) - 24); ++y)
                for (int x = std::max(0, static_cast<int>(c.x)); x < std::min(s->w, static_cast<int>(c.x + c.w)); ++x) {
                    const uint8_t* p = px + y * s->pitch + x * 4;
                    drawn += std::abs(p[0] - 199) + std::abs(p[1] - 209) + std::abs(p[2] - 219) > 30;
                    ++total;
                }
            // Low bar: a flat spin passes edge-on through a thin line.
            EXPECT_GT(drawn, total / 200) << name << ": a cell at " << c.x << "," << c.y << " is nearly empty";
        }
        EXPECT_TRUE(canvas_->screenshot(test::screenshotDir() / (name + ".png")));
    }

    void TearDown() override {
        snapshots_.clear();
        canvas_.reset();
        RigTest::TearDown();
    }

    // The drawn canvas's pixels (R, G, B, A bytes).
    SDL_Surface* drawn() {
        canvas_->draw();
        auto* target = dynamic_cast<plat::OffscreenTarget*>(canvas_->target());
        return target ? target->surface() : nullptr;
    }

    std::unique_ptr<plat::Platform> canvas_;

private:
    test::TempDir dataDir_;
    std::vector<std::unique_ptr<Snapshot>> snapshots_;
    std::vector<Cell> cells_;
};

const std::vector<Look> kLooks{
    {"skater01", "board01", "shirt01", "pants01"}, {"skater02", "board02", "shirt02", "pants02"},
    {"skater03", "board03", "shirt03", "pants03"}, {"skater04", "board04", "shirt04", "pants04"},
    {"skater05", "board05", "shirt05", "pants05"}, {"skater06", "board06", "shirt06", "pants06"},
    {"skater07", "board07", "shirt07", "pants07"}, {"skater01", "board08", "shirt08", "pants08"},
    {"skater07", "board09", "shirt09", "pants09"}, {"skater04", "board10", "shirt10", "pants10"},
};

TEST_F(RigLook, SkatersInGearAtShopScale) {
    const float w = 340, h = 600;
    canvas(static_cast<int>(w * 5), static_cast<int>(h * 2));
    for (size_t i = 0; i < kLooks.size(); ++i) {
        dress(kLooks[i]);
        place("shop_idle", 0.4f, 0.5f, {w * static_cast<float>(i % 5), h * static_cast<float>(i / 5), w, h});
    }
    save("rig_skaters_shop");
}

TEST_F(RigLook, SkatersInGearAtRunScale) {
    const float w = 120, h = 200;
    canvas(static_cast<int>(w * 10), static_cast<int>(h * 2));
    for (size_t i = 0; i < kLooks.size(); ++i) {
        dress(kLooks[i]);
        place("ride", 0.2f, 0.15f, {w * static_cast<float>(i), 0, w, h});
        place("", 0, 0.15f, {w * static_cast<float>(i), h, w, h});  // the set-up pose
    }
    save("rig_skaters_run");
}

// Every animation as eight moments from start to end, a row each, at the run's scale.
TEST_F(RigLook, AnimationStripsAtRunScale) {
    dress(kLooks[6]);
    std::vector<std::string> names;
    for (const auto& a : skeleton().data().animations)
        if (a.name().rfind("zt_", 0) != 0) names.push_back(a.name());
    ASSERT_FALSE(names.empty());
    constexpr int kFrames = 8, kRowsPerSheet = 7;
    const float w = 150, h = 210;
    for (size_t first = 0; first < names.size(); first += kRowsPerSheet) {
        const size_t rows = std::min<size_t>(kRowsPerSheet, names.size() - first);
        canvas(static_cast<int>(w * kFrames), static_cast<int>(h * static_cast<float>(rows)));
        for (size_t r = 0; r < rows; ++r) {
            const float d = duration(names[first + r]);
            for (int f = 0; f < kFrames; ++f)
                place(names[first + r], d * static_cast<float>(f) / (kFrames - 1) * 0.999f, 0.15f,
                      {w * static_cast<float>(f), h * static_cast<float>(r), w, h});
        }
        save("rig_anim_run_" + std::to_string(first / kRowsPerSheet + 1));
    }
}

// The moves the shop shows, and a few of the run's, large enough to judge the art.
TEST_F(RigLook, AnimationStripsAtShopScale) {
    dress(kLooks[1]);
    const std::vector<std::string> names{"shop_idle", "shop_cheer", "ride", "jump", "trick_flip", "death_roll"};
    constexpr int kFrames = 6;
    const float w = 360, h = 620;
    for (size_t first = 0; first < names.size(); first += 2) {
        canvas(static_cast<int>(w * kFrames), static_cast<int>(h * 2));
        for (size_t r = 0; r < 2; ++r) {
            const float d = duration(names[first + r]);
            for (int f = 0; f < kFrames; ++f)
                place(names[first + r], d * static_cast<float>(f) / (kFrames - 1) * 0.999f, 0.5f,
                      {w * static_cast<float>(f), h * static_cast<float>(r), w, h});
        }
        save("rig_anim_shop_" + names[first] + "_" + names[first + 1]);
    }
}

// Over pure green, the pixels round every shoulder, elbow, hip and knee of the posed
// bones must all be the rider's: a gap between two parts shows the green through.
TEST_F(RigLook, NoJointShowsTheBackgroundThrough) {
    struct Pose {
        const char* animation;
        float time;
    };
    const std::vector<Pose> poses{{"ride", 0.25f},       {"ride", 1.12f},      {"jump", 0.16f},
                                  {"trick_star", 0.2f},  {"trick_ng", 0.2f},   {"landing_hard", 0.12f},
                                  {"grind_side", 0.1f},  {"death_roll", 0.3f}, {"shop_cheer", 0.4f}};
    const char* joints[] = {"upperarm_l", "upperarm_r", "forearm_l", "forearm_r",
                            "thigh_l",    "thigh_r",    "shin_l",    "shin_r"};
    // long pants, shorts over socks with a tank top, and the baggy default
    const std::vector<Look> looks{kLooks[0], {"skater03", "board03", "shirt03", "pants03"}, kLooks[6]};
    const float scale = 0.4f, w = 520, h = 560;
    for (const auto& look : looks) {
        canvas(static_cast<int>(w * static_cast<float>(poses.size())), static_cast<int>(h), {0, 1, 0, 1});
        dress(look);
        struct Spot {
            float x, y;
            std::string what;
        };
        std::vector<Spot> spots;
        for (size_t i = 0; i < poses.size(); ++i) {
            auto& snap = place(poses[i].animation, poses[i].time, scale, {w * static_cast<float>(i), 0, w, h});
            for (const char* j : joints) {
                const auto* bone = snap.skeleton().findBone(j);
                ASSERT_NE(bone, nullptr) << j;
                spots.push_back({snap.group()->x + scale * bone->worldX, snap.group()->y - scale * bone->worldY,
                                 look.pants + " " + poses[i].animation + " " + j});
            }
        }
        SDL_Surface* s = drawn();
        ASSERT_NE(s, nullptr);
        const auto* px = static_cast<const uint8_t*>(s->pixels);
        for (const auto& spot : spots) {
            int green = 0;
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    const int x = static_cast<int>(spot.x) + dx, y = static_cast<int>(spot.y) + dy;
                    ASSERT_TRUE(x >= 0 && y >= 0 && x < s->w && y < s->h) << spot.what;
                    const uint8_t* p = px + y * s->pitch + x * 4;
                    green += p[1] > 200 && p[0] < 60 && p[2] < 60;
                }
            EXPECT_EQ(green, 0) << spot.what << " shows the background at " << spot.x << "," << spot.y;
        }
        EXPECT_TRUE(canvas_->screenshot(test::screenshotDir() / ("rig_joints_" + look.pants + ".png")));
    }
}

} // namespace
} // namespace rigtest
