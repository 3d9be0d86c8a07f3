// Guards the run's level segments: every file reads, holds what the run's segment
// table says, lies inside its segment, overlaps nothing (also across the seam with any
// neighbour), every rail can be reached with the run's jump, and bills off the street
// and off the rails hang on real jump arcs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "src/game/engine/segment_data.h"
#include "tests/segments/segment_geometry.h"

namespace {

namespace fs = std::filesystem;
using namespace segcheck;
using Json = nlohmann::json;

const fs::path kRes = KR_SOURCE_RESOURCES;
constexpr int kTruck = 21;
constexpr double kTol = 12;   // how far a bill may sit off the line the rider takes
constexpr double kLink = 160; // bills closer than this follow on from each other

std::string seqName(int n) { return engine::segmentModuleName(n); }

fs::path seqFile(int n) { return kRes / "game/info/seqs" / (seqName(n) + ".json"); }

struct Rail {
    std::string name;
    double x = 0, y = 0, angle = 0;
    bool lock = false, hidden = false;
    double w = 0, h = 0;
    Box body() const { return {x, y, (w - 10) / 2, (h - 60) / 2, angle}; }
    bool flat() const { return angle == 0; }
    double line(double at) const { return grindLineY(x, y, angle, at); }
    double ride(double at) const { return rideY(x, y, angle, at); }
};

struct Other {
    std::string kind;
    double x = 0, y = 0;
};

struct Segment {
    int number = 0;
    std::vector<std::pair<double, double>> cash;
    std::vector<Rail> rails;
    std::vector<Other> other;
};

// Everything the checks read from the resources, once.
struct World {
    std::map<std::string, std::pair<double, double>> sizes = fallbackSizes();
    std::map<std::string, Trim> trims;
    Tuning tuning;
    double apex = 0, trickApex = 0;

