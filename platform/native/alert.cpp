/*
 * Builds a modal alert from plain display objects and closes it on the first button press. The
 * message is laid out first, because its height sets the panel's, and the other parts are placed
 * from the panel's top or bottom edge. Insertion order is drawing order: dimmer, panel, texts,
 * buttons. The buttons share one closed flag and one callback, so a single press is reported.
 */
#include "platform/native/alert.h"

#include <algorithm>
#include <cmath>

#include "platform/display/shapes.h"
#include "platform/display/text.h"

namespace plat {
namespace {

// The game's look, as its menus draw it: a dark outline round every shape, a lilac rim
// with a neon line inside it, an ink-purple face, teal buttons with a lit top, warm white.
constexpr Color kOutline{0.106f, 0.078f, 0.188f, 1};
constexpr Color kRim{0.549f, 0.498f, 0.659f, 1};
constexpr Color kNeon{0.153f, 0.882f, 0.949f, 1};
constexpr Color kFace{0.290f, 0.227f, 0.431f, 1};
constexpr Color kFaceLit{0.357f, 0.290f, 0.510f, 1};
constexpr Color kText{1.0f, 0.973f, 0.925f, 1};
constexpr Color kButton{0.161f, 0.576f, 0.718f, 1};
constexpr Color kButtonLit{0.298f, 0.722f, 0.839f, 1};

constexpr float kWidth = 560;
constexpr float kRadius = 34;
constexpr float kButtonH = 66;

// A rounded rectangle centred on (cx, cy), as a fan of plain triangles.
std::shared_ptr<Mesh> roundedRect(float w, float h, float r, Color fill, float cx = 0, float cy = 0) {
    auto m = std::make_shared<Mesh>();
    // The radius stops at half the shorter side, where the ends become half circles; more would
    // make the corner centres cross.
    r = std::clamp(r, 0.f, std::min(w, h) / 2);
    constexpr int kSteps = 8;
    constexpr float kQuarter = 1.5707964f;
    m->vertices = {cx, cy};
    // Each row is a corner's arc centre and the quarter turn its arc starts at.
    const float corners[4][3] = {{w / 2 - r, h / 2 - r, 0}, {-w / 2 + r, h / 2 - r, 1},
                                 {-w / 2 + r, -h / 2 + r, 2}, {w / 2 - r, -h / 2 + r, 3}};
    for (const auto& c : corners)
        for (int i = 0; i <= kSteps; ++i) {
            // Corner 1 at step 4 gives 1.5 quarters, or 135 degrees, the middle of that arc.
            const float a = (c[2] + static_cast<float>(i) / kSteps) * kQuarter;
            m->vertices.push_back(cx + c[0] + r * std::cos(a));
            m->vertices.push_back(cy + c[1] + r * std::sin(a));
        }
    // Leaves out the centre at vertex 0: 4 corners of 9 points make 36 rim points.
    const int rim = static_cast<int>(m->vertices.size() / 2) - 1;
    // The modulo closes the fan: the last triangle is 0, 36, 1.
    for (int i = 0; i < rim; ++i) m->indices.insert(m->indices.end(), {0, 1 + i, 1 + (i + 1) % rim});
    m->fill = fill;
    return m;
}

// Outline, fill and a lit band over the top half: the shape every button of the game has.
void addLayered(Group& g, float w, float h, float r, float outline, Color fill, Color lit,
                const std::string& faceName) {
    // Growing the radius along with the size keeps the outline equally thick round the corners.
    g.insert(roundedRect(w + 2 * outline, h + 2 * outline, r + outline, kOutline));
    auto face = roundedRect(w, h, r, fill);
    face->name = face->id = faceName;
    g.insert(face);
    g.setField(faceName, face);
    // For a height of 66 the band runs from about -28.4 to -0.7, inside the upper half, since y
    // grows downwards.
    g.insert(roundedRect(w - 2 * outline, h * 0.42f, std::min(r, h * 0.21f), lit, 0, -h * 0.22f));
}

} // namespace

// Returns the alert's group, with its main parts filed as fields for lookup by name.
std::shared_ptr<Group> showAlert(const GroupPtr& overlayParent, const std::shared_ptr<FontLibrary>& fonts,
                                 float cx, float cy, const AlertSpec& spec,
                                 std::function<void(int)> onClose) {
    auto g = std::make_shared<Group>();
    g->name = g->id = "alert";
    g->x = cx;
    g->y = cy;

    // Centred on the alert, it reaches 4000 units each way, so it covers the screen around the
    // panel too.
    auto dim = std::make_shared<Rect>(8000.f, 8000.f);
    dim->name = dim->id = "black";
    dim->fill = {0, 0, 0, 0.6f};
    // Touches and taps have separate listener lists, so each needs its own handler that returns
    // true.
    dim->addTouchListener([](const TouchEvent&) { return true; });
    dim->addTapListener([](const TouchEvent&) { return true; });
    g->insert(dim);
    g->setField("black", dim);

    auto body = std::make_shared<Text>(fonts, spec.bodyFont, 26.f, kWidth - 90, TextAlign::Center);
    body->setText(spec.message);
    // The height is known as soon as the text is set; the minimum keeps a short message from
    // squeezing the panel.
    const float bodyH = std::max(30.f, body->height());
    // Head, message, gap, button and bottom margin: a 30-unit message gives 296, with the top edge
    // at -148.
    const float h = 116 + bodyH + 40 + kButtonH + 44;
    const float top = -h / 2;

    // The panel: outline, lilac rim, neon line, face.
    auto main = std::make_shared<Group>();
    main->name = main->id = "main";
    // Each layer's radius shrinks by as much as its edge moves in (39, 34, 24, 20), so the corners
    // stay concentric.
    main->insert(roundedRect(kWidth + 10, h + 10, kRadius + 5, kOutline));
    main->insert(roundedRect(kWidth, h, kRadius, kRim));
    main->insert(roundedRect(kWidth - 20, h - 20, kRadius - 10, kNeon));
    main->insert(roundedRect(kWidth - 28, h - 28, kRadius - 14, kFace));
    main->insert(roundedRect(kWidth - 48, 58, 16, kFaceLit, 0, top + 58));  // the title's plate
    g->insert(main);
    g->setField("main", main);

    auto title = std::make_shared<Text>(fonts, spec.titleFont, 38.f);
    title->setText(spec.title);
    title->name = "txt_title";
    title->fill = kText;
    title->y = top + 56;
    g->insert(title);
    g->setField("txt_title", title);

    // A slanted neon stroke under the title, as the menus underline their sections.
    auto stroke = std::make_shared<Mesh>();
    const float sx = kWidth / 2 - 60, sy = top + 98;
    // A parallelogram 6 units thick whose right end sits 6 units higher than its left.
    stroke->vertices = {-sx, sy + 3, sx, sy - 3, sx, sy + 3, -sx, sy + 9};
    stroke->indices = {0, 1, 2, 0, 2, 3};
    stroke->fill = kNeon;
    g->insert(stroke);

    // Inserted only now, although measured earlier, so that it lies above the panel.
    body->name = "txt_value";
    body->fill = kText;
    body->y = top + 116 + bodyH / 2;
    g->insert(body);
    g->setField("txt_value", body);

    // An empty button list still gives one button, labelled "OK", so the alert can be closed.
    const size_t n = std::max<size_t>(1, spec.buttons.size());
    // One button is capped at 230 wide; two get 500 / 2 - 24 = 226 each.
    const float bw = std::min(230.f, (kWidth - 60) / static_cast<float>(n) - 24);
    // The listeners live inside the group's own buttons, so a strong pointer here would form a
    // cycle and keep the alert alive.
    std::weak_ptr<Group> weak = g;
    // Shared by all the buttons' listeners: once one is pressed, the others do nothing.
    auto closed = std::make_shared<bool>(false);
    auto cb = std::make_shared<std::function<void(int)>>(std::move(onClose));
    for (size_t i = 0; i < n; ++i) {
        const std::string label = i < spec.buttons.size() ? spec.buttons[i] : "OK";
        auto btn = std::make_shared<Group>();
        btn->name = btn->id = "btn" + std::to_string(i + 1);
        // Centres the row on 0: two buttons of 226 sit at -125 and 125.
        btn->x = (static_cast<float>(i) - static_cast<float>(n - 1) / 2) * (bw + 24);
        btn->y = h / 2 - 44 - kButtonH / 2;
        addLayered(*btn, bw, kButtonH, 22, 4, kButton, kButtonLit, "bg");
        auto t = std::make_shared<Text>(fonts, spec.titleFont, 34.f);
        t->setText(label);
        t->name = "txt_value";
        t->fill = kText;
        t->y = -2;
        btn->insert(t);
        btn->setField("txt_value", t);
        // Zero-based for the callback, while the names start at "btn1".
        const int index = static_cast<int>(i);
        btn->addTouchListener([weak, closed, cb, index](const TouchEvent& e) {
            // Later phases, and touches after closing, are still consumed but have no effect.
            if (e.phase != TouchPhase::Began || *closed) return true;
            *closed = true;
            if (auto gg = weak.lock()) gg->removeSelf();
            if (*cb) (*cb)(index);
            return true;
        });
        g->insert(btn);
        g->setField(btn->name, btn);
    }
    // With no parent the alert is built but not attached; the caller has to insert the returned
    // group.
    if (overlayParent) overlayParent->insert(g);
    return g;
}

} // namespace plat
