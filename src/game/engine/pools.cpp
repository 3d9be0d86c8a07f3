/*
 * Loads sprite sheets on demand, builds the objects of a run ahead of time and moves them between
 * resting pools and the world. buildImageCache fills one group per pool id and gives many of the
 * objects a sensor body that stays parked. getImageCache then finds a resting object, putInWorld
 * moves it into a play group and wakes its body, and returnToCache sends it back by its id. frame
 * and animation record in sheetUse_ what they use, and keepShownFrames narrows the sheets from
 * that record, so it belongs after the building.
 */
#include <cmath>

#include "src/common/utilities.h"
#include "src/game/engine/engine.h"
#include "src/game/engine/physics_groups.h"
#include "src/game/engine/run_numbers.h"
#include "src/game/sheets/sheet_sprites.h"
#include "src/main/game.h"

namespace {

struct SheetSource {
    const char* key;
    const char* table;  // the table module, also the image without ".png"
};

// A key passed to frame or animation needs a row here; without one sheetFor returns null and the
// picture is left out.
constexpr SheetSource kSheets[] = {
    {"ground", "images/game/obstacles/ground"},
    {"birds", "images/game/obstacles/birds02"},
    {"scene01", "images/game/scene/sheets/scene_sheet01"},
    {"scene02", "images/game/scene/sheets/scene_sheet02"},
    {"buildings", "images/game/scene/sheets/buildings01-h"},
    {"speed", "images/game/pickup/speed"},
    {"grind", "images/game/effects/grind"},
    {"explosion", "images/game/effects/explosion_p"},
};

} // namespace

// Loads a sheet at its first request and returns the stored one afterwards. The table goes into
// tables_ under the same key, where frame looks up names.
plat::ImageSheetPtr Engine::sheetFor(const std::string& key) {
    if (auto it = sheets_.find(key); it != sheets_.end()) return it->second;
    for (const auto& s : kSheets) {
        if (key != s.key) continue;
        auto t = tables_.find(key);
        if (t == tables_.end())
            t = tables_.emplace(key, game::SheetTable::load(g_.platform.config().resourceDir, s.table)).first;
        // Works on a copy, so the keep filter set below belongs to this engine's sheet and the one
        // from game::imageSheet stays as it was.
        auto sheet = std::make_shared<plat::ImageSheet>(*game::imageSheet(t->second, s.table));
        // Whole until the world is built and names the frames it shows.
        sheet->options.keep = std::make_shared<plat::FrameKeep>();
        plat::ImageSheetPtr ptr = sheet;
        sheets_.emplace(key, ptr);
        return ptr;
    }
    return nullptr;
}

std::shared_ptr<plat::SheetImage> Engine::frame(const std::string& sheetKey, const std::string& frameName) {
    // This call has to come first, because it fills tables_ for the key.
    auto sheet = sheetFor(sheetKey);
    auto t = tables_.find(sheetKey);
    std::optional<int> index;
    if (sheet && t != tables_.end()) index = t->second.getFrameIndexByName(frameName);
    if (!index) {
        if (!missingLogged_[sheetKey + "/" + frameName]) {
            missingLogged_[sheetKey + "/" + frameName] = true;
            g_.log("engine: no frame " + frameName + " in sheet " + sheetKey + "; that picture is left out");
        }
        return nullptr;
    }
    // Recorded for keepShownFrames. Copies repeat the index, so 200 bills add 200 equal entries.
    sheetUse_[sheetKey].frames.push_back(*index);
    auto img = std::make_shared<plat::SheetImage>(sheet, *index);
    return img;
}

std::shared_ptr<plat::Sprite> Engine::animation(const std::string& sheetKey, double cycleMs, int loops) {
    auto sheet = sheetFor(sheetKey);
    if (!sheet || sheet->options.frames.empty()) {
        if (!missingLogged_[sheetKey]) {
            missingLogged_[sheetKey] = true;
            g_.log("engine: no frames in sheet " + sheetKey + "; that animation is left out");
        }
        return nullptr;
    }
    // An animation runs through the sheet's frames, so keepShownFrames leaves a played sheet
    // whole.
    sheetUse_[sheetKey].played = true;
    auto s = game::animation(sheet, cycleMs, loops);
    g_.app.trackSprite(s);
    return s;
}