    World() {
        readSheetSizes(kRes / "images/game/scene/sheets/scene_sheet01.json", sizes, &trims);
        readSheetSizes(kRes / "images/game/obstacles/ground.json", sizes);
        tuning = readTuning(kRes / "game/info/json/variables.json");
        apex = jumpApex(tuning, false);
        trickApex = jumpApex(tuning, true);
    }
    double curvature() const { return tuning.gravity / (2 * tuning.runSpeed * tuning.runSpeed); }
    // The drawn part of a picture: its trim, or all of it without a table.
    Trim drawn(const std::string& name) const {
        const auto it = trims.find(name);
        if (it != trims.end()) return it->second;
        return {0, 0, sizes.at(name).first, sizes.at(name).second};
    }
};

const World& world() {
    static const World w;
    return w;
}

Segment fromJson(int n, const Json& doc) {
    Segment s;
    s.number = n;
    for (const auto& c : doc.value("cash", Json::array())) s.cash.emplace_back(c["x"].get<double>(), c["y"].get<double>());
    for (const auto& g : doc.value("grinds", Json::array())) {
        Rail r;
        r.name = g["name"].get<std::string>();
        r.x = g["x"].get<double>();
        r.y = g["y"].get<double>();
        r.angle = g.value("angle", 0.0);
        r.lock = g.value("lock", false);
        r.hidden = g.value("hidden", false);
        const auto size = world().sizes.at(r.name);
        r.w = size.first;
        r.h = size.second;
        s.rails.push_back(r);
    }
    for (const auto& o : doc.value("other", Json::array()))
        s.other.push_back({o["kind"].get<std::string>(), o["x"].get<double>(), o["y"].get<double>()});
    return s;
}

// The shape problems of one file's JSON, in words; empty when it has the segment's fields.
std::vector<std::string> schemaProblems(const Json& doc) {
    std::vector<std::string> out;
    if (!doc.is_object()) return {"not an object"};
    const std::set<std::string> lists = {"cash", "grinds", "other"};
    for (const auto& [key, _] : doc.items())
        if (!lists.contains(key)) out.push_back("unknown field \"" + key + "\"");
    for (const char* key : {"cash", "grinds"})
        if (!doc.contains(key) || !doc[key].is_array()) out.push_back(std::string("\"") + key + "\" is no list");
    if (doc.contains("other") && !doc["other"].is_array()) out.push_back("\"other\" is no list");
    if (!out.empty()) return out;

    auto entry = [&](const Json& e, const std::string& where, const std::set<std::string>& allowed) {
        if (!e.is_object()) {
            out.push_back(where + " is not an object");
            return false;
        }
        for (const auto& [key, _] : e.items())
            if (!allowed.contains(key)) out.push_back(where + " has unknown field \"" + key + "\"");
        for (const char* k : {"x", "y"})
            if (!e.contains(k) || !e[k].is_number() || !std::isfinite(e[k].get<double>()))
                out.push_back(where + " has no number " + k);
        return true;
    };
    for (size_t i = 0; i < doc["cash"].size(); ++i) entry(doc["cash"][i], "cash " + std::to_string(i + 1), {"x", "y"});
    const std::set<std::string> railNames = {"rail01", "rail02", "rail03", "rail04", "rail05"};
    for (size_t i = 0; i < doc["grinds"].size(); ++i) {
        const auto& g = doc["grinds"][i];
        const std::string where = "grind " + std::to_string(i + 1);
        if (!entry(g, where, {"x", "y", "name", "angle", "lock", "hidden"})) continue;
        if (!g.contains("name") || !g["name"].is_string() || !railNames.contains(g["name"].get<std::string>()))
            out.push_back(where + " names no rail");
        if (g.contains("angle")) {
            const auto& a = g["angle"];
            const bool ok = a.is_number() && (a == 0 || a == 22 || a == -22 || a == 45 || a == -45);
            if (!ok) out.push_back(where + " has an angle other than 0, 22, -22, 45, -45");
        }
        for (const char* k : {"lock", "hidden"})
            if (g.contains(k) && !g[k].is_boolean()) out.push_back(where + " has a " + k + " that is no boolean");
    }
    const std::set<std::string> kinds = {"shoe", "pimp", "truck", "drone", "magnet", "speed", "roll"};
    for (size_t i = 0; i < doc.value("other", Json::array()).size(); ++i) {
        const auto& o = doc["other"][i];
        const std::string where = "other " + std::to_string(i + 1);
        if (!entry(o, where, {"x", "y", "kind"})) continue;
        if (!o.contains("kind") || !o["kind"].is_string() || !kinds.contains(o["kind"].get<std::string>()))
            out.push_back(where + " has no known kind");
    }
    return out;
}

const std::vector<Segment>& segments() {
    static const std::vector<Segment> all = [] {
        std::vector<Segment> v;
        for (int n = 1; n <= 27; ++n) {
            const auto doc = readJson(seqFile(n));
            if (doc && schemaProblems(*doc).empty()) v.push_back(fromJson(n, *doc));
        }
        return v;
    }();
    return all;
}

bool isBanner(int n) { return n >= 22; }

// ---------------------------------------------------------------- shapes

struct Shape {
    Box box;
    std::string what;
    int owner = -1;   // rail index for a rail, its posts and its graffiti; -1 otherwise
    bool truckPart = false;
};

// Pedestrians as the bag may draw them: pool, picture scale, bottom edge in the group
// (none: centred), shift added to the point's y.
struct Walker {
    const char* pool;
    double scale;
    double bottom;
    bool centred;
    double shift;
};
constexpr Walker kWalkers[] = {{"cop", 0.45, 80, false, 10},
                               {"stickup", 0.4, 60, false, 20},
                               {"paparazzi", 0.4, 62, false, 24},
                               {"girl", 0.45, 62, false, 16},
                               {"trashcan", 0.45, 0, true, 20}};

Box walkerBox(const Other& o) {
    double l = 1e18, r = -1e18, t = 1e18, b = -1e18;
    for (const auto& k : kWalkers) {
        const auto [w, h] = world().sizes.at(k.pool);
        const double sw = w * k.scale, sh = h * k.scale;
        const double cy = o.y + k.shift + (k.centred ? 0 : k.bottom - sh / 2);
        l = std::min(l, o.x - sw / 2);
        r = std::max(r, o.x + sw / 2);
        t = std::min(t, cy - sh / 2);
        b = std::max(b, cy + sh / 2);
    }
    return {(l + r) / 2, (t + b) / 2, (r - l) / 2, (b - t) / 2};
}

// The bodies a pedestrian of each kind would have at this point: centred on the
// picture group, less 30 off the half-height for the trimmed three.
std::vector<Box> walkerBodies(const Other& o) {
    std::vector<Box> out;
    for (const auto& k : kWalkers) {
        const auto [w, h] = world().sizes.at(k.pool);
        const std::string pool = k.pool;
        const bool trimmed = pool == "cop" || pool == "stickup" || pool == "girl";
        out.push_back({o.x, o.y + k.shift, w * k.scale / 2, h * k.scale / 2 - (trimmed ? 30 : 0)});
    }
    return out;
}

// Whether one jump from the street carries the rider over the pedestrian, whichever
// kind the bag draws.
bool jumpClears(const Other& o) {
    const auto path = fly(world().tuning, -world().tuning.jumpSpeed, false, 0);
    const auto bodies = walkerBodies(o);
    for (double takeoff = o.x - 900; takeoff <= o.x; takeoff += 4) {
        bool hit = false;
        auto at = [&](double x, double y) {
            for (const Box& b : bodies) hit = hit || circleHits(x, y, kRiderRadius, b);
        };
        for (const auto& p : path) at(takeoff + p.x, kGroundBody - std::max(0.0, p.rise));
        // Rolling up to the take-off and on from the landing.
        const double landing = takeoff + path.back().x;
        for (double x = o.x - 400; x <= o.x + 400; x += 4)
            if (x < takeoff || x > landing) at(x, kGroundBody);
        if (!hit) return true;
    }
    return false;
}

std::vector<double> postXs(const Rail& r) {
    if (!r.flat() || r.hidden || r.y - 384 <= 150) return {};
    const double room = r.w - 60;
    std::vector<double> xs = {r.x - room / 2 + 20, r.x + room / 2 - 30};
    if (room > 500) xs.insert(xs.begin() + 1, r.x);
    return xs;
}

std::vector<Shape> shapesOf(const Segment& s, double shift = 0) {
    const auto& sz = world().sizes;
    std::vector<Shape> out;
    const auto [bw, bh] = sz.at("cash");
    for (const auto& [x, y] : s.cash) out.push_back({{x + shift, y, bw / 2, bh / 2}, "bill"});
    for (size_t i = 0; i < s.rails.size(); ++i) {
        const Rail& r = s.rails[i];
        const int owner = static_cast<int>(i);
        Box body = r.body();
        body.cx += shift;
        out.push_back({body, r.name, owner, r.hidden});
        if (r.flat() && !r.hidden) {
            // Graffiti is centred on y - 1 anywhere in the room; only kinds that fit the room
            // are drawn. Its paint lies in the lower part of the picture, under the rail.
            const double room = r.w - 60;
            double top = 1e18, bottom = -1e18;
            for (const char* g : {"graff01", "graff02", "graff03"}) {
                if (sz.at(g).first > room) continue;
                const Trim t = world().drawn(g);
                const double y0 = r.y - 1 - sz.at(g).second / 2;
                top = std::min(top, y0 + t.y);
                bottom = std::max(bottom, y0 + t.y + t.h);
            }
            if (bottom > top)
                out.push_back({{r.x + shift, (top + bottom) / 2, room / 2, (bottom - top) / 2}, "graffiti", owner});
        }
        // A post: the cap (at 1.5) under the rail, the pole, the base at content y 680.
        const double half = std::max({sz.at("cap").first * 1.5, sz.at("pole").first, sz.at("base").first}) / 2;
        const double top = r.y + 10, bottom = 680 + sz.at("base").second;
        for (double px : postXs(r))
            out.push_back({{px + shift, (top + bottom) / 2, half, (bottom - top) / 2}, "post", owner});
    }
    for (const auto& o : s.other) {
        Other at = o;
        at.x += shift;
        if (o.kind == "pimp") out.push_back({walkerBox(at), "pedestrian"});
        if (o.kind == "shoe") out.push_back({{at.x, at.y - 6, 60, 60}, "shoe"});
        if (o.kind == "truck") {
            const auto [tw, th] = sz.at("truck");
            out.push_back({{at.x, at.y, tw / 2, th / 2}, "truck", -1, true});
        }
    }
    return out;
}

std::string describe(const Shape& s) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s at (%.0f, %.0f)", s.what.c_str(), s.box.cx, s.box.cy);
    return buf;
}

