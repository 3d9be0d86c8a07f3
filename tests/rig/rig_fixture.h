/*
 * Gives each rig test its own headless platform, game and rig, and lets it drive time by whole
 * frames. A test requests animations through rig(), advances with runSeconds or frames, then reads
 * the outcome back from the skeleton, the animation state or the recorded trick reports. Nothing
 * moves between those calls, so a result can be checked at an exact frame. The game refers to the
 * platform and the rig is reached through the game, which fixes the order of building and
 * teardown.
 */
#pragma once
// A bare game (no boot, no screens) on the virtual clock with the shipped rider rig.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/shapes.h"
#include "platform/runtime/platform.h"
#include "src/game/sheets/sheet_table.h"
#include "src/main/game.h"
#include "src/rig/tovan.h"
#include "tests/support/harness.h"

namespace rigtest {

class RigTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::PlatformConfig cfg;
        cfg.resourceDir = KR_SOURCE_RESOURCES;
        cfg.dataDir = dir_.path().string();
        cfg.headless = true;
        cfg.render = false;
        cfg.windowWidth = 1024;
        cfg.windowHeight = 768;
        platform_ = plat::Platform::create(cfg);
        // A fatal failure here ends SetUp and skips the test body; TearDown still runs and copes
        // with the pointers left null.
        ASSERT_TRUE(platform_);
        game_ = std::make_unique<Game>(*platform_, GameConfig{});
        // The holder and the skater record are in place before ensureRig runs. The hidden holder
        // is also where a parked rig's group goes.
        game_->spineHolder = std::make_shared<plat::Group>();
        game_->spineHolder->visible = false;
        game_->userdata = nlohmann::ordered_json{{"skater", "skater01"}};
        rig_ = &ensureRig(*game_);
        rig_->onHasTrick = [this](bool on) { trick_.push_back(on); };
    }
    void TearDown() override {
        // The game holds a reference to the platform, so it has to go first.
        game_.reset();
        platform_.reset();
    }

    Tovan& rig() { return *rig_; }
    Game& game() { return *game_; }
    plat::Platform& platform() { return *platform_; }
    plat::skel::Skeleton& skeleton() { return rig_->skeleton(); }

    // Whole frames covering the time (the clock moves 1/60 s per frame).
    void runSeconds(double seconds) {
        // Rounds up to whole frames: 0.51 s is 30.6 frames and runs 31. The small subtraction
        // keeps floating-point noise just above a whole number from adding a frame.
        const int frames = static_cast<int>(std::ceil(seconds * 60.0 - 1e-6));
        for (int i = 0; i < frames; ++i) platform_->frame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) platform_->frame();
    }

    // A missing slot fails the test but still returns a usable empty slot, so the caller's next
    // call does not crash.
    const plat::skel::Slot& slot(const std::string& name) {
        const auto* s = skeleton().findSlot(name);
        EXPECT_NE(s, nullptr) << name;
        // Static, because a reference to the empty slot leaves this function.
        static const plat::skel::SlotData none{};
        static const plat::skel::Slot empty(none);
        return s ? *s : empty;
    }
    // The name of what the slot shows, "" when empty.
    std::string shown(const std::string& slotName) {
        const auto* a = slot(slotName).attachment();
        return a ? a->name() : std::string();
    }
    plat::skel::Attachment* attachment(const std::string& slotName, const std::string& name) {
        return skeleton().getAttachment(slotName, name);
    }
    plat::skel::RegionAttachment* region(const std::string& slotName, const std::string& name) {
        return plat::skel::asRegion(attachment(slotName, name));
    }
    plat::NodePtr slotObject(const std::string& slotName) {
        return rig_->display().renderer().slotObject(skeleton().findSlotIndex(slotName));
    }
    // Sheet frame number of a part picture ("board_bottom6.png"), 0 when the sheet lacks it.
    int frameOf(const std::string& fileName) {
        // Loaded on the first call and shared by the later ones in the process.
        static const game::SheetTable table =
            game::SheetTable::load(KR_SOURCE_RESOURCES, "spine-orlix/sheets/spine_half_01");
        return table.getFrameIndexByName(fileName).value_or(0);
    }
    // Gives 0 when the slot has no object or shows something other than a sheet picture.
    int frameShown(const std::string& slotName) {
        auto image = std::dynamic_pointer_cast<plat::SheetImage>(slotObject(slotName));
        return image ? image->frameNumber : 0;
    }
    // Track 0 carries the body; an empty track gives "".
    std::string bodyAnimation() {
        const auto* e = rig_->state().getCurrent(0);
        return e ? e->animationName() : std::string();
    }
    float duration(const std::string& animation) {
        const auto* a = skeleton().data().findAnimation(animation);
        return a ? a->duration() : 0.0f;
    }

    std::vector<bool> trick_;  // every trick-flag report, in order

private:
    // Declared first and so destroyed last, after the platform that uses the directory.
    test::TempDir dir_;
    std::unique_ptr<plat::Platform> platform_;
    std::unique_ptr<Game> game_;
    // Not owned; valid until TearDown resets the game.
    Tovan* rig_ = nullptr;
};

} // namespace rigtest
