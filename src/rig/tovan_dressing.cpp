// Dressing: the skater's head, arms and shoe tint, and the equipped board, shirt and pants.
#include <array>
#include <string>
#include <string_view>

#include "platform/skeleton/color.h"
#include "src/main/game.h"
#include "src/rig/tovan.h"

namespace {

using plat::skel::Attachment;
using plat::skel::RegionAttachment;

// One skater's attachment names. arms is the letter set between part and side, as in "hand_w_l";
// shoeTint is read as RRGGBBAA.
struct SkaterLook {
    std::string_view id, head, neck, arms, shoeTint;
};
constexpr std::array<SkaterLook, 7> kSkaters{{
    {"skater01", "head_joe", "neck_joe", "w", "968381FF"},
    {"skater02", "head_ostro", "neck_ostro", "b", "F55151FF"},
    {"skater03", "head_pelko", "neck_pelko", "b", "CC8AC8FF"},
    {"skater04", "head_dolmer", "neck_dolmer", "w", "5065C4FF"},
    {"skater05", "head_zk", "neck_zk", "b", "51AB5AFF"},
    {"skater06", "head_zazo", "neck_zazo", "b", "BFA94EFF"},
    {"skater07", "head_zt", "neck_zt", "b", "FFCF00FF"},
}};

// Only the base layer of each shoe takes the skater's colour; the "_over" details keep theirs.
constexpr std::array<std::string_view, 3> kShoeBaseSlots{"shoe_bent_r_base", "shoe_l_base", "shoe_r_base"};
constexpr std::array<std::string_view, 3> kArmParts{"shoulder_", "arm_", "hand_"};
// The pants live inside each of these slots' "default" attachment.
constexpr std::array<std::string_view, 9> kLegSlots{"pelvis", "thigh_l",      "thigh_l_back", "leg_l",     "thigh_r",
                                                   "thigh_r_back", "leg_r", "thigh_bent_r", "leg_bent_r"};

std::string slotMissing(std::string_view slot) { return "can't find slot with name " + std::string(slot); }
std::string attachmentMissing(std::string_view attachment, std::string_view slot) {
    return "can't find attachment with name " + std::string(attachment) + " for slot " + std::string(slot);
}

} // namespace

namespace rig {

// Only the last two characters count: "board106" gives 0 * 10 + 6 = 6, and "x7" gives nothing
// because 'x' is no digit. The length check comes first, since size() - 2 would wrap round on a
// shorter id.
std::optional<int> parseNumFromGearId(std::string_view id) {
    if (id.size() < 2) return std::nullopt;
    const char tens = id[id.size() - 2], ones = id[id.size() - 1];
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return std::nullopt;
    return (tens - '0') * 10 + (ones - '0');
}

} // namespace rig

namespace {

// The gear number, or one console line when the id carries none.
std::optional<int> gearNumber(Game& game, std::string_view id) {
    auto n = rig::parseNumFromGearId(id);
    if (!n) game.log("tovan: gear id \"" + std::string(id) + "\" does not end in a two-digit number; not dressed");
    return n;
}

} // namespace

// Whatever a dressing call changed, the part pictures held follow it.
struct Tovan::KeepShown {
    // The work sits in the destructor so that it runs on every return, including a failure halfway
    // through that has already changed some slots. The guard must be a named local: a temporary
    // would be destroyed at once, before the dressing.
    Tovan& rig;
    ~KeepShown() { rig.keepShownFrames(); }
};

// Fails only when the slot is missing. An attachment the slot lacks is logged, yet the call still
// returns true; an empty name empties the slot on purpose and logs nothing.
bool Tovan::setSlotAttachment(std::string_view slotName, std::string_view attachmentName) {
    const int index = skeleton().findSlotIndex(slotName);
    if (index < 0) return fail(slotMissing(slotName));
    // The runtime empties a slot asked for an attachment it lacks; say so, it is a data fault.
    if (!attachmentName.empty() && !skeleton().getAttachment(index, attachmentName))
        game_.log("tovan: " + attachmentMissing(attachmentName, slotName) + "; the slot is left empty");
    (void)skeleton().setAttachment(slotName, attachmentName);
    return true;
}

