#pragma once

#include <functional>
#include <type_traits>

#include "engine/core/Event.h"

namespace Engine {

/// The listeners of a widget's event (a button's click, a slider's value change): add one,
/// remove one, remove all. Listeners run in the order they were added; one added twice runs
/// twice; a listener component that has been destroyed is skipped.
template <class... Args>
class ListenerList {
public:
    template <class Owner, class Target>
    requires std::is_base_of_v<Owner, Target>
    void AddListener(Target* target, void (Owner::*method)(Args...)) {
        _event.Subscribe(target, method);
    }
    /// Removes the most recently added occurrence of `target->method`.
    template <class Owner, class Target>
    requires std::is_base_of_v<Owner, Target>
    void RemoveListener(Target* target, void (Owner::*method)(Args...)) {
        _event.Unsubscribe(target, method);
    }
    /// Adds a free callable under `key`; RemoveCallables(key) removes every callable of it.
    /// With a component's id as `owner`, the callable ends with that component.
    void AddCallable(const void* key, std::function<void(Args...)> callback, ObjectId owner = {}) {
        _event.SubscribeCallable(key, std::move(callback), owner);
    }
    void RemoveCallables(const void* key) { _event.UnsubscribeAll(key); }
    void RemoveAllListeners() { _event.Clear(); }

    size_t ListenerCount() const { return _event.SubscriberCount(); }

    /// Calls every listener; called by the widget that owns the list.
    template <class... CallArgs>
    void Invoke(CallArgs&&... args) const {
        _event.Publish(std::forward<CallArgs>(args)...);
    }

private:
    Event<Args...> _event;
};

}  // namespace Engine
