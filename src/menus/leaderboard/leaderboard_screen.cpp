/*
 * Shows the friends' and the global ranking as two tabs over one table. A tab change empties the
 * table, counts the list it waits for and asks for it; the reply comes back through generateRows
 * to appendRows, which takes it only if that tab is still shown and a list is still awaited. rows_
 * holds the data and the table draws from it by index, so the two must change together. Without a
 * social login the screen offers the connect button instead, and onSocialLogin and onSyncEnd
 * adjust the built screen afterwards.
 */
#include "src/menus/leaderboard/leaderboard_screen.h"

#include "src/common/look.h"
#include "src/common/record.h"
#include "src/common/utilities.h"
#include "src/main/game.h"
#include "src/menus/hub_parts.h"
#include "src/menus/leaderboard/web_service.h"
#include "src/menus/tracking.h"

namespace {

constexpr float kTableWidth = 900, kTableHeight = 360, kTableY = -10;
constexpr float kTabY = -225;
const look::TextStyle kRowText{"ptmonobold", 35, look::kCream};
const look::TextStyle kTabText{"oswald", 40, look::kCream};
const look::TextStyle kConnectText{"oswald", 46, look::kCream};
const look::TextStyle kConnectLine{"ptmonobold", 36, look::kCream};
const look::TextStyle kInviteText{"OswaldStencil", 50, look::kCream};
// The title sits further left when the button also carries the cash icon.
constexpr float kConnectTitleX = 20, kConnectTitleCashX = -20;

// Gives the id as plain text: a string as it is, an integer as its digits. Anything else gives an
// empty string, which means that no id is known.
std::string ownId(const nlohmann::ordered_json& profile) {
    const auto* id = rec::find(profile, "id");
    if (!id) return {};
    if (id->is_string()) return id->get<std::string>();
    if (id->is_number_integer()) return id->dump();
    return {};
}

} // namespace

// nullopt means the failure has already been shown to the player; an empty list is a valid reply
// without entries. The activity indicator goes off first, so that no return path leaves it
// running.
std::optional<std::vector<online::RankEntry>> readRankResponse(Game& game, const plat::HttpResponse& r) {
    game.util->setActivityIndicator(false);
    const auto reply = online::succeeded(r) ? online::parseRankReply(r.body) : online::RankReply{};
    if (!reply.readable) {
        // Logged only when the transfer itself worked; a plain network failure gets just the
        // alert.
        if (r.ok()) game.log("leaderboard: the rank reply is not readable");
        game.util->showAlert("Alert", "Network Error");
        return std::nullopt;
    }
    // The reply could be read but reports an error: its own text is shown, or a general one if it
    // is empty.
    if (!reply.ok()) {
        game.util->showAlert("Alert", reply.errorString.empty() ? "The ranking is not available right now."
                                                                : reply.errorString);
        return std::nullopt;
    }
    return reply.entries;
}

// Locked until showModule() opens the input.
LeaderboardScreen::LeaderboardScreen(Game& g) : ScreenModule(g) { inputLock = true; }

LeaderboardScreen::~LeaderboardScreen() = default;

