/*
 * Brings the game up in stages. boot creates the services, the layers and the app-long handlers,
 * then setupScreen scales the layers, draws the letterbox bars and loads the player's records, and
 * startApp opens the loader screen. loadClasses is a separate step that builds the gameplay
 * modules once and links them to each other. Everything is kept in the shared Game object, and
 * later steps use what earlier ones put there, so the order of the calls matters. layoutLayers
 * also runs on each window resize.
 */
#include "src/main/boot.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <typeinfo>

#include "platform/display/shapes.h"
#include "platform/storage/regular_file.h"
#include "platform/storage/stale_temps.h"
#include "src/audio/mixer.h"
#include "src/common/loadsave.h"
#include "src/common/record.h"
#include "src/common/utilities.h"
#include "src/game/engine/engine.h"
#include "src/game/gui/engine_link.h"
#include "src/game/gui/gui.h"
#include "src/common/profile.h"
#include "src/game/supers/supers.h"
#include "src/game/vfx/vfx.h"
#include "src/game/vfx/vfx_links.h"
#include "src/menus/achievements/achievement_links.h"
#include "src/menus/shop/shop_data.h"
#include "src/menus/casino/casino_data.h"
#include "src/menus/multiplier/countdown.h"
#include "src/main/game.h"
#include "src/main/screens.h"
#include "src/main/system_events.h"
#include "src/menus/tracking.h"
#include "src/main/social_link.h"
#include "src/menus/leaderboard/social_sync.h"
#include "src/menus/share/share_flow.h"

namespace {

// 768 x 1024 / 1366: below this visible height the full stage width no longer fits.
constexpr double kFitHeight = 575.7188872620791;

// Starts from an empty object and replaces it only with a complete JSON object, so a file that is
// missing, unreadable, malformed or holds, say, an array leaves fbUserData empty but usable.
void readSocialProfile(Game& game) {
    game.fbUserData = nlohmann::ordered_json::object();
    const auto file = game.platform.storage().resolve("userData.text", plat::Dir::Documents);
    if (!file) return;
    // No real profile is larger than the text limit; a link to a device or a FIFO is refused.
    const auto text = plat::readRegularFile(*file, plat::file_limits::text, game.platform.storage().logSink());
    if (!text) return;
    // The false argument turns exceptions off: bad text gives a discarded value, which is tested
    // next.
    auto parsed = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (!parsed.is_discarded() && parsed.is_object()) game.fbUserData = std::move(parsed);
}

// The social adapter and the share flow, unless a test put its own there first.
template <class Module, class Default>
void installOver(Game& game, std::unique_ptr<Default>& slot) {
    if (slot) {
        const Default& current = *slot;
        // Compares the dynamic type. A plain Default is replaced by Module, while any type derived
        // from it stays, so a second call also keeps the Module installed by the first.
        if (typeid(current) != typeid(Default)) return;
    }
    slot = std::make_unique<Module>(game);
}

void installOnline(Game& game) {
    installOver<SocialSync>(game, game.leaderboard);
    installOver<ShareFlow>(game, game.share);
}

plat::GroupPtr makeLayer(Game& game, const std::string& name) {
    auto g = std::make_shared<plat::Group>();
    g->name = g->id = name;
    game.app.root()->insert(g);
    game.app.root()->setField(name, g);
    return g;
}

// On windows wider or taller than the bars were cut for (21:9 and beyond), the bars
// grow outward to the window's edges, so no sliver of the world shows past them.
void fitLetterbox(Game& game) {
    // The scale is a divisor below, so nothing is fitted until a layout has set it.
    if (!game.layer_letterbox || game.layerScale <= 0) return;
    // The bars live inside a scaled layer, so half the window is converted to layer units; the
    // extra 2 makes them reach slightly past the edge.
    const float halfW = game.deviceWidth / 2 / game.layerScale + 2;
    const float halfH = game.deviceHeight / 2 / game.layerScale + 2;
    auto fit = [&](const char* name, float w, float h, float x, float y) {
        auto bar = game.layer_letterbox->fieldAs<plat::Rect>(name);
        // The first layout in setupScreen comes before the bars are drawn, so a missing bar is
        // normal.
        if (!bar) return;
        bar->w = w;
        bar->h = h;
        bar->x = x;
        bar->y = y;
    };
    // A visible area of 1792 x 768 has a layer scale of about 0.75, so halfW is 1197.25 and each
    // side bar becomes 517.25 wide instead of 200. The caps keep their height of 400, since halfH
    // is only 514.25.
    const float sideW = std::max(200.f, halfW - 680), capH = std::max(400.f, halfH - 384);
    const float capW = std::max(2000.f, 2 * halfW), sideH = std::max(768.f, 2 * halfH);
    // Each centre moves out by half the bar's size, which keeps the inner edges at 384 above and
    // below and 680 to the sides, whatever the bar's size.
    fit("top", capW, capH, 0, -384 - capH / 2);
    fit("bottom", capW, capH, 0, 384 + capH / 2);
    fit("left", sideW, sideH, -680 - sideW / 2, 0);
    fit("right", sideW, sideH, 680 + sideW / 2, 0);
}

void drawLetterbox(Game& game) {
    auto& util = *game.util;
    auto block = [](const plat::TouchEvent&) { return true; };  // onLetterboxBlock
    // The sizes equal the minimums in fitLetterbox, which finds the bars by these names and
    // resizes them, so the two must agree.
    struct Bar {
        const char* name;
        float x, y, w, h;
    } bars[] = {
        {"top", 0, -384 - 200, 2000, 400},
        {"bottom", 0, 384 + 200, 2000, 400},
        {"left", -680 - 100, 0, 200, 768},
        {"right", 680 + 100, 0, 200, 768},
    };
    for (const auto& b : bars) {
        auto r = util.addFill(game.layer_letterbox, b.name, 0, 0, 0, 1, b.x, b.y, b.w, b.h);
        r->addTouchListener(block);
        r->addTapListener(block);
    }
    fitLetterbox(game);
}

} // namespace

