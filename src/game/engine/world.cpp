/*
 * Builds the world of a run and takes it down again. buildModule first destroys what is there,
 * then adds the groups from back to front, the ground, the rider, the pools and the overlays; a
 * later group is drawn over an earlier one, so the order of these calls matters. The rider's
 * looks, health, dodge and tricks come from the user data and the shop catalogue.
 */
#include <algorithm>
#include <cctype>

#include "src/common/record.h"
#include "src/common/utilities.h"
#include "src/game/engine/engine.h"
#include "src/game/engine/physics_groups.h"
#include "src/game/engine/run_numbers.h"
#include "src/main/game.h"
#include "src/rig/tovan.h"

namespace {

constexpr const char* kSunTag = "engine.rotateSun";
constexpr size_t kWorldGroupRoom = 512;  // at most what the pools hold
constexpr size_t kTimerRoom = 2048;
constexpr size_t kTweenRoom = 1024;

// The whole number after the first "=" of an ability text ("damage=2"), if any.
std::optional<int> abilityAmount(const std::string& text) {
    // For "damage=2" the sign is at 6 and the result is 2; "damage=1234" is cut to 99. Text
    // without "=" or without a digit after it gives nothing, which is not the same as 0.
    const auto eq = text.find('=');
    if (eq == std::string::npos) return std::nullopt;
    size_t i = eq + 1;
    while (i < text.size() && text[i] == ' ') ++i;
    int v = 0;
    size_t digits = 0;
    // Stops after four digits, so v stays at 9999 or less and can't overflow.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && digits < 4; ++i, ++digits)
        v = v * 10 + (text[i] - '0');
    if (digits == 0) return std::nullopt;
    return std::min(v, 99);
}

const rec::Json* catalogueRecord(const rec::Json& shop, const std::string& id) {
    // An empty id must not match a record that has no id, which would read as "" too.
    if (!shop.is_array() || id.empty()) return nullptr;
    for (const auto& r : shop)
        if (r.is_object() && rec::getString(r, "id", "") == id) return &r;
    return nullptr;
}

} // namespace

void Engine::destroyWorld() {
    auto& physics = g_.platform.physics();
    // The bodies have to leave the physics world before the records are cleared, because the
    // records hold the handles needed for it.
    for (auto& p : pooled_)
        if (p->body) physics.removeBody(p->body);
    pooled_.clear();
    byNode_.clear();
    poolGroups_.clear();
    emptyLogged_.clear();
    // Covers the three bodies that are not in the pools. rider_ may be overwritten at the end only
    // because its body is already gone by then.
    for (auto* b : {&floorBody_, &ceilBody_, &rider_.body}) {
        if (*b) physics.removeBody(*b);
        b->reset();
    }
    if (cache_) cache_->removeSelf();
    cache_.reset();
    if (game_) game_->removeSelf();
    // The stage keeps its own named entry for the group, so that is cleared as well as the member.
    if (g_.layer_stage) g_.layer_stage->clearField("game");
    game_.reset();
    floor_.reset();
    ceil_.reset();
    rings_.clear();
    sceneTint_.clear();
    skyTint_.clear();
    sunmoon_.reset();
    sunImg_.reset();
    sheets_.clear();
    sheetUse_.clear();
    for (auto& l : lists_) l.clear();
    g_.app.enterFrame().remove(kSunTag);
    rider_ = engine::Rider{};
}

