#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/skeleton/color.h"
#include "platform/skeleton/curve.h"

namespace plat::skel {

class Skeleton;

// Where a timeline's value is mixed from when alpha < 1:
// Setup: from the set-up pose (the lowest track of a crossfade);
// First: from the current pose, but the set-up pose before the first key;
// Replace: from the current pose, untouched before the first key.
enum class MixBlend { Setup, First, Replace };
// Out: the animation is being faded out (attachments and draw order go back to set-up).
enum class MixDirection { In, Out };

enum class TimelineType { Rotate = 0, Translate, Scale, Shear, Attachment, Color, DrawOrder = 8 };

class Timeline {
public:
    virtual ~Timeline() = default;
    virtual TimelineType type() const = 0;
    // Identifies the property the timeline drives (type and bone or slot index).
    virtual int propertyId() const = 0;
    virtual void apply(Skeleton& skeleton, float time, float alpha, MixBlend blend, MixDirection direction) const = 0;

    std::vector<float> times; // key times, ascending
    float lastTime() const { return times.empty() ? 0.0f : times.back(); }

protected:
    // Index of the key at or before time (time >= times[0]).
    size_t keyAt(float time) const;
};

// rotate, translate, scale or shear of one bone.
class BoneTimeline final : public Timeline {
public:
    BoneTimeline(TimelineType type, int boneIndex) : bone(boneIndex), type_(type) {}
    TimelineType type() const override { return type_; }
    int propertyId() const override { return (static_cast<int>(type_) << 24) + bone; }
    void apply(Skeleton& skeleton, float time, float alpha, MixBlend blend, MixDirection direction) const override;

    int bone;
    // Per key: rotate uses x (the angle); the others use x and y.
    std::vector<float> x, y;
    std::vector<Curve> curves; // curve from key i to key i + 1

private:
    TimelineType type_;
};

class AttachmentTimeline final : public Timeline {
public:
    explicit AttachmentTimeline(int slotIndex) : slot(slotIndex) {}
    TimelineType type() const override { return TimelineType::Attachment; }
    int propertyId() const override { return (static_cast<int>(TimelineType::Attachment) << 24) + slot; }
    void apply(Skeleton& skeleton, float time, float alpha, MixBlend blend, MixDirection direction) const override;

    int slot;
    std::vector<std::optional<std::string>> names; // nothing empties the slot
};

class ColorTimeline final : public Timeline {
public:
    explicit ColorTimeline(int slotIndex) : slot(slotIndex) {}
    TimelineType type() const override { return TimelineType::Color; }
    int propertyId() const override { return (static_cast<int>(TimelineType::Color) << 24) + slot; }
    void apply(Skeleton& skeleton, float time, float alpha, MixBlend blend, MixDirection direction) const override;

    int slot;
    std::vector<Color> colors;
    std::vector<Curve> curves;
};

class DrawOrderTimeline final : public Timeline {
public:
    TimelineType type() const override { return TimelineType::DrawOrder; }
    int propertyId() const override { return static_cast<int>(TimelineType::DrawOrder) << 24; }
    void apply(Skeleton& skeleton, float time, float alpha, MixBlend blend, MixDirection direction) const override;

    // Per key: slot indices in drawing order, or nothing for the set-up order.
    std::vector<std::optional<std::vector<int>>> orders;
};

class Animation {
public:
    Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines, float duration);

    const std::string& name() const { return name_; }
    float duration() const { return duration_; }
    const std::vector<std::unique_ptr<Timeline>>& timelines() const { return timelines_; }
    bool hasTimeline(int propertyId) const { return propertyIds_.count(propertyId) != 0; }

    // Poses the skeleton at time (wrapped when looping), mixed in with alpha.
    void apply(Skeleton& skeleton, float time, bool loop, float alpha, MixBlend blend, MixDirection direction) const;

private:
    std::string name_;
    std::vector<std::unique_ptr<Timeline>> timelines_;
    std::set<int> propertyIds_;
    float duration_;
};

} // namespace plat::skel
