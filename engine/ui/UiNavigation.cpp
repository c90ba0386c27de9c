#include "engine/ui/UiNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/render/IRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/Slider.h"

namespace Engine {
namespace {

enum class Move { None, Previous, Next, Less, More };

bool AnyKey(const InputSystem& input, std::initializer_list<Key> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](Key key) { return input.WasKeyPressed(key); });
}

bool AnyPad(const InputSystem& input, std::initializer_list<PadButton> buttons) {
    return std::any_of(buttons.begin(), buttons.end(),
                       [&](PadButton button) { return input.WasPadPressed(button); });
}

bool Confirmed(const InputSystem& input) {
    return AnyKey(input, {Key::Return, Key::KeypadEnter, Key::Space}) ||
           AnyPad(input, {PadButton::A});
}

bool BackedOut(const InputSystem& input, Key extra) {
    return AnyKey(input, {Key::Escape, Key::Back}) ||
           (extra != Key::Unknown && input.WasKeyPressed(extra)) || AnyPad(input, {PadButton::B});
}

// Keys that open a screen: whoever pressed one works that screen by keys or pad as well.
bool OpenedScreen(const InputSystem& input) {
    return AnyPad(input, {PadButton::Start});
}

Move Moved(const InputSystem& input) {
    const glm::ivec2 stick = input.StickPush();
    if (AnyKey(input, {Key::Up}) || AnyPad(input, {PadButton::DPadUp}) || stick.y > 0) {
        return Move::Previous;
    }
    if (AnyKey(input, {Key::Down, Key::Tab}) || AnyPad(input, {PadButton::DPadDown}) ||
        stick.y < 0) {
        return Move::Next;
    }
    if (AnyKey(input, {Key::Left}) || AnyPad(input, {PadButton::DPadLeft}) || stick.x < 0) {
        return Move::Less;
    }
    if (AnyKey(input, {Key::Right}) || AnyPad(input, {PadButton::DPadRight}) || stick.x > 0) {
        return Move::More;
    }
    return Move::None;
}

bool Usable(const Selectable* widget) {
    return widget != nullptr && widget->AcceptsPointer() && widget->Navigable() &&
           widget->GetGameObject().ActiveInHierarchy();
}

glm::vec2 ScreenCentre(const UiNavigation::Candidate& candidate) {
    const LayoutFrame* frame = candidate.Widget->Frame();
    const glm::vec2 centre = frame != nullptr ? frame->Rect().Centre() : glm::vec2(0.0f);
    return candidate.CanvasOf != nullptr ? candidate.CanvasOf->CanvasToScreen(centre) : centre;
}

}  // namespace

Selectable* UiNavigation::Focused() const {
    Selectable* focused = _focused.Get();
    return _shown && Usable(focused) ? focused : nullptr;
}

bool UiNavigation::Wanted(const InputSystem& input) const {
    if (input.IsCapturingKey()) {
        return false;  // a key is being chosen: the stick must not wander off meanwhile
    }
    if (_shown && !Usable(_focused.Get())) {
        return true;  // its screen closed: the next one gets the focus
    }
    if (_shown && Canvas::EnabledSetVersion() != _canvasesSeen) {
        return true;  // a screen may have opened over the focus: it moves up onto it
    }
    return Confirmed(input) || BackedOut(input, _backKey) || OpenedScreen(input) ||
           Moved(input) != Move::None;
}

