// Loading, dressing and image lookup of the rig on the shipped skeleton and sheet.
#include <gmock/gmock.h>

#include <fstream>
#include <map>

#include "tests/rig/rig_fixture.h"

namespace rigtest {
namespace {

using ::testing::HasSubstr;

using RigLoad = RigTest;

TEST_F(RigLoad, ShowsTheDefaultAttachmentsAndPlaysNothing) {
    EXPECT_TRUE(rig().loaded());
    EXPECT_FLOAT_EQ(rig().group()->x, 512);
    EXPECT_FLOAT_EQ(rig().group()->y, 0.7f * 768);
    for (const char* s : {"pelvis", "leg_bent_r", "thigh_bent_r", "thigh_l", "thigh_l_back", "leg_l"})
        EXPECT_EQ(shown(s), "default") << s;
    // The right leg has two sets of slots, straight and bent, and the set-up pose shows the bent
    // one. An empty name stands for a slot without an attachment.
    for (const char* s : {"thigh_r", "thigh_r_back", "leg_r", "shoe_r_base", "shoe_r_over"}) EXPECT_EQ(shown(s), "") << s;
    EXPECT_EQ(shown("shoe_bent_r_base"), "shoe_front_r");
    EXPECT_EQ(shown("shoe_bent_r_over"), "shoe_front_r");
    EXPECT_EQ(shown("shoe_l_base"), "shoe_side_l");
    EXPECT_EQ(shown("shoe_l_over"), "shoe_side_l");
    EXPECT_EQ(shown("skateboard"), "board");
    EXPECT_EQ(rig().lastAnimation(), "");
    EXPECT_EQ(rig().state().getCurrent(0), nullptr);
    // One display object per shown slot, made from the sheet.
    size_t shownSlots = 0;
    // The pointer comparison adds 0 or 1, so this counts the slots that hold an attachment. The
    // group must have exactly as many children, which means a hidden slot leaves no object behind.
    for (const auto& s : skeleton().slots()) shownSlots += s.attachment() != nullptr;
    EXPECT_EQ(rig().group()->numChildren(), shownSlots);
    EXPECT_EQ(frameShown("skateboard"), frameOf("board.png"));
}

// Every look the shop can equip dresses without one console line.
TEST_F(RigLoad, EveryCatalogueItemDressesCleanly) {
    std::ifstream in(std::filesystem::path(KR_SOURCE_RESOURCES) / "game/info/json/shop.json");
    // With exceptions turned off, a missing or broken shop.json gives a discarded value. That
    // value is no array, so the next line stops the test with a plain failure instead of a throw.
    const auto shop = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(shop.is_array());
    // Google Test allows one stderr capture at a time, so each capture has to be read back before
    // the next starts. No ASSERT stands between this call and the read, so the loop cannot leave
    // the capture open.
    testing::internal::CaptureStderr();
    size_t dressed = 0;
    for (const auto& row : shop) {
        // A row without a type reads as an empty string, falls through to the continue and is not
        // counted.
        const std::string id = row.value("id", ""), type = row.value("type", "");
        bool ok = false;
        if (type == "skater") ok = rig().setupPersonageAppearance(id);
        else if (type == "board") ok = rig().setupBoardGraphics(id);
        else if (type == "shirt") ok = rig().setupTorsoGraphics(id);
        else if (type == "pants") ok = rig().setupLegsGraphics(id);
        else continue;
        EXPECT_TRUE(ok) << id;
        ++dressed;
        // Pictures are looked up when the rig is drawn, so a frame after each item lets a missing
        // picture put its message into the captured text.
        frames(1);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    // An exact count keeps the test from passing on an empty or renamed catalogue. It has to
    // change whenever shop.json gains or loses a skater, board, shirt or pants row.
    EXPECT_EQ(dressed, 37u);
    EXPECT_EQ(err, "");
}

struct SkaterCase {
    const char* id;
    const char* head;
    const char* neck;
    // The letter goes in the middle of the attachment name: part "arm", letter "w" and side "_l"
    // give "arm_w_l".
    const char* arms;
    plat::skel::Color shoe;
};
// Turns a colour byte into the 0 to 1 range that the slot colours use, so c(0x96) is 150 / 255,
// about 0.588.
constexpr float c(int v) { return static_cast<float>(v) / 255.0f; }
const std::vector<SkaterCase> kSkaterCases{
    {"skater01", "head_joe", "neck_joe", "w", {c(0x96), c(0x83), c(0x81), 1}},
    {"skater02", "head_ostro", "neck_ostro", "b", {c(0xF5), c(0x51), c(0x51), 1}},
    {"skater04", "head_dolmer", "neck_dolmer", "w", {c(0x50), c(0x65), c(0xC4), 1}},
    {"skater07", "head_zt", "neck_zt", "b", {1, c(0xCF), 0, 1}},
};

using RigDressing = RigTest;

// The four skaters go onto one rig in turn, so each case also proves that the previous look is
// replaced. The arm letters alternate w, b, w, b, so a step that left the arms alone would fail.
TEST_F(RigDressing, SkatersGetHeadArmsAndShoeTint) {
    for (const auto& s : kSkaterCases) {
        SCOPED_TRACE(s.id);
        ASSERT_TRUE(rig().setupPersonageAppearance(s.id));
        EXPECT_EQ(shown("head"), s.head);
        EXPECT_EQ(shown("neck"), s.neck);
        for (const char* part : {"shoulder", "arm", "hand"})
            for (const char* side : {"_l", "_r"})
                EXPECT_EQ(shown(std::string(part) + side), std::string(part) + "_" + s.arms + side);
        // The tint belongs to the slot and not to what it shows: shoe_r_base is empty in the
        // set-up pose and must still get the colour. The matching "over" slots stay white, which
        // leaves their pictures untinted.
        for (const char* shoe : {"shoe_bent_r_base", "shoe_l_base", "shoe_r_base"}) {
            const auto& got = slot(shoe).color;
            EXPECT_NEAR(got.r, s.shoe.r, 1e-6) << shoe;
            EXPECT_NEAR(got.g, s.shoe.g, 1e-6) << shoe;
            EXPECT_NEAR(got.b, s.shoe.b, 1e-6) << shoe;
            EXPECT_NEAR(got.a, s.shoe.a, 1e-6) << shoe;
        }
        for (const char* shoe : {"shoe_bent_r_over", "shoe_l_over", "shoe_r_over"})
            EXPECT_EQ(slot(shoe).color, (plat::skel::Color{1, 1, 1, 1})) << shoe;
        // The slot colour is copied to the display object when the rig is updated, so a frame has
        // to run before the fill is read.
        frames(1);
        // The tint reaches the drawn shoe.
        auto shoeObject = slotObject("shoe_l_base");
        ASSERT_TRUE(shoeObject);
        EXPECT_NEAR(shoeObject->fill.r, s.shoe.r, 1e-5);
        EXPECT_NEAR(shoeObject->fill.b, s.shoe.b, 1e-5);
    }
}

// An id that matches no skater still returns true. It clears hair_back and leaves head, neck and
// arms as the skater before had them, which is why skater07, who has hair, is dressed first.
TEST_F(RigDressing, UnknownSkaterOnlyLosesTheHair) {
    ASSERT_TRUE(rig().setupPersonageAppearance("skater07"));
    ASSERT_TRUE(rig().setupPersonageAppearance("skater99"));
    EXPECT_EQ(shown("hair_back"), "");
    EXPECT_EQ(shown("head"), "head_zt");
    EXPECT_EQ(shown("arm_l"), "arm_b_l");
}

TEST_F(RigDressing, BoardRewritesTheDeckPicturesInPlace) {
    rig().switchAnimation("ride");
    frames(1);
    std::map<std::string, plat::NodePtr> before;
    // An empty slot stores a null pointer here. The loop below skips such slots, since they have
    // no object to compare.
    for (const auto& s : skeleton().slots()) before[s.name()] = slotObject(s.name());

    ASSERT_TRUE(rig().setupBoardGraphics("board06"));
    // The attachment keeps the name "board_bottom" and only its path changes. The number loses its
    // leading zero on the way: "board06" gives 6 and then "board_bottom6".
    EXPECT_EQ(attachment("hand_l_item", "board_bottom")->path, "board_bottom6");
    EXPECT_EQ(attachment("skateboard", "board_bottom")->path, "board_bottom6");
    EXPECT_EQ(attachment("skateboard", "board_side")->path, "board_side6");
    // Only the board slots are rebuilt.
    for (const auto& s : skeleton().slots()) {
        if (s.name() == "hand_l_item" || s.name() == "skateboard" || !s.attachment()) continue;
        EXPECT_EQ(slotObject(s.name()), before[s.name()]) << s.name();
    }

    ASSERT_TRUE(rig().setupBoardGraphics("board10"));
    EXPECT_EQ(attachment("skateboard", "board_side")->path, "board_side10");
    // The set-up pose keeps the board, and a slot that shows the deck shows the new one.
    rig().stopAnimation();
    // Animations normally switch this slot between board pictures. With the animation stopped the
    // test does it by hand, and the update below carries the new attachment to the display without
    // running a frame.
    ASSERT_TRUE(skeleton().setAttachment("skateboard", "board_bottom").ok());
    rig().display().updateWorldTransform();
    EXPECT_EQ(frameShown("skateboard"), frameOf("board_bottom10.png"));
}

// The hand-held deck is hidden most of the time; its cached picture must not outlive a
// board change and come back with the old deck.
TEST_F(RigDressing, HiddenDeckShowsTheNewBoardWhenItReturns) {
    // The deck is shown once with the old board, so that a picture of it exists, and is then
    // hidden. Without this first showing there would be no stale picture for the board change to
    // deal with.
    ASSERT_TRUE(rig().setupBoardGraphics("board02"));
    ASSERT_TRUE(skeleton().setAttachment("hand_l_item", "board_bottom").ok());
    rig().display().updateWorldTransform();
    ASSERT_EQ(frameShown("hand_l_item"), frameOf("board_bottom2.png"));
    // An empty attachment name clears the slot and counts as success.
    ASSERT_TRUE(skeleton().setAttachment("hand_l_item", "").ok());
    rig().display().updateWorldTransform();

    ASSERT_TRUE(rig().setupBoardGraphics("board09"));
    ASSERT_TRUE(skeleton().setAttachment("hand_l_item", "board_bottom").ok());
    rig().display().updateWorldTransform();
    EXPECT_EQ(frameShown("hand_l_item"), frameOf("board_bottom9.png"));
}

// Unlike the board, a shirt changes which attachment the slot holds: "shirt07" makes the torso
// slot show "torso_7". Resetting the slots therefore undoes it.
TEST_F(RigDressing, ShirtIsASlotSetting) {
    ASSERT_TRUE(rig().setupTorsoGraphics("shirt07"));
    EXPECT_EQ(shown("torso"), "torso_7");
    frames(1);
    EXPECT_EQ(frameShown("torso"), frameOf("torso_7.png"));
}

TEST_F(RigDressing, PantsLiveInsideTheDefaultAttachments) {
    ASSERT_TRUE(rig().setupLegsGraphics("pants10"));
    for (const char* s : {"pelvis", "thigh_l", "thigh_l_back", "leg_l", "thigh_r", "thigh_r_back", "leg_r",
                          "thigh_bent_r", "leg_bent_r"}) {
        SCOPED_TRACE(s);
        auto* def = region(s, "default");
        // The source name is the slot name plus the pants number, so for "pelvis" and pants10 it
        // is "pelvis_10". Path and geometry are copied from there into "default", because a new
        // path with the old size or offset would draw the part stretched or out of place.
        auto* gear = region(s, std::string(s) + "_10");
        // Both pointers are read below, so a missing attachment has to stop the test here.
        ASSERT_TRUE(def && gear);
        EXPECT_EQ(def->name(), "default");
        EXPECT_EQ(def->path, gear->path);
        EXPECT_EQ(def->width, gear->width);
        EXPECT_EQ(def->rotation, gear->rotation);
        EXPECT_EQ(def->offset, gear->offset);
    }
    frames(1);
    EXPECT_EQ(frameShown("pelvis"), frameOf("pelvis_10.png"));
    // The name stays "default" whatever pants are worn, so animations that switch the slot to
    // "default" show the current pants. The picture or the path has to be checked to tell which
    // pair it is.
    EXPECT_EQ(shown("pelvis"), "default");
}

// Shorts have no back thighs: those parts shrink to nothing while the rest shows.
TEST_F(RigDressing, PantsWithoutAPartDrawItAtSizeZero) {
    ASSERT_TRUE(rig().setupLegsGraphics("pants03"));
    auto* back = region("thigh_l_back", "default");
    EXPECT_EQ(back->width, 0);
    EXPECT_EQ(back->height, 0);
    frames(1);
    // The part keeps its display object, drawn at no size. The slot is not emptied, so shown slots
    // and display objects still match one to one.
    auto backObject = slotObject("thigh_l_back");
    ASSERT_TRUE(backObject);
    EXPECT_EQ(backObject->xScale * backObject->width(), 0);
    EXPECT_EQ(frameShown("thigh_l"), frameOf("thigh_l_3.png"));
    // Long pants again bring the part back.
    ASSERT_TRUE(rig().setupLegsGraphics("pants01"));
    // Size zero must not stick: the next pants overwrite the width again because the whole
    // geometry is copied each time.
    EXPECT_GT(region("thigh_l_back", "default")->width, 0);
}

// A leg slot hidden during a pants change shows the new pants when it returns.
TEST_F(RigDressing, HiddenLegShowsTheNewPantsWhenItReturns) {
    // thigh_r is empty in the set-up pose, so it is shown once to get a picture with the old pants
    // before it is hidden.
    ASSERT_TRUE(skeleton().setAttachment("thigh_r", "default").ok());
    rig().display().updateWorldTransform();
    const int old = frameShown("thigh_r");
    // Frame 0 means that nothing is drawn. Without this check the test could pass although no old
    // picture had ever been made.
    ASSERT_NE(old, 0);
    ASSERT_TRUE(skeleton().setAttachment("thigh_r", "").ok());
    rig().display().updateWorldTransform();
    ASSERT_TRUE(rig().setupLegsGraphics("pants04"));
    ASSERT_TRUE(skeleton().setAttachment("thigh_r", "default").ok());
    rig().display().updateWorldTransform();
    EXPECT_EQ(frameShown("thigh_r"), frameOf("thigh_r_4.png"));
}

TEST_F(RigDressing, PantsRebuildOnlyTheLegsShowingTheirDefault) {
    frames(1);
    // The map shares ownership of the old objects and so keeps them alive. A freed object's
    // address could be used again for its replacement, and the "not equal" checks below would then
    // fail by chance.
    std::map<std::string, plat::NodePtr> before;
    for (const auto& s : skeleton().slots()) before[s.name()] = slotObject(s.name());
    ASSERT_TRUE(rig().setupLegsGraphics("pants02"));
    EXPECT_NE(slotObject("pelvis"), before["pelvis"]);
    EXPECT_NE(slotObject("thigh_l"), before["thigh_l"]);
    for (const char* s : {"torso", "head", "skateboard", "shoe_l_base", "arm_l"})
        EXPECT_EQ(slotObject(s), before[s]) << s;
}

TEST_F(RigDressing, SlotColourFromHex) {
    // Two hex digits per channel, alpha last: FF, 00, 00 and 80 give 1, 0, 0 and 128 / 255, about
    // 0.502. On the display object red, green and blue go to the fill, while alpha goes to the
    // object's own alpha.
    ASSERT_TRUE(rig().setSlotColorRgba("torso", "FF000080"));
    EXPECT_EQ(slot("torso").color, (plat::skel::Color{1, 0, 0, c(0x80)}));
    frames(1);
    EXPECT_FLOAT_EQ(slotObject("torso")->fill.g, 0);
    EXPECT_NEAR(slotObject("torso")->alpha, c(0x80), 1e-6);
}

// Head, neck, arms, shirt and shoe tints go back to the data's set-up; board and pants stay.
TEST_F(RigDressing, StopAnimationUndoesSlotSettingsOnly) {
    ASSERT_TRUE(rig().setupPersonageAppearance("skater05"));
    ASSERT_TRUE(rig().setupBoardGraphics("board03"));
    ASSERT_TRUE(rig().setupTorsoGraphics("shirt04"));
    ASSERT_TRUE(rig().setupLegsGraphics("pants05"));
    rig().switchAnimation("ride");
    frames(5);
    // The expected colour comes from the shared set-up data and not from the slot, whose colour
    // the skater's tint has already replaced.
    const auto setupShoe = skeleton().data().slots[static_cast<size_t>(skeleton().findSlotIndex("shoe_l_base"))].color;
    rig().stopAnimation();
    EXPECT_TRUE(rig().isRendering());
    EXPECT_EQ(shown("head"), "head_joe");
    EXPECT_EQ(shown("neck"), "neck_joe");
    EXPECT_EQ(shown("arm_l"), "arm_w_l");
    EXPECT_EQ(shown("torso"), "torso_2");
    EXPECT_EQ(slot("shoe_l_base").color, setupShoe);
    // Board and pants are written into attachments, which a reset of slots and bones does not
    // touch, so they outlast stopAnimation. The values above are slot settings and return to the
    // set-up pose.
    EXPECT_EQ(attachment("skateboard", "board_side")->path, "board_side3");
    EXPECT_EQ(region("pelvis", "default")->path, "pelvis_5");
    EXPECT_EQ(frameShown("pelvis"), frameOf("pelvis_5.png"));
    // The bones have to return to their set-up values too, or the rider would stay in the middle
    // of the "ride" pose.
    for (const auto& b : skeleton().bones()) {
        EXPECT_FLOAT_EQ(b.rotation, b.data().rotation) << b.name();
        EXPECT_FLOAT_EQ(b.x, b.data().x) << b.name();
    }
}

struct GearIdCase {
    const char* id;
    // No value means that the id is refused. That differs from 0, which "board00" gives as a valid
    // number.
    std::optional<int> number;
};
// The last two characters must both be digits. "board6" ends in "d6" and fails, "7" is too short,
// and "-1" and " 1" are refused although a lenient number parser would take them. What stands
// before the two digits does not matter, so "x99" and "42" pass.
const std::vector<GearIdCase> kGearIds{
    {"board06", 6}, {"pants10", 10}, {"shirt01", 1}, {"board00", 0}, {"x99", 99}, {"42", 42},
    {"", std::nullopt}, {"7", std::nullopt}, {"board6", std::nullopt}, {"boardab", std::nullopt},
    {"board-1", std::nullopt}, {"board 1", std::nullopt},
};

TEST(RigGearId, LastTwoDigits) {
    for (const auto& g : kGearIds) EXPECT_EQ(rig::parseNumFromGearId(g.id), g.number) << '"' << g.id << '"';
}

TEST_F(RigDressing, OddGearIdsChangeNothing) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(rig().setupBoardGraphics("board6"));
    EXPECT_FALSE(rig().setupTorsoGraphics(""));
    EXPECT_FALSE(rig().setupLegsGraphics("pantsXY"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, HasSubstr("\"board6\""));
    // These are the values of an undressed rig: board_side6, torso_2 and the pants whose pelvis is
    // pelvis_7. A refused id must leave them all in place.
    EXPECT_EQ(attachment("skateboard", "board_side")->path, "board_side6");
    EXPECT_EQ(shown("torso"), "torso_2");
    EXPECT_EQ(region("pelvis", "default")->path, region("pelvis", "pelvis_7")->path);
}

// Each case pairs a call that must return false with the complete text it may print, final newline
// included.
struct ErrorCase {
    const char* label;
    std::function<bool(Tovan&, plat::skel::Skeleton&)> call;
    const char* line;
};

TEST_F(RigDressing, MissingNamesStopWithTheirMessage) {
    const std::vector<ErrorCase> cases{
        {"swap, no slot", [](Tovan& r, auto&) { return r.swapAttachment("wing", "wing_1", "default"); },
         "can't find slot with name wing\n"},
        {"swap, no default",
         [](Tovan& r, auto&) { return r.swapAttachment("pelvis", "pelvis_1", "standard"); },
         "can't find attachment with name standard for slot pelvis\n"},
        {"copy, no target",
         [](Tovan& r, auto& s) { return r.copyAttachment(s.getAttachment("pelvis", "pelvis_1"), nullptr); },
         "attachTo cannot be nil.\n"},
        {"copy, no source",
         [](Tovan& r, auto& s) { return r.copyAttachment(nullptr, s.getAttachment("pelvis", "default")); },
         "attachFrom cannot be nil.\n"},
        {"tint, no slot", [](Tovan& r, auto&) { return r.setSlotColorRgba("cape", "FFFFFFFF"); },
         "Can't find slot with name: cape\n"},
        {"reinit, no slot", [](Tovan& r, auto&) { return r.reinitSlotImage("cape"); },
         "can't find slot with name cape\n"},
    };
    for (const auto& e : cases) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(e.call(rig(), skeleton())) << e.label;
        // The capture is opened and read within each round and compared as a whole, so an extra
        // line fails the case and no message reaches the next one.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), e.line) << e.label;
    }
    // The default attachment was left as it was.
    EXPECT_EQ(region("pelvis", "default")->path, region("pelvis", "pelvis_7")->path);
}

TEST_F(RigDressing, BadHexKeepsTheTint) {
    const auto before = slot("torso").color;
    testing::internal::CaptureStderr();
    // The strings are empty, two digits short, not hex in the first digit, and two digits too
    // long. Each is refused as a whole: the colour must not be changed in part by the digits that
    // could be read.
    for (const char* hex : {"", "FF0000", "GG0000FF", "FF0000FF00"}) EXPECT_FALSE(rig().setSlotColorRgba("torso", hex));
    (void)testing::internal::GetCapturedStderr();
    EXPECT_EQ(slot("torso").color, before);
}

TEST_F(RigDressing, SwapOntoAnotherDefaultName) {
    // Any attachment may serve as the target; its own name stays.
    ASSERT_TRUE(rig().swapAttachment("torso", "torso_9", "torso_1"));
    EXPECT_EQ(region("torso", "torso_1")->path, "torso_9");
    EXPECT_EQ(region("torso", "torso_1")->name(), "torso_1");
}

using RigImages = RigTest;

TEST_F(RigImages, LookupFallsThroughToNothing) {
    frames(1);
    const size_t before = rig().group()->numChildren();
    // The path is changed behind the rig's back, and the picture already built would stay.
    // reinitSlotImage makes the slot look its picture up again.
    region("torso", "torso_2")->path = "no_such_part";
    testing::internal::CaptureStderr();
    ASSERT_TRUE(rig().reinitSlotImage("torso"));
    // Several frames run so that a message repeated on each frame would show up. The exact
    // comparison below allows it once.
    frames(3);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(slotObject("torso"), nullptr);
    EXPECT_EQ(rig().group()->numChildren(), before - 1);
    EXPECT_TRUE(slotObject("head"));
    EXPECT_EQ(err, "tovan: no part sheet holds no_such_part.png; the slot draws nothing\n");
}

// The path wins when it is set, and the attachment's name stands in when it is empty. The result
// names a frame on the sheet, while a mesh gets the path of a loose image file instead.
TEST_F(RigImages, FrameNameFromPathElseName) {
    plat::skel::RegionAttachment a("head_zk");
    EXPECT_EQ(rig::PartImages::frameName(a), "head_zk.png");
    a.path = "head_zazo";
    EXPECT_EQ(rig::PartImages::frameName(a), "head_zazo.png");
    plat::skel::MeshAttachment m("hair_back_zt");
    m.path = "hair_back_zt";
    EXPECT_EQ(rig::PartImages::meshTexture(m), "spine-orlix/images/hair_back_zt.png");
}

TEST_F(RigImages, MeshGetsTheLooseTexture) {
    ASSERT_TRUE(rig().setupPersonageAppearance("skater07"));
    frames(1);
    // The cast gives null both for an empty slot and for an object that is no mesh, so one check
    // covers the two.
    auto mesh = std::dynamic_pointer_cast<plat::Mesh>(slotObject("hair_back"));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->path, "spine-orlix/images/hair_back_zt.png");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(KR_SOURCE_RESOURCES) / mesh->path));
    EXPECT_FALSE(mesh->vertices.empty());
}

