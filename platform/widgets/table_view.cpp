/*
 * Keeps a group alive only for the rows that overlap the view. The row heights and their running
 * sum let rangeAt turn a scroll position into a first and last row; updateRows then drops the live
 * rows outside that range and makes the missing ones. Scrolling leads there directly, inserting
 * and clearing by way of layoutChanged. The row callbacks run in the middle of such a pass, so
 * updating_ marks it: a nested update asks for another round, while reloads and deletions wait in
 * later_ until the pass is over.
 */
#include "platform/widgets/table_view.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/display/shapes.h"

namespace plat {
namespace {

ScrollViewOptions scrollOptions(const TableViewOptions& o) {
    ScrollViewOptions s;
    s.width = o.width;
    s.height = o.height;
    s.horizontal = false;
    s.vertical = true;
    s.dragThreshold = o.dragThreshold;
    s.wheelStep = o.wheelStep;
    return s;
}

// NaN, infinities and negative values become 0, so tops_ never decreases, which the binary
// searches in rangeAt depend on.
float sane(float v) { return std::isfinite(v) && v > 0 ? v : 0; }

} // namespace

std::shared_ptr<TableView> TableView::create(App& app, const TableViewOptions& o) {
    std::shared_ptr<TableView> t(new TableView(app, o));
    t->init();
    t->layoutChanged();
    return t;
}

TableView::TableView(App& app, const TableViewOptions& o) : ScrollView(app, scrollOptions(o)), topt_(o) {
    topt_.topPadding = sane(o.topPadding);
    topt_.bottomPadding = sane(o.bottomPadding);
}

// tops_ has one entry more than heights_, so an index past the end gives the bottom of the last
// row. With heights 50 and 30 and a top padding of 10, tops_ is {0, 50, 80}: rowTop(1) is 60 and
// rowTop(7) is 90.
float TableView::rowTop(size_t index) const {
    return topt_.topPadding + static_cast<float>(tops_[std::min(index, heights_.size())]);
}

size_t TableView::insertRow(float height) {
    heights_.push_back(sane(height));
    tops_.push_back(tops_.back() + heights_.back());
    layoutChanged();
    return heights_.size() - 1;
}

void TableView::deleteAllRows() {
    if (updating_) {
        later_.push_back([this] { deleteAllRows(); });
        return;
    }
    // The rows go while heights_ is still filled, so the release callback gets each row's real
    // height.
    dropAll();
    heights_.clear();
    tops_.assign(1, 0);
    layoutChanged();
    scrollTo(0, 0);
}

void TableView::layoutChanged() {
    setScrollSize(viewWidth(), topt_.topPadding + static_cast<float>(tops_.back()) + topt_.bottomPadding);
    updateRows();
}

// For heights 50, 30, 40 and a top padding of 10, tops_ is {0, 50, 80, 120}. A scroll of 70 in a
// view 40 high gives top 60 and bottom 100: the first row bottom past 60 is 80, so first is 1, and
// no row top reaches 100, so last is 2.
std::optional<std::pair<size_t, size_t>> TableView::rangeAt(float scroll) const {
    if (heights_.empty()) return std::nullopt;
    // The rows that overlap the view, found by their tops.
    const double top = static_cast<double>(scroll) - topt_.topPadding;
    const double bottom = top + viewHeight();
    // Searching from the second entry compares row bottoms. A row that ends exactly at the view's
    // top edge does not count, nor does one that starts exactly at its bottom edge.
    auto firstPast = std::upper_bound(tops_.begin() + 1, tops_.end(), top);
    if (firstPast == tops_.end()) return std::nullopt;  // all rows above the view
    const size_t first = static_cast<size_t>(firstPast - tops_.begin()) - 1;
    auto beyond = std::lower_bound(tops_.begin(), tops_.end() - 1, bottom);
    if (beyond == tops_.begin()) return std::nullopt;  // all rows below the view
    const size_t last = static_cast<size_t>(beyond - tops_.begin()) - 1;
    // A view of height 0 resting on a border between rows comes here: with top and bottom both 50
    // in tops_ {0, 50, 80}, first is 1 and last is 0.
    if (last < first) return std::nullopt;
    return std::make_pair(first, last);
}

// Relies on live_ being sorted by index, which updateRows keeps up when it inserts.
std::optional<std::pair<size_t, size_t>> TableView::visibleRows() const {
    if (live_.empty()) return std::nullopt;
    return std::make_pair(live_.front().index, live_.back().index);
}

GroupPtr TableView::rowGroup(size_t index) const {
    for (const auto& r : live_)
        if (r.index == index) return r.group;
    return nullptr;
}

GroupPtr TableView::makeRow(size_t index) {
    auto g = std::make_shared<Group>();
    g->name = "row" + std::to_string(index);
    g->x = 0;
    g->y = rowTop(index);
    const float w = viewWidth(), h = heights_[index];
    // The whole row takes touches, whatever the callback draws in it.
    auto hit = std::make_shared<Rect>(w, h);
    hit->name = "hit";
    hit->anchorX = hit->anchorY = 0;
    hit->visible = false;
    hit->isHitTestable = true;
    g->insert(hit);
    // The listener holds weak pointers because a strong one to the row's own group would be a
    // cycle that keeps the group alive after it is dropped.
    std::weak_ptr<TableView> self = std::static_pointer_cast<TableView>(shared_from_this());
    std::weak_ptr<Group> row = g;
    g->addTouchListener([self, row, index](const TouchEvent& ev) {
        auto t = self.lock();
        auto r = row.lock();
        if (!t || !r || !t->touch_) return false;
        RowTouchEvent re{index, ev.phase, 0, 0, r};
        float px, py;
        App::toWindow(*t->app().root(), ev.x, ev.y, px, py);
        App::toLocal(*r, px, py, re.x, re.y);
        const auto fn = t->touch_;  // the handler may replace itself
        return fn(re);
    });
    content()->insert(g);
    if (render_) render_(TableRow{index, w, h, g});
    return g;
}

void TableView::dropRow(Live& r) {
    // Taking the group out of the entry makes a second drop of it do nothing, and g keeps the
    // group alive until the release callback has returned.
    GroupPtr g = std::move(r.group);
    if (!g) return;
    if (release_) release_(TableRow{r.index, viewWidth(), rowHeight(r.index), g});
    g->removeSelf();
}

// The rows leave live_ before the first callback runs, so rowGroup and visibleRows no longer find
// them. Calls queued meanwhile are not run here; both callers go on to an updateRows, which runs
// them.
void TableView::dropAll() {
    // Changes the release callback asks for wait until every row is gone.
    const bool was = updating_;
    updating_ = true;
    std::vector<Live> old;
    old.swap(live_);
    for (auto& r : old) dropRow(r);
    updating_ = was;
}

void TableView::updateRows() {
    // The callbacks may scroll or add rows (another pass follows) or reload and
    // delete rows (done once this pass is over).
    if (updating_) {
        again_ = true;
        return;
    }
    updating_ = true;
    do {
        again_ = false;
        const auto range = rangeAt(scrollY());
        auto inside = [&](size_t i) { return range && i >= range->first && i <= range->second; };
        // Rows that left go first, so the rows alive never exceed those on screen.
        next_.clear();
        next_.swap(live_);
        for (auto& r : next_) {
            if (inside(r.index)) live_.push_back(std::move(r));
            else dropRow(r);
        }
        next_.clear();
        // In a do-while loop this jumps to the condition, so another round still follows if a
        // release callback asked for one.
        if (!range) continue;
        // Stops early once again_ is set, since a scroll or a new row may have made the range
        // stale; the next round works it out afresh and keeps the rows already made that still
        // show.
        for (size_t i = range->first; i <= range->second && i < heights_.size() && !again_; ++i) {
            auto at = std::lower_bound(live_.begin(), live_.end(), i, [](const Live& r, size_t k) { return r.index < k; });
            if (at != live_.end() && at->index == i) continue;
            const auto pos = at - live_.begin();
            // The entry goes in before its group exists, so the row already counts as live while
            // its render callback runs, though rowGroup gives nullptr for it. Nested calls leave
            // live_ alone while updating_ is set, so pos still names this entry afterwards.
            live_.insert(at, Live{i, nullptr});
            GroupPtr g = makeRow(i);
            live_[static_cast<size_t>(pos)].group = std::move(g);
        }
    } while (again_);
    // Has to be cleared before the queue runs, or a queued reload or deletion would only queue
    // itself again, without end.
    updating_ = false;
    // What the callbacks asked for meanwhile.
    while (!later_.empty()) {
        // Taken off the queue before it is called, because the call may enter updateRows and work
        // through the same queue.
        auto fn = std::move(later_.front());
        later_.erase(later_.begin());
        fn();
    }
}

void TableView::reloadData() {
    if (updating_) {
        later_.push_back([this] { reloadData(); });
        return;
    }
    dropAll();
    updateRows();
}

void TableView::reloadRow(size_t index) {
    if (updating_) {
        later_.push_back([this, index] { reloadRow(index); });
        return;
    }
    auto at = std::find_if(live_.begin(), live_.end(), [index](const Live& r) { return r.index == index; });
    if (at == live_.end()) return;
    updating_ = true;
    dropRow(*at);
    GroupPtr g = makeRow(index);
    updating_ = false;
    // The release callback may have scrolled the row away meanwhile.
    at = std::find_if(live_.begin(), live_.end(), [index](const Live& r) { return r.index == index; });
    if (at != live_.end()) at->group = std::move(g);
    else g->removeSelf();
    // Catches up with scrolls and new rows from the callbacks, then runs the calls they queued.
    updateRows();
}

void TableView::scrollToRow(size_t index, double timeMs) {
    if (heights_.empty()) return;
    // An index past the end goes to the last row. The empty check above matters here, as size() -
    // 1 would wrap around.
    scrollTo(0, rowTop(std::min(index, heights_.size() - 1)), timeMs);
}

void TableView::describe(nlohmann::ordered_json& entry) const {
    ScrollView::describe(entry);
    entry["rows"] = heights_.size();
    const auto v = visibleRows();
    entry["visibleRows"] = v ? nlohmann::ordered_json::array({v->first, v->second}) : nlohmann::ordered_json::array();
}

} // namespace plat
