#pragma once

#include "engine/core/Event.h"

namespace ProjectGrimhalde {

/// Doors, the trapdoor and drawers.
class IOpenable {
public:
    virtual ~IOpenable() = default;
    virtual bool IsOpened() const = 0;
    /// Raised when it starts opening / closing; subscribe and unsubscribe on the event.
    virtual Engine::Event<>& OnOpen() = 0;
    virtual Engine::Event<>& OnClose() = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
};

}  // namespace ProjectGrimhalde