bool Tovan::setupPersonageAppearance(std::string_view skaterId) {
    const KeepShown keep{*this};
    // Emptied for whatever id comes in, so skater07's back hair does not stay on the next skater.
    if (!setSlotAttachment("hair_back", "")) return false;
    const SkaterLook* look = nullptr;
    for (const auto& s : kSkaters)
        if (s.id == skaterId) look = &s;
    // An id outside the table counts as success: the back hair is gone, while head, arms and shoes
    // stay as they were.
    if (!look) return true;
    const bool zt = look->id == "skater07";

    if (!setSlotAttachment("head", look->head) || !setSlotAttachment("neck", look->neck)) return false;
    if (zt && !setSlotAttachment("hair_back", "hair_back_zt")) return false;
    for (const auto slot : kShoeBaseSlots)
        if (!setSlotColorRgba(slot, look->shoeTint)) return false;
    for (const char* side : {"_l", "_r"})
        for (const auto part : kArmParts) {
            // The slot name drops the part's trailing underscore and the attachment name keeps it:
            // "shoulder_" with side "_l" and arms "w" gives slot "shoulder_l" and attachment
            // "shoulder_w_l".
            const std::string slot = std::string(part.substr(0, part.size() - 1)) + side;
            if (!setSlotAttachment(slot, std::string(part) + std::string(look->arms) + side)) return false;
        }
    // switchAnimation starts the waving hair only on a new "ride" request, so dressing starts it
    // here as well. A failure is logged by playOnTrack and does not undo the dressing.
    if (zt) (void)playOnTrack(1, "zt_dreads_waving", true);
    return true;
}

bool Tovan::setupBoardGraphics(std::string_view boardId) {
    const KeepShown keep{*this};
    const auto n = gearNumber(game_, boardId);
    if (!n) return false;
    struct Target {
        const char* slot;
        const char* attachment;
        const char* image;
    };
    // The "skateboard" slot has two attachments to repaint, bottom and side, but one rebuild at
    // the end serves both because the cached object is dropped by slot.
    constexpr Target targets[] = {{"hand_l_item", "board_bottom", "board_bottom"},
                                  {"skateboard", "board_bottom", "board_bottom"},
                                  {"skateboard", "board_side", "board_side"}};
    for (const auto& t : targets) {
        const int index = skeleton().findSlotIndex(t.slot);
        if (index < 0) return fail(slotMissing(t.slot));
        Attachment* attachment = skeleton().getAttachment(index, t.attachment);
        if (!attachment) return fail(attachmentMissing(t.attachment, t.slot));
        // In place: every animation and the set-up pose show the equipped board from now on.
        attachment->path = t.image + std::to_string(*n);
    }
    // A new path alone does not change a display object that is already built, so both slots are
    // rebuilt once all the paths are set.
    return reinitSlotImage("hand_l_item") && reinitSlotImage("skateboard");
}

bool Tovan::setupTorsoGraphics(std::string_view shirtId) {
    const KeepShown keep{*this};
    const auto n = gearNumber(game_, shirtId);
    // Without a number the slot is not touched. "shirt03" would ask for "torso_3"; if the slot
    // lacks that attachment it ends up empty and the call still returns true.
    return n && setSlotAttachment("torso", "torso_" + std::to_string(*n));
}

bool Tovan::setupLegsGraphics(std::string_view pantsId) {
    const KeepShown keep{*this};
    const auto n = gearNumber(game_, pantsId);
    if (!n) return false;
    // For number 6 the slot "thigh_l_back" looks for "thigh_l_back_6" and takes its look into
    // "default". Animations that switch the slot to "default" therefore show the pants worn. A
    // failure stops the loop, and the slots before it keep the new look.
    for (const auto slot : kLegSlots)
        if (!swapAttachment(slot, std::string(slot) + "_" + std::to_string(*n), "default")) return false;
    return true;
}

