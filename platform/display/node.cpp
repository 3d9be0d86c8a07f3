/*
 * Keeps the display tree: groups own their children through shared pointers, and each child points
 * back with a weak one. Inserting and removing keep three things in step, namely the child list,
 * the parent pointer and the removed_ flag. Transforms, visibility and removal are worked out by
 * walking up the parents at each call, while bounds and node counts walk down. Named fields are a
 * second way to reach nodes, apart from the child list.
 */
#include "platform/display/node.h"

#include <algorithm>
#include <utility>

namespace plat {

const char* kindName(NodeKind k) {
    switch (k) {
    case NodeKind::Group: return "group";
    case NodeKind::Image: return "image";
    case NodeKind::SheetImage: return "sheetImage";
    case NodeKind::Sprite: return "sprite";
    case NodeKind::Rect: return "rect";
    case NodeKind::Circle: return "circle";
    case NodeKind::Text: return "text";
    case NodeKind::Mesh: return "mesh";
    }
    return "unknown";
}

// Looks through the in-place entries first, then the overflow list. The pointer is good only until
// the next set or erase, which may move entries.
const double* PropList::find(std::string_view key) const {
    for (size_t i = 0; i < used_; ++i)
        if (inPlace_[i].key == key) return &inPlace_[i].value;
    for (const auto& e : more_)
        if (e.key == key) return &e.value;
    return nullptr;
}

double* PropList::find(std::string_view key) { return const_cast<double*>(std::as_const(*this).find(key)); }

// Looking in both places before adding keeps each key unique, which erase relies on when it stops
// at the first match.
void PropList::set(std::string_view key, double v) {
    if (double* have = find(key)) {
        *have = v;
    } else if (used_ < kInPlace) {
        inPlace_[used_].key.assign(key);
        inPlace_[used_++].value = v;
    } else {
        more_.push_back({std::string(key), v});
    }
}

bool PropList::erase(std::string_view key) {
    for (size_t i = 0; i < used_; ++i)
        if (inPlace_[i].key == key) {
            // The last one fills the hole; the order of fields means nothing.
            if (i + 1 != used_) std::swap(inPlace_[i], inPlace_[used_ - 1]);
            --used_;
            return true;
        }
    const auto n = std::erase_if(more_, [&](const Entry& e) { return e.key == key; });
    return n != 0;
}

double Node::prop(std::string_view key, double def) const {
    const double* v = props.find(key);
    return v ? *v : def;
}

// The node must be owned by a shared_ptr, as shared_from_this requires. A node without a parent
// only gets the flag.
void Node::removeSelf() {
    if (auto p = parent_.lock()) {
        p->remove(shared_from_this());
    } else {
        removed_ = true;
    }
}

bool Node::removedFromTree() const {
    if (removed_) return true;
    // Removing a group marks the group alone, not what is inside it, so the ancestors have to be
    // asked as well.
    for (auto p = parent_.lock(); p; p = p->parent_.lock())
        if (p->removed_) return true;
    return false;
}

Bounds Node::localBounds() const {
    const float w = width(), h = height();
    // The anchor is the fraction of the size that lies before the origin: a width of 100 with
    // anchorX 0.5 spans -50 to 50.
    return {-anchorX * w, -anchorY * h, (1 - anchorX) * w, (1 - anchorY) * h};
}

Affine Node::localTransform() const {
    // Points are scaled first, then rotated, then moved. Another order would skew rotated nodes
    // with uneven scales or swing them around the parent's origin.
    Affine t = Affine::translate(x, y);
    if (rotation != 0) t = t * Affine::rotateDeg(rotation);
    if (xScale != 1 || yScale != 1) t = t * Affine::scale(xScale, yScale);
    return t;
}

Affine Node::worldTransform() const {
    Affine t = localTransform();
    // Each ancestor is multiplied in from the left, so its transform applies after those of the
    // nodes below it.
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) t = p->localTransform() * t;
    return t;
}

bool Node::visibleInTree() const {
    if (!visible) return false;
    for (auto p = parent_.lock(); p; p = p->parent_.lock())
        if (!p->visible) return false;
    return true;
}

void Group::insert(const NodePtr& child) { insertAt(children_.size(), child); }

