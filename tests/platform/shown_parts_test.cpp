// Draws cut to what later opaque draws leave showing of them: the boxes found,
// the parts planned, and the bytes a frame drawn that way gives.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/display/shapes.h"
#include "platform/render/renderer.h"
#include "platform/render/shown_parts.h"
#include "platform/render/target.h"
#include "tests/support/target_bytes.h"
#include "tests/support/draw_frame.h"

using namespace plat;

namespace {

// Left, top, right and bottom edges in pixels. Nothing here orders them: one row below passes a
// box with its right edge left of its left edge and expects an empty result.
struct Box {
    float x0, y0, x1, y1;
};

TEST(ShownParts, BoxesLeftShowing) {
    struct Case {
        const char* what;
        std::vector<Box> covers;
        Box draw;
        PixelBox shown;
    };
    // Pixel n has its centre at n + 0.5. A draw from 2.49 to 12.51 reaches the centres of pixels 2
    // and 12, so its box is 2 up to but not including 13. Covers are judged the other way, in
    // favour of showing: one ending at 8.51 passes the centre of row 8 by only 0.01, so row 8
    // still counts as shown.
    const Case cases[] = {
        {"nothing over it", {}, {2, 3, 12, 9}, {2, 3, 12, 9}},
        {"a sub-pixel edge lights the pixel whose centre it may reach", {}, {2.49f, 3, 12.51f, 9}, {2, 3, 13, 9}},
        {"wholly covered", {{0, 0, 40, 30}}, {2, 3, 12, 9}, {}},
        {"its lower half covered across", {{0, 6, 40, 30}}, {2, 3, 12, 9}, {2, 3, 12, 6}},
        {"its right part covered top to bottom", {{7, 0, 40, 30}}, {2, 3, 12, 9}, {2, 3, 7, 9}},
        {"a hole in the middle keeps the box", {{4, 4, 8, 8}}, {2, 3, 12, 9}, {2, 3, 12, 9}},
        {"two covers meeting cover it together", {{0, 0, 7, 30}, {7, 0, 40, 30}}, {2, 3, 12, 9}, {}},
        {"a cover whose edge ends on a pixel centre leaves that pixel", {{0, 5.5f, 40, 30}}, {2, 3, 12, 9}, {2, 3, 12, 6}},
        {"a cover a hair short of a centre leaves it", {{0, 0, 40, 8.51f}}, {2, 3, 12, 9}, {2, 8, 12, 9}},
        {"outside the frame", {}, {50, 3, 60, 9}, {}},
        {"off the edges: only the frame's pixels", {}, {-5, -5, 45, 35}, {0, 0, 40, 30}},
        {"turned inside out", {}, {12, 3, 2, 9}, {}},
    };
    // One object serves all the cases, so begin() has to drop the covers of the case before.
    // Otherwise the full cover of the third row would empty the boxes expected after it.
    ShownParts s;
    for (const auto& c : cases) {
        s.begin(40, 30);
        for (const Box& b : c.covers) s.cover(b.x0, b.y0, b.x1, b.y1);
        EXPECT_EQ(s.shownOf(c.draw.x0, c.draw.y0, c.draw.x1, c.draw.y1), c.shown) << c.what;
    }
}

// Several boxes where they spare more than the draws they add: each box
// holds shown pixels only up to the tile they fall in, and the boxes never
// overlap (a blended pixel drawn twice would change).
TEST(ShownParts, BoxesGroupWhatShows) {
    struct Case {
        const char* what;
        std::vector<Box> covers;
        std::vector<PixelBox> boxes;
    };
    // Inner edges fall on multiples of 8. A building top at 100 gives a sky box down to 104, and
    // the gap from 100 to 150 widens to 96 to 152. The shown box still limits the result, so the
    // left slit starts at 97 and not at 96. The 40 by 40 hole would spare 1600 of 120000 pixels
    // and leaves the box whole.
    const Case cases[] = {
        {"nothing covered: the box itself", {}, {{0, 0, 400, 300}}},
        {"the sky above two buildings and the gap between them",
         {{0, 100, 100, 300}, {150, 100, 400, 300}},
         {{0, 0, 400, 104}, {96, 104, 152, 300}}},
        {"a band across covered: above it and below it", {{0, 100, 400, 200}}, {{0, 0, 400, 104}, {0, 200, 400, 300}}},
        {"a pillar down the middle: left of it and right of it", {{100, 0, 300, 300}}, {{0, 0, 104, 300}, {296, 0, 400, 300}}},
        {"a hole too small to pay for a second draw", {{100, 100, 140, 140}}, {{0, 0, 400, 300}}},
        {"a slit narrower than a tile: its own pixels", {{0, 0, 197, 300}, {203, 0, 400, 300}}, {{197, 0, 203, 300}}},
        {"two slits: each in its tiles", {{0, 0, 97, 300}, {103, 0, 297, 300}, {303, 0, 400, 300}}, {{97, 0, 104, 300}, {296, 0, 303, 300}}},
    };
    ShownParts s;
    std::vector<PixelBox> boxes;
    for (const auto& c : cases) {
        s.begin(400, 300);
        for (const Box& b : c.covers) s.cover(b.x0, b.y0, b.x1, b.y1);
        // The same vector is passed for each case and compared whole, so boxesOf() must replace
        // its contents, and the order of the boxes counts as well.
        s.boxesOf(s.shownOf(0, 0, 400, 300), boxes);
        EXPECT_EQ(boxes, c.boxes) << c.what;
    }
}

// Random covers over random draws: every pixel nothing covers lies in exactly
// one box, and every box lies within the draw's shown box.
TEST(ShownParts, BoxesHoldEveryShownPixelOnce) {
    // The fixed seed repeats the same sequence on each run, so the round number printed by a
    // failure leads back to the same layout.
    std::mt19937 rng(7);
    // Quarter-pixel steps are exact in a float and often put an edge right on a pixel centre, such
    // as 10 / 4 = 2.5, where the rounding rules matter.
    auto coord = [&](int n) { return static_cast<float>(std::uniform_int_distribution<int>(0, n * 4)(rng)) / 4; };
    ShownParts s;
    std::vector<PixelBox> boxes;
    int split = 0;
    for (int round = 0; round < 300; ++round) {
        // Widths run from 97 to 296 and heights from 61 to 210, so many frames end partway through
        // a tile.
        const int w = 97 + round % 200, h = 61 + round % 150;
        s.begin(w, h);
        std::vector<Box> covers;
        // Between 0 and 8 covers, so each ninth round checks a draw with nothing over it.
        const int n = round % 9;
        for (int i = 0; i < n; ++i) {
            Box b{coord(w), coord(h), coord(w), coord(h)};
            // Only the order of the edges is put right. Two equal coordinates stay as they are and
            // give a cover without any area.
            if (b.x1 < b.x0) std::swap(b.x0, b.x1);
            if (b.y1 < b.y0) std::swap(b.y0, b.y1);
            s.cover(b.x0, b.y0, b.x1, b.y1);
            covers.push_back(b);
        }
        Box d{coord(w), coord(h), coord(w), coord(h)};
        if (d.x1 < d.x0) std::swap(d.x0, d.x1);
        if (d.y1 < d.y0) std::swap(d.y0, d.y1);
        const PixelBox shown = s.shownOf(d.x0, d.y0, d.x1, d.y1);
        s.boxesOf(shown, boxes);
        // Counts the rounds that gave more than one box. Without this count the test could pass
        // while testing only single boxes.
        split += boxes.size() > 1;
        for (const PixelBox& b : boxes) {
            EXPECT_FALSE(b.empty()) << round;
            EXPECT_TRUE(b.x0 >= shown.x0 && b.y0 >= shown.y0 && b.x1 <= shown.x1 && b.y1 <= shown.y1) << round;
        }
        // A pixel shows unless a cover surely lights its centre (a cover's edge a hair inside keeps it).
        auto coveredAt = [&](int x, int y) {
            // Edges lie on quarters and centres on halves, so a centre is either exactly on an
            // edge or at least 0.25 away from it. The 1/64 therefore only settles the tie: a cover
            // starting at 2.5 leaves pixel 2 showing.
            const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f, e = 1.0f / 64;
            for (const Box& c : covers)
                if (cx > c.x0 + e && cx < c.x1 - e && cy > c.y0 + e && cy < c.y1 - e) return true;
            return false;
        };
        for (int y = shown.y0; y < shown.y1; ++y)
            for (int x = shown.x0; x < shown.x1; ++x) {
                int in = 0;
                for (const PixelBox& b : boxes) in += x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1;
                // A covered pixel may lie in one box or in none, because boxes grow to whole
                // tiles. Two boxes are wrong for any pixel, covered or not.
                EXPECT_LE(in, 1) << round << " at " << x << "," << y;
                if (!coveredAt(x, y)) {
                    EXPECT_EQ(in, 1) << round << " at " << x << "," << y;
                }
            }
    }
    EXPECT_GT(split, 10);  // the rounds do reach layouts cut in several boxes
}

// A batch of upright quads, as the renderer sends them.
struct TestBatch {
    // Indices count from the start of the batch's own vertices. Both builders return the batch
    // itself, so several shapes can be chained into one.
    bool opaque;
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    // Corners go round from the top left, and the two triangles share the diagonal from corner 0
    // to corner 2. A second quad starts at base 4 and gives 4, 5, 6, 4, 6, 7.
    TestBatch& quad(Box b) {
        const int base = static_cast<int>(v.size());
        const float xs[4] = {b.x0, b.x1, b.x1, b.x0}, ys[4] = {b.y0, b.y0, b.y1, b.y1};
        for (int i = 0; i < 4; ++i) v.push_back({{xs[i], ys[i]}, {255, 255, 255, 255}, {0, 0}});
        for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
        return *this;
    }
    // Each triangle brings three vertices of its own, so two of them that fill a rectangle still
    // lack the shared corners and index pattern of a quad.
    TestBatch& triangle(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c) {
        const int base = static_cast<int>(v.size());
        for (SDL_FPoint p : {a, b, c}) v.push_back({p, {255, 255, 255, 255}, {0, 0}});
        for (int i : {0, 1, 2}) idx.push_back(base + i);
        return *this;
    }
};

// A planned part with its indices written out, so that a whole plan can be compared in one step.
// An absent scissor means the part is drawn without a cut.
struct Planned {
    size_t batch;
    std::vector<int> indices;
    std::optional<PixelBox> scissor;
    bool operator==(const Planned&) const = default;
};

// Runs the planner on the batches in drawing order. A part names only a range, first and count, in
// the index list held by the ShownParts object, so the indices are copied out before that object
// goes away at the end of the function.
std::vector<Planned> planOf(const std::vector<TestBatch>& batches, int w = 400, int h = 300) {
    std::vector<BatchView> views;
    for (const auto& b : batches) views.push_back({b.opaque, b.v, b.idx});
    ShownParts s;
    std::vector<DrawPart> parts;
    s.plan(views, w, h, parts);
    std::vector<Planned> out;
    for (const auto& p : parts)
        out.push_back({p.batch, std::vector<int>(s.indices().begin() + static_cast<long>(p.first),
                                                 s.indices().begin() + static_cast<long>(p.first + p.count)),
                       p.scissor});
    return out;
}

// Index lists as the builders produce them: the first and second quad of a batch, and two separate
// triangles.
const std::vector<int> kFirstQuad{0, 1, 2, 0, 2, 3}, kSecondQuad{4, 5, 6, 4, 6, 7}, kTwoTriangles{0, 1, 2, 3, 4, 5};

TEST(ShownParts, PlansDrawsInOrderCutToWhatShows) {
    struct Case {
        const char* what;
        std::vector<TestBatch> batches;
        std::vector<Planned> parts;
    };
    // A cut has to pay for itself: covering the last 2 of 300 rows would spare 800 pixels and the
    // draw stays whole, while covering 100 rows spares 40000 and sets a scissor. In the meshed
    // case the second batch fills rows 150 to 300, yet the first is cut at 200, where the upright
    // quad starts. Neighbouring quads without a cut stay in one part, as the twelve indices of the
    // two buildings show.
    const Case cases[] = {
        {"nothing over anything: each batch whole",
         {TestBatch{true}.quad({0, 0, 200, 100}), TestBatch{false}.quad({10, 10, 300, 200})},
         {{0, kFirstQuad, std::nullopt}, {1, kFirstQuad, std::nullopt}}},
        {"a quad hidden by a later opaque one is left out, its batch-mate kept",
         {TestBatch{false}.quad({10, 10, 50, 50}).quad({300, 200, 350, 250}), TestBatch{true}.quad({0, 0, 100, 100})},
         {{0, kSecondQuad, std::nullopt}, {1, kFirstQuad, std::nullopt}}},
        {"a blended draw hides nothing",
         {TestBatch{true}.quad({10, 10, 50, 50}), TestBatch{false}.quad({0, 0, 100, 100})},
         {{0, kFirstQuad, std::nullopt}, {1, kFirstQuad, std::nullopt}}},
        {"the lower part covered: cut to the rows above",
         {TestBatch{true}.quad({0, 0, 400, 300}), TestBatch{true}.quad({0, 200, 400, 300})},
         {{0, kFirstQuad, PixelBox{0, 0, 400, 200}}, {1, kFirstQuad, std::nullopt}}},
        {"a few pixels spared: drawn whole",
         {TestBatch{true}.quad({0, 0, 400, 300}), TestBatch{true}.quad({0, 298, 400, 300})},
         {{0, kFirstQuad, std::nullopt}, {1, kFirstQuad, std::nullopt}}},
        {"a turned or meshed draw is cut by its bounds but covers nothing",
         {TestBatch{true}.triangle({0, 0}, {400, 0}, {0, 300}).triangle({400, 0}, {400, 300}, {0, 300}),
          TestBatch{true}.triangle({0, 150}, {400, 150}, {0, 300}).triangle({400, 150}, {400, 300}, {0, 300}),
          TestBatch{true}.quad({0, 200, 400, 300})},
         {{0, kTwoTriangles, PixelBox{0, 0, 400, 200}}, {1, kTwoTriangles, PixelBox{0, 150, 400, 200}}, {2, kFirstQuad, std::nullopt}}},
        {"parts of one batch with and without a cut keep their order",
         {TestBatch{false}.quad({0, 0, 100, 300}).quad({50, 0, 400, 300}).quad({0, 0, 60, 60}),
          TestBatch{true}.quad({0, 100, 400, 300})},
         {{0, kFirstQuad, PixelBox{0, 0, 100, 100}},
          {0, kSecondQuad, PixelBox{50, 0, 400, 100}},
          {0, {8, 9, 10, 8, 10, 11}, std::nullopt},
          {1, kFirstQuad, std::nullopt}}},
        {"the sky between two buildings: the same quad sent once for each box",
         {TestBatch{true}.quad({0, 0, 400, 300}), TestBatch{true}.quad({0, 100, 100, 300}).quad({150, 100, 400, 300})},
         {{0, kFirstQuad, PixelBox{0, 0, 400, 104}},
          {0, kFirstQuad, PixelBox{96, 104, 152, 300}},
          {1, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}, std::nullopt}}},
        {"a quad wholly outside the frame is left to the driver",
         {TestBatch{false}.quad({500, 0, 600, 100})}, {{0, kFirstQuad, std::nullopt}}},
    };
    for (const auto& c : cases) EXPECT_EQ(planOf(c.batches), c.parts) << c.what;
}

