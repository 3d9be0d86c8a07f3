/*
 * Turns skeleton JSON, from memory or from a file, into a SkeletonData, or into one failure
 * message that is also written to stderr. Both entry points go through parse, which checks size
 * and nesting on the raw text before it builds the JSON tree and hands it to a Reader. The Reader
 * takes bones, slots, skins and animations in that order, because later sections name items of
 * earlier ones and store them as indices. Its running totals and name maps belong to one document,
 * so a Reader serves one read. Bad input throws LoadError, so no half-read skeleton gets out.
 */
#include "platform/skeleton/skeleton_json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/storage/regular_file.h"

namespace plat::skel {

namespace {

using nlohmann::json;

// Thrown inside the reader only; readSkeletonData turns it into a failure.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string inQuotes(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out.push_back('"');
    out.append(s);
    out.push_back('"');
    return out;
}

// Keeps the limits by reference, so they must outlive it. The helpers below take a text saying
// where in the file they are, and put it in front of their error messages.
class Reader {
public:
    explicit Reader(const SkeletonLimits& limits) : limits_(limits) {}

    // Only the bones are required. The other sections may be missing or null and then leave their
    // part of the data empty, but a section of the wrong JSON type fails the whole read.
    std::shared_ptr<SkeletonData> read(const json& root) {
        if (!root.is_object()) throw LoadError("the top level is not an object");
        auto data = std::make_shared<SkeletonData>();
        if (const json* info = object(root, "skeleton", "top level")) {
            data->hash = string(*info, "hash", "", "skeleton");
            data->version = string(*info, "spine", "", "skeleton");
            data->images = string(*info, "images", "", "skeleton");
            data->width = number(*info, "width", 0, "skeleton");
            data->height = number(*info, "height", 0, "skeleton");
        }
        const json* bones = array(root, "bones", "top level");
        if (!bones || bones->empty()) throw LoadError("no \"bones\": a skeleton needs at least one bone");
        // This must come first, as slots, weighted meshes and bone timelines check their bone
        // references against what it fills in. Slots must likewise precede skins, which are sized
        // by the slot count, and the slot timelines.
        readBones(*data, *bones);
        if (const json* slots = array(root, "slots", "top level")) readSlots(*data, *slots);
        if (const json* skins = array(root, "skins", "top level")) readSkins(*data, *skins);
        if (const json* animations = object(root, "animations", "top level")) readAnimations(*data, *animations);
        return data;
    }

private:
    const SkeletonLimits& limits_;
    // Totals over the whole document, not per mesh or animation, so many small items meet the same
    // limit as one big one.
    size_t attachmentCount_ = 0, vertexCount_ = 0, triangleIndexCount_ = 0, keyCount_ = 0;
    // Name lookups while reading; big rigs would be quadratic through linear search.
    std::unordered_map<std::string, int> boneIndex_, slotIndex_;

    // Gives -1 for an unknown name, so callers must test the result before using it as an index.
    int boneNamed(const std::string& name) const {
        auto it = boneIndex_.find(name);
        return it == boneIndex_.end() ? -1 : it->second;
    }
    int slotNamed(const std::string& name) const {
        auto it = slotIndex_.find(name);
        return it == slotIndex_.end() ? -1 : it->second;
    }

    // --- typed field access -------------------------------------------------------

    const json* field(const json& obj, const char* key) const {
        // A member set to null counts as missing. That makes "parent": null the same as no parent,
        // and the typed readers below use their fallback for it.
        auto it = obj.find(key);
        return it == obj.end() || it->is_null() ? nullptr : &*it;
    }

    const json* array(const json& obj, const char* key, const std::string& where) const {
        const json* v = field(obj, key);
        if (v && !v->is_array()) throw LoadError(where + ": " + inQuotes(key) + " is not an array");
        return v;
    }

    const json* object(const json& obj, const char* key, const std::string& where) const {
        const json* v = field(obj, key);
        if (v && !v->is_object()) throw LoadError(where + ": " + inQuotes(key) + " is not an object");
        return v;
    }

    // Does the check for single fields and for array elements alike; what names the value in the
    // message.
    float checked(const json& v, const std::string& what) const {
        if (!v.is_number()) throw LoadError(what + " is not a number");
        const double d = v.get<double>();
        // The range is tested on the double, before narrowing, because converting a value beyond
        // the range of float is undefined.
        if (!std::isfinite(d) || std::fabs(d) > limits_.maxMagnitude) throw LoadError(what + " is out of range");
        return static_cast<float>(d);
    }