void LeaderboardScreen::buildModule(const std::string& origin) {
    auto& util = *game.util;
    inputLock = true;
    origin_ = origin;
    rows_.clear();
    expectFriends_ = expectGlobal_ = 0;
    // Each build gets its own scope for requests; assigning it destroys a scope left from an
    // earlier build.
    requests_ = std::make_unique<plat::HttpRequestScope>(game.platform.http());
    const bool connected = menu_parts::socialConnected(game.fbUserData);
    createRoot(game.layer_menus);

    // Starts one panel height away from its place; showModule() slides it to 0.
    auto main = util.addGroup(grp_main, "main", 0, kPanelHeight);
    swallowTouches(util.addImage("images/leaderBoard/new/bg.png", main, "bg"));

    plat::TableViewOptions o;
    o.width = kTableWidth;
    o.height = kTableHeight;
    o.topPadding = 10;
    o.bottomPadding = 30;
    auto table = plat::TableView::create(game.app, o);
    table->name = table->id = "table";
    table->y = kTableY;
    main->insert(table);
    main->setField("table", table);
    // The table asks for a row's content when it draws it, so rows_ must already hold the entry
    // for each inserted row.
    table->onRowRender([this](const plat::TableRow& row) { renderRow(row); });
    table_ = table;

    util.addImage("images/leaderBoard/new/top.png", main, "top", 0, -300);
    auto tabs = util.addGroup(main, "tabs", 0, kTabY);
    util.addImage("images/leaderBoard/new/nav-a.png", tabs, "nav-a")->visible = false;
    util.addImage("images/leaderBoard/new/nav-b.png", tabs, "nav-b");
    util.addText("MY FRIENDS", tabs, "txt_friends", kTabText, -210, -2);
    util.addText("GLOBAL", tabs, "txt_global", kTabText, 210, -2);
    // Two nearly invisible areas, 420 wide and centred at -210 and 210, meet at 0 and so cover the
    // whole bar without a gap.
    for (auto [name, x, tab] : {std::tuple{"FRIENDS", -210.f, Tab::Friends}, std::tuple{"GLOBAL", 210.f, Tab::Global}}) {
        auto hit = util.addFill(tabs, name, 1, 1, 1, 1, x, 0, 420, 64);
        hit->alpha = 0.01f;
        hit->isHitTestable = true;
        // A plain copy, since a lambda could not capture a structured binding before C++20.
        const Tab t = tab;
        onBegan(hit, [this, t] { leaderBoardChange(t); });
    }

    // CONNECT, its line and the standings.
    // Two lines at this size: one would run past the panel.
    util.addTextMulti("Connect to Facebook to challenge your friends!", main, "connectLine", kConnectLine.font, 0, -80,
                      kConnectLine.size, 720, "center", kConnectLine.colour.r, kConnectLine.colour.g,
                      kConnectLine.colour.b);
    auto compete = util.addGroup(main, "fbCompeteBtn", 0, 40);
    util.addImage("images/leaderBoard/new/btn-compete.png", compete, "bg");
    util.addImage("images/leaderBoard/new/icon-fb.png", compete, "icon", -240, 0);
    auto title = util.addText("CONNECT TO FACEBOOK", compete, "txt_title", kConnectText, kConnectTitleX, -2);
    util.addImage("images/leaderBoard/new/standings.png", main, "standings", 0, 232);
    // Kept for onSocialLogin(), which has to undo the layout with the cash icon once the player is
    // connected.
    builtWithCash_ = !connected;
    if (!connected) {
        util.addImage("images/casino/icon_cash.png", compete, "cash", 236, 0);
        title->xScale = title->yScale = 0.85f;
        title->x = kConnectTitleCashX;
    } else {
        // Built even when hidden, because pulseCTA() needs this node to keep its loop going.
        compete->visible = false;
        setVisible("main.connectLine", false);
        setVisible("main.standings", false);
    }
    title->setProp("startX", title->x);
    onBegan(compete, [this] {
        if (inputLock) return;
        // Counted before the call: appendRows() drops any list that nobody waits for, even one
        // that arrives at once.
        expectRows(Tab::Friends);
        game.leaderboard->facebookModual("getScoresList");
        track("Click", "Connect");
    });

    // INVITE.
    auto invite = util.addGroup(main, "fbShareBtn", 0, 282);
    util.addImage("images/leaderBoard/new/friends.png", invite, "friends", 0, -58);
    util.addImage("images/leaderBoard/new/btn-invite.png", invite, "bg");
    util.addImage("images/leaderBoard/new/icon-fb.png", invite, "icon", -130, 0);
    util.addImage("images/casino/icon_cash.png", invite, "cash", 132, 0);
    util.addText("INVITE", invite, "txt_title", kInviteText, 0, -2);
    // Appears only on the friends' tab, through leaderBoardChange() or onSyncEnd().
    invite->visible = false;
    onBegan(invite, [this] {
        if (inputLock) return;
        game.leaderboard->facebookModual("inviteFriends");
        track("Click", "Invite");
    });

    auto back = util.addGroup(main, "back", -412, -312);
    util.addImage("images/casino/btn_back.png", back, "icon");
    auto hit = util.addFill(back, "hit", 1, 1, 1, 1, 0, 0, 64, 64);
    hit->alpha = 0.01f;
    hit->isHitTestable = true;
    onBegan(back, [this] {
        if (inputLock) return;
        // Locked before closing, so a second press cannot schedule the next screen again.
        inputLock = true;
        close();
    });

    // A connected player starts on the global ranking with a request under way; anyone else sees
    // the friends' tab with the connect button, and nothing is requested until a press.
    if (connected) {
        setActiveTab(Tab::Global);
        game.util->setActivityIndicator(true);
        requestRanks();
    } else {
        setActiveTab(Tab::Friends);
    }
    showModule();
}

