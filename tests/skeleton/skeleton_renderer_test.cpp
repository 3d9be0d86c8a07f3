/*
 * Checks that a posed skeleton becomes display objects in a y-down group, with the right
 * placement, tint, order and caching. A test changes the skeleton or a renderer factory, calls
 * updateWorldTransform() on the character, then looks at the group's children or at one slot's
 * object. Objects are kept between updates, so a replacement factory has to be in place before the
 * first update. The fixture counts factory calls, which is how the tests tell a reused object from
 * a new one.
 */
#include <gtest/gtest.h>

#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "tests/skeleton/skeleton_fixture.h"

using namespace plat::skel;

namespace {

class SkelRender : public ::testing::Test {
protected:
    // Declared ahead of the character, which is constructed from it; members are initialised in
    // declaration order.
    std::shared_ptr<SkeletonData> data = skeltest::loadFixture();
    DisplaySkeleton character{data};
    // These count calls to the wrapped factories, not objects on show. They stay at 0 in a test
    // that installs its own factory.
    int regionsMade = 0, meshesMade = 0;

    void SetUp() override {
        auto& r = character.renderer();
        // The defaults are copied out before being replaced. A wrapper that looked up
        // r.createRegion when called would find itself and recurse without end.
        auto defaultRegion = r.createRegion;
        auto defaultMesh = r.createMesh;
        r.createRegion = [this, defaultRegion](const RegionAttachment& a) {
            ++regionsMade;
            return defaultRegion(a);
        };
        r.createMesh = [this, defaultMesh](const MeshAttachment& a, const std::vector<float>& v,
                                           const std::vector<int>& t, const std::vector<float>& uv) {
            ++meshesMade;
            return defaultMesh(a, v, t, uv);
        };
    }
    int slot(const char* name) const { return character.skeleton().findSlotIndex(name); }
    plat::NodePtr object(const char* slotName) { return character.renderer().slotObject(slot(slotName)); }
    // Children are listed in group order under their slots' names, so a slot without an object
    // leaves no gap in the list.
    std::vector<std::string> shown() const {
        std::vector<std::string> names;
        for (const auto& child : character.group()->children()) names.push_back(child->name);
        return names;
    }

