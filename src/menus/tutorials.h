#pragma once
#include <string>

#include "src/main/module_calls.h"
#include "src/menus/screen_module.h"

// Short explanation cards by page id, and the two pages of the rating prompt.
// Closing a card marks its page as seen and saves the record.
class Tutorials : public ScreenModule, public TutorialsCalls {
public:
    explicit Tutorials(Game& game) : ScreenModule(game) {}

    void buildModule(const std::string& page) override;
    void buildModule(const std::string& page, const std::string& shoeColour) override;
    void open(const std::string& page) override { buildModule(page); }
    void hideMenu(const std::string&) override { close(); }
    const std::string& page() const { return page_; }

    static constexpr int64_t kFacebookCash = 1000;
    static constexpr double kRemoveMs = 400;  // from the close to the removal
    static constexpr float kPanelDrop = 768;

private:
    enum class Answer { GotIt, Close, Left, Right };
    void onButton(Answer a);
    void close();
    void openStoreRating();

    std::string page_;
    std::string shoeColour_;
};
