/*
 * Decides which level segment comes next and puts its bills, rails and other objects into the
 * world. buildSequences shuffles a playing order and loads the segment data; each placeSequence
 * call then takes one slot of that order and places its segment at segmentCount_ times the segment
 * length. Bills and rail parts come from the image pools and are noted in one of four lists used
 * as a ring, so that recycleList can return them a few segments later. Building has to come first,
 * since an empty order places nothing.
 */
#include <algorithm>
#include <random>

#include "src/common/utilities.h"
#include "src/game/engine/engine.h"
#include "src/game/engine/run_numbers.h"
#include "src/main/game.h"

namespace {

// Must match the counts in buildSequences: 8 + 6 * 4 + 9 * 2 + 1 = 51.
constexpr int kSlots = 51;
constexpr int kModules = 27;
constexpr float kSegmentLength = 2000;
constexpr float kContentTop = run::kStageHalfHeight;  // segment y counts from the top of the content area

} // namespace

void Engine::buildSequences() {
    std::vector<std::string> order;
    order.reserve(kSlots);
    auto add = [&](const char* seq, int times) {
        for (int i = 0; i < times; ++i) order.emplace_back(seq);
    };
    add("17", 8);
    for (const char* s : {"06", "10", "18", "19", "20", "21"}) add(s, 4);
    for (const char* s : {"02", "04", "07", "08", "09", "12", "13", "14", "15"}) add(s, 2);
    add("16", 1);
    g_.util->shuffle(order);
    // Set after the shuffle so that these two places are fixed, replacing whatever landed there.
    order[0] = "04";
    // Counter values 1 to 6 select segments 22 to 27, a different one for each build until the
    // cycle starts over.
    order[2] = std::to_string(21 + bannerCounter_);
    bannerCounter_ = bannerCounter_ % 6 + 1;
    order_ = std::move(order);
    // placeSequence advances the index before reading, so 0 makes its first call use order_[0].
    orderIndex_ = 0;
    lastPlaced_ = 0;
    for (auto& l : lists_) l.clear();
    newestList_ = 0;
    loadSequenceModules();
}

void Engine::loadSequenceModules() {
    const auto root = g_.platform.config().resourceDir;
    std::string missing;
    auto log = [this](const std::string& line) { g_.log("engine: " + line); };
    // modules_ is indexed by segment number, so slot 0 stays unused.
    for (int n = 1; n <= kModules; ++n) {
        std::error_code ec;
        const auto file = root / "game/info/seqs" / (engine::segmentModuleName(n) + ".json");
        // Missing files are gathered for a single log line below; loadSegment would write one line
        // for each.
        if (!std::filesystem::exists(file, ec)) {
            missing += (missing.empty() ? "" : ", ") + engine::segmentModuleName(n);
            // Drops data from an earlier load, which would otherwise still be placed.
            modules_[static_cast<size_t>(n)].reset();
            continue;
        }
        modules_[static_cast<size_t>(n)] = engine::loadSegment(root, n, log);
    }
    if (!missing.empty()) g_.log("engine: segment data missing (" + missing + "); those segments place nothing");
}

void Engine::releaseSequences() {
    for (auto& m : modules_) m.reset();
}

// Null for a number out of range or a segment without data. The pointer holds until the modules
// are next loaded or released.
const engine::SegmentData* Engine::segmentData(int number) const {
    if (number < 1 || number > kModules || !modules_[static_cast<size_t>(number)]) return nullptr;
    return &*modules_[static_cast<size_t>(number)];
}

size_t Engine::segmentListSize(int back) const {
    if (back < 0 || back > 3) return 0;
    // back = 0 is the newest list. Adding 4 keeps the index from going negative: newest 1 and back
    // 3 give slot 2.
    return lists_[static_cast<size_t>((newestList_ - back + 4) % 4)].size();
}

bool Engine::hasPowerup(std::string_view id) const {
    if (!game_) return false;
    auto group = game_->fieldAs<plat::Group>("powerups");
    if (!group) return false;
    return std::any_of(group->children().begin(), group->children().end(),
                       [&](const plat::NodePtr& n) { return n->id == id; });
}

// Does not advance segmentCount_ itself; a second call with the same count would place on the same
// stretch.
void Engine::placeSequence() {
    if (!game_ || order_.empty()) return;
    orderIndex_ = orderIndex_ % static_cast<int>(order_.size()) + 1;

    // The farther the run, the likelier the shoe segment; from 10000 feet it is the only one.
    const double feet = getPlayerX() * hudFeetScale();
    // With the HUD scale at its start value of 0.02, x = 50000 is 1000 feet and gives a chance of
    // 0.1.
    const double chance = feet / 10000;
    const double u = std::uniform_real_distribution<double>(0, 1)(g_.rng);
    int number = 16;
    if (!(u <= chance)) {
        const std::string& slot = order_[static_cast<size_t>(orderIndex_ - 1)];
        // Reads two digits, so "17" becomes 17. Any other text becomes 0, for which segmentData
        // returns null and nothing is placed.
        number = (slot.size() == 2 && std::isdigit(static_cast<unsigned char>(slot[0])) &&
                  std::isdigit(static_cast<unsigned char>(slot[1])))
                     ? (slot[0] - '0') * 10 + (slot[1] - '0')
                     : 0;
    }
    lastPlaced_ = number;
    const float origin = kSegmentLength * static_cast<float>(segmentCount_);

    // This slot was emptied by the previous call's recycling step, which runs one slot ahead of
    // the filling.
    auto& list = lists_[static_cast<size_t>((newestList_ + 1) % 4)];
    list.clear();
    if (const engine::SegmentData* data = segmentData(number)) {
        auto cashGroup = game_->fieldAs<plat::Group>("cash");
        for (const auto& pt : data->cash) {
            auto bill = getImageCache("cash");
            if (!bill) continue;
            putInWorld(bill, cashGroup, origin + pt.x, pt.y - kContentTop);
            bill->visible = true;
            bill->alpha = 1;
            list.emplace_back(bill, cashGroup.get());
        }
        for (const auto& g : data->grinds) placeRail(g, origin, list);
        // Pedestrians and trucks are not entered in the list either, so recycleList does not
        // return them. Kinds not named here fall through and place nothing.
        for (const auto& o : data->other) {
            const float x = origin + o.x, y = o.y - kContentTop;
            if (o.kind == "shoe") {
                // Shoes go back by the sweep once they pass; they stay out of the list.
                if (!hasPowerup("shoes")) addShoe(x, y);
            } else if (o.kind == "pimp") {
                addPedestrian(x, y);
            } else if (o.kind == "truck") {
                addTruck(x, y);
            }
        }
    }

    // Two slots on from the old newest lies the oldest list. The fourth call fills slot 0 and
    // recycles slot 1, which the first call filled, so the three latest segments stay out.
    recycleList(lists_[static_cast<size_t>((newestList_ + 2) % 4)]);
    newestList_ = (newestList_ + 1) % 4;
}

