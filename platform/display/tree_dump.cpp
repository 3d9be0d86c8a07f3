/*
 * Flattens a display tree into a JSON array, depth first, with each object ahead of its children.
 * Children come in the order their group holds them, and the path grows by one name per level.
 */
#include "platform/display/tree_dump.h"

#include "platform/display/shapes.h"
#include "platform/display/text.h"

namespace plat {
namespace {

void walk(const Node& n, const std::string& path, nlohmann::ordered_json& out) {
    nlohmann::ordered_json o;
    o["path"] = path;
    o["kind"] = kindName(n.kind());
    o["id"] = n.id;
    o["x"] = n.x;
    o["y"] = n.y;
    o["xScale"] = n.xScale;
    o["yScale"] = n.yScale;
    o["rotation"] = n.rotation;
    o["alpha"] = n.alpha;
    o["visible"] = n.visible;
    // The casts are unchecked: an object's kind must match its class.
    switch (n.kind()) {
    case NodeKind::Text: o["text"] = static_cast<const Text&>(n).text(); break;
    case NodeKind::Image: o["file"] = static_cast<const Image&>(n).path; break;
    case NodeKind::SheetImage: {
        const auto& s = static_cast<const SheetImage&>(n);
        o["file"] = s.sheet ? s.sheet->path : "";
        o["frame"] = s.frameNumber;
        break;
    }
    case NodeKind::Sprite: {
        const auto& s = static_cast<const Sprite&>(n);
        o["file"] = s.sheet ? s.sheet->path : "";
        o["frame"] = s.frameNumber();
        break;
    }
    case NodeKind::Mesh: o["file"] = static_cast<const Mesh&>(n).path; break;
    default: break;
    }
    // Runs after the common fields and before the entry is moved into the list, so its additions
    // follow them.
    n.describe(o);
    out.push_back(std::move(o));
    // A child "play" under path "main" becomes "main.play"; under an unnamed root it is just
    // "play".
    if (n.kind() == NodeKind::Group)
        for (const auto& c : static_cast<const Group&>(n).children())
            walk(*c, path.empty() ? c->name : path + "." + c->name, out);
}

} // namespace

nlohmann::ordered_json dumpTree(const Node& root) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    walk(root, root.name, out);
    return out;
}

} // namespace plat