void registerFonts(Game& game) {
    const auto dir = game.platform.config().resourceDir / "fonts";
    auto& f = *game.platform.fonts();
    f.registerFont("bold", dir / "DejaVuSans-Bold.ttf");
    f.registerFont("native", dir / "DejaVuSans.ttf");
    f.registerFont("oswald", dir / "Oswald-Bold.ttf");
    f.registerFont("OswaldStencil", dir / "SairaStencilOne-Regular.ttf");
    f.registerFont("ptmonobold", dir / "PTMono-Bold.ttf");
    f.setFallback("native");
}

// Derives the layer scale from the visible size and centres the layers. It creates nothing, so it
// can be run again at any time.
void layoutLayers(Game& game) {
    game.deviceWidth = game.platform.visibleContentWidth();
    game.deviceHeight = game.platform.visibleContentHeight();
    game.deviceScale = game.deviceHeight / 768.0f;
    // While k applies, the height cancels out and the scale is always 575.72 / 768, about 0.75.
    // Below a height of about 606, k passes 0.95 and becomes 1, and the scale follows the height:
    // 600 gives 0.78.
    double k = kFitHeight / game.deviceHeight;
    if (k > 0.95) k = 1;
    game.layerScale = static_cast<float>(game.deviceScale * k);
    for (const auto& layer : {game.layer_bg, game.layer_stage, game.layer_gui, game.layer_modal, game.layer_menus,
                              game.layer_loader, game.layer_letterbox}) {
        if (!layer) continue;
        // The layers sit at the middle of the base area, so positions inside them, such as those
        // of the bars, count from the centre.
        layer->x = game.baseWidth / 2;
        layer->y = game.baseHeight / 2;
        layer->xScale = layer->yScale = game.layerScale;
    }
    fitLetterbox(game);
}

// The layout comes first because fitting the bars needs layerScale. The records are loaded here,
// before startApp changes the user data.
void setupScreen(Game& game) {
    layoutLayers(game);
    game.app.keyEvents().add("boot.onKeyEvent", [&game](const plat::KeyEvent& e) { onKeyEvent(game, e); });
    drawLetterbox(game);
    game.profile->loadOrBuild();
}

void startApp(Game& game) {
    game.mixer = std::make_unique<Mixer>(game);
    registerScreens(game);
    // The screens must be registered before one can be opened by name.
    game.screens.open("loader", "boot");
    auto& ud = game.userdata;
    // The new count goes into the loaded user data, where loadClasses reads it for its tracking
    // event. User data that is not a JSON object is left alone.
    if (ud.is_object()) ud["sessions"] = rec::raisedCount(ud, "sessions");
}