void Engine::buildModule() {
    auto& util = *g_.util;
    achievementsKillCarousel();
    destroyWorld();
    ++worldGeneration_;
    runPaused = false;

    game_ = util.addGroup(g_.layer_stage, "game");
    vfxSetGroupMain();
    guiSetEngineMain();

    for (const char* name : {"bgE", "bgEE", "bgD", "bgC", "bgB", "bgA", "bgA2", "bgAA"}) util.addGroup(game_, name);
    buildScene();

    // Floor and ceiling span the visible screen; the scroll keeps them under the camera.
    auto& physics = g_.platform.physics();
    // Turns the device width into stage units: a width of 1000 at scale 0.5 spans 2000. The lower
    // bound keeps a scale of 0 from dividing.
    const float screenW = g_.deviceWidth / std::max(0.01f, g_.deviceScale);
    auto floor = util.addFill(game_, "floor", 1, 1, 1, 1, 0, run::kStageHalfHeight, screenW, 60);
    floor->alpha = 0;
    auto ceil = util.addFill(game_, "ceil", 1, 1, 1, 1, 0, -414, screenW, 60);
    ceil->alpha = 0.01f;
    // Makes a fixed body of the same place and size as the rectangle and links the two.
    auto ground = [&](const std::shared_ptr<plat::Rect>& r) {
        plat::BodyDef bd;
        bd.type = b2_staticBody;
        bd.x = r->x;
        bd.y = r->y;
        plat::ShapeDef sd;
        sd.width = r->w;
        sd.height = r->h;
        sd.friction = 1;
        sd.bounce = 0;
        sd.category = engine::kCatGround;
        // The ground touches the rider alone; obstacles and pick-ups pass through it. The rider's
        // own mask names the ground too, as both sides must agree.
        sd.mask = engine::kCatRider;
        auto b = physics.addBody(r->id, bd, {sd});
        b->link(r);
        return b;
    };
    floor_ = floor;
    ceil_ = ceil;
    floorBody_ = ground(floor);
    ceilBody_ = ground(ceil);

    for (const char* name : {"rails", "cash", "obstacle", "backFX", "backFXB"}) util.addGroup(game_, name);
    // Called between the groups, so the rider is drawn over rails, cash and obstacles but under
    // the power-ups.
    buildPlayer();
    util.addGroup(game_, "powerups");
    buildImageCache();
    buildOverlays();
    // Room made ahead for the busiest moment (a level-up alone starts about 500 timers
    // for its tint fades), so that the frames of a run allocate nothing for it.
    for (const char* name : {"rails", "cash", "obstacle", "backFX", "backFXB", "powerups"})
        if (auto group = game_->fieldAs<plat::Group>(name)) group->reserve(kWorldGroupRoom);
    g_.app.timers().reserve(kTimerRoom);
    g_.app.tweens().reserve(kTweenRoom);

    // The run's touches come from anywhere on the stage that nothing above took.
    if (!touchArea_) {
        // Made once and kept through later rebuilds; destroyWorld doesn't touch it, so there is
        // never a second listener.
        touchArea_ = std::make_shared<plat::Group>();
        touchArea_->name = touchArea_->id = "runTouch";
        auto hit = std::make_shared<plat::Rect>(8000.f, 8000.f);
        hit->name = hit->id = "hit";
        hit->alpha = 0;
        // The rectangle has alpha 0, so it must be marked to receive touches although it can't be
        // seen.
        hit->isHitTestable = true;
        hit->addTouchListener([this](const plat::TouchEvent& e) {
            if (touchRegistered_) onTouch(e);
            return false;
        });
        touchArea_->insert(hit);
        touchArea_->isHitTestable = true;
    }
    // Position 0 is the very back, which lets everything else on the stage have a touch first.
    // Done on each build, as new groups have been added since.
    g_.layer_stage->insertAt(0, touchArea_);

    // Every picture of the world is made by now: the sheets need hold only what they show.
    keepShownFrames();
    scrollScene();
    resetBirdWaves();
}

