/*
 * Builds the menu pieces that several screens share and fills them from the player's data.
 * buildHub assembles the sign, the balance plate and the column of buttons, using the smaller
 * builders, which can also be called alone. Node names are the link between the parts: a button's
 * id is its name in the parent, picks its icon and is what screenFor maps to a screen, and a
 * balance group's name is also its key in userdata.
 */
#include "src/menus/hub_parts.h"

#include <cmath>
#include <vector>

#include "platform/display/shapes.h"
#include "src/common/look.h"
#include "src/common/record.h"
#include "src/common/utilities.h"
#include "src/main/game.h"

namespace menu_parts {

// Works on a whole number of tenths: 2.3 becomes 23 and prints as "2.3", while 2.25 becomes 22.5,
// rounds to 23 and prints the same. Negative, infinite and NaN values give "0.0", and the cap
// gives "999.0".
std::string tenthsText(double value) {
    if (!std::isfinite(value) || value < 0) value = 0;
    if (value > 999) value = 999;
    const auto tenths = static_cast<int64_t>(std::llround(value * 10));
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string multiplierLabel(double curMulti) { return tenthsText(curMulti) + " x"; }

plat::GroupPtr buildBalances(Game& game, const plat::GroupPtr& parent, float x, float y) {
    auto& util = *game.util;
    auto plate = util.addGroup(parent, "cashdiamonds", x, y);
    util.addImage("images/title/btn-cashdiamond.png", plate, "bg");
    for (const auto& [name, left] : {std::pair{"cash", -112.f}, std::pair{"diamonds", 62.f}}) {
        auto g = util.addGroup(plate, name, left, 0);
        auto t = util.addText("0", g, "txt_value", look::TextStyle{"oswald", 34}, 0, 2);
        // Anchored left, a longer amount grows to the right and its start stays put.
        t->anchorX = 0;
        // A display only: it takes no touches of its own and passes none through.
    }
    // Replaces the "0" placeholders at once, so the plate is right from its first frame.
    writeBalances(game, plate);
    return plate;
}

// Can be called again whenever a balance changes; a null plate is ignored, so a caller need not
// check that it was built.
void writeBalances(Game& game, const plat::GroupPtr& plate) {
    if (!plate) return;
    for (const char* name : {"cash", "diamonds"}) {
        auto t = std::dynamic_pointer_cast<plat::Text>(plate->findPath(std::string(name) + ".txt_value"));
        game.util->updateText(t, game.util->formatEndScoring(rec::getInt(game.userdata, name, 0)));
    }
}

void addCasinoStrip(Game& game, const plat::GroupPtr& parent, const std::string& path, int frameW, int frameH) {
    auto sheet = std::make_shared<plat::ImageSheet>();
    sheet->path = path;
    // Frame i starts at i * frameW: for a width of 284 at 0, 284, 568 and 852, on a sheet 1136
    // wide. The picture must have just these measures.
    for (int i = 0; i < 4; ++i) sheet->options.frames.push_back({i * frameW, 0, frameW, frameH, 0, 0, frameW, frameH});
    sheet->options.sheetContentWidth = 4 * frameW;
    sheet->options.sheetContentHeight = frameH;
    auto strip = std::make_shared<plat::Sprite>(sheet, std::vector<int>{1, 2, 3, 4}, 250, 0);
    // The same name and field as a plain button's picture, so code that looks up "bg" finds either
    // kind.
    strip->name = strip->id = "bg";
    parent->insert(strip);
    parent->setField("bg", strip);
    game.app.trackSprite(strip);
    strip->play(game.app.now());
}

// The id has to match an icon file's name, and buildHub finds the button again through it.
plat::GroupPtr buildColumnButton(Game& game, const plat::GroupPtr& parent, const std::string& id,
                                 const std::string& label, float x, float y) {
    auto& util = *game.util;
    auto btn = util.addGroup(parent, id, x, y);
    if (id == "casino") {
        addCasinoStrip(game, btn, "images/title/btn-casinoB.png", 284, 184);
    } else {
        util.addImage("images/title/btn-bg.png", btn, "bg");
    }
    util.addImage("images/title/icon-" + id + ".png", btn, "icon", 0, -26);
    util.addText(label, btn, "txt_value", look::TextStyle{"ptmonobold", 28}, 0, 50);
    return btn;
}

plat::GroupPtr buildCounter(Game& game, const plat::GroupPtr& parent, float x, float y) {
    auto& util = *game.util;
    auto counter = util.addGroup(parent, "counter", x, y);
    util.addImage("images/title/bg-counter.png", counter, "bg");
    const std::pair<const char*, float> digits[] = {{"min_tens", -62}, {"min_ones", -30}, {"sec_tens", 30},
                                                    {"sec_ones", 62}};
    // Each digit is a text of its own, so one can be rewritten without shifting the others; all
    // start at 0.
    for (const auto& [name, dx] : digits) util.addText("0", counter, name, look::TextStyle{"oswald", 42, look::kGold}, dx, 0);
    util.addText(":", counter, "colon", look::TextStyle{"oswald", 42, look::kGold}, 0, -3);
    return counter;
}

// A caller must test for nullptr before making a std::string of the result.
const char* screenFor(std::string_view id) {
    return id == "roll"           ? "multiplier"
           : id == "gear"         ? "shop"
           : id == "casino"       ? "casino"
           : id == "achievements" ? "badges"
           : id == "leaderboards" ? "leaderboard"
                                  : nullptr;
}

// An empty text counts as not connected, but a number counts whatever its value, 0 included.
bool socialConnected(const nlohmann::ordered_json& profile) {
    const auto* id = rec::find(profile, "id");
    if (!id) return false;
    if (id->is_string()) return !id->get_ref<const std::string&>().empty();
    return id->is_number();
}

void buildHub(Game& game, const plat::GroupPtr& main, const std::string& signPicture) {
    auto& util = *game.util;
    auto best = util.addGroup(main, "besttime", -40, -312);
    util.addImage(signPicture, best, "bg");
    util.addText("BEST", best, "txt_title", look::TextStyle{"bold", 22, look::kGold}, 0, -24);
    util.addText(util.formatEndScoring(rec::getInt(game.userdata, "bestRun", 0)) + " ft", best, "txt_best",
                 look::TextStyle{"oswald", 40}, 0, 14);

    buildBalances(game, main, 470, -318);

    constexpr float kColumnX = 510;
    // LEADERBOARD and CASINO are both built at 230; the branch below either spreads the four or
    // hides the first of the two.
    constexpr float kColumnY[] = {-150, 40, 230};
    buildColumnButton(game, main, "gear", "GEAR UP", kColumnX, kColumnY[0]);
    buildColumnButton(game, main, "achievements", "ACHIEVEMENTS", kColumnX, kColumnY[1]);
    auto board = buildColumnButton(game, main, "leaderboards", "LEADERBOARD", kColumnX, kColumnY[2]);
    buildColumnButton(game, main, "casino", "CASINO", kColumnX, kColumnY[2]);
    if (game.showLeaderboardButton) {
        // Four in the column: squeeze them.
        const float ys[] = {-200, -50, 100, 250};
        // The same order as ys; the lookup needs the ids the buttons were built with, since its
        // result is used unchecked.
        const char* ids[] = {"gear", "achievements", "leaderboards", "casino"};
        for (int i = 0; i < 4; ++i) {
            auto b = main->field(ids[i]);
            b->y = ys[i];
            // Spacing falls from 190 to 150, so the buttons are drawn at 0.8 of their size.
            b->xScale = b->yScale = 0.8f;
        }
    } else {
        // Hidden but still in the tree, so a lookup by name still finds it.
        board->visible = false;
    }
}

} // namespace menu_parts