    // The fallback is only for a missing or null field. A field of the wrong type or out of range
    // fails instead of being replaced.
    float number(const json& obj, const char* key, float fallback, const std::string& where) const {
        const json* v = field(obj, key);
        return v ? checked(*v, where + ": " + inQuotes(key)) : fallback;
    }

    std::string string(const json& obj, const char* key, const std::string& fallback, const std::string& where) const {
        const json* v = field(obj, key);
        if (!v) return fallback;
        if (!v->is_string()) throw LoadError(where + ": " + inQuotes(key) + " is not text");
        return v->get<std::string>();
    }

    // Also checks that the list element is an object at all, so readers that call this first can
    // fetch further fields from it. An empty name is refused like a missing one.
    std::string requiredName(const json& obj, const std::string& where) const {
        if (!obj.is_object()) throw LoadError(where + " is not an object");
        std::string name = string(obj, "name", "", where);
        if (name.empty()) throw LoadError(where + " has no \"name\"");
        return name;
    }

    // Missing, null and empty text all give the fallback; other text must parse as a colour.
    Color color(const json& obj, const char* key, Color fallback, const std::string& where) const {
        const std::string hex = string(obj, key, "", where);
        if (hex.empty()) return fallback;
        auto parsed = parseHexColor(hex);
        if (!parsed) throw LoadError(where + ": " + inQuotes(key) + " is not a colour like \"RRGGBBAA\"");
        return *parsed;
    }

    std::vector<float> floats(const json& arr, const std::string& where) const {
        std::vector<float> out;
        out.reserve(arr.size());
        for (const auto& v : arr) out.push_back(checked(v, where + " value"));
        return out;
    }

    // Whole number in first..last (JSON exports write indices and counts as numbers).
    int index(float v, int first, int last, const std::string& what) const {
        // Comes before the cast, since converting an out-of-range float to int is undefined. With
        // a range of 0..3, the value 2.0 passes, 2.5 fails because its floor is 2, and 4 fails on
        // the upper bound. A range whose last is below first accepts nothing.
        if (v != std::floor(v) || v < static_cast<float>(first) || v > static_cast<float>(last))
            throw LoadError(what + " " + std::to_string(v) + " is not a whole number in " + std::to_string(first) +
                            ".." + std::to_string(last));
        return static_cast<int>(v);
    }

    // Called before the keys are read, so an oversized list stops the load before its timeline is
    // built. The total runs on across animations, and draw-order offsets are added to it as well.
    void countKeys(size_t n, const std::string& where) {
        keyCount_ += n;
        if (keyCount_ > limits_.maxKeys) throw LoadError(where + ": too many keys in all animations");
    }

    // --- sections -----------------------------------------------------------------

