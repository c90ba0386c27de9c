#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/EngineObject.h"

namespace Engine {

/// Thrown when code dereferences a handle whose object is gone. The frame loop catches it at
/// the component callback that caused it and logs it, like any other fault in game code.
class NullHandleError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// A non-owning reference to an engine object, or to a component through one of its contracts
/// (an interface it implements). Reads as empty once the target has been destroyed; a destroyed
/// object compares equal to nullptr.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : _id(IdOf(target)) {}
    Handle(T& target) : _id(IdOf(&target)) {}
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Handle(const Handle<U>& other)
        : _id(IdOf(other.Get())) {}

    /// The target, or nullptr once it has been destroyed (or was never set).
    T* Get() const {
        EngineObject* object = EngineObject::Resolve(_id);
        if (object == nullptr) {
            return nullptr;
        }
        if constexpr (std::is_base_of_v<EngineObject, T>) {
            return static_cast<T*>(object);
        } else {
            return dynamic_cast<T*>(object);
        }
    }

    /// The target; a dangling handle raises NullHandleError, which the engine logs.
    T* operator->() const { return &Deref(); }
    T& operator*() const { return Deref(); }

    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return Get() != nullptr ? _id : ObjectId{}; }

    friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

private:
    static ObjectId IdOf(T* target) {
        if (target == nullptr) {
            return {};
        }
        if constexpr (std::is_base_of_v<EngineObject, T>) {
            return target->Id();
        } else {
            const auto* object = dynamic_cast<const EngineObject*>(target);
            return object != nullptr ? object->Id() : ObjectId{};
        }
    }

    T& Deref() const {
        T* target = Get();
        if (target == nullptr) {
            throw NullHandleError("reference to a destroyed or missing object");
        }
        return *target;
    }

    ObjectId _id;
};

}  // namespace Engine
