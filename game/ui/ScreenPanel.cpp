#include "game/ui/ScreenPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/LayoutFrame.h"

namespace ProjectGrimhalde {

Engine::GameObject& AddInterfaceObject(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& object = parent.GetWorld().CreateObject(name, &parent.GetTransform());
    object.SetLayer(Engine::Layers::UI);
    object.AddComponent<Engine::LayoutFrame>();
    return object;
}

Engine::GameObject& AddScreenPanel(Engine::GameObject& owner, const std::string& name,
                                   const std::string& backdropName, int sortOrder,
                                   const Engine::Color& backdrop) {
    Engine::GameObject& panel = AddInterfaceObject(owner, name);
    auto& canvas = panel.AddComponent<Engine::Canvas>();
    canvas.SetReferenceResolution({1920.0f, 1080.0f});
    canvas.SetMatchWidthOrHeight(0.5f);
    canvas.SetMinimumSize({1280.0f, 960.0f});
    canvas.SetSortOrder(sortOrder);

    Engine::GameObject& cover = AddInterfaceObject(panel, backdropName);
    cover.GetComponent<Engine::LayoutFrame>()->Stretch();
    cover.AddComponent<Engine::ImageWidget>().SetColor(backdrop);
    cover.AddComponent<Engine::Button>().SetNavigable(false);
    return panel;
}

}  // namespace ProjectGrimhalde
