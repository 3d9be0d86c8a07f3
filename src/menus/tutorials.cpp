/*
 * Shows one explanation or rating card at a time from a table keyed by page id. buildModule looks
 * the page up, builds the panel and slides it in; the buttons report to onButton, which goes by
 * the answer and the page, and close slides the card out, saves and leaves the removal to a timer.
 * page_ ties these steps together, both as the key of the seen mark and in the choice of branch. A
 * yes on "do-you-like" leads to "rate", and a yes there to the store alert.
 */
#include "src/menus/tutorials.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "src/common/look.h"
#include "src/common/profile.h"
#include "src/common/record.h"
#include "src/common/utilities.h"
#include "platform/native/alert.h"
#include "src/main/game.h"
#include "src/menus/tracking.h"

namespace {

// Offsets are within the panel's "main" group. An alpha below 1 draws a picture faded, like the
// third heart of the damage page at 0.5.
struct Picture {
    std::string path;
    float x, y, alpha = 1;
};

struct Page {
    const char* title;
    const char* body;  // lines split by '/'
    std::vector<Picture> pictures;
};

// Made on the first call and kept, so the reference buildModule takes to a page stays valid. An id
// is also the key of the seen mark in the saved record: renaming one loses its mark.
const std::map<std::string, Page>& pages() {
    static const std::map<std::string, Page> kPages = {
        {"shop", {"WELCOME TO THE STORE!", "Gear up with boards, shirts and pants,/and get to know every member/of the Krewz!",
                  {{"images/tutorials/gear.png", -260, 20}}}},
        {"casino", {"HERE IN THE CASINO...", "...you can spend your cash/for a chance to win gear/from the store. And there's a/free spin every day!",
                    {{"images/tutorials/casino.png", -280, 10}, {"images/tutorials/cash.png", -200, 90}}}},
        {"achievements", {"CHECK OUT...", "...these challenges. Beat them to/become a full diamond-level member,/and share your medals on Facebook/to show you're with the Krewz!",
                          {{"images/tutorials/badges.png", -260, 20}}}},
        {"multiplier", {"MULTIPLY YOUR RUN!", "Roll the dice for a timed cash/multiplier on your runs. Roll again/for more time and a chance/to reroll!",
                        {{"images/tutorials/multiplier.png", -260, 20}}}},
        {"leaderboard", {"LEADERBOARD", "Compete against your friends and/climb the global leaderboard to become/the ultimate Krewz member!",
                         {{"images/tutorials/leaderboard.png", -260, 20}}}},
        {"damage", {"HEALTH HITS!", "Health points protect you from/knockout by birds",
                    {{"images/tutorials/health.png", -270, 0},
                     {"images/tutorials/heart.png", -320, 110},
                     {"images/tutorials/heart.png", -260, 95},
                     {"images/tutorials/heart.png", -200, 80, 0.5f}}}},
        {"dodge", {"CA$H PROTECTION!", "Wallet resistance protects you/from having your pocket picked!",
                   {{"images/tutorials/cash2.png", -270, 0},
                    {"images/tutorials/cash_icon.png", -320, 100},
                    {"images/tutorials/cash_icon.png", -260, 100},
                    {"images/tutorials/cash_icon.png", -200, 100, 0.5f}}}},
        {"shoes", {"GRAB THOSE KICKS!", "Collect shoes hanging from rails to unlock characters!", {}}},
        {"facebook", {"YOU'RE HOOKED UP!", "Thanks for connecting to Facebook./Here's $1,000 on us!",
                      {{"images/tutorials/cash2.png", -270, 10}}}},
        {"do-you-like", {"HAVING FUN YET?", "Are you enjoying the game so far?", {}}},
        {"rate", {"HOOK US UP!", "Would you like to give us/a good rating?", {}}},
        {"ingame-tricks", {"HOW TO PLAY:", "Placeholder copy.", {}}},
        {"ingame-powerups", {"COLLECT POWERUPS", "Placeholder copy.", {}}},
        {"ingame-diamonds", {"COLLECT DIAMONDS", "Placeholder copy.", {}}},
        {"ingame-shoes", {"COLLECT SHOES", "Placeholder copy.", {}}},
        {"ingame-combo", {"MAKE COMBOS", "Placeholder copy.", {}}},
    };
    return kPages;
}

// "a/b" comes out as two lines, so a body cannot show a slash of its own.
std::string lines(const char* body) {
    std::string s(body);
    for (auto& c : s)
        if (c == '/') c = '\n';
    return s;
}

const look::TextStyle kTitleText{"oswald", 56, look::kGold};

} // namespace

