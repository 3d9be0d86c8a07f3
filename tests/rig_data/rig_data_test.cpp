// The shipped rider rig must hold every name the game asks for, and every picture it
// names must resolve: a missing slot stops dressing, a missing frame draws nothing.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Reads the rig's skeleton, its sprite sheet table and the shop catalogue from the source
// resources and cross-checks them without starting the game. The three documents are parsed once
// for the suite into static members, and SetUp stops a test when one did not load as the expected
// kind. Lookups lead from a slot and attachment key to an image name, and from there to a frame in
// the sheet table. Catalogue ids join in through their last two digits, which number the gear
// pictures. The expected names are listed by hand, so they must be kept in step with the game.
const fs::path kResources{KR_SOURCE_RESOURCES};

// An absent file gives a null value and broken JSON a discarded one, since the false argument
// turns parse exceptions off. Neither counts as an object or an array, so both end in SetUp's
// messages and not in an exception.
json readJson(const fs::path& path) {
    std::ifstream in(path);
    if (!in) return json();
    return json::parse(in, nullptr, false);
}

// Width and height from a PNG's header chunk; {0, 0} when it is not a PNG.
std::pair<uint32_t, uint32_t> pngSize(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Twenty-four bytes reach just past the size: 8 of signature, 4 of chunk length, 4 of chunk
    // type, then the width at 16 and the height at 20. A shorter file fails the read.
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return {0, 0};
    const std::array<unsigned char, 8> magic{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(magic.begin(), magic.end(), head.begin())) return {0, 0};
    // PNG stores the high byte first, whatever the host does: 00 00 04 00 gives 4 << 8 = 1024.
    // Each byte is widened before its shift, because an unsigned char would promote to signed int,
    // where a top byte of 128 or more does not fit after shifting by 24.
    auto be32 = [&](size_t at) {
        return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) | (uint32_t{head[at + 2]} << 8) |
               uint32_t{head[at + 3]};
    };
    return {be32(16), be32(20)};
}

// "board06" gives "06" and so 6, which is why picture names carry no leading zero. The id must end
// in two digits; one shorter than two characters makes substr throw.
int gearNumber(const std::string& id) { return std::stoi(id.substr(id.size() - 2)); }

// Ties a catalogue id to the endings of attachment names. shortName completes head_ and neck_,
// while arms is a letter that several skaters share: skater01 leads to head_joe and arm_w_l.
struct SkaterLook {
    const char* id;
    const char* shortName;
    const char* arms;
};
// The order has no effect on the tests, but the size does: it is compared with the number of
// skater rows, so a new skater needs an entry here as well as a row.
constexpr std::array<SkaterLook, 7> kSkaters{{{"skater01", "joe", "w"},
                                              {"skater02", "ostro", "b"},
                                              {"skater03", "pelko", "b"},
                                              {"skater04", "dolmer", "w"},
                                              {"skater05", "zk", "b"},
                                              {"skater06", "zazo", "b"},
                                              {"skater07", "zt", "b"}}};

// Each string serves both as a slot name and as the stem of the attachments in it: pants number 7
// looks for thigh_l_7 in slot thigh_l.
const std::vector<std::string> kLegSlots{"pelvis", "thigh_l", "thigh_l_back", "leg_l", "thigh_r",
                                         "thigh_r_back", "leg_r", "thigh_bent_r", "leg_bent_r"};
// A pants number may lack a part, but never these: the legs would vanish.
const std::vector<std::string> kCoreLegSlots{"pelvis", "thigh_l", "leg_l", "thigh_r", "leg_r",
                                             "thigh_bent_r", "leg_bent_r"};
// Used from two sides: these slots must exist, and no animation may key their attachment.
const std::vector<std::string> kDressedSlots{"head", "neck", "hair_back", "torso", "shoulder_l", "arm_l",
                                             "hand_l", "shoulder_r", "arm_r", "hand_r"};

