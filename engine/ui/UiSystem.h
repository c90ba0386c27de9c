#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Handle.h"
#include "engine/core/IFrameSystem.h"
#include "engine/ui/UiNavigation.h"
#include "engine/ui/UiSpriteLibrary.h"

namespace Engine {

class Button;
class Canvas;
class Component;
class Font;
class GameObject;
class IRenderer;
class InputSystem;
class Scene;
class Selectable;
class World;

/// Lays out, hit-tests and draws the widgets of every canvas in the world's open scenes.
///
/// Each frame, in OnInput (after the InputSystem, so add that system first), the touches of
/// the InputSystem reach the widgets: a landing finger goes to the topmost IPointerTarget under
/// it (the last one in draw order whose HitTest holds); if that one does not accept it (a
/// button that is not interactable) nobody gets it. The finger then stays with that widget
/// until it lifts. Nothing here reads scaled time, so the interface works at time scale 0.
/// Every frame each enabled canvas gets the screen size; the widget trees are walked only on a
/// frame where a finger lands, so frames without one cost next to nothing. The canvases are
/// not searched for each frame: the list is kept until a canvas is enabled, disabled or moved
/// to another scene.
///
/// Draw order: canvases by sort order, then each canvas's objects depth first in hierarchy
/// order (a parent before its children), each object's graphics in component order. Inactive
/// objects and disabled components are skipped with their subtrees / themselves.
///
/// The app calls Draw after the 3D scene and before IRenderer::EndFrame.
class UiSystem final : public IFrameSystem {
public:
    /// `input` may be null (no touches reach the widgets; tests and tools drive them directly).
    explicit UiSystem(World& world, InputSystem* input = nullptr);
    ~UiSystem() override;

    void OnInput() override;
    /// Draws every canvas with `renderer`, laid out for its target size.
    void Draw(IRenderer& renderer);

    /// The screen size used for layout and hit tests when there is no InputSystem.
    void SetScreenSize(const glm::vec2& pixels) { _screenSize = pixels; }
    /// Pixels from the left, top, right and bottom edges the widgets keep clear of (a phone's
    /// notch, rounded corners, a gesture bar); pictures covering the rest still reach the edges.
    void SetSafeArea(const glm::vec4& insets) { _safeInsets = insets; }
    const glm::vec4& SafeArea() const { return _safeInsets; }
    glm::vec2 ScreenSize() const;

    void SetDefaultFont(std::shared_ptr<Font> font) { _font = std::move(font); }
    /// Loads the labels' font with `renderer`; false (logged) when it cannot be read.
    bool LoadDefaultFont(IRenderer& renderer, const std::string& path);
    Font* DefaultFont() const { return _font.get(); }
    UiSpriteLibrary& Sprites() { return _sprites; }

    /// The component that would take a finger landing at `screenPixels` (an IPointerTarget,
    /// interactable or not), or nullptr.
    Component* HitTest(const glm::vec2& screenPixels);
    /// Clicks the button on the active object named `objectName`, as a finger would; false when
    /// there is no such button or it is hidden or not interactable.
    bool ClickButton(std::string_view objectName);
    /// Objects with graphics or pointer targets, in draw order (for tests and tools).
    std::vector<GameObject*> DrawOrder();
    /// The widget keys and a controller work, while its focus frame shows (see UiNavigation).
    Selectable* FocusedWidget() const { return _navigation.Focused(); }
    /// A key that backs out of the topmost screen as Esc does (see UiNavigation::SetBackKey).
    void SetBackKey(Key key) { _navigation.SetBackKey(key); }

private:
    struct Node {
        GameObject* object;
        Canvas* canvas;
        glm::vec4 tint;
    };
    struct Capture {
        Handle<Component> target;
        Handle<Canvas> canvas;
        glm::vec2 lastPosition;  // canvas units
    };

    std::vector<Node> CollectNodes(const glm::vec2& screenSize);
    /// The enabled canvases on active objects in scene order, from a list searched again only
    /// after some canvas was enabled or disabled or moved to another scene.
    std::vector<Canvas*> EnabledCanvases();
    void GiveScreenSize(const glm::vec2& screenSize);
    void Walk(GameObject& object, Canvas& canvas, glm::vec4 tint, std::vector<Node>& nodes);
    Component* FindTarget(const std::vector<Node>& nodes, const glm::vec2& screenPixels,
                          Canvas** canvas);

    std::vector<UiNavigation::Candidate> NavigationCandidates();

    World& _world;
    InputSystem* _input;
    UiNavigation _navigation;
    glm::vec2 _screenSize{1280.0f, 720.0f};
    glm::vec4 _safeInsets{0.0f};
    std::shared_ptr<Font> _font;
    UiSpriteLibrary _sprites;
    std::map<int, Capture> _captures;  // by finger id
    struct ListedCanvas {
        Handle<Canvas> canvas;
        const Scene* scene;
    };
    std::vector<ListedCanvas> _enabledCanvases;
    std::uint64_t _enabledCanvasesVersion = 0;
    bool _enabledCanvasesKnown = false;
};

}  // namespace Engine
