#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "src/rig/tovan.h"
#include "tests/run/run_fixture.h"

namespace {

std::map<std::string, int> counts(const std::vector<std::string>& order) {
    std::map<std::string, int> c;
    for (const auto& s : order) ++c[s];
    return c;
}

// Every pooled object is either resting in its pool or out in one world group, once.
void expectNoLeak(runtest::RunWorld& w, const std::map<std::string, size_t>& built) {
    auto& e = w.engine();
    std::map<std::string, size_t> out;
    for (const char* g : {"rails", "cash", "obstacle", "powerups", "backFX", "backFXB"})
        for (const auto& n : w.group(g)->children())
            if (e.pooled(n.get())) ++out[n->id];
    for (const auto& [id, n] : built) {
        SCOPED_TRACE(id);
        EXPECT_EQ(e.poolSize(id) + out[id], n);
    }
}

} // namespace

TEST(RunSegments, OrderRulesOfEveryRun) {
    runtest::RunWorld w;
    auto& e = w.engine();
    const std::map<std::string, int> multiset = {
        {"17", 8}, {"06", 4}, {"10", 4}, {"18", 4}, {"19", 4}, {"20", 4}, {"21", 4}, {"02", 2}, {"04", 2},
        {"07", 2}, {"08", 2}, {"09", 2}, {"12", 2}, {"13", 2}, {"14", 2}, {"15", 2}, {"16", 1}};
    int banner = e.bannerCounter();
    ASSERT_GE(banner, 1);
    ASSERT_LE(banner, 3);
    for (int run = 0; run < 8; ++run) {
        SCOPED_TRACE(run);
        e.buildSequences();
        const auto& order = e.sequenceOrder();
        ASSERT_EQ(order.size(), 51u);
        EXPECT_EQ(order[0], "04");
        EXPECT_EQ(order[2], std::to_string(21 + banner));  // 22 .. 27, one after the other
        banner = banner % 6 + 1;
        EXPECT_EQ(e.bannerCounter(), banner);
        // The other 49 slots are the multiset less the two values slots 1 and 3 dropped.
        auto rest = counts(std::vector<std::string>(order.begin() + 3, order.end()));
        rest[order[1]]++;
        int dropped = 0;
        for (const auto& [seq, n] : multiset) {
            EXPECT_LE(rest[seq], n) << seq;
            dropped += n - rest[seq];
        }
        EXPECT_EQ(dropped, 2);
        for (const auto& [seq, n] : rest) EXPECT_TRUE(multiset.count(seq)) << seq;
    }
}

TEST(RunSegments, PlacedAtEach2000MarkStartingWithSegmentFour) {
    runtest::RunWorld w;
    auto& e = w.engine();
    e.releaseSequences();
    w.start();
    w.h.step();
    EXPECT_EQ(e.segmentCount(), 1);
    EXPECT_EQ(e.lastPlacedSegment(), 4);
    ASSERT_TRUE(e.segmentData(4));
    // Everything placed is in the newest list: bills, rails and what stands under them.
    EXPECT_EQ(e.segmentListSize(0), e.segmentData(4)->cash.size() + w.group("rails")->numChildren());
    // Bills of segment 1 lie at origin 2000 plus their data x.
    float minX = 1e9f;
    for (const auto& b : w.group("cash")->children()) minX = std::min(minX, b->x);
    float dataMin = 1e9f;
    for (const auto& c : e.segmentData(4)->cash) dataMin = std::min(dataMin, c.x);
    EXPECT_FLOAT_EQ(minX, 2000 + dataMin);

    // The next one comes when the rider passes 2000, then 4000.
    ASSERT_TRUE(w.stepUntil([&] { return e.segmentCount() == 2; }, 400));
    EXPECT_GE(w.x(), 2000);
    EXPECT_LT(w.x(), 2000 + 2 * 800.f / 60 + 1);  // placed the frame it crossed, read one frame on
    ASSERT_TRUE(w.stepUntil([&] { return e.segmentCount() == 3; }, 400));
    EXPECT_GE(w.x(), 4000);
}

