// Cost of one frame of a skeletal character: advance the animation state, apply it,
// pose the bones and (with the display binding) bring the display objects up to date.
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/render/renderer.h"
#include "platform/render/target.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_json.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "src/game/sheets/sheet_table.h"

using namespace plat::skel;

namespace {

// Measures a skeleton at growing depth: bones alone, bones under a crossfade, bones with display
// objects, and finally a full software draw, plus the parse of the character file by itself. Two
// cached loaders supply the rig, one from JSON generated in memory and one from the resource
// folder, and a benchmark whose rig is missing skips itself with an error. Each frame benchmark
// builds its own skeleton and animation state over that shared data before the timed loop starts.
// Inside the loop the order is fixed: the state's clock moves, the state writes the pose, and only
// then are world transforms derived from it.
constexpr float kFrame = 1.0f / 60.0f;

// A rider-sized rig: 60 bones in a tree, 50 slots with region attachments, and two
// animations that key every bone (rotate, translate, scale, bezier curves) and swap
// attachments on a few slots.
std::string syntheticRig() {
    // Parents follow binary heap numbering, (i - 1) / 2, so b1 and b2 hang from b0 and b59 from
    // b29. A parent's number is below its child's, so it is listed before the child that names it.
    std::string bones = R"([{"name": "b0"})";
    for (int i = 1; i < 60; ++i)
        bones += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string((i - 1) / 2) +
                 R"(", "x": 12, "y": 3, "rotation": )" + std::to_string(i * 7 % 90) + "}";
    bones += "]";
    std::string slots = "[", skin = "{";
    // Slot i sits on bone i + 10, which spreads the 50 slots over b10 to b59. More slots would
    // name bones that the rig lacks.
    for (int i = 0; i < 50; ++i) {
        const std::string n = std::to_string(i);
        slots += std::string(i ? ", " : "") + R"({"name": "s)" + n + R"(", "bone": "b)" + std::to_string(i + 10) +
                 R"(", "attachment": "p)" + n + "\"}";
        // Each slot gets two attachments: p, which it shows at setup, and q, turned by 45 degrees,
        // for the animations to swap in.
        skin += std::string(i ? ", " : "") + R"("s)" + n + R"(": {"p)" + n + R"(": {"x": 4, "y": 2, "width": 30, "height": 20},
                 "q)" + n + R"(": {"rotation": 45, "width": 18, "height": 24}})";
    }
    slots += "]";
    skin += "}";
    auto animation = [](float speed) {
        std::string bonesPart = "{";
        for (int i = 0; i < 60; ++i) {
            // The peak angle depends on the bone and on speed: bone 4 turns to 4 * 9 * 1 = 36
            // degrees in "run" and 72 in "jump". Bones whose number divides by 5 peak at 0 but
            // still carry their keys.
            const std::string angle = std::to_string((i % 5) * 9 * speed);
            bonesPart += std::string(i ? ", " : "") + R"("b)" + std::to_string(i) + R"(": {
                "rotate": [{"time": 0, "angle": 0, "curve": 0.25, "c2": 0.1, "c3": 0.25, "c4": 1},
                           {"time": 0.5, "angle": )" + angle + R"(}, {"time": 1, "angle": 0}],
                "translate": [{"time": 0}, {"time": 0.5, "x": 2, "y": 1}, {"time": 1}],
                "scale": [{"time": 0}, {"time": 0.5, "x": 1.1, "y": 0.9}, {"time": 1}]})";
        }
        bonesPart += "}";
        std::string slotsPart = "{";
        // Every fifth slot, s0 to s45, changes to q at half a second. The key at time 0 names p
        // again, so each loop starts from the first picture.
        for (int i = 0; i < 50; i += 5)
            slotsPart += std::string(i ? ", " : "") + R"("s)" + std::to_string(i) + R"(": {"attachment": [
                {"time": 0, "name": "p)" + std::to_string(i) + R"("}, {"time": 0.5, "name": "q)" + std::to_string(i) +
                         R"("}]})";
        slotsPart += "}";
        return R"({"bones": )" + bonesPart + R"(, "slots": )" + slotsPart + "}";
    };
    return R"({"skeleton": {"spine": "3.8.99"}, "bones": )" + bones + R"(, "slots": )" + slots +
           R"(, "skins": [{"name": "default", "attachments": )" + skin + R"(}], "animations": {"run": )" +
           animation(1) + R"(, "jump": )" + animation(2) + "}}";
}