// Sheets that are played or have no recorded use stay whole; the others keep just the recorded
// indexes. A frame first requested after this call is not in the set.
void Engine::keepShownFrames() {
    for (const auto& [key, sheet] : sheets_) {
        const auto use = sheetUse_.find(key);
        if (use == sheetUse_.end() || use->second.played || !sheet->options.keep) continue;
        sheet->options.keep->set(use->second.frames);
    }
}

// Node id and pool id are the same string, and returnToCache relies on that. The pointers in
// byNode_ stay valid while pooled_ grows, because the vector moves its unique_ptrs and not the
// objects; p->node keeps the node alive, so its address stays usable as a key.
engine::Pooled& Engine::addPooled(const plat::GroupPtr& pool, const plat::NodePtr& node, const std::string& id) {
    node->id = id;
    node->name = id;
    pool->insert(node);
    auto p = std::make_unique<engine::Pooled>();
    p->node = node;
    p->pool = id;
    byNode_[node.get()] = p.get();
    pooled_.push_back(std::move(p));
    return *pooled_.back();
}

// Bodies of pooled objects are sensors centred on the object that only the rider
// meets; they rest parked until the object is put in play.
void Engine::addSensorBody(engine::Pooled& p, plat::BodyDef bd, plat::ShapeDef sd) {
    bd.x = p.node->x;
    bd.y = p.node->y;
    bd.fixedRotation = true;
    sd.bounce = 0;
    sd.sensor = true;
    sd.category = engine::kCatObject;
    sd.mask = engine::kCatRider;
    p.body = g_.platform.physics().addBody(p.pool, bd, {sd});
    p.body->link(p.node);
    parkBody(p);
}

// A box sized by what is drawn, grown by (dw, dh).
void Engine::addBoxBody(engine::Pooled& p, b2BodyType type, float dw, float dh, float friction, bool gravity,
                        float density) {
    const auto& n = *p.node;
    plat::BodyDef bd;
    bd.type = type;
    bd.gravityScale = gravity ? 1.f : 0.f;
    plat::ShapeDef sd;
    // abs keeps the size positive for a mirrored node: width 200 at scale -0.5 with dw 20 gives
    // 120.
    sd.width = n.width() * std::abs(n.xScale) + dw;
    sd.height = n.height() * std::abs(n.yScale) + dh;
    sd.friction = friction;
    sd.density = density;
    addSensorBody(p, bd, sd);
}

void Engine::addCircleBody(engine::Pooled& p, float radius) {
    plat::BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.gravityScale = 0;
    plat::ShapeDef sd;
    sd.kind = plat::ShapeDef::Circle;
    sd.radius = radius;
    sd.friction = 0;
    addSensorBody(p, bd, sd);
}

// A resting object's body stays attached but takes no part in the world.
void Engine::parkBody(engine::Pooled& p) {
    if (!p.body) return;
    p.body->setVelocity(0, 0);
    p.body->setActive(false);
}

