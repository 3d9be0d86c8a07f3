/*
 * Builds display objects and puts up the alerts, spinner and links that screens share. Each add
 * method creates its object, sets its position and look, then hands it to file, which makes it
 * both a child and a named field of the parent. Picture sizes are measured once and cached here,
 * while the spinner's state lives in the root group's activity field and a frame listener. A
 * function assigned to probeFn, openUrlFn or onlineFn replaces the matching platform call.
 */
#include "src/common/utilities.h"

#include <cmath>

#include "platform/native/alert.h"
#include "platform/net/online.h"
#include "platform/net/probe.h"
#include "platform/storage/image_header.h"

namespace {

// Puts the object into the parent and files it there under its name.
void file(const plat::GroupPtr& parent, const std::string& name, const plat::NodePtr& obj) {
    // Without a parent the object stays unattached, and the add method still returns it to the
    // caller.
    if (!parent) return;
    parent->insert(obj);
    parent->setField(name, obj);
}

} // namespace

plat::GroupPtr Util::addGroup(const plat::GroupPtr& parent, const std::string& name, float x, float y, float alpha) {
    auto g = std::make_shared<plat::Group>();
    g->name = g->id = name;
    g->x = x;
    g->y = y;
    g->alpha = alpha;
    file(parent, name, g);
    return g;
}

std::optional<std::pair<float, float>> Util::imageSize(const std::string& path) {
    // A failed measurement is cached too, so a file that appears later still counts as missing for
    // this Util.
    auto it = sizes_.find(path);
    if (it != sizes_.end()) return it->second;
    std::optional<std::pair<float, float>> size;
    const auto file = game_.platform.config().resourceDir / path;
    // Measured from the plain file only: the object keeps that size whatever is drawn.
    if (const auto header = plat::readImageSize(file))
        size = std::make_pair(static_cast<float>(header->width), static_cast<float>(header->height));
    sizes_[path] = size;
    return size;
}

std::shared_ptr<plat::Image> Util::addImage(const std::string& path, const plat::GroupPtr& parent,
                                            const std::string& name, float x, float y, float xScale, float yScale,
                                            float rotation, float alpha) {
    // Without a readable size no picture is made, so callers must be ready for nullptr.
    const auto size = imageSize(path);
    if (!size) {
        game_.log("no image at that path");
        return nullptr;
    }
    auto img = std::make_shared<plat::Image>(path, size->first, size->second);
    img->name = img->id = name;
    img->x = x;
    img->y = y;
    img->xScale = xScale;
    img->yScale = yScale;
    img->rotation = rotation;
    img->alpha = alpha;
    file(parent, name, img);
    return img;
}

std::shared_ptr<plat::Rect> Util::addFill(const plat::GroupPtr& parent, const std::string& name, float r, float g,
                                          float b, float a, float x, float y, float width, float height) {
    auto rect = std::make_shared<plat::Rect>(width, height);
    rect->name = rect->id = name;
    rect->fill = {r, g, b, a};
    rect->x = x;
    rect->y = y;
    file(parent, name, rect);
    return rect;
}

std::shared_ptr<plat::Text> Util::addText(const std::string& text, const plat::GroupPtr& parent,
                                          const std::string& name, const std::string& font, float x, float y,
                                          float size, float r, float g, float b) {
    auto t = std::make_shared<plat::Text>(game_.platform.fonts(), font, size);
    t->name = name;  // texts get no id
    t->x = x;
    t->y = y;
    // updateText at the end reads these back, so they must be set before it. Later text changes
    // return the object here even if it was moved meanwhile.
    t->setProp("startX", x);
    t->setProp("startY", y);
    t->fill = {r, g, b, 1};
    file(parent, name, t);
    updateText(t, text);
    return t;
}

std::shared_ptr<plat::Text> Util::addTextMulti(const std::string& text, const plat::GroupPtr& parent,
                                               const std::string& name, const std::string& font, float x, float y,
                                               float size, float width, const std::string& align, float r, float g,
                                               float b) {
    // Any other align value, misspelt ones included, means left.
    const plat::TextAlign a = align == "center" ? plat::TextAlign::Center
                              : align == "right" ? plat::TextAlign::Right : plat::TextAlign::Left;
    auto t = std::make_shared<plat::Text>(game_.platform.fonts(), font, size, width, a);
    t->name = name;
    t->x = x;
    t->y = y;
    t->fill = {r, g, b, 1};
    t->setText(text);
    file(parent, name, t);
    return t;
}

