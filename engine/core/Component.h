#pragma once

#include <string>
#include <string_view>

#include "engine/core/EngineObject.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilder.h"

namespace Engine {

class GameObject;
class Transform;
class World;

/// A behaviour attached to a scene object. The engine calls the lifecycle steps below; each has
/// an empty default, and only components that override the per-frame steps are visited by them.
///
/// Order, as the engine guarantees it:
///  1. `Awake` once, when the component's object is first active (for a loaded scene: object by
///     object in scene order, after every object of the scene exists); `OnEnable` right after it
///     if the component is enabled.
///  2. `Start` once, before the component's first `Update`, in the first frame it is enabled.
///  3. Each frame: `FixedUpdate` per physics step, `Update`, routines and scheduled calls,
///     `LateUpdate`.
///  4. `OnDisable` at once when the component is disabled or its object deactivated; `OnEnable`
///     at once when enabled again.
///  5. `Destroy` takes effect after the frame's updates: `OnDisable`, then `OnDestroy`, children
///     first. Every handle kept to the component then reads as empty.
///  6. `OnApplicationQuit` on every component before shutdown.
///  Also `OnApplicationFocus(hasFocus)` on every enabled component of an active object when the
///  application loses or regains focus (its window, or going to the background and back), in the
///  input phase of the frame that follows.
class Component : public EngineObject {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override { return StaticType(); }

    Component();
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    /// The object's name.
    const std::string& Name() const;
    bool CompareTag(std::string_view tag) const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Runs `routine` at once up to its first wait. It ends when it returns, when stopped, or when
    /// this component's object is deactivated or destroyed; disabling the component alone does not
    /// stop it.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle routine);
    void StopAllRoutines();

    /// Calls the named method (declared in `Reflect`) after `delaySeconds` of scaled game time.
    /// Survives disabling; ends with the component's destruction.
    void Invoke(std::string_view methodName, float delaySeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view methodName);
    bool IsInvoking(std::string_view methodName) const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}

private:
    friend class GameObject;
    friend class World;
    friend class ComponentLists;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;

    // Lifecycle bookkeeping, owned by World.
    bool _awakened = false;
    bool _started = false;
    bool _lifecycleEnabled = false;  // OnEnable ran without a matching OnDisable
    bool _destroyPending = false;
    bool _destroyed = false;
    // Cleared the first time the default step runs: the component never joins that list again.
    bool _hasUpdate = true;
    bool _hasFixedUpdate = true;
    bool _hasLateUpdate = true;
    bool _calledDefault = false;
    int _listIndex[3] = {-1, -1, -1};
    int _startIndex = -1;
};

}  // namespace Engine