void Engine::buildImageCache() {
    auto& util = *g_.util;
    if (auto old = g_.layer_stage->field("cache")) old->removeSelf();
    cache_ = util.addGroup(g_.layer_stage, "cache", 500, 0, 0);
    // Registers the group under the id that getImageCache and returnToCache look up.
    auto pool = [&](const std::string& id) {
        auto grp = util.addGroup(cache_, id);
        poolGroups_[id] = grp;
        return grp;
    };
    auto picture = [](const std::shared_ptr<plat::SheetImage>& img, const std::string& name, float scale) {
        img->name = img->id = name;
        img->xScale = img->yScale = scale;
        img->setProp("baseScale", scale);
        return img;
    };
    // A group holding the picture as its "img" field, as the run's ground objects are.
    auto holding = [&](const std::shared_ptr<plat::SheetImage>& img, float scale) {
        auto obj = std::make_shared<plat::Group>();
        picture(img, "img", scale);
        obj->insert(img);
        obj->setField("img", img);
        return obj;
    };
    // Up to `count` copies of one frame for the pool `id`, each handed to `add` (which
    // shapes it and files it in the pool); stops at the first that cannot be made.
    using Picture = std::shared_ptr<plat::SheetImage>;
    auto copies = [&](const std::string& id, int count, const std::string& sheet, const std::string& file,
                      const auto& add) {
        // The pool is registered before the first frame lookup, so with a missing picture it still
        // exists, empty, and getImageCache returns null for it.
        auto grp = pool(id);
        for (int i = 0; i < count; ++i) {
            auto img = frame(sheet, file);
            if (!img) break;
            add(grp, img);
        }
    };

    // Pedestrians: a picture standing on its bottom edge; the bodies lose 30 off the half-height.
    struct Walker {
        const char* id;
        float scale, bottom;
        bool trim;
    };
    for (const Walker& w : {Walker{"cop", 0.45f, 80, true}, Walker{"stickup", 0.4f, 60, true},
                            Walker{"girl", 0.45f, 62, true}})
        copies(w.id, 4, "ground", std::string(w.id) + ".png", [&](const plat::GroupPtr& grp, const Picture& img) {
            // Anchor and offset are set before addBoxBody measures the group, and nothing here
            // resizes the body later. With anchorY 1, a bottom of 80 puts a cop's lower edge 80
            // below the group's origin.
            auto obj = holding(img, w.scale);
            img->anchorY = 1;
            img->y = w.bottom;
            addBoxBody(addPooled(grp, obj, w.id), b2_staticBody, 0, -60, 0.3f, false);
        });
    copies("trashcan", 4, "ground", "trashcan.png", [&](const plat::GroupPtr& grp, const Picture& img) {
        auto& p = addPooled(grp, holding(img, 0.45f), "trashcan");
        // canGrind and moveGrinding read this instead of their defaults: a can at y 500 has its
        // grind line at 468.
        p.f.railHeight = 32;
        addBoxBody(p, b2_staticBody, 0, 0, 0.3f, false);
    });
    copies("paparazzi", 4, "ground", "paparazzi.png", [&](const plat::GroupPtr& grp, const Picture& img) {
        auto obj = holding(img, 0.4f);
        img->anchorY = 1;
        img->y = 62;
        const float fx[3] = {-94, -24, 18}, fy[3] = {-40, -30, -106};
        for (int k = 0; k < 3; ++k) {
            auto fl = frame("ground", "flash.png");
            if (!fl) break;
            const std::string name = "flash" + std::to_string(k + 1);
            fl->name = fl->id = name;
            fl->alpha = 0.75f;
            fl->x = fx[k];
            fl->y = fy[k];
            obj->insert(fl);
            obj->setField(name, fl);
        }
        addBoxBody(addPooled(grp, obj, "paparazzi"), b2_staticBody, 0, 0, 0.3f, false);
    });
    // Trucks get no body, so putInWorld sets their x and y directly.
    copies("truck", 4, "ground", "truck.png",
           [&](const plat::GroupPtr& grp, const Picture& img) { addPooled(grp, holding(img, 1), "truck"); });

    // Birds: two wings around a body, each part remembering its rest height.
    struct Part {
        const char* name;
        const char* frameName;
        float x, y, ax, ay;
        bool grey;
    };
    // Parts are also stored as fields under their names, so a wing or the missile can be reached
    // directly. The box is made last, because its size comes from the assembled group.
    auto bird = [&](const std::string& id, int count, std::initializer_list<Part> parts, float dw) {
        auto grp = pool(id);
        for (int i = 0; i < count; ++i) {
            auto obj = std::make_shared<plat::Group>();
            bool ok = true;
            for (const Part& pt : parts) {
                auto img = frame("birds", pt.frameName);
                if (!img) {
                    ok = std::string(pt.name) != "img";
                    continue;
                }
                picture(img, pt.name, 1);
                img->anchorX = pt.ax;
                img->anchorY = pt.ay;
                img->x = pt.x;
                img->y = pt.y;
                img->setProp("baseY", pt.y);
                if (pt.grey) img->fill = {0.5f, 0.5f, 0.5f, 1};
                obj->insert(img);
                obj->setField(pt.name, img);
            }
            if (!ok) break;
            auto& p = addPooled(grp, obj, id);
            // Dynamic but weightless, so a bird with a speed flies level under runObstacles. The
            // height loses 70 in all, 35 at each end.
            addBoxBody(p, b2_dynamicBody, dw, -70, 0, false);
        }
    };
    bird("bird", 12,
         {{"wing01", "bird01_wing01.png", 16, 2, 0.5f, 0, true},
          {"img", "bird01.png", 0, 0, 0.5f, 0.5f, false},
          {"wing02", "bird01_wing01.png", 8, 6, 0.5f, 0, false}},
         20);
    bird("birdRed", 12,
         {{"wing01", "bird02_wing01.png", 16, 2, 0.5f, 0, true},
          {"img", "bird02.png", 0, 0, 0.5f, 0.5f, false},
          {"wing02", "bird02_wing01.png", 8, 6, 0.5f, 0, false}},
         20);
    // returnToCache finds the missile part by this name to make it opaque again after a drop.
    bird("birdBlue", 6,
         {{"missile", "missile.png", 34, 40, 0.5f, 0.5f, false},
          {"wing01", "bird03_wing01.png", -6, 6, 0.7f, 0, false},
          {"img", "bird03.png", 0, 0, 0.5f, 0.5f, false},
          {"wing02", "bird03_wing02.png", 0, 10, 0.2f, 0, false}},
         0);
    copies("missile", 10, "birds", "missile.png", [&](const plat::GroupPtr& grp, const Picture& img) {
        addBoxBody(addPooled(grp, img, "missile"), b2_dynamicBody, 0, 0, 1, false, 1);
    });

    // Rails and what stands under them.
    for (int r = 1; r <= 5; ++r) {
        const std::string id = "rail0" + std::to_string(r);
        copies(id, 16, "scene01", id + ".png", [&](const plat::GroupPtr& grp, const Picture& img) {
            // Set before the body is made, because addSensorBody copies the node's position.
            img->y = run::kParked;
            addBoxBody(addPooled(grp, img, id), b2_staticBody, -10, -60, 0, false);
        });
    }
    for (int r = 1; r <= 3; ++r) {
        const std::string id = "graff0" + std::to_string(r);
        copies(id, 10, "scene01", id + ".png",
               [&](const plat::GroupPtr& grp, const Picture& img) { addPooled(grp, img, id); });
    }
    for (auto [id, file] : {std::pair{"rail-cap", "cap.png"}, std::pair{"rail-pole", "pole.png"},
                            std::pair{"rail-base", "base.png"}})
        copies(id, 30, "scene01", file, [&, id = std::string(id)](const plat::GroupPtr& grp, const Picture& img) {
            img->anchorY = 0;
            addPooled(grp, img, id);
        });
    copies("cash", 200, "scene01", "cash.png", [&](const plat::GroupPtr& grp, const Picture& img) {
        addBoxBody(addPooled(grp, img, "cash"), b2_staticBody, 0, 0, 1, false);
    });
    {
        auto grp = pool("shoes");
        // One pool holds shoes of different colours under a shared id, so the colour is noted in
        // Pooled to tell them apart. A missing colour is skipped without ending the loop, because
        // each one is a separate frame.
        for (const char* color : {"red", "purple", "blue", "white", "green", "yellow", "gold"}) {
            auto img = frame("scene01", std::string("shoe_") + color + ".png");
            if (!img) continue;
            picture(img, "shoes", 0.7f);
            auto& p = addPooled(grp, img, "shoes");
            p.color = color;
            addCircleBody(p, 60);
        }
    }
    copies("gem", 3, "scene01", "gem.png",
           [&](const plat::GroupPtr& grp, const Picture& img) { addCircleBody(addPooled(grp, img, "gem"), 25); });
    {
        auto grp = pool("roll");
        for (int i = 0; i < 3; ++i) {
            auto s = animation("speed", 500, 0);
            if (!s) break;
            s->xScale = s->yScale = 0.75f;
            s->y = run::kParked;
            auto& p = addPooled(grp, s, "roll");
            addCircleBody(p, 25);
        }
    }
    // p-gem shows the same picture as gem but needs its own id: returnToCache files by id, and
    // these objects have no body while the gems to collect do.
    for (auto [id, file] : {std::pair{"stars", "star_white.png"}, std::pair{"pink", "pink.png"},
                            std::pair{"spark", "spark.png"}, std::pair{"fire", "fire.png"},
                            std::pair{"p-roll", "p-roll.png"}, std::pair{"smoke", "smoke.png"},
                            std::pair{"p-gem", "gem.png"}}) {
        copies(id, 100, "scene01", file,
               [&, id = std::string(id)](const plat::GroupPtr& grp, const Picture& img) { addPooled(grp, img, id); });
    }
}

