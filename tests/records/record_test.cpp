/*
 * Feeds the rec helpers with fields of the wrong type, out of range or missing, and checks that
 * reads give a usable value instead of throwing. The getters take a fallback, the ...At forms
 * follow a path of keys, raisedCount adds within limits, and repair changes a record in place to
 * match a set of defaults and reports what it did.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "src/common/record.h"

using nlohmann::ordered_json;

namespace {

TEST(RecordsAccessorsTest, NumbersReadSafelyWhateverTheFieldHolds) {
    struct Case {
        const char* what;
        ordered_json value;
        int64_t asInt;
        double asNumber;
    };
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    // Finite numbers are clamped to 2^53 either way, the range in which a double holds each whole
    // number exactly; other types, NaN and infinity give the fallback. Whole reads cut towards
    // zero: 6.9 gives 6 and -2.5 gives -2.
    const std::vector<Case> cases = {
        {"whole", 42, 42, 42.0},
        {"negative", -7, -7, -7.0},
        {"fraction", 6.9, 6, 6.9},
        {"negative fraction", -2.5, -2, -2.5},
        {"largest exact whole", 9007199254740992LL, 9007199254740992LL, 9007199254740992.0},
        {"just beyond it", 9007199254740993LL, 9007199254740992LL, 9007199254740992.0},
        {"lowest int64", std::numeric_limits<int64_t>::min(), -9007199254740992LL, -9007199254740992.0},
        {"unsigned beyond int64", 18446744073709551615ull, 9007199254740992LL, 9007199254740992.0},
        {"huge float", 1e300, 9007199254740992LL, 9007199254740992.0},
        {"huge negative float", -1e300, -9007199254740992LL, -9007199254740992.0},
        {"NaN", nan, -1, -1.0},
        {"infinity", inf, -1, -1.0},
        {"text", "12", -1, -1.0},
        {"boolean", true, -1, -1.0},
        {"null", nullptr, -1, -1.0},
        {"object", ordered_json::object(), -1, -1.0},
    };
    for (const auto& c : cases) {
        ordered_json r;
        r["v"] = c.value;
        EXPECT_EQ(rec::getInt(r, "v", -1), c.asInt) << c.what;
        EXPECT_EQ(rec::getNumber(r, "v", -1.0), c.asNumber) << c.what;
    }
}

TEST(RecordsAccessorsTest, RaisedCountersStayBetweenZeroAndTheLargestExactWhole) {
    constexpr int64_t kTop = rec::kMaxWhole;
    struct Case {
        ordered_json stored;
        int64_t step, after;
    } cases[] = {
        {41, 1, 42},        {nullptr, 1, 1},      {-9, 1, 1},           {"7", 1, 1},
        {kTop - 1, 1, kTop}, {kTop, 1, kTop},     {kTop - 3, 10, kTop}, {1e300, 1, kTop},
    };
    // Whatever is not a usable count starts from 0, so -9 and "7" both give 1. At the top, kTop -
    // 3 plus 10 stops at kTop.
    for (const auto& c : cases) {
        ordered_json r = ordered_json::object();
        // A null case stands for a field that is absent altogether.
        if (!c.stored.is_null()) r["n"] = c.stored;
        EXPECT_EQ(rec::raisedCount(r, "n", c.step), c.after) << c.stored.dump() << " + " << c.step;
    }
}

TEST(RecordsAccessorsTest, TextsAndFlagsNeedTheirOwnType) {
    const auto r = ordered_json::parse(R"({"s":"skater01","n":1,"b":true,"z":0})");
    EXPECT_EQ(rec::getString(r, "s", "d"), "skater01");
    EXPECT_EQ(rec::getString(r, "n", "d"), "d");
    EXPECT_TRUE(rec::getBool(r, "b", false));
    EXPECT_TRUE(rec::getBool(r, "z", true));  // 0 is no boolean
    EXPECT_FALSE(rec::getBool(r, "missing", false));
}

TEST(RecordsAccessorsTest, PathsStopSafelyAtMissingOrNonObjectSteps) {
    const auto r = ordered_json::parse(R"({"stats":{"bird":5},"shop":"oops","list":[1]})");
    EXPECT_EQ(rec::getIntAt(r, {"stats", "bird"}, 0), 5);
    EXPECT_EQ(rec::getIntAt(r, {"stats", "rail"}, 9), 9);
    EXPECT_EQ(rec::getStringAt(r, {"shop", "skater"}, "skater01"), "skater01");
    // A step names an object key, so "0" does not index into the list.
    EXPECT_EQ(rec::getIntAt(r, {"list", "0"}, 3), 3);
    EXPECT_TRUE(rec::getBoolAt(r, {"tutorials", "main"}, true));
    EXPECT_EQ(rec::getNumberAt(r, {}, 2.0), 2.0);  // the record itself is no number
    // Null, a number and a list in place of the record itself must also lead to the fallback.
    for (const auto& notARecord : {ordered_json(), ordered_json(3), ordered_json::array({1, 2})}) {
        EXPECT_EQ(rec::getInt(notARecord, "cash", 11), 11);
        EXPECT_EQ(rec::getString(notARecord, "cash", "x"), "x");
    }
}

TEST(RecordsRepairTest, FillsMissingAndResetsWrongKindsOnly) {
    const auto defaults = ordered_json::parse(R"({"a":0,"b":{"x":false,"y":"t"},"c":[],"d":null})");
    auto r = ordered_json::parse(R"({"extra":1,"b":{"y":5,"own":2},"a":2.5,"d":"anything"})");
    // 2.5 stays because any number matches a number, and d stays because a null default accepts
    // any type. b.y is a number where text belongs, so it is reset, while extra and b.own are
    // unknown and kept.
    auto report = rec::repair(r, defaults);
    EXPECT_EQ(r.dump(), R"({"extra":1,"b":{"y":"t","own":2,"x":false},"a":2.5,"d":"anything","c":[]})");
    EXPECT_EQ(report.added, (std::vector<std::string>{"b.x", "c"}));
    EXPECT_EQ(report.reset, (std::vector<std::string>{"b.y"}));
    EXPECT_TRUE(report.clamped.empty());

    // Amounts that later additions could overflow are brought into range.
    for (const char* huge : {"18446744073709551615", "9007199254740993", "-1e300"}) {
        auto big = ordered_json::parse(std::string(R"({"a":)") + huge + "}");
        report = rec::repair(big, defaults);
        // Only the clamped list is compared, since b, c and d are missing here and get added as
        // well.
        EXPECT_EQ(report.clamped, std::vector<std::string>{"a"}) << huge;
        EXPECT_LE(std::abs(big["a"].get<double>()), 9007199254740992.0) << huge;
    }

    auto whole = ordered_json::array();
    // A record that is no object cannot be completed field by field, so the defaults replace it
    // entirely.
    EXPECT_FALSE(rec::repair(whole, defaults).empty());
    EXPECT_EQ(whole, defaults);

    auto fine = defaults;
    EXPECT_TRUE(rec::repair(fine, defaults).empty());
}

} // namespace