void LeaderboardScreen::showModule() {
    inputLock = false;
    slide(part("main"), 0, 1, kShowMs, plat::ease::outQuad);
    pulseCTA();
    // Offered on each visit until the player's data marks this tutorial as done.
    if (!rec::getBoolAt(game.userdata, {"tutorials", "leaderboard"}, false))
        later(kTutorialDelayMs, [this] { game.tutorials->buildModule("leaderboard"); });
    track("View", "Leaderboard");
}

// Both buttons grow for kPulseMs and shrink for as long again, then the cycle restarts itself.
void LeaderboardScreen::pulseCTA() {
    auto connect = part("main.fbCompeteBtn");
    auto invite = part("main.fbShareBtn");
    for (const auto& n : {connect, invite}) {
        if (!n) continue;
        auto grow = plat::timed(kPulseMs, 0, plat::ease::inQuad);
        grow.to.xScale = grow.to.yScale = 1.05f;
        tween(n, grow);
        auto shrink = plat::timed(kPulseMs, kPulseMs, plat::ease::outQuad);
        shrink.to.xScale = shrink.to.yScale = 1;
        // Only one of the two may restart the cycle; if both did, the number of running tweens
        // would double each time round.
        if (n == connect) shrink.onComplete = [this] { pulseCTA(); };
        tween(n, shrink);
    }
}

// Unlike the back button this does not heed inputLock, so a caller can close the screen at any
// time while it is built.
void LeaderboardScreen::hideMenu(const std::string&) {
    if (!isBuilt()) return;
    inputLock = true;
    close();
}

void LeaderboardScreen::close() {
    requests_.reset();  // replies for a closed screen change nothing
    slide(part("main"), kPanelHeight, 0, kCloseMs, plat::ease::inQuad);
    // Only the recap and the title are opened again; from any other origin the panel just goes
    // away.
    const std::string next = origin_ == "recap" ? "recap" : origin_ == "title" ? "title" : "";
    if (!next.empty()) later(kNextMs, [this, next] { game.screens.open(next, kAlias); });
    removeRootAfter(kRemoveMs);
}

// The visible tab picture is the only record of the active tab; if the node is missing, the answer
// is Global.
LeaderboardScreen::Tab LeaderboardScreen::activeTab() const {
    auto a = part("main.tabs.nav-a");
    return a && a->visible ? Tab::Friends : Tab::Global;
}

void LeaderboardScreen::setActiveTab(Tab tab) {
    setVisible("main.tabs.nav-a", tab == Tab::Friends);
    setVisible("main.tabs.nav-b", tab == Tab::Global);
}

void LeaderboardScreen::setVisible(const std::string& path, bool on) {
    if (auto n = part(path)) n->visible = on;
}

// Without a login either tab leads to the connect flow, and the tab shown does not change.
// Otherwise the order matters: the tab is switched first, then the rows and counters are cleared,
// and only then is the new list expected, since clearRows() would wipe a count made before it.
void LeaderboardScreen::leaderBoardChange(Tab tab) {
    if (!isBuilt()) return;
    if (!menu_parts::socialConnected(game.fbUserData)) {
        expectRows(Tab::Friends);  // the sync loads the friends' list when it ends
        game.leaderboard->facebookModual("getScoresList");
        return;
    }
    setActiveTab(tab);
    clearRows();
    // A connected player has no use for the connect button on either tab.
    setVisible("main.fbCompeteBtn", false);
    if (tab == Tab::Global) {
        setVisible("main.fbShareBtn", false);
        game.util->setActivityIndicator(true);
        requestRanks();
    } else {
        setVisible("main.fbShareBtn", true);
        expectRows(Tab::Friends);
        game.leaderboard->facebookModual("getScoresList");
        track("Click", "Friends");
    }
}

void LeaderboardScreen::requestRanks() {
    // Must come before sending, for the reply is accepted only while this count is above zero.
    expectRows(Tab::Global);
    online::sendWeb(
        game, "personal_rank.php", {{"id", ownId(game.fbUserData)}},
        [this](const plat::HttpResponse& r) { onGlobalRankResponse(r); }, requests_.get());
}

void LeaderboardScreen::onGlobalRankResponse(const plat::HttpResponse& r) {
    // After a failure the table stays as it is, since the alert has already been shown.
    if (auto entries = readRankResponse(game, r)) generateRows(*entries);
}