TEST_F(RigImages, HalfSizeFramesAreStretchedToTheAttachment) {
    frames(1);
    auto torso = slotObject("torso");
    ASSERT_TRUE(torso);
    auto* r = region("torso", "torso_2");
    // The frame is half the drawn size; the object's scale doubles it back (bones at scale 1).
    EXPECT_NEAR(torso->width() * 2, r->width, 2);
    // A mirrored object has a negative scale, so only its size is compared.
    EXPECT_NEAR(std::abs(torso->xScale) * torso->width(), r->width, 2);
}

} // namespace
} // namespace rigtest

namespace rigtest {
namespace {

// A damaged skeleton file: the rig still exists, draws nothing, refuses to dress with a
// console line, and frames run on.
TEST(RigBadData, DamagedSkeletonLeavesAnEmptyRig) {
    // The folders are declared before the platform and the game and therefore outlive both, since
    // locals are destroyed in reverse order.
    test::TempDir resources, data;
    std::filesystem::create_directories(resources.path() / "spine-orlix");
    // The text breaks off inside a string, so it cannot be parsed. The temporary stream closes at
    // the end of this statement, so the file is fully written before the platform and the game
    // exist.
    std::ofstream(resources.path() / "spine-orlix" / "character.json") << R"({"skeleton": {"spine": "3.8)";
    plat::PlatformConfig cfg;
    cfg.resourceDir = resources.path();
    cfg.dataDir = data.path().string();
    cfg.headless = true;
    cfg.render = false;
    auto platform = plat::Platform::create(cfg);
    ASSERT_TRUE(platform);
    auto game = std::make_unique<Game>(*platform, GameConfig{});
    game->userdata = nlohmann::ordered_json::array();  // damaged too

