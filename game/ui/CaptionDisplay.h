#pragma once

#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class AudioClipAsset;
class AudioSource;
class AudioSystem;
class TextLabel;
}  // namespace Engine

namespace ProjectGrimhalde {

/// The HUD's caption line, apart from the monologue: while the Captions option is on, each sound
/// of SoundCaptionTable that starts shows its caption, and a 3D sound says where it comes from
/// as the ears stand ("[a scream] (behind)"). A caption stays its own time of game time; one of
/// lower priority never replaces a higher one still shown. A captioned loop (her voice, the
/// whispers) stays captioned while it plays within hearing.
class CaptionDisplay final : public Engine::Component {
    ENGINE_OBJECT(CaptionDisplay, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<CaptionDisplay>& type);

    /// Seconds a caption of a sound that does not loop stays on the line.
    static constexpr float ShownSeconds = 3.0f;
    /// How far to the side of the line of sight a sound close in front still reads "ahead": a
    /// door's width.
    static constexpr float kNearAheadMetresAside = 1.0f;
    /// cos 70 degrees: the widest angle off the view at which such a sound reads "ahead".
    static constexpr float kNearAheadCosine = 0.342f;

    void SetLabel(Engine::TextLabel* label);
    /// The caption on the line; empty when none.
    std::string Text() const;

    /// Where a sound at `source` lies for ears at `ears` looking along `forward` with `right` to
    /// their right: "ahead", "right", "behind" or "left" (quarters round the ears, on the level);
    /// a sound in front and no more than kNearAheadMetresAside to the side, within 70 degrees of
    /// the view, is "ahead" too, as the hinge of a door the player stands at is.
    static std::string_view DirectionOf(const glm::vec3& ears, const glm::vec3& forward,
                                        const glm::vec3& right, const glm::vec3& source);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void HandlePlayed(const Engine::AudioSource& source, const Engine::AudioClipAsset& clip);
    std::string CaptionFor(const Engine::AudioSource& source, std::string_view caption) const;
    void Show(const std::string& text, int priority, float seconds);
    void CaptionHeardLoops();

    Engine::Handle<Engine::TextLabel> _captionText;
    Engine::AudioSystem* _audio = nullptr;
    int _priority = -1;
    double _until = 0.0;
    double _nextLoopCheck = 0.0;
};

}  // namespace ProjectGrimhalde
