#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/net/http_client.h"
#include "src/menus/screen_module.h"

// The sweepstakes card: enters the player's name and e-mail address of their
// social profile into the prize draw through the web service, then thanks them
// and offers a share post. Built only while `sweepsActive` holds.
class Sweepstakes : public ScreenModule {
public:
    static constexpr const char* kAlias = "sweepstakes";
    static constexpr float kSlide = 768;
    static constexpr double kMoveMs = 200, kRemoveMs = 400, kPulseMs = 600;
    static constexpr const char* kShareSubject = "skater07";  // the card is about the top skater

    explicit Sweepstakes(Game& game);
    ~Sweepstakes() override;

    void buildModule();
    void open(const std::string&) override { buildModule(); }
    void hideMenu(const std::string&) override { close(); }

    // ENTER!: log in with the card's own listener, read the e-mail, send the entry.
    void enter();
    bool enteredLook() const;

private:
    void showModule();
    void close();
    void setEnteredLook(bool entered);
    void onLogin(const std::string& phase);
    void onEmail(const std::string& reply);
    void sendEntry(const std::string& email);
    void onEntryReply(const plat::HttpResponse& r);
    void failed(const std::string& title, const std::string& message);
    void pulse(const plat::NodePtr& button);

    std::unique_ptr<plat::HttpRequestScope> requests_;
    // Listeners handed to the plugin may outlive the card's build.
    std::shared_ptr<int> alive_;
};
