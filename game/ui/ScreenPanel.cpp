/*
 * Builds interface objects in code for the game's screens, from a bare object with a layout frame
 * up to captioned buttons and a whole panel with its own canvas and backdrop. The larger helpers
 * are made from AddInterfaceObject, so their objects share the UI layer. FitPanelCanvas later
 * switches a panel's canvas between the usual sizing and a one-column sizing, and can be called
 * again whenever the screen changes.
 */
#include "game/ui/ScreenPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/TextLabel.h"

namespace ProjectGrimhalde {

namespace {

constexpr glm::vec2 kPanelReference{1920.0f, 1080.0f};
constexpr glm::vec2 kPanelMinimum{1280.0f, 960.0f};

}  // namespace

Engine::GameObject& AddInterfaceObject(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& object = parent.GetWorld().CreateObject(name, &parent.GetTransform());
    object.SetLayer(Engine::Layers::UI);
    // The other helpers fetch this frame and use it without a null check, so it has to be added
    // here.
    object.AddComponent<Engine::LayoutFrame>();
    return object;
}

Engine::TextLabel& AddLabel(Engine::GameObject& object, const std::string& text, float size,
                            const Engine::Color& color, Engine::TextHorizontalAlign align) {
    auto& label = object.AddComponent<Engine::TextLabel>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetAlignment(align, Engine::TextVerticalAlign::Middle);
    return label;
}

Engine::Button& AddTextButton(Engine::GameObject& parent, const std::string& name,
                              const std::string& text, float size, const Engine::Color& plate,
                              const Engine::Color& textColor, Engine::TextLabel** caption) {
    Engine::GameObject& object = AddInterfaceObject(parent, name);
    object.AddComponent<Engine::ImageWidget>().SetColor(plate);
    auto& button = object.AddComponent<Engine::Button>();
    Engine::GameObject& label = AddInterfaceObject(object, name + "Label");
    // The caption fills the plate, so it stays centred whatever size the caller later gives the
    // button.
    label.GetComponent<Engine::LayoutFrame>()->Stretch();
    Engine::TextLabel& added =
        AddLabel(label, text, size, textColor, Engine::TextHorizontalAlign::Centre);
    if (caption != nullptr) {
        *caption = &added;
    }
    return button;
}

Engine::GameObject& AddScreenPanel(Engine::GameObject& owner, const std::string& name,
                                   const std::string& backdropName, int sortOrder,
                                   const Engine::Color& backdrop) {
    Engine::GameObject& panel = AddInterfaceObject(owner, name);
    auto& canvas = panel.AddComponent<Engine::Canvas>();
    canvas.SetReferenceResolution(kPanelReference);
    canvas.SetMatchWidthOrHeight(0.5f);
    canvas.SetMinimumSize(kPanelMinimum);
    canvas.SetSortOrder(sortOrder);

    Engine::GameObject& cover = AddInterfaceObject(panel, backdropName);
    cover.GetComponent<Engine::LayoutFrame>()->Stretch();
    cover.AddComponent<Engine::ImageWidget>().SetColor(backdrop);
    cover.AddComponent<Engine::Button>().SetNavigable(false);
    return panel;
}

bool FitPanelCanvas(Engine::Canvas& canvas, const glm::vec2& pixels, const glm::vec2& narrowSize) {
    const glm::vec4& insets = canvas.SafeInsets();  // left, top, right, bottom
    const glm::vec2 usable{pixels.x - insets.x - insets.z, pixels.y - insets.y - insets.w};
    float width = 0.0f;  // of the one-column canvas: the narrowest the content fits on
    if (pixels.y > pixels.x && usable.x > 0.0f && usable.y > 0.0f) {
        // Each term is the canvas width at which one side of the content just fills the usable
        // area. For content of 760 by 1726 on 1080 by 2400 pixels without insets, the width needs
        // 760 and the height 1726 * 1080 / 2400, about 777, so 777 wins. On 1080 by 1440 the
        // height needs about 1295, which is over 1280, and the usual canvas stays.
        width = std::max(narrowSize.x * pixels.x / usable.x, narrowSize.y * pixels.x / usable.y);
    }
    // One column only where it reads larger than two on the usual canvas.
    const bool narrow = width > 0.0f && width < kPanelMinimum.x;
    // Both settings are written on either path, so a screen turned back to landscape gets its
    // usual canvas again.
    canvas.SetMatchWidthOrHeight(narrow ? 1.0f : 0.5f);
    canvas.SetMinimumSize(narrow ? glm::vec2{width, kPanelMinimum.y} : kPanelMinimum);
    return narrow;
}

}  // namespace ProjectGrimhalde