    // Capturing starts before ensureRig so that messages printed while loading are caught as well.
    testing::internal::CaptureStderr();
    Tovan& rig = ensureRig(*game);
    // With no skeleton there is nothing to play, and the request must not be remembered:
    // lastAnimation is still empty at the end.
    rig.switchAnimation("ride");
    EXPECT_FALSE(rig.setupPersonageAppearance("skater07"));
    EXPECT_FALSE(rig.setupLegsGraphics("pants02"));
    for (int i = 0; i < 3; ++i) platform->frame();
    rig.park();  // no holder: just leaves its parent
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(rig.loaded());
    EXPECT_EQ(rig.group()->numChildren(), 0u);
    EXPECT_EQ(rig.lastAnimation(), "");
    EXPECT_THAT(err, HasSubstr("can't find slot with name hair_back"));
    EXPECT_THAT(err, HasSubstr("can't find slot with name pelvis"));
    // The game was built on the platform, so it is destroyed first.
    game.reset();
}

// A damaged part sheet: the skeleton still loads, dresses and animates; regions draw
// nothing, the mesh still draws, and the console says why once instead of once per part.
TEST(RigBadData, DamagedPartSheetSaysSoOnce) {
    test::TempDir resources, data;
    const std::filesystem::path shipped = KR_SOURCE_RESOURCES;
    std::filesystem::create_directories(resources.path() / "spine-orlix" / "sheets");
    std::filesystem::copy(shipped / "spine-orlix" / "character.json", resources.path() / "spine-orlix" / "character.json");
    // Copying a folder without options takes the files directly inside it and does not descend
    // into subfolders. The mesh texture has to come along, because the mesh is what should still
    // be drawn.
    std::filesystem::copy(shipped / "spine-orlix" / "images", resources.path() / "spine-orlix" / "images");
    // The table breaks off inside its list of frames, so the sheet is there but offers no frames.
    std::ofstream(resources.path() / "spine-orlix" / "sheets" / "spine_half_01.json") << R"({"options": {"frames": [)";
    plat::PlatformConfig cfg;
    cfg.resourceDir = resources.path();
    cfg.dataDir = data.path().string();
    cfg.headless = true;
    cfg.render = false;
    auto platform = plat::Platform::create(cfg);
    ASSERT_TRUE(platform);
    auto game = std::make_unique<Game>(*platform, GameConfig{});
    game->userdata = nlohmann::ordered_json{{"skater", "skater07"}};

    testing::internal::CaptureStderr();
    Tovan& rig = ensureRig(*game);
    rig.onHasTrick = [](bool) {};
    // Dressing works on skeleton data and does not need the pictures, so all three calls succeed.
    EXPECT_TRUE(rig.setupBoardGraphics("board03"));
    EXPECT_TRUE(rig.setupLegsGraphics("pants02"));
    EXPECT_TRUE(rig.setupPersonageAppearance("skater07"));
    // Six moves of 20 frames make 120 frames over many parts, which gives a message printed per
    // part or per frame plenty of chances to appear.
    for (const char* move : {"ride", "jump", "mid_air", "trick_flip", "landing_soft", "death_roll"}) {
        rig.switchAnimation(move);
        for (int i = 0; i < 20; ++i) platform->frame();
    }
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(rig.loaded());
    // This has to be an ASSERT, because the next line takes the first child and an empty group has
    // none.
    ASSERT_EQ(rig.group()->numChildren(), 1u);  // the dreads, a mesh with its own texture
    EXPECT_TRUE(std::dynamic_pointer_cast<plat::Mesh>(rig.group()->children().front()));
    EXPECT_THAT(err, HasSubstr("sheet table spine-orlix/sheets/spine_half_01: not valid JSON"));
    EXPECT_THAT(err, HasSubstr("tovan: part sheet spine-orlix/sheets/spine_half_01 has no frames"));
    // The message for a single part must stay away when the whole sheet has no frames, or the
    // console would fill with one line per part.
    EXPECT_EQ(err.find("no part sheet holds"), std::string::npos) << err;
    game.reset();
}

} // namespace
} // namespace rigtest
