#include <cmath>

#include <gtest/gtest.h>

#include "platform/skeleton/skeleton.h"
#include "tests/skeleton/skeleton_fixture.h"

using namespace plat::skel;

namespace {

class SkelAnimation : public ::testing::Test {
protected:
    std::shared_ptr<SkeletonData> data = skeltest::loadFixture();
    Skeleton skeleton{data};

    void pose(const char* animation, float time, float alpha = 1, MixBlend blend = MixBlend::Setup) {
        const Animation* a = data->findAnimation(animation);
        ASSERT_NE(a, nullptr) << animation;
        a->apply(skeleton, time, false, alpha, blend, MixDirection::In);
    }
};

TEST_F(SkelAnimation, RotateKeysInterpolateByTheirCurve) {
    struct Case {
        const char* animation;
        float time;
        float rotation; // arm, set-up 30 plus the keyed angle
    };
    const Case cases[] = {
        {"linear", 0, 30},       {"linear", 0.25f, 55},   {"linear", 1, 130},   {"linear", 5, 130},
        {"stepped", 0.5f, 30},   {"stepped", 0.999f, 30}, {"stepped", 1, 130},
        {"bezier", 0.5f, 30 + 80.2403f}, {"bezier", 0.25f, 30 + 40.8511f}, {"bezier", 1, 130},
        // Keys take the short way round the circle: 170 to -170 passes 180.
        {"wrap", 0.5f, 30 + 180}, {"wrap", 0.25f, 30 + 175},
        // Before the first key the set-up pose holds.
        {"late", 0.5f, 30},      {"late", 1.5f, 80},
    };
    for (const auto& c : cases) {
        skeleton.setToSetupPose();
        pose(c.animation, c.time);
        float r = skeleton.findBone("arm")->rotation;
        r -= 360.0f * std::round((r - c.rotation) / 360.0f);
        EXPECT_NEAR(r, c.rotation, 0.05f) << c.animation << " at " << c.time;
    }
}

TEST_F(SkelAnimation, TranslateScaleAndShearAreRelativeToSetUp) {
    pose("move", 1);
    const Bone& hip = *skeleton.findBone("hip");
    EXPECT_NEAR(hip.x, 10 + 5, 1e-4);
    EXPECT_NEAR(hip.y, 5 - 2, 1e-4);
    EXPECT_NEAR(hip.scaleX, 2 * 1.5f, 1e-4); // keys multiply the set-up scale
    EXPECT_NEAR(hip.scaleY, 2 * 2.0f, 1e-4);
    EXPECT_NEAR(hip.shearX, 10, 1e-4);
}

TEST_F(SkelAnimation, AlphaMixesBetweenPoses) {
    struct Case {
        MixBlend blend;
        float alpha, start, expected;
    };
    // "linear" at 1 keys the arm to 130.
    const Case cases[] = {
        {MixBlend::Setup, 0.5f, 0, 80},     // from set-up (30), whatever the bone held
        {MixBlend::Replace, 0.5f, 0, 65},   // from the current 0
        {MixBlend::Replace, 0.25f, 100, 107.5f},
        {MixBlend::First, 1, -40, 130},
    };
    for (const auto& c : cases) {
        skeleton.findBone("arm")->rotation = c.start;
        pose("linear", 1, c.alpha, c.blend);
        EXPECT_NEAR(skeleton.findBone("arm")->rotation, c.expected, 1e-3);
    }
    // Before the first key: Setup and First pull back towards set-up, Replace leaves it.
    skeleton.findBone("arm")->rotation = 0;
    pose("late", 0.5f, 0.5f, MixBlend::Replace);
    EXPECT_NEAR(skeleton.findBone("arm")->rotation, 0, 1e-4);
    pose("late", 0.5f, 0.5f, MixBlend::First);
    EXPECT_NEAR(skeleton.findBone("arm")->rotation, 15, 1e-4);
}

TEST_F(SkelAnimation, ColorTimelineFadesTheSlot) {
    pose("fade", 0.25f);
    const Color& c = skeleton.findSlot("body")->color;
    EXPECT_NEAR(c.r, 0.75f, 1e-4);
    EXPECT_NEAR(c.g, 0.75f, 1e-4);
    EXPECT_NEAR(c.a, 0.75f, 1e-4);
    pose("fade", 1, 0.5f, MixBlend::Setup); // half way from set-up (1, 0, 0, 0.5) to black
    EXPECT_NEAR(c.r, 0.5f, 1e-4);
    EXPECT_NEAR(c.g, 0, 1e-4);
    EXPECT_NEAR(c.a, 0.25f, 1e-3);
}

TEST_F(SkelAnimation, AttachmentTimelineSwitchesAndEmpties) {
    struct Case {
        float time;
        const char* shown; // nullptr: empty
    };
    const Case cases[] = {{0, "torso_alt"}, {0.49f, "torso_alt"}, {0.5f, nullptr}, {0.9f, nullptr}, {1, "gear"}, {3, "gear"}};
    for (const auto& c : cases) {
        pose("swap", c.time);
        const Attachment* shown = skeleton.findSlot("body")->attachment();
        if (!c.shown) EXPECT_EQ(shown, nullptr) << c.time;
        else if (!shown) ADD_FAILURE() << "nothing shown at " << c.time;
        else EXPECT_EQ(shown->name(), c.shown) << c.time;
    }
    // Fading out with the set-up blend gives the slot back its set-up attachment.
    data->findAnimation("swap")->apply(skeleton, 0.7f, false, 0.3f, MixBlend::Setup, MixDirection::Out);
    EXPECT_EQ(skeleton.findSlot("body")->attachment()->name(), "torso");
}

TEST_F(SkelAnimation, DrawOrderTimelineReordersAndRestores) {
    pose("reorder", 0.2f);
    EXPECT_EQ(skeleton.drawOrder(), (std::vector<int>{0, 1, 2, 3}));
    pose("reorder", 0.5f);
    // "back" moves two places forward, the others keep their order around it.
    EXPECT_EQ(skeleton.drawOrder(), (std::vector<int>{1, 2, 0, 3}));
    pose("reorder", 1);
    EXPECT_EQ(skeleton.drawOrder(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(SkelAnimation, LoopingWrapsTimeAndDurationIsTheLastKey) {
    const Animation* a = data->findAnimation("linear");
    EXPECT_FLOAT_EQ(a->duration(), 1);
    EXPECT_FLOAT_EQ(data->findAnimation("move")->duration(), 2);
    a->apply(skeleton, 2.25f, true, 1, MixBlend::Setup, MixDirection::In);
    EXPECT_NEAR(skeleton.findBone("arm")->rotation, 55, 1e-3);
}

} // namespace
