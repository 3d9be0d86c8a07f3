/*
 * Builds the layered street backdrop of a run, scrolls it behind the rider and fades its colours.
 * buildScene fills the layer groups of game_, registers nodes in sceneTint_ and skyTint_ for
 * recolouring, and stores each row of repeating tiles in rings_. After that, scrollScene shifts
 * the layers by their parallax share and then hands the rings to recycleRing, which moves a tile
 * from the left end to the right. Tint changes run through setNextTint and fadeTint, whose timers
 * call tintScene or tintSceneSky.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "src/common/utilities.h"
#include "src/game/engine/engine.h"
#include "src/game/engine/run_numbers.h"
#include "src/main/game.h"

namespace {

constexpr const char* kSunTag = "engine.rotateSun";

// One palette step: r, g, b multiply into the street and buildings, r2, g2, b2 into the sky and
// clouds. The first entry is plain white, the state resetTint records.
struct Tint {
    float r, g, b, r2, g2, b2;
};
constexpr std::array<Tint, 6> kTints{{
    {1, 1, 1, 1, 1, 1},
    {0.82f, 0.87f, 0.69f, 1, 0.81f, 0.44f},
    {0.65f, 0.38f, 0.76f, 0.34f, 0.23f, 1},
    {0.3f, 0.21f, 0.36f, 0.19f, 0.13f, 0.26f},
    {0.42f, 0.52f, 0.39f, 0.74f, 0.4f, 0.26f},
    {0.76f, 0.69f, 0.8f, 0.88f, 0.83f, 0.42f},
}};

// 240 steps of 20 ms make a fade of about 4.8 seconds; the first step has no delay and the last is
// due at 4780 ms.
constexpr int kFadeSteps = 240;
constexpr double kFadeStepMs = 20;

} // namespace

// Half the stage width the window shows: the stage's own on the phone shapes, more on wide screens.
static float visibleHalfWidth(const Game& g) {
    // A layer scale of zero or less counts as 1, which keeps the division below valid.
    const float scale = g.layerScale > 0 ? g.layerScale : 1;
    return std::max(run::kStageHalfWidth, g.deviceWidth / scale / 2);
}

std::shared_ptr<plat::SheetImage> Engine::buildingFrame(const std::string& name) {
    // The building sheets form a family; today it has one member.
    return frame("buildings", name + ".png");
}

// Returns the tile names of the main street from left to right. Each of the three blocks has seven
// groups of four fences and a house, then one end piece: 3 * 7 * 5 = 105 names plus 16 + 4 + 4 for
// the end pieces gives the 129 reserved below.
std::vector<std::string> Engine::buildStreetRow() {
    auto& util = *g_.util;
    std::vector<std::vector<std::string>> fSet = {
        {"fence02", "fence03", "fence01", "fence01"},
        {"fence01", "fence05", "fence04", "fence02"},
        {"fence01", "fence02", "fence05", "fence03"},
    };
    const std::vector<std::string> hSet = {"house01", "house02", "house03", "house04", "house02", "house06", "house09"};
    // The order inside an end piece is fixed because its numbered parts sit side by side; just the
    // order of the pieces is shuffled, through E.
    const std::vector<std::vector<std::string>> eSet = {
        {"fence01", "fq01", "fq02", "fq03", "fq04", "fq05", "fq02", "fq03", "fq04", "fq05", "fq02", "fq03", "fq04",
         "fq05", "fq06", "fence02"},
        {"fence03", "school01", "school02", "fence01"},
        {"fence01", "theater01", "theater02", "fence03"},
    };
    for (auto& s : fSet) util.shuffle(s);
    std::vector<int> F = {0, 1, 2}, H = {0, 1, 2, 3, 4, 5, 6}, E = {0, 1, 2};
    util.shuffle(F);
    util.shuffle(H);
    util.shuffle(E);
    std::vector<std::string> out;
    out.reserve(129);
    for (int block = 0; block < 3; ++block) {
        for (int k = 0; k < 7; ++k) {
            // k % 3 walks the fence sets as 0, 1, 2, 0, 1, 2, 0 within a block, while H gives each
            // of the seven houses one place per block.
            const auto& fence = fSet[static_cast<size_t>(F[static_cast<size_t>(k % 3)])];
            out.insert(out.end(), fence.begin(), fence.end());
            out.push_back(hSet[static_cast<size_t>(H[static_cast<size_t>(k)])]);
        }
        const auto& end = eSet[static_cast<size_t>(E[static_cast<size_t>(block)])];
        out.insert(out.end(), end.begin(), end.end());
    }
    return out;
}

// Needs game_ with its layer groups already set as fields, since they are looked up by name and
// used at once.
void Engine::buildScene() {
    auto& util = *g_.util;
    auto layer = [&](const char* name) { return game_->fieldAs<plat::Group>(name); };
    const float half = visibleHalfWidth(g_);
    const float wide = std::max(1566.f, 2 * half + 200);  // sky and street reach past both edges

    // Sky, the sun and moon wheel, the street.
    auto bgE = layer("bgE");
    if (auto sky = frame("scene02", "sky01.png")) {
        sky->name = sky->id = "sky";
        sky->xScale = wide / std::max(1.f, sky->width());
        sky->anchorY = 0;
        sky->y = -484;
        bgE->insert(sky);
        bgE->setField("sky", sky);
        skyTint_.push_back(sky);
    }
    // The sun sits 600 above the wheel's centre and the moon 600 below, so turning the group
    // swings both around together. rotateSun spins just the sun's image, not the wheel.
    sunmoon_ = util.addGroup(bgE, "sunmoon", 0, 400);
    sunmoon_->rotation = 35;
    sunmoon_->setProp("baseR", 35);
    auto sun = util.addGroup(sunmoon_, "sun", 0, -600);
    sun->setProp("baseR", 0);
    sunImg_ = util.addImage("images/game/scene/fg/sun.png", sun, "img");
    util.addImage("images/game/scene/fg/moon.png", sunmoon_, "moon", 0, 600);
    game_->setField("sunmoon", sunmoon_);
    if (auto street = util.addImage("images/game/scene/fg/street.png", bgE, "street")) {
        street->xScale = wide / std::max(1.f, street->width());
        street->anchorY = 0;
        street->y = 200;
        sceneTint_.push_back(street);
    }

    auto bgEE = layer("bgEE");
    if (auto clouds = frame("scene02", "clouds.png")) {
        clouds->name = clouds->id = "clouds";
        const float w = std::max(2049.f, 2 * half + 400);
        clouds->xScale = w / std::max(1.f, clouds->width());
        clouds->anchorX = 0;
        clouds->x = -w / 2;
        clouds->y = -184;
        clouds->alpha = 0.5f;
        bgEE->insert(clouds);
        bgEE->setField("clouds", clouds);
        skyTint_.push_back(clouds);
    }

    // A ring of tiles anchored at their right and bottom edges, laid left to
    // right; on wide windows the list repeats until it spans the screen twice over.
    const float needed = 2 * half + 100;
    auto lay = [&](const char* name, const std::vector<std::string>& names, float scale, float bottom, float firstRight,
                   const std::function<plat::NodePtr(const std::string&)>& make, size_t minCount) {
        engine::TileRing ring;
        ring.layer = layer(name);
        float right = firstRight;
        float span = 0, widest = 0;
        // The loop ends once the minimum count is met and the span covers the view plus 100 and
        // the widest tile. When recycleRing lifts a tile whose right edge has passed 100 beyond
        // the left side, the others then still reach the right side.
        for (size_t i = 0; names.size() > 0 && (i < std::max(minCount, names.size()) || span < needed + widest);
             ++i) {
            const std::string& n = names[i % names.size()];
            auto tile = make(n);
            if (!tile) {
                // Names that yield no tile add nothing to the span, so this bound ends the loop:
                // with a single name it stops at i = 5.
                if (i > 4 * names.size()) break;
                continue;
            }
            tile->anchorX = 1;
            tile->anchorY = 1;
            tile->xScale = tile->yScale = scale;
            const float w = tile->width() * scale;
            // x is a right edge, so each further tile moves on by its own width. The first tile's
            // right edge stays at firstRight.
            if (!ring.tiles.empty()) right += w;
            tile->x = right;
            tile->y = n == "fence05" ? bottom - 70 : bottom;
            span += w;
            widest = std::max(widest, w);
            ring.layer->insert(tile);
            ring.tiles.push_back(tile);
            sceneTint_.push_back(tile);
            // Caps the row if the tiles are too narrow, or have no width, to fill the span.
            if (i > 4096) break;
        }
        // The index counts from 1 and names the leftmost tile, the next one to be recycled.
        ring.curIndex = 1;
        ring.layer->setProp("curIndex", 1);
        rings_[name] = std::move(ring);
    };
    auto sheetTile = [&](const char* key) {
        return [this, key](const std::string& n) -> plat::NodePtr { return frame(key, n + ".png"); };
    };
    auto buildingTile = [this](const std::string& n) -> plat::NodePtr { return buildingFrame(n); };

    lay("bgD", {"skyline"}, 1, 200, 0, sheetTile("scene02"), 3);
    lay("bgC", {"fence02", "fence01", "house03", "fence03", "fence04", "house02", "fence03", "fence02", "house01"}, 1.4f,
        150, 0, buildingTile, 9);
    lay("bgB", {"powerlines"}, 1, 160, 0, sheetTile("scene02"), 4);
    const auto row = buildStreetRow();
    lay("bgA", row, 2, 232, 692, buildingTile, row.size());

    auto bgA2 = layer("bgA2");
    if (auto home = util.addImage("images/game/scene/fg/house00.png", bgA2, "home")) {
        home->anchorX = 1;
        home->anchorY = 1;
        home->x = 260;
        home->y = 232;
        sceneTint_.push_back(home);
    }

    lay("bgAA", {"sidewalk"}, 1, 320, 0,
        [this](const std::string&) -> plat::NodePtr {
            const auto size = g_.util->imageSize("images/game/scene/fg/sidewalk.png");
            if (!size) return nullptr;
            auto img = std::make_shared<plat::Image>("images/game/scene/fg/sidewalk.png", size->first, size->second);
            img->name = img->id = "sidewalk";
            return img;
        },
        4);

    g_.app.enterFrame().remove(kSunTag);
    g_.app.enterFrame().add(kSunTag, [this](const plat::FrameEvent& e) { rotateSun(e); });
}

const engine::TileRing* Engine::ring(std::string_view layer) const {
    auto it = rings_.find(layer);
    return it == rings_.end() ? nullptr : &it->second;
}

// Moves at most one tile per call. The tile before the leftmost in ring order is the rightmost, so
// the leftmost is placed against that one's right edge. With four tiles and curIndex 4, tile 4
// goes behind tile 3 and curIndex wraps to 1.
void Engine::recycleRing(engine::TileRing& ring) {
    if (ring.tiles.empty()) return;
    const size_t n = ring.tiles.size();
    const size_t cur = static_cast<size_t>(ring.curIndex - 1) % n;
    const auto& tile = ring.tiles[cur];
    // Adds up the tile, world and layer offsets, so scrollScene has to set game_->x and the layer
    // positions before it calls this.
    const float rightOnScreen = tile->x + game_->x + ring.layer->x;
    if (!(rightOnScreen < -(visibleHalfWidth(g_) + 100))) return;
    const auto& prev = ring.tiles[(cur + n - 1) % n];
    tile->x = prev->x + tile->width() * tile->xScale;
    ring.curIndex = static_cast<int>(cur + 1) % static_cast<int>(n) + 1;
    ring.layer->setProp("curIndex", ring.curIndex);
}

void Engine::scrollScene() {
    if (runPaused || !game_) return;
    // The world moves left by the rider's x plus 308, which holds the rider at screen x -308.
    const float offset = getPlayerX() + 308;
    game_->x = -offset;
    for (const auto& n : {floor_, ceil_}) if (n) n->x = offset;
    // A layer's share cancels that part of the world's movement. At offset 1000 the world is at
    // -1000, bgD at 900 inside it, so bgD has moved just 100 on screen; a share of 1 stands still.
    // bgA and bgAA get no share here and pass at full speed.
    auto set = [&](const char* name, float share) {
        if (auto l = game_->field(name)) l->x = share * offset;
    };
    set("bgE", 1);
    set("bgEE", 1);
    set("bgD", 0.9f);
    set("bgC", 0.5f);
    set("bgB", 0.4f);
    if (rider_.hasSpecial) supersAddVehicleTrail();
    for (const char* name : {"bgD", "bgC", "bgB", "bgA", "bgAA"}) {
        auto it = rings_.find(name);
        if (it != rings_.end()) recycleRing(it->second);
    }
}

void Engine::tintScene(float r, float g, float b) {
    for (auto& n : sceneTint_) n->fill = {r, g, b, 1};
}

void Engine::tintSceneSky(float r, float g, float b) {
    for (auto& n : skyTint_) n->fill = {r, g, b, 1};
}

// Resets the palette position and the recorded colours but recolours no node.
void Engine::resetTint() {
    tintIndex_ = 1;
    g_.curR = g_.curG = g_.curB = g_.curR2 = g_.curG2 = g_.curB2 = 1;
}

void Engine::setNextTint() {
    // Steps 1 to 2 and so on, and 6 back to 1. After a reset the first call therefore picks the
    // second palette entry.
    tintIndex_ = tintIndex_ % 6 + 1;
    const Tint& t = kTints[static_cast<size_t>(tintIndex_ - 1)];
    fadeSceneTint(t.r, t.g, t.b);
    fadeSkyTint(t.r2, t.g2, t.b2);
}

void Engine::fadeSceneTint(float r, float g, float b) { fadeTint(g_.curR, g_.curG, g_.curB, r, g, b, &Engine::tintScene); }

void Engine::fadeSkyTint(float r, float g, float b) { fadeTint(g_.curR2, g_.curG2, g_.curB2, r, g, b, &Engine::tintSceneSky); }

// Schedules the whole fade up front, each timer carrying its finished colour. Going from 1 to
// 0.82, step 120 has k = 0.5 and applies 0.91; step 240 lands on the target.
void Engine::fadeTint(double& curR, double& curG, double& curB, float r, float g, float b,
                      void (Engine::*apply)(float, float, float)) {
    const double cr = curR, cg = curG, cb = curB;
    const int gen = worldGeneration_;
    for (int i = 1; i <= kFadeSteps; ++i) {
        const double k = static_cast<double>(i) / kFadeSteps;
        const float sr = static_cast<float>(cr - k * (cr - r)), sg = static_cast<float>(cg - k * (cg - g)),
                    sb = static_cast<float>(cb - k * (cb - b));
        g_.app.timers().performWithDelay((i - 1) * kFadeStepMs, [this, gen, apply, sr, sg, sb](const plat::TimerEvent&) {
            if (gen == worldGeneration_ && game_) (this->*apply)(sr, sg, sb);  // never a later world
        });
    }
    // The record takes the target at once, while the timers are still to run, so it holds where
    // the colour is heading and the next fade starts from there.
    curR = r;
    curG = g;
    curB = b;
}

void Engine::rotateSun(const plat::FrameEvent&) {
    // A fixed turn per frame, not per second: at 60 frames a second it makes 12 degrees a second.
    if (sunImg_) sunImg_->rotation += 0.2f;
}
