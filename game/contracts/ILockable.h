#pragma once

#include "engine/core/Event.h"

namespace ProjectGrimhalde {

/// The locking mechanisms of doors and of the trapdoor.
class ILockable {
public:
    virtual ~ILockable() = default;
    virtual bool IsLocked() const = 0;
    virtual Engine::Event<>& Locked() = 0;
    virtual Engine::Event<>& Unlocked() = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

}  // namespace ProjectGrimhalde