bool Tovan::swapAttachment(std::string_view slotName, std::string_view gearName, std::string_view defaultName) {
    const int index = skeleton().findSlotIndex(slotName);
    if (index < 0) return fail(slotMissing(slotName));
    Attachment* target = skeleton().getAttachment(index, defaultName);
    if (!target) return fail(attachmentMissing(defaultName, slotName));
    if (Attachment* gear = skeleton().getAttachment(index, gearName)) {
        if (!copyAttachment(gear, target)) return false;
    } else if (auto* region = plat::skel::asRegion(target)) {
        // Pants without this part: it vanishes.
        region->width = region->height = 0;
        // The corner offsets are derived from width and height, so they must be recomputed or the
        // old quad would remain. A later copy writes both sizes again, which brings the part back
        // with other pants.
        region->updateOffset();
    }
    const Attachment* shown = skeleton().slots()[static_cast<size_t>(index)].attachment();
    // A hidden slot may still hold the old look of its default in the cache; reinit drops it.
    if (!shown || shown->name() == defaultName) return reinitSlotImage(slotName);
    return true;
}

bool Tovan::copyAttachment(const Attachment* attachFrom, Attachment* attachTo) {
    if (!attachTo) return fail("attachTo cannot be nil.");
    if (!attachFrom) return fail("attachFrom cannot be nil.");
    const auto* from = dynamic_cast<const RegionAttachment*>(attachFrom);
    auto* to = plat::skel::asRegion(attachTo);
    if (!from || !to)
        return fail("tovan: copyAttachment copies region attachments only (" + attachFrom->name() + " onto " +
                    attachTo->name() + ")");
    // The name is left out of the copy: the target must still be found as "default" the next time
    // gear is swapped.
    to->x = from->x;
    to->y = from->y;
    to->rotation = from->rotation;
    to->scaleX = from->scaleX;
    to->scaleY = from->scaleY;
    to->width = from->width;
    to->height = from->height;
    to->offset = from->offset;
    to->uvs = from->uvs;
    to->color = from->color;
    to->path = from->path;
    to->rendererObject = from->rendererObject;
    to->regionOffsetX = from->regionOffsetX;
    to->regionOffsetY = from->regionOffsetY;
    to->regionWidth = from->regionWidth;
    to->regionHeight = from->regionHeight;
    to->regionOriginalWidth = from->regionOriginalWidth;
    to->regionOriginalHeight = from->regionOriginalHeight;
    // Comes last because it works the corners out from the placement and size fields set above.
    to->updateOffset();
    return true;
}

bool Tovan::setSlotColorRgba(std::string_view slotName, std::string_view hex) {
    plat::skel::Slot* slot = skeleton().findSlot(slotName);
    if (!slot) return fail("Can't find slot with name: " + std::string(slotName));
    // The length is checked first, so a colour without its alpha, such as "968381", is refused
    // instead of parsed. The tint belongs to the slot and colours whichever attachment it shows.
    const auto color = hex.size() == 8 ? plat::skel::parseHexColor(hex) : std::nullopt;
    if (!color) return fail("tovan: \"" + std::string(hex) + "\" is no RRGGBBAA colour; slot " +
                            std::string(slotName) + " keeps its tint");
    slot->setColor(color->r, color->g, color->b, color->a);
    return true;
}

bool Tovan::reinitSlotImage(std::string_view slotName) {
    const int index = skeleton().findSlotIndex(slotName);
    if (index < 0) return fail(slotMissing(slotName));
    // Also for a slot that shows nothing now: its cached object may be of the attachment's
    // old image and would come back with it. Nothing is rebuilt until it shows again.
    display_.renderer().clearSlot(index);
    // Updating here brings the new image up within this call, even while rendering is stopped and
    // no frame listener would do it.
    if (skeleton().slots()[static_cast<size_t>(index)].attachment()) display_.updateWorldTransform();
    return true;
}
