/*
 * Keeps one line of caption text in step with the sounds being played. Two paths feed it: the
 * audio system's played handler reports sounds as they start, and a poll from Update finds loops
 * still within hearing. Both look the clip up by name, build the text with CaptionFor and hand it
 * to Show, which decides by priority and game time whether the line changes. Update also clears
 * the line once its time is up or the Captions option is switched off. The handler is set in
 * OnEnable and withdrawn in OnDisable.
 */
#include "game/ui/CaptionDisplay.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/GameOptions.h"
#include "game/ui/SoundCaptionTable.h"

namespace ProjectGrimhalde {
namespace {

// A loop is within hearing while its fall-off leaves at least a quarter of its loudness.
constexpr float kHearingShare = 4.0f;
// Seconds of game time between two looks for loops; a loop's caption is shown for twice this long,
// so it outlasts the gap to the next look.
constexpr double kLoopCheckSeconds = 0.25;
// A started sound of priority 2 or more keeps the line against loops until its time is up.
constexpr int kHeardLoopPriority = 1;

}  // namespace

void CaptionDisplay::Reflect(Engine::TypeBuilder<CaptionDisplay>& type) {
    type.Field("_captionText", &CaptionDisplay::_captionText);
}

void CaptionDisplay::SetLabel(Engine::TextLabel* label) {
    _captionText = label;
}

std::string CaptionDisplay::Text() const {
    const Engine::TextLabel* label = _captionText.Get();
    return label != nullptr ? label->Text() : std::string();
}

// Drops the height and compares the shares along the view and across it. A source 0.5 m ahead and
// 0.9 m to the right gives along 0.49 and across 0.87: the quarter test fails, but the near-ahead
// test answers "ahead". At 1.5 m and 2.7 m the angle is the same, yet 2.7 m aside is too far, so
// it is "right".
std::string_view CaptionDisplay::DirectionOf(const glm::vec3& ears, const glm::vec3& forward,
                                             const glm::vec3& right, const glm::vec3& source) {
    const glm::vec2 towards(source.x - ears.x, source.z - ears.z);
    // A source at the ears, or straight above or below them, has no level direction; leaving here
    // also avoids a division by zero.
    if (glm::length(towards) < 1e-4f) {
        return "ahead";
    }
    const float distance = glm::length(towards);
    const glm::vec2 t = towards / distance;
    const float along = glm::dot(glm::vec2(forward.x, forward.z), t);
    const float across = glm::dot(glm::vec2(right.x, right.z), t);
    if (along >= std::abs(across)) {
        return "ahead";
    }
    // A door sounds from its hinge: standing at it, the hinge lies well off to one side of the
    // line of sight although the door itself is straight ahead.
    if (along >= kNearAheadCosine && std::abs(across) * distance <= kNearAheadMetresAside) {
        return "ahead";
    }
    if (-along >= std::abs(across)) {
        return "behind";
    }
    return across > 0.0f ? "right" : "left";
}

void CaptionDisplay::OnEnable() {
    _audio = GetWorld().GetSystem<Engine::AudioSystem>();
    if (_audio != nullptr) {
        // The handler captures this object, so it must be withdrawn before the component goes
        // away.
        _audio->SetPlayedHandler(
            [this](const Engine::AudioSource& source, const Engine::AudioClipAsset& clip) {
                HandlePlayed(source, clip);
            });
    }
}

void CaptionDisplay::OnDisable() {
    if (_audio != nullptr) {
        _audio->SetPlayedHandler({});
        _audio = nullptr;
    }
    // Empty text passes the priority test in Show, so this clears even a high-priority caption.
    Show("", -1, 0.0f);
}

std::string CaptionDisplay::CaptionFor(const Engine::AudioSource& source,
                                       std::string_view caption) const {
    std::string text(caption);
    const Engine::AudioListener* ears = _audio != nullptr ? _audio->ActiveListener() : nullptr;
    // A blend of one half or more counts as a 3D sound; without a listener the caption goes
    // without a direction.
    if (source.SpatialBlend() >= 0.5f && ears != nullptr) {
        const Engine::Transform& pose = ears->GetTransform();
        text += " (";
        text += DirectionOf(pose.Position(), pose.Forward(), pose.Right(),
                            source.GetTransform().Position());
        text += ")";
    }
    return text;
}

void CaptionDisplay::HandlePlayed(const Engine::AudioSource& source,
                                  const Engine::AudioClipAsset& clip) {
    if (!GameOptions::Current().Captions) {
        return;
    }
    const SoundCaption* caption = FindSoundCaption(clip.Name());
    if (caption == nullptr) {
        return;
    }
    Show(CaptionFor(source, caption->Text), caption->Priority, ShownSeconds);
}

void CaptionDisplay::Show(const std::string& text, int priority, float seconds) {
    const double now = Engine::Time::GameTime();
    // Equal priority replaces, so the newest of equals wins. A priority 2 caption shown at 10 s
    // for 3 s turns priority 1 away until 13 s.
    if (!text.empty() && priority < _priority && now < _until) {
        return;
    }
    _priority = text.empty() ? -1 : priority;
    _until = now + seconds;
    // A loop's repeated caption moves the end time on above, but the label is written again only
    // when the words differ, for instance when the direction changes.
    if (Engine::TextLabel* label = _captionText.Get(); label != nullptr && label->Text() != text) {
        label->SetText(text);
    }
}

// Loops share one priority, so when several are heard the last in the audio system's list holds
// the line.
void CaptionDisplay::CaptionHeardLoops() {
    const Engine::AudioListener* ears = _audio != nullptr ? _audio->ActiveListener() : nullptr;
    if (ears == nullptr) {
        return;
    }
    const glm::vec3 at = ears->GetTransform().Position();
    for (const Engine::AudioSource* source : _audio->ActiveSources()) {
        const Engine::AudioClipAsset* clip = source->Clip().get();
        if (clip == nullptr || !source->Loop() || !source->IsPlaying() ||
            source->Volume() <= 0.0f) {
            continue;
        }
        const SoundCaption* caption = FindSoundCaption(clip->Name());
        if (caption == nullptr || caption->WhileHeard.empty()) {
            continue;
        }
        const float distance = glm::length(source->GetTransform().Position() - at);
        // With a minimum distance of 2 m a 3D loop is captioned up to 8 m away; a 2D loop has no
        // such limit.
        if (source->SpatialBlend() >= 0.5f && distance > source->MinDistance() * kHearingShare) {
            continue;
        }
        Show(CaptionFor(*source, caption->WhileHeard), kHeardLoopPriority,
             static_cast<float>(kLoopCheckSeconds * 2.0));
    }
}

void CaptionDisplay::Update() {
    const double now = Engine::Time::GameTime();
    if (!GameOptions::Current().Captions) {
        if (!Text().empty()) {
            Show("", -1, 0.0f);
        }
        return;
    }
    // Loops come before the expiry test below: a loop still heard moves the end time on first, so
    // its caption does not blink out.
    if (now >= _nextLoopCheck) {
        _nextLoopCheck = now + kLoopCheckSeconds;
        CaptionHeardLoops();
    }
    if (now >= _until && !Text().empty()) {
        Show("", -1, 0.0f);
    }
}

}  // namespace ProjectGrimhalde
