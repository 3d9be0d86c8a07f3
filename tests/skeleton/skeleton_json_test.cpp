/*
 * Feeds skeleton JSON to the reader and checks what it refuses, with which message, and what it
 * fills in when optional parts are left out. Small builders wrap a fragment in an otherwise valid
 * document, so that a refusal comes from the fragment and not from its surroundings. Further tests
 * cover size limits, console output and unreadable files. The last one loads the real character,
 * plays every animation through and checks the resulting positions, so it covers playback and
 * drawing as well as reading.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_json.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "tests/skeleton/skeleton_fixture.h"

using namespace plat::skel;

namespace {

// A valid skeleton around the given sections (each a JSON member list without braces).
std::string withBones(const std::string& bones) { return R"({"bones": )" + bones + "}"; }
// The fixed part gives the cases known indices: bones root 0 and hip 1, slots "s" 0 and "t" 1. So
// bone index 5 is out of range and 1 is valid. The comma is added only when something follows,
// since JSON allows no trailing comma.
std::string rig(const std::string& extra) {
    return R"({"bones": [{"name": "root"}, {"name": "hip", "parent": "root"}],
               "slots": [{"name": "s", "bone": "hip"}, {"name": "t", "bone": "root"}])" +
           (extra.empty() ? "" : ", " + extra) + "}";
}
// The fields are those that follow "type" inside one attachment "m" on slot "s". The closing
// braces end the attachment, the slot, the attachment map and the skin, in that order.
std::string mesh(const std::string& fields) {
    return rig(R"("skins": [{"name": "default", "attachments": {"s": {"m": {"type": "mesh", )" + fields + "}}}}]");
}
// The body is the whole value of an animation "x", braces included, so a case can also pass
// something that is not an object.
std::string anim(const std::string& body) { return rig(R"("animations": {"x": )" + body + "}"); }

TEST(SkelJson, HostileInputsFailWithAClearMessage) {
    struct Case {
        std::string json;
        const char* message; // part of the expected message
    };
    // The brackets balance, so this is well-formed JSON and has to be refused for its depth alone.
    // A parser that calls itself for each level could run out of stack here.
    const std::string deep = R"({"bones": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    std::string manyBones = R"([{"name": "b0"})";
    // With b0 this makes 10001 bones. The names all differ, so the count is what fails and not the
    // check for duplicates.
    for (int i = 1; i <= 10000; ++i) manyBones += R"(, {"name": "b)" + std::to_string(i) + "\"}";
    manyBones += "]";

    // Each case should break one rule, so that its message shows which check refused it. Cases
    // with slots under withBones close the bone array themselves and carry on with the next
    // member. A mesh whose "vertices" differ in length from its "uvs" is read as weighted: [2, 1,
    // 0, 0, 1] announces two bones but holds one, so the data ends inside the vertex. In the draw
    // order, moving "s" by 1 and "t" by 0 sends both to place 1, which cannot be met.
    const Case cases[] = {
        {"", "not valid JSON"},
        {"{\"bones\": [", "not valid JSON"},
        {R"({"bones": [{"name": "a", "x": NaN}]})", "not valid JSON"},
        {"[1, 2]", "top level is not an object"},
        {"{}", "no \"bones\""},
        {R"({"bones": []})", "no \"bones\""},
        {R"({"bones": {"name": "a"}})", "\"bones\" is not an array"},
        {deep, "nested too deeply"},
        // bone hierarchy
        {withBones(R"([{"name": "a"}, {"name": "b", "parent": "zzz"}])"), "parent \"zzz\" does not exist"},
        {withBones(R"([{"name": "r"}, {"name": "b", "parent": "c"}, {"name": "c", "parent": "r"}])"), "must come before it"},
        {withBones(R"([{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}])"), "must come before it"},
        {withBones(R"([{"name": "a", "parent": "a"}])"), "its own parent"},
        {withBones(R"([{"name": "a"}, {"name": "a"}])"), "defined twice"},
        {withBones(R"([{"x": 1}])"), "has no \"name\""},
        {withBones(R"([{"name": 7}])"), "\"name\" is not text"},
        {withBones(R"([17])"), "is not an object"},
        {withBones(manyBones), "too many bones"},
        // numbers
        {withBones(R"([{"name": "a", "x": "5"}])"), "\"x\" is not a number"},
        {withBones(R"([{"name": "a", "rotation": true}])"), "\"rotation\" is not a number"},
        {withBones(R"([{"name": "a", "y": 1e300}])"), "out of range"},
        {withBones(R"([{"name": "a", "scaleX": -1e400}])"), ""},
        {withBones(R"([{"name": "a", "transform": "wobbly"}])"), "unknown \"transform\""},
        // slots
        {withBones(R"([{"name": "a"}], "slots": [{"name": "s", "bone": "nope"}])"), "bone \"nope\" does not exist"},
        {withBones(R"([{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "GG0000FF"}])"), "not a colour"},
        {withBones(R"([{"name": "a"}], "slots": [{"name": "s", "bone": "a", "blend": "glow"}])"), "unknown \"blend\""},
        {withBones(R"([{"name": "a"}], "slots": [{"name": "s", "bone": "a"}, {"name": "s", "bone": "a"}])"), "defined twice"},
        {withBones(R"([{"name": "a"}], "slots": "all")"), "\"slots\" is not an array"},
        // skins and attachments
        {rig(R"("skins": [{"name": "default", "attachments": {"ghost": {"a": {}}}}])"), "slot \"ghost\" does not exist"},
        {rig(R"("skins": [{"name": "default", "attachments": {"s": {"a": {"type": "sprite"}}}}])"), "unknown \"type\""},
        {rig(R"("skins": [{"name": "default", "attachments": {"s": {"a": {"width": [1]}}}}])"), "not a number"},
        {rig(R"("skins": [{"name": "k"}, {"name": "k"}])"), "defined twice"},
        {rig(R"("skins": {"default": {}})"), "\"skins\" is not an array"},
        {mesh(R"("uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 3], "vertices": [0, 0, 1, 0, 0, 1])"), "triangle index"},
        {mesh(R"("uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, -1], "vertices": [0, 0, 1, 0, 0, 1])"), "triangle index"},
        {mesh(R"("uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1], "vertices": [0, 0, 1, 0, 0, 1])"), "multiple of 3"},
        {mesh(R"("uvs": [0, 0, 1], "triangles": [], "vertices": [0, 0, 1])"), "odd count"},
        {mesh(R"("triangles": [], "vertices": [])"), "needs \"uvs\""},
        {mesh(R"("uvs": [0, 0], "triangles": [0, 0, 0], "vertices": [1, 5, 0, 0, 1])"), "bone index"},
        {mesh(R"("uvs": [0, 0], "triangles": [0, 0, 0], "vertices": [1, 1.5, 0, 0, 1])"), "bone index"},
        {mesh(R"("uvs": [0, 0], "triangles": [0, 0, 0], "vertices": [2, 1, 0, 0, 1])"), "ends inside vertex"},
        {mesh(R"("uvs": [0, 0], "triangles": [0, 0, 0], "vertices": [99999, 1, 0, 0])"), "bone count"},
        {mesh(R"("uvs": [0, 0, 1, 1], "triangles": [0, 1, 1], "vertices": [1, 1, 0, 0, 1])"), "ends before vertex"},
        {mesh(R"("uvs": [0, 0], "triangles": [0, 0, 0], "vertices": [1, 1, 0, 0, 1, 7])"), "past the last vertex"},
        {mesh(R"("uvs": [0, 0], "triangles": [0, 0, 0], "vertices": [0, 0], "hull": 9)"), "\"hull\""},
        {mesh(R"("uvs": [0, "a"], "triangles": [0, 0, 0], "vertices": [0, 0])"), "not a number"},
        // animations
        {anim(R"({"bones": {"tail": {"rotate": [{"angle": 1}]}}})"), "bone \"tail\" does not exist"},
        {anim(R"({"bones": {"hip": {"wiggle": [{"time": 0}]}}})"), "not a bone timeline"},
        {anim(R"({"bones": {"hip": {"rotate": {"time": 0}}}})"), "is not an array"},
        {anim(R"({"bones": {"hip": {"rotate": [5]}}})"), "is not an object"},
        {anim(R"({"bones": {"hip": {"rotate": [{"time": 1}, {"time": 0.5}]}}})"), "goes back"},
        {anim(R"({"bones": {"hip": {"rotate": [{"time": -1}]}}})"), "negative"},
        {anim(R"({"bones": {"hip": {"rotate": [{"time": 0, "curve": "bouncy"}]}}})"), "unknown \"curve\""},
        {anim(R"({"bones": {"hip": {"rotate": [{"time": 0, "curve": {"a": 1}}]}}})"), "neither \"stepped\" nor a bezier"},
        {anim(R"({"bones": {"hip": {"translate": [{"time": 0, "x": 1e7}]}}})"), "out of range"},
        {anim(R"({"slots": {"ghost": {"color": [{"time": 0}]}}})"), "slot \"ghost\" does not exist"},
        {anim(R"({"slots": {"s": {"blink": [{"time": 0}]}}})"), "not a slot timeline"},
        {anim(R"({"slots": {"s": {"attachment": [{"time": 0, "name": 3}]}}})"), "\"name\" is not text"},
        {anim(R"({"slots": {"s": {"color": [{"time": 0, "color": "12"}]}}})"), "not a colour"},
        {anim(R"({"drawOrder": [{"offsets": [{"slot": "ghost", "offset": 1}]}]})"), "slot \"ghost\" does not exist"},
        {anim(R"({"drawOrder": [{"offsets": [{"slot": "s", "offset": 5}]}]})"), "offset"},
        {anim(R"({"drawOrder": [{"offsets": [{"slot": "t", "offset": -1}, {"slot": "s", "offset": 1}]}]})"), "not in slot order"},
        {anim(R"({"drawOrder": [{"offsets": [{"slot": "s", "offset": 1}, {"slot": "t", "offset": 0}]}]})"), "out of place"},
        {anim(R"({"drawOrder": [{"offsets": [{"slot": "s", "offset": 0.5}]}]})"), "offset"},
        {anim("[]"), "is not an object"},
        {rig(R"("animations": [])"), "\"animations\" is not an object"},
    };
    for (const auto& c : cases) {
        auto result = readSkeletonData(c.json);
        // Some inputs run to hundreds of thousands of characters, so a failure prints just the
        // start.
        const std::string shown = c.json.substr(0, 160);
        // Stops the test at the first input that is accepted, because the next check reads the
        // error, which a successful result does not have.
        ASSERT_FALSE(result.ok()) << shown;
        EXPECT_NE(result.error().find(c.message), std::string::npos) << "got: " << result.error() << "\nfor: " << shown;
    }
}

TEST(SkelJson, LimitsCapSizesBeforeWorkIsDone) {
    SkeletonLimits small;
    // The mesh below has three vertices, one more than allowed, and is otherwise valid.
    small.maxVertices = 2;
    auto meshResult = readSkeletonData(mesh(R"("uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2], "vertices": [0, 0, 1, 0, 0, 1])"), small);
    ASSERT_FALSE(meshResult.ok());
    EXPECT_NE(meshResult.error().find("too many mesh vertices"), std::string::npos);

    SkeletonLimits tiny;
    tiny.maxFileBytes = 64;
    EXPECT_FALSE(readSkeletonData(skeltest::kFixture, tiny).ok());

    SkeletonLimits fewKeys;
    fewKeys.maxKeys = 3;
    // Each timeline has two keys, which is within the limit of 3, but together they have four. The
    // limit must therefore count over the whole file and not per timeline. The keys without a time
    // start at 0, so the times still run forward.
    auto keys = readSkeletonData(anim(R"({"bones": {"hip": {"rotate": [{}, {"time": 1}], "scale": [{}, {"time": 1}]}}})"), fewKeys);
    ASSERT_FALSE(keys.ok());
    EXPECT_NE(keys.error().find("too many keys"), std::string::npos);
}

TEST(SkelJson, AFailureWritesOneConsoleLine) {
    // Capturing has to start before the call and ends when the text is fetched, so each read below
    // gets a capture of its own.
    testing::internal::CaptureStderr();
    auto result = readSkeletonData(withBones(R"([{"name": "a", "parent": "b"}])"));
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(result.ok());
    // Counting line ends catches both a second message and one that is broken over several lines.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
    EXPECT_NE(out.find("parent \"b\""), std::string::npos);

    testing::internal::CaptureStderr();
    EXPECT_TRUE(readSkeletonData(skeltest::kFixture).ok());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(SkelJson, MissingOrUnreadableFilesFail) {
    auto missing = readSkeletonDataFile("no/such/dir/character.json");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("cannot be read"), std::string::npos);
    // The path exists, so a check for existence alone would let it through. On some systems a
    // directory can even be opened, and only reading from it fails.
    const auto dir = std::filesystem::temp_directory_path();
    EXPECT_FALSE(readSkeletonDataFile(dir).ok()); // a directory
}

TEST(SkelJson, OptionalSectionsAndDefaultsLoad) {
    auto result = readSkeletonData(withBones(R"([{"name": "only"}])"));
    ASSERT_TRUE(result.ok()) << result.error();
    const SkeletonData& data = *result.value();
    EXPECT_EQ(data.bones.size(), 1u);
    EXPECT_TRUE(data.slots.empty());
    // Without skins there is no default skin, and users of the data must expect null here.
    EXPECT_EQ(data.defaultSkin, nullptr);
    EXPECT_FLOAT_EQ(data.bones[0].scaleX, 1);
    // Building and updating a skeleton shows that one bone with no slots and no skin is enough to
    // run on.
    Skeleton skeleton(result.value());
    skeleton.updateWorldTransform();

    auto fixture = skeltest::loadFixture();
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(fixture->hash, "fixture");
    EXPECT_EQ(fixture->version, "3.8.99");
    EXPECT_FLOAT_EQ(fixture->height, 200);
    // The key "torso_alt" and the path "torso_b" differ, so this tells whether the path was taken
    // from its own field. The fist below has no such field and falls back to its name.
    auto* alt = asRegion(fixture->defaultSkin->getAttachment(fixture->findSlotIndex("body"), "torso_alt"));
    ASSERT_NE(alt, nullptr);
    EXPECT_EQ(alt->path, "torso_b");
    auto* fist = asRegion(fixture->defaultSkin->getAttachment(fixture->findSlotIndex("front"), "fist"));
    ASSERT_NE(fist, nullptr);
    EXPECT_EQ(fist->path, "fist"); // no path: the name
    EXPECT_FLOAT_EQ(fist->scaleX, 1);
}

// The rider's skeleton as shipped: loads, and poses and animates cleanly.
TEST(SkelJson, ShippedCharacterLoads) {
    const auto path = std::filesystem::path(KR_SOURCE_RESOURCES) / "spine-orlix" / "character.json";
    // The character is optional in a source tree, so its absence skips the test, while a file that
    // is present must load.
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no shipped character yet";
    auto result = readSkeletonDataFile(path);
    ASSERT_TRUE(result.ok()) << result.error();
    auto data = result.value();
    EXPECT_FALSE(data->bones.empty());
    EXPECT_FALSE(data->slots.empty());
    ASSERT_NE(data->defaultSkin, nullptr);
    Skeleton skeleton(data);
    auto mixes = std::make_shared<AnimationStateData>(data);
    AnimationState state(mixes);
    for (const auto& animation : data->animations) {
        // One state and one skeleton serve all animations without a reset, so each starts from the
        // pose the last one left behind.
        ASSERT_TRUE(state.setAnimation(0, animation.name(), false).ok());
        for (int frame = 0; frame < 10; ++frame) {
            // Ten steps of a ninth of the duration reach the end at about the ninth and go past it
            // with the tenth, so the time beyond the last key is posed as well. Time moves first,
            // then the local pose, then the world transform that is built from it.
            state.update(animation.duration() / 9);
            state.apply(skeleton);
            skeleton.updateWorldTransform();
        }
        // Children build on their parent's world transform, so one bad value can spread down the
        // chain. All bones are checked, but only after the last frame of each animation.
        for (const auto& bone : skeleton.bones()) {
            ASSERT_TRUE(std::isfinite(bone.worldX) && std::isfinite(bone.worldY)) << animation.name();
        }
    }

    // Drawn the right way up: the head above the board on a y-down screen.
    DisplaySkeleton character(data);
    // This object has a skeleton of its own, untouched by the animations above, so the set-up pose
    // is what gets measured. The transform is updated before the positions of the slot objects are
    // read.
    character.updateWorldTransform();
    const auto head = character.renderer().slotObject(character.skeleton().findSlotIndex("head"));
    const auto board = character.renderer().slotObject(character.skeleton().findSlotIndex("skateboard"));
    ASSERT_NE(head, nullptr);
    ASSERT_NE(board, nullptr);
    // With y growing downwards the smaller value is higher up. The margin of 100 keeps a nearly
    // flat or collapsed figure from passing.
    EXPECT_LT(head->y, board->y - 100);
}

} // namespace