class RigData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        skeleton_ = readJson(kResources / "spine-orlix" / "character.json");
        sheet_ = readJson(kResources / "spine-orlix" / "sheets" / "spine_half_01.json");
        shop_ = readJson(kResources / "game" / "info" / "json" / "shop.json");
    }

    // A fatal failure here keeps the test body from running, so the tests can index the documents
    // without checking their top-level kind again.
    void SetUp() override {
        ASSERT_TRUE(skeleton_.is_object()) << "character.json missing or not JSON";
        ASSERT_TRUE(sheet_.is_object()) << "spine_half_01.json missing or not JSON";
        ASSERT_TRUE(shop_.is_array()) << "shop.json missing or not a JSON array";
    }

    // Looks at the first skin alone. Its attachments are nested by slot name, then by attachment
    // key.
    static const json& skin() { return skeleton_["skins"][0]["attachments"]; }

    // contains is asked first because operator[] on a const json must not be given a missing key.
    // The result points into skeleton_, so it holds as long as that document is not changed.
    static const json* attachment(const std::string& slot, const std::string& name) {
        const json& s = skin();
        if (!s.contains(slot) || !s[slot].contains(name)) return nullptr;
        return &s[slot][name];
    }

    // The key need not be the picture's name. A path wins, then a name, and the key is the last
    // resort: key "torso_3" with neither field resolves to torso_3.
    static std::string imageOf(const json& att, const std::string& key) {
        if (att.contains("path")) return att["path"].get<std::string>();
        return att.value("name", key);
    }

    // Table indexes start at 1 and the array at 0: index 1 reads frames[0], and with 10 frames
    // index 10 is the last, while 0 and 11 give nullptr. Callers pass the name without its
    // extension.
    static const json* frameOf(const std::string& image) {
        const json& index = sheet_["frameIndexesByName"];
        auto it = index.find(image + ".png");
        if (it == index.end()) return nullptr;
        const int i = it->get<int>();
        const json& frames = sheet_["options"]["frames"];
        if (i < 1 || i > static_cast<int>(frames.size())) return nullptr;
        return &frames[static_cast<size_t>(i - 1)];
    }

    static std::set<std::string> slotNames() {
        std::set<std::string> out;
        for (const auto& s : skeleton_["slots"]) out.insert(s["name"].get<std::string>());
        return out;
    }

    // Pairs each id with its abilities in file order, which the skater order check depends on.
    // Absent abilities come back as an empty string.
    static std::vector<std::pair<std::string, std::string>> shopIds(const std::string& type) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& row : shop_)
            if (row.value("type", "") == type) out.emplace_back(row["id"], row.value("abilities", ""));
        return out;
    }

    // Shared by the whole suite and not const: operator[] with a missing key would add a null
    // entry that later tests see, so ask contains first where a key may be absent.
    static inline json skeleton_;
    static inline json sheet_;
    static inline json shop_;
};

TEST_F(RigData, HoldsEverySlotAndAttachmentTheGameNames) {
    const std::set<std::string> slots = slotNames();
    std::vector<std::pair<std::string, std::string>> wanted{
        {"shoe_bent_r_base", "shoe_front_r"}, {"shoe_bent_r_over", "shoe_front_r"},
        {"shoe_l_base", "shoe_side_l"},       {"shoe_l_over", "shoe_side_l"},
        {"skateboard", "board"},              {"skateboard", "board_bottom"},
        {"skateboard", "board_side"},         {"hand_l_item", "board_bottom"},
        {"hair_back", "hair_back_zt"}};
    for (const auto& leg : kLegSlots) wanted.emplace_back(leg, "default");
    // Skater joe asks for head_joe in slot head and shoulder_w_l in slot shoulder_l. Skaters with
    // the same arms letter add the same pairs again, which merely repeats a check.
    for (const auto& s : kSkaters) {
        wanted.emplace_back("head", std::string("head_") + s.shortName);
        wanted.emplace_back("neck", std::string("neck_") + s.shortName);
        for (const char* part : {"shoulder", "arm", "hand"})
            for (const char* side : {"l", "r"})
                wanted.emplace_back(std::string(part) + "_" + side, std::string(part) + "_" + s.arms + "_" + side);
    }
    // These two are checked as slots alone; no attachment name is expected in them here.
    for (const char* extra : {"shoe_r_base", "shoe_r_over"}) EXPECT_TRUE(slots.count(extra)) << extra;
    for (const auto& name : kDressedSlots) EXPECT_TRUE(slots.count(name)) << "slot " << name;
    for (const auto& [slot, name] : wanted) {
        // The slot list and the skin are separate parts of the skeleton, so an attachment can
        // exist under a slot that was never declared. Both are asked.
        EXPECT_TRUE(slots.count(slot)) << "slot " << slot;
        EXPECT_NE(attachment(slot, name), nullptr) << slot << " / " << name;
    }
}

