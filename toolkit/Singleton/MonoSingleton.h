#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "toolkit/Singleton/TypeDisplayName.h"

namespace Quillmere::Toolwright::Singleton {

/// A self-registering singleton component that lives for the whole run.
///
///     class AudioService : public MonoSingleton<AudioService> {
///         ENGINE_OBJECT(AudioService, MonoSingleton<AudioService>)
///     protected:
///         void InitializeOnAwake() override { ... }   // runs once, after registration
///     };
///
/// On creation (the component's Awake, which derived classes cannot replace):
///  1. if a live instance is already registered, this component's whole scene object is
///     destroyed and nothing else happens (InitializeOnAwake is not called);
///  2. otherwise this component becomes `Instance()`, its object (with its root) is moved to
///     the scene that survives scene loads, and InitializeOnAwake() runs.
///
/// Unlike the game's own singleton base, `Instance` is written only here, the creation step is
/// fixed, the object survives scene loads, and there is an initialization hook.
template <class T>
class MonoSingleton : public Engine::Component {
    ENGINE_OBJECT_NAMED(MonoSingleton, Engine::Component,
                        "MonoSingleton<" + TypeDisplayName(typeid(T)) + ">")
public:
    /// The registered instance, or nullptr before the first one was created and after its
    /// object has been destroyed.
    static T* Instance() { return _instance.Get(); }

protected:
    MonoSingleton() = default;

    /// Runs once on the registered instance, right after it has registered itself.
    virtual void InitializeOnAwake() {}

private:
    void Awake() final {
        if (const T* first = _instance.Get(); first != nullptr) {
            // Destroying an object that also holds the first instance would take it along.
            if (first->GetTransform().IsChildOf(GetGameObject().GetTransform())) {
                GetWorld().Destroy(*this);
            } else {
                GetWorld().Destroy(GetGameObject());
            }
            return;
        }
        _instance = Engine::Handle<T>(static_cast<T*>(this));
        GetWorld().DontDestroyOnLoad(GetGameObject());
        InitializeOnAwake();
    }

    inline static Engine::Handle<T> _instance;
};

}  // namespace Quillmere::Toolwright::Singleton
