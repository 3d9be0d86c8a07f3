// The rider holds only the part pictures he can show dressed as he is: the
// outfit worn and the parts every outfit shares, whatever an animation
// switches to; every outfit while the shop may dress him in anything.
#include <set>
#include <string>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/render/target.h"
#include "tests/rig/rig_fixture.h"

namespace rigtest {
namespace {

class TovanKeptFrames : public RigTest {
protected:
    void dress(const std::string& skater, const std::string& board, const std::string& shirt, const std::string& pants) {
        ASSERT_TRUE(rig().setupPersonageAppearance(skater));
        ASSERT_TRUE(rig().setupBoardGraphics(board));
        ASSERT_TRUE(rig().setupTorsoGraphics(shirt));
        ASSERT_TRUE(rig().setupLegsGraphics(pants));
    }
    std::set<int> kept() {
        const auto sets = rig().images().keptFrames();
        return sets.empty() ? std::set<int>{} : std::set<int>(sets[0].begin(), sets[0].end());
    }
};

TEST_F(TovanKeptFrames, HoldTheOutfitWornAndThePartsEveryOutfitShares) {
    const std::vector<std::string> shared = {"board.png",          "shoe_front_r_base.png", "shoe_front_r_over.png",
                                             "shoe_side_l_base.png", "shoe_side_l_over.png", "shoe_side_r_base.png",
                                             "shoe_side_r_over.png"};
    struct Case {
        const char *skater, *board, *shirt, *pants;
        std::vector<std::string> worn, notWorn;
    } cases[] = {
        {"skater04", "board03", "shirt05", "pants08",
         {"head_dolmer.png", "neck_dolmer.png", "arm_w_l.png", "hand_w_r.png", "shoulder_w_l.png", "board_bottom3.png",
          "board_side3.png", "torso_5.png", "pelvis_8.png", "leg_l_8.png", "thigh_l_back_8.png", "thigh_r_8.png",
          "leg_bent_r_8.png", "thigh_bent_r_8.png"},
         {"head_zt.png", "arm_b_l.png", "board_bottom6.png", "board_side1.png", "torso_3.png", "pelvis_7.png", "leg_l_1.png"}},
        {"skater07", "board10", "shirt01", "pants03",
         {"head_zt.png", "neck_zt.png", "arm_b_r.png", "hand_b_l.png", "board_bottom10.png", "board_side10.png",
          "torso_1.png", "pelvis_3.png", "thigh_bent_r_3.png", "leg_r_3.png"},
         {"head_dolmer.png", "board_bottom1.png", "torso_10.png", "pelvis_8.png", "leg_r_7.png", "leg_l_8.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skater);
        dress(c.skater, c.board, c.shirt, c.pants);
        const auto held = kept();
        for (const auto& part : c.worn) EXPECT_TRUE(held.count(frameOf(part))) << part;
        for (const auto& part : shared) EXPECT_TRUE(held.count(frameOf(part))) << part;
        for (const auto& part : c.notWorn) EXPECT_FALSE(held.count(frameOf(part))) << part;
        // About a fifth of the sheet's 151 parts.
        EXPECT_LT(held.size(), 45u);
    }
}

// Whatever the animations switch the slots to, the part shown is held.
TEST_F(TovanKeptFrames, EveryPartAnAnimationShowsIsHeld) {
    dress("skater07", "board02", "shirt09", "pants04");
    const auto held = kept();
    std::set<int> shown;
    for (const auto& animation : skeleton().data().animations) {
        ASSERT_TRUE(rig().state().setAnimation(0, animation.name(), true).ok()) << animation.name();
        for (int f = 0; f < 150; ++f) {
            frames(1);
            for (const auto& s : skeleton().data().slots)
                if (const int frame = frameShown(s.name)) shown.insert(frame);
        }
    }
    EXPECT_GT(shown.size(), 20u);
    for (int frame : shown) EXPECT_TRUE(held.count(frame)) << "frame " << frame;
}

TEST_F(TovanKeptFrames, HoldEveryOutfitWhileTheShopMayDressHimThenTheWornOneAgain) {
    dress("skater02", "board05", "shirt04", "pants06");
    const auto worn = kept();
    rig().holdEveryOutfit(true);
    EXPECT_TRUE(kept().empty());  // the whole sheet
    // Equipping in the shop keeps the whole sheet.
    ASSERT_TRUE(rig().setupTorsoGraphics("shirt07"));
    EXPECT_TRUE(kept().empty());
    rig().park();
    auto now = kept();
    EXPECT_TRUE(now.count(frameOf("torso_7.png")));
    EXPECT_FALSE(now.count(frameOf("torso_4.png")));
    ASSERT_TRUE(rig().setupTorsoGraphics("shirt04"));
    EXPECT_EQ(kept(), worn);
}

// The rider's own sheet at @2x, each part drawn as the run draws it (the rider
// at 0.15 on a 1.33 stage), turned the ways his animations turn it: held as
// kept frames, every pixel is the whole sheet's. A board turned over, as at a
// knockout, is the case SDL copies with arithmetic of its own: a mirrored
// corner truncates towards zero, and one part's edge sits a hair past a texel.
TEST(TovanKeptSheet, DrawsTheWholeSheetsPixelsAtTheRunsScale) {
    const auto table = game::SheetTable::load(KR_SOURCE_RESOURCES, "spine-orlix/sheets/spine_half_01");
    const std::vector<int> parts = {22, 31, 84, 101, 144};
    auto draw = [&](bool keep, float rotation, float xScale, float yScale) {
        auto target = plat::OffscreenTarget::create(400, 300);
        plat::Renderer r(target->renderer(), KR_SOURCE_RESOURCES, nullptr);
        r.setPixelsPerUnit(1.334f);
        r.setSoftwareTarget(target->surface());
        auto sheet = std::make_shared<plat::ImageSheet>();
        sheet->path = "spine-orlix/sheets/spine_half_01.png";
        sheet->options = table.getOptions();
        if (keep) {
            sheet->options.keep = std::make_shared<plat::FrameKeep>();
            sheet->options.keep->set(parts);
        }
        auto root = std::make_shared<plat::Group>();
        root->xScale = root->yScale = 1.333984375f * 0.7496339678764343f * 0.15f;
        root->x = 200.37f;
        root->y = 150.61f;
        float x = -600;
        for (int part : parts) {
            auto img = std::make_shared<plat::SheetImage>(sheet, part);
            img->x = x;
            img->xScale = xScale;
            img->yScale = yScale;
            img->rotation = rotation;
            root->insert(img);
            x += 300;
        }
        r.beginFrame(plat::Color{0.2f, 0.3f, 0.1f, 1});
        r.draw(*root);
        r.endFrame();
        std::vector<Uint32> px;
        SDL_Surface* s = target->surface();
        for (int j = 0; j < s->h; ++j)
            for (int i = 0; i < s->w; ++i)
                px.push_back(*reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + j * s->pitch + i * 4));
        return std::make_pair(px, r.textures().textureBytes());
    };
    const struct {
        const char* what;
        float rotation, xScale, yScale;
    } cases[] = {
        {"upright", 0, 2, 2},           {"turned over", 180, 2, 2},      {"nearly turned over", 179.99998f, 2, 2},
        {"mirrored both ways", 0, -2, -2}, {"mirrored across", 0, -2, 2}, {"turned", -92, 2, 2},
        {"turned a little", 7, 2, 2},   {"turned over, larger", 180, 8, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto whole = draw(false, c.rotation, c.xScale, c.yScale);
        const auto kept = draw(true, c.rotation, c.xScale, c.yScale);
        size_t differ = 0;
        for (size_t i = 0; i < whole.first.size(); ++i) differ += whole.first[i] != kept.first[i];
        EXPECT_EQ(differ, 0u);
        EXPECT_LT(kept.second, whole.second / 4);
    }
}

} // namespace
} // namespace rigtest