std::shared_ptr<SkeletonData> synthetic() {
    // The static runs its initialiser once, so benchmarks share one parse. A failed read is kept
    // as null too, which callers must check.
    static const std::shared_ptr<SkeletonData> data = [] {
        auto result = readSkeletonData(syntheticRig());
        return result.ok() ? result.value() : nullptr;
    }();
    return data;
}

const std::filesystem::path kShipped = std::filesystem::path(KR_SOURCE_RESOURCES) / "spine-orlix" / "character.json";

std::shared_ptr<SkeletonData> shipped() {
    // Read at the first call and then kept, null included, so the file's parse stays out of the
    // frame timings.
    static const std::shared_ptr<SkeletonData> data = [] {
        auto result = readSkeletonDataFile(kShipped);
        return result.ok() ? result.value() : nullptr;
    }();
    return data;
}

void BM_SyntheticPoseFrame(benchmark::State& bench) {
    auto data = synthetic();
    if (!data) return bench.SkipWithError("synthetic rig did not load");
    Skeleton skeleton(data);
    AnimationState state(std::make_shared<AnimationStateData>(data));
    (void)state.setAnimation(0, "run", true);
    // One pass is 1/60 s and the last keys of "run" are at 1 s, so about 60 passes cover the whole
    // animation, curves and attachment swaps included.
    for (auto _ : bench) {
        state.update(kFrame);
        state.apply(skeleton);
        skeleton.updateWorldTransform();
        benchmark::DoNotOptimize(skeleton.bones().back().worldX);
    }
}
BENCHMARK(BM_SyntheticPoseFrame);

// The worst steady case: a crossfade that never ends, so both animations apply every frame.
void BM_SyntheticCrossfadeFrame(benchmark::State& bench) {
    auto data = synthetic();
    if (!data) return bench.SkipWithError("synthetic rig did not load");
    Skeleton skeleton(data);
    // The mix is set before "jump" starts, because the change of animation looks up its duration.
    // At 1/60 s a pass, 1e5 seconds would take six million passes to finish.
    auto mixes = std::make_shared<AnimationStateData>(data);
    (void)mixes->setMix("run", "jump", 1e5f);
    AnimationState state(mixes);
    (void)state.setAnimation(0, "run", true);
    // "run" is applied once before the switch: in Spine's runtimes an entry that was never applied
    // is replaced outright, leaving nothing to fade from.
    state.update(kFrame);
    state.apply(skeleton);
    (void)state.setAnimation(0, "jump", true);
    for (auto _ : bench) {
        state.update(kFrame);
        state.apply(skeleton);
        skeleton.updateWorldTransform();
        benchmark::DoNotOptimize(skeleton.bones().back().worldX);
    }
}
BENCHMARK(BM_SyntheticCrossfadeFrame);

void BM_SyntheticDisplayFrame(benchmark::State& bench) {
    auto data = synthetic();
    if (!data) return bench.SkipWithError("synthetic rig did not load");
    DisplaySkeleton character(data);
    AnimationState state(std::make_shared<AnimationStateData>(data));
    (void)state.setAnimation(0, "run", true);
    for (auto _ : bench) {
        state.update(kFrame);
        state.apply(character.skeleton());
        // Called on the character rather than on its skeleton, so the display objects follow the
        // bones. The difference from the pose benchmark is the cost of that step.
        character.updateWorldTransform();
        benchmark::DoNotOptimize(character.group()->numChildren());
    }
}
BENCHMARK(BM_SyntheticDisplayFrame);

