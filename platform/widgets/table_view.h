#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/widgets/scroll_view.h"

namespace plat {

struct TableViewOptions {
    float width = 0, height = 0;  // the visible area, centred on the table's position
    float topPadding = 0, bottomPadding = 0;  // scrolling room above the first row and below the last
    float dragThreshold = 10;
    float wheelStep = 60;
};

// One row as the table hands it to its callbacks: `group` is the row's own
// group, its (0, 0) the row's top-left corner, `width` x `height` its area.
struct TableRow {
    size_t index = 0;
    float width = 0, height = 0;
    GroupPtr group;
};

// A row touched: on a tap, the began and the ended phase, as the touch lifts
// (a drag never reaches the rows). x and y in the row's coordinates.
struct RowTouchEvent {
    size_t index = 0;
    TouchPhase phase = TouchPhase::Began;
    float x = 0, y = 0;
    GroupPtr group;
};

// A vertical list of rows of given heights, drawn only while they show: as a
// row scrolls into view the render callback fills its fresh group, and as it
// leaves the release callback gets the group back before the table drops it.
// A list of thousands of rows costs what the rows on screen cost. Rows are
// numbered from 0. The tree dump shows its row count and the first and last
// row on screen.
class TableView : public ScrollView {
public:
    static std::shared_ptr<TableView> create(App& app, const TableViewOptions& o);

    void onRowRender(std::function<void(const TableRow&)> fn) { render_ = std::move(fn); }
    void onRowRelease(std::function<void(const TableRow&)> fn) { release_ = std::move(fn); }
    // Returning true consumes the touch.
    void onRowTouch(std::function<bool(const RowTouchEvent&)> fn) { touch_ = std::move(fn); }

    // Appends a row (a bad height counts as 0); returns its index.
    size_t insertRow(float height);
    // Drops every row and goes back to the top.
    void deleteAllRows();
    // Renders the rows on screen again, or one row if it is on screen.
    void reloadData();
    void reloadRow(size_t index);

    size_t rowCount() const { return heights_.size(); }
    float rowTop(size_t index) const;  // in the content's coordinates
    float rowHeight(size_t index) const { return index < heights_.size() ? heights_[index] : 0; }
    // The first and last row on screen, if any.
    std::optional<std::pair<size_t, size_t>> visibleRows() const;
    // The group of a row on screen, or nullptr.
    GroupPtr rowGroup(size_t index) const;
    size_t liveRows() const { return live_.size(); }
    // Brings a row's top to the top of the view (as far as the bounds allow).
    void scrollToRow(size_t index, double timeMs = 0);

    void describe(nlohmann::ordered_json& entry) const override;

protected:
    TableView(App& app, const TableViewOptions& o);
    void scrolled() override { updateRows(); }

private:
    struct Live {
        size_t index;
        GroupPtr group;
    };
    void updateRows();
    void layoutChanged();
    GroupPtr makeRow(size_t index);
    void dropRow(Live& r);
    void dropAll();
    std::optional<std::pair<size_t, size_t>> rangeAt(float scroll) const;

    TableViewOptions topt_;
    std::vector<float> heights_;
    std::vector<double> tops_{0};  // tops_[i]: row i's top below the padding; tops_.back(): all rows
    std::vector<Live> live_, next_;
    std::function<void(const TableRow&)> render_, release_;
    std::function<bool(const RowTouchEvent&)> touch_;
    bool updating_ = false, again_ = false;
    std::vector<std::function<void()>> later_;
};

using TableViewPtr = std::shared_ptr<TableView>;

} // namespace plat