void UiNavigation::Act(InputSystem& input, std::vector<Candidate> candidates) {
    _canvasesSeen = Canvas::EnabledSetVersion();
    std::erase_if(candidates, [](const Candidate& c) { return !Usable(c.Widget); });
    // A screen drawn over another one holds the focus: only the topmost canvas's widgets count.
    int top = std::numeric_limits<int>::min();
    for (const Candidate& candidate : candidates) {
        if (candidate.CanvasOf != nullptr) {
            top = std::max(top, candidate.CanvasOf->SortOrder());
        }
    }
    std::erase_if(candidates, [top](const Candidate& c) {
        return c.CanvasOf != nullptr && c.CanvasOf->SortOrder() < top;
    });
    if (!Usable(_focused.Get())) {
        // Its screen closed: back onto what it covered (the button that opened it), or the top
        // of what shows now.
        _focused = nullptr;
        while (!_covered.empty()) {
            Selectable* covered = _covered.back().Get();
            const bool shown = Usable(covered) && std::any_of(candidates.begin(), candidates.end(),
                                                              [covered](const Candidate& c) {
                                                                  return c.Widget == covered;
                                                              });
            if (Usable(covered) && !shown) {
                break;  // still under another screen
            }
            _covered.pop_back();
            if (shown) {
                _focused = covered;
                break;
            }
        }
    }
    if (BackedOut(input, _backKey)) {
        for (const Candidate& candidate : candidates) {
            auto* button = dynamic_cast<Button*>(candidate.Widget);
            if (button != nullptr && button->BacksOut() && button->Click()) {
                for (Key key : {Key::Escape, Key::Back, _backKey}) {
                    input.ConsumeKeyPress(key);
                }
                input.ConsumePadPress(PadButton::B);
                return;
            }
        }
    }
    if (candidates.empty()) {
        // Play: the keys belong to the game; a screen it opens shows the focus at once.
        _shown = _shown || OpenedScreen(input) || BackedOut(input, _backKey);
        return;
    }
    // Reading order: rows from the top (y grows upwards), a row from the left.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) {
                         const glm::vec2 ca = ScreenCentre(a), cb = ScreenCentre(b);
                         if (std::abs(ca.y - cb.y) > 8.0f) {
                             return ca.y > cb.y;
                         }
                         return ca.x < cb.x;
                     });
    const auto current =
        std::find_if(candidates.begin(), candidates.end(),
                     [&](const Candidate& c) { return c.Widget == _focused.Get(); });
    const bool wasShown = _shown;
    _shown = true;
    if (current == candidates.end() || !wasShown) {
        // The first key only shows where the focus is; it presses and moves nothing.
        if (current == candidates.end()) {
            if (wasShown && Usable(_focused.Get())) {
                _covered.push_back(_focused);  // a screen opened over it
            }
            _focused = candidates.front().Widget;
        }
        return;
    }
    if (Confirmed(input)) {
        if (auto* button = dynamic_cast<Button*>(current->Widget)) {
            button->Click();
        }
        return;
    }
    const Move move = Moved(input);
    auto* slider = dynamic_cast<Slider*>(current->Widget);
    if (slider != nullptr && (move == Move::Less || move == Move::More)) {
        const float step = (slider->MaxValue() - slider->MinValue()) / 20.0f;
        slider->SetValue(slider->Value() + (move == Move::More ? step : -step));
        return;
    }
    const auto index = static_cast<std::ptrdiff_t>(current - candidates.begin());
    const auto count = static_cast<std::ptrdiff_t>(candidates.size());
    if (move == Move::Next || move == Move::More) {
        _focused = candidates[static_cast<size_t>((index + 1) % count)].Widget;
    } else if (move == Move::Previous || move == Move::Less) {
        _focused = candidates[static_cast<size_t>((index + count - 1) % count)].Widget;
    }
}

void UiNavigation::DrawFocus(IRenderer& renderer, const Selectable& widget, float scale) {
    const LayoutFrame* frame = widget.Frame();
    if (frame == nullptr) {
        return;
    }
    const UiRect rect = frame->Rect();
    // A warm frame a little outside the widget, thick enough to see on a phone held far off.
    const float thickness = std::max(3.0f, 4.0f * scale);
    const glm::vec2 min = rect.Min * scale - glm::vec2(thickness * 1.5f);
    const glm::vec2 size = rect.Size * scale + glm::vec2(thickness * 3.0f);
    const glm::vec4 color{1.0f, 0.78f, 0.25f, 0.95f};
    renderer.DrawRect(min, {size.x, thickness}, color);
    renderer.DrawRect({min.x, min.y + size.y - thickness}, {size.x, thickness}, color);
    renderer.DrawRect(min, {thickness, size.y}, color);
    renderer.DrawRect({min.x + size.x - thickness, min.y}, {thickness, size.y}, color);
}

}  // namespace Engine
