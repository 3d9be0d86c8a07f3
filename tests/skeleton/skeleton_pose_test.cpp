#include <cmath>

#include <gtest/gtest.h>

#include "platform/skeleton/skeleton.h"
#include "tests/skeleton/skeleton_fixture.h"

using namespace plat::skel;

namespace {

class SkelPose : public ::testing::Test {
protected:
    std::shared_ptr<SkeletonData> data = skeltest::loadFixture();
    Skeleton skeleton{data};
};

// World position of the tip of a vector from the bone's origin, as an angle check.
float angleOf(float dx, float dy) { return std::atan2(dy, dx) * 180.0f / 3.14159265f; }

TEST_F(SkelPose, WorldTransformsFollowTheParentChain) {
    skeleton.updateWorldTransform();
    const Bone& hip = *skeleton.findBone("hip");
    const Bone& arm = *skeleton.findBone("arm");
    const Bone& hand = *skeleton.findBone("hand");

    EXPECT_NEAR(hip.worldX, 10, 1e-4);
    EXPECT_NEAR(hip.worldY, 5, 1e-4);
    EXPECT_NEAR(hip.worldRotationX(), 90, 1e-3);
    EXPECT_NEAR(hip.worldScaleX(), 2, 1e-4);

    // 20 along the hip's x axis, which points up and is scaled by 2.
    EXPECT_NEAR(arm.worldX, 10, 1e-4);
    EXPECT_NEAR(arm.worldY, 45, 1e-4);
    // Rotation and shearX both turn the x axis; shearY (0) leaves the y axis at rotation + 90.
    EXPECT_NEAR(arm.worldRotationX(), 90 + 30 + 15, 1e-3);
    float x, y;
    arm.localToWorld(0, 1, x, y);
    EXPECT_NEAR(angleOf(x - arm.worldX, y - arm.worldY), -150, 1e-3); // 90 + (30 + 90), scaled by the hip
    EXPECT_NEAR(std::hypot(x - arm.worldX, y - arm.worldY), 2, 1e-4);

    // The hand sits 4 along the arm's sheared x axis and turns with it, but being
    // "noScale" it drops the hip's scale of 2: only its own y squash of 0.5 is left.
    arm.localToWorld(4, 0, x, y);
    EXPECT_NEAR(hand.worldX, x, 1e-4);
    EXPECT_NEAR(hand.worldY, y, 1e-4);
    EXPECT_NEAR(hand.worldRotationX(), 135, 1e-3);
    EXPECT_NEAR(hand.worldScaleX(), 1, 1e-4);
    EXPECT_NEAR(hand.worldScaleY(), 0.5f, 1e-4);
}

TEST(SkelTransformModes, ChildInheritsWhatItsModeAllows) {
    struct Case {
        const char* mode;
        float parentScaleY; // negative: the parent is mirrored
        float rotation, scaleX;
        bool mirrored;
    };
    // Parent turned 90 and scaled 2; child turned 10 and scaled 1.5 along x.
    const Case cases[] = {
        {"normal", 2, 100, 3, false},                 {"normal", -2, 80, 3, true},
        {"onlyTranslation", 2, 10, 1.5f, false},      {"onlyTranslation", -2, 10, 1.5f, false},
        {"noRotationOrReflection", 2, 10, 3, false},  {"noRotationOrReflection", -2, 10, 3, false},
        {"noScale", 2, 100, 1.5f, false},             {"noScale", -2, 80, 1.5f, true},
        {"noScaleOrReflection", 2, 100, 1.5f, false}, {"noScaleOrReflection", -2, 80, 1.5f, false},
    };
    for (const auto& c : cases) {
        const std::string json = R"({"bones": [{"name": "p", "x": 3, "rotation": 90, "scaleX": 2, "scaleY": )" +
                                 std::to_string(c.parentScaleY) +
                                 R"(}, {"name": "c", "parent": "p", "x": 5, "rotation": 10, "scaleX": 1.5, "transform": ")" +
                                 c.mode + R"("}]})";
        auto data = readSkeletonData(json);
        ASSERT_TRUE(data.ok()) << data.error();
        Skeleton skeleton(data.value());
        skeleton.updateWorldTransform();
        const Bone& child = skeleton.bones()[1];
        const std::string where = std::string(c.mode) + " " + std::to_string(c.parentScaleY);
        EXPECT_NEAR(child.worldX, 3, 1e-4) << where; // position always follows the parent
        EXPECT_NEAR(child.worldY, 10, 1e-4) << where;
        EXPECT_NEAR(child.worldRotationX(), c.rotation, 1e-3) << where;
        EXPECT_NEAR(child.worldScaleX(), c.scaleX, 1e-4) << where;
        EXPECT_EQ(child.a * child.d - child.b * child.c < 0, c.mirrored) << where;
    }
}

