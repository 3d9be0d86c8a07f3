#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/http_client.h"
#include "platform/widgets/table_view.h"
#include "src/menus/leaderboard/online_replies.h"
#include "src/menus/screen_module.h"

// The global rank reply read for the player: alerts for a failed request or a
// service error (also with the screen closed), the rows otherwise. Hides the
// activity indicator.
std::optional<std::vector<online::RankEntry>> readRankResponse(Game& game, const plat::HttpResponse& r);

// Best distances of the player's friends (MY FRIENDS) and a window of the web
// service's world ranking around the player (GLOBAL), with CONNECT and INVITE.
// Network work goes through the social adapter (`leaderboard`).
class LeaderboardScreen : public ScreenModule {
public:
    static constexpr const char* kAlias = "leaderboard";
    static constexpr float kRowHeight = 70;
    static constexpr float kPanelHeight = 768;  // how far below its place the panel starts
    static constexpr double kShowMs = 200, kCloseMs = 200, kNextMs = 300, kRemoveMs = 400;
    static constexpr double kTutorialDelayMs = 300, kPulseMs = 400;

    enum class Tab { Friends, Global };
    struct Row {
        std::string name;
        int64_t score = 0;
        int64_t rank = 0;
        bool mine = false;
    };

    explicit LeaderboardScreen(Game& game);
    ~LeaderboardScreen() override;

    void buildModule(const std::string& origin);
    void open(const std::string& origin) override { buildModule(origin); }
    void hideMenu(const std::string& next) override;

    // Appends rows for the tab they belong to; dropped when another tab is active
    // now or the tab was cleared since they were asked for.
    void generateRows(const std::vector<online::FriendScore>& list);
    void generateRows(const std::vector<online::RankEntry>& list);
    void onGlobalRankResponse(const plat::HttpResponse& r);
    void leaderBoardChange(Tab tab);
    void pulseCTA();

    // From the adapter.
    void onSocialLogin();
    void onSyncEnd();
    // Rows of that tab are on their way (asked for by the adapter or the screen).
    void expectRows(Tab tab);

    Tab activeTab() const;
    const std::vector<Row>& rows() const { return rows_; }
    const std::string& origin() const { return origin_; }

private:
    void showModule();
    void close();
    void setActiveTab(Tab tab);
    void clearRows();
    void appendRows(Tab tab, std::vector<Row> rows);
    void renderRow(const plat::TableRow& row);
    void requestRanks();
    void setVisible(const std::string& path, bool on);
    void track(const std::string& action, const std::string& element);

    std::string origin_;
    std::vector<Row> rows_;
    std::weak_ptr<plat::TableView> table_;
    // Requests since the last tab change whose rows the table still takes.
    int expectFriends_ = 0, expectGlobal_ = 0;
    bool builtWithCash_ = false;
    std::unique_ptr<plat::HttpRequestScope> requests_;
};
