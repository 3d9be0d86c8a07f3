/*
 * Checks the prize wheel's rules as plain functions, without starting a game: reading rows from
 * JSON, laying them on 40 wedges, choosing a wedge, planning the turn and writing the countdown.
 * Ownership, the catalogue check and the random pick are passed in as callables, so every outcome
 * is fixed by the test. Wedges are numbered from 1 while the vectors count from 0, which is why
 * lookups subtract one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "src/menus/casino/prize_table.h"

using wheel::Prize;

namespace {

// A table of b boards, s shirts, p pants and c currency rows, in that order.
std::vector<Prize> table(int b, int s, int p, int c) {
    std::vector<Prize> rows;
    auto add = [&](const std::string& type, int n) {
        // Numbers below ten get a leading zero, so row 1 is "board01" and row 10 is "board10".
        // Only cash carries an amount, 100 times its number; gear has 0.
        for (int i = 1; i <= n; ++i) rows.push_back({type, type + (i < 10 ? "0" : "") + std::to_string(i), type == "cash" ? i * 100 : 0});
    };
    add("board", b);
    add("shirt", s);
    add("pants", p);
    add("cash", c);
    return rows;
}

std::string ids(const std::vector<Prize>& v, size_t from, size_t n) {
    std::string out;
    // Stops at the end of v, so a short wheel gives a shorter string and the comparison fails
    // without reading out of range.
    for (size_t i = from; i < from + n && i < v.size(); ++i) out += (out.empty() ? "" : " ") + v[i].id;
    return out;
}

// Plays the catalogue: any id but "board99" exists, whatever its type.
bool known(const std::string&, const std::string& id) { return id != "board99"; }

} // namespace

// With 10 currency rows among 40 the step is 40 / 10 = 4, so places 4, 8 and so on up to 40 hold
// cash, and the gear types take turns in the three places between.
TEST(WheelLayout, CurrencyOnEverySthPlaceAndGearInCycles) {
    const auto wedges = wheel::layWedges(table(10, 10, 10, 10));
    ASSERT_EQ(wedges.size(), 40u);
    EXPECT_EQ(ids(wedges, 0, 8), "board01 shirt01 pants01 cash01 board02 shirt02 pants02 cash02");
    for (int i = 4; i <= 40; i += 4) EXPECT_EQ(wedges[static_cast<size_t>(i - 1)].type, "cash") << i;
    EXPECT_EQ(wedges[39].id, "cash10");
}

TEST(WheelLayout, EveryTableFillsTheWheelWithEachRowOnce) {
    // The counts in each row add up to 40, so every table fills the wheel exactly once without
    // repeats.
    struct Case {
        int b, s, p, c;
    } cases[] = {
        {10, 10, 10, 10}, {13, 10, 10, 7},  // 7 currency rows: a currency place would find none
        {14, 13, 13, 0},                    // no currency: no currency places
        {0, 0, 0, 40},   {20, 0, 0, 20},  {1, 0, 0, 39}, {12, 12, 12, 4},
    };
    for (const auto& c : cases) {
        const auto rows = table(c.b, c.s, c.p, c.c);
        const auto wedges = wheel::layWedges(rows);
        ASSERT_EQ(wedges.size(), 40u) << c.b << c.s << c.p << c.c;
        // Multisets ignore the order but keep duplicates, so a row that is laid twice or left out
        // makes the two sides differ.
        std::multiset<std::string> in, out;
        for (const auto& r : rows) in.insert(r.id);
        for (const auto& w : wedges) out.insert(w.id);
        EXPECT_EQ(in, out) << c.b << c.s << c.p << c.c;
    }
    // Short tables go round the wheel again; an empty one leaves it empty.
    const auto short12 = wheel::layWedges(table(3, 3, 3, 3));
    ASSERT_EQ(short12.size(), 40u);
    // Twelve rows go round three times and four wedges more: index 12 repeats row 0, and index 39
    // repeats row 3.
    for (size_t i = 12; i < 40; ++i) EXPECT_EQ(short12[i].id, short12[i % 12].id);
    EXPECT_TRUE(wheel::layWedges({}).empty());
}

// A bad row costs one report and nothing else, so three bad entries give three lines. Text that is
// not a list at all counts as one line, and text cut short keeps the complete rows before the cut.
TEST(WheelTable, DamagedRowsAreLeftOutOneLineEach) {
    struct Case {
        const char* text;
        size_t kept;
        int lines;
    } cases[] = {
        {R"([{"type":"board","id":"board01"},{"type":"cash","id":"c","value":500}])", 2, 0},
        {R"([{"type":"board","id":"board99"}])", 0, 1},            // not in the catalogue
        {R"([{"type":"hat","id":"hat01"}])", 0, 1},
        {R"([7, "cash", null])", 0, 3},
        {R"([{"type":"cash","id":"c"}])", 0, 1},                    // no amount
        {R"([{"type":"cash","id":"c","value":-5}])", 0, 1},
        {R"([{"type":"cash","id":"c","value":"500"}])", 0, 1},
        {R"([{"type":"diamond","id":"d","value":2.5}])", 0, 1},
        {R"([{"type":"diamond","id":"d","value":1e300}])", 0, 1},
        {R"([{"type":"cash","id":"c","value":500},{"type":"board","id":"boa)", 1, 1},  // cut short
        {R"({"type":"cash"})", 0, 1},
        {"", 0, 1},
    };
    for (const auto& c : cases) {
        int lines = 0;
        const auto rows = wheel::readPrizes(c.text, known, [&](const std::string&) { ++lines; });
        EXPECT_EQ(rows.size(), c.kept) << c.text;
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST(WheelPick, NeverAnOwnedItemAndWedgeTwoOnlyWhenItCanBeWon) {
    const auto wedges = wheel::layWedges(table(10, 10, 10, 10));
    struct Case {
        std::set<std::string> owned;
        // Of 40 wedges, owning three items leaves 37; owning all 30 pieces of gear leaves the 10
        // cash wedges, which can be won again and again.
        size_t eligible;
    } cases[] = {
        {{}, 40},
        {{"board01", "shirt01", "pants01"}, 37},
        {[&] {
             std::set<std::string> all;
             for (const auto& w : wedges)
                 if (w.isGear()) all.insert(w.id);
             return all;
         }(),
         10},
    };
    for (const auto& c : cases) {
        auto owned = [&](const Prize& p) { return c.owned.count(p.id) > 0; };
        const auto eligible = wheel::eligibleWedges(wedges, owned);
        EXPECT_EQ(eligible.size(), c.eligible);
        // Tries every index the random source could return, so no eligible position can hide an
        // owned item.
        for (size_t pick = 0; pick < eligible.size(); ++pick) {
            const auto n = wheel::chooseWedge(eligible, 5, [pick](size_t) { return pick; });
            ASSERT_TRUE(n);
            EXPECT_FALSE(owned(wedges[static_cast<size_t>(*n - 1)])) << *n;
        }
        // A first spin lands on wedge 2 (shirt01) unless it is owned.
        const auto first = wheel::chooseWedge(eligible, 0, [](size_t) { return 0; });
        ASSERT_TRUE(first);
        EXPECT_EQ(*first == 2, c.owned.count("shirt01") == 0);
    }
    // Nothing to win: no wedge at all.
    const auto gearOnly = wheel::layWedges(table(14, 13, 13, 0));
    EXPECT_FALSE(wheel::chooseWedge(wheel::eligibleWedges(gearOnly, [](const Prize&) { return true; }), 0,
                                    [](size_t) { return 0; }));
    // With nothing eligible the pick must not be called: the empty callable passed here would
    // throw.
    EXPECT_FALSE(wheel::chooseWedge(wheel::eligibleWedges({}, {}), 0, {}));
}

TEST(WheelTurn, TheLastTweenRestsTheWonWedgeOnTheReadingLine) {
    // The start angle differs, yet the final target must equal restingRotation(n), which does not
    // depend on it, so repeated spins cannot drift.
    for (double r0 : {0.0, 13.5, 180.0, 359.9}) {
        for (int n = 1; n <= 40; ++n) {
            const auto steps = wheel::spinSteps(r0, n);
            ASSERT_EQ(steps.size(), 4u);
            EXPECT_DOUBLE_EQ(steps[0].target, r0 + 20);
            EXPECT_DOUBLE_EQ(steps[3].target, wheel::restingRotation(n));
            // Start plus length of the last tween gives the whole spin's duration, the same for
            // every wedge.
            EXPECT_DOUBLE_EQ(steps[3].startMs + steps[3].ms, 7500);
            EXPECT_DOUBLE_EQ(steps[2].target, steps[3].target - 7);  // overshoots by 7 degrees
            const double rest = wheel::withinOneTurn(steps[3].target);
            EXPECT_GE(rest, 0);
            EXPECT_LT(rest, 360);
            EXPECT_EQ(wheel::wedgeAt(rest), n) << n;
            // Half a wedge either way is still the same wedge.
            EXPECT_EQ(wheel::wedgeAt(rest + 4.4), n);
            EXPECT_EQ(wheel::wedgeAt(rest - 4.4), n);
        }
    }
}

TEST(WheelCountdown, HoursMinutesSecondsPadded) {
    // 79643 s is 22 h (79200) with 443 s left, which is 7 min 23 s. Hours do not wrap at a day and
    // may take three digits; negative time shows as zero.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "00:00:00"}, {-3, "00:00:00"}, {79643, "22:07:23"}, {86400, "24:00:00"}, {360000, "100:00:00"}, {9, "00:00:09"}};
    for (const auto& [s, text] : cases) EXPECT_EQ(wheel::countdownText(s), text) << s;
}