TEST_F(SkelPose, MovingARootMovesEveryDescendant) {
    skeleton.updateWorldTransform();
    const float handX = skeleton.findBone("hand")->worldX, handY = skeleton.findBone("hand")->worldY;
    skeleton.findBone("root")->x = 100;
    skeleton.findBone("hip")->rotation = 0; // arm now lies along +x
    skeleton.updateWorldTransform();
    EXPECT_NEAR(skeleton.findBone("arm")->worldX, 100 + 10 + 40, 1e-4);
    EXPECT_NEAR(skeleton.findBone("arm")->worldY, 5, 1e-4);
    EXPECT_NE(skeleton.findBone("hand")->worldX, handX);
    EXPECT_NE(skeleton.findBone("hand")->worldY, handY);
}

TEST_F(SkelPose, RegionCornersAreInBoneSpaceThroughTheWorldTransform) {
    skeleton.updateWorldTransform();
    auto* torso = asRegion(skeleton.getAttachment("body", "torso"));
    ASSERT_NE(torso, nullptr);
    float world[8];
    torso->computeWorldVertices(*skeleton.findBone("hip"), world);
    // Bone-space box from (-4, 0) to (6, 4); the hip maps (x, y) to (10 - 2y, 5 + 2x).
    EXPECT_NEAR(world[RegionAttachment::BLX], 10, 1e-4);
    EXPECT_NEAR(world[RegionAttachment::BLY], -3, 1e-4);
    EXPECT_NEAR(world[RegionAttachment::URX], 2, 1e-4);
    EXPECT_NEAR(world[RegionAttachment::URY], 17, 1e-4);

    // Changing fields and recomputing the offset moves the corners.
    torso->width = 20;
    torso->regionWidth = torso->regionOriginalWidth = 20;
    torso->updateOffset();
    EXPECT_NEAR(torso->offset[RegionAttachment::URX], 11, 1e-4);
    // Shrunk to nothing, the corners collapse onto the attachment's position.
    torso->width = torso->height = 0;
    torso->updateOffset();
    for (int i = 0; i < 8; i += 2) {
        EXPECT_NEAR(torso->offset[i], 1, 1e-4);
        EXPECT_NEAR(torso->offset[i + 1], 2, 1e-4);
    }
}

TEST_F(SkelPose, WeightedMeshVerticesBlendTheirBones) {
    skeleton.updateWorldTransform();
    const Slot& cape = *skeleton.findSlot("cape");
    auto* mesh = asMesh(cape.attachment());
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->weighted());
    EXPECT_EQ(mesh->path, "capes/red");
    std::vector<float> world;
    mesh->computeWorldVertices(skeleton, cape, world);
    ASSERT_EQ(world.size(), 6u);
    EXPECT_NEAR(world[0], 10, 1e-4); // (1, 0) on the hip
    EXPECT_NEAR(world[1], 7, 1e-4);
    EXPECT_NEAR(world[2], 10, 1e-4); // half hip origin, half arm origin
    EXPECT_NEAR(world[3], 25, 1e-4);
    EXPECT_NEAR(world[4], 0, 1e-4); // (0, 3) on the root
    EXPECT_NEAR(world[5], 3, 1e-4);

    // Weighted vertices follow a bone as it moves.
    skeleton.findBone("root")->x = 5;
    skeleton.updateWorldTransform();
    mesh->computeWorldVertices(skeleton, cape, world);
    EXPECT_NEAR(world[4], 5, 1e-4);
}

TEST_F(SkelPose, UnweightedMeshFollowsItsSlotBone) {
    auto mesh = std::make_shared<MeshAttachment>("flag");
    mesh->uvs = {0, 0, 1, 0};
    mesh->vertices = {1, 0, 0, 1};
    skeleton.updateWorldTransform();
    std::vector<float> world;
    mesh->computeWorldVertices(skeleton, *skeleton.findSlot("body"), world);
    ASSERT_EQ(world.size(), 4u);
    EXPECT_NEAR(world[0], 10, 1e-4);
    EXPECT_NEAR(world[1], 7, 1e-4);
    EXPECT_NEAR(world[2], 8, 1e-4);
    EXPECT_NEAR(world[3], 5, 1e-4);
}

