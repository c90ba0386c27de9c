#pragma once

#include "engine/core/Event.h"

namespace ProjectGrimhalde {

/// Things switched on and off as a whole: the radio, the flashlight, every HUD element. Being
/// enableable does not make an object interactable: the interaction button only reaches
/// IInteractable.
///
/// The events are reached as EnabledEvent / DisabledEvent, since every component already has a
/// non-virtual Enabled() (its own enabled flag), which an accessor named Enabled would hide.
class IEnableable {
public:
    virtual ~IEnableable() = default;
    virtual bool IsEnabled() const = 0;
    virtual Engine::Event<>& EnabledEvent() = 0;
    virtual Engine::Event<>& DisabledEvent() = 0;
    virtual void Enable() = 0;
    virtual void Disable() = 0;
};

}  // namespace ProjectGrimhalde
