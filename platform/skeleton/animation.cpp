/*
 * Turns key frames into changes on a skeleton's bones, slots and draw order. Animation::apply()
 * wraps the time and passes it to its timelines in stored order; each timeline finds its key with
 * keyAt(), eases towards the next one where values can be blended, and writes the result into the
 * skeleton. How it writes depends on alpha and the blend mode: Setup starts again from the set-up
 * pose, while First and Replace build on what earlier calls left there, so the order of calls
 * shapes the pose.
 */
#include "platform/skeleton/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/skeleton/skeleton.h"

namespace plat::skel {

namespace {
// Angle difference folded into -180..180, so rotations take the short way round.
float wrapDegrees(float r) { return r - 360.0f * std::round(r / 360.0f); }

// Eased progress between key i and key i + 1 at time.
float progress(const std::vector<float>& times, const std::vector<Curve>& curves, size_t i, float time) {
    // There must be a key i + 1. With keys at 1.0 and 1.5, time 1.2 gives 0.4 before easing. Two
    // keys at the same time give 1, avoiding a division by zero, and a key without a curve is
    // linear.
    const float t0 = times[i], t1 = times[i + 1];
    const float linear = t1 > t0 ? std::clamp((time - t0) / (t1 - t0), 0.0f, 1.0f) : 1.0f;
    return i < curves.size() ? curves[i].apply(linear) : linear;
}
} // namespace

size_t Timeline::keyAt(float time) const {
    const auto it = std::upper_bound(times.begin(), times.end(), time);
    return it == times.begin() ? 0 : static_cast<size_t>(it - times.begin()) - 1;
}

void BoneTimeline::apply(Skeleton& skeleton, float time, float alpha, MixBlend blend, MixDirection) const {
    if (times.empty()) return;
    Bone& target = skeleton.bones()[static_cast<size_t>(bone)];
    const BoneData& setup = target.data();
    if (time < times[0]) {
        // Before the first key the property rests at (or moves back towards) its set-up value.
        const float towards = blend == MixBlend::Setup ? 1.0f : blend == MixBlend::First ? alpha : 0.0f;
        // Replace leaves the property as the lower tracks posed it.
        if (towards == 0) return;
        switch (type_) {
        case TimelineType::Rotate: target.rotation += wrapDegrees(setup.rotation - target.rotation) * towards; break;
        case TimelineType::Translate:
            target.x += (setup.x - target.x) * towards;
            target.y += (setup.y - target.y) * towards;
            break;
        case TimelineType::Scale:
            target.scaleX += (setup.scaleX - target.scaleX) * towards;
            target.scaleY += (setup.scaleY - target.scaleY) * towards;
            break;
        case TimelineType::Shear:
            target.shearX += (setup.shearX - target.shearX) * towards;
            target.shearY += (setup.shearY - target.shearY) * towards;
            break;
        default: break;
        }
        return;
    }

    const size_t i = keyAt(time);
    // Rotation keys use x alone, so y is not read for them and may be empty.
    float vx = x[i], vy = type_ == TimelineType::Rotate ? 0.0f : y[i];
    // Past the last key there is nothing to ease towards, and its value holds.
    if (i + 1 < times.size()) {
        const float p = progress(times, curves, i, time);
        if (type_ == TimelineType::Rotate) {
            // Keys at 170 and -170 differ by -340, which folds to 20: halfway the angle is 180,
            // not 0.
            vx += wrapDegrees(x[i + 1] - x[i]) * p;
        } else {
            vx += (x[i + 1] - x[i]) * p;
            vy += (y[i + 1] - y[i]) * p;
        }
    }

    switch (type_) {
    case TimelineType::Rotate:
        // Keys are offsets from the set-up angle. With set-up 10, key 30, current angle 20 and
        // alpha 0.5, Setup gives 25, while the other modes go half the way from 20 to 40 and give
        // 30.
        if (blend == MixBlend::Setup) target.rotation = setup.rotation + wrapDegrees(vx) * alpha;
        else target.rotation += wrapDegrees(vx + setup.rotation - target.rotation) * alpha;
        break;
    case TimelineType::Translate:
        if (blend == MixBlend::Setup) {
            target.x = setup.x + vx * alpha;
            target.y = setup.y + vy * alpha;
        } else {
            target.x += (setup.x + vx - target.x) * alpha;
            target.y += (setup.y + vy - target.y) * alpha;
        }
        break;
    case TimelineType::Shear:
        if (blend == MixBlend::Setup) {
            target.shearX = setup.shearX + vx * alpha;
            target.shearY = setup.shearY + vy * alpha;
        } else {
            target.shearX += (setup.shearX + vx - target.shearX) * alpha;
            target.shearY += (setup.shearY + vy - target.shearY) * alpha;
        }
        break;
    case TimelineType::Scale: {
        // Keys scale the set-up scale.
        const float sx = vx * setup.scaleX, sy = vy * setup.scaleY;
        // Setup only changes the starting point; the blend below is shared. With set-up scale 2,
        // key 1.5 and alpha 0.5 it goes from 2 halfway to 3, giving 2.5.
        if (blend == MixBlend::Setup) {
            target.scaleX = setup.scaleX;
            target.scaleY = setup.scaleY;
        }
        target.scaleX += (sx - target.scaleX) * alpha;
        target.scaleY += (sy - target.scaleY) * alpha;
        break;
    }
    default: break;
    }
}

// An attachment cannot be half shown, so alpha is ignored and the key at or before time applies in
// full.
void AttachmentTimeline::apply(Skeleton& skeleton, float time, float, MixBlend blend, MixDirection direction) const {
    Slot& target = skeleton.slots()[static_cast<size_t>(slot)];
    auto showSetup = [&] {
        target.setAttachment(skeleton.getAttachment(slot, target.data().attachmentName));
    };
    // Tested before the keys, so a fading animation gives the slot back at once, whatever its
    // time.
    if (direction == MixDirection::Out && blend == MixBlend::Setup) {
        showSetup();
        return;
    }
    if (times.empty()) return;
    if (time < times[0]) {
        if (blend != MixBlend::Replace) showSetup();
        return;
    }
    const auto& name = names[keyAt(time)];
    // A key without a name empties the slot.
    target.setAttachment(name ? skeleton.getAttachment(slot, *name) : nullptr);
}

void ColorTimeline::apply(Skeleton& skeleton, float time, float alpha, MixBlend blend, MixDirection) const {
    if (times.empty()) return;
    Slot& target = skeleton.slots()[static_cast<size_t>(slot)];
    const Color& setup = target.data().color;
    if (time < times[0]) {
        if (blend == MixBlend::Setup) target.color = setup;
        else if (blend == MixBlend::First) target.color.lerpTo(setup, alpha);
        return;
    }
    const size_t i = keyAt(time);
    Color value = colors[i];
    if (i + 1 < times.size()) value.lerpTo(colors[i + 1], progress(times, curves, i, time));
    // At full alpha the start colour has no influence, so the blend mode need not be looked at.
    if (alpha >= 1) {
        target.color = value;
        return;
    }
    if (blend == MixBlend::Setup) target.color = setup;
    target.color.lerpTo(value, alpha);
}

void DrawOrderTimeline::apply(Skeleton& skeleton, float time, float, MixBlend blend, MixDirection direction) const {
    auto& order = skeleton.drawOrder();
    auto setupOrder = [&] {
        // The set-up order is slot 0, 1, 2 and so on, the order of the slots themselves.
        for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    };
    if (direction == MixDirection::Out && blend == MixBlend::Setup) {
        setupOrder();
        return;
    }
    if (times.empty()) return;
    if (time < times[0]) {
        if (blend != MixBlend::Replace) setupOrder();
        return;
    }
    const auto& key = orders[keyAt(time)];
    // A key listing a different number of slots is not used, so the order keeps its length.
    if (!key || key->size() != order.size()) setupOrder();
    else order = *key;
}

Animation::Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines, float duration)
    : name_(std::move(name)), timelines_(std::move(timelines)), duration_(duration) {
    // Collected once, so hasTimeline() can answer without walking the timelines.
    for (const auto& timeline : timelines_) propertyIds_.insert(timeline->propertyId());
}

void Animation::apply(Skeleton& skeleton, float time, bool loop, float alpha, MixBlend blend,
                      MixDirection direction) const {
    // With duration 2, time 5 becomes 1 and time 2 becomes 0, so a loop's end shows its start. A
    // zero duration is left out because fmod by zero gives NaN.
    if (loop && duration_ > 0) time = std::fmod(time, duration_);
    for (const auto& timeline : timelines_) timeline->apply(skeleton, time, alpha, blend, direction);
}

} // namespace plat::skel