    void readBones(SkeletonData& data, const json& bones) {
        if (bones.size() > limits_.maxBones) throw LoadError("too many bones (" + std::to_string(bones.size()) + ")");
        // Gathered ahead of the main loop only for the error messages: it tells a parent that
        // stands later in the list from one that is not there at all. Malformed entries are passed
        // over here and reported by the main loop.
        std::set<std::string, std::less<>> allNames;
        for (const auto& b : bones)
            if (b.is_object() && b.contains("name") && b["name"].is_string()) allNames.insert(b["name"].get<std::string>());
        for (const auto& b : bones) {
            // Until the name is known, messages use the position in the list; from then on they
            // use the name.
            const std::string where = "bone " + std::to_string(data.bones.size());
            BoneData bone;
            // A bone's index is its position in data.bones, which holds because a bone is either
            // appended at the end of this pass or the load fails.
            bone.index = static_cast<int>(data.bones.size());
            bone.name = requiredName(b, where);
            const std::string at = "bone " + inQuotes(bone.name);
            // The bone is registered before its parent is looked up, so a bone naming itself finds
            // its own index, which the test below catches.
            if (!boneIndex_.emplace(bone.name, bone.index).second) throw LoadError(at + " is defined twice");
            const std::string parent = string(b, "parent", "", at);
            if (!parent.empty()) {
                bone.parent = boneNamed(parent);
                // Only bones already read can be found, so a stored parent index is always smaller
                // than the bone's own. This rules out cycles and lets one forward pass over the
                // bones handle parents before children.
                if (bone.parent < 0 || bone.parent == bone.index) {
                    if (parent == bone.name) throw LoadError(at + " is its own parent");
                    if (allNames.count(parent)) throw LoadError(at + ": parent " + inQuotes(parent) + " must come before it");
                    throw LoadError(at + ": parent " + inQuotes(parent) + " does not exist");
                }
            }
            bone.length = number(b, "length", 0, at);
            bone.x = number(b, "x", 0, at);
            bone.y = number(b, "y", 0, at);
            bone.rotation = number(b, "rotation", 0, at);
            // Scales fall back to 1 and the other numbers to 0, so a bone with only a name sits on
            // its parent's origin, unrotated and at normal size.
            bone.scaleX = number(b, "scaleX", 1, at);
            bone.scaleY = number(b, "scaleY", 1, at);
            bone.shearX = number(b, "shearX", 0, at);
            bone.shearY = number(b, "shearY", 0, at);
            // Missing means normal, but an unknown word fails rather than being taken as normal.
            const std::string mode = string(b, "transform", "normal", at);
            if (mode == "normal") bone.transformMode = TransformMode::Normal;
            else if (mode == "onlyTranslation") bone.transformMode = TransformMode::OnlyTranslation;
            else if (mode == "noRotationOrReflection") bone.transformMode = TransformMode::NoRotationOrReflection;
            else if (mode == "noScale") bone.transformMode = TransformMode::NoScale;
            else if (mode == "noScaleOrReflection") bone.transformMode = TransformMode::NoScaleOrReflection;
            else throw LoadError(at + ": unknown \"transform\" " + inQuotes(mode));
            data.bones.push_back(std::move(bone));
        }
    }

    void readSlots(SkeletonData& data, const json& slots) {
        if (slots.size() > limits_.maxSlots) throw LoadError("too many slots (" + std::to_string(slots.size()) + ")");
        for (const auto& s : slots) {
            SlotData slot;
            slot.index = static_cast<int>(data.slots.size());
            slot.name = requiredName(s, "slot " + std::to_string(slot.index));
            const std::string at = "slot " + inQuotes(slot.name);
            // A repeated name would make references from skins and timelines ambiguous, so it
            // fails. emplace leaves the first entry in place and reports the clash in second.
            if (!slotIndex_.emplace(slot.name, slot.index).second) throw LoadError(at + " is defined twice");
            const std::string bone = string(s, "bone", "", at);
            slot.bone = boneNamed(bone);
            // The bone is required: a slot that leaves it out fails here too, as no bone can have
            // an empty name.
            if (slot.bone < 0) throw LoadError(at + ": bone " + inQuotes(bone) + " does not exist");
            slot.color = color(s, "color", Color{}, at);
            // Presence is what sets the flag, so a slot with a dark colour of black still differs
            // from a slot without one.
            if (field(s, "dark")) {
                slot.hasDarkColor = true;
                slot.darkColor = color(s, "dark", Color{0, 0, 0, 1}, at);
            }
            // Kept as a name, since the skins that hold the attachments are read after the slots.
            slot.attachmentName = string(s, "attachment", "", at);
            const std::string blend = string(s, "blend", "normal", at);
            if (blend == "normal") slot.blendMode = BlendMode::Normal;
            else if (blend == "additive") slot.blendMode = BlendMode::Additive;
            else if (blend == "multiply") slot.blendMode = BlendMode::Multiply;
            else if (blend == "screen") slot.blendMode = BlendMode::Screen;
            else throw LoadError(at + ": unknown \"blend\" " + inQuotes(blend));
            data.slots.push_back(std::move(slot));
        }
    }

