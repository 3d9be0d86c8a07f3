#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/display/shapes.h"
#include "platform/display/tree_dump.h"
#include "platform/widgets/table_view.h"
#include "tests/widgets/widget_loop.h"

using namespace plat;
using test::Button;
using test::WidgetLoop;

namespace {

// A table 300 wide and 400 high whose top-left corner is the window's, with
// rows that count themselves: each row the callback makes holds a picture
// that counts its own lifetime.
struct Fixture {
    WidgetLoop l;
    TableViewPtr table;
    int made = 0, released = 0;
    std::map<size_t, int> renders;
    std::shared_ptr<int> alive = std::make_shared<int>(0);

    struct Counted : Rect {
        std::shared_ptr<int> alive;
        explicit Counted(std::shared_ptr<int> a, float w, float h) : Rect(w, h), alive(std::move(a)) { ++*alive; }
        ~Counted() override { --*alive; }
    };

    explicit Fixture(TableViewOptions o = options()) {
        table = TableView::create(l.app, o);
        table->name = "table";
        table->x = o.width / 2;
        table->y = o.height / 2;
        l.app.root()->insert(table);
        table->onRowRender([this](const TableRow& r) {
            ++made;
            ++renders[r.index];
            auto pic = std::make_shared<Counted>(alive, r.width - 20, r.height - 4);
            pic->name = "pic";
            pic->anchorX = pic->anchorY = 0;
            r.group->insert(pic);
            r.group->setField("pic", pic);
        });
        table->onRowRelease([this](const TableRow& r) {
            ++released;
            EXPECT_TRUE(r.group->parent()) << "handed back while still in the table";
        });
    }
    static TableViewOptions options() {
        TableViewOptions o;
        o.width = 300;
        o.height = 400;
        return o;
    }
    // Whether rows first..last are exactly those a 400-high view at scroll s overlaps.
    bool coversExactly(std::pair<size_t, size_t> v, float s) const {
        auto overlaps = [&](size_t i) { return table->rowTop(i) < s + 400 && table->rowTop(i) + table->rowHeight(i) > s; };
        if (!overlaps(v.first) || !overlaps(v.second)) return false;
        if (v.first > 0 && overlaps(v.first - 1)) return false;
        return v.second + 1 >= table->rowCount() || !overlaps(v.second + 1);
    }
};

float heightOf(size_t i) { return 30.f + static_cast<float>(i % 3) * 10.f; }  // 30, 40, 50

} // namespace

// Scrolling through 10,000 rows makes each row as it shows and hands it back
// as it leaves: what is alive at any moment is what is on screen.
TEST(TableView, RowsAreMadeAndHandedBackWhileScrollingThroughTenThousand) {
    Fixture f;
    for (size_t i = 0; i < 10000; ++i) f.table->insertRow(heightOf(i));
    ASSERT_EQ(f.table->rowCount(), 10000u);
    const float total = f.table->rowTop(9999) + heightOf(9999);
    EXPECT_FLOAT_EQ(total, 400000 - 10);  // 3333 x 120 + 30
    EXPECT_FLOAT_EQ(f.table->maxScrollY(), total - 400);

    // At most 400 / 30 rows fit, one more when cut at both edges.
    const size_t most = 400 / 30 + 2;
    size_t worst = 0;
    auto check = [&](const char* how) {
        const size_t alive = static_cast<size_t>(*f.alive);
        worst = std::max(worst, alive);
        ASSERT_EQ(alive, f.table->liveRows()) << how;
        ASSERT_EQ(static_cast<size_t>(f.made - f.released), alive) << how;
        ASSERT_LE(alive, most) << how;
        const auto v = f.table->visibleRows();
        ASSERT_TRUE(v) << how;
        const float s = f.table->scrollY();
        EXPECT_TRUE(f.coversExactly(*v, s)) << how << " at " << s << ": " << v->first << ".." << v->second;
        for (size_t i = v->first; i <= v->second; ++i) {
            auto g = f.table->rowGroup(i);
            ASSERT_TRUE(g) << how;
            EXPECT_FLOAT_EQ(g->y, f.table->rowTop(i)) << how;
        }
    };
    check("at the top");
    EXPECT_EQ(f.made, 11);  // rows 0..10: the last starts at 390

    // Down by 29 units a frame (less than a row): every row is made exactly once.
    for (float s = 0; s < f.table->maxScrollY(); s += 29) {
        f.table->scrollTo(0, s);
        check("stepping down");
    }
    f.table->scrollTo(0, 1e9f);
    check("at the bottom");
    EXPECT_EQ(f.renders.size(), 10000u);
    EXPECT_TRUE(std::all_of(f.renders.begin(), f.renders.end(), [](const auto& kv) { return kv.second == 1; }));

    // Thrown up hard, and jumped about.
    for (int i = 0; i < 5; ++i) {
        f.l.drag(150, 50, 150, 390, 2);
        for (int k = 0; k < 20; ++k) {
            f.l.frame();
            check("thrown");
        }
    }
    for (const float s : {120000.f, 5.f, 399000.f, 0.f}) {
        f.table->scrollTo(0, s, 200);
        for (int k = 0; k < 14; ++k) {
            f.l.frame();
            check("gliding");
        }
    }
    EXPECT_LE(worst, most);
    // Only the rows on screen are in the display tree.
    EXPECT_LE(countNodes(*f.table->content()), 1 + most * 3);
}

