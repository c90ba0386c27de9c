#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/flow/GameEvent.h"

namespace Engine {
class GameObject;
class ImageWidget;
}  // namespace Engine

namespace ProjectGrimhalde {

/// The small dot in the middle of the view that shows where the use ray points (`_mark`, on a
/// dark halo that keeps it visible over the torch's pool). It lies in the in-play HUD group, so
/// it goes with it (pause, caught), and its own object leaves for good once the photo is taken.
/// The dot takes the lit color while the interaction button is shown, that is while the ray
/// rests on something the player can use.
class AimMark final : public Engine::Component {
    ENGINE_OBJECT(AimMark, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<AimMark>& type);

    /// Wires the mark in code (tests); scenes set the same fields.
    void Setup(Engine::ImageWidget* mark, Engine::GameObject* interactionButton);
    void SetColors(const Engine::Color& idle, const Engine::Color& lit) {
        _idleColor = idle;
        _litColor = lit;
    }

    /// Whether the mark can be seen now.
    bool IsShown() const;
    /// Whether it shows the lit color (the ray is on something usable).
    bool IsLit() const { return _lit; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void HandleGameEvent(GameEvent gameEvent);
    void Show(bool lit);

    Engine::Handle<Engine::ImageWidget> _mark;
    Engine::Handle<Engine::GameObject> _interactionButton;
    Engine::Color _idleColor{0.93f, 0.91f, 0.86f, 0.35f};
    Engine::Color _litColor{1.0f, 0.9f, 0.6f, 0.95f};
    bool _lit = false;
};

}  // namespace ProjectGrimhalde