    void readSkins(SkeletonData& data, const json& skins) {
        if (skins.size() > limits_.maxSkins) throw LoadError("too many skins (" + std::to_string(skins.size()) + ")");
        for (const auto& s : skins) {
            const std::string name = requiredName(s, "skin " + std::to_string(data.skins.size()));
            const std::string at = "skin " + inQuotes(name);
            if (data.findSkin(name)) throw LoadError(at + " is defined twice");
            // One map per slot, so the slots must be complete by now; Skin::setAttachment drops
            // any index past this count without an error.
            auto skin = std::make_unique<Skin>(name, data.slots.size());
            if (const json* slots = object(s, "attachments", at)) {
                // The json type keeps object members sorted by key, so slots and attachments are
                // visited in key order and not in the order of the file. The same goes for bones,
                // slots and names inside animations.
                for (const auto& [slotName, entries] : slots->items()) {
                    const std::string slotAt = at + ", slot " + inQuotes(slotName);
                    const int slotIndex = slotNamed(slotName);
                    if (slotIndex < 0) throw LoadError(slotAt + " does not exist");
                    if (!entries.is_object()) throw LoadError(slotAt + " is not an object");
                    for (const auto& [key, map] : entries.items()) {
                        const std::string attAt = slotAt + ", attachment " + inQuotes(key);
                        // Counted before reading, so attachments of a kind that is skipped below
                        // use up the limit too.
                        if (++attachmentCount_ > limits_.maxAttachments) throw LoadError(attAt + ": too many attachments");
                        // Null means a known kind that is not kept. The skin then has no entry
                        // under that key, and a lookup gives null as for an unknown name.
                        if (auto attachment = readAttachment(data, map, key, attAt))
                            skin->setAttachment(slotIndex, key, std::move(attachment));
                    }
                }
            }
            // The raw pointer stays good after the move below, because moving a unique_ptr, or
            // growing the vector of them, does not move the Skin itself.
            if (name == "default") data.defaultSkin = skin.get();
            data.skins.push_back(std::move(skin));
        }
    }

    std::shared_ptr<Attachment> readAttachment(const SkeletonData& data, const json& map, const std::string& key,
                                               const std::string& at) {
        if (!map.is_object()) throw LoadError(at + " is not an object");
        // Key, name and path fall back in a chain: the name to the key, the path to the name. An
        // entry under "hat" with the name "red-hat" and no path gets the path "red-hat", while the
        // skin still files it under "hat".
        const std::string name = string(map, "name", key, at);
        // An entry without a type is a region. Unknown types fail at the end of the function,
        // while known ones that are not drawn return null.
        const std::string type = string(map, "type", "region", at);
        if (type == "region") {
            auto region = std::make_shared<RegionAttachment>(name);
            region->path = string(map, "path", name, at);
            region->x = number(map, "x", 0, at);
            region->y = number(map, "y", 0, at);
            region->rotation = number(map, "rotation", 0, at);
            region->scaleX = number(map, "scaleX", 1, at);
            region->scaleY = number(map, "scaleY", 1, at);
            region->width = number(map, "width", 32, at);
            region->height = number(map, "height", 32, at);
            region->color = color(map, "color", Color{}, at);
            // Without an atlas the region is the whole, untrimmed image.
            region->regionWidth = region->regionOriginalWidth = region->width;
            region->regionHeight = region->regionOriginalHeight = region->height;
            region->updateOffset();
            return region;
        }
        if (type == "mesh") return readMesh(data, map, name, at);
        // Shapes the game never draws.
        if (type == "linkedmesh" || type == "boundingbox" || type == "path" || type == "point" || type == "clipping")
            return nullptr;
        throw LoadError(at + ": unknown \"type\" " + inQuotes(type));
    }