// Two bills at one spot are a double bill, where the segment's table allows them.
bool sameSpotBills(const Shape& a, const Shape& b) {
    return a.what == "bill" && b.what == "bill" && a.box.cx == b.box.cx && a.box.cy == b.box.cy;
}

std::vector<std::string> overlapProblems(const std::vector<Shape>& a, const std::vector<Shape>& b, bool same,
                                         int allowedDoubles, int* doublesSeen = nullptr) {
    std::vector<std::string> out;
    int doubles = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        for (size_t j = same ? i + 1 : 0; j < b.size(); ++j) {
            const Shape& p = a[i];
            const Shape& q = b[j];
            if (same && p.owner >= 0 && p.owner == q.owner) continue;  // a rail with its own posts and graffiti
            if (same && p.truckPart && q.truckPart) continue;          // the truck's roof and ramp are its rails
            if (!overlaps(p.box, q.box)) continue;
            if (same && sameSpotBills(p, q) && doubles < allowedDoubles) {
                ++doubles;
                continue;
            }
            out.push_back(describe(p) + " overlaps " + describe(q));
        }
    }
    if (doublesSeen) *doublesSeen = doubles;
    return out;
}

// ---------------------------------------------------------------- the run's segment table

struct Expected {
    int number;
    int cash;
    std::vector<std::pair<std::string, double>> rails;  // name and slope
    std::set<std::string> kinds;
    int doubles = 0;  // spots holding two bills
};