void Tutorials::buildModule(const std::string& page, const std::string& shoeColour) {
    // Tested before the colour is stored, so a call made while a card is up changes nothing.
    if (isBuilt()) return;
    // The colour names a picture file: only a plain word may do that.
    const bool plain = !shoeColour.empty() && std::all_of(shoeColour.begin(), shoeColour.end(), [](unsigned char c) {
        // "red_2" passes; "Red" and "a.b" do not. Taking the character as unsigned keeps islower
        // and isdigit defined for bytes above 127.
        return std::islower(c) || std::isdigit(c) || c == '_' || c == '-';
    });
    if (plain) shoeColour_ = shoeColour;
    else if (!shoeColour.empty()) game.log("tutorials: no shoes of the colour " + shoeColour);
    buildModule(page);
}

void Tutorials::buildModule(const std::string& page) {
    if (isBuilt()) return;  // one card at a time, and each can be closed
    // The lookup comes before page_ is set, so an unknown id leaves page_ and the screen as they
    // were.
    const auto it = pages().find(page);
    if (it == pages().end()) {
        game.log("tutorials: no card for the page " + page);
        return;
    }
    auto& util = *game.util;
    page_ = page;
    const Page& p = it->second;
    createRoot(game.layer_menus);
    auto black = addBackdrop(grp_main, "black", 0);

    // Starts offset by kPanelDrop with alpha 0; the slide at the end of the build brings it to 0
    // and 1, and close sends it back.
    auto main = util.addGroup(grp_main, "main", 0, kPanelDrop, 0);
    util.addImage("images/tutorials/bg.png", main, "bg");
    // The shoes page lists no pictures but can draw one by colour, so it keeps the room for it:
    // its words start at -130, those of a page with words alone at -330.
    const bool text_only = p.pictures.empty() && page != "shoes";
    const float textX = text_only ? -330 : -130;
    auto words = util.addGroup(main, "message", textX, -40);
    words->rotation = -7;
    util.addText(p.title, words, "txt_title", kTitleText, 0, -90)->anchorX = 0;
    // Without a picture the words have the panel to themselves: a larger body reads better.
    auto body = util.addTextMulti(lines(p.body), words, "txt_body", "oswald", 0, text_only ? -30 : -40,
                                  text_only ? 42 : 32, 700, "left",
                                  look::kCream.r, look::kCream.g, look::kCream.b);
    body->anchorX = 0;
    body->anchorY = 0;
    // Names run pic1, pic2 and on in table order. The shoe picture can be pic1 as well, because
    // that page's list is empty.
    int k = 0;
    for (const auto& pic : p.pictures)
        if (auto img = util.addImage(pic.path, main, "pic" + std::to_string(++k), pic.x, pic.y)) img->alpha = pic.alpha;
    if (page == "shoes" && !shoeColour_.empty())
        util.addImage("images/game/pickup/shoe_" + shoeColour_ + ".png", main, "pic1", -270, 10, 1.6f, 1.6f);

    // Credited while the card is built, past the isBuilt test, so a repeated call with the card
    // still up adds nothing. The new balance is written out by the save in close.
    if (page == "facebook") game.userdata["cash"] = rec::raisedCount(game.userdata, "cash", kFacebookCash);

    onBegan(util.addImage("images/options/btn-close.png", main, "close", 425, -240), [this] { onButton(Answer::Close); });
    // On both rating pages Left is the yes and Right the no; onButton relies on that.
    const bool rating = page == "do-you-like" || page == "rate";
    if (rating) {
        auto left = util.addGroup(main, "left", -170, 190);
        util.addImage("images/tutorials/cta.png", left, "bg");
        util.addText(page == "rate" ? "YES!" : "TOTALLY!", left, "txt_value", look::TextStyle{"oswald", 44}, 0, -2);
        onBegan(left, [this] { onButton(Answer::Left); });
        auto right = util.addGroup(main, "right", 170, 190);
        util.addImage("images/tutorials/cta2.png", right, "bg");
        util.addText(page == "rate" ? "NO THANKS" : "NOT REALLY", right, "txt_value", look::TextStyle{"oswald", 44}, 0, -2);
        onBegan(right, [this] { onButton(Answer::Right); });
    } else {
        auto ok = util.addGroup(main, "gotit", 0, 190);
        util.addImage("images/tutorials/cta.png", ok, "bg", 0, 0, 0.8f, 1);
        util.addText("GOT IT!", ok, "txt_value", look::TextStyle{"oswald", 48}, 0, -2);
        onBegan(ok, [this] { onButton(Answer::GotIt); });
    }

    // Unlocked while the panel is still on its way in, so an early tap counts.
    inputLock = false;
    auto dim = plat::timed(200);
    dim.to.alpha = 0.7f;
    tween(black, dim);
    slide(main, 0, 1, 200, plat::ease::outQuad, 100);
}