    // Fills either plain or weighted vertices. The size limits are tested on the JSON arrays
    // before these are copied, and indices are checked here so that code using the mesh can index
    // with them.
    std::shared_ptr<MeshAttachment> readMesh(const SkeletonData& data, const json& map, const std::string& name,
                                             const std::string& at) {
        auto mesh = std::make_shared<MeshAttachment>(name);
        mesh->path = string(map, "path", name, at);
        mesh->color = color(map, "color", Color{}, at);
        mesh->width = number(map, "width", 0, at);
        mesh->height = number(map, "height", 0, at);

        const json* uvs = array(map, "uvs", at);
        const json* triangles = array(map, "triangles", at);
        const json* vertices = array(map, "vertices", at);
        if (!uvs || !triangles || !vertices) throw LoadError(at + ": a mesh needs \"uvs\", \"triangles\" and \"vertices\"");
        if (uvs->size() % 2 != 0) throw LoadError(at + ": \"uvs\" has an odd count");
        // The uvs decide how many vertices the mesh has; triangles, vertices and hull are all
        // checked against this number.
        const size_t vertexCount = uvs->size() / 2;
        vertexCount_ += vertexCount;
        if (vertexCount_ > limits_.maxVertices) throw LoadError(at + ": too many mesh vertices");
        mesh->uvs = floats(*uvs, at + ": \"uvs\"");

        if (triangles->size() % 3 != 0) throw LoadError(at + ": \"triangles\" is not a multiple of 3");
        triangleIndexCount_ += triangles->size();
        if (triangleIndexCount_ > limits_.maxTriangleIndices) throw LoadError(at + ": too many triangles");
        // Is -1 for a mesh with empty uvs. The range 0..-1 is then empty, so such a mesh can have
        // no triangles.
        const int lastVertex = static_cast<int>(vertexCount) - 1;
        mesh->triangles.reserve(triangles->size());
        for (const auto& t : *triangles)
            mesh->triangles.push_back(index(checked(t, at + ": triangle index"), 0, lastVertex, at + ": triangle index"));

        // A weighted mesh lists, per vertex, a bone count and that many (bone, x, y, weight).
        if (vertices->size() > 4 * limits_.maxVertices) throw LoadError(at + ": too many vertex values");
        std::vector<float> raw = floats(*vertices, at + ": \"vertices\"");
        // As many values as uvs means plain x, y pairs: 4 vertices have 8 uvs and 8 values.
        // mesh->bones stays empty in that case. Any other count is read as weighted.
        if (raw.size() == mesh->uvs.size()) {
            mesh->vertices = std::move(raw);
        } else {
            const int lastBone = static_cast<int>(data.bones.size()) - 1;
            // Position in raw. The loop moves it past one whole vertex per pass, since vertices
            // differ in length.
            size_t i = 0;
            for (size_t v = 0; v < vertexCount; ++v) {
                if (i >= raw.size()) throw LoadError(at + ": \"vertices\" ends before vertex " + std::to_string(v));
                // Zero bones is allowed and takes up just this one value.
                const int count = index(raw[i++], 0, static_cast<int>(data.bones.size()), at + ": bone count");
                // Compares what is left after the count, and i is at most raw.size() here, so the
                // subtraction cannot wrap. Past this test the reads up to raw[i + 3] in the inner
                // loop stay in bounds.
                if (raw.size() - i < static_cast<size_t>(count) * 4)
                    throw LoadError(at + ": \"vertices\" ends inside vertex " + std::to_string(v));
                // Bones and vertices are filled side by side. The values 2, 0, 5, 6, 0.5, 1, 3, 4,
                // 0.5 describe one vertex on bones 0 and 1: bones gets 2, 0, 1, vertices gets 5,
                // 6, 0.5, 3, 4, 0.5, and i ends at 9.
                mesh->bones.push_back(count);
                for (int n = 0; n < count; ++n) {
                    mesh->bones.push_back(index(raw[i], 0, lastBone, at + ": bone index"));
                    mesh->vertices.push_back(raw[i + 1]);
                    mesh->vertices.push_back(raw[i + 2]);
                    mesh->vertices.push_back(raw[i + 3]);
                    i += 4;
                }
            }
            // Left-over values show that the bone counts and the uvs disagree about the number of
            // vertices.
            if (i != raw.size()) throw LoadError(at + ": \"vertices\" has values past the last vertex");
        }

        // A count, not an index, so it may equal the number of vertices.
        mesh->hullLength = index(number(map, "hull", 0, at), 0, static_cast<int>(vertexCount), at + ": \"hull\"");
        if (const json* edges = array(map, "edges", at)) {
            // The edge list has no total of its own; it is tied to the triangles, which have one.
            // Two triangles give 6 indices and so allow up to 14 edge values.
            if (edges->size() > triangles->size() * 2 + 2) throw LoadError(at + ": too many \"edges\"");
            for (const auto& e : *edges)
                mesh->edges.push_back(index(checked(e, at + ": edge"), 0, static_cast<int>(vertexCount) * 2, at + ": edge"));
        }
        return mesh;
    }

    // --- animations ---------------------------------------------------------------

