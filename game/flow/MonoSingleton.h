#pragma once

#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace ProjectGrimhalde {

/// The readable name of a class, for the names of singleton bases.
std::string ReadableClassName(const std::type_info& type);

/// Logs that a second singleton of `typeName` on `objectName` gives way to the first.
void ReportSecondSingleton(const std::string& typeName, const std::string& objectName,
                           bool componentOnly);

/// Base of the game's self-registering singleton components; T is the derived class itself.
/// The creation step (Awake) registers the first instance as Instance(); a later instance created
/// while the registered one is alive destroys its own whole scene object (at the end of the
/// frame), or only itself when that object also carries the registered one (or holds it below),
/// which destroying the object would take along. A registered instance whose object has been
/// destroyed reads as absent, so the next one registers normally. Instance() is never cleared
/// explicitly, and the singleton does not make its object survive scene loads (UndestroyableParent
/// does).
///
/// Derived classes that override Awake do their own work first and then call
/// MonoSingleton<T>::Awake().
template <class T>
class MonoSingleton : public Engine::Component {
    ENGINE_OBJECT_NAMED(MonoSingleton, Engine::Component,
                        "MonoSingleton<" + ReadableClassName(typeid(T)) + ">")
public:
    /// The registered instance, or nullptr before the first one (or once it is destroyed).
    static T* Instance() { return _instance.Get(); }

protected:
    MonoSingleton() = default;
    static void SetInstance(T* instance) { _instance = instance; }

    /// The singleton creation step.
    void Awake() override {
        if (const T* first = _instance.Get(); first != nullptr) {
            const bool sharesObject =
                first->GetTransform().IsChildOf(GetGameObject().GetTransform());
            ReportSecondSingleton(ReadableClassName(typeid(T)), GetGameObject().Name(),
                                  sharesObject);
            if (sharesObject) {
                GetWorld().Destroy(*this);
            } else {
                GetWorld().Destroy(GetGameObject());
            }
            return;
        }
        _instance = static_cast<T*>(this);
    }

private:
    static inline Engine::Handle<T> _instance;
};

}  // namespace ProjectGrimhalde
