// The rig's animation rules, trick flag, hair track and frame-driven rendering.
#include <cctype>

#include "tests/rig/rig_fixture.h"

namespace rigtest {
namespace {

// One case: requests in order ("+0.5" lets half a second of frames pass), then what the
// body track holds and what was reported.
struct SwitchCase {
    // Used both as the printed value and, through caseName, as the test's name.
    const char* label;
    std::vector<std::string> requests;
    std::string current;       // body track's animation, "" for none
    // Compared when the body track holds an entry; a case that leaves the track empty just writes
    // false.
    bool loop;
    std::string queued;        // queued behind it, "" for none
    std::string last;          // lastAnimation()
    // One report per accepted request, true for a trick and false for anything else; ignored
    // requests and the automatic ride after a landing add none.
    std::vector<bool> tricks;  // trick-flag reports
};

// Test listings name the case instead of dumping its bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.label; }

// The table is the rule book for switchAnimation. For example, jump then mid_air reports false
// twice, because mid_air is accepted although it waits behind the jump, while ride twice reports
// once because the repeat is dropped. An ignored request leaves lastAnimation() as it was too.
const std::vector<SwitchCase> kSwitchCases{
    {"ride loops", {"ride"}, "ride", true, "", "ride", {false}},
    {"repeat is ignored", {"ride", "ride"}, "ride", true, "", "ride", {false}},
    {"looping set", {"run"}, "run", true, "", "run", {false}},
    {"grind_fs loops", {"grind_fs"}, "grind_fs", true, "", "grind_fs", {false}},
    {"grind_bs loops", {"grind_bs"}, "grind_bs", true, "", "grind_bs", {false}},
    {"grind_side loops", {"grind_side"}, "grind_side", true, "", "grind_side", {false}},
    {"death_roll loops", {"death_roll"}, "death_roll", true, "", "death_roll", {false}},
    {"shop_idle loops", {"shop_idle"}, "shop_idle", true, "", "shop_idle", {false}},
    {"jump once", {"jump"}, "jump", false, "", "jump", {false}},
    {"run_ride once", {"run_ride"}, "run_ride", false, "", "run_ride", {false}},
    {"death_roll_end once", {"death_roll_end"}, "death_roll_end", false, "", "death_roll_end", {false}},
    {"shop_cheer once", {"shop_cheer"}, "shop_cheer", false, "", "shop_cheer", {false}},
    {"trick once, flag on", {"trick_imp"}, "trick_imp", false, "", "trick_imp", {true}},
    {"mid_air first is ignored", {"mid_air"}, "", false, "", "", {}},
    {"mid_air after ride is ignored", {"ride", "mid_air"}, "ride", true, "", "ride", {false}},
    {"mid_air queues behind jump", {"jump", "mid_air"}, "jump", false, "mid_air", "mid_air", {false, false}},
    {"mid_air after a trick is ignored", {"jump", "trick_flip", "mid_air"}, "trick_flip", false, "", "trick_flip",
     {false, true}},
    {"landing_soft then ride", {"landing_soft"}, "landing_soft", false, "ride", "landing_soft", {false}},
    {"landing_hard then ride", {"landing_hard"}, "landing_hard", false, "ride", "landing_hard", {false}},
    {"second landing is ignored", {"landing_soft", "+0.1", "landing_soft"}, "landing_soft", false, "ride",
     "landing_soft", {false}},
    {"landing cuts a trick", {"trick_flip", "landing_soft"}, "landing_soft", false, "ride", "landing_soft",
     {true, false}},
    {"unknown name changes nothing", {"ride", "no_such_move"}, "ride", true, "", "ride", {false}},
};

// Joins the rig fixture to the case table, so every case starts on a fresh rig with an empty trick
// list.
class RigSwitch : public RigTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(RigSwitch, FollowsTheRules) {
    const SwitchCase& c = GetParam();
    for (const auto& r : c.requests) {
        if (r[0] == '+') {
            // "+0.1" becomes 0.1 s, which is six frames.
            runSeconds(std::stod(r.substr(1)));
        } else {
            rig().switchAnimation(r);
        }
    }
    const auto* entry = rig().state().getCurrent(0);
    EXPECT_EQ(bodyAnimation(), c.current);
    // A lone mid_air leaves no entry at all; the name check above already covers that with "".
    if (entry) {
        EXPECT_EQ(entry->loop(), c.loop);
        EXPECT_EQ(entry->next() ? entry->next()->animationName() : "", c.queued);
        // Whatever waits behind another animation, ride or mid_air, must loop, since nothing
        // follows it.
        EXPECT_TRUE(!entry->next() || entry->next()->loop());
    }
    EXPECT_EQ(rig().lastAnimation(), c.last);
    EXPECT_EQ(trick_, c.tricks);
}

// Test names may hold only letters, digits and underscores, so "ride loops" becomes ride_loops.
// Labels must still differ after this change, because the names within a suite have to be unique.
std::string caseName(const ::testing::TestParamInfo<SwitchCase>& param) {
    std::string n = param.param.label;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Table, RigSwitch, ::testing::ValuesIn(kSwitchCases), caseName);

using RigAnimation = RigTest;

TEST_F(RigAnimation, RepeatedLoopIsNotRestarted) {
    rig().switchAnimation("ride");
    runSeconds(0.5);
    const auto* before = rig().state().getCurrent(0);
    rig().switchAnimation("ride");
    // The same entry object shows that the repeat was dropped; a restart would have put a new
    // entry on the track.
    EXPECT_EQ(rig().state().getCurrent(0), before);
    // Thirty frames have played, and 0.49 leaves room for rounding in the summed frame times.
    EXPECT_GE(before->trackTime(), 0.49f);
}

TEST_F(RigAnimation, MidAirFollowsTheJumpWithTheLongCrossfade) {
    rig().switchAnimation("jump");
    rig().switchAnimation("mid_air");
    // Stops 0.05 s after the jump ends, well inside the 0.3 s crossfade, so mid_air is already
    // current while the jump can still be seen as the entry being faded out.
    runSeconds(duration("jump") + 0.05);
    const auto* e = rig().state().getCurrent(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->animationName(), "mid_air");
    EXPECT_TRUE(e->loop());
    EXPECT_FLOAT_EQ(e->mixDuration(), 0.3f);
    ASSERT_NE(e->mixingFrom(), nullptr);
    EXPECT_EQ(e->mixingFrom()->animationName(), "jump");
}

TEST_F(RigAnimation, LandingRollsIntoRideWithoutChangingTheLastRequest) {
    rig().switchAnimation("landing_hard");
    // Long enough for the landing to finish and the queued ride to take over.
    runSeconds(duration("landing_hard") + 0.2);
    EXPECT_EQ(bodyAnimation(), "ride");
    EXPECT_TRUE(rig().state().getCurrent(0)->loop());
    EXPECT_EQ(rig().lastAnimation(), "landing_hard");
    // The queued ride was no request, so asking for ride now is a new one.
    rig().switchAnimation("ride");
    EXPECT_EQ(rig().lastAnimation(), "ride");
}

TEST_F(RigAnimation, CrossfadeTimes) {
    const auto& mixes = rig().state().data();
    const auto& data = skeleton().data();
    // The order is from, then to, and it matters: shop_cheer to shop_idle takes 0.3 s, the way
    // back 0.1 s.
    auto mix = [&](const char* a, const char* b) { return mixes.getMix(data.findAnimation(a), data.findAnimation(b)); };
    EXPECT_FLOAT_EQ(mix("jump", "mid_air"), 0.3f);
    EXPECT_FLOAT_EQ(mix("shop_cheer", "shop_idle"), 0.3f);
    EXPECT_FLOAT_EQ(mix("shop_idle", "shop_cheer"), 0.1f);
    EXPECT_FLOAT_EQ(mix("ride", "jump"), 0.1f);
    rig().switchAnimation("ride");
    // Lets ride play for a frame, so the jump has something to fade from.
    frames(1);
    rig().switchAnimation("jump");
    EXPECT_FLOAT_EQ(rig().state().getCurrent(0)->mixDuration(), 0.1f);
}

TEST_F(RigAnimation, TrickFlagLastsUntilTheTrickEnds) {
    const float d = duration("trick_flip");
    // Keeps the first wait, d - 0.1, above 0.1 s, so the flag is really watched while the trick
    // plays.
    ASSERT_GT(d, 0.2f);
    rig().switchAnimation("trick_flip");
    EXPECT_EQ(trick_, std::vector<bool>{true});
    runSeconds(d - 0.1);
    EXPECT_EQ(trick_, std::vector<bool>{true});
    // Crosses the end: the total is now d + 0.1, and the flag must have been cleared by then.
    runSeconds(0.2);
    EXPECT_EQ(trick_, (std::vector<bool>{true, false}));
    // A further second shows that the end is reported once and not on every frame after it.
    runSeconds(1);
    EXPECT_EQ(trick_.size(), 2u);
}

TEST_F(RigAnimation, LandingBeforeTheTrickEndsClearsTheFlagOnce) {
    rig().switchAnimation("trick_star");
    runSeconds(0.1);
    rig().switchAnimation("landing_soft");
    // No frame has run since the landing was requested, so the false comes from the switch itself.
    EXPECT_EQ(trick_, (std::vector<bool>{true, false}));
    // Runs past the point where the cut trick would have ended by itself; that must not add a
    // second false.
    runSeconds(duration("trick_star") + 1);
    EXPECT_EQ(trick_, (std::vector<bool>{true, false}));
}

// A trick that ends while it fades out under the next trick must not clear that one's flag.
TEST_F(RigAnimation, FadingTrickDoesNotEndTheNextOne) {
    const float d = duration("trick_flip");
    rig().switchAnimation("trick_flip");
    // Leaves 0.05 s of trick_flip, so its end falls inside the 0.15 s that run after the switch to
    // trick_imp.
    runSeconds(d - 0.05);
    ASSERT_EQ(bodyAnimation(), "trick_flip");
    rig().switchAnimation("trick_imp");
    runSeconds(0.15);
    ASSERT_EQ(bodyAnimation(), "trick_imp");
    // Two reports of true, one per trick. A false here would mean that the outgoing trick had
    // cleared the flag.
    EXPECT_EQ(trick_, (std::vector<bool>{true, true}));
    // Together with the 0.15 s already played this passes the end of trick_imp, which gives the
    // single false.
    runSeconds(duration("trick_imp"));
    EXPECT_EQ(trick_, (std::vector<bool>{true, true, false}));
}

TEST_F(RigAnimation, TrickFlagWithoutAHookIsHarmless) {
    // The run covers both moments that report, the start of the trick and its end, with nothing to
    // call.
    rig().onHasTrick = nullptr;
    rig().switchAnimation("trick_ff");
    runSeconds(duration("trick_ff") + 0.1);
    EXPECT_EQ(rig().lastAnimation(), "trick_ff");
}

TEST_F(RigAnimation, Skater07HairTrack) {
    // The record and the appearance are set separately: hair parts come from the appearance, while
    // the choice to drive the hair track follows the record.
    game().userdata["skater"] = "skater07";
    ASSERT_TRUE(rig().setupPersonageAppearance("skater07"));
    EXPECT_EQ(shown("hair_back"), "hair_back_zt");
    // Describes track 1, which plays beside the body on track 0, as a name plus "loop" or "once";
    // "" means it has no entry.
    auto hair = [&] {
        const auto* e = rig().state().getCurrent(1);
        return e ? e->animationName() + (e->loop() ? " loop" : " once") : std::string();
    };
    EXPECT_EQ(hair(), "zt_dreads_waving loop");
    rig().switchAnimation("death_roll");
    // The fall swaps the waving hair for a still pose played once, and the next ride brings the
    // waving back.
    EXPECT_EQ(hair(), "zt_dreads_static once");
    rig().switchAnimation("ride");
    EXPECT_EQ(hair(), "zt_dreads_waving loop");
    runSeconds(1);
    // Another skater: no hair, and the hair track keeps what it had.
    ASSERT_TRUE(rig().setupPersonageAppearance("skater03"));
    EXPECT_EQ(shown("hair_back"), "");
    EXPECT_EQ(hair(), "zt_dreads_waving loop");
    // The hair follows the equipped skater only.
    game().userdata["skater"] = "skater03";
    rig().switchAnimation("death_roll");
    EXPECT_EQ(hair(), "zt_dreads_waving loop");
}

TEST_F(RigAnimation, OtherSkatersNeverUseTheHairTrack) {
    ASSERT_TRUE(rig().setupPersonageAppearance("skater01"));
    rig().switchAnimation("death_roll");
    rig().switchAnimation("ride");
    // Null rather than some idle entry: for other skaters nothing is ever put on this track.
    EXPECT_EQ(rig().state().getCurrent(1), nullptr);
    // A damaged record is no skater07.
    game().userdata["skater"] = 7;
    // The record now holds a number instead of a string, and the switch has to get through reading
    // it.
    rig().switchAnimation("death_roll");
    EXPECT_EQ(rig().state().getCurrent(1), nullptr);
}

using RigRendering = RigTest;

TEST_F(RigRendering, RendersFromLoadingOn) {
    EXPECT_TRUE(rig().isRendering());
    rig().switchAnimation("run");
    // The last bone serves as a probe: its rotation must differ once run has played.
    const auto before = skeleton().bones().back().rotation;
    runSeconds(0.3);
    EXPECT_NE(skeleton().bones().back().rotation, before);
    // The tolerance of 0.02 s is a little over one frame of 1/60 s.
    EXPECT_NEAR(rig().state().getCurrent(0)->trackTime(), 0.3f, 0.02f);
}

TEST_F(RigRendering, StartThriceStopOnce) {
    // The rig is already rendering after SetUp, so one of the frame listeners is its own. The rest
    // are counted to tell a single registration from several.
    const size_t others = game().app.enterFrame().count() - 1;
    rig().startRendering();
    rig().startRendering();
    rig().startRendering();
    // Starting again while running adds no listener, which is why one stop is enough afterwards.
    EXPECT_EQ(game().app.enterFrame().count(), others + 1);
    rig().switchAnimation("run");
    // Two frames put the rig into motion, so the pose saved below is one that would change if
    // rendering went on.
    frames(2);
    rig().stopRendering();
    EXPECT_FALSE(rig().isRendering());
    EXPECT_EQ(game().app.enterFrame().count(), others);
    const float t = rig().state().getCurrent(0)->trackTime();
    std::vector<float> pose;
    for (const auto& b : skeleton().bones()) pose.push_back(b.rotation);
    runSeconds(1);
    EXPECT_FLOAT_EQ(rig().state().getCurrent(0)->trackTime(), t);
    // Each bone must keep its saved rotation after 60 frames without rendering.
    for (size_t i = 0; i < pose.size(); ++i) EXPECT_FLOAT_EQ(skeleton().bones()[i].rotation, pose[i]);
}

// Rendering catches up on the whole stopped time at the first frame after a restart.
TEST_F(RigRendering, ResumeAdvancesByTheStoppedTime) {
    rig().switchAnimation("trick_fc");
    frames(1);
    rig().stopRendering();
    runSeconds(20);
    // The trick ran out long ago by the clock, but a stopped rig sees no time pass, so its end is
    // still unreported.
    EXPECT_EQ(trick_, std::vector<bool>{true});
    rig().startRendering();
    // One frame applies the 20 stopped seconds at once, which carries the trick past its end and
    // reports it.
    frames(1);
    EXPECT_EQ(trick_, (std::vector<bool>{true, false}));

    rig().switchAnimation("landing_soft");
    frames(1);
    rig().stopRendering();
    runSeconds(20);
    EXPECT_EQ(bodyAnimation(), "landing_soft");
    rig().startRendering();
    frames(1);
    // The same large step must also hand over to the queued ride and not stop at the end of the
    // landing.
    EXPECT_EQ(bodyAnimation(), "ride");
}

TEST_F(RigRendering, ParkingStopsRenderingAndKeepsTheRig) {
    auto stage = std::make_shared<plat::Group>();
    // Puts the group on a stage first, so that parking has a real move to make.
    stage->insert(rig().group());
    rig().park();
    EXPECT_TRUE(rig().isParked());
    EXPECT_EQ(rig().group()->parent(), game().spineHolder);
    // The group has one parent at a time, so going to the holder takes it off the stage.
    EXPECT_EQ(stage->numChildren(), 0u);
    EXPECT_FALSE(rig().isRendering());
    // Asking for the rig while it is parked returns the same one instead of building another.
    EXPECT_EQ(&ensureRig(game()), &rig());
    stage->insert(rig().group());
    // Placing the group elsewhere is enough to end parking; no separate call is needed.
    EXPECT_FALSE(rig().isParked());
}

} // namespace
} // namespace rigtest