    Curve curve(const json& key, const std::string& at) const {
        const json* c = field(key, "curve");
        if (!c) return Curve::linear();
        if (c->is_string()) {
            const std::string kind = c->get<std::string>();
            if (kind == "stepped") return Curve::stepped();
            if (kind == "linear") return Curve::linear();
            throw LoadError(at + ": unknown \"curve\" " + inQuotes(kind));
        }
        // The curve field itself is the first bezier value and the others have defaults, so a
        // curve of 0.25 with only c3 set to 0.75 becomes bezier(0.25, 0, 0.75, 1).
        if (c->is_number())
            return Curve::bezier(checked(*c, at + ": \"curve\""), number(key, "c2", 0, at), number(key, "c3", 1, at),
                                 number(key, "c4", 1, at));
        if (c->is_array() && c->size() == 4)
            return Curve::bezier(checked((*c)[0], at + ": \"curve\""), checked((*c)[1], at + ": \"curve\""),
                                 checked((*c)[2], at + ": \"curve\""), checked((*c)[3], at + ": \"curve\""));
        throw LoadError(at + ": \"curve\" is neither \"stepped\" nor a bezier");
    }

    // Reads the key's time, which must not go back.
    float keyTime(const json& key, std::vector<float>& times, const std::string& at) const {
        // Callers run this before they read anything else from a key, so it is also where a key
        // that is not an object is refused.
        if (!key.is_object()) throw LoadError(at + " is not an object");
        const float time = number(key, "time", 0, at);
        if (time < 0) throw LoadError(at + ": \"time\" is negative");
        // Equal times are allowed, so times never decrease but may repeat. A missing time counts
        // as 0 and therefore fails after any key with a later time.
        if (!times.empty() && time < times.back()) throw LoadError(at + ": \"time\" goes back");
        times.push_back(time);
        return time;
    }

    // Takes the bones, slots and drawOrder members; others are ignored without an error. The
    // duration is the latest lastTime among the timelines, or 0 when there are none.
    void readAnimations(SkeletonData& data, const json& animations) {
        if (animations.size() > limits_.maxAnimations)
            throw LoadError("too many animations (" + std::to_string(animations.size()) + ")");
        for (const auto& [name, map] : animations.items()) {
            const std::string at = "animation " + inQuotes(name);
            if (!map.is_object()) throw LoadError(at + " is not an object");
            std::vector<std::unique_ptr<Timeline>> timelines;
            float duration = 0;
            if (const json* bones = object(map, "bones", at)) readBoneTimelines(*bones, at, timelines);
            if (const json* slots = object(map, "slots", at)) readSlotTimelines(*slots, at, timelines);
            if (const json* order = array(map, "drawOrder", at)) readDrawOrder(data, *order, at, timelines);
            for (const auto& t : timelines) duration = std::max(duration, t->lastTime());
            data.animations.emplace_back(name, std::move(timelines), duration);
        }
    }

    void readBoneTimelines(const json& bones, const std::string& animAt,
                           std::vector<std::unique_ptr<Timeline>>& out) {
        // One timeline is made per bone and kind, so a bone that both rotates and moves gets two.
        for (const auto& [boneName, timelines] : bones.items()) {
            const std::string at = animAt + ", bone " + inQuotes(boneName);
            const int boneIndex = boneNamed(boneName);
            if (boneIndex < 0) throw LoadError(at + " does not exist");
            if (!timelines.is_object()) throw LoadError(at + " is not an object");
            for (const auto& [kind, keys] : timelines.items()) {
                const std::string tAt = at + ", " + kind;
                TimelineType type;
                // Value for a missing x or y: 1 for scale, which changes nothing in a factor, and
                // 0 for the rest.
                float fallback = 0;
                if (kind == "rotate") type = TimelineType::Rotate;
                else if (kind == "translate") type = TimelineType::Translate;
                else if (kind == "scale") type = TimelineType::Scale, fallback = 1;
                else if (kind == "shear") type = TimelineType::Shear;
                else throw LoadError(tAt + " is not a bone timeline");
                if (!keys.is_array()) throw LoadError(tAt + " is not an array");
                // Skipped, so no timeline is ever added without keys.
                if (keys.empty()) continue;
                countKeys(keys.size(), tAt);
                auto timeline = std::make_unique<BoneTimeline>(type, boneIndex);
                for (size_t i = 0; i < keys.size(); ++i) {
                    const std::string kAt = tAt + " key " + std::to_string(i);
                    const json& key = keys[i];
                    // Each pass appends one entry to every vector the timeline uses, so entry i of
                    // times, x, y and curves belongs to the same key. Leaving out a push would
                    // shift all later keys.
                    keyTime(key, timeline->times, kAt);
                    if (type == TimelineType::Rotate) {
                        // A rotation has one value per key; it goes into x, and y stays empty.
                        timeline->x.push_back(number(key, "angle", 0, kAt));
                    } else {
                        timeline->x.push_back(number(key, "x", fallback, kAt));
                        timeline->y.push_back(number(key, "y", fallback, kAt));
                    }
                    timeline->curves.push_back(curve(key, kAt));
                }
                out.push_back(std::move(timeline));
            }
        }
    }

