#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/display/affine.h"
#include "platform/display/color.h"
#include "platform/display/events.h"

namespace plat {

class Group;

enum class NodeKind { Group, Image, SheetImage, Sprite, Rect, Circle, Text, Mesh };

const char* kindName(NodeKind k);

// Local bounds of an object in its own coordinates (before its transform).
struct Bounds {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool empty() const { return xMax <= xMin || yMax <= yMin; }
};

// Free numeric fields that screens hang on objects (startX, baseScale, ...). An
// object carries a handful, so the first few sit in the object itself: a pooled
// object that gets its loop's fields again and again needs no heap for them.
class PropList {
public:
    const double* find(std::string_view key) const;
    double* find(std::string_view key);
    void set(std::string_view key, double v);
    bool erase(std::string_view key);
    size_t size() const { return used_ + more_.size(); }

private:
    struct Entry {
        std::string key;  // short names: within the string's own room
        double value = 0;
    };
    static constexpr size_t kInPlace = 4;
    std::array<Entry, kInPlace> inPlace_;
    uint8_t used_ = 0;
    std::vector<Entry> more_;
};

// Base of every display object. Objects are centred on their position until
// the anchor moves (anchor 0..1 of the object's size; groups ignore anchors).
class Node : public std::enable_shared_from_this<Node> {
public:
    explicit Node(NodeKind kind) : kind_(kind) {}
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    NodeKind kind() const { return kind_; }

    std::string name;  // the name it is filed under in its parent
    std::string id;    // what touch handlers compare; empty when none
    float x = 0, y = 0;
    float xScale = 1, yScale = 1;
    float rotation = 0;  // degrees, clockwise on screen
    float alpha = 1;
    bool visible = true;
    float anchorX = 0.5f, anchorY = 0.5f;
    bool isHitTestable = false;  // touch area: takes touches even when unseen
    BlendMode blend = BlendMode::Normal;
    Color fill{1, 1, 1, 1};      // fill of shapes, colour of texts, tint of pictures

    PropList props;
    double prop(std::string_view key, double def = 0) const;
    void setProp(std::string_view key, double v) { props.set(key, v); }
    bool hasProp(std::string_view key) const { return props.find(key) != nullptr; }

    std::shared_ptr<Group> parent() const { return parent_.lock(); }
    // True once removed from its parent (and not inserted again).
    bool removed() const { return removed_; }
    // True when it or a group above it was removed: what a closed screen held
    // takes no more touches and runs no more tweens.
    bool removedFromTree() const;
    // Detaches from the parent. Holders (tweens, timers, fields) stay safe.
    void removeSelf();

    // Untransformed size of the object.
    virtual float width() const { return 0; }
    virtual float height() const { return 0; }
    // Local bounds, honouring the anchor.
    virtual Bounds localBounds() const;

    Affine localTransform() const;
    Affine worldTransform() const;  // up to the root of its tree
    // World alpha and visibility (false when it or an ancestor is hidden).
    bool visibleInTree() const;

    void addTouchListener(TouchListener l) { touchListeners.push_back(std::move(l)); }
    void addTapListener(TouchListener l) { tapListeners.push_back(std::move(l)); }
    // Capture listeners hear a touch's began phase before anything beneath them,
    // outermost first. One that returns true claims the touch: the objects under
    // it hear nothing of it, its later phases come to the claimer's capture
    // listeners only, and it ends without a tap.
    void addCaptureListener(TouchListener l) { captureListeners.push_back(std::move(l)); }
    void addWheelListener(WheelListener l) { wheelListeners.push_back(std::move(l)); }
    void clearListeners() {
        touchListeners.clear();
        tapListeners.clear();
        captureListeners.clear();
        wheelListeners.clear();
    }
    std::vector<TouchListener> touchListeners;
    std::vector<TouchListener> tapListeners;
    std::vector<TouchListener> captureListeners;
    std::vector<WheelListener> wheelListeners;

    // What the tree dump adds to this object's entry beyond the common fields
    // (widgets: their scroll position, visible rows).
    virtual void describe(nlohmann::ordered_json& /*entry*/) const {}

protected:
    friend class Group;
    std::weak_ptr<Group> parent_;
    bool removed_ = false;

private:
    NodeKind kind_;
};

using NodePtr = std::shared_ptr<Node>;

// A group owns its children and files objects by name.
class Group : public Node {
public:
    Group() : Node(NodeKind::Group) {}

    void insert(const NodePtr& child);           // on top
    void insertAt(size_t index, const NodePtr& child);
    void remove(const NodePtr& child);           // same as child->removeSelf()
    void removeAll();
    const std::vector<NodePtr>& children() const { return children_; }
    size_t numChildren() const { return children_.size(); }
    // Room for this many children, so that filling it up to that allocates nothing.
    void reserve(size_t n) { children_.reserve(n); }
    void toFront(const NodePtr& child);
    void toBack(const NodePtr& child);

    // A rectangle of the group's own coordinates outside which its children
    // are neither drawn nor touched.
    std::optional<Bounds> clip;

    // Named fields: a second object filed under a name replaces the field only.
    void setField(const std::string& fieldName, const NodePtr& obj) { fields_[fieldName] = obj; }
    NodePtr field(std::string_view fieldName) const;
    void clearField(std::string_view fieldName);
    const std::map<std::string, NodePtr, std::less<>>& fields() const { return fields_; }
    template <class T>
    std::shared_ptr<T> fieldAs(std::string_view fieldName) const {
        return std::dynamic_pointer_cast<T>(field(fieldName));
    }
    // Follows a path of field names ("main.play.txt_value").
    NodePtr findPath(std::string_view dottedPath) const;

    float width() const override;
    float height() const override;
    Bounds localBounds() const override;  // union of the children's bounds

private:
    std::vector<NodePtr> children_;
    std::map<std::string, NodePtr, std::less<>> fields_;
};

using GroupPtr = std::shared_ptr<Group>;

// Number of objects in a subtree, the root included (leak checks in tests).
size_t countNodes(const Node& root);

} // namespace plat
