#pragma once
// What the segment checks need to know about the run: picture and body sizes, the
// rider's jump simulated frame by frame as the physics steps it, and box overlap.
// Content coordinates throughout: x from the segment's origin, y from the top of the
// 768-unit content area, as the segment files give them.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace segcheck {

inline constexpr double kSegmentLength = 2000;
inline constexpr double kSegmentReach = 2262;  // x up to here, hanging into the next segment
inline constexpr double kContentHeight = 768;
inline constexpr double kFloorTop = 738;        // the floor body's top edge, world y 354
inline constexpr double kRiderRadius = 64;      // the feet are this far below the body's centre
inline constexpr double kGroundBody = kFloorTop - kRiderRadius;
inline constexpr double kCeilingBody = kRiderRadius;  // the ceiling's bottom edge is the content top
inline constexpr double kDt = 1.0 / 60;
inline constexpr double kTrickFactor = 0.8;

// Untrimmed picture sizes, used where a sheet table is missing.
inline std::map<std::string, std::pair<double, double>> fallbackSizes() {
    return {{"rail01", {420, 80}}, {"rail02", {480, 80}}, {"rail03", {620, 80}}, {"rail04", {760, 80}},
            {"rail05", {269, 80}}, {"cash", {76, 44}},    {"cap", {26, 18}},     {"pole", {14, 64}},
            {"base", {40, 18}},    {"graff01", {220, 110}}, {"graff02", {290, 110}}, {"graff03", {360, 110}},
            {"cop", {230, 419}},   {"stickup", {270, 419}}, {"paparazzi", {560, 440}}, {"girl", {220, 419}},
            {"trashcan", {170, 230}}, {"truck", {880, 370}}};
}

inline std::optional<nlohmann::json> readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) return std::nullopt;
    return doc;
}

// Where a frame's drawn pixels lie inside its untrimmed picture: x, y, width, height.
struct Trim {
    double x, y, w, h;
};

// sourceWidth/sourceHeight of every frame a sheet table names, where the table reads
// cleanly, and the trim of each such frame.
inline void readSheetSizes(const std::filesystem::path& table,
                           std::map<std::string, std::pair<double, double>>& sizes,
                           std::map<std::string, Trim>* trims = nullptr) {
    const auto doc = readJson(table);
    if (!doc || !doc->is_object()) return;
    const auto options = doc->find("options");
    const auto byName = doc->find("frameIndexesByName");
    if (options == doc->end() || byName == doc->end() || !byName->is_object()) return;
    const auto frames = options->find("frames");
    if (frames == options->end() || !frames->is_array()) return;
    for (const auto& [name, index] : byName->items()) {
        if (!index.is_number_integer()) continue;
        const auto i = index.get<long>();
        if (i < 1 || i > static_cast<long>(frames->size())) continue;
        const auto& fr = (*frames)[static_cast<size_t>(i - 1)];
        const auto w = fr.find("sourceWidth"), h = fr.find("sourceHeight");
        if (w == fr.end() || h == fr.end() || !w->is_number() || !h->is_number()) continue;
        std::string key = name;
        if (key.size() > 4 && key.ends_with(".png")) key.resize(key.size() - 4);
        if (!sizes.contains(key)) continue;
        sizes[key] = {w->get<double>(), h->get<double>()};
        const auto sx = fr.find("sourceX"), sy = fr.find("sourceY"), tw = fr.find("width"), th = fr.find("height");
        if (trims && sx != fr.end() && sy != fr.end() && tw != fr.end() && th != fr.end() && sx->is_number() &&
            sy->is_number() && tw->is_number() && th->is_number())
            (*trims)[key] = {sx->get<double>(), sy->get<double>(), tw->get<double>(), th->get<double>()};
    }
}

struct Tuning {
    double runSpeed = 800;    // BASE_SPEED_LOW
    double jumpSpeed = 1050;  // JUMP_VELOCITY, the jump speed of a run start
    double gravity = 38 * 60; // Box2D gravity (0, 38) m/s^2 at 60 units per metre
};

// The later record of a key wins, as the run reads the table.
inline Tuning readTuning(const std::filesystem::path& variables) {
    Tuning t;
    const auto doc = readJson(variables);
    if (!doc || !doc->is_array()) return t;
    for (const auto& r : *doc) {
        if (!r.is_object() || !r.contains("variable") || !r.contains("value")) continue;
        const auto& v = r["value"];
        if (!r["variable"].is_string() || !v.is_number() || v.get<double>() <= 0) continue;
        const auto key = r["variable"].get<std::string>();
        if (key == "BASE_SPEED_LOW") t.runSpeed = v.get<double>();
        if (key == "JUMP_VELOCITY") t.jumpSpeed = v.get<double>();
    }
    return t;
}

// One flight, stepped like the physics: velocity first, then position (60 Hz).
// Heights are rises of the feet over the take-off; x is the distance run since.
struct FlightPoint {
    double x, rise, vy;
};

// The flight ends once the feet fall below floorRise; maxRise is where the ceiling
// stops the rider's head.
inline std::vector<FlightPoint> fly(const Tuning& t, double vy0, bool trickAtApex, double floorRise = -1e9,
                                    double maxRise = 1e9) {
    std::vector<FlightPoint> out;
    double vy = vy0, y = 0, x = 0;  // y grows downwards, from the take-off
    bool tricked = false;
    out.push_back({0, 0, vy});
    for (int frame = 0; frame < 600; ++frame) {
        if (trickAtApex && !tricked && vy + t.gravity * kDt >= 0) {
            vy = -t.jumpSpeed * kTrickFactor;
            tricked = true;
        }
        vy += t.gravity * kDt;
        y += vy * kDt;
        x += t.runSpeed * kDt;
        if (-y > maxRise) {
            y = -maxRise;
            vy = std::max(vy, 0.0);
        }
        out.push_back({x, -y, vy});
        if (-y < floorRise && vy > 0) break;
    }
    return out;
}

