#include "platform/native/alert.h"

#include <algorithm>

#include "platform/display/shapes.h"
#include "platform/display/text.h"

namespace plat {
namespace {

// The game's look: ink panel, neon edge, warm white text.
constexpr Color kInk{0.106f, 0.078f, 0.188f, 0.97f};
constexpr Color kEdge{1.0f, 0.243f, 0.647f, 1};
constexpr Color kText{1.0f, 0.973f, 0.925f, 1};
constexpr Color kButton{0.153f, 0.882f, 0.949f, 1};
constexpr Color kButtonText{0.106f, 0.078f, 0.188f, 1};

} // namespace

std::shared_ptr<Group> showAlert(const GroupPtr& overlayParent, const std::shared_ptr<FontLibrary>& fonts,
                                 float cx, float cy, const AlertSpec& spec,
                                 std::function<void(int)> onClose) {
    auto g = std::make_shared<Group>();
    g->name = g->id = "alert";
    g->x = cx;
    g->y = cy;

    auto dim = std::make_shared<Rect>(8000.f, 8000.f);
    dim->name = dim->id = "black";
    dim->fill = {0, 0, 0, 0.5f};
    dim->addTouchListener([](const TouchEvent&) { return true; });
    dim->addTapListener([](const TouchEvent&) { return true; });
    g->insert(dim);
    g->setField("black", dim);

    const float w = 520;
    auto body = std::make_shared<Text>(fonts, spec.bodyFont, 22.f, w - 60, TextAlign::Center);
    body->setText(spec.message);
    const float bodyH = std::max(30.f, body->height());
    const float h = 90 + bodyH + 110;

    auto panel = std::make_shared<Rect>(w, h);
    panel->name = panel->id = "main";
    panel->fill = kInk;
    panel->strokeWidth = 4;
    panel->stroke = kEdge;
    g->insert(panel);
    g->setField("main", panel);

    auto title = std::make_shared<Text>(fonts, spec.titleFont, 30.f);
    title->setText(spec.title);
    title->name = "txt_title";
    title->fill = kText;
    title->y = -h / 2 + 45;
    g->insert(title);
    g->setField("txt_title", title);

    body->name = "txt_value";
    body->fill = kText;
    body->y = -h / 2 + 90 + bodyH / 2;
    g->insert(body);
    g->setField("txt_value", body);

    const size_t n = std::max<size_t>(1, spec.buttons.size());
    const float bw = std::min(200.f, (w - 40) / static_cast<float>(n) - 20);
    std::weak_ptr<Group> weak = g;
    auto closed = std::make_shared<bool>(false);
    auto cb = std::make_shared<std::function<void(int)>>(std::move(onClose));
    for (size_t i = 0; i < n; ++i) {
        const std::string label = i < spec.buttons.size() ? spec.buttons[i] : "OK";
        auto btn = std::make_shared<Group>();
        btn->name = btn->id = "btn" + std::to_string(i + 1);
        btn->x = (static_cast<float>(i) - static_cast<float>(n - 1) / 2) * (bw + 20);
        btn->y = h / 2 - 55;
        auto face = std::make_shared<Rect>(bw, 56.f);
        face->name = face->id = "bg";
        face->fill = kButton;
        face->strokeWidth = 3;
        face->stroke = kInk;
        btn->insert(face);
        btn->setField("bg", face);
        auto t = std::make_shared<Text>(fonts, spec.titleFont, 24.f);
        t->setText(label);
        t->name = "txt_value";
        t->fill = kButtonText;
        btn->insert(t);
        btn->setField("txt_value", t);
        const int index = static_cast<int>(i);
        btn->addTouchListener([weak, closed, cb, index](const TouchEvent& e) {
            if (e.phase != TouchPhase::Began || *closed) return true;
            *closed = true;
            if (auto gg = weak.lock()) gg->removeSelf();
            if (*cb) (*cb)(index);
            return true;
        });
        g->insert(btn);
        g->setField(btn->name, btn);
    }
    if (overlayParent) overlayParent->insert(g);
    return g;
}

} // namespace plat