TEST_F(SkelPose, SlotsStartWithSetUpAttachmentColourAndBlend) {
    const Slot& body = *skeleton.findSlot("body");
    ASSERT_NE(body.attachment(), nullptr);
    EXPECT_EQ(body.attachment()->name(), "torso");
    EXPECT_NEAR(body.color.r, 1, 1e-6);
    EXPECT_NEAR(body.color.g, 0, 1e-6);
    EXPECT_NEAR(body.color.a, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(body.attachment()->color.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(skeleton.findSlot("back")->data().blendMode, BlendMode::Multiply);
    EXPECT_TRUE(skeleton.findSlot("cape")->data().hasDarkColor);
    EXPECT_EQ(skeleton.drawOrder(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(skeleton.findSlot("missing"), nullptr);
}

TEST_F(SkelPose, SetAttachmentByNames) {
    ASSERT_TRUE(skeleton.setAttachment("body", "gear").ok());
    EXPECT_EQ(skeleton.findSlot("body")->attachment()->name(), "gear");
    // A name the slot lacks empties it, as does "".
    ASSERT_TRUE(skeleton.setAttachment("body", "no_such_part").ok());
    EXPECT_EQ(skeleton.findSlot("body")->attachment(), nullptr);
    ASSERT_TRUE(skeleton.setAttachment("front", "").ok());
    EXPECT_EQ(skeleton.findSlot("front")->attachment(), nullptr);
    // A slot the skeleton lacks is the caller's error.
    const Status missing = skeleton.setAttachment("tail", "default");
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("tail"), std::string::npos);
}

TEST_F(SkelPose, SkinsAreSearchedBeforeTheDefaultSkin) {
    EXPECT_EQ(skeleton.getAttachment("body", "torso")->name(), "torso");
    // The first skin replaces set-up attachments it has under the same key.
    ASSERT_TRUE(skeleton.setSkin("alt").ok());
    EXPECT_EQ(skeleton.findSlot("body")->attachment()->name(), "torso_big");
    EXPECT_EQ(skeleton.getAttachment("body", "torso")->name(), "torso_big");
    EXPECT_EQ(skeleton.getAttachment("body", "gear")->name(), "gear"); // default skin as fallback
    skeleton.setSlotsToSetupPose();
    EXPECT_EQ(skeleton.findSlot("body")->attachment()->name(), "torso_big");

    // Switching skins swaps only what the old skin supplied.
    ASSERT_TRUE(skeleton.setSkin("default").ok());
    EXPECT_EQ(skeleton.findSlot("body")->attachment()->name(), "torso");
    ASSERT_TRUE(skeleton.setSkin("alt").ok());
    ASSERT_TRUE(skeleton.setAttachment("body", "gear").ok());
    ASSERT_TRUE(skeleton.setSkin("default").ok());
    EXPECT_EQ(skeleton.findSlot("body")->attachment()->name(), "gear");
    EXPECT_FALSE(skeleton.setSkin("nope").ok());
}

TEST_F(SkelPose, SetUpPoseResetsBonesSlotsAndDrawOrder) {
    skeleton.findBone("arm")->rotation = 77;
    skeleton.findBone("hip")->scaleY = 9;
    Slot& body = *skeleton.findSlot("body");
    body.setColor(0.1f, 0.2f, 0.3f, 0.4f);
    ASSERT_TRUE(skeleton.setAttachment("body", "gear").ok());
    skeleton.drawOrder() = {3, 2, 1, 0};

    skeleton.setBonesToSetupPose();
    EXPECT_FLOAT_EQ(skeleton.findBone("arm")->rotation, 30);
    EXPECT_FLOAT_EQ(skeleton.findBone("hip")->scaleY, 2);
    EXPECT_FLOAT_EQ(body.color.r, 0.1f); // slots untouched by the bone reset

    skeleton.setSlotsToSetupPose();
    EXPECT_EQ(body.color, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(body.attachment()->name(), "torso");
    EXPECT_EQ(skeleton.drawOrder(), (std::vector<int>{0, 1, 2, 3}));

    skeleton.findBone("arm")->x = 1;
    ASSERT_TRUE(skeleton.setAttachment("front", "").ok());
    skeleton.setToSetupPose();
    EXPECT_FLOAT_EQ(skeleton.findBone("arm")->x, 20);
    EXPECT_NE(skeleton.findSlot("front")->attachment(), nullptr);
}

TEST_F(SkelPose, AttachmentsAreSharedThroughTheDataSoEditsPersist) {
    Skeleton other(data);
    auto* gear = asRegion(skeleton.getAttachment("body", "gear"));
    ASSERT_NE(gear, nullptr);
    gear->path = "board_bottom6";
    EXPECT_EQ(asRegion(other.getAttachment("body", "gear"))->path, "board_bottom6");
    skeleton.setToSetupPose();
    EXPECT_EQ(gear->path, "board_bottom6");
}

} // namespace
