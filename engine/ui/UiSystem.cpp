/*
 * Turns the world's canvases into a flat list of nodes in draw order, and uses that list for
 * drawing, hit-testing and keyboard focus. CollectNodes filters and sorts the outermost canvases,
 * and Walk adds their objects with the canvas and tint that apply to each. Draw reads the list
 * forwards, while FindTarget reads it backwards so that what is painted last is hit first. OnInput
 * ties each finger to a widget in _captures and sends its later events there, then lets the
 * navigation act. Nodes hold raw pointers and are gathered anew for each use, whereas captures and
 * the canvas list outlive a frame and hold handles.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <limits>

#include <spdlog/spdlog.h>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/IRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerTarget.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDrawContext.h"

namespace Engine {

UiSystem::UiSystem(World& world, InputSystem* input) : _world(world), _input(input) {}

UiSystem::~UiSystem() = default;

// The InputSystem's size wins whenever there is one; _screenSize counts only without it, and then
// holds the last value from SetScreenSize or Draw.
glm::vec2 UiSystem::ScreenSize() const {
    return _input != nullptr ? glm::vec2(_input->ScreenSize()) : _screenSize;
}

bool UiSystem::LoadDefaultFont(IRenderer& renderer, const std::string& path) {
    auto result = renderer.LoadFont(path);
    if (!result.Ok()) {
        spdlog::error("UI: cannot load the labels' font: {}", result.Error());
        return false;
    }
    // Reached only on success, so a failed load leaves the font set earlier in place.
    _font = std::move(result).Value();
    return true;
}

std::vector<UiSystem::Node> UiSystem::CollectNodes(const glm::vec2& screenSize) {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : EnabledCanvases()) {
        const GameObject& object = canvas->GetGameObject();
        if (!canvas->Enabled() || !object.ActiveInHierarchy() || object.IsDestroyPending()) {
            continue;
        }
        // A canvas inside another one is drawn as part of it.
        bool nested = false;
        for (const Transform* up = canvas->GetTransform().Parent(); up != nullptr && !nested;
             up = up->Parent()) {
            nested = up->GetGameObject().GetComponent<Canvas>() != nullptr;
        }
        if (!nested) {
            canvases.push_back(canvas);
        }
    }
    // The sort has to be stable: canvases of equal order keep their scene order. Orders 1, 0, 1
    // come out as the 0, then the first 1, then the second 1.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortOrder() < b->SortOrder();
    });
    std::vector<Node> nodes;
    for (Canvas* canvas : canvases) {
        // The size must be set before the walk, because Walk hands this canvas's size and insets
        // on to the canvases nested in it.
        canvas->SetScreenSize(screenSize, _safeInsets);
        Walk(canvas->GetGameObject(), *canvas, glm::vec4(1.0f), nodes);
    }
    return nodes;
}

// Reuses the kept list while Canvas::EnabledSetVersion() is unchanged and each listed canvas still
// exists in the scene it was listed under. Otherwise it searches the world and records the new
// version. Callers get a fresh vector of raw pointers, meant for immediate use.
std::vector<Canvas*> UiSystem::EnabledCanvases() {
    std::vector<Canvas*> canvases;
    if (_enabledCanvasesKnown && _enabledCanvasesVersion == Canvas::EnabledSetVersion()) {
        bool stale = false;
        for (const ListedCanvas& listed : _enabledCanvases) {
            Canvas* canvas = listed.canvas.Get();
            // Objects change places in the scenes' order only by moving to another scene.
            if (canvas == nullptr || &canvas->GetGameObject().GetScene() != listed.scene) {
                stale = true;
                break;
            }
            canvases.push_back(canvas);
        }
        if (!stale) {
            return canvases;
        }
        // Drops the canvases copied before the stale one was met; without this the search below
        // would list them twice.
        canvases.clear();
    }
    _enabledCanvases.clear();
    for (Canvas* canvas : _world.FindAllComponents<Canvas>()) {
        if (canvas->Enabled()) {
            _enabledCanvases.push_back({canvas, &canvas->GetGameObject().GetScene()});
            canvases.push_back(canvas);
        }
    }
    _enabledCanvasesVersion = Canvas::EnabledSetVersion();
    _enabledCanvasesKnown = true;
    return canvases;
}

void UiSystem::GiveScreenSize(const glm::vec2& screenSize) {
    for (Canvas* canvas : EnabledCanvases()) {
        canvas->SetScreenSize(screenSize, _safeInsets);
    }
}

void UiSystem::Walk(GameObject& object, Canvas& canvas, glm::vec4 tint, std::vector<Node>& nodes) {
    if (!object.ActiveInHierarchy() || object.IsDestroyPending()) {
        return;
    }
    Canvas* own = object.GetComponent<Canvas>();
    // A disabled nested canvas is passed over, and its objects are laid out by the canvas around
    // it.
    Canvas& current = own != nullptr && own->Enabled() ? *own : canvas;
    if (&current != &canvas) {
        current.SetScreenSize(canvas.ScreenSize(), canvas.SafeInsets());
    }
    for (const Selectable* selectable : object.GetComponents<Selectable>()) {
        if (selectable->Enabled()) {
            tint *= selectable->CurrentTint();
        }
    }
    // Pushed before the children, so a parent is drawn beneath them and is hit only where none of
    // them is.
    nodes.push_back({&object, &current, tint});
    for (Transform* child : object.GetTransform().Children()) {
        Walk(child->GetGameObject(), current, tint, nodes);
    }
}

// Returns the first hit from the top, whether or not it accepts the pointer, so a widget that
// refuses still shields those beneath it. `canvas` is written only on a hit.
Component* UiSystem::FindTarget(const std::vector<Node>& nodes, const glm::vec2& screenPixels,
                                Canvas** canvas) {
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
        const auto& components = node->object->Components();
        // Converted for each node, since a nested canvas may scale differently from the one around
        // it.
        const glm::vec2 point = node->canvas->ScreenToCanvas(screenPixels);
        for (auto it = components.rbegin(); it != components.rend(); ++it) {
            Component* component = it->get();
            auto* target = dynamic_cast<IPointerTarget*>(component);
            if (target != nullptr && component->Enabled() && target->HitTest(point)) {
                *canvas = node->canvas;
                return component;
            }
        }
    }
    return nullptr;
}

Component* UiSystem::HitTest(const glm::vec2& screenPixels) {
    const std::vector<Node> nodes = CollectNodes(ScreenSize());
    Canvas* canvas = nullptr;
    return FindTarget(nodes, screenPixels, &canvas);
}

void UiSystem::OnInput() {
    if (_input == nullptr) {
        return;
    }
    const glm::vec2 screenSize = ScreenSize();
    // Done on frames without a landing too, because the drags below convert positions through
    // their canvas.
    GiveScreenSize(screenSize);
    const std::vector<Touch>& touches = _input->Touches();
    // The trees are walked only for a landing finger, and before any handler of this frame runs,
    // so that every finger landing in one frame meets the same widgets.
    const bool landing = std::any_of(touches.begin(), touches.end(), [](const Touch& touch) {
        return touch.Phase == TouchPhase::Began;
    });
    const std::vector<Node> nodes = landing ? CollectNodes(screenSize) : std::vector<Node>{};

    // Fingers whose widget went away (hidden, disabled, destroyed) are let go first.
    for (auto it = _captures.begin(); it != _captures.end();) {
        Component* component = it->second.target.Get();
        const bool present = std::any_of(touches.begin(), touches.end(), [&](const Touch& touch) {
            return touch.FingerId == it->first;
        });
        // With the target or its canvas destroyed there is nobody to tell, so the capture just
        // goes.
        if (component == nullptr || it->second.canvas == nullptr) {
            it = _captures.erase(it);
            continue;
        }
        // Also covers a finger that vanished from the touches without an Ended or Canceled phase.
        // The widget gets its release at the last known position, with `false` so that it does not
        // count as a lift inside the widget.
        if (!component->IsActiveAndEnabled() || !present) {
            PointerEvent event;
            event.FingerId = it->first;
            event.Position = it->second.lastPosition;
            if (auto* target = dynamic_cast<IPointerTarget*>(component)) {
                target->OnPointerUp(event, false);
            }
            it = _captures.erase(it);
            continue;
        }
        ++it;
    }

    for (const Touch& touch : touches) {
        if (touch.Phase == TouchPhase::Began) {
            Canvas* canvas = nullptr;
            Component* component = FindTarget(nodes, touch.Position, &canvas);
            auto* target = dynamic_cast<IPointerTarget*>(component);
            // No capture is made here, so the finger's later phases find none and are ignored
            // until it lands again.
            if (target == nullptr || !target->AcceptsPointer()) {
                continue;
            }
            PointerEvent event;
            event.FingerId = touch.FingerId;
            event.ScreenPosition = touch.Position;
            event.Position = canvas->ScreenToCanvas(touch.Position);
            // Stored before the handler runs. The handles turn null if the widget or canvas is
            // destroyed later, which the checks on the following frames rely on.
            _captures[touch.FingerId] = Capture{component, canvas, event.Position};
            target->OnPointerDown(event);
            continue;
        }
        auto capture = _captures.find(touch.FingerId);
        if (capture == _captures.end()) {
            continue;
        }
        Component* component = capture->second.target.Get();
        Canvas* canvas = capture->second.canvas.Get();
        auto* target = dynamic_cast<IPointerTarget*>(component);
        if (target == nullptr || canvas == nullptr) {
            _captures.erase(capture);
            continue;
        }
        PointerEvent event;
        event.FingerId = touch.FingerId;
        event.ScreenPosition = touch.Position;
        event.Position = canvas->ScreenToCanvas(touch.Position);
        // Converting a difference like a position is right only while ScreenToCanvas is a plain
        // scaling without an offset.
        event.Delta = canvas->ScreenToCanvas(touch.DeltaPosition);
        capture->second.lastPosition = event.Position;
        if (touch.Phase == TouchPhase::Moved) {
            target->OnPointerDrag(event);
        } else if (touch.Phase == TouchPhase::Ended || touch.Phase == TouchPhase::Canceled) {
            // A finger can move and lift in the same frame. The widget gets that last movement as
            // a drag first, so its state is up to date when the release arrives.
            if (touch.DeltaPosition != glm::vec2(0.0f)) {
                target->OnPointerDrag(event);
            }
            // Handlers may have hidden or destroyed it meanwhile.
            if (capture->second.target.Get() == component) {
                const bool inside =
                    touch.Phase == TouchPhase::Ended && target->HitTest(event.Position);
                target->OnPointerUp(event, inside);
            }
            _captures.erase(touch.FingerId);
        }
    }

    if (landing) {
        _navigation.PointerLanded();
    }
    // Runs after the touch handlers, so the candidates reflect whatever those hid or opened. The
    // lambda walks the trees only if the navigation wants to act.
    _navigation.Update(*_input, [this] { return NavigationCandidates(); });
}

// Takes the highest sort order among widgets that can hold the focus, then drops those on lower
// canvases. With a pause screen at 10 and settings at 20, only the settings' widgets stay; if none
// at 20 can be focused, `top` is 10 and both sets stay. With no focusable widget at all, `top`
// remains the smallest int and nothing is dropped.
std::vector<UiNavigation::Candidate> UiSystem::NavigationCandidates() {
    std::vector<UiNavigation::Candidate> candidates;
    // A screen over another (a settings panel over the pause screen) takes the focus alone: only
    // the widgets of the highest canvas that has any the focus could rest on count.
    int top = std::numeric_limits<int>::min();
    for (const Node& node : CollectNodes(ScreenSize())) {
        for (Selectable* selectable : node.object->GetComponents<Selectable>()) {
            if (selectable->Enabled()) {
                candidates.push_back({selectable, node.canvas});
                if (node.canvas != nullptr && selectable->Navigable() &&
                    selectable->AcceptsPointer() && selectable->Interactable()) {
                    top = std::max(top, node.canvas->SortOrder());
                }
            }
        }
    }
    std::erase_if(candidates, [top](const UiNavigation::Candidate& candidate) {
        return candidate.CanvasOf != nullptr && candidate.CanvasOf->SortOrder() < top;
    });
    return candidates;
}

void UiSystem::Draw(IRenderer& renderer) {
    _sprites.CreateBuiltIns(renderer);
    const glm::vec2 target = glm::vec2(renderer.GetTargetSize());
    // Lays the canvases out for the render target, whose size may differ from the input's screen
    // size.
    const std::vector<Node> nodes = CollectNodes(target);
    for (const Node& node : nodes) {
        UiDrawContext context{renderer, _sprites, _font.get(), node.canvas->ScaleFactor(),
                              node.tint};
        // The layer is switched for this node alone and put back after it, so the next canvas
        // starts on the interface layer.
        if (node.canvas->InPicture()) {
            renderer.SetScreenLayer(ScreenLayer::Picture);
        }
        for (const auto& component : node.object->Components()) {
            const auto* graphic = dynamic_cast<const Graphic*>(component.get());
            if (graphic != nullptr && graphic->Enabled()) {
                graphic->Draw(context);
            }
        }
        if (node.canvas->InPicture()) {
            renderer.SetScreenLayer(ScreenLayer::Interface);
        }
    }
    // Drawn after all nodes so that no widget covers the frame. The search finds the canvas scale,
    // and a focused widget that is not among the drawn nodes gets no frame.
    if (const Selectable* focused = _navigation.Focused(); focused != nullptr) {
        for (const Node& node : nodes) {
            if (node.object == &focused->GetGameObject()) {
                UiNavigation::DrawFocus(renderer, *focused, node.canvas->ScaleFactor());
                break;
            }
        }
    }
    // Without an InputSystem, later hit tests use the size just drawn, replacing one given through
    // SetScreenSize.
    if (_input == nullptr) {
        _screenSize = target;
    }
}

bool UiSystem::ClickButton(std::string_view objectName) {
    GameObject* object = _world.FindObjectByName(objectName);
    Button* button = object != nullptr ? object->GetComponent<Button>() : nullptr;
    if (button == nullptr) {
        spdlog::warn("UI: no shown button named '{}' to click", objectName);
        return false;
    }
    return button->Click();
}

// An object is listed once even if several of its components qualify, as the inner loop stops at
// the first.
std::vector<GameObject*> UiSystem::DrawOrder() {
    std::vector<GameObject*> order;
    for (const Node& node : CollectNodes(ScreenSize())) {
        for (const auto& component : node.object->Components()) {
            if (dynamic_cast<const Graphic*>(component.get()) != nullptr ||
                dynamic_cast<const IPointerTarget*>(component.get()) != nullptr) {
                order.push_back(node.object);
                break;
            }
        }
    }
    return order;
}

}  // namespace Engine