// Null for a node that was not made for a pool, so callers test the result.
engine::Pooled* Engine::pooled(const plat::Node* n) {
    auto it = byNode_.find(n);
    return it == byNode_.end() ? nullptr : it->second;
}

const engine::Pooled* Engine::pooled(const plat::Node* n) const {
    auto it = byNode_.find(n);
    return it == byNode_.end() ? nullptr : it->second;
}

// Counts just the resting objects: with 3 of 16 rails in the world it gives 13. An unknown id
// gives 0.
size_t Engine::poolSize(std::string_view poolId) const {
    auto it = poolGroups_.find(poolId);
    return it == poolGroups_.end() ? 0 : it->second->numChildren();
}

// Looks without taking: the object stays in its pool until putInWorld moves it, so two calls in a
// row return the same one. Null means the pool is unknown or used up, and the log says so once per
// id.
plat::NodePtr Engine::getImageCache(std::string_view poolId) {
    auto it = poolGroups_.find(poolId);
    if (it == poolGroups_.end() || it->second->numChildren() == 0) {
        auto& logged = emptyLogged_[std::string(poolId)];
        if (!logged) {
            logged = true;
            g_.log("engine: the pool \"" + std::string(poolId) + "\" is empty; that object is not placed");
        }
        return nullptr;
    }
    return it->second->children().front();
}