    void readSlotTimelines(const json& slots, const std::string& animAt,
                           std::vector<std::unique_ptr<Timeline>>& out) {
        for (const auto& [slotName, timelines] : slots.items()) {
            const std::string at = animAt + ", slot " + inQuotes(slotName);
            const int slotIndex = slotNamed(slotName);
            if (slotIndex < 0) throw LoadError(at + " does not exist");
            if (!timelines.is_object()) throw LoadError(at + " is not an object");
            for (const auto& [kind, keys] : timelines.items()) {
                const std::string tAt = at + ", " + kind;
                // Tested before the kind, so even the skipped twoColor must be an array. Its keys
                // do not count towards the key limit.
                if (!keys.is_array()) throw LoadError(tAt + " is not an array");
                if (kind == "twoColor") continue; // dark tints are not drawn
                if (kind != "attachment" && kind != "color") throw LoadError(tAt + " is not a slot timeline");
                if (keys.empty()) continue;
                countKeys(keys.size(), tAt);
                if (kind == "attachment") {
                    auto timeline = std::make_unique<AttachmentTimeline>(slotIndex);
                    for (size_t i = 0; i < keys.size(); ++i) {
                        const std::string kAt = tAt + " key " + std::to_string(i);
                        keyTime(keys[i], timeline->times, kAt);
                        const json* n = field(keys[i], "name");
                        if (n && !n->is_string()) throw LoadError(kAt + ": \"name\" is not text");
                        // A missing or null name becomes nullopt, which stays distinct from any
                        // text, and times and names keep the same length. Attachment keys have no
                        // curve.
                        timeline->names.push_back(n ? std::optional<std::string>(n->get<std::string>()) : std::nullopt);
                    }
                    out.push_back(std::move(timeline));
                } else {
                    auto timeline = std::make_unique<ColorTimeline>(slotIndex);
                    for (size_t i = 0; i < keys.size(); ++i) {
                        const std::string kAt = tAt + " key " + std::to_string(i);
                        keyTime(keys[i], timeline->times, kAt);
                        timeline->colors.push_back(color(keys[i], "color", Color{}, kAt));
                        timeline->curves.push_back(curve(keys[i], kAt));
                    }
                    out.push_back(std::move(timeline));
                }
            }
        }
    }

