/*
 * Takes the prize file's text to a finished spin: readPrizes drops bad rows, layWedges spreads the
 * rest over the wheel, eligibleWedges and chooseWedge settle the winning number, and spinSteps
 * gives the motion that ends on it. Wedge numbers run from 1, while the vector of wedges is
 * indexed from 0. No state is kept between calls; catalogue, ownership and random pick come in as
 * callbacks.
 */
#include "src/menus/casino/prize_table.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "src/common/json_rows.h"
#include "src/common/record.h"

namespace wheel {

namespace {

using Json = nlohmann::ordered_json;

// Amounts beyond this are typing slips, not prizes.
constexpr int64_t kMaxAmount = 1'000'000'000;

bool isCurrency(const std::string& type) { return type == "cash" || type == "diamond"; }

} // namespace

std::vector<Prize> readPrizes(std::string_view text, const KnownGear& known, const Log& log) {
    bool whole = false;
    const auto rows = rec::tableRows(text, whole);
    if (!whole && log)
        log(std::string(Json::accept(text) ? "is not a list" : "does not decode") + "; keeping " +
            std::to_string(rows.size()) + " whole rows");
    std::vector<Prize> kept;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Json& row = rows[i];
        const std::string where = "row " + std::to_string(i + 1);
        auto drop = [&](const std::string& why) {
            if (log) log(where + " " + why + "; dropped");
        };
        if (!row.is_object()) {
            drop("is not a record");
            continue;
        }
        Prize p{rec::getString(row, "type", ""), rec::getString(row, "id", ""), 0};
        if (p.isGear()) {
            // Without a catalogue callback no gear row can be confirmed, so every one is dropped.
            if (!known || !known(p.type, p.id)) {
                drop("names no " + p.type + " of the catalogue");
                continue;
            }
        } else if (isCurrency(p.type)) {
            const auto* v = rec::find(row, "value");
            // The null test comes first because the next one dereferences v. 1 and 1000000000 are
            // kept, 0 and 2.5 are dropped.
            if (v == nullptr || !rec::isFiniteNumber(*v) || rec::asNumber(v, 0) < 1 || rec::asNumber(v, 0) > kMaxAmount ||
                std::floor(rec::asNumber(v, 0)) != rec::asNumber(v, 0)) {
                drop("has no whole amount from 1 to " + std::to_string(kMaxAmount));
                continue;
            }
            p.value = rec::asInt(v, 0);
        } else {
            drop("has no known type");
            continue;
        }
        kept.push_back(std::move(p));
    }
    return kept;
}

std::vector<Prize> layWedges(const std::vector<Prize>& rows) {
    std::vector<Prize> boards, shirts, pants, currency;
    for (const auto& r : rows) {
        if (r.type == "board") boards.push_back(r);
        else if (r.type == "shirt") shirts.push_back(r);
        else if (r.type == "pants") pants.push_back(r);
        else currency.push_back(r);
    }
    std::vector<Prize> gear;
    for (size_t r = 0; r < boards.size() || r < shirts.size() || r < pants.size(); ++r)
        for (const auto* group : {&boards, &shirts, &pants})
            if (r < group->size()) gear.push_back((*group)[r]);

    // k never exceeds n, so the step n / k is at least 1. With 8 rows, 2 of them currency, the
    // step is 4 and currency takes places 4 and 8.
    const size_t n = rows.size(), k = currency.size();
    std::vector<Prize> layout;
    size_t g = 0, c = 0;
    for (size_t p = 1; p <= n; ++p) {
        // With no currency there are no currency places; whichever group runs out
        // first lets the other fill its places, so every row gets a wedge.
        const bool currencyPlace = k > 0 && p % (n / k) == 0;
        // When gear has run out, currency must be left: p stops at n, the size of both groups
        // together, so c stays in range.
        if ((currencyPlace && c < k) || g >= gear.size()) layout.push_back(currency[c++]);
        else layout.push_back(gear[g++]);
    }
    if (layout.empty()) return layout;
    std::vector<Prize> wedges;
    // With a layout of 15 its first prize lands on wedges 1, 16 and 31; of a layout longer than 40
    // only the first 40 places are used.
    for (int i = 0; i < kWedges; ++i) wedges.push_back(layout[static_cast<size_t>(i) % layout.size()]);
    return wedges;
}

// A prize repeated around the wheel is listed once per wedge, which raises its chance in a uniform
// pick.
std::vector<int> eligibleWedges(const std::vector<Prize>& wedges, const std::function<bool(const Prize&)>& owned) {
    std::vector<int> out;
    for (size_t i = 0; i < wedges.size() && i < static_cast<size_t>(kWedges); ++i)
        if (!wedges[i].isGear() || !owned || !owned(wedges[i])) out.push_back(static_cast<int>(i) + 1);
    return out;
}

std::optional<int> chooseWedge(const std::vector<int>& eligible, int64_t totalSpins,
                               const std::function<size_t(size_t)>& pickBelow) {
    if (eligible.empty()) return std::nullopt;
    if (totalSpins == 0)
        for (int n : eligible)
            if (n == 2) return 2;
    const size_t i = pickBelow ? pickBelow(eligible.size()) : 0;
    return eligible[i < eligible.size() ? i : 0];
}

double withinOneTurn(double rotation) {
    if (!std::isfinite(rotation)) return 0;
    double r = std::fmod(rotation, 360.0);
    if (r < 0) r += 360;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which is outside the
    // range.
    return r >= 360 ? 0 : r;
}

// Wedge 2 rests at -3613.5: negated and reduced that is 13.5, and 13.5 / 9 floors to 1, which
// gives 2.
int wedgeAt(double rotation) {
    const double fromLine = withinOneTurn(-rotation);
    return static_cast<int>(std::floor(fromLine / kWedgeDegrees)) % kWedges + 1;
}

// Only the first target depends on r0. For n = 2, t is -13.5: the wheel goes to r0 + 20, to
// -3013.5, 7 degrees past the goal to -3620.5, then back to -3613.5. Each step starts where the
// one before ends, and the last ends at 7500 ms, the value of CasinoScreen::kSpinMs.
std::vector<Step> spinSteps(double r0, int n) {
    const double t = kWedgeDegrees / 2 - kWedgeDegrees * n;
    return {{r0 + 20, 0, 500}, {-3000 + t, 500, 2000}, {-3607 + t, 2500, 3000}, {-3600 + t, 5500, 2000}};
}

std::string countdownText(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    auto two = [](int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return two(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
}

} // namespace wheel