TEST_F(RigData, HoldsEveryAnimationTheGameRequests) {
    std::vector<std::string> names{"run", "ride", "grind_fs", "grind_bs", "grind_side", "death_roll",
                                   "shop_idle", "mid_air", "jump", "run_ride", "landing_soft",
                                   "landing_hard", "death_roll_end", "shop_cheer", "trick_imp",
                                   "trick_star", "trick_ff", "trick_bf", "trick_hf", "trick_blt",
                                   "trick_fa", "trick_fg", "trick_ds", "trick_fc", "trick_ng",
                                   "trick_tg", "trick_flip", "zt_dreads_waving", "zt_dreads_static"};
    // A board's abilities field is the name of an animation, so it joins the list. The "trick"
    // check reports a row whose field is empty or holds another kind of ability.
    for (const auto& [id, trick] : shopIds("board")) {
        EXPECT_NE(trick.find("trick"), std::string::npos) << id << " adds " << trick;
        names.push_back(trick);
    }
    const json& anims = skeleton_["animations"];
    for (const auto& n : names) EXPECT_TRUE(anims.contains(n)) << "animation " << n;
}

TEST_F(RigData, EveryCatalogueItemHasItsPictures) {
    for (const auto& [id, trick] : shopIds("board")) {
        const int n = gearNumber(id);
        // Board pictures are looked up in the sheet directly, not through an attachment: board06
        // needs board_bottom6.png and board_side6.png.
        EXPECT_NE(frameOf("board_bottom" + std::to_string(n)), nullptr) << id;
        EXPECT_NE(frameOf("board_side" + std::to_string(n)), nullptr) << id;
    }
    for (const auto& [id, ab] : shopIds("shirt")) {
        const std::string name = "torso_" + std::to_string(gearNumber(id));
        const json* att = attachment("torso", name);
        // Fatal, because the next line dereferences att.
        ASSERT_NE(att, nullptr) << id;
        EXPECT_NE(frameOf(imageOf(*att, name)), nullptr) << id;
    }
    for (const auto& [id, ab] : shopIds("pants")) {
        const int n = gearNumber(id);
        for (const auto& slot : kLegSlots) {
            const std::string name = slot + "_" + std::to_string(n);
            const json* att = attachment(slot, name);
            const bool core = std::count(kCoreLegSlots.begin(), kCoreLegSlots.end(), slot) > 0;
            if (core) {
                EXPECT_NE(att, nullptr) << id << " lacks " << name;
            }
            // An optional part may be absent, but once it has an attachment its picture must
            // exist. The guard also covers a missing core part, which was reported above without
            // stopping the test.
            if (att) {
                EXPECT_NE(frameOf(imageOf(*att, name)), nullptr) << name;
            }
        }
    }
    std::set<std::string> known;
    for (const auto& s : kSkaters) known.insert(s.id);
    for (const auto& [id, ab] : shopIds("skater")) EXPECT_TRUE(known.count(id)) << "no look for " << id;
    // The loop shows that each row has a look; with distinct ids, equal counts show that each look
    // has a row.
    EXPECT_EQ(shopIds("skater").size(), kSkaters.size());
}