const std::vector<Expected>& expectedTable() {
    static const std::vector<Expected> t = {
        {1, 12, {}, {"drone"}},
        {2, 10, {{"rail04", 0}}, {"magnet"}, 2},
        {3, 12, {{"rail02", 0}, {"rail05", 0}}, {"magnet"}},
        {4, 11, {{"rail04", 0}}, {}},
        {5, 4, {{"rail02", 0}, {"rail03", 0}, {"rail05", 0}}, {}},
        {6, 5, {{"rail02", 0}, {"rail02", 0}}, {"speed"}},
        {7, 5, {{"rail03", 0}, {"rail04", 0}}, {"speed"}},
        {8, 5, {{"rail05", 0}, {"rail05", 0}, {"rail05", 0}}, {"roll"}},
        {9, 6, {{"rail05", 0}, {"rail03", 0}, {"rail02", 0}}, {"roll"}},
        {10, 6, {{"rail05", 0}, {"rail03", 0}, {"rail02", 0}}, {"drone"}},
        {11, 12, {{"rail01", 0}, {"rail01", 0}}, {"drone"}},
        {12, 12, {{"rail02", 0}, {"rail02", 0}, {"rail02", 0}, {"rail02", 0}}, {}},
        {13, 11, {{"rail04", 0}, {"rail05", 0}, {"rail05", 0}}, {}},
        {14, 32, {}, {}},
        {15, 18, {}, {}},
        {16, 3, {{"rail04", 0}, {"rail04", 0}}, {"shoe"}},
        {17, 0, {}, {"pimp"}},
        {18, 6, {{"rail02", 0}, {"rail05", -45}}, {}},
        {19, 6, {{"rail02", 0}, {"rail05", -22}}, {}},
        {20, 0, {{"rail02", 0}, {"rail02", 0}, {"rail05", 45}}, {}},
        {21, 0, {{"rail03", 0}, {"rail05", -45}}, {"truck"}},
        {22, 44, {}, {}},
        {23, 76, {}, {}},
        {24, 59, {}, {}},
        {25, 68, {}, {}},
        {26, 41, {}, {}},
        {27, 112, {}, {}},
    };
    return t;
}

const Expected& expected(int n) { return expectedTable().at(static_cast<size_t>(n - 1)); }

// ---------------------------------------------------------------- reach

// The feet at x of a flight launched from (x0, feetY0), or nothing past its end.
struct Launch {
    double x0, feet0, vy0;
    bool trick;
};

// Whether a flight comes down onto the rail's grind line within the rail's length.
bool landsOn(const Launch& l, const Rail& target) {
    const Tuning& t = world().tuning;
    const double maxRise = l.feet0 - (kCeilingBody + kRiderRadius);
    const auto path = fly(t, l.vy0, l.trick, -(kFloorTop - l.feet0) - 1, maxRise);
    const Box body = target.body();
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i].vy <= 0) continue;
        const double xa = l.x0 + path[i - 1].x, xb = l.x0 + path[i].x;
        if (xb < body.left() || xb > body.right()) continue;
        const double fa = l.feet0 - path[i - 1].rise, fb = l.feet0 - path[i].rise;
        if (fa <= target.line(xa) && fb >= target.line(xb)) return true;
    }
    return false;
}

// Grind-line height of the easiest landing point over the floor.
double lowestLine(const Rail& r) {
    const Box b = r.body();
    return std::max(r.line(b.left()), r.line(b.right()));
}

// How far ahead of the take-off the feet come down through a rise.
double landingDistance(double rise, bool trick) {
    const auto path = fly(world().tuning, -world().tuning.jumpSpeed, trick, rise - 1);
    for (size_t i = 1; i < path.size(); ++i)
        if (path[i].vy > 0 && path[i].rise <= rise) return path[i].x;
    return 1e18;
}

std::vector<std::string> reachProblems(const Segment& s) {
    const World& w = world();
    std::vector<bool> reached(s.rails.size(), false);
    for (size_t i = 0; i < s.rails.size(); ++i) {
        const Rail& r = s.rails[i];
        if (r.lock) {
            // Grabbed on any touch: reached when the rider's circle can get to it.
            reached[i] = r.body().bottom() >= kFloorTop - 2 * kRiderRadius - w.trickApex;
            continue;
        }
        const double rise = kFloorTop - lowestLine(r);
        for (bool trick : {false, true}) {
            if (!railReachable(rise, trick ? w.trickApex : w.apex)) continue;
            // The run-up may start on the stretch the segment shares with the one before.
            if (r.body().right() - landingDistance(rise, trick) >= kSegmentLength - kSegmentReach) reached[i] = true;
        }
    }
    // Then rail to rail: a jump (with or without the trick) anywhere along a reached
    // rail, or just rolling off its end.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t b = 0; b < s.rails.size(); ++b) {
            if (reached[b]) continue;
            for (size_t a = 0; a < s.rails.size() && !reached[b]; ++a) {
                if (a == b || !reached[a]) continue;
                const Rail& from = s.rails[a];
                const Box body = from.body();
                std::vector<Launch> launches;
                for (double x = body.left(); x <= body.right(); x += 8) {
                    const double feet = from.ride(x) + kRiderRadius;
                    launches.push_back({x, feet, -w.tuning.jumpSpeed, false});
                    launches.push_back({x, feet, -w.tuning.jumpSpeed, true});
                }
                const double end = body.right() + 20;
                const double endFeet = from.ride(end) + kRiderRadius;
                const double vy = w.tuning.runSpeed * slopeOf(from.angle);
                launches.push_back({end, endFeet, vy, false});
                if (!from.flat()) launches.push_back({end, endFeet, vy, true});
                for (const auto& l : launches) {
                    if (landsOn(l, s.rails[b])) {
                        reached[b] = grew = true;
                        break;
                    }
                }
            }
        }
    }
    std::vector<std::string> out;
    for (size_t i = 0; i < s.rails.size(); ++i) {
        if (reached[i]) continue;
        char buf[128];
        std::snprintf(buf, sizeof buf, "%s at (%.0f, %.0f) cannot be reached from the street or another rail",
                      s.rails[i].name.c_str(), s.rails[i].x, s.rails[i].y);
        out.push_back(buf);
    }
    return out;
}

