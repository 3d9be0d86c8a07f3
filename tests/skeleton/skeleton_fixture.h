/*
 * Holds one small skeleton as JSON text and parses it for the tests that share it. Keyed values
 * are relative to the set-up pose, so tests add them to it, or multiply for scale: "a" holds the
 * arm at its set-up 30 and "b" at 130, which lets a mix weight be read off as (arm - 30) / 100.
 * The mesh is weighted: each vertex is a bone count followed by bone index, x, y and weight for
 * each bone, so its second vertex is shared by bones 1 and 2, half each. The tests hard-code
 * results from these numbers, so a changed key, slot order or set-up value must be followed there.
 */
#pragma once
#include <memory>

#include <gtest/gtest.h>

#include "platform/skeleton/skeleton_json.h"

namespace skeltest {

// A small rig: a hip scaled by 2 and turned up, an arm with shear on it, a hand with
// a squashed y axis, four slots (one weighted mesh) and short animations per feature.
inline constexpr const char* kFixture = R"json({
  "skeleton": {"hash": "fixture", "spine": "3.8.99", "width": 100, "height": 200, "images": "./"},
  "bones": [
    {"name": "root"},
    {"name": "hip", "parent": "root", "x": 10, "y": 5, "rotation": 90, "scaleX": 2, "scaleY": 2},
    {"name": "arm", "parent": "hip", "length": 12, "x": 20, "rotation": 30, "shearX": 15},
    {"name": "hand", "parent": "arm", "x": 4, "scaleY": 0.5, "transform": "noScale"}
  ],
  "slots": [
    {"name": "back", "bone": "root", "attachment": "shadow", "blend": "multiply"},
    {"name": "body", "bone": "hip", "color": "FF000080", "attachment": "torso"},
    {"name": "front", "bone": "arm", "attachment": "fist"},
    {"name": "cape", "bone": "root", "attachment": "cape", "dark": "101010"}
  ],
  "skins": [
    {"name": "default", "attachments": {
      "back": {"shadow": {"width": 30, "height": 6}},
      "body": {
        "torso": {"x": 1, "y": 2, "width": 10, "height": 4, "color": "FFFFFF80"},
        "torso_alt": {"path": "torso_b", "width": 8, "height": 8},
        "gear": {"x": 3, "y": -1, "rotation": 45, "scaleX": 1.5, "width": 12, "height": 6}
      },
      "front": {"fist": {"width": 5, "height": 5}},
      "cape": {"cape": {"type": "mesh", "path": "capes/red",
        "uvs": [0, 0, 1, 0, 0, 1],
        "triangles": [0, 1, 2],
        "vertices": [1, 1, 1, 0, 1,   2, 1, 0, 0, 0.5, 2, 0, 0, 0.5,   1, 0, 0, 3, 1],
        "hull": 3, "width": 10, "height": 10}}
    }},
    {"name": "alt", "attachments": {
      "body": {"torso": {"name": "torso_big", "width": 20, "height": 4}}
    }}
  ],
  "animations": {
    "linear": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 100}]}}},
    "stepped": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0, "curve": "stepped"}, {"time": 1, "angle": 100}]}}},
    "bezier": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0, "curve": 0.25, "c2": 0.1, "c3": 0.25, "c4": 1},
                                              {"time": 1, "angle": 100}]}}},
    "wrap": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 170}, {"time": 1, "angle": -170}]}}},
    "move": {"bones": {"hip": {
      "translate": [{"time": 0}, {"time": 2, "x": 10, "y": -4}],
      "scale": [{"time": 0}, {"time": 2, "x": 2, "y": 3}],
      "shear": [{"time": 0}, {"time": 2, "x": 20}]}}},
    "late": {"bones": {"arm": {"rotate": [{"time": 1, "angle": 50}, {"time": 2, "angle": 50}]}}},
    "fade": {"slots": {"body": {"color": [{"time": 0, "color": "FFFFFFFF"}, {"time": 1, "color": "00000000"}]}}},
    "swap": {"slots": {"body": {"attachment": [{"time": 0, "name": "torso_alt"}, {"time": 0.5, "name": null},
                                               {"time": 1, "name": "gear"}]}}},
    "reorder": {"drawOrder": [{"time": 0.5, "offsets": [{"slot": "back", "offset": 2}]}, {"time": 1}]},
    "a": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 0}]},
                    "hip": {"translate": [{"time": 0, "x": 10}]}}},
    "b": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 100}, {"time": 1, "angle": 100}]}}},
    "jump": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 10}, {"time": 0.5, "angle": 20}]}}},
    "hair": {"bones": {"hand": {"rotate": [{"time": 0, "angle": 5}, {"time": 0.25, "angle": 5}]}}}
  }
})json";

// Parses the text anew at each call, so no two callers share a SkeletonData. A failure is recorded
// with EXPECT because the ASSERT macros return without a value and would not compile in a function
// that returns one. The test therefore runs on, with a null pointer in hand. The error text is
// read only if the check fails, as GoogleTest evaluates the streamed part only then.
inline std::shared_ptr<plat::skel::SkeletonData> loadFixture() {
    auto result = plat::skel::readSkeletonData(kFixture);
    EXPECT_TRUE(result.ok()) << result.error();
    return result.ok() ? result.value() : nullptr;
}

} // namespace skeltest