TEST_F(RigData, EveryAttachmentPictureResolves) {
    const fs::path images = kResources / "spine-orlix" / "images";
    int meshes = 0;
    for (const auto& [slot, atts] : skin().items()) {
        for (const auto& [key, att] : atts.items()) {
            const std::string type = att.value("type", "region");
            const std::string image = imageOf(att, key);
            // Meshes are checked against the loose images, regions against the sheet.
            if (type == "mesh") {
                ++meshes;
                EXPECT_TRUE(fs::exists(images / (image + ".png"))) << slot << "/" << key;
                // uvs holds two numbers per vertex. Equal lengths mean that vertices holds plain
                // x, y pairs; Spine's weighted vertices take more numbers each and fail here.
                const size_t uvs = att["uvs"].size();
                EXPECT_EQ(att["vertices"].size(), uvs) << slot << "/" << key;
                EXPECT_LE(att.value("hull", 0) * 2, static_cast<int>(uvs));
                // With 8 uv numbers there are 4 vertices: index 3 gives 6 < 8 and passes, index 4
                // gives 8 and fails.
                for (const auto& t : att["triangles"]) EXPECT_LT(t.get<size_t>() * 2, uvs);
                continue;
            }
            // Stops at any other attachment type, since the frame and size checks below are meant
            // for regions.
            ASSERT_EQ(type, "region") << slot << "/" << key;
            const json* frame = frameOf(image);
            ASSERT_NE(frame, nullptr) << slot << "/" << key << " -> " << image;
            // frames are the parts at half the size they are drawn at
            EXPECT_EQ(att["width"].get<int>(), 2 * (*frame)["sourceWidth"].get<int>()) << image;
            // The source size is compared, not the frame's own, so a trimmed frame still matches:
            // a sourceHeight of 40 needs an attachment height of 80.
            EXPECT_EQ(att["height"].get<int>(), 2 * (*frame)["sourceHeight"].get<int>()) << image;
        }
    }
    // Keeps the mesh checks from passing just because no mesh was met.
    EXPECT_GE(meshes, 1);
}

TEST_F(RigData, SheetTableMatchesItsImages) {
    const json& opts = sheet_["options"];
    // The packer picks the size; both files must be the table's, the @2x twice over.
    const int w = opts["sheetContentWidth"], h = opts["sheetContentHeight"];
    // pngSize answers {0, 0} for an unreadable file, which a table of size zero would match.
    ASSERT_TRUE(w > 0 && h > 0);
    const auto uw = static_cast<uint32_t>(w), uh = static_cast<uint32_t>(h);
    const fs::path dir = kResources / "spine-orlix" / "sheets";
    EXPECT_EQ(pngSize(dir / "spine_half_01.png"), std::make_pair(uw, uh));
    EXPECT_EQ(pngSize(dir / "spine_half_01@2x.png"), std::make_pair(2 * uw, 2 * uh));

    const json& frames = opts["frames"];
    std::vector<std::string> names;
    for (const auto& [name, index] : sheet_["frameIndexesByName"].items()) names.push_back(name);
    std::sort(names.begin(), names.end());  // std::string compares bytes
    // Fatal, because the loops below use one index for both names and frames.
    ASSERT_EQ(names.size(), frames.size());
    for (size_t i = 0; i < names.size(); ++i) {
        // With equal counts this makes names and frames match one to one: the first name in byte
        // order has index 1. A new picture therefore shifts the index of each name sorted after
        // it.
        EXPECT_EQ(sheet_["frameIndexesByName"][names[i]].get<size_t>(), i + 1) << names[i];
        const json& f = frames[i];
        const int x = f["x"], y = f["y"], fw = f["width"], fh = f["height"];
        // The far edge may touch the sheet's: in a sheet 100 wide, x 90 with width 10 fits and
        // width 11 does not.
        EXPECT_TRUE(x >= 0 && y >= 0 && fw > 0 && fh > 0 && x + fw <= w && y + fh <= h) << names[i];
        // The cut-out must lie inside the untrimmed picture: sourceX 5 with width 20 needs a
        // sourceWidth of at least 25.
        EXPECT_LE(f["sourceX"].get<int>() + fw, f["sourceWidth"].get<int>()) << names[i];
        EXPECT_LE(f["sourceY"].get<int>() + fh, f["sourceHeight"].get<int>()) << names[i];
    }
    for (size_t i = 0; i < frames.size(); ++i)
        for (size_t j = i + 1; j < frames.size(); ++j) {
            const json &a = frames[i], &b = frames[j];
            // Two frames are apart when, on either axis, one ends at or before the other's start.
            // Touching is allowed: x 0 with width 10 and x 10 give 10 <= 10.
            const bool apart = a["x"].get<int>() + a["width"].get<int>() <= b["x"].get<int>() ||
                               b["x"].get<int>() + b["width"].get<int>() <= a["x"].get<int>() ||
                               a["y"].get<int>() + a["height"].get<int>() <= b["y"].get<int>() ||
                               b["y"].get<int>() + b["height"].get<int>() <= a["y"].get<int>();
            EXPECT_TRUE(apart) << names[i] << " overlaps " << names[j];
        }
}