// ---------------------------------------------------------------- cash on lines

// The highest a rider's centre gets in this segment: the trick jump from the street,
// from any rail, or off a ramp's lip; never through the ceiling.
double highestReach(const Segment& s) {
    const World& w = world();
    const double trickRise = w.trickApex;
    double top = kGroundBody - trickRise;
    for (const Rail& r : s.rails) {
        const Box b = r.body();
        for (double x : {b.left(), b.right()}) top = std::min(top, r.ride(x) - trickRise);
        if (slopeOf(r.angle) < 0) {
            const double vy = w.tuning.runSpeed * slopeOf(r.angle);
            top = std::min(top, r.ride(b.right()) - vy * vy / (2 * w.tuning.gravity) - (w.trickApex - w.apex));
        }
    }
    return std::max(top, kCeilingBody);
}

bool onStreet(double y) { return std::abs(y - kGroundBody) <= kTol; }

bool onRail(const Segment& s, double x, double y) {
    for (const Rail& r : s.rails) {
        const Box b = r.body();
        if (x < b.left() - 30 || x > b.right() + 30) continue;
        if (std::abs(y - r.ride(x)) <= kTol) return true;
    }
    return false;
}

std::vector<std::string> arcProblems(const Segment& s) {
    const World& w = world();
    std::vector<std::pair<double, double>> air;
    for (const auto& [x, y] : s.cash)
        if (!onStreet(y) && !onRail(s, x, y)) air.push_back({x, y});

    // Bills near each other belong to one line.
    std::vector<int> group(air.size());
    std::iota(group.begin(), group.end(), 0);
    std::function<int(int)> root = [&](int i) { return group[static_cast<size_t>(i)] == i ? i : group[static_cast<size_t>(i)] = root(group[static_cast<size_t>(i)]); };
    for (size_t i = 0; i < air.size(); ++i)
        for (size_t j = i + 1; j < air.size(); ++j)
            if (std::hypot(air[i].first - air[j].first, air[i].second - air[j].second) <= kLink)
                group[static_cast<size_t>(root(static_cast<int>(i)))] = root(static_cast<int>(j));
    std::map<int, std::vector<std::pair<double, double>>> lines;
    for (size_t i = 0; i < air.size(); ++i) lines[root(static_cast<int>(i))].push_back(air[i]);

    std::vector<std::string> out;
    const double top = highestReach(s);
    const double k = w.curvature();
    auto report = [&](const std::pair<double, double>& p, const char* why) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "bill at (%.0f, %.0f) %s", p.first, p.second, why);
        out.push_back(buf);
    };
    for (auto& [_, pts] : lines) {
        for (const auto& p : pts)
            if (p.second > kGroundBody + kTol) report(p, "hangs below the street line");
        if (pts.size() == 1) {
            if (pts[0].second < top - kTol) report(pts[0], "is higher than any jump goes");
            continue;
        }
        // Each bill must sit on one jump arc with its neighbours: the arc through two bills
        // of the line (the curvature is the jump's) that takes in at least three of them
        // (both, on a line of two) and whose top a jump reaches. A trick mid-air starts a
        // new arc, so a line may hold several.
        const size_t need = std::min<size_t>(3, pts.size());
        std::vector<bool> covered(pts.size(), false);
        for (size_t i = 0; i < pts.size(); ++i) {
            for (size_t j = i + 1; j < pts.size(); ++j) {
                if (std::abs(pts[i].first - pts[j].first) < 20) continue;
                const ArcFit f = fitArc({pts[i], pts[j]}, k);
                if (f.topY < top - kTol) continue;
                std::vector<size_t> in;
                for (size_t m = 0; m < pts.size(); ++m) {
                    const double dx = pts[m].first - f.topX;
                    if (std::abs(f.topY + k * dx * dx - pts[m].second) <= kTol) in.push_back(m);
                }
                // Only bills that run on from each other along this arc count together.
                std::vector<int> part(in.size(), -1);
                for (size_t a = 0; a < in.size(); ++a) {
                    if (part[a] >= 0) continue;
                    std::vector<size_t> stack = {a}, members;
                    part[a] = static_cast<int>(a);
                    while (!stack.empty()) {
                        const size_t c = stack.back();
                        stack.pop_back();
                        members.push_back(in[c]);
                        for (size_t d = 0; d < in.size(); ++d) {
                            const auto& p = pts[in[c]];
                            const auto& q = pts[in[d]];
                            if (part[d] < 0 && std::hypot(p.first - q.first, p.second - q.second) <= kLink) {
                                part[d] = static_cast<int>(a);
                                stack.push_back(d);
                            }
                        }
                    }
                    if (members.size() >= need)
                        for (size_t m : members) covered[m] = true;
                }
            }
        }
        for (size_t m = 0; m < pts.size(); ++m)
            if (!covered[m]) report(pts[m], "is on no jump arc with its neighbours");
    }
    return out;
}

