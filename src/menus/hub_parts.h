#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/display/node.h"

class Game;

// Pieces the title and the recap share.
namespace menu_parts {

// "2.3" for a multiplier of 2.3: the value rounded to tenths (never through
// binary fractions, which would print 2.2999...).
std::string tenthsText(double value);
// The multiplier as "<value> x".
std::string multiplierLabel(double curMulti);

// Balance plate "images/title/btn-cashdiamond.png" with `cash` and `diamonds`
// groups, each holding its `txt_value`.
plat::GroupPtr buildBalances(Game& game, const plat::GroupPtr& parent, float x, float y);
void writeBalances(Game& game, const plat::GroupPtr& plate);

// The CASINO buttons' animated background: a strip of four frames of frameW x frameH side
// by side, one loop a second, added to `parent` as its "bg".
void addCasinoStrip(Game& game, const plat::GroupPtr& parent, const std::string& path, int frameW, int frameH);

// A right-column button: background, icon "images/title/icon-<id>.png" and label.
// CASINO's background is the animated strip.
plat::GroupPtr buildColumnButton(Game& game, const plat::GroupPtr& parent, const std::string& id,
                                 const std::string& label, float x, float y);

// The best-distance sign on the given picture, the balances and the column of
// GEAR UP, ACHIEVEMENTS, LEADERBOARD and CASINO (LEADERBOARD only where the build
// shows it, else CASINO takes its place), as the title and the recap show them.
void buildHub(Game& game, const plat::GroupPtr& main, const std::string& signPicture);

// The countdown: "images/title/bg-counter.png", four digits and a colon.
plat::GroupPtr buildCounter(Game& game, const plat::GroupPtr& parent, float x, float y);

// The alias of the screen a hub button opens, by the button's id ("roll" opens
// "multiplier"); nullptr for any other id.
const char* screenFor(std::string_view id);

// The stored social profile names a player: an `id` that is a non-empty text or a number.
bool socialConnected(const nlohmann::ordered_json& profile);

} // namespace menu_parts
