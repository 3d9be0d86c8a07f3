// The run holds its scenery sheets as the frames its world shows: every picture
// of the world finds its frame among them, and once the world has been drawn
// the run's sheets take less than they would whole, at either density, drawn
// whole or in opaque and clear pieces.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/display/shapes.h"
#include "platform/render/renderer.h"
#include "src/game/engine/engine.h"
#include "src/main/game.h"
#include "tests/support/harness.h"

namespace {

void eachSheetPicture(const plat::Node& n, const std::function<void(const plat::ImageSheet&, int)>& fn) {
    if (n.kind() == plat::NodeKind::SheetImage) {
        const auto& si = static_cast<const plat::SheetImage&>(n);
        if (si.sheet) fn(*si.sheet, si.frameNumber);
    }
    if (n.kind() == plat::NodeKind::Group)
        for (const auto& c : static_cast<const plat::Group&>(n).children()) eachSheetPicture(*c, fn);
}

// Bytes of the sheet's picture decoded whole, at the density drawn.
size_t wholeBytes(const std::string& path, bool useDouble) {
    std::string file = path;
    if (useDouble) file = plat::doubleDensityPath(path);
    SDL_Surface* s = IMG_Load((std::string(KR_SOURCE_RESOURCES) + "/" + file).c_str());
    if (!s) return 0;
    const size_t bytes = static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4;
    SDL_FreeSurface(s);
    return bytes;
}

TEST(RunSheets, HoldOnlyTheFramesTheWorldShows) {
    const struct {
        const char* what;
        int width, height;
        bool cut;  // pictures drawn in opaque and clear pieces, as on OpenGL
    } windows[] = {{"1x", 1024, 768, false}, {"@2x", 1366, 768, false}, {"@2x in pieces", 1366, 768, true}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.what);
        test::Harness::Options o;
        o.width = w.width;
        o.height = w.height;
        o.render = true;
        test::Harness h(o);
        if (w.cut) h.platform().renderer()->setSplitInsides(true);
        h.runMs(7000 + 9200 + 1800);  // the title is up over the built world
        Game& g = h.game();
        ASSERT_TRUE(g.engine && g.engine->hasWorld());
        std::map<std::string, std::set<int>> shown;
        size_t kept = 0;
        eachSheetPicture(*g.layer_stage, [&](const plat::ImageSheet& sheet, int frame) {
            const auto& keep = sheet.options.keep;
            if (!keep || keep->whole()) return;
            ++kept;
            EXPECT_TRUE(keep->holds(frame)) << sheet.path << " frame " << frame;
            shown[sheet.path].insert(frame);
        });
        // The scenery shows one sky of its four, and the street not every house.
        for (const char* path : {"images/game/scene/sheets/scene_sheet02.png", "images/game/scene/sheets/buildings01-h.png"}) {
            SCOPED_TRACE(path);
            ASSERT_TRUE(shown.count(path));
            auto* renderer = h.platform().renderer();
            ASSERT_NE(renderer, nullptr);
            size_t held = 0;
            renderer->textures().forEach([&](const std::string& p, size_t bytes) {
                if (p == path) held += bytes;
            });
            const size_t whole = wholeBytes(path, renderer->textures().useDouble());
            EXPECT_GT(held, 0u);
            EXPECT_LT(held, whole);
            // Three thin skies left out leave room a good packing gives back.
            if (std::string(path).find("scene_sheet02") != std::string::npos) {
                EXPECT_LT(static_cast<double>(held), 0.8 * static_cast<double>(whole));
            }
        }
        EXPECT_GT(kept, 100u);  // the pools' copies are among them
    }
}

} // namespace
