// The recycling edge of the scene's tile rings: a tile moves once its right
// edge is left of 100 units past the stage's left edge, never at the edge, and
// it moves behind the ring's last tile, one tile per layer and frame.
#include "tests/run/run_fixture.h"

namespace {

// Puts the camera so that the leftmost tile of layer has its right edge at screenRight.
void cameraAt(runtest::RunWorld& w, const char* layer, float share, float screenRight) {
    const auto* ring = w.engine().ring(layer);
    const auto& tile = ring->tiles[static_cast<size_t>(ring->curIndex - 1)];
    const float offset = (tile->x - screenRight) / (1 - share);
    w.rider().body->placeAt(offset - 308, 280);
    w.engine().scrollScene();
}

} // namespace

TEST(RunSceneWrap, TileMovesOnlyPastTheEdgeAndBehindTheLastOne) {
    struct Case {
        const char* layer;
        float share;
    };
    // Shares whose products are exact in binary, so the edge lands on -783 exactly.
    const Case cases[] = {{"bgA", 0}, {"bgAA", 0}, {"bgC", 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer);
        runtest::RunWorld w;
        const auto* ring = w.engine().ring(c.layer);
        ASSERT_TRUE(ring);
        ASSERT_EQ(ring->curIndex, 1);
        const auto first = ring->tiles.front();
        const auto last = ring->tiles.back();

        cameraAt(w, c.layer, c.share, -783);
        EXPECT_EQ(ring->curIndex, 1) << "a tile right at the edge stays";
        EXPECT_EQ(first->x + w.engine().world()->x + ring->layer->x, -783);

        cameraAt(w, c.layer, c.share, -784);
        EXPECT_EQ(ring->curIndex, 2);
        EXPECT_FLOAT_EQ(first->x, last->x + first->width() * first->xScale);
        EXPECT_EQ(ring->layer->prop("curIndex", 0), 2);
    }
}

TEST(RunSceneWrap, OneTilePerLayerAndFrameAndTheIndexWraps) {
    runtest::RunWorld w;
    auto& e = w.engine();
    const auto* ring = e.ring("bgAA");
    ASSERT_TRUE(ring);
    const size_t n = ring->tiles.size();
    ASSERT_GE(n, 4u);
    // Far ahead at once: every sidewalk tile is off screen, yet one moves per frame.
    w.rider().body->placeAt(50000, 280);
    e.scrollScene();
    EXPECT_EQ(ring->curIndex, 2);
    for (size_t i = 1; i < n; ++i) e.scrollScene();
    EXPECT_EQ(ring->curIndex, 1);  // wrapped from the last to the first
    // The ring stays contiguous in ring order after the wrap.
    for (size_t i = 1; i < n; ++i) {
        const auto& prev = ring->tiles[i - 1];
        const auto& t = ring->tiles[i];
        EXPECT_FLOAT_EQ(t->x, prev->x + t->width() * t->xScale) << i;
    }
}
