/*
 * Shows the contest card and carries an entry through a chain of callbacks: enter logs in to the
 * social network, onLogin asks it for the e-mail address, onEmail passes that to sendEntry, and
 * onEntryReply judges the web service's answer. The card has two looks, a form and a done message,
 * and setEnteredLook switches between them. Replies can come after the card has closed, so the
 * social callbacks check alive_ and the web request is tied to requests_; close drops both.
 */
#include "src/menus/sweepstakes/sweepstakes.h"

#include "src/common/look.h"
#include "src/common/record.h"
#include "src/common/utilities.h"
#include "src/main/game.h"
#include "src/menus/leaderboard/online_replies.h"
#include "src/menus/leaderboard/web_service.h"
#include "src/menus/tracking.h"

namespace {

const look::TextStyle kTitle{"ptmonobold", 64, look::kBlack};
const look::TextStyle kPrize{"ptmonobold", 24, look::kBlack};
const look::TextStyle kConsent{"ptmonobold", 21, look::kBlack};
const look::TextStyle kDone{"ptmonobold", 32, look::kBlack};
const look::TextStyle kButton{"oswald", 60, look::kCream};
constexpr float kTermsWidth = 226;

// A name that is missing, not a string or empty becomes the literal "blocked", so the entry form
// is sent with both name fields filled.
std::string nameOr(const nlohmann::ordered_json& profile, const char* key) {
    const auto* v = rec::find(profile, key);
    if (v && v->is_string() && !v->get_ref<const std::string&>().empty()) return v->get<std::string>();
    return "blocked";
}

} // namespace

Sweepstakes::Sweepstakes(Game& g) : ScreenModule(g) {}

Sweepstakes::~Sweepstakes() = default;

void Sweepstakes::buildModule() {
    if (!game.sweepsActive) return;
    auto& util = *game.util;
    // The number in alive_ is never read; what counts is that the pointer exists. Social callbacks
    // keep a weak copy and do nothing once close() has reset it.
    alive_ = std::make_shared<int>(0);
    requests_ = std::make_unique<plat::HttpRequestScope>(game.platform.http());
    createRoot(game.layer_menus);
    addBackdrop(grp_main, "black", 0);

    auto main = util.addGroup(grp_main, "main", 0, kSlide, 0);
    util.addImage("images/sweepstakes/bg.png", main, "bg");

    auto title = util.addGroup(main, "title", -345, -164);
    title->rotation = -4;
    for (auto [name, text, y] : {std::tuple{"txt_line1", "ENTER THE KREWZ UP", -34.f}, std::tuple{"txt_line2", "SWEEPSTAKES!", 34.f}}) {
        auto t = util.addText(text, title, name, kTitle, 0, y);
        t->anchorX = 0;
    }

    auto prizes = util.addGroup(main, "prizes", -310, -46);
    const char* lines[] = {"GET 2 TIX TO HANG W/ VIMMO AT HIS NYE SHOW", "A SIGNED VERSION OF ZEV TOVAN’S NEW MIXTAPE",
                           "A CHANCE TO RECOMMEND NEW GAME FEATURES"};
    for (int i = 0; i < 3; ++i) {
        const float y = static_cast<float>(i) * 46;
        util.addImage("images/sweepstakes/star.png", prizes, "star" + std::to_string(i + 1), 0, y);
        auto t = util.addText(lines[i], prizes, "txt_prize" + std::to_string(i + 1), kPrize, 28, y);
        t->anchorX = 0;
    }

    auto consent = util.addGroup(main, "consent", 0, 112);
    util.addText("By tapping the “Enter” button below, I agree", consent, "txt_line1", kConsent, 0, -14);
    auto lead = util.addText("to these ", consent, "txt_line2", kConsent, 0, 14);
    auto terms = util.addText("Terms & Conditions", consent, "txt_terms", kConsent, 0, 14);
    // The second line is two texts side by side, so the underline sits under its link.
    const float leadW = lead->width(), termsW = terms->width();
    lead->anchorX = 0;
    // Centres the two texts as one line. With widths of 100 and 226, the lead starts at -163, the
    // link at -63, and the link's middle is 50, where the underline and the touch area are
    // centred.
    lead->x = -(leadW + termsW) / 2;
    terms->anchorX = 0;
    terms->x = lead->x + leadW;
    const float termsMid = terms->x + termsW / 2;
    util.addFill(consent, "underline", 0, 0, 0, 1, termsMid, 28, kTermsWidth, 2);
    auto termsHit = util.addFill(consent, "terms", 1, 1, 1, 1, termsMid, 14, kTermsWidth, 30);
    // The touch area is nearly invisible and 30 high, which makes a larger target than the 2-high
    // underline.
    termsHit->alpha = 0.01f;
    termsHit->isHitTestable = true;
    onBegan(termsHit, [this] {
        if (!inputLock) game.util->externalLink(game.config.sweepsTermsUrl);
    });

    // Both buttons are built at the same spot, (0, 212), so just one may be visible at a time;
    // setEnteredLook sees to that.
    auto makeButton = [&](const char* name, const char* label) {
        auto b = util.addGroup(main, name, 0, 212);
        util.addImage("images/sweepstakes/btn_blue.png", b, "bg");
        util.addImage("images/sweepstakes/icon_fb.png", b, "icon", -116, 0);
        util.addText(label, b, "txt_value", kButton, 30, -3);
        return b;
    };
    onBegan(makeButton("enter", "ENTER!"), [this] {
        if (!inputLock) enter();
    });

    auto done = util.addGroup(main, "done", 0, 30);
    util.addText("YOU’RE ALL SET! STAY TUNED FOR", done, "txt_line1", kDone, 0, -22);
    util.addText("MORE INFORMATION & DETAILS!", done, "txt_line2", kDone, 0, 22);
    onBegan(makeButton("share", "SHARE!"), [this] {
        if (inputLock) return;
        game.share->processShareCommand({kShareSubject, ShareCalls::kItemLine});
        close();
    });

    onBegan(util.addImage("images/sweepstakes/btn_close.png", main, "close", 368, -286), [this] {
        if (!inputLock) close();
    });

    setEnteredLook(rec::getBool(game.userdata, "enteredSweepstakes", false));
    showModule();
}