Segment segment(int n) {
    for (const auto& s : segments())
        if (s.number == n) return s;
    ADD_FAILURE() << seqName(n) << " did not load";
    return {};
}

// ================================================================= tests

TEST(SegmentFiles, EveryFileDecodesWithTheSegmentFieldsAndTypes) {
    for (int n = 1; n <= 27; ++n) {
        SCOPED_TRACE(seqName(n));
        const auto doc = readJson(seqFile(n));
        ASSERT_TRUE(doc) << "missing or not JSON";
        const auto problems = schemaProblems(*doc);
        for (const auto& p : problems) ADD_FAILURE() << p;
    }
    EXPECT_EQ(segments().size(), 27u);
}

TEST(SegmentFiles, SchemaCheckCatchesDamage) {
    const Json good = Json::parse(R"({"cash":[{"x":1,"y":2}],"grinds":[{"x":1,"y":2,"name":"rail01","angle":22}]})");
    EXPECT_TRUE(schemaProblems(good).empty());
    const char* bad[] = {
        R"([])",
        R"({"cash":[]})",
        R"({"cash":[{"x":1}],"grinds":[]})",
        R"({"cash":[{"x":"1","y":2}],"grinds":[]})",
        R"({"cash":[],"grinds":[{"x":1,"y":2,"name":"rail06"}]})",
        R"({"cash":[],"grinds":[{"x":1,"y":2,"name":"rail01","angle":30}]})",
        R"({"cash":[],"grinds":[{"x":1,"y":2,"name":"rail01","agnle":22}]})",
        R"({"cash":[],"grinds":[{"x":1,"y":2,"name":"rail01","lock":"yes"}]})",
        R"({"cash":[],"grinds":[],"other":[{"x":1,"y":2,"kind":"bus"}]})",
        R"({"cash":[],"grinds":[],"others":[]})",
    };
    for (const char* text : bad) EXPECT_FALSE(schemaProblems(Json::parse(text)).empty()) << text;
}

TEST(SegmentFiles, TheRunsReaderTakesEveryEntry) {
    for (int n = 1; n <= 27; ++n) {
        SCOPED_TRACE(seqName(n));
        std::vector<std::string> log;
        const auto data = engine::loadSegment(kRes, n, [&](const std::string& line) { log.push_back(line); });
        ASSERT_TRUE(data);
        EXPECT_TRUE(log.empty()) << log.front();
        const Segment s = segment(n);
        EXPECT_EQ(data->cash.size(), s.cash.size());
        EXPECT_EQ(data->grinds.size(), s.rails.size());
        EXPECT_EQ(data->other.size(), s.other.size());
    }
}

TEST(SegmentContent, HoldsWhatTheSegmentTableSays) {
    for (const Segment& s : segments()) {
        SCOPED_TRACE(seqName(s.number));
        const Expected& e = expected(s.number);
        EXPECT_EQ(static_cast<int>(s.cash.size()), e.cash);
        std::multiset<std::pair<std::string, double>> rails, want(e.rails.begin(), e.rails.end());
        for (const Rail& r : s.rails) rails.insert({r.name, r.angle});
        EXPECT_EQ(rails, want);
        std::set<std::string> kinds;
        for (const Other& o : s.other) kinds.insert(o.kind);
        EXPECT_EQ(kinds, e.kinds);
        for (const Rail& r : s.rails) {
            EXPECT_EQ(r.lock, s.number == kTruck) << r.name;
            EXPECT_EQ(r.hidden, s.number == kTruck) << r.name;
        }
    }
}