// How high the feet get over the take-off.
inline double jumpApex(const Tuning& t, bool trickAtApex) {
    double best = 0;
    for (const auto& p : fly(t, -t.jumpSpeed, trickAtApex, 0)) best = std::max(best, p.rise);
    return best;
}

// A rail can be landed on from a jump whose feet rise `apex` when its top lies
// no higher than that over the take-off.
inline bool railReachable(double rise, double apex) { return rise <= apex; }

// A box, turned by `angle` degrees about its centre (y down, so positive turns clockwise).
struct Box {
    double cx, cy, hx, hy, angle = 0;

    std::array<std::pair<double, double>, 4> corners() const {
        const double a = angle * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
        std::array<std::pair<double, double>, 4> out{};
        const double px[4] = {-hx, hx, hx, -hx}, py[4] = {-hy, -hy, hy, hy};
        for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = {cx + c * px[i] - s * py[i], cy + s * px[i] + c * py[i]};
        return out;
    }
    double left() const { return extent(0, true); }
    double right() const { return extent(0, false); }
    double top() const { return extent(1, true); }
    double bottom() const { return extent(1, false); }

private:
    double extent(int axis, bool lowest) const {
        double best = lowest ? 1e18 : -1e18;
        for (const auto& p : corners()) {
            const double v = axis == 0 ? p.first : p.second;
            best = lowest ? std::min(best, v) : std::max(best, v);
        }
        return best;
    }
};

// Separating axes: true when the boxes share area (touching edges do not count).
inline bool overlaps(const Box& a, const Box& b, double slack = 0.01) {
    const auto ca = a.corners(), cb = b.corners();
    for (const Box* box : {&a, &b}) {
        const double r = box->angle * std::numbers::pi / 180;
        const std::pair<double, double> axes[2] = {{std::cos(r), std::sin(r)}, {-std::sin(r), std::cos(r)}};
        for (const auto& [ax, ay] : axes) {
            double minA = 1e18, maxA = -1e18, minB = 1e18, maxB = -1e18;
            for (const auto& [x, y] : ca) {
                minA = std::min(minA, x * ax + y * ay);
                maxA = std::max(maxA, x * ax + y * ay);
            }
            for (const auto& [x, y] : cb) {
                minB = std::min(minB, x * ax + y * ay);
                maxB = std::max(maxB, x * ax + y * ay);
            }
            if (maxA <= minB + slack || maxB <= minA + slack) return false;
        }
    }
    return true;
}

// Whether a circle shares area with a box.
inline bool circleHits(double cx, double cy, double r, const Box& b) {
    const double a = b.angle * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    const double dx = cx - b.cx, dy = cy - b.cy;
    const double lx = c * dx + s * dy, ly = -s * dx + c * dy;
    const double qx = std::clamp(lx, -b.hx, b.hx), qy = std::clamp(ly, -b.hy, b.hy);
    return (lx - qx) * (lx - qx) + (ly - qy) * (ly - qy) < r * r;
}

// Slope of the grind line for a rail's angle, and the line itself under a rider at x.
inline double slopeOf(double angle) {
    if (angle == 45) return 1;
    if (angle == 22) return 0.5;
    if (angle == -45) return -1;
    if (angle == -22) return -0.5;
    return 0;
}

inline double grindLineY(double railX, double railY, double angle, double riderX) {
    const double dx = riderX - railX;
    double add = 0;
    if (angle == 45) add = dx - 2;
    if (angle == 22) add = 0.5 * dx;
    if (angle == -45) add = -dx;
    if (angle == -22) add = -0.5 * dx;
    return railY - 10 + add;
}

// Where the run holds the rider's centre while he grinds.
inline double rideY(double railX, double railY, double angle, double riderX) {
    return angle == 0 ? railY - 70 : grindLineY(railX, railY, angle, riderX) - kRiderRadius - 12;
}

// A parabola of fixed curvature (the jump's, at the run speed) fitted to points by
// least squares: y = k x^2 + b x + c. Returns the largest miss and the top (x, y).
struct ArcFit {
    double worst = 1e18, topX = 0, topY = 0;
};

inline ArcFit fitArc(const std::vector<std::pair<double, double>>& pts, double k) {
    ArcFit fit;
    if (pts.empty()) return fit;
    const double n = static_cast<double>(pts.size());
    double sx = 0, sxx = 0, sr = 0, sxr = 0;
    for (const auto& [x, y] : pts) {
        const double r = y - k * x * x;
        sx += x;
        sxx += x * x;
        sr += r;
        sxr += x * r;
    }
    const double det = n * sxx - sx * sx;
    const double b = std::abs(det) < 1e-9 ? 0 : (n * sxr - sx * sr) / det;
    const double c = (sr - b * sx) / n;
    fit.worst = 0;
    for (const auto& [x, y] : pts) fit.worst = std::max(fit.worst, std::abs(k * x * x + b * x + c - y));
    fit.topX = -b / (2 * k);
    fit.topY = k * fit.topX * fit.topX + b * fit.topX + c;
    return fit;
}

} // namespace segcheck