    // The object's corners through its display transform must land on the region's
    // corners, mirrored to y down.
    void expectCornersMatch(const char* slotName) {
        Slot& s = *character.skeleton().findSlot(slotName);
        auto* region = asRegion(s.attachment());
        ASSERT_NE(region, nullptr);
        float world[8];
        // Reads the bone's world transform, so the character must have been updated since the last
        // pose change.
        region->computeWorldVertices(character.skeleton().bones()[static_cast<size_t>(s.boneIndex())], world);
        const auto node = object(slotName);
        ASSERT_NE(node, nullptr);
        const plat::Affine t = node->localTransform();
        // The node's own size before scaling, halved because its corners lie around its centre.
        const float w = node->width() / 2, h = node->height() / 2;
        const float local[8] = {-w, h, -w, -h, w, -h, w, h}; // BL, UL, UR, BR with y down
        for (int i = 0; i < 8; i += 2) {
            float x, y;
            t.apply(local[i], local[i + 1], x, y);
            EXPECT_NEAR(x, world[i], 1e-3) << slotName << " corner " << i / 2;
            EXPECT_NEAR(y, -world[i + 1], 1e-3) << slotName << " corner " << i / 2;
        }
    }
};

TEST_F(SkelRender, OneObjectPerShownSlotInDrawOrder) {
    character.updateWorldTransform();
    EXPECT_EQ(shown(), (std::vector<std::string>{"back", "body", "front", "cape"}));
    EXPECT_EQ(regionsMade, 3);
    EXPECT_EQ(meshesMade, 1);
    // Draw order holds slot indices, so this reverses all four slots.
    character.skeleton().drawOrder() = {3, 2, 1, 0};
    character.updateWorldTransform();
    EXPECT_EQ(shown(), (std::vector<std::string>{"cape", "front", "body", "back"}));
    EXPECT_EQ(regionsMade, 3); // reordering makes nothing new
}

TEST_F(SkelRender, RegionsArePlacedFromBoneAndAttachmentWithYFlipped) {
    character.updateWorldTransform();
    const auto torso = object("body");
    // (1, 2) on the hip, which stands at (10, 5), turned up and scaled by 2.
    EXPECT_NEAR(torso->x, 6, 1e-4);
    // The hip maps (x, y) to (10 - 2y, 5 + 2x), so (1, 2) lands on (6, 7), and the flip makes that
    // (6, -7).
    EXPECT_NEAR(torso->y, -7, 1e-4);
    EXPECT_NEAR(torso->rotation, -90, 1e-3); // counter-clockwise on a y-down screen
    EXPECT_NEAR(torso->xScale, 2, 1e-4);
    EXPECT_NEAR(torso->yScale, 2, 1e-4);
    expectCornersMatch("body");
    expectCornersMatch("back");

    // A rotated, scaled region, and a pose that moved the bone.
    ASSERT_TRUE(character.skeleton().setAttachment("body", "gear").ok());
    // The hip scales both axes by 2, so the rotated region stays a rectangle when the bone turns.
    character.skeleton().findBone("hip")->rotation = 33;
    character.skeleton().findBone("root")->y = -12;
    character.updateWorldTransform();
    expectCornersMatch("body");
}

TEST_F(SkelRender, ObjectsAreStretchedFromTheirOwnSizeToTheAttachmentSize) {
    character.renderer().createRegion = [](const RegionAttachment& a) -> plat::NodePtr {
        return std::make_shared<plat::Image>(a.path + ".png", a.width / 2, a.height / 2); // a half-size frame
    };
    character.updateWorldTransform();
    // The frame is half the attachment's width, so it takes a scale of 2 to fill it; the bone adds
    // no scale here.
    EXPECT_NEAR(object("back")->xScale, 2, 1e-4);
    EXPECT_NEAR(object("back")->yScale, 2, 1e-4);
    expectCornersMatch("body");
}

TEST_F(SkelRender, CacheFollowsTheSlotAttachment) {
    character.updateWorldTransform();
    // Holding the pointer keeps the first object alive, so the later comparisons and the removed()
    // check are about that very object.
    const auto torso = object("body");
    ASSERT_TRUE(character.skeleton().setAttachment("body", "").ok());
    character.updateWorldTransform();
    EXPECT_EQ(shown(), (std::vector<std::string>{"back", "front", "cape"}));
    // The same attachment coming back reuses its object.
    ASSERT_TRUE(character.skeleton().setAttachment("body", "torso").ok());
    character.updateWorldTransform();
    EXPECT_EQ(object("body"), torso);
    EXPECT_EQ(regionsMade, 3);
    // Another attachment makes another object.
    ASSERT_TRUE(character.skeleton().setAttachment("body", "gear").ok());
    character.updateWorldTransform();
    EXPECT_NE(object("body"), torso);
    EXPECT_TRUE(torso->removed());
    // Three from the first update plus one for gear; the torso's return added none.
    EXPECT_EQ(regionsMade, 4);
    // Clearing the entry rebuilds it from the attachment's current fields.
    asRegion(character.skeleton().getAttachment("body", "gear"))->path = "board_bottom6";
    ASSERT_TRUE(character.clearSlotCache("body").ok());
    character.updateWorldTransform();
    EXPECT_EQ(regionsMade, 5);
    EXPECT_EQ(std::static_pointer_cast<plat::Image>(object("body"))->path, "board_bottom6.png");
    // The rebuilt object takes the old one's place in the group instead of joining it.
    EXPECT_EQ(character.group()->numChildren(), 4u);
    EXPECT_FALSE(character.clearSlotCache("tail").ok());
}

TEST_F(SkelRender, AnAnimationSwitchingAttachmentsRebuildsOnlyThatSlot) {
    auto mixes = std::make_shared<AnimationStateData>(data);
    AnimationState state(mixes);
    ASSERT_TRUE(state.setAnimation(0, "swap", false).ok());
    // 90 steps of 1/60 s play 1.5 s of the animation.
    for (int frame = 0; frame < 90; ++frame) {
        state.update(1 / 60.0f);
        // Applied before the character's first update, so the set-up torso never gets an object.
        // That leaves back, front, torso_alt and gear: four regions, not five.
        state.apply(character.skeleton());
        character.updateWorldTransform();
    }
    // The body slot goes torso_alt, nothing, gear; the other slots keep their objects.
    EXPECT_EQ(regionsMade, 2 + 2);
    EXPECT_EQ(meshesMade, 1);
}

TEST_F(SkelRender, TintAlphaAndBlendComeFromSlotAndAttachment) {
    character.skeleton().color.g = 0.5f;
    character.updateWorldTransform();
    const auto torso = object("body");
    // Slot (1, 0, 0, 0.5) times attachment (1, 1, 1, 0.5).
    EXPECT_NEAR(torso->fill.r, 1, 1e-4);
    EXPECT_NEAR(torso->fill.g, 0, 1e-4);
    EXPECT_NEAR(torso->alpha, (128 / 255.0f) * (128 / 255.0f), 1e-4);
    // The skeleton's green of 0.5 shows here because the front slot's own green is 1; on the body
    // it is multiplied by 0 and vanishes.
    EXPECT_NEAR(object("front")->fill.g, 0.5f, 1e-4);
    EXPECT_EQ(object("back")->blend, plat::BlendMode::Multiply);
    character.skeleton().findSlot("front")->setColor(0.2f, 0.4f, 0.6f, 0);
    character.updateWorldTransform();
    EXPECT_NEAR(object("front")->fill.b, 0.6f, 1e-4);
    // Zero alpha does not empty the slot: the object is still there and still takes the new
    // colour.
    EXPECT_NEAR(object("front")->alpha, 0, 1e-6);
}

TEST_F(SkelRender, MeshVerticesAreRecomputedEveryUpdate) {
    character.updateWorldTransform();
    auto cape = std::dynamic_pointer_cast<plat::Mesh>(object("cape"));
    ASSERT_NE(cape, nullptr);
    EXPECT_EQ(cape->path, "capes/red.png");
    EXPECT_EQ(cape->indices, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(cape->uvs, (std::vector<float>{0, 0, 1, 0, 0, 1}));
    ASSERT_EQ(cape->vertices.size(), 6u);
    EXPECT_NEAR(cape->vertices[0], 10, 1e-4);
    // The first vertex is (10, 7) in the skeleton's y-up world, and the second (10, 25), halfway
    // between the hip and arm origins. Both y values change sign.
    EXPECT_NEAR(cape->vertices[1], -7, 1e-4);
    EXPECT_NEAR(cape->vertices[3], -25, 1e-4);

    character.skeleton().findBone("root")->x = 3;
    character.updateWorldTransform();
    EXPECT_EQ(object("cape"), cape);
    // Index 4 is the x of the third vertex, which hangs on the root alone at (0, 3), so it moves
    // by the root's full 3. The same mesh object is updated in place.
    EXPECT_NEAR(cape->vertices[4], 3, 1e-4);
    EXPECT_EQ(meshesMade, 1);
}

TEST_F(SkelRender, AFactoryThatMakesNothingLeavesTheSlotEmpty) {
    character.renderer().createRegion = [](const RegionAttachment& a) -> plat::NodePtr {
        if (a.path == "fist") return nullptr; // no such frame in any sheet
        return std::make_shared<plat::Rect>(a.width, a.height);
    };
    // With no mesh factory at all, the cape is left out just like a region whose factory returns
    // null.
    character.renderer().createMesh = nullptr;
    character.updateWorldTransform();
    // The second update checks that slots left without an object get through another pass and stay
    // empty.
    character.updateWorldTransform();
    EXPECT_EQ(shown(), (std::vector<std::string>{"back", "body"}));
    EXPECT_EQ(object("front"), nullptr);
    // The factory's node is used as it is, so a region need not be shown by an image.
    EXPECT_EQ(object("back")->kind(), plat::NodeKind::Rect);
}

} // namespace