TEST(SegmentContent, TruckStandsUnderItsRoofAndRamp) {
    const Segment s = segment(kTruck);
    ASSERT_EQ(s.other.size(), 1u);
    EXPECT_EQ(s.other[0].kind, "truck");
    EXPECT_EQ(s.other[0].x, 1220);
    EXPECT_EQ(s.other[0].y, 546);
    ASSERT_EQ(s.rails.size(), 2u);
    for (const Rail& r : s.rails) {
        if (r.name == "rail03") {
            EXPECT_EQ(std::make_pair(r.x, r.y), std::make_pair(1331.0, 396.0));
            EXPECT_EQ(r.angle, 0);
        } else {
            EXPECT_EQ(std::make_pair(r.x, r.y), std::make_pair(993.0, 506.0));
            EXPECT_EQ(r.angle, -45);
        }
    }
}

TEST(SegmentLayout, EverythingLiesInsideItsSegmentAndAboveTheFloor) {
    for (const Segment& s : segments()) {
        SCOPED_TRACE(seqName(s.number));
        auto inside = [&](double x, double y, const std::string& what) {
            EXPECT_TRUE(x >= 0 && x <= kSegmentReach) << what << " x " << x;
            EXPECT_TRUE(y >= 0 && y <= kContentHeight) << what << " y " << y;
        };
        for (const auto& [x, y] : s.cash) inside(x, y, "bill");
        for (const Rail& r : s.rails) inside(r.x, r.y, r.name);
        for (const Other& o : s.other) inside(o.x, o.y, o.kind);
        for (const Shape& sh : shapesOf(s)) {
            EXPECT_GE(sh.box.top(), 0) << describe(sh);
            if (sh.what == "pedestrian" || sh.what == "truck") {
                // They stand on the street.
                EXPECT_NEAR(sh.box.bottom(), kFloorTop, 12) << describe(sh);
            } else if (sh.what != "post") {
                EXPECT_LE(sh.box.bottom(), kFloorTop) << describe(sh);
            }
        }
    }
}

TEST(SegmentLayout, NothingOverlapsWithinASegment) {
    for (const Segment& s : segments()) {
        SCOPED_TRACE(seqName(s.number));
        const auto shapes = shapesOf(s);
        int doubles = 0;
        for (const auto& p : overlapProblems(shapes, shapes, true, expected(s.number).doubles, &doubles))
            ADD_FAILURE() << p;
        EXPECT_EQ(doubles, expected(s.number).doubles) << "spots holding two bills";
    }
}

// Segments an order can hold: 01, 03, 05 and 11 are loaded but never placed.
bool placeable(int n) { return n != 1 && n != 3 && n != 5 && n != 11; }

TEST(SegmentLayout, NothingOverlapsAcrossTheSeamWithAnyNeighbour) {
    // The order is shuffled and the shoe segment can come anywhere, so any placeable
    // segment may follow any; only the banner of slot 3 never meets another banner.
    for (const Segment& a : segments()) {
        if (!placeable(a.number)) continue;
        const auto tail = shapesOf(a);
        for (const Segment& b : segments()) {
            if (!placeable(b.number) || (isBanner(a.number) && isBanner(b.number))) continue;
            const auto head = shapesOf(b, kSegmentLength);
            for (const auto& p : overlapProblems(tail, head, false, 0))
                ADD_FAILURE() << seqName(a.number) << " then " << seqName(b.number) << ": " << p;
        }
    }
}

TEST(SegmentLayout, OverlapCheckCatchesACrowdedLayout) {
    Segment s;
    s.number = 99;
    s.cash = {{500, 600}, {540, 620}};  // 40 apart: bills are 76 wide
    EXPECT_EQ(overlapProblems(shapesOf(s), shapesOf(s), true, 0).size(), 1u);
    s.cash = {{500, 600}, {500, 600}};
    EXPECT_EQ(overlapProblems(shapesOf(s), shapesOf(s), true, 1).size(), 0u) << "an allowed double bill";
    EXPECT_EQ(overlapProblems(shapesOf(s), shapesOf(s), true, 0).size(), 1u);
    // A bill on the street under a low rail hits its post.
    s.cash = {{300, kGroundBody}};
    Rail r;
    r.name = "rail02";
    r.x = 500;
    r.y = 640;
    std::tie(r.w, r.h) = world().sizes.at("rail02");
    s.rails = {r};
    const double post = postXs(r).front();
    s.cash = {{post, kGroundBody}};
    EXPECT_FALSE(overlapProblems(shapesOf(s), shapesOf(s), true, 0).empty());
}

TEST(SegmentReach, JumpApexFollowsTheTuning) {
    const World& w = world();
    // Stepped at 60 Hz the top lies half a frame's fall under v^2 / 2g.
    const double v = w.tuning.jumpSpeed, g = w.tuning.gravity;
    EXPECT_NEAR(w.apex, (v - g * kDt / 2) * (v - g * kDt / 2) / (2 * g), 1.0);
    const double v2 = v * kTrickFactor;
    EXPECT_NEAR(w.trickApex - w.apex, (v2 - g * kDt / 2) * (v2 - g * kDt / 2) / (2 * g), 2.0);
    EXPECT_GT(w.trickApex, w.apex);
}