void LeaderboardScreen::expectRows(Tab tab) { ++(tab == Tab::Friends ? expectFriends_ : expectGlobal_); }

// Zeroing the counters makes lists still under way unwanted, so a late reply cannot fill the
// emptied table unless its tab asks again.
void LeaderboardScreen::clearRows() {
    rows_.clear();
    expectFriends_ = expectGlobal_ = 0;
    if (auto t = table_.lock()) t->deleteAllRows();
}

void LeaderboardScreen::generateRows(const std::vector<online::FriendScore>& list) {
    // An empty own id must match nobody, or friends without an id would be marked as the player.
    const std::string me = ownId(game.fbUserData);
    std::vector<Row> rows;
    int64_t rank = 0;
    // Rank is the position in the list, so the list must come sorted by score; two equal scores
    // get different ranks.
    for (const auto& f : list) rows.push_back({online::shortFriendName(f.name), f.score, ++rank, !me.empty() && f.id == me});
    appendRows(Tab::Friends, std::move(rows));
}

// Rank and the player's own mark come from the server here, so the list may start at any rank.
void LeaderboardScreen::generateRows(const std::vector<online::RankEntry>& list) {
    std::vector<Row> rows;
    for (const auto& e : list) rows.push_back({online::shortGlobalName(e.first_name, e.last_name), e.score, e.rank, e.my});
    appendRows(Tab::Global, std::move(rows));
}

// Each expected list is taken once. If the player goes from Friends to Global and back, two
// friends' lists may arrive with a count of 1: the first fills the table and the second is
// dropped, so no row shows twice.
void LeaderboardScreen::appendRows(Tab tab, std::vector<Row> rows) {
    int& expected = tab == Tab::Friends ? expectFriends_ : expectGlobal_;
    if (!isBuilt() || activeTab() != tab || expected == 0) {
        game.log("leaderboard: rows for a tab no longer shown are dropped");
        return;
    }
    --expected;
    auto table = table_.lock();
    for (auto& r : rows) {
        // Stored before the table hears of it, because inserting may draw the row and renderRow()
        // reads it from rows_.
        rows_.push_back(std::move(r));
        if (table) table->insertRow(kRowHeight);
    }
}

void LeaderboardScreen::renderRow(const plat::TableRow& row) {
    // The table may ask for a row that has just been cleared; it is then left blank.
    if (row.index >= rows_.size()) return;
    const Row& r = rows_[row.index];
    auto& util = *game.util;
    // Added first, so the highlight lies beneath the texts.
    if (r.mine) util.addImage("images/leaderBoard/meBack.png", row.group, "me", row.width / 2, row.height / 2);
    auto rank = util.addText(std::to_string(r.rank), row.group, "txt_rank", kRowText, 40, row.height / 2);
    rank->anchorX = 0;
    auto name = util.addText(r.name, row.group, "txt_name", kRowText, 150, row.height / 2);
    name->anchorX = 0;
    auto score = util.addText(std::to_string(r.score), row.group, "txt_score", kRowText, row.width - 40, row.height / 2);
    // Anchored at its right edge, 40 short of the row's end, so that scores of different length
    // line up.
    score->anchorX = 1;
}

// Only a screen built before the login needs the title put back and the tutorial started; one
// built while connected stops at the check.
void LeaderboardScreen::onSocialLogin() {
    if (!isBuilt()) return;
    setVisible("main.fbCompeteBtn", false);
    setVisible("main.connectLine", false);
    setVisible("main.standings", false);
    if (!builtWithCash_) return;
    setVisible("main.fbCompeteBtn.cash", false);
    if (auto title = part("main.fbCompeteBtn.txt_title")) {
        title->xScale = title->yScale = 1;
        title->x = kConnectTitleX;
    }
    laterFromNow(100, [this] { game.tutorials->buildModule("facebook"); });
}

// Also covers a login that ended while the screen was open: the invite button shows only if the
// friends' tab is the active one. The rows themselves come through generateRows().
void LeaderboardScreen::onSyncEnd() {
    if (!isBuilt()) return;
    setVisible("main.fbCompeteBtn", false);
    setVisible("main.fbShareBtn", activeTab() == Tab::Friends);
}

// Gives each event the same section name, so callers pass only what differs.
void LeaderboardScreen::track(const std::string& action, const std::string& element) {
    game.tracking->trackEvent({{"section", "Leaderboard"}, {"action", action}, {"element", element}});
}