TEST(RunSegments, ThreeBackGoesHomeAndNothingLeaksOverALongRun) {
    runtest::RunWorld w;
    auto& e = w.engine();
    std::map<std::string, size_t> built;
    for (const char* id : {"cash", "rail01", "rail02", "rail03", "rail04", "rail05", "graff01", "graff02", "graff03",
                           "rail-cap", "rail-pole", "rail-base"})
        built[id] = e.poolSize(id);
    EXPECT_EQ(built["cash"], 200u);
    EXPECT_EQ(built["rail03"], 16u);
    EXPECT_EQ(built["rail-pole"], 30u);
    // The rider shows one more part while a leg is straight than while it is bent, so his
    // rig is left out of the count.
    auto stageNodes = [&] {
        return plat::countNodes(*w.h.game().layer_stage) - plat::countNodes(*w.h.game().spineArt->group());
    };
    const size_t nodes = stageNodes();
    w.start();
    w.rider().health = 1 << 20;  // the course's trash cans must not end this ride
    size_t maxOut = 0;
    for (int chunk = 0; chunk < 40; ++chunk) {
        w.h.step(500);  // 20,000 frames: about 130 segments
        size_t out = 0;
        for (int back = 0; back < 4; ++back) out += e.segmentListSize(back);
        maxOut = std::max(maxOut, out);
        // Only the newest three lists hold objects between placements.
        EXPECT_EQ(e.segmentListSize(3), 0u);
        expectNoLeak(w, built);
    }
    EXPECT_GT(e.segmentCount(), 100);
    EXPECT_GT(maxOut, 0u);
    EXPECT_EQ(stageNodes(), nodes);
    // Three segments are out at most; everything else rests.
    EXPECT_LT(w.group("cash")->numChildren(), 200u);
}

TEST(RunSegments, ShoeChanceGrowsWithDistance) {
    runtest::RunWorld w;
    auto& e = w.engine();
    w.start();
    // 10000 feet and on: every placement is the shoe segment.
    w.rider().body->placeAt(10000 / 0.02f, 280);
    for (int i = 0; i < 10; ++i) {
        e.placeSequence();
        EXPECT_EQ(e.lastPlacedSegment(), 16);
    }
    // At the start: never, unless the order itself holds it.
    w.rider().body->placeAt(0, 280);
    int shoes = 0;
    for (int i = 0; i < 51; ++i) {
        e.placeSequence();
        shoes += e.lastPlacedSegment() == 16;
    }
    EXPECT_LE(shoes, 1);
    // Half way, about half.
    w.rider().body->placeAt(5000 / 0.02f, 280);
    shoes = 0;
    for (int i = 0; i < 400; ++i) {
        e.placeSequence();
        shoes += e.lastPlacedSegment() == 16;
    }
    EXPECT_GT(shoes, 160);
    EXPECT_LT(shoes, 240);
}

TEST(RunSegments, TruckSegmentHasHiddenLockedRailsOutOfReachDuringAWave) {
    runtest::RunWorld w;
    auto& e = w.engine();
    w.start();
    const auto* truck = e.segmentData(21);
    ASSERT_TRUE(truck);
    ASSERT_EQ(truck->grinds.size(), 2u);
    EXPECT_EQ(truck->grinds[0].name, "rail03");
    EXPECT_TRUE(truck->grinds[0].lock && truck->grinds[0].hidden);
    EXPECT_EQ(truck->grinds[1].angle, -45);
    ASSERT_EQ(truck->other.size(), 1u);
    EXPECT_EQ(truck->other[0].kind, "truck");

    auto placeTruck = [&] {
        auto& order = const_cast<std::vector<std::string>&>(e.sequenceOrder());
        order.assign(51, "21");
        e.placeSequence();
    };
    placeTruck();
    EXPECT_EQ(e.lastPlacedSegment(), 21);
    std::vector<plat::NodePtr> rails;
    for (const auto& n : w.group("rails")->children())
        if (n->alpha == 0) rails.push_back(n);
    ASSERT_EQ(rails.size(), 2u);  // no posts or graffiti under hidden rails
    for (const auto& r : rails) EXPECT_TRUE(e.pooled(r.get())->f.lock);
    EXPECT_FLOAT_EQ(rails[1]->rotation, -45);
    EXPECT_FLOAT_EQ(rails[0]->y, 396 - 384);

    w.engine().world()->setProp("isBirdSequence", 1);
    placeTruck();
    size_t away = 0;
    for (const auto& n : w.group("rails")->children())
        if (n->alpha == 0 && n->y == -1000) ++away;
    EXPECT_EQ(away, 2u);
}

TEST(RunSegments, PostsAndGraffitiFollowTheRail) {
    runtest::RunWorld w;
    auto& e = w.engine();
    w.start();
    auto rails = w.group("rails");
    struct Case {
        const char* name;
        float y, angle;
        bool hidden;
        size_t posts;
    };
    const Case cases[] = {
        {"rail04", 600, 0, false, 3}, {"rail03", 600, 0, false, 3}, {"rail02", 600, 0, false, 2},
        {"rail05", 600, 0, false, 2}, {"rail04", 600, 45, false, 0}, {"rail04", 600, 0, true, 0},
        {"rail04", 500, 0, false, 0},  // world y 116: too high for posts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " y " + std::to_string(c.y));
        for (int k = 0; k < 12; ++k) {
            e.placeSequence();  // flush earlier test rails back to their pools
        }
        for (const auto& n : std::vector<plat::NodePtr>(rails->children())) e.returnToCache(n);
        engine::GrindEntry g;
        g.x = 1000;
        g.y = c.y;
        g.name = c.name;
        g.angle = c.angle;
        g.hidden = c.hidden;
        EngineTestAccess::placeRail(e, g, 0);
        size_t poles = 0, graffiti = 0;
        for (const auto& n : rails->children()) {
            poles += n->id == "rail-pole";
            if (n->id.rfind("graff", 0) == 0) {
                ++graffiti;
                EXPECT_LE(n->width(), 269 - 60 + (std::string(c.name) == "rail05" ? 0 : 1000));
            }
        }
        EXPECT_EQ(poles, c.posts);
        if (c.angle != 0 || c.hidden) {
            EXPECT_EQ(graffiti, 0u);
        }
        for (const auto& n : rails->children()) {
            if (n->id == "rail-base") {
                EXPECT_FLOAT_EQ(n->y, 296);
            }
        }
    }
}