    // Turns each key's list of offsets into a full order, where order[place] is the index of the
    // slot at that place, so playback need not work out the moves.
    void readDrawOrder(const SkeletonData& data, const json& keys, const std::string& animAt,
                       std::vector<std::unique_ptr<Timeline>>& out) {
        if (keys.empty()) return;
        const std::string tAt = animAt + ", drawOrder";
        countKeys(keys.size(), tAt);
        const int slotCount = static_cast<int>(data.slots.size());
        auto timeline = std::make_unique<DrawOrderTimeline>();
        for (size_t k = 0; k < keys.size(); ++k) {
            const std::string kAt = tAt + " key " + std::to_string(k);
            keyTime(keys[k], timeline->times, kAt);
            const json* offsets = array(keys[k], "offsets", kAt);
            if (!offsets) {
                // A key without offsets stores nullopt, not a computed order. An empty offsets
                // array is different: no slot moves, and the full order 0, 1, 2 and so on is
                // stored.
                timeline->orders.emplace_back(std::nullopt);
                continue;
            }
            if (offsets->size() > static_cast<size_t>(slotCount)) throw LoadError(kAt + ": more offsets than slots");
            countKeys(offsets->size(), kAt);
            // Slots named in the offsets move by their offset; the others keep their
            // relative order and fill the remaining places.
            std::vector<int> order(static_cast<size_t>(slotCount), -1);
            // Slots the offsets do not name, in rising order. Together with original, the next
            // slot not yet dealt with, it makes a single sweep over all slots.
            std::vector<int> unchanged;
            int original = 0;
            for (const auto& entry : *offsets) {
                if (!entry.is_object()) throw LoadError(kAt + ": an offset is not an object");
                const std::string slotName = string(entry, "slot", "", kAt);
                const int slotIndex = slotNamed(slotName);
                if (slotIndex < 0) throw LoadError(kAt + ": slot " + inQuotes(slotName) + " does not exist");
                // Needed for the loop below, which counts original up to slotIndex and would run
                // past it otherwise. It also catches a slot named twice, since original has
                // already moved beyond it.
                if (slotIndex < original) throw LoadError(kAt + ": offsets are not in slot order");
                while (original != slotIndex) unchanged.push_back(original++);
                // Bounding the offset by the slot count keeps the addition below from overflowing.
                const int offset = index(number(entry, "offset", 0, kAt), -slotCount, slotCount, kAt + ": offset");
                const int place = original + offset;
                // A place must exist and still be free, as two slots in one place would push
                // another out of the order.
                if (place < 0 || place >= slotCount || order[static_cast<size_t>(place)] != -1)
                    throw LoadError(kAt + ": offset of slot " + inQuotes(slotName) + " moves it out of place");
                order[static_cast<size_t>(place)] = original++;
            }
            while (original < slotCount) unchanged.push_back(original++);
            // Filling from the back with the last unchanged slot keeps their relative order. With
            // 4 slots and slot 0 moved by 2, order[2] is 0 and unchanged is 1, 2, 3; place 3 gets
            // 3, place 1 gets 2, place 0 gets 1, so the result is 1, 2, 0, 3.
            for (int i = slotCount - 1; i >= 0; --i) {
                if (order[static_cast<size_t>(i)] != -1) continue;
                // Each slot was either placed or put in unchanged, so the numbers match; the test
                // keeps back() from being called on an empty vector.
                if (unchanged.empty()) throw LoadError(kAt + ": offsets do not add up");
                order[static_cast<size_t>(i)] = unchanged.back();
                unchanged.pop_back();
            }
            timeline->orders.emplace_back(std::move(order));
        }
        out.push_back(std::move(timeline));
    }
};

void logFailure(const std::string& source, const std::string& message) {
    std::fprintf(stderr, "skeleton: %s: %s\n", source.c_str(), message.c_str());
}

// Deepest nesting of arrays and objects, found before parsing so that a hostile file
// cannot cost stack or memory on nesting alone.
int nestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        // Brackets inside strings do not nest, and an escaped quote does not end a string. The
        // text {"a":["]",{}]} therefore has a depth of 3.
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            // May go below zero on a stray closing bracket; such text is not valid JSON, and the
            // parser rejects it.
            --depth;
        }
    }
    return deepest;
}

// Turns every exception below into a failure and does not log, so each entry point can log once
// under its own source name.
Result<std::shared_ptr<SkeletonData>> parse(std::string_view text, const SkeletonLimits& limits) {
    using Out = Result<std::shared_ptr<SkeletonData>>;
    if (text.size() > limits.maxFileBytes) return Out::failure("the file is too large");
    // Comes before json::parse, which would already have built the nested values by the time a
    // check on the tree could run.
    if (nestingDepth(text) > limits.maxDepth) return Out::failure("nested too deeply");
    try {
        const json root = json::parse(text.begin(), text.end());
        return Reader(limits).read(root);
    } catch (const LoadError& e) {
        return Out::failure(e.what());
    } catch (const json::exception& e) {
        return Out::failure(std::string("not valid JSON (") + e.what() + ")");
    } catch (const std::exception& e) {
        // Out of memory and the like: still one clear failure.
        return Out::failure(e.what());
    }
}

} // namespace

// The source is logged as "data" because text in memory has no path to show.
Result<std::shared_ptr<SkeletonData>> readSkeletonData(std::string_view json, const SkeletonLimits& limits) {
    auto result = parse(json, limits);
    if (!result) logFailure("data", result.error());
    return result;
}

Result<std::shared_ptr<SkeletonData>> readSkeletonDataFile(const std::filesystem::path& path,
                                                           const SkeletonLimits& limits) {
    std::string why;
    // The size limit already applies to the file read, and why is used only if no text comes back.
    // Read and parse failures then share the one log call below.
    const auto text = readRegularFileQuietly(path, limits.maxFileBytes, why);
    auto result = text ? parse(*text, limits) : Result<std::shared_ptr<SkeletonData>>::failure("cannot be read (" + why + ")");
    if (!result) logFailure(path.string(), result.error());
    return result;
}

} // namespace plat::skel