void BM_ShippedRideDisplayFrame(benchmark::State& bench) {
    auto data = shipped();
    if (!data) return bench.SkipWithError("no shipped character");
    DisplaySkeleton character(data);
    AnimationState state(std::make_shared<AnimationStateData>(data));
    // Unlike the generated rig, the file's animation names are not set here, so the result is
    // checked before timing.
    if (!state.setAnimation(0, "ride", true).ok()) return bench.SkipWithError("no \"ride\"");
    for (auto _ : bench) {
        state.update(kFrame);
        state.apply(character.skeleton());
        character.updateWorldTransform();
        benchmark::DoNotOptimize(character.group()->numChildren());
    }
}
BENCHMARK(BM_ShippedRideDisplayFrame);

// The shipped rider with its real part sheet and mesh texture, drawn each frame by the
// software renderer into an offscreen target (what a headless run pays).
void BM_ShippedRideDrawFrame(benchmark::State& bench) {
    auto data = shipped();
    if (!data) return bench.SkipWithError("no shipped character");
    const std::filesystem::path root = KR_SOURCE_RESOURCES;
    const auto table = game::SheetTable::load(root, "spine-orlix/sheets/spine_half_01");
    auto sheet = std::make_shared<plat::ImageSheet>(
        plat::ImageSheet{"spine-orlix/sheets/spine_half_01.png", table.getOptions()});
    DisplaySkeleton character(data);
    // The hook holds table and sheet by reference, so both are declared before character and
    // outlive it. A region whose name has no frame in the table yields a null node.
    character.renderer().createRegion = [&](const RegionAttachment& region) -> plat::NodePtr {
        const auto frame = table.getFrameIndexByName(region.path + ".png");
        return frame ? std::make_shared<plat::SheetImage>(sheet, *frame) : nullptr;
    };
    // The existing mesh factory is copied out first and captured by value. Calling through the
    // field from inside the replacement would make it call itself without end.
    auto plainMesh = character.renderer().createMesh;
    character.renderer().createMesh = [plainMesh](const MeshAttachment& mesh, const std::vector<float>& vertices,
                                                  const std::vector<int>& triangles, const std::vector<float>& uvs) {
        auto node = plainMesh(mesh, vertices, triangles, uvs);
        node->path = "spine-orlix/images/" + mesh.path + ".png";
        return node;
    };
    AnimationState state(std::make_shared<AnimationStateData>(data));
    if (!state.setAnimation(0, "ride", true).ok()) return bench.SkipWithError("no \"ride\"");
    (void)state.setAnimation(1, "zt_dreads_waving", true);
    (void)character.skeleton().setAttachment("hair_back", "hair_back_zt");

    // Declared before the renderer that draws into it, so it is destroyed after it.
    auto target = plat::OffscreenTarget::create(1024, 768);
    if (!target) return bench.SkipWithError("no offscreen target");
    plat::Renderer renderer(target->renderer(), root, std::make_shared<plat::FontLibrary>());
    auto stage = std::make_shared<plat::Group>();
    stage->insert(character.group());
    // Half of the 1024 pixel target's width, which puts the group's origin on the vertical centre
    // line.
    character.group()->x = 512;
    character.group()->y = 600;
    character.group()->xScale = character.group()->yScale = 0.5f; // as in the shop
    for (auto _ : bench) {
        state.update(kFrame);
        state.apply(character.skeleton());
        character.updateWorldTransform();
        renderer.beginFrame({0, 0, 0, 1});
        renderer.draw(*stage);
        renderer.endFrame();
    }
    // Read after the loop, so it is the object count of the last pose and costs the timing
    // nothing.
    bench.counters["objects"] = static_cast<double>(character.group()->numChildren());
    bench.counters["triangles"] = renderer.stats().triangles;
}
BENCHMARK(BM_ShippedRideDrawFrame)->Unit(benchmark::kMicrosecond);

// Reads the file directly instead of through shipped(), whose cached result would leave nothing to
// time after the first call.
void BM_ShippedLoad(benchmark::State& bench) {
    if (!std::filesystem::exists(kShipped)) return bench.SkipWithError("no shipped character");
    for (auto _ : bench) {
        auto result = readSkeletonDataFile(kShipped);
        benchmark::DoNotOptimize(result.ok());
    }
}
BENCHMARK(BM_ShippedLoad)->Unit(benchmark::kMillisecond);

} // namespace