TEST(RunSegments, RecyclingSkipsWhatAlreadyWentBackAndShoesStayOutOfTheLists) {
    runtest::RunWorld w;
    auto& e = w.engine();
    w.start();
    w.h.step();  // segment 1
    ASSERT_GT(e.segmentListSize(0), 0u);
    // A bill of segment 1 goes back early and is reused elsewhere.
    plat::NodePtr bill;
    for (const auto& n : w.group("cash")->children()) bill = n;
    ASSERT_TRUE(bill);
    e.returnToCache(bill);
    auto taken = e.getImageCache("cash");
    ASSERT_EQ(taken, w.h.game().engine->cacheGroup()->fieldAs<plat::Group>("cash")->children().front());
    e.putInWorld(bill, w.group("powerups"), 0, 0);  // somewhere that is not its segment's group
    for (int i = 0; i < 3; ++i) e.placeSequence();  // segment 1 is now three back and goes home
    EXPECT_EQ(bill->parent(), w.group("powerups"));

    // Shoes never ride in a segment list.
    engine::SegmentData shoe;
    shoe.other.push_back({500, 400, "shoe"});
    EngineTestAccess::setSegment(e, 16, shoe);
    w.rider().body->placeAt(10000 / 0.02f, 280);
    e.placeSequence();
    EXPECT_EQ(e.lastPlacedSegment(), 16);
    EXPECT_EQ(e.segmentListSize(0), 0u);
}

TEST(RunSegments, MissingDataPlacesNothingAndDoesNotStopTheRun) {
    runtest::RunWorld w;
    auto& e = w.engine();
    w.start();
    e.releaseSequences();
    for (int i = 0; i < 5; ++i) e.placeSequence();
    EXPECT_EQ(w.group("cash")->numChildren(), 0u);
    EXPECT_EQ(w.group("rails")->numChildren(), 0u);
    w.h.step(300);
    EXPECT_GT(w.x(), 3000);
}

TEST(RunSegments, DamagedDataDropsOnlyTheBadEntries) {
    std::vector<std::string> lines;
    auto log = [&](const std::string& l) { lines.push_back(l); };
    struct Case {
        const char* what;
        const char* text;
        bool parsed;
        size_t cash, grinds, other, lines;
    };
    const Case cases[] = {
        {"not JSON", "{\"cash\": [", false, 0, 0, 0, 1},
        {"a list", "[1, 2]", false, 0, 0, 0, 1},
        {"empty object", "{}", true, 0, 0, 0, 0},
        {"no other", R"({"cash":[{"x":1,"y":2}],"grinds":[{"x":1,"y":2,"name":"rail01"}]})", true, 1, 1, 0, 0},
        {"cash not a list", R"({"cash":{"x":1}})", true, 0, 0, 0, 1},
        {"bad bill", R"({"cash":[{"x":"a","y":2},{"x":1e300,"y":2},{"x":5,"y":6}]})", true, 1, 0, 0, 2},
        {"bad rails",
         R"({"grinds":[{"x":1,"y":2,"name":"rail09"},{"x":1,"y":2,"name":"rail01","angle":30},
            {"x":1,"y":2,"name":"rail01","lock":"yes"},{"x":1,"y":2,"name":"rail02","angle":-22,"hidden":true}]})",
         true, 0, 1, 0, 3},
        {"bad other", R"({"other":[{"x":1,"y":2},{"x":1,"y":2,"kind":"truck"},7]})", true, 0, 0, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        auto d = engine::parseSegment(c.text, "test", log);
        EXPECT_EQ(d.has_value(), c.parsed);
        if (d) {
            EXPECT_EQ(d->cash.size(), c.cash);
            EXPECT_EQ(d->grinds.size(), c.grinds);
            EXPECT_EQ(d->other.size(), c.other);
        }
        EXPECT_EQ(lines.size(), c.lines);
    }
    // A rail with an angle but no lock field is not locked.
    auto d = engine::parseSegment(R"({"grinds":[{"x":1,"y":2,"name":"rail05","angle":45}]})", "t", log);
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->grinds[0].lock);

    test::TempDir dir;
    lines.clear();
    EXPECT_FALSE(engine::loadSegment(dir.path(), 3, log));
    EXPECT_EQ(lines.size(), 1u);
}