void Tutorials::onButton(Answer a) {
    // close sets the lock, so a second tap while the card slides out cannot report an answer or
    // resume the engine again.
    if (inputLock || !isBuilt()) return;
    auto& ud = game.userdata;
    auto report = [this](const char* element) {
        game.tracking->trackEvent({{"section", "Rating"}, {"action", "Click"}, {"element", element}});
    };
    // On a rating page Close gives no answer: ratedApp stays as it was and no further card
    // follows.
    if (a == Answer::GotIt || a == Answer::Close) {
        // Goes by the id containing "ingame"; a new card that has to resume the engine on closing
        // needs that word in its id.
        if (page_.find("ingame") != std::string::npos && game.links.resumeEngine) game.links.resumeEngine();
        close();
    } else if (page_ == "do-you-like") {
        if (a == Answer::Left) {
            report("TOTALLY!");
            close();
            // Not the card's own work: the close ends that, and this follows it.
            const double lag = std::max(0.0, game.app.now() - game.app.timers().now());
            // buildModule returns while a card is built, so the next one has to wait out the
            // removal that close has scheduled. The lag makes up for a timer clock behind the
            // app's: 5016 against 5000 gives 16 and a delay of 416 ms, while a timer clock ahead
            // counts as 0.
            game.app.timers().performWithDelay(kRemoveMs + lag, [this](const plat::TimerEvent&) { buildModule("rate"); });
        } else {
            report("NOT REALLY");
            // Set ahead of close, whose save stores it.
            ud["ratedApp"] = true;
            close();
        }
    } else if (page_ == "rate") {
        // The answer is kept before the close's save, so a yes is never asked again.
        ud["ratedApp"] = true;
        report(a == Answer::Left ? "YES!" : "NO THANKS");
        close();
        // The alert hangs on the app's root, not on the card's, so it stays up when the card is
        // removed.
        if (a == Answer::Left) openStoreRating();
    }
}

void Tutorials::close() {
    if (!isBuilt() || inputLock) return;
    // The card still counts as built until its removal, so the lock is what turns away a second
    // close in that time.
    inputLock = true;
    slide(part("main"), kPanelDrop, 0, 200, plat::ease::inQuad);
    if (auto black = part("black")) {
        // The opening fade may still be heading for 0.7 and would work against this one.
        game.app.tweens().cancelAll(black.get());
        auto out = plat::timed(200, 100);
        out.to.alpha = 0;
        tween(black, out);
    }
    auto& ud = game.userdata;
    if (ud.is_object()) {
        // Setting a string key on a number or an array throws, so anything but an object is
        // replaced first.
        if (!ud["tutorials"].is_object()) ud["tutorials"] = nlohmann::ordered_json::object();
        ud["tutorials"][page_] = true;
        game.profile->saveUserData();
    }
    // 400 ms outlasts the panel's 200 ms slide.
    removeRootAfter(kRemoveMs);
}

void Tutorials::openStoreRating() {
    plat::AlertSpec spec;
    spec.title = "Rate Krewz Run";
    spec.message = "Thanks for riding with the Krewz! Rate us in the store?";
    // The callback gets the button's position in this list; RATE NOW has to stay first, as 0 opens
    // the store.
    spec.buttons = {"RATE NOW", "NOT NOW"};
    spec.titleFont = spec.bodyFont = "oswald";
    const std::string url = game.config.storeRatingUrl;
    // The callback holds the Game pointer and its own copy of the address instead of the card, so
    // it does not depend on the card's state while the alert waits.
    Game* g = &game;
    plat::showAlert(game.app.root(), game.platform.fonts(), game.baseWidth / 2, game.baseHeight / 2, spec,
                    [g, url](int button) {
                        if (button == 0) g->util->externalLink(url);
                    });
}
