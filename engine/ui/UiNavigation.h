#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Handle.h"
#include "engine/input/Key.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Canvas;
class InputSystem;
class IRenderer;

/// Working the widgets without a pointer: one focused widget, moved with the arrow keys, Tab,
/// a controller's d-pad and its left stick, and pressed with Enter, Space or the controller's A;
/// left and right change a focused slider by a twentieth of its range. Esc, Back and the
/// controller's B press the shown button that backs out of its screen, and that press is then
/// taken from the frame, so nobody else acts on it as well.
///
/// The focus is drawn (a bright frame round the widget) from the first such key or button on,
/// and hidden again when a finger or the mouse lands. While it is shown and the focused widget
/// goes away (its screen closed), or a screen opens over it, the focus moves to the first widget
/// of what shows now; when that screen closes it comes back to the widget it covered.
/// Only navigable, shown, interactable widgets take the focus, in reading order (top to bottom,
/// then left to right); where there are none (play, whose buttons have keys of their own) the
/// keys are left to the game. Nothing moves while the input waits for a key to be chosen
/// (InputSystem::CaptureNextKey).
class UiNavigation {
public:
    struct Candidate {
        Selectable* Widget;
        Canvas* CanvasOf;
    };

    /// Acts on this frame's keys and buttons; `candidates` lists the widgets that could take the
    /// focus now, in draw order (called only when needed).
    template <class Collect>
    void Update(InputSystem& input, Collect&& candidates) {
        if (!Wanted(input)) {
            return;
        }
        Act(input, candidates());
    }
    /// A key that backs out of a screen as Esc does (the game's own pause key); Key::Unknown for
    /// none.
    void SetBackKey(Key key) { _backKey = key; }

    /// A finger or the mouse landed: the focus is no longer drawn.
    void PointerLanded() { _shown = false; }

    /// The focused widget while the focus is shown, else nullptr.
    Selectable* Focused() const;
    /// Draws the focus frame round `widget` (on a canvas of `scale` pixels per unit).
    static void DrawFocus(IRenderer& renderer, const Selectable& widget, float scale);

private:
    bool Wanted(const InputSystem& input) const;
    void Act(InputSystem& input, std::vector<Candidate> candidates);

    Handle<Selectable> _focused;
    std::vector<Handle<Selectable>> _covered;  // focused widgets screens opened over, latest last
    bool _shown = false;
    Key _backKey = Key::Unknown;
    std::uint64_t _canvasesSeen = 0;  // Canvas::EnabledSetVersion() when it last acted
};

}  // namespace Engine