TEST(SegmentReach, RailReachableOnlyUpToTheApex) {
    const World& w = world();
    struct Case {
        double rise;
        double apex;
        bool reachable;
    };
    const Case cases[] = {
        {w.apex - 1, w.apex, true},            // just under the top of a jump
        {w.apex + 1, w.apex, false},           // just over it
        {w.apex + 1, w.trickApex, true},       // the trick takes him there
        {w.trickApex - 1, w.trickApex, true},
        {w.trickApex + 1, w.trickApex, false},
        {-150, w.apex, true},                  // below the take-off: just drop onto it
        {0, w.apex, true},
    };
    for (const auto& c : cases) EXPECT_EQ(railReachable(c.rise, c.apex), c.reachable) << c.rise << " vs " << c.apex;
}

TEST(SegmentReach, EveryRailCanBeReached) {
    for (const Segment& s : segments()) {
        SCOPED_TRACE(seqName(s.number));
        for (const auto& p : reachProblems(s)) ADD_FAILURE() << p;
    }
}

TEST(SegmentReach, ARailOutOfReachIsCaught) {
    Segment s;
    s.number = 99;
    Rail r;
    r.name = "rail04";
    r.x = 1000;
    std::tie(r.w, r.h) = world().sizes.at("rail04");
    const double top = kFloorTop - world().trickApex;  // grind line exactly at the trick's top
    r.y = top + 10 - 5;                                  // 5 over it
    s.rails = {r};
    EXPECT_EQ(reachProblems(s).size(), 1u);
    s.rails[0].y = top + 10 + 5;                          // 5 under it
    EXPECT_TRUE(reachProblems(s).empty());
    // Out of reach from the street, but one jump from a rail below it.
    Rail low = r;
    low.y = 560;
    low.x = 400;
    s.rails[0].y = 330;
    s.rails[0].x = 1300;
    s.rails = {low, s.rails[0]};
    EXPECT_TRUE(reachProblems(s).empty());
}

TEST(SegmentReach, EveryPedestrianCanBeJumped) {
    for (const Segment& s : segments()) {
        SCOPED_TRACE(seqName(s.number));
        for (const Other& o : s.other) {
            if (o.kind == "pimp") {
                EXPECT_TRUE(jumpClears(o)) << "pedestrian at (" << o.x << ", " << o.y << ")";
            }
        }
    }
    // Raised 96 over the street, one is too high to jump and too low to pass under.
    EXPECT_FALSE(jumpClears({"pimp", 1000, 560}));
}

TEST(SegmentCash, BillsOffTheStreetAndTheRailsHangOnJumpArcs) {
    for (const Segment& s : segments()) {
        if (isBanner(s.number)) continue;  // words, not lines
        SCOPED_TRACE(seqName(s.number));
        for (const auto& p : arcProblems(s)) ADD_FAILURE() << p;
    }
}

TEST(SegmentCash, BannerWordsStayWithinTheRidersReach) {
    for (const Segment& s : segments()) {
        if (!isBanner(s.number)) continue;
        SCOPED_TRACE(seqName(s.number));
        // The rider's circle touches a bill its radius and half a bill away from his centre.
        const double reach = highestReach(s) - kRiderRadius + world().sizes.at("cash").second / 2;
        for (const auto& [x, y] : s.cash) {
            EXPECT_GE(y, reach) << "bill at (" << x << ", " << y << ") is out of reach";
            EXPECT_LE(y, kGroundBody + kTol) << "bill at (" << x << ", " << y << ") is below the street line";
        }
    }
}

TEST(SegmentCash, ABillMovedOffItsArcIsCaught) {
    // A jump from the street at x 600 with bills every 80 along it.
    const World& w = world();
    Segment s;
    s.number = 99;
    const auto path = fly(w.tuning, -w.tuning.jumpSpeed, false, 0);
    for (const auto& p : path) {
        const double x = 600 + p.x;
        if (p.x > 60 && p.rise > 40 && (s.cash.empty() || x - s.cash.back().first >= 80))
            s.cash.push_back({x, kGroundBody - p.rise});
    }
    ASSERT_GE(s.cash.size(), 5u);
    EXPECT_TRUE(arcProblems(s).empty());
    s.cash[s.cash.size() / 2].second -= 40;
    EXPECT_EQ(arcProblems(s).size(), 1u);
    // Bills at a height no jump reaches.
    Segment high;
    high.number = 99;
    for (int i = 0; i < 5; ++i) high.cash.push_back({600.0 + 80 * i, kGroundBody - w.trickApex - 60});
    EXPECT_FALSE(arcProblems(high).empty());
}

} // namespace