TEST_F(RigData, SkeletonIsConsistent) {
    // The version is compared as exact text, so an export from another editor version fails here
    // even if the rest is consistent.
    EXPECT_EQ(skeleton_["skeleton"]["spine"], "3.8.99");
    std::set<std::string> bones;
    for (const auto& b : skeleton_["bones"]) {
        // Parents must be listed before their children, and a bone without a parent is accepted
        // only as the first one.
        if (b.contains("parent")) {
            EXPECT_TRUE(bones.count(b["parent"])) << b["name"] << " before its parent";
        } else {
            EXPECT_TRUE(bones.empty()) << "second root " << b["name"];
        }
        // Added after the check, so a bone that names itself as parent fails too.
        bones.insert(b["name"].get<std::string>());
    }
    for (const auto& s : skeleton_["slots"]) {
        EXPECT_TRUE(bones.count(s["bone"])) << s["name"];
        if (s.contains("attachment")) {
            EXPECT_NE(attachment(s["name"], s["attachment"]), nullptr) << s["name"] << " set-up attachment";
        }
    }
    const std::set<std::string> slots = slotNames();
    for (const auto& [name, anim] : skeleton_["animations"].items()) {
        // The empty defaults let an animation without bone or slot timelines pass through the
        // loops below.
        const json animBones = anim.value("bones", json::object());
        const json animSlots = anim.value("slots", json::object());
        for (const auto& [bone, tl] : animBones.items())
            EXPECT_TRUE(bones.count(bone)) << name << " moves unknown bone " << bone;
        for (const auto& [slot, tl] : animSlots.items()) {
            ASSERT_TRUE(slots.count(slot)) << name << " keys unknown slot " << slot;
            const json keys = tl.value("attachment", json::array());
            // A null name is a key that empties the slot, so there is no attachment to look up.
            for (const auto& key : keys)
                if (!key["name"].is_null()) {
                    EXPECT_NE(attachment(slot, key["name"]), nullptr) << name << ": " << slot << "/" << key["name"];
                }
        }
    }
}

