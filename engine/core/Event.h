#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/core/Subscription.h"

namespace Engine {

/// A multicast list of callbacks. Callbacks run synchronously in subscription order; the same
/// callback subscribed twice runs twice; unsubscribing removes one occurrence. A publication
/// walks the list as it stood when the publication began, so handlers may subscribe,
/// unsubscribe or publish again while it runs. A callback bound to an engine object (a
/// component) is skipped once that object is destroyed.
///
/// A subscription that must end at some moment is best made with Connect: the returned
/// Subscription unsubscribes when it is released or goes, so no Unsubscribe has to be paired
/// with it by hand. Copying an event copies its subscribers, not its tokens' reach.
template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event& other) : _core(std::make_shared<Core>(*other._core)) {}
    Event& operator=(const Event& other) {
        if (this != &other) {
            _core = std::make_shared<Core>(*other._core);
        }
        return *this;
    }
    // Moving copies too: tokens keep naming the event they were made on.
    Event(Event&& other) : Event(static_cast<const Event&>(other)) {}
    Event& operator=(Event&& other) { return *this = static_cast<const Event&>(other); }

    /// Subscribes `target->method` for as long as the returned token is held.
    template <class Owner, class Target>
    requires std::is_base_of_v<Owner, Target> Subscription Connect(Target* target,
                                                                   void (Owner::*method)(Args...)) {
        return Track(MakeSubscriber(target, method));
    }
    /// Subscribes a free callable for as long as the returned token is held; with an engine
    /// object's id as `owner` it also ends with that object.
    Subscription ConnectCallable(std::function<void(Args...)> callback, ObjectId owner = {}) {
        Subscriber subscriber;
        subscriber.owner = owner;
        subscriber.call = std::move(callback);
        return Track(std::move(subscriber));
    }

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
        _core->RemoveIf([key](const Subscriber& s) { return s.target == key; });
    }

    template <class... CallArgs>
    void Publish(CallArgs&&... args) const {
        const std::shared_ptr<const List> snapshot = _core->list;
        for (const Subscriber& subscriber : *snapshot) {
            if (!subscriber.owner.IsNull() && EngineObject::Resolve(subscriber.owner) == nullptr) {
                continue;
            }
            subscriber.call(args...);
        }
    }

    size_t SubscriberCount() const { return _core->list->size(); }
    bool HasSubscribers() const { return !_core->list->empty(); }
    void Clear() { _core->list = Empty(); }

private:
    struct Subscriber {
        const void* target = nullptr;
        std::array<std::byte, 2 * sizeof(void*)> method{};
        ObjectId owner;
        std::function<void(Args...)> call;
        std::uint64_t token = 0;  // set for subscriptions made by Connect

        bool SameCallback(const Subscriber& other) const {
            return target == other.target && method == other.method && !IsCallable() &&
                   !other.IsCallable();
        }
        bool IsCallable() const { return method == std::array<std::byte, 2 * sizeof(void*)>{}; }
    };
    using List = std::vector<Subscriber>;
    // Shared by every event without subscribers; lists are never changed in place.
    static const std::shared_ptr<const List>& Empty() {
        static const std::shared_ptr<const List> empty = std::make_shared<const List>();
        return empty;
    }
    // What tokens reach: it lives as long as the event, so a token that outlives it finds none.
    struct Core {
        std::shared_ptr<const List> list = Empty();
        std::uint64_t lastToken = 0;

        template <class Predicate>
        void RemoveIf(Predicate matches) {
            auto next = std::make_shared<List>();
            for (const Subscriber& s : *list) {
                if (!matches(s)) {
                    next->push_back(s);
                }
            }
            list = std::move(next);
        }
    };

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
        auto next = std::make_shared<List>(*_core->list);
        next->push_back(std::move(subscriber));
        _core->list = std::move(next);
    }

    Subscription Track(Subscriber subscriber) {
        const std::uint64_t token = ++_core->lastToken;
        subscriber.token = token;
        Add(std::move(subscriber));
        return Subscription([core = std::weak_ptr<Core>(_core), token] {
            if (const std::shared_ptr<Core> alive = core.lock()) {
                alive->RemoveIf([token](const Subscriber& s) { return s.token == token; });
            }
        });
    }

    void Remove(const Subscriber& subscriber) {
        // Remove the most recent occurrence, as multicast delegates do.
        const List& list = *_core->list;
        for (size_t i = list.size(); i-- > 0;) {
            if (list[i].SameCallback(subscriber)) {
                auto next = std::make_shared<List>(list);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                _core->list = std::move(next);
                return;
            }
        }
    }

    std::shared_ptr<Core> _core = std::make_shared<Core>();
};

}  // namespace Engine