void Engine::buildPlayer() {
    auto& util = *g_.util;
    auto& physics = g_.platform.physics();
    auto circle = std::make_shared<plat::Circle>(run::kRiderRadius);
    circle->name = circle->id = "player";
    circle->fill = {0, 0, 1, 1};
    circle->alpha = 0.01f;
    circle->x = 0;
    circle->y = run::kRiderStartY;
    circle->visible = false;
    game_->insert(circle);
    game_->setField("player", circle);

    plat::BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.x = 0;
    bd.y = run::kRiderStartY;
    // Box2D then sweeps the rider's path between steps, so that at high speed it doesn't jump
    // through thin bodies.
    bd.bullet = true;
    // Keeps the round body from turning when it hits something.
    bd.fixedRotation = true;
    plat::ShapeDef sd;
    sd.kind = plat::ShapeDef::Circle;
    sd.radius = run::kRiderRadius;
    // The loop sets the rider's speed every frame; friction against the floor
    // would only eat into it (a run would roll slower than its speed, a death
    // roll stop sooner than its 10 units per frame), so the rider slides freely.
    sd.friction = 0;
    sd.bounce = 0;
    sd.category = engine::kCatRider;
    sd.mask = engine::kCatGround | engine::kCatObject;
    // Starts from an empty rider, so the old body must have been removed before; buildModule does
    // that through destroyWorld.
    rider_ = engine::Rider{};
    rider_.body = physics.addBody("player", bd, {sd});
    rider_.body->link(circle);
    rider_.body->onCollision = [this](const plat::Contact& c) { onPlayerCollision(c); };
    rider_.node = circle;

    // The group must exist before addCharacter, which looks for it to find the character's place.
    rider_.vehicle = util.addGroup(game_, "vehicle");
    supersBuildVehicle();
    addCharacter();

    rider_.spark = animation("grind", 300, 0);
    // The animation can be missing; the rider then simply has no spark. The explosion below is
    // treated alike.
    if (rider_.spark) {
        rider_.spark->name = rider_.spark->id = "spark";
        rider_.spark->visible = false;
        game_->insert(rider_.spark);
        game_->setField("spark", rider_.spark);
    }
    rider_.explosion = animation("explosion", 400, 1);
    if (rider_.explosion) {
        rider_.explosion->name = rider_.explosion->id = "explosion";
        rider_.explosion->xScale = rider_.explosion->yScale = 0.8f;
        rider_.explosion->setProp("baseS", 0.8);
        rider_.explosion->visible = false;
        game_->insert(rider_.explosion);
        game_->setField("explosion", rider_.explosion);
    }
    // Sets TOTAL_HEALTH, which the next line copies, so the two can't be swapped.
    computeGearTotals();
    rider_.health = TOTAL_HEALTH;
}

void Engine::addCharacter() {
    if (!game_) return;
    Tovan& rig = ensureRig(g_);
    if (!rig.loaded()) {
        // Without the skeleton data a drawn stand-in rides.
        buildRiderStandIn();
        return;
    }
    const auto& group = rig.group();
    // Right in front of the vehicle, behind the spark and the pick-ups.
    size_t index = game_->numChildren();
    // With the vehicle as child 14 the character goes to 15, right after it. Without a vehicle it
    // goes to the end.
    if (auto vehicle = game_->field("vehicle"))
        for (size_t i = 0; i < game_->numChildren(); ++i)
            if (game_->children()[i] == vehicle) index = i + 1;
    game_->insertAt(std::min(index, game_->numChildren()), group);
    rig.startRendering();
    group->xScale = group->yScale = 0.15f;
    // Waits at the parking position, out of the scene, until something places it.
    group->x = run::kParked;
    group->y = run::kParked;
    const auto& ud = g_.userdata;
    (void)rig.setupPersonageAppearance(rec::getString(ud, "skater", ""));
    (void)rig.setupBoardGraphics(rec::getString(ud, "board", ""));
    (void)rig.setupTorsoGraphics(rec::getString(ud, "shirt", ""));
    (void)rig.setupLegsGraphics(rec::getString(ud, "pants", ""));
    group->alpha = 1;
    group->visible = true;
    rider_.art = group;
}

void Engine::buildRiderStandIn() {
    auto& util = *g_.util;
    auto art = util.addGroup(game_, "rider", run::kParked, run::kParked);
    auto deck = util.addFill(art, "deck", 0.16f, 0.13f, 0.2f, 1, 0, 6, 112, 10);
    util.addFill(art, "legs", 0.2f, 0.25f, 0.45f, 1, 0, -34, 26, 70);
    util.addFill(art, "torso", 0.85f, 0.3f, 0.25f, 1, 4, -92, 40, 56);
    auto head = std::make_shared<plat::Circle>(17.f);
    head->name = head->id = "head";
    head->fill = {0.45f, 0.3f, 0.2f, 1};
    head->y = -136;
    art->insert(head);
    art->setField("head", head);
    // The wheels reach down to 16 + 7 = 23 below the group's origin; the rest of the figure is
    // stacked upwards with negative y.
    for (float wx : {-38.f, 38.f}) {
        auto w = std::make_shared<plat::Circle>(7.f);
        w->fill = {0.9f, 0.85f, 0.3f, 1};
        w->x = wx;
        w->y = 16;
        art->insert(w);
    }
    (void)deck;
    rider_.art = art;
}