void Sweepstakes::setEnteredLook(bool entered) {
    for (const char* p : {"main.consent", "main.enter", "main.prizes"})
        if (auto n = part(p)) n->visible = !entered;
    for (const char* p : {"main.done", "main.share"})
        if (auto n = part(p)) n->visible = entered;
}

bool Sweepstakes::enteredLook() const {
    auto share = part("main.share");
    return share && share->visible;
}

void Sweepstakes::showModule() {
    inputLock = false;
    auto dim = plat::timed(kMoveMs);
    dim.to.alpha = 0.7f;
    tween(part("black"), dim);
    slide(part("main"), 0, 1, kMoveMs, plat::ease::outQuad, 100);
    // Both buttons pulse from the start, the hidden one too, so SHARE! is already moving when a
    // successful entry reveals it.
    pulse(part("main.enter"));
    pulse(part("main.share"));
}

// One beat grows for kPulseMs, then shrinks for as long, and its end starts the next. The callback
// holds the button weakly, so the loop stops by itself once the button is destroyed.
void Sweepstakes::pulse(const plat::NodePtr& button) {
    if (!button) return;
    auto grow = plat::timed(kPulseMs, 0, plat::ease::outQuad);
    grow.to.xScale = grow.to.yScale = 1.08f;
    tween(button, grow);
    auto back = plat::timed(kPulseMs, kPulseMs, plat::ease::inQuad);
    back.to.xScale = back.to.yScale = 1;
    std::weak_ptr<plat::Node> weak = button;
    back.onComplete = [this, weak] { pulse(weak.lock()); };
    tween(button, back);
}

void Sweepstakes::close() {
    if (!isBuilt()) return;
    inputLock = true;
    requests_.reset();
    alive_.reset();  // the card's listeners go quiet
    slide(part("main"), kSlide, 0, kMoveMs, plat::ease::inQuad);
    if (auto black = part("black")) {
        game.app.tweens().cancelAll(black.get());
        auto out = plat::timed(kMoveMs, 100);
        out.to.alpha = 0;
        tween(black, out);
    }
    removeRootAfter(kRemoveMs);
}

void Sweepstakes::enter() {
    auto& social = *game.social;
    if (!social.isReady()) {
        game.log("sweepstakes: the social network is not ready");
        return;
    }
    std::vector<std::string> ask;
    // The extra permissions are asked for only when there is already an access token; otherwise
    // the login goes out with an empty list.
    if (social.accessToken()) ask = {"email", "publish_actions"};
    std::weak_ptr<int> alive = alive_;
    social.login(
        [this, alive](const std::string& type, const std::string& phase) {
            if (!alive.expired() && type == "session") onLogin(phase);
        },
        ask);
}

void Sweepstakes::onLogin(const std::string& phase) {
    // Any other phase leaves the card as it is, so the player can tap ENTER! again.
    if (phase != "login") return;
    std::weak_ptr<int> alive = alive_;
    game.social->request("me", "GET", {{"fields", "email"}}, [this, alive](const SocialCalls::Reply& r) {
        if (!alive.expired() && !r.isError) onEmail(r.response);
    });
}

void Sweepstakes::onEmail(const std::string& reply) {
    // Without an address nothing happens: the next ENTER! asks for the permission.
    if (const auto email = online::readEmail(reply)) sendEntry(*email);
    else game.log("sweepstakes: no e-mail address came back");
}

void Sweepstakes::sendEntry(const std::string& email) {
    online::sendWeb(
        game, "contest-user-add.php",
        {{"first_name", nameOr(game.fbUserData, "first_name")},
         {"last_name", nameOr(game.fbUserData, "last_name")},
         {"email", email}},
        [this](const plat::HttpResponse& r) { onEntryReply(r); }, requests_.get());
}

void Sweepstakes::failed(const std::string& title, const std::string& message) {
    game.util->showAlert(title, message);
    close();
}

void Sweepstakes::onEntryReply(const plat::HttpResponse& r) {
    const char* kOops = "An error occurred while entering. Please try again later.";
    // A failed transfer becomes a default ServiceAnswer, so its body is never parsed.
    const auto answer = online::succeeded(r) ? online::parseServiceAnswer(r.body) : online::ServiceAnswer{};
    if (!answer.readable) return failed("SAY WHAAT?", kOops);
    // Only an error code that is present and 0 counts as entered. The presence test has to come
    // first, as it guards the dereference: no code at all gives the general message, and a
    // non-zero code does too unless the text is exactly "User already exists".
    if (!answer.errorCode || *answer.errorCode != 0) {
        if (answer.errorString == "User already exists")
            return failed("ALREADY ENTERED", "You have already been entered into our sweepstakes!");
        return failed("SAY WHAAT?", kOops);
    }
    // The flag is what buildModule reads, so the next opening starts with the done message. The
    // card stays open here, now offering SHARE!, whereas the failure paths close it.
    game.userdata["enteredSweepstakes"] = true;
    setEnteredLook(true);
    game.shop->removeSweepsButton();
    game.tracking->trackEvent({{"section", "Sweepstakes"}, {"action", "Entered"}, {"element", "Sweepstakes"}});
}