void Engine::putInWorld(const plat::NodePtr& obj, const plat::GroupPtr& group, float x, float y) {
    // Accepts the null that getImageCache returns for an empty pool.
    if (!obj || !group) return;
    group->insert(obj);
    engine::Pooled* p = pooled(obj.get());
    if (p && p->body) {
        // An object with a body is placed through that body, not through its own x and y, and
        // enters the world at rest.
        p->body->setActive(true);
        p->body->setVelocity(0, 0);
        p->body->placeAt(x, y);
    } else {
        obj->x = x;
        obj->y = y;
    }
}

void Engine::returnToCache(const plat::NodePtr& obj) {
    if (!obj) return;
    // The id decides the pool; an object whose id has none is left where it is.
    auto it = poolGroups_.find(obj->id);
    if (it == poolGroups_.end()) return;
    engine::Pooled* p = pooled(obj.get());
    if (p) {
        if (p->f.pausePhysics && p->body) {
            p->body->setVelocity(0, 0);
            p->body->setGravityScale(0);
        }
        // Undoes the drop so that a reused birdBlue shows its missile again.
        if (p->f.didDrop) {
            p->f.didDrop = false;
            if (obj->kind() == plat::NodeKind::Group)
                if (auto m = static_cast<plat::Group&>(*obj).field("missile")) m->alpha = 1;
        }
        // A leftover countdown would otherwise run on in the next use. Other fields keep their
        // values, and railHeight has to, as it is set once when the pool is built.
        if (p->pool == "missile") p->f.missileTick.reset();
        parkBody(*p);
    }
    it->second->insert(obj);
}