void Engine::computeGearTotals() {
    // Reset before the early return, so a missing catalogue leaves plain values and not those of
    // the gear worn before.
    TOTAL_HEALTH = 1;
    TOTAL_DODGE = 0;
    const auto shirt = rec::getString(g_.userdata, "shirt", "");
    const auto pants = rec::getString(g_.userdata, "pants", "");
    if (!g_.shopData.is_array()) return;
    for (const auto& r : g_.shopData) {
        if (!r.is_object()) continue;
        const auto id = rec::getString(r, "id", "");
        // Only the shirt and pants being worn count. Records without an id are skipped, or they
        // would match an empty clothing slot.
        if (id.empty() || (id != shirt && id != pants)) continue;
        const auto abilities = rec::getString(r, "abilities", "");
        const auto n = abilityAmount(abilities);
        if (!n) continue;
        // The amounts are set, not added up: "damage=2" gives a health of 3, and with two such
        // pieces the later record decides. A text that has both words counts as "damage".
        if (abilities.find("damage") != std::string::npos) TOTAL_HEALTH = 1 + *n;
        else if (abilities.find("mug") != std::string::npos) TOTAL_DODGE = *n;
    }
}

void Engine::buildTrickList() {
    // The order is the board in use, then the other owned boards, then three basic tricks. The
    // basics are added without a lookup, so the list is never empty.
    trickList_.clear();
    const auto board = rec::getString(g_.userdata, "board", "");
    auto trickOf = [&](const std::string& id) -> std::string {
        const rec::Json* r = catalogueRecord(g_.shopData, id);
        return r ? rec::getString(*r, "abilities", "") : std::string();
    };
    if (auto t = trickOf(board); !t.empty()) trickList_.push_back(t);
    const auto owned = rec::getStringAt(g_.userdata, {"shop", "board"}, "");
    size_t taken = 0;
    for (const auto& id : util::split(owned, ",")) {
        // The board in use is already in front and would otherwise appear twice.
        if (id.empty() || id == board) continue;
        // Counts ids, whether or not they bring a trick, which limits the number of catalogue
        // searches.
        if (++taken > 256) break;  // no real collection is that large
        if (auto t = trickOf(id); !t.empty()) trickList_.push_back(t);
    }
    for (const char* basic : {"trick_ng", "trick_tg", "trick_flip"}) trickList_.emplace_back(basic);
    trickIndex_ = 1;
}

void Engine::buildOverlays() {
    auto& util = *g_.util;
    // The white fill and the logo hang on the stage and not on game_, so destroyWorld leaves them
    // and a rebuild has to remove the old ones.
    if (auto old = g_.layer_stage->field("white")) old->removeSelf();
    auto white = util.addFill(g_.layer_stage, "white", 1, 1, 1, 1, 0, 0, 1566, 968);
    white->alpha = 0;

    auto black = g_.layer_modal->fieldAs<plat::Group>("black");
    // The black cover is kept between builds; only its alpha is set again, so each new world
    // starts covered.
    if (!black) {
        black = util.addGroup(g_.layer_modal, "black");
        util.addFill(black, "fill", 0, 0, 0, 1, 0, 0, stage::kWidth, stage::kHeight);
    }
    black->alpha = 1;

    if (auto old = g_.layer_stage->field("logo")) old->removeSelf();
    auto logo = util.addGroup(g_.layer_stage, "logo");
    util.addImage("images/title/board.png", logo, "logo");
    // Starts as good as invisible, at a ten-thousandth of its size.
    logo->xScale = logo->yScale = 0.0001f;
    logo->rotation = 359;
}
