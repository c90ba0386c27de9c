#pragma once

#include "engine/ui/ListenerList.h"
#include "engine/ui/Selectable.h"

namespace Engine {

/// A push button. A click is a finger landing on the button and lifting over it while the
/// button is shown and interactable; sliding off before lifting cancels it. Clicks go on while
/// the time scale is 0. Show and hide a button by activating its object.
class Button final : public Selectable {
    ENGINE_OBJECT(Button, Selectable)
public:
    /// The click listeners: AddListener, RemoveListener, RemoveAllListeners.
    ListenerList<>& OnClick() { return _onClick; }

    /// Clicks the button as a finger would (scripts, tests): only while it is shown and
    /// interactable. Returns whether it clicked.
    bool Click();

    void OnPointerUp(const PointerEvent& event, bool inside) override;

private:
    ListenerList<> _onClick;
};

}  // namespace Engine
