/*
 * Samples a clip's tracks into a list of values, mixes two such lists and writes a list to an
 * object and its descendants. Sample makes one entry per track, Blend pairs entries with the same
 * target, and Apply resolves each track's path and sets the property. Entries point at the tracks
 * inside the clip, so the clip must outlive each pose made from it and its track list must not
 * change meanwhile.
 */
#include "engine/animation/AnimationPose.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutFrame.h"

namespace Engine {
namespace {

// Walks up the base types of each component, so a base class name also matches a derived
// component. The first match in component order wins.
Component* FindComponentByClass(const GameObject& object, const std::string& className) {
    for (const auto& component : object.Components()) {
        for (const TypeInfo* type = &component->GetType(); type != nullptr; type = type->Base()) {
            if (type->Name() == className) {
                return component.get();
            }
        }
    }
    return nullptr;
}

glm::vec4 BlendValue(const AnimationTrack& track, const glm::vec4& a, const glm::vec4& b, float w) {
    // Stepped values cannot be mixed, so they switch at the halfway point: a weight of 0.49 gives
    // `a` and 0.5 gives `b`.
    if (track.IsStepped()) {
        return w < 0.5f ? a : b;
    }
    // Entries hold rotations as Euler angles, so the mix is done on quaternions and converted back
    // for Apply, which expects angles.
    if (track.Property == AnimatedProperty::Rotation) {
        const glm::quat qa = Math::EulerToQuat(glm::vec3(a));
        const glm::quat qb = Math::EulerToQuat(glm::vec3(b));
        const glm::vec3 euler = Math::QuatToEuler(Math::Slerp(qa, qb, w));
        return glm::vec4(euler, 0.0f);
    }
    // For example, 2 and 6 at weight 0.25 give 3.
    return a + (b - a) * w;
}

}  // namespace

AnimationPose AnimationPose::Sample(const AnimationClip& clip, float clipTime) {
    AnimationPose pose;
    pose._entries.reserve(clip.Tracks.size());
    for (const AnimationTrack& track : clip.Tracks) {
        pose._entries.push_back({&track, track.Sample(clipTime)});
    }
    return pose;
}

// Weight 0 gives `from` and 1 gives `to` where both poses have the target. A target found in one
// pose only keeps its full value whatever the weight: position and alpha blended with position and
// scale give a mixed position and unmixed scale and alpha.
AnimationPose AnimationPose::Blend(const AnimationPose& from, const AnimationPose& to,
                                   float weight) {
    AnimationPose blended;
    std::vector<bool> used(from._entries.size(), false);
    for (const Entry& target : to._entries) {
        Entry entry = target;
        for (size_t i = 0; i < from._entries.size(); ++i) {
            // Marking an entry as used pairs it at most once, even if several tracks share a
            // target, and leaves the rest for the loop below.
            if (!used[i] && from._entries[i].Track->SameTarget(*target.Track)) {
                used[i] = true;
                entry.Value =
                    BlendValue(*target.Track, from._entries[i].Value, target.Value, weight);
                break;
            }
        }
        blended._entries.push_back(entry);
    }
    for (size_t i = 0; i < from._entries.size(); ++i) {
        if (!used[i]) {
            blended._entries.push_back(from._entries[i]);
        }
    }
    return blended;
}

void AnimationPose::Apply(GameObject& root) const {
    for (const Entry& entry : _entries) {
        const AnimationTrack& track = *entry.Track;
        GameObject* object = &root;
        if (!track.Path.empty()) {
            Transform* found = root.GetTransform().Find(track.Path);
            // A path that leads nowhere skips just this track; the others still apply.
            if (found == nullptr) {
                continue;
            }
            object = &found->GetGameObject();
        }
        const glm::vec4& v = entry.Value;
        Transform& transform = object->GetTransform();
        switch (track.Property) {
            case AnimatedProperty::Position:
                transform.SetLocalPosition(glm::vec3(v));
                break;
            case AnimatedProperty::Rotation:
                transform.SetLocalRotation(Math::EulerToQuat(glm::vec3(v)));
                break;
            case AnimatedProperty::Scale:
                transform.SetLocalScale(glm::vec3(v));
                break;
            case AnimatedProperty::Active:
                // Set only on a change, so a pose applied every frame does not repeat the call.
                if (object->ActiveSelf() != (v.x >= 0.5f)) {
                    object->SetActive(v.x >= 0.5f);
                }
                break;
            case AnimatedProperty::Enabled:
                if (Component* component = FindComponentByClass(*object, track.ComponentType);
                    component != nullptr && component->Enabled() != (v.x >= 0.5f)) {
                    component->SetEnabled(v.x >= 0.5f);
                }
                break;
            case AnimatedProperty::FramePosition:
                // Without the matching UI component the track has no effect, and the same goes for
                // colour and alpha below.
                if (auto* frame = object->GetComponent<LayoutFrame>()) {
                    frame->SetAnchoredPosition(glm::vec2(v));
                }
                break;
            case AnimatedProperty::Color:
                if (auto* graphic = object->GetComponent<Graphic>()) {
                    graphic->SetColor({v.r, v.g, v.b, v.a});
                }
                break;
            case AnimatedProperty::Alpha:
                if (auto* graphic = object->GetComponent<Graphic>()) {
                    graphic->SetAlpha(v.x);
                }
                break;
        }
    }
}

}  // namespace Engine