TEST(ShownParts, BadIndicesAreLeftToTheDriver) {
    TestBatch b{true};
    b.quad({0, 0, 400, 300});
    // The batch has only four vertices, so index 99 points past them and no bounds can be worked
    // out for that triangle. The good quad before it is hidden by the second batch and drops out,
    // which leaves just these three indices in the first part.
    b.idx.insert(b.idx.end(), {0, 1, 99});
    const std::vector<Planned> parts = planOf({b, TestBatch{true}.quad({0, 0, 400, 300})});
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].indices, (std::vector<int>{0, 1, 99}));  // what SDL reports as bad, as before
    EXPECT_EQ(parts[1].batch, 1u);
}

// A frame whose draws are cut gives the bytes of the same frame drawn whole:
// fills at whole and sub-pixel places, blended between opaque ones, turned
// ones, and one hidden outright.
TEST(ShownParts, CutFramesDrawTheBytesOfWholeOnes) {
    // One filled rectangle. The colours used below are opaque themselves, so blending comes from
    // the layer's own alpha, which is below 1 for the glass.
    struct Layer {
        float x, y, w, h, rotation, alpha;
        Color fill;
    };
    struct Case {
        const char* what;
        std::vector<Layer> layers;
        // Whether the cut pass must leave out at least one draw entirely, as opposed to only
        // trimming some.
        bool dropsSome;
    };
    const Color sky{0.3f, 0.6f, 0.9f, 1}, wall{0.8f, 0.4f, 0.2f, 1}, glass{0.2f, 0.9f, 0.5f, 1}, road{0.25f, 0.25f, 0.3f, 1};
    // In the first case the last road has the same x and y as the wall but measures 80 by 60
    // against 70 by 50, so it hides the wall completely. In the other cases some part of each
    // layer stays visible, and nothing may be left out.
    const Case cases[] = {
        {"layers at whole pixels",
         {{120, 80, 240, 160, 0, 1, sky}, {60, 50, 90, 70, 0, 0.5f, glass}, {100, 60, 70, 50, 0, 1, wall},
          {120, 130, 240, 40, 0, 1, road}, {100, 60, 80, 60, 0, 1, road}},
         true},
        {"layers at sub-pixel places",
         {{120, 80, 240, 160, 0, 1, sky}, {60.3f, 50.7f, 90.2f, 70.4f, 0, 0.5f, glass}, {100.25f, 60.5f, 70.5f, 50.25f, 0, 1, wall},
          {130.6f, 100.2f, 80, 30, 0, 0.7f, glass}, {120, 130.4f, 240, 50.3f, 0, 1, road}},
         false},
        {"turned layers under and over",
         {{120, 80, 240, 160, 0, 1, sky}, {150, 90, 60, 40, 30, 1, wall}, {120, 70.5f, 240, 41, 0, 1, road},
          {80, 110, 50, 30, -20, 0.6f, glass}, {120, 140.5f, 240, 39, 0, 1, wall}},
         false},
        {"sky and a blended pane cut in boxes around the gap between two walls",
         {{120, 80, 240, 160, 0, 1, sky}, {120, 100, 120, 100, 0, 0.5f, glass}, {50, 110, 100, 100, 0, 1, wall},
          {190.5f, 110, 100, 100, 0, 1, road}},
         false},
    };
    auto target = OffscreenTarget::create(240, 160);
    ASSERT_NE(target, nullptr);
    for (const auto& c : cases) {
        // Indexed by the cut flag: 0 holds the frame drawn whole, 1 the frame drawn in parts.
        std::vector<Uint8> drawn[2];
        int leftOut = 0;
        for (const bool cut : {false, true}) {
            // Each pass gets its own renderer and its own tree, so the counters read below belong
            // to one frame and the split setting is the only intended difference.
            Renderer renderer(target->renderer(), {}, nullptr);
            renderer.setSplitInsides(cut);
            auto root = std::make_shared<Group>();
            for (const Layer& l : c.layers) {
                auto r = std::make_shared<Rect>(l.w, l.h);
                r->x = l.x;
                r->y = l.y;
                r->rotation = l.rotation;
                r->alpha = l.alpha;
                r->fill = l.fill;
                // Layers go in by table order, which decides what lies over what. Reordering a row
                // changes which draws are hidden.
                root->insert(r);
            }
            test::drawFrame(renderer, *root);
            // Both passes draw to the same target, so the bytes have to be taken before the next
            // pass starts.
            drawn[cut] = test::bytesOf(*target);
            if (cut) leftOut = renderer.stats().leftOut;
        }
        // The comparison has no tolerance. A glass pixel blended twice where two boxes overlap, or
        // an edge moved by the cut, would already make it fail.
        EXPECT_EQ(drawn[1], drawn[0]) << c.what;
        // Checks both directions: a hidden draw that is still sent fails, and so does a visible
        // one that is dropped.
        EXPECT_EQ(leftOut > 0, c.dropsSome) << c.what;
    }
}

} // namespace