// A tap on a row reaches it, where it was touched; a drag never does, and a
// button in a row that takes the tap keeps it from the row.
TEST(TableView, RowTouchesComeFromTapsOnly) {
    Fixture f;
    for (int i = 0; i < 100; ++i) f.table->insertRow(50);
    std::vector<std::string> log;
    f.table->onRowTouch([&](const RowTouchEvent& e) {
        log.push_back(std::to_string(e.index) + (e.phase == TouchPhase::Began ? " began " : " ended ") +
                      std::to_string(static_cast<int>(e.x)) + "," + std::to_string(static_cast<int>(e.y)));
        return true;
    });
    f.l.tap(40, 120);  // row 2 (100..150), 20 units into it
    EXPECT_EQ(log, (std::vector<std::string>{"2 began 40,20", "2 ended 40,20"}));
    log.clear();
    f.l.slowDrag(40, 300, 40, 100);  // scrolls 200 down
    EXPECT_TRUE(log.empty());
    f.l.tap(290, 10);  // row 4 now, at the far right: where the callback drew nothing
    EXPECT_EQ(log, (std::vector<std::string>{"4 began 290,10", "4 ended 290,10"}));
    log.clear();
    Button inner(f.table->rowGroup(5), "btn", 0, 0, 50, 50);
    f.l.tap(10, 60);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(inner.taps, 1);
}

TEST(TableView, ReloadRendersTheRowsOnScreenAgain) {
    Fixture f;
    for (int i = 0; i < 100; ++i) f.table->insertRow(50);  // rows 0..7 show
    const int before = f.made;
    f.table->reloadRow(3);
    EXPECT_EQ(f.made, before + 1);
    EXPECT_EQ(f.renders[3], 2);
    EXPECT_EQ(f.released, 1);
    f.table->reloadRow(50);  // not on screen: nothing to do
    EXPECT_EQ(f.made, before + 1);
    f.table->reloadData();
    EXPECT_EQ(f.made, before + 1 + 8);
    EXPECT_EQ(*f.alive, 8);
    EXPECT_TRUE(f.table->rowGroup(3)->field("pic"));
}

TEST(TableView, DeletingAllRowsEmptiesItAndGoesBackToTheTop) {
    Fixture f;
    for (int i = 0; i < 100; ++i) f.table->insertRow(50);
    f.table->scrollTo(0, 2000);
    f.table->deleteAllRows();
    EXPECT_EQ(f.table->rowCount(), 0u);
    EXPECT_EQ(*f.alive, 0);
    EXPECT_EQ(f.table->scrollY(), 0);
    EXPECT_FALSE(f.table->visibleRows());
    EXPECT_EQ(f.table->content()->numChildren(), 0u);
    // Rows appended later show at once, after each other.
    f.table->insertRow(70);
    f.table->insertRow(70);
    EXPECT_EQ(f.table->visibleRows(), std::make_pair(size_t{0}, size_t{1}));
    EXPECT_FLOAT_EQ(f.table->rowGroup(1)->y, 70);
}

// The padding gives room above the first row and below the last; bad heights count as 0.
TEST(TableView, PaddingAndOddHeights) {
    TableViewOptions o = Fixture::options();
    o.topPadding = 10;
    o.bottomPadding = 30;
    Fixture f(o);
    for (int i = 0; i < 20; ++i) f.table->insertRow(50);
    EXPECT_FLOAT_EQ(f.table->rowTop(0), 10);
    EXPECT_FLOAT_EQ(f.table->maxScrollY(), 10 + 1000 + 30 - 400);
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), -40.f, std::numeric_limits<float>::infinity()})
        f.table->insertRow(bad);
    EXPECT_FLOAT_EQ(f.table->maxScrollY(), 10 + 1000 + 30 - 400);
    f.table->scrollTo(0, 1e9f);
    f.l.frame();
    EXPECT_EQ(f.table->visibleRows()->second, 22u);  // the empty rows sit at the end of the last
}

// Callbacks that change the table while it renders: the change waits for the
// pass to end instead of pulling rows from under it.
TEST(TableView, CallbacksMayChangeTheTable) {
    Fixture f;
    for (int i = 0; i < 100; ++i) f.table->insertRow(50);
    int reloads = 0, made = 0;
    f.table->onRowRender([&](const TableRow& r) {
        ++made;
        if (r.index == 8 && reloads++ == 0) f.table->reloadData();
        if (r.index == 9) f.table->deleteAllRows();
    });
    f.table->scrollTo(0, 10);  // row 8 comes in and asks for all rows again
    EXPECT_EQ(f.table->liveRows(), 9u);
    EXPECT_EQ(made, 1 + 9);
    f.table->scrollTo(0, 60);  // row 9 comes in and empties the table
    EXPECT_EQ(f.table->rowCount(), 0u);
    EXPECT_EQ(f.table->liveRows(), 0u);
    EXPECT_EQ(*f.alive, 0);
    f.table->insertRow(50);
    EXPECT_EQ(f.table->liveRows(), 1u);
}

TEST(TableView, TheTreeDumpShowsTheRowsOnScreen) {
    Fixture f;
    for (int i = 0; i < 1000; ++i) f.table->insertRow(50);
    f.table->scrollToRow(500);
    const auto dump = dumpTree(*f.l.app.root());
    bool found = false;
    for (const auto& e : dump)
        if (e["path"] == "root.table") {
            found = true;
            EXPECT_EQ(e["rows"], 1000);
            EXPECT_EQ(e["visibleRows"], nlohmann::ordered_json::array({500, 507}));
            EXPECT_FLOAT_EQ(e["scrollY"].get<float>(), 25000);
        }
    EXPECT_TRUE(found);
}