void loadClasses(Game& game) {
    // A second call must not rebuild the modules: the HUD's effect callbacks hold a raw pointer to
    // the Vfx made here. The flag is set before the work, so a nested call returns too.
    if (game.classesLoaded) return;
    game.classesLoaded = true;
    // Feature modules join this list, in their order, as they land.
    // The screens among them were registered by boot (registerScreens).
    game.engine = std::make_unique<Engine>(game);
    game.gui = std::make_unique<Gui>(game);
    game.vfx = std::make_unique<Vfx>(game);
    game.supers = std::make_unique<Supers>(game);
    // Linking waits until all four modules exist. linkEffects, for one, returns silently without
    // both the effects and the HUD, and the HUD's callbacks would stay unset.
    linkGuiToEngine(game);
    linkEffects(game);
    game.engine->linkModules();
    linkAchievements(game);
    linkShop(game);
    game.casino = std::make_unique<CasinoData>(game);
    game.multiplier = std::make_unique<MultiplierTimer>(game);
    game.multiplier->startMutliTimer();
    // These look up game.gui at the time of the call rather than keeping a pointer to the present
    // one.
    game.links.getResulsData = [&game] { return game.gui->getResulsData(); };
    game.links.getIsNewRecord = [&game] { return game.gui->getIsNewRecord(); };
    game.screens.worldRebuilt();  // the revive offer starts with no offers made
    installSocial(game);
    installOnline(game);
    game.fbAppID = game.config.fbAppID;
    game.fbAppLogIn = false;
    game.tracking->trackEvent({{"section", "Info"}, {"action", "Sessions"},
                               {"element", rec::getInt(game.userdata, "sessions", 0)}});
    game.platform.audio().setAmbientMix(true);
}

void boot(Game& game) {
    // 1-2: no status bar on the desktop; constants and globals.
    game.launchType = game.config.launchType;
    game.webLink = game.config.webLink;
    game.RegistrationId = game.config.registrationPlaceholder;
    // Done before Loadsave and Profile exist, so the clean-up cannot meet a temporary file that
    // this run's own saves are still writing.
    plat::removeStaleTemporaries(game.platform.storage(), {"settings.json", "userdata.json", "userData.text", "*.png"});
    game.loadsave = std::make_unique<Loadsave>(game.platform.storage());
    game.util = std::make_unique<Util>(game);
    game.profile = std::make_unique<Profile>(*game.loadsave, game.platform.clock(), game.preferences, game.userdata);
    // Set before setupScreen loads the records, so that a failure during that first load can
    // already be reported.
    game.profile->onCannotSave = [&game] {
        game.log("records: cannot be written; progress is not being saved");
        game.util->showAlert("Progress Not Saved",
                             "The game cannot write its saved records, so your progress is not being saved.");
    };
    game.tracking = std::make_unique<Tracking>(game);
    registerFonts(game);

    // 3: physics and the master volume.
    auto& physics = game.platform.physics();
    physics.setScale(60);
    physics.setIterations(16, 6);
    physics.setGravity(0, 38);
    physics.setDrawMode("normal");
    game.platform.audio().setVolume(plat::kAllChannels, 1.0f);

    // 4: the rig's parking place, outside the layers.
    game.spineHolder = std::make_shared<plat::Group>();
    game.spineHolder->name = game.spineHolder->id = "spineHolder";
    game.spineHolder->visible = false;

    // 5: the saved social profile.
    readSocialProfile(game);

    // 6: the seven layers, bottom to top.
    game.layer_bg = makeLayer(game, "layer_bg");
    game.layer_stage = makeLayer(game, "layer_stage");
    game.layer_gui = makeLayer(game, "layer_gui");
    game.layer_modal = makeLayer(game, "layer_modal");
    game.layer_menus = makeLayer(game, "layer_menus");
    game.layer_loader = makeLayer(game, "layer_loader");
    // Made last so that the bars lie over all the other layers, the loader included.
    game.layer_letterbox = makeLayer(game, "layer_letterbox");

    // 7-8: app-long handlers.
    game.app.notifications().add("boot.onNotification",
                                 [&game](const plat::NotificationEvent& e) { onNotification(game, e); });
    game.app.systemEvents().add("boot.onSystemEvent", [&game](plat::SystemEventType t) { onSystemEvent(game, t); });
    // Only the layout is repeated on a resize; running setupScreen again would add a second set of
    // bars and load the records anew.
    game.platform.setResizeHandler([&game] { layoutLayers(game); });

    // 9-10.
    setupScreen(game);
    startApp(game);
}
