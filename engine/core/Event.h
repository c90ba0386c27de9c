#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/EngineObject.h"

namespace Engine {

/// A multicast list of callbacks. Callbacks run synchronously in subscription order; the same
/// callback subscribed twice runs twice; unsubscribing removes one occurrence. A publication
/// walks the list as it stood when the publication began, so handlers may subscribe,
/// unsubscribe or publish again while it runs. A callback bound to an engine object (a
/// component) is skipped once that object is destroyed.
template <class... Args>
class Event {
public:
    /// Subscribes `target->method`; the pair identifies the callback for Unsubscribe.
    template <class Owner, class Target>
    requires std::is_base_of_v<Owner, Target>
    void Subscribe(Target* target, void (Owner::*method)(Args...)) {
        Add(MakeSubscriber(target, method));
    }
    template <class Owner, class Target>
    requires std::is_base_of_v<Owner, Target>
    void Unsubscribe(Target* target, void (Owner::*method)(Args...)) {
        Remove(MakeSubscriber(target, method));
    }

    /// Subscribes a free callable under `key`; UnsubscribeAll(key) removes every callable of it.
    /// With an engine object as `key`, the callable ends with that object.
    void SubscribeCallable(const void* key, std::function<void(Args...)> callback,
                           ObjectId owner = {}) {
        Subscriber subscriber;
        subscriber.target = key;
        subscriber.owner = owner;
        subscriber.call = std::move(callback);
        Add(std::move(subscriber));
    }
    void UnsubscribeAll(const void* key) {
        auto next = std::make_shared<List>();
        for (const Subscriber& s : *_list) {
            if (s.target != key) {
                next->push_back(s);
            }
        }
        _list = std::move(next);
    }

    template <class... CallArgs>
    void Publish(CallArgs&&... args) const {
        const std::shared_ptr<const List> snapshot = _list;
        for (const Subscriber& subscriber : *snapshot) {
            if (!subscriber.owner.IsNull() && EngineObject::Resolve(subscriber.owner) == nullptr) {
                continue;
            }
            subscriber.call(args...);
        }
    }

    size_t SubscriberCount() const { return _list->size(); }
    bool HasSubscribers() const { return !_list->empty(); }
    void Clear() { _list = std::make_shared<List>(); }

private:
    struct Subscriber {
        const void* target = nullptr;
        std::array<std::byte, 2 * sizeof(void*)> method{};
        ObjectId owner;
        std::function<void(Args...)> call;

        bool SameCallback(const Subscriber& other) const {
            return target == other.target && method == other.method && !IsCallable() &&
                   !other.IsCallable();
        }
        bool IsCallable() const { return method == std::array<std::byte, 2 * sizeof(void*)>{}; }
    };
    using List = std::vector<Subscriber>;

    template <class Owner, class Target>
    static Subscriber MakeSubscriber(Target* target, void (Owner::*method)(Args...)) {
        static_assert(sizeof(method) <= 2 * sizeof(void*));
        Subscriber subscriber;
        subscriber.target = target;
        std::memcpy(subscriber.method.data(), &method, sizeof(method));
        if constexpr (std::is_base_of_v<EngineObject, Target>) {
            subscriber.owner = target->Id();
        }
        subscriber.call = [target, method](Args... args) { (target->*method)(args...); };
        return subscriber;
    }

    void Add(Subscriber subscriber) {
        auto next = std::make_shared<List>(*_list);
        next->push_back(std::move(subscriber));
        _list = std::move(next);
    }

    void Remove(const Subscriber& subscriber) {
        // Remove the most recent occurrence, as multicast delegates do.
        for (size_t i = _list->size(); i-- > 0;) {
            if ((*_list)[i].SameCallback(subscriber)) {
                auto next = std::make_shared<List>(*_list);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                _list = std::move(next);
                return;
            }
        }
    }

    std::shared_ptr<const List> _list = std::make_shared<List>();
};

}  // namespace Engine
