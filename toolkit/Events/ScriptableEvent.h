#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/EngineObject.h"

namespace Quillmere::Toolwright::Events {

/// An event channel without arguments, held in a configuration asset, so that a publisher and its
/// subscribers need not know each other (and may live in different scenes). It keeps an explicit
/// list of subscribers, refuses duplicates, says whether a publication reached anybody, and
/// writes an optional log line (in Russian) for each of its operations, each kind switched on by
/// its own authored flag. Main thread only.
class ScriptableEvent : public Engine::Asset {
    ENGINE_OBJECT(ScriptableEvent, Engine::Asset)
public:
    /// One subscriber: an operation of an object. Two callbacks are the same subscriber when they
    /// call the same operation on the same object; for engine objects that is the object's
    /// identity (its id with generation), so a new component made where a destroyed one lived is
    /// a different subscriber. A default-made callback is empty; it may be subscribed and is
    /// skipped by Publish.
    class Callback {
    public:
        Callback() = default;

        /// `target->method`; `methodName` names the operation in LogInfo (a qualified name such
        /// as "&DeathScreen::Continue" is cut to "Continue"). Prefer TOOLWRIGHT_CALLBACK.
        template <class Owner, class Target>
        requires std::is_base_of_v<Owner, Target>
        static Callback Of(Target* target, void (Owner::*method)(), std::string_view methodName) {
            Callback callback;
            callback._target = target;
            static_assert(sizeof(method) <= sizeof(callback._method));
            std::memcpy(callback._method.data(), &method, sizeof(method));
            if constexpr (std::is_base_of_v<Engine::EngineObject, Target>) {
                callback._owner = target->Id();
            }
            callback._call = [target, method] { (target->*method)(); };
            callback._methodName = ShortMethodName(methodName);
            callback._declaringClass = ReadableTypeName(typeid(Owner));
            return callback;
        }

        bool IsEmpty() const { return !_call; }
        bool SameAs(const Callback& other) const {
            return _method == other._method && _owner == other._owner &&
                   (!_owner.IsNull() || _target == other._target);
        }
        /// The callback's engine object has been destroyed.
        bool IsDestroyed() const;
        /// Calls the operation; an empty callback, or one whose object has been destroyed, does
        /// nothing.
        void Invoke() const;
        /// The text form used in log messages: the callback type's name.
        static std::string ToString() { return "Callback"; }
        const std::string& MethodName() const { return _methodName; }
        /// The namespace-qualified name of the class that declares the operation.
        const std::string& DeclaringClass() const { return _declaringClass; }

    private:
        static std::string ShortMethodName(std::string_view name);
        static std::string ReadableTypeName(const std::type_info& type);

        const void* _target = nullptr;
        std::array<std::byte, 2 * sizeof(void*)> _method{};
        Engine::ObjectId _owner;
        std::function<void()> _call;
        std::string _methodName;
        std::string _declaringClass;
    };

    static void Reflect(Engine::TypeBuilder<ScriptableEvent>& type);

    /// The channel's name in log lines: the authored name, else the asset file's name without
    /// its folder and extension.
    std::string Name() const;
    void SetName(std::string name) { _name = std::move(name); }

    /// Entries in the list, destroyed subscribers left out; 0 when there is no list yet.
    int SubscribersCount() const;
    /// Adds `newSubscriber` at the end unless the same subscriber is already in the list.
    void Subscribe(const Callback& newSubscriber);
    /// Removes `subscriber` from the list.
    void Unsubscribe(const Callback& subscriber);
    /// Calls every subscriber in list order; true when the list had at least one entry. A
    /// subscriber added during the walk is called in the same publication; one removed shifts the
    /// later ones down.
    bool Publish();
    /// Writes one information line with the channel's name and its subscribers; nothing when
    /// the list is absent or empty.
    void LogInfo() const;
    /// Empties the list (it stays, empty).
    void ClearSubscribersData();

    /// Platform hooks: resetting the asset to its defaults, and the asset being disabled
    /// (unloaded). Both clear the subscriber data.
    void Reset();
    void OnDisable();

    // Log switches, authored per asset; all false by default.
    bool _logDataClearing = false;
    bool _logSubscription = false;
    bool _logUnsubscription = false;
    bool _logReSubscription = false;
    bool _logPublishingWithoutSubscribers = false;
    bool _logAccessingNonExistentSubscribersListError = false;
    bool _logNonExistentSubscriberDeleting = false;

private:
    // Subscribers whose object was destroyed are dropped when the list is next changed or walked.
    void DropDestroyedSubscribers();

    std::string _name;
    std::optional<std::vector<Callback>> _subscribers;  // created by the first Subscribe
};

void RegisterEventsTypes();

}  // namespace Quillmere::Toolwright::Events

/// A ScriptableEvent callback for `method` (written `&Class::Method`) of `target`.
#define TOOLWRIGHT_CALLBACK(target, method) \
    ::Quillmere::Toolwright::Events::ScriptableEvent::Callback::Of(target, method, #method)