void Group::insertAt(size_t index, const NodePtr& child) {
    if (!child || child.get() == this) return;
    // A group cannot become its own descendant.
    for (auto p = std::static_pointer_cast<Group>(shared_from_this()); p; p = p->parent_.lock())
        if (p.get() == child.get()) return;
    // A child has one parent at a time, so it leaves the old list first, which may be this group's
    // own.
    if (auto old = child->parent_.lock()) {
        auto& v = old->children_;
        v.erase(std::remove(v.begin(), v.end(), child), v.end());
    }
    // Must follow the removal, which can shorten this very list. Inserting a child again into its
    // group of three passes index 3, but two are left, so it is cut to 2. The index thus counts
    // positions without the child.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
    child->parent_ = std::static_pointer_cast<Group>(shared_from_this());
    child->removed_ = false;
}

// A node that is not a direct child is left untouched. Fields are not cleared, so a node also held
// by one lives on after leaving the list.
void Group::remove(const NodePtr& child) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    NodePtr keep = child;  // the erase may drop the last owner
    children_.erase(it);
    keep->parent_.reset();
    keep->removed_ = true;
}

void Group::removeAll() {
    std::vector<NodePtr> old;
    old.swap(children_);
    for (auto& c : old) {
        c->parent_.reset();
        c->removed_ = true;
    }
    // Clearing keeps the vector's capacity, which the swap hands back. The swap depends on
    // children_ being empty still: had a destructor inserted something, it would throw that child
    // away.
    old.clear();  // the last owners may go here, with this group already empty
    // The room stays for the next fill: the rig empties and refills its group as it poses.
    if (children_.empty()) children_.swap(old);
}

void Group::toFront(const NodePtr& child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // The copy is needed because child may refer to the very element being erased. Parent and
    // removed_ stay as they are, since the node does not leave the group.
    NodePtr keep = *it;
    children_.erase(it);
    children_.push_back(keep);
}

void Group::toBack(const NodePtr& child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    NodePtr keep = *it;
    children_.erase(it);
    children_.insert(children_.begin(), keep);
}

NodePtr Group::field(std::string_view fieldName) const {
    auto it = fields_.find(fieldName);
    return it == fields_.end() ? nullptr : it->second;
}

// Drops only the name; the node stays among the children if it is there.
void Group::clearField(std::string_view fieldName) {
    auto it = fields_.find(fieldName);
    if (it != fields_.end()) fields_.erase(it);
}

// Follows fields, not children: "a.b" takes field a of this group, then field b of that one. An
// empty path, an unknown name or a step through something other than a group gives null.
NodePtr Group::findPath(std::string_view path) const {
    const Group* g = this;
    NodePtr cur;
    while (!path.empty()) {
        if (!g) return nullptr;
        const size_t dot = path.find('.');
        const std::string_view part = path.substr(0, dot);
        cur = g->field(part);
        if (!cur) return nullptr;
        if (dot == std::string_view::npos) break;
        path.remove_prefix(dot + 1);
        g = cur->kind() == NodeKind::Group ? static_cast<const Group*>(cur.get()) : nullptr;
    }
    return cur;
}

// Joins the boxes of the children in this group's coordinates, hidden ones included. Empty
// children are skipped, or their position alone would stretch the box.
Bounds Group::localBounds() const {
    Bounds out;
    bool any = false;
    for (const auto& c : children_) {
        const Bounds b = c->localBounds();
        if (b.empty()) continue;
        const Affine t = c->localTransform();
        const float xs[4] = {b.xMin, b.xMax, b.xMax, b.xMin};
        const float ys[4] = {b.yMin, b.yMin, b.yMax, b.yMax};
        // All four corners are needed because rotation can make any of them the outermost: a
        // centred 100 x 20 box turned by 90 degrees takes up 20 x 100.
        for (int i = 0; i < 4; ++i) {
            float px, py;
            t.apply(xs[i], ys[i], px, py);
            if (!any) {
                out = {px, py, px, py};
                any = true;
            } else {
                out.xMin = std::min(out.xMin, px);
                out.yMin = std::min(out.yMin, py);
                out.xMax = std::max(out.xMax, px);
                out.yMax = std::max(out.yMax, py);
            }
        }
    }
    return out;
}

// The reverse of Node, whose bounds come from its width and height. Each call walks the subtree
// again, so keep the result when both sizes are needed.
float Group::width() const {
    const Bounds b = localBounds();
    return b.xMax - b.xMin;
}

float Group::height() const {
    const Bounds b = localBounds();
    return b.yMax - b.yMin;
}

// Counts the root itself and follows children only; a node held just by a field is not included.
size_t countNodes(const Node& root) {
    size_t n = 1;
    if (root.kind() == NodeKind::Group)
        for (const auto& c : static_cast<const Group&>(root).children()) n += countNodes(*c);
    return n;
}

} // namespace plat
