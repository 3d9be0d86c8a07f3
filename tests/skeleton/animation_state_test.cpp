/*
 * Plays animations on numbered tracks and checks the pose they give a small test skeleton. A test
 * starts or queues animations, moves time on with step, then compares arm, hip or hand values with
 * numbers worked out from the rig's keys. Completion reports gather in a list of track and
 * animation name, so their order and count can be checked too. An entry must have been applied
 * once before its successor fades from it, so tests that want a crossfade take a step, often of 0
 * seconds, before they replace an animation.
 */
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton.h"
#include "tests/skeleton/skeleton_fixture.h"

using namespace plat::skel;

namespace {

// Members are built in the order they are declared, and later ones take earlier ones: the skeleton
// and the mix times need data, and the state needs the mix times. GoogleTest builds a new object
// for each test, so no pose, mix time or report carries over.
class SkelState : public ::testing::Test {
protected:
    std::shared_ptr<SkeletonData> data = skeltest::loadFixture();
    Skeleton skeleton{data};
    std::shared_ptr<AnimationStateData> mixes = std::make_shared<AnimationStateData>(data);
    AnimationState state{mixes};
    std::vector<std::pair<int, std::string>> completed;

    void SetUp() override {
        state.setListener(std::make_shared<CompleteListener>(
            [this](int track, const TrackEntry& entry) { completed.emplace_back(track, entry.animationName()); }));
    }