void Util::updateText(const std::shared_ptr<plat::Text>& obj, const std::string& text) {
    if (!obj) return;
    obj->setText(text);
    // addTextMulti sets no startX or startY, so its texts fall back to their current position.
    obj->x = static_cast<float>(obj->prop("startX", obj->x));
    obj->y = static_cast<float>(obj->prop("startY", obj->y));
}

void Util::dropImage(const plat::NodePtr& obj) {
    if (obj && obj->parent()) obj->removeSelf();
}

bool Util::isNetworkOn() const { return onlineFn ? onlineFn() : plat::isOnline(); }

void Util::showConnectionError() { showAlert("No Internet Connection", "You need to be online to access this content."); }

void Util::showAlert(const std::string& title, const std::string& message) {
    plat::AlertSpec spec;
    spec.title = title;
    spec.message = message;
    spec.buttons = {"OK"};
    spec.titleFont = spec.bodyFont = "oswald";  // the menus' type
    plat::showAlert(game_.app.root(), game_.platform.fonts(), game_.baseWidth / 2, game_.baseHeight / 2, spec);
}

void Util::setActivityIndicator(bool on) {
    auto root = game_.app.root();
    auto old = root->field("activity");
    // The old listener and spinner go first in either case, so switching on twice leaves one
    // spinner with a fresh time limit.
    game_.app.enterFrame().remove("util.activity");
    if (old) old->removeSelf();
    // activityShown reads this field, so it has to be cleared along with the group.
    root->clearField("activity");
    if (!on) return;
    auto g = std::make_shared<plat::Group>();
    g->name = g->id = "activity";
    g->x = game_.baseWidth / 2;
    g->y = game_.baseHeight / 2;
    root->insert(g);
    root->setField("activity", g);
    auto back = std::make_shared<plat::Rect>(110, 110);
    back->fill = {0, 0, 0, 0.7f};
    g->insert(back);
    auto spin = std::make_shared<plat::Group>();
    g->insert(spin);
    for (int i = 0; i < 8; ++i) {
        auto dot = std::make_shared<plat::Circle>(6);
        // Eight dots stand 45 degrees apart on a circle of radius 30, their alpha rising from a
        // quarter at the first to full at the last.
        const float a = static_cast<float>(i) * 3.14159265f / 4;
        dot->x = 30 * std::cos(a);
        dot->y = 30 * std::sin(a);
        dot->fill = {1, 1, 1, 0.25f + 0.75f * static_cast<float>(i) / 7};
        spin->insert(dot);
    }
    const double until = game_.app.now() + kActivityMaxMs;
    // The listener holds the spinner weakly, so it does not keep a removed one alive.
    std::weak_ptr<plat::Group> weakSpin = spin;
    // The angle grows by 45 every 80 ms, a full turn in 640 ms: at 200 ms floor(200 / 80) is 2,
    // giving 90 degrees.
    game_.app.enterFrame().add("util.activity", [this, weakSpin, until](const plat::FrameEvent&) {
        if (game_.app.now() > until) {
            // This removes the running listener, which then returns without using its captures
            // again.
            setActivityIndicator(false);
            return;
        }
        // Whole steps of 45 degrees, as a phone's spinner ticks.
        if (auto s = weakSpin.lock()) s->rotation = std::floor(game_.app.now() / 80) * 45;
    });
}

bool Util::activityShown() const { return game_.app.root()->field("activity") != nullptr; }

void Util::externalLink(const std::string& address) {
    // The probe's answer decides, not isNetworkOn; what is probed is the configured probeUrl, not
    // the address to open.
    const bool answered = probeFn ? probeFn(game_.config.probeUrl) : plat::probe(game_.config.probeUrl);
    if (!answered) {
        showConnectionError();
        return;
    }
    if (openUrlFn) openUrlFn(address);
    else plat::openUrl(address);
}
