#pragma once

#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {
class GameObject;
}

namespace ProjectGrimhalde {

/// The game's one ray probe, along the forward axis of its object, `_rayLength` long, against
/// every layer but IgnoreRaycast.
///
/// - Periodic detector: while enabled in continuous mode it casts once every
///   `_raycastTimeInterval` seconds of scaled game time, the first cast one interval after
///   enabling, and reports each result through SuccessfulHit or HitFailed (only when they have
///   subscribers). The interval is read when the detector starts. Disabling ends it at once.
/// - One-shot query: TryGetObject casts at once, in any state.
class Raycaster final : public Engine::Component {
    ENGINE_OBJECT(Raycaster, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<Raycaster>& type);

    /// A ray: origin and unit (or zero) direction, in world space.
    struct Ray {
        glm::vec3 Origin{0.0f};
        glm::vec3 Direction{0.0f};
    };

    /// Raised after a periodic cast that hit, with the hit.
    Engine::Event<const Engine::RaycastHit&> SuccessfulHit;
    /// Raised after a periodic cast that hit nothing.
    Engine::Event<> HitFailed;

    /// Casts once now; on a hit calls `callback` (when given) with the object owning the hit's
    /// transform. A miss calls nothing.
    void TryGetObject(const std::function<void(Engine::GameObject&)>& callback);

    /// From the object's world position along its forward axis.
    Ray CreateRay() const;

    float RaycastTimeInterval() const { return _raycastTimeInterval; }
    float RayLength() const { return _rayLength; }
    bool ContiniousMode() const { return _continiousMode; }
    /// Tests and tools; a new interval or mode applies from the next enabling.
    void Configure(float raycastTimeInterval, float rayLength, bool continiousMode) {
        _raycastTimeInterval = raycastTimeInterval;
        _rayLength = rayLength;
        _continiousMode = continiousMode;
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine StartRaycasting();
    bool Cast(Engine::RaycastHit& hit) const;

    float _raycastTimeInterval = 0.3f;
    float _rayLength = 1.75f;
    bool _continiousMode = false;
};

}  // namespace ProjectGrimhalde