void Engine::placeRail(const engine::GrindEntry& g, float originX,
                       std::vector<std::pair<plat::NodePtr, const plat::Node*>>& list) {
    auto rails = game_->fieldAs<plat::Group>("rails");
    auto rail = getImageCache(g.name);
    if (!rail || !rails) return;
    putInWorld(rail, rails, originX + g.x, g.y - kContentTop);
    rail->visible = true;
    rail->id = g.name;
    // A pooled rail still carries the state of its last use, so rotation, angle, lock and alpha
    // are written on every path, including the plain ones.
    engine::Pooled* p = pooled(rail.get());
    if (g.angle != 0) {
        rail->rotation = g.angle;
        if (p) p->f.angle = g.angle;
    } else {
        rail->rotation = 0;
        if (p) p->f.angle.reset();
    }
    if (p) p->f.lock = g.lock;
    const bool wave = game_->prop("isBirdSequence", 0) != 0;
    if (g.hidden) {
        rail->alpha = 0;
        if (wave) rail->y = run::kParked;  // out of reach while birds fill the sky
    } else {
        rail->alpha = 1;
    }
    const bool flatShown = rail->rotation == 0 && !g.hidden;
    // Leaves 30 units free at each end of the rail for what is put on it.
    const float room = rail->width() - 60;

    // Rolls 1 to 3 pick a graffiti image and 4 to 6 pick none, so about half of the flat, visible
    // rails try for one.
    const int r = std::uniform_int_distribution<int>(1, 6)(g_.rng);
    if (flatShown && r <= 3) {
        static constexpr const char* kGraff[] = {"graff01", "graff02", "graff03"};
        if (auto graff = getImageCache(kGraff[r - 1])) {
            const float w = graff->width();
            if (w <= room) {
                const float u = static_cast<float>(std::uniform_real_distribution<double>(0, 1)(g_.rng));
                // With the anchor at its left edge the image stays within the room: for room 400
                // and width 100 it starts between 200 left and 100 right of the rail's middle.
                graff->anchorX = 0;
                putInWorld(graff, rails, rail->x - room / 2 + (room - w) * u, rail->y - 1);
                graff->visible = true;
                graff->alpha = 1;
                list.emplace_back(graff, rails.get());
            }
            // Too wide for this rail: it never left its pool.
        }
    }

    // y grows downwards, so just rails low enough get posts. With room 400 there are two, at -180
    // and +170 from the middle; above 500 a third stands at the middle.
    if (flatShown && rail->y > 150) {
        const int posts = room > 500 ? 3 : 2;
        for (int k = 0; k < posts; ++k) {
            float x = rail->x;
            if (k == 0) x = rail->x - room / 2 + 20;
            else if (k == posts - 1) x = rail->x + room / 2 - 30;
            auto cap = getImageCache("rail-cap");
            auto pole = getImageCache("rail-pole");
            auto base = getImageCache("rail-base");
            // Leaves the post loop only: posts already placed stay, and the rail is still recorded
            // below.
            if (!cap || !pole || !base) break;
            const float capY = rail->y + 10;
            const float poleY = capY + 12;
            const float poleH = std::max(1.f, pole->height());
            putInWorld(pole, rails, x, poleY);
            // Stretches the pole down to y = 298. A rail at 200 puts the pole's top at 222, so a
            // pole 38 high gets scale 2 and the base goes to 296. A top below 298 gives scale 0,
            // not a negative one.
            pole->yScale = std::max(0.f, 298 - poleY) / poleH;
            putInWorld(base, rails, x, poleY + poleH * pole->yScale - 2);
            putInWorld(cap, rails, x, capY);
            cap->xScale = cap->yScale = 1.5f;
            for (const auto& part : {pole, base, cap}) {
                part->visible = true;
                part->alpha = 1;
                list.emplace_back(part, rails.get());
            }
        }
    }
    list.emplace_back(rail, rails.get());
}

// The stored group pointer is compared but never followed. An object listed here is returned just
// while that group is still its parent.
void Engine::recycleList(std::vector<std::pair<plat::NodePtr, const plat::Node*>>& list) {
    for (const auto& [obj, group] : list) {
        // An object that already went back (and perhaps out again elsewhere) is not ours to take.
        if (obj->parent().get() == group) returnToCache(obj);
    }
    list.clear();
}
