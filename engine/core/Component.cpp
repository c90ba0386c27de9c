/*
 * Carries a component's enabling, routines and delayed calls by name. The component keeps flags
 * and makes the first checks; the work itself goes to the World reached through its game object,
 * or to that world's scheduler, where bulk stops and cancellations are keyed by the component's
 * id. Routine and invoke calls go through the game object, so the component must be attached
 * first.
 */
#include "engine/core/Component.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Engine {

const TypeInfo& Component::StaticType() {
    static const TypeInfo type("Component", nullptr, TypeInfo::Kind::Component);
    return type;
}

Component::Component() = default;
Component::~Component() = default;

// Runs when a class does not override the step, and the flag records that.
void Component::Update() {
    _calledDefault = true;
}
void Component::FixedUpdate() {
    _calledDefault = true;
}
void Component::LateUpdate() {
    _calledDefault = true;
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    // Stored before the attachment check, so a choice made on an unattached component is kept
    // although no lifecycle change follows.
    _enabled = enabled;
    if (_gameObject == nullptr || _destroyed) {
        return;
    }
    World& world = GetWorld();
    if (enabled) {
        // Before Awake, or under an inactive object, enabling changes the flag and nothing else.
        if (_awakened && _gameObject->ActiveInHierarchy()) {
            world.Activate(*this);
        }
    } else {
        world.Deactivate(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return _lifecycleEnabled;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_gameObject->ActiveInHierarchy() || _destroyed) {
        spdlog::error("'{}' cannot start a routine while its object is inactive", Name());
        return {};
    }
    return GetWorld().GetScheduler().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle routine) {
    GetWorld().GetScheduler().Stop(routine);
}
void Component::StopAllRoutines() {
    GetWorld().GetScheduler().StopAllOf(Id());
}

void Component::Invoke(std::string_view methodName, float delaySeconds) {
    const MethodInfo* method = GetType().FindMethod(methodName);
    if (method == nullptr) {
        spdlog::error("{} has no method '{}' to schedule", GetType().Name(), methodName);
        return;
    }
    GetWorld().GetScheduler().Invoke(*this, *method, delaySeconds);
}

void Component::CancelInvoke() {
    GetWorld().GetScheduler().CancelInvokes(Id(), {});
}

void Component::CancelInvoke(std::string_view methodName) {
    // An empty name would make the same request as the overload without a name, so it is ignored.
    if (methodName.empty()) {
        return;
    }
    GetWorld().GetScheduler().CancelInvokes(Id(), methodName);
}

bool Component::IsInvoking(std::string_view methodName) const {
    return GetWorld().GetScheduler().IsInvoking(Id(), methodName);
}

}  // namespace Engine
