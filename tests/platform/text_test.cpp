/*
 * Measures and wraps text with the fonts the game ships and checks the results against the font
 * library's own widths and heights. A text asks its library for measurements, splits its string
 * into lines that fit the wrap width, and raises its revision when the content changes. The
 * expected sizes come from the same library rather than from fixed numbers, so the tests hold the
 * text to its fonts and not to exact pixel counts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/fonts.h"
#include "platform/display/text.h"

using namespace plat;

namespace {

// Each call builds a separate library, so tests share no opened fonts through it. The fallback is
// one of the names registered just before.
std::shared_ptr<FontLibrary> shippedFonts() {
    const std::filesystem::path dir = std::filesystem::path(KR_SOURCE_RESOURCES) / "fonts";
    auto f = std::make_shared<FontLibrary>();
    f->registerFont("native", dir / "DejaVuSans.ttf");
    f->registerFont("bold", dir / "DejaVuSans-Bold.ttf");
    f->registerFont("oswald", dir / "Oswald-Bold.ttf");
    f->registerFont("ptmonobold", dir / "PTMono-Bold.ttf");
    f->setFallback("native");
    return f;
}

// Splits at any run of blanks or line feeds, so two texts compare equal when they have the same
// words in the same order, wherever their lines break.
std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

} // namespace

TEST(Text, EveryShippedFontMeasures) {
    auto fonts = shippedFonts();
    for (const char* name : {"native", "bold", "oswald", "ptmonobold"}) {
        EXPECT_NE(fonts->get(name, 24), nullptr) << name;
        EXPECT_GT(fonts->lineWidth(name, 24, "SCORE 1,000"), 50) << name;
        EXPECT_GT(fonts->lineHeight(name, 24), 20) << name;
    }
    // A monospaced font: every character is as wide as any other.
    EXPECT_FLOAT_EQ(fonts->lineWidth("ptmonobold", 20, "iiii"), fonts->lineWidth("ptmonobold", 20, "WWWW"));
    // Unknown names fall back to the regular font.
    EXPECT_FLOAT_EQ(fonts->lineWidth("noSuchFont", 20, "hello"), fonts->lineWidth("native", 20, "hello"));
    EXPECT_FLOAT_EQ(fonts->lineWidth("native", 20, ""), 0);
}

TEST(Text, OneLineTextsTakeTheirMeasuredSize) {
    auto fonts = shippedFonts();
    Text t(fonts, "bold", 30);
    t.setText("1,000");
    EXPECT_FLOAT_EQ(t.width(), fonts->lineWidth("bold", 30, "1,000"));
    EXPECT_FLOAT_EQ(t.height(), fonts->lineHeight("bold", 30));
    // The revision tells whether the text has to be drawn again, so setting an equal string must
    // leave it alone.
    const unsigned rev = t.revision();
    t.setText("1,000");
    EXPECT_EQ(t.revision(), rev);  // no new raster for the same text
    t.setText("10,000");
    EXPECT_GT(t.revision(), rev);
    EXPECT_GT(t.width(), fonts->lineWidth("bold", 30, "1,000"));
    EXPECT_EQ(t.lines().size(), 1u);
}

TEST(Text, WrappingKeepsEveryWordAndEachLineFits) {
    auto fonts = shippedFonts();
    const std::string message =
        "You need to be online to access this content. Collect fifty shoes of a skater to unlock him for good.";
    // The line counts are lower bounds, not exact ones: the narrower the width, the more lines the
    // same message needs.
    struct Case {
        float width;
        size_t minLines;
    } cases[] = {{460, 2}, {200, 4}, {90, 8}};
    for (const auto& c : cases) {
        Text t(fonts, "native", 22, c.width, TextAlign::Center);
        t.setText(message);
        ASSERT_GE(t.lines().size(), c.minLines) << c.width;
        std::string joined;
        for (const auto& line : t.lines()) {
            // Only a single word wider than the width may stick out.
            if (line.find(' ') != std::string::npos) {
                EXPECT_LE(fonts->lineWidth("native", 22, line), c.width) << "'" << line << "' at " << c.width;
            }
            // The added space keeps the last word of a line apart from the first word of the next.
            joined += line + " ";
        }
        EXPECT_EQ(words(joined), words(message)) << c.width;
        // A wrapped text reports its wrap width, even when its longest line is shorter.
        EXPECT_FLOAT_EQ(t.width(), c.width);
        EXPECT_FLOAT_EQ(t.height(), t.lineHeight() * static_cast<float>(t.lines().size()));
    }
}

TEST(Text, WrappingEdgeCases) {
    auto fonts = shippedFonts();
    // A width of 1000 is far more than these short texts need, so there only line feeds can break
    // them; two in a row give three lines.
    struct Case {
        const char* what;
        std::string text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"line feeds always break", "ONE\nTWO", 1000, {"ONE", "TWO"}},
        {"an empty line stays", "A\n\nB", 1000, {"A", "", "B"}},
        {"a word wider than the width has a line of its own", "a supercalifragilistic b", 60,
         {"a", "supercalifragilistic", "b"}},
        {"runs of spaces collapse", "a   b", 1000, {"a b"}},
        {"nothing", "", 100, {""}},
    };
    for (const auto& c : cases) {
        Text t(fonts, "native", 20, c.width);
        t.setText(c.text);
        EXPECT_EQ(t.lines(), c.lines) << c.what;
    }
}

TEST(Text, HostileSizesAreClamped) {
    auto fonts = shippedFonts();
    // NaN compares false with everything, so a plain limit check would let it through; here it
    // must still end up between 1 and 1000. A NaN wrap width becomes 0.
    for (float size : {-5.f, 0.f, std::nanf(""), 1e9f}) {
        Text t(fonts, "native", size, std::nanf(""));
        t.setText("abc");
        EXPECT_GE(t.size(), 1.f) << size;
        EXPECT_LE(t.size(), 1000.f) << size;
        EXPECT_FLOAT_EQ(t.wrapWidth(), 0) << size;
    }
    // With no library there is nothing to measure with, and the height falls back to the font
    // size.
    Text noFonts(nullptr, "native", 20);
    noFonts.setText("abc");
    EXPECT_FLOAT_EQ(noFonts.height(), 20);
}

// Each app (and each test harness) has a font library of its own; closing one
// must leave the others working.
TEST(Text, AFontLibraryOutlivesAnotherOne) {
    // The width is taken before the second library exists, then compared while that one is open
    // and again after its scope has ended.
    auto first = shippedFonts();
    const float before = first->lineWidth("native", 20, "hello");
    {
        auto second = shippedFonts();
        EXPECT_FLOAT_EQ(second->lineWidth("native", 20, "hello"), before);
    }
    EXPECT_FLOAT_EQ(first->lineWidth("native", 20, "hello"), before);
    // Size 20 was already in use and might work from what is loaded; size 31 makes the first
    // library open a font after the other has closed.
    EXPECT_GT(first->lineWidth("native", 31, "hello"), before);  // a size opened only now
}