// Dressing sets head, neck, hair, arms and shirt as slot settings and tints the shoe
// bases; a body animation that keyed them would undo the dressing. The hair runs on its
// own track, so body animations leave its bone alone and the hair ones touch nothing else.
TEST_F(RigData, AnimationsLeaveTheDressingAlone) {
    for (const auto& [name, anim] : skeleton_["animations"].items()) {
        const json slots = anim.value("slots", json::object());
        const json bones = anim.value("bones", json::object());
        // rfind starting at 0 can match only at the front, so this tests for the prefix.
        const bool hair = name.rfind("zt_dreads_", 0) == 0;
        // Just attachment keys are refused; a colour timeline on these slots would pass.
        for (const auto& dressed : kDressedSlots)
            EXPECT_FALSE(slots.contains(dressed) && slots[dressed].contains("attachment")) << name << " keys " << dressed;
        // The reverse of the slots above: here colour is refused and attachment keys pass.
        for (const char* shoe : {"shoe_bent_r_base", "shoe_l_base", "shoe_r_base"})
            EXPECT_FALSE(slots.contains(shoe) && slots[shoe].contains("color")) << name << " tints " << shoe;
        if (hair) {
            EXPECT_TRUE(slots.empty()) << name;
            for (const auto& [bone, tl] : bones.items()) EXPECT_EQ(bone, "hair") << name;
        } else {
            EXPECT_FALSE(bones.contains("hair")) << name << " moves the hair";
        }
    }
}

TEST_F(RigData, CatalogueRowsAreComplete) {
    std::vector<std::string> ids;
    for (const auto& row : shop_) {
        const std::string id = row.value("id", "");
        const std::string type = row.value("type", "");
        // Fatal, because the checks below depend on which type the row has.
        ASSERT_TRUE(type == "skater" || type == "board" || type == "shirt" || type == "pants") << id;
        // An id is its type and two digits: "shirt02" has 5 + 2 = 7 characters. gearNumber relies
        // on this form.
        EXPECT_EQ(id.size(), type.size() + 2) << id;
        EXPECT_EQ(id.rfind(type, 0), 0u) << id;
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(id[id.size() - 1])) &&
                    std::isdigit(static_cast<unsigned char>(id[id.size() - 2])))
            << id;
        // The flag is stored as text, so a JSON true does not pass.
        EXPECT_EQ(row.value("active", ""), "TRUE") << id;
        for (const char* field : {"name", "class", "detailLine1", "detailLine2", "abilities", "externalURL",
                                  "shareTitle", "shareDescription"})
            EXPECT_TRUE(row.contains(field) && row[field].is_string()) << id << " lacks " << field;
        // Skater rows need no price. The integer check comes before the comparison, so a price
        // written as text is refused.
        if (type != "skater") {
            EXPECT_TRUE(row.contains("diamonds") && row["diamonds"].is_number_integer() && row["diamonds"] > 0) << id;
        }
        if (type == "shirt" || type == "pants") {
            // Clothes have either no ability or exactly one, damage or mug, at strength 1 to 3.
            const std::string ab = row["abilities"];
            const bool ok = ab.empty() || ab == "damage=1" || ab == "damage=2" || ab == "damage=3" ||
                            ab == "mug=1" || ab == "mug=2" || ab == "mug=3";
            EXPECT_TRUE(ok) << id << ": " << ab;
        }
        ids.push_back(id);
    }
    // ownership tests look ids up inside comma-joined text: no id may hide in another
    for (const auto& a : ids)
        for (const auto& b : ids)
            if (&a != &b) {
                // The loops visit both orders of a pair. They skip an entry by its address and not
                // its text, so the same id on two rows is still caught.
                EXPECT_EQ(b.find(a), std::string::npos) << a << " inside " << b;
            }
    // File order counts: skater07 stands second, so sorting the rows by id would fail here.
    const std::vector<std::string> skaterOrder{"skater01", "skater07", "skater02", "skater03",
                                               "skater04", "skater05", "skater06"};
    std::vector<std::string> skaters;
    for (const auto& [id, ab] : shopIds("skater")) skaters.push_back(id);
    EXPECT_EQ(skaters, skaterOrder);
    // the starting gear and the login bonus board
    for (const char* id : {"board06", "board07", "shirt02", "pants07", "pants10"})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
}

}  // namespace
