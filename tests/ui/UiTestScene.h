#pragma once

#include <string>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/UiSystem.h"

namespace Engine::Testing {

/// A world with input, the UI system and one canvas on a 1920x1080 screen (one pixel per
/// canvas unit), and helpers to place widgets and move fingers.
class UiTestScene {
public:
    UiTestScene()
        : input(world.AddSystem<InputSystem>()), ui(world.AddSystem<UiSystem>(world, &input)) {
        input.SetScreenSize({1920, 1080});
        world.CreateScene("UI");
        canvas = &world.CreateObject("Canvas").AddComponent<Canvas>();
    }

    /// A frame pinned by its centre at `centre` (canvas units from the bottom-left) of `size`.
    LayoutFrame& Frame(const std::string& name, glm::vec2 centre, glm::vec2 size,
                       Transform* parent = nullptr) {
        GameObject& object =
            world.CreateObject(name, parent != nullptr ? parent : &canvas->GetTransform());
        object.SetLayer(Layers::UI);
        auto& frame = object.AddComponent<LayoutFrame>();
        frame.Place({0, 0}, {0.5f, 0.5f}, centre, size);
        if (parent != nullptr) {
            frame.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        }
        return frame;
    }

    Button& MakeButton(const std::string& name, glm::vec2 centre, glm::vec2 size,
                       Transform* parent = nullptr) {
        LayoutFrame& frame = Frame(name, centre, size, parent);
        frame.GetGameObject().AddComponent<ImageWidget>();
        return frame.GetGameObject().AddComponent<Button>();
    }

    void Down(int id, glm::vec2 at) { Touch(id, TouchPhase::Began, at); }
    void Move(int id, glm::vec2 at) { Touch(id, TouchPhase::Moved, at); }
    void Up(int id, glm::vec2 at) { Touch(id, TouchPhase::Ended, at); }
    void Touch(int id, TouchPhase phase, glm::vec2 at) {
        input.InjectTouch(id, phase, at);
        world.Step(1.0f / 60.0f);
    }
    void Tap(glm::vec2 at, int id = 0) {
        Down(id, at);
        Up(id, at);
    }

    World world;
    InputSystem& input;
    UiSystem& ui;
    Canvas* canvas = nullptr;
};

}  // namespace Engine::Testing
