/*
 * Pins the text helpers with tables of inputs and exact outputs, and the shuffle with a reference
 * loop run on a second std::mt19937. The shuffle tests also draw from the generator afterwards,
 * because the state it is left in is part of what callers get.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "src/common/text_utils.h"

using nlohmann::ordered_json;

namespace {

TEST(TextUtilsTest, FormatEndScoringGroupsUpToTwelveDigits) {
    struct Case {
        std::optional<int64_t> value;
        const char* text;
    };
    // Digits are counted without the sign: -100 has four characters but three digits, so it gets
    // no comma. The lowest int64_t has no positive counterpart, so code that negates the value to
    // get at its digits would overflow on the last case.
    const std::vector<Case> cases = {
        {std::nullopt, "0"},
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {10000, "10,000"},
        {100000, "100,000"},
        {2592000, "2,592,000"},
        {999999999999, "999,999,999,999"},   // 12 digits: three commas
        {1000000000000, "1000000000000"},    // 13 digits: as is
        {std::numeric_limits<int64_t>::max(), "9223372036854775807"},
        {-1500, "-1,500"},
        {-100, "-100"},
        {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
    };
    for (const auto& c : cases) EXPECT_EQ(util::formatEndScoring(c.value), c.text);
}

TEST(TextUtilsTest, FormatEndScoringOfOtherNumberTypes) {
    EXPECT_EQ(util::formatEndScoring(2592000), "2,592,000");
    // The fraction is cut off, not rounded: 1234.99 gives 1,234.
    EXPECT_EQ(util::formatEndScoring(1234.99), "1,234");
    EXPECT_EQ(util::formatEndScoring(62.0), "62");
    EXPECT_EQ(util::formatEndScoring(std::nan("")), "0");
    EXPECT_EQ(util::formatEndScoring(std::numeric_limits<double>::infinity()), "0");
    // Values above the int64_t range are held at its maximum, which has 19 digits and so stays
    // without commas.
    EXPECT_EQ(util::formatEndScoring(1e300), "9223372036854775807");
    EXPECT_EQ(util::formatEndScoring(std::numeric_limits<uint64_t>::max()), "9223372036854775807");
}

TEST(TextUtilsTest, SplitPieces) {
    using Pieces = std::vector<std::string>;
    struct Case {
        const char* text;
        const char* sep;
        Pieces pieces;
    };
    // An empty piece is dropped only at the very start and the very end. So ",,a", which cuts into
    // "", "" and "a", loses the first and keeps "" and "a", while the empty piece in the middle of
    // "a,,b" stays. An empty separator leaves the text whole.
    const std::vector<Case> cases = {
        {"a,b", ",", {"a", "b"}},
        {",a", ",", {"a"}},
        {"a,b,", ",", {"a", "b"}},
        {"a,,b", ",", {"a", "", "b"}},
        {"a", ",", {"a"}},
        {"", ",", {}},
        {",", ",", {}},
        {",,a", ",", {"", "a"}},
        {"skater01,skater04,skater02", ",", {"skater01", "skater04", "skater02"}},
        {"id=42", "=", {"id", "42"}},
        {"a::b", "::", {"a", "b"}},
        {"abc", "", {"abc"}},
    };
    for (const auto& c : cases) EXPECT_EQ(util::split(c.text, c.sep), c.pieces) << '"' << c.text << '"';
}

TEST(TextUtilsTest, InTableLooksAtEveryEntry) {
    const auto list = ordered_json::parse(R"(["ach01","ach02",3])");
    EXPECT_TRUE(util::inTable(list, "ach02"));
    EXPECT_TRUE(util::inTable(list, 3));
    // Entries match as a whole, so the beginning of one is not enough.
    EXPECT_FALSE(util::inTable(list, "ach0"));
    // An object is searched by its values; a bare string is no table, even when it equals the
    // wanted text.
    EXPECT_TRUE(util::inTable(ordered_json::parse(R"({"k":"v"})"), "v"));
    EXPECT_FALSE(util::inTable(ordered_json("ach01"), "ach01"));
    EXPECT_FALSE(util::inTable(ordered_json::array(), "x"));
    const std::vector<std::string> ids = util::split("board06,board02", ",");
    EXPECT_TRUE(util::inTable(ids, "board02"));
    EXPECT_FALSE(util::inTable(ids, "board0"));
}

TEST(TextUtilsTest, UrlEncodeFormEncodesEveryOtherByte) {
    struct Case {
        std::optional<std::string> in;
        std::optional<std::string> out;
    };
    // A line feed is sent as CR LF, and a CR already in the text is encoded by itself, so "\r\n"
    // comes out with two %0D. Bytes are encoded one at a time: "ë" is two bytes in UTF-8 and gives
    // %C3%AB. No value stays no value, unlike the empty string.
    const std::vector<Case> cases = {
        {"a b", "a+b"},
        {"a&b=c", "a%26b%3Dc"},
        {"-", "%2D"},
        {".", "%2E"},
        {"line\nnext", "line%0D%0Anext"},
        {"r\r\n", "r%0D%0D%0A"},
        {"Zoë", "Zo%C3%AB"},
        {"\xF0\x9F\x9B\xB9", "%F0%9F%9B%B9"},
        {"jo.doe+x@mail.com", "jo%2Edoe%2Bx%40mail%2Ecom"},
        {"12345", "12345"},
        {"", ""},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(util::urlEncode(c.in), c.out) << c.in.value_or("(nothing)");
}

TEST(TextUtilsTest, ShuffleWithinOneSecondGivesOneOrder) {
    std::mt19937 rng;
    std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::vector<int> b = a;
    util::shuffle(a, rng, 1798675200);
    // The generator has already moved on from shuffling a, so the equal order shows that each call
    // seeds it anew.
    util::shuffle(b, rng, 1798675200);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(std::is_permutation(a.begin(), a.end(), std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}.begin()));

    std::vector<int> c{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    util::shuffle(c, rng, 1798675201);
    EXPECT_NE(a, c);
}

TEST(TextUtilsTest, ShuffleFollowsTheSwapLoopFromTheTop) {
    std::mt19937 rng;
    std::vector<char> list{'a', 'b', 'c', 'd'};
    util::shuffle(list, rng, 99);
    std::mt19937 ref(99);
    std::vector<char> expected{'a', 'b', 'c', 'd'};
    // The standard fixes the numbers mt19937 yields but not how uniform_int_distribution maps
    // them, so the order is computed here instead of written out. For four entries i runs 4, 3, 2,
    // which makes three draws; j counts from 1, hence the - 1 in the swap.
    for (std::size_t i = 4; i >= 2; --i) {
        const std::size_t j = std::uniform_int_distribution<std::size_t>(1, i)(ref);
        std::swap(expected[i - 1], expected[j - 1]);
    }
    EXPECT_EQ(list, expected);
    EXPECT_EQ(rng(), ref());  // later draws continue from the same seed
}

TEST(TextUtilsTest, ShuffleOfShortListsStillReseeds) {
    std::mt19937 fresh(1798675200);
    const auto firstDraw = fresh();
    // No swap happens with zero or one entry, so only the next draw can tell whether the generator
    // left its old seed 5.
    for (std::size_t n : {0u, 1u}) {
        std::mt19937 rng(5);
        std::vector<int> list(n, 7);
        util::shuffle(list, rng, 1798675200);
        EXPECT_EQ(list, std::vector<int>(n, 7));
        EXPECT_EQ(rng(), firstDraw);
    }
    std::mt19937 rng(5);
    ordered_json notAList = {{"a", 1}};
    util::shuffle(notAList, rng, 1798675200);
    EXPECT_EQ(notAList, (ordered_json{{"a", 1}}));
    EXPECT_EQ(rng(), firstDraw);

    ordered_json prizes = ordered_json::array({1, 2, 3, 4, 5});
    std::vector<int> same{1, 2, 3, 4, 5};
    // A JSON array and a vector of equal length must end in the same order from the same seed.
    util::shuffle(prizes, rng, 1798675200);
    util::shuffle(same, rng, 1798675200);
    EXPECT_EQ(prizes, ordered_json(same));
}

} // namespace