    // The update moves time and changes entries, and apply then poses the bones from the result;
    // in the other order the bones would lag a step behind. A step of 0 moves no time but still
    // applies the current entries.
    void step(float seconds) {
        state.update(seconds);
        state.apply(skeleton);
    }
    float armRotation() { return skeleton.findBone("arm")->rotation; }
    std::string current(int track) {
        // A track without an entry gives null, so the name is read only after the check.
        const TrackEntry* e = state.getCurrent(track);
        return e ? e->animationName() : "";
    }
};

TEST_F(SkelState, CrossfadeWeightsFollowTheMixTime) {
    ASSERT_TRUE(mixes->setMix("a", "b", 0.4f).ok());
    ASSERT_TRUE(state.setAnimation(0, "a", true).ok());
    // Applies "a" once, so that "b" has something to fade from.
    step(0);
    auto entry = state.setAnimation(0, "b", true);
    ASSERT_TRUE(entry.ok());
    EXPECT_FLOAT_EQ(entry.value()->mixDuration(), 0.4f);

    struct Expect {
        float arm; // both animations key it: a straight crossfade from 30 to 130
        float hipX; // only "a" keys it (+10): it fades back to set-up (10)
    };
    // After 0.1 s of the 0.4 s mix the weight of "b" is 0.25: the arm is at 30 + 0.25 * 100 = 55
    // and the hip at 10 + 0.75 * 10 = 17.5. The fifth row lies past the end of the mix, where the
    // values must hold.
    const Expect table[] = {{55, 17.5f}, {80, 15}, {105, 12.5f}, {130, 10}, {130, 10}};
    for (size_t i = 0; i < std::size(table); ++i) {
        step(0.1f);
        EXPECT_NEAR(armRotation(), table[i].arm, 0.01f) << "step " << i;
        EXPECT_NEAR(skeleton.findBone("hip")->x, table[i].hipX, 0.01f) << "step " << i;
    }
    EXPECT_EQ(state.getCurrent(0)->mixingFrom(), nullptr); // the faded-out entry is gone
}

TEST_F(SkelState, InterruptingACrossfadeDoesNotSnap) {
    mixes->setDefaultMix(0.4f);
    ASSERT_TRUE(state.setAnimation(0, "a", true).ok());
    step(0);
    ASSERT_TRUE(state.setAnimation(0, "b", true).ok());
    step(0.2f);
    const float arm = armRotation(), hip = skeleton.findBone("hip")->x;
    EXPECT_NEAR(arm, 80, 0.01f);
    // "jump" cuts in while "b" is half faded in. At weight 0 it must leave the pose as it was,
    // which works only if the unfinished mix of "a" and "b" stays behind it as the thing to fade
    // from.
    ASSERT_TRUE(state.setAnimation(0, "jump", false).ok());
    step(0);
    EXPECT_NEAR(armRotation(), arm, 0.01f);
    EXPECT_NEAR(skeleton.findBone("hip")->x, hip, 0.01f);
    // Once faded in, only the new animation shows, and the chain behind it is gone.
    step(0.4f);
    step(0.01f);
    // "jump" has played 0.41 s of its 0.5 s, so its angle is 10 + 0.82 * 10 = 18.2, on top of the
    // set-up rotation of 30: 48.2 in all.
    EXPECT_NEAR(armRotation(), 30 + 10 + 0.41f / 0.5f * 10, 0.05f);
    EXPECT_NEAR(skeleton.findBone("hip")->x, 10, 1e-3);
    step(0.01f);
    EXPECT_EQ(state.getCurrent(0)->mixingFrom(), nullptr);
}

TEST_F(SkelState, DefaultAndPairMixTimes) {
    mixes->setDefaultMix(0.2f);
    ASSERT_TRUE(mixes->setMix("jump", "a", 0.3f).ok());
    EXPECT_FALSE(mixes->setMix("jump", "nope", 1).ok());
    ASSERT_TRUE(state.setAnimation(0, "jump", false).ok());
    step(0);
    // No time was set for this pair, so the default applies.
    EXPECT_FLOAT_EQ(state.setAnimation(0, "b", false).value()->mixDuration(), 0.2f);
    step(0);
    EXPECT_FLOAT_EQ(state.setAnimation(0, "jump", false).value()->mixDuration(), 0.2f);
    step(0);
    // The pair is looked up from the entry this one will follow, here "jump", so its own 0.3 wins
    // over the default 0.2.
    EXPECT_FLOAT_EQ(state.addAnimation(0, "a", true, 0).value()->mixDuration(), 0.3f);
    // The first animation of a track has nothing to fade from.
    EXPECT_FLOAT_EQ(state.setAnimation(1, "hair", true).value()->mixDuration(), 0);
}

TEST_F(SkelState, QueuedEntryWithDelayZeroFollowsTheEnd) {
    // Behind a one-shot: at its end.
    ASSERT_TRUE(state.setAnimation(0, "jump", false).ok());
    ASSERT_TRUE(state.addAnimation(0, "a", true, 0).ok());
    step(0.3f);
    EXPECT_EQ(current(0), "jump");
    // The jump lasts 0.5 s and 0.6 s have now passed. The 0.1 s left over goes to "a", so no time
    // is lost at the change.
    step(0.3f);
    EXPECT_EQ(current(0), "a");
    EXPECT_NEAR(state.getCurrent(0)->trackTime(), 0.1f, 1e-5);
    ASSERT_NE(state.getCurrent(0)->mixingFrom(), nullptr);
    EXPECT_EQ(state.getCurrent(0)->mixingFrom()->animationName(), "jump");
    EXPECT_EQ(completed, (std::vector<std::pair<int, std::string>>{{0, "jump"}}));

    // Behind a loop: at the end of the loop under way.
    completed.clear();
    ASSERT_TRUE(state.setAnimation(1, "a", true).ok());
    step(0.3f);
    // Queued 0.3 s into a loop of 1 s, "b" waits for the loop to end at 1 s. At 0.9 s "a" still
    // plays, and at 1.1 s "b" is 0.1 s in.
    ASSERT_TRUE(state.addAnimation(1, "b", false, 0).ok());
    step(0.6f);
    EXPECT_EQ(current(1), "a");
    step(0.2f);
    EXPECT_EQ(current(1), "b");
    EXPECT_NEAR(state.getCurrent(1)->trackTime(), 0.1f, 1e-5);
}

TEST_F(SkelState, QueuesRunThroughInOneLongStep) {
    ASSERT_TRUE(state.setAnimation(0, "jump", false).ok());
    ASSERT_TRUE(state.addAnimation(0, "b", false, 0).ok()); // 0.5 s into the jump
    ASSERT_TRUE(state.addAnimation(0, "a", true, 0).ok());  // 1 s into b
    // The 2 s are spent as 0.5 on the jump, 1 on "b" and 0.5 on "a". Both one-shots report their
    // end in playing order, while "a" is only half way through its loop and reports nothing.
    step(2);
    EXPECT_EQ(current(0), "a");
    EXPECT_NEAR(state.getCurrent(0)->trackTime(), 0.5f, 1e-5);
    EXPECT_EQ(completed, (std::vector<std::pair<int, std::string>>{{0, "jump"}, {0, "b"}}));
}

TEST_F(SkelState, PositiveDelayAndDelayOnAnEmptyTrack) {
    ASSERT_TRUE(state.setAnimation(0, "a", true).ok());
    ASSERT_TRUE(state.addAnimation(0, "b", true, 0.25f).ok());
    step(0.2f);
    EXPECT_EQ(current(0), "a");
    step(0.1f);
    EXPECT_EQ(current(0), "b");

    // On an empty track the entry becomes current at once but holds its time at 0 until the delay
    // is over: at 0.4 s it still waits, and at 0.6 s it has played 0.1 s.
    auto hair = state.addAnimation(1, "hair", true, 0.5f);
    ASSERT_TRUE(hair.ok());
    EXPECT_EQ(current(1), "hair");
    step(0.4f);
    EXPECT_FLOAT_EQ(state.getCurrent(1)->trackTime(), 0);
    EXPECT_NEAR(skeleton.findBone("hand")->rotation, 0, 1e-5); // not applied while waiting
    step(0.2f);
    EXPECT_NEAR(state.getCurrent(1)->trackTime(), 0.1f, 1e-5);
    EXPECT_NEAR(skeleton.findBone("hand")->rotation, 5, 1e-5);
}

TEST_F(SkelState, CompletionIsReportedPerLoopWithItsTrack) {
    ASSERT_TRUE(state.setAnimation(0, "a", true).ok());      // 1 s loop
    ASSERT_TRUE(state.setAnimation(1, "hair", true).ok());   // 0.25 s loop
    ASSERT_TRUE(state.setAnimation(2, "jump", false).ok());  // 0.5 s, once
    auto counts = [&] {
        std::map<int, int> n;
        for (const auto& [track, name] : completed) ++n[track];
        return n;
    };
    // An eighth of a second is exact in binary, so eight steps add up to exactly 1 s and land
    // right on the loop ends, which must count as passed.
    for (int i = 0; i < 8; ++i) step(0.125f);
    EXPECT_EQ(counts(), (std::map<int, int>{{0, 1}, {1, 4}, {2, 1}}));
    for (int i = 0; i < 8; ++i) step(0.125f);
    EXPECT_EQ(counts(), (std::map<int, int>{{0, 2}, {1, 8}, {2, 1}}));
    // One long step (a resumed game) reports each loop end it passes.
    step(2.5f);
    // At 2 + 2.5 = 4.5 s the loop of 1 s has ended four times.
    EXPECT_EQ(counts()[0], 4);
    // An absurd step neither hangs nor floods the listener.
    completed.clear();
    step(1e30f);
    EXPECT_LE(counts()[1], AnimationState::kMaxLoopReports);
}

TEST_F(SkelState, LoopsPlayingForHoursStillStepByOneFrame) {
    auto entry = state.setAnimation(0, "linear", true);
    ASSERT_TRUE(entry.ok());
    // Near 360000 neighbouring floats are 0.03125 apart, so a track time summed in float would
    // turn a frame of 0.0167 s into a step of 0.03125 s. The tolerance of 1e-4 catches that.
    step(100 * 3600 + 0.25f);
    const float before = entry.value()->animationTime();
    step(1 / 60.0f);
    EXPECT_NEAR(entry.value()->animationTime() - before, 1 / 60.0f, 1e-4);
    EXPECT_NEAR(armRotation(), 30 + 100 * entry.value()->animationTime(), 1e-2);
}

TEST_F(SkelState, ListenerMayChangeTracksWhileBeingTold) {
    state.setListener(std::make_shared<CompleteListener>([this](int track, const TrackEntry& entry) {
        completed.emplace_back(track, entry.animationName());
        if (entry.animationName() == "jump") {
            // The track is emptied and refilled from inside the report about it. The entry's name
            // is read before this call, and entry is not used after it.
            state.clearTrack(track);
            ASSERT_TRUE(state.setAnimation(track, "b", false).ok());
        }
    }));
    ASSERT_TRUE(state.setAnimation(0, "jump", false).ok());
    step(0.6f);
    EXPECT_EQ(current(0), "b");
    EXPECT_EQ(completed.size(), 1u);
    step(0.1f);
    EXPECT_NEAR(armRotation(), 130, 1e-3);
}

TEST_F(SkelState, UpperTracksOverrideLowerOnesByTheirAlpha) {
    ASSERT_TRUE(state.setAnimation(0, "a", true).ok());
    auto top = state.setAnimation(1, "b", true);
    ASSERT_TRUE(top.ok());
    step(0.1f);
    EXPECT_NEAR(armRotation(), 130, 1e-3);
    // Half of "b" over "a" gives 30 + 0.5 * 100 = 80. The new alpha takes effect at the next
    // apply, without setting the animation again.
    top.value()->alpha = 0.5f;
    step(0.1f);
    EXPECT_NEAR(armRotation(), 80, 1e-3);
    state.clearTrack(1);
    step(0.1f);
    EXPECT_NEAR(armRotation(), 30, 1e-3);
    EXPECT_EQ(state.getCurrent(1), nullptr);
}

TEST_F(SkelState, ReplacingAnUnshownEntryDoesNotFadeFromIt) {
    ASSERT_TRUE(state.setAnimation(0, "a", true).ok());
    // No step came between, so "a" was never applied and must not appear as a fade source.
    ASSERT_TRUE(state.setAnimation(0, "b", true).ok());
    EXPECT_EQ(state.getCurrent(0)->mixingFrom(), nullptr);
    mixes->setDefaultMix(1);
    step(0.1f);
    ASSERT_TRUE(state.setAnimation(0, "a", true).ok());
    ASSERT_NE(state.getCurrent(0)->mixingFrom(), nullptr);
}

TEST_F(SkelState, BadRequestsFailAndChangeNothing) {
    ASSERT_TRUE(state.setAnimation(0, "a", true).ok());
    struct Case {
        int track;
        const char* name;
    };
    // An unknown name, a negative track and an index equal to kMaxTracks must each be refused, for
    // starting and for queueing alike.
    for (const auto& c : {Case{0, "no_such_animation"}, Case{-1, "a"}, Case{AnimationState::kMaxTracks, "a"}}) {
        EXPECT_FALSE(state.setAnimation(c.track, c.name, true).ok());
        EXPECT_FALSE(state.addAnimation(c.track, c.name, true, 0).ok());
    }
    EXPECT_EQ(current(0), "a");
    EXPECT_EQ(state.getCurrent(-5), nullptr);
    // Non-finite or negative steps do not move time.
    step(std::nanf(""));
    step(-3);
    EXPECT_FLOAT_EQ(state.getCurrent(0)->trackTime(), 0);
}

TEST_F(SkelState, SetUpPoseUndoesWhatTheTracksPosed) {
    ASSERT_TRUE(state.setAnimation(0, "move", false).ok());
    ASSERT_TRUE(state.setAnimation(1, "fade", false).ok());
    step(1);
    // Makes sure the tracks did move the hip, to 15, as otherwise the reset below would prove
    // nothing.
    EXPECT_NE(skeleton.findBone("hip")->x, 10);
    skeleton.setToSetupPose();
    EXPECT_FLOAT_EQ(skeleton.findBone("hip")->x, 10);
    EXPECT_FLOAT_EQ(skeleton.findBone("hip")->scaleX, 2);
    EXPECT_EQ(skeleton.findSlot("body")->color, (Color{1, 0, 0, 128 / 255.0f}));
}

} // namespace
