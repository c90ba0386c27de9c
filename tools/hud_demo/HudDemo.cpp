/*
 * Builds a touch HUD in code: a canvas object at the root, then a joystick, two round buttons, a
 * sensitivity slider and text lines as its descendants. Small helpers each create or decorate one
 * piece, and Build combines them, parents before children. The returned HudDemo holds plain
 * pointers to components living in the world, so they are usable only while those objects exist.
 * References are kept across later CreateObject and AddComponent calls, which must therefore not
 * move existing components.
 */
#include "tools/hud_demo/HudDemo.h"

#include <fmt/format.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace Engine {
namespace {

// The joystick and slider below spell out their own colours, some with the same RGB and another
// opacity, so a change here does not reach them.
const Color kPanel{0.08f, 0.08f, 0.1f, 0.55f};
const Color kRim{0.92f, 0.9f, 0.85f, 0.85f};
const Color kText{0.93f, 0.91f, 0.86f, 1.0f};

// Anchors are fractions of the parent with y pointing up: {1, 0} is its bottom right corner, {0,
// 1} its top left. Callers pass a zero size when they stretch the frame or set its anchors and
// offsets straight afterwards.
LayoutFrame& Frame(World& world, const char* name, Transform& parent, glm::vec2 anchor,
                   glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    GameObject& object = world.CreateObject(name, &parent);
    object.SetLayer(Layers::UI);
    auto& frame = object.AddComponent<LayoutFrame>();
    frame.Place(anchor, pivot, position, size);
    return frame;
}

ImageWidget& Image(LayoutFrame& frame, const char* sprite, Color color) {
    auto& image = frame.GetGameObject().AddComponent<ImageWidget>();
    image.SetSpriteName(sprite);
    image.SetColor(color);
    return image;
}

// The label gets a child object of its own that fills the parent; callers wanting a smaller area
// adjust its offsets afterwards, as the slider's title does.
TextLabel& Label(World& world, const char* name, Transform& parent, const std::string& text,
                 float size, TextHorizontalAlign align = TextHorizontalAlign::Centre) {
    LayoutFrame& frame = Frame(world, name, parent, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    frame.Stretch();
    auto& label = frame.GetGameObject().AddComponent<TextLabel>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(kText);
    label.SetAlignment(align, TextVerticalAlign::Middle);
    return label;
}

Button& RoundButton(World& world, const char* name, Transform& parent, glm::vec2 position,
                    float diameter, const char* caption) {
    LayoutFrame& frame =
        Frame(world, name, parent, {1, 0}, {0.5f, 0.5f}, position, {diameter, diameter});
    Image(frame, "Disc", kPanel);
    // The frame's own object already carries the disc image, so the ring goes on a stretched
    // child.
    LayoutFrame& rim =
        Frame(world, "Rim", frame.GetTransform(), {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rim.Stretch();
    Image(rim, "Ring", kRim);
    // The caption scales with the button: a diameter of 230 gives size 46, 170 gives 34.
    Label(world, "Caption", frame.GetTransform(), caption, diameter * 0.2f);
    auto& button = frame.GetGameObject().AddComponent<Button>();
    button.SetCircularHitArea(true);
    return button;
}

}  // namespace

HudDemo HudDemo::Build(World& world) {
    HudDemo hud;
    GameObject& canvasObject = world.CreateObject("HUD");
    canvasObject.SetLayer(Layers::UI);
    canvasObject.AddComponent<Canvas>();
    Transform& root = canvasObject.GetTransform();

    // The joystick's area: the left half. Its ring appears where the thumb lands.
    LayoutFrame& area =
        Frame(world, "MovementJoystick", root, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Replaces the zero placement above: the anchors span half the width and the full height, and
    // zero offsets leave no margin.
    area.SetAnchors({0, 0}, {0.5f, 1});
    area.SetOffsets({0, 0}, {0, 0});
    hud.Joystick = &area.GetGameObject().AddComponent<FloatingJoystick>();
    LayoutFrame& ring =
        Frame(world, "Background", area.GetTransform(), {0, 0}, {0.5f, 0.5f}, {0, 0}, {300, 300});
    Image(ring, "Disc", {0.08f, 0.08f, 0.1f, 0.35f});
    LayoutFrame& rim =
        Frame(world, "Rim", ring.GetTransform(), {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rim.Stretch();
    Image(rim, "Ring", {0.92f, 0.9f, 0.85f, 0.6f});
    LayoutFrame& knob =
        Frame(world, "Handle", ring.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {130, 130});
    Image(knob, "Disc", {0.92f, 0.9f, 0.85f, 0.7f});
    hud.Joystick->SetBackground(&ring);
    hud.Joystick->SetHandle(&knob);
    // Half the ring's size of 300, so the handle's centre can travel as far as the rim; change the
    // two together.
    hud.Joystick->SetHandleRange(150.0f);

    // Thumb-sized round buttons at the bottom right: interaction below, flashlight above it.
    hud.InteractionButton = &RoundButton(world, "InteractionButton", root, {-230, 230}, 230, "Use");
    hud.FlashlightButton = &RoundButton(world, "FlashlightButton", root, {-470, 170}, 170, "Light");

    // The look sensitivity slider at the top right.
    LayoutFrame& settings =
        Frame(world, "Sensitivity", root, {1, 1}, {1, 1}, {-80, -70}, {560, 130});
    // Raising the lower edge by 70 in the 130-high panel leaves the top 60 for the title; the
    // value label shares that strip, aligned to the other side.
    Label(world, "Title", settings.GetTransform(), "Look sensitivity", 38,
          TextHorizontalAlign::Left)
        .GetGameObject()
        .GetComponent<LayoutFrame>()
        ->SetOffsets({0, 70}, {0, 0});
    hud.SensitivityValue =
        &Label(world, "Value", settings.GetTransform(), "", 38, TextHorizontalAlign::Right);
    hud.SensitivityValue->GetGameObject().GetComponent<LayoutFrame>()->SetOffsets({0, 70}, {0, 0});
    LayoutFrame& track =
        Frame(world, "Slider", settings.GetTransform(), {0, 0}, {0, 0}, {0, 0}, {0, 0});
    track.SetAnchors({0, 0}, {1, 0});
    // A strip 44 units high, from 10 to 54 above the panel's bottom: as tall as the round handle
    // and 16 below the texts.
    track.SetOffsets({0, 10}, {0, 54});
    LayoutFrame& groove =
        Frame(world, "Track", track.GetTransform(), {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    groove.SetAnchors({0, 0.5f}, {1, 0.5f});
    // Six units either side of the track's middle line, making a groove 12 high.
    groove.SetOffsets({0, -6}, {0, 6});
    Image(groove, "", {0.92f, 0.9f, 0.85f, 0.25f});
    LayoutFrame& fill =
        Frame(world, "Fill", groove.GetTransform(), {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    fill.Stretch();
    Image(fill, "", {0.85f, 0.62f, 0.3f, 0.95f});
    LayoutFrame& handle =
        Frame(world, "Handle", track.GetTransform(), {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {44, 44});
    Image(handle, "Disc", {0.95f, 0.93f, 0.88f, 1.0f});
    // The slider sits on the track, not the groove, so its frame has the handle's full height.
    hud.Sensitivity = &track.GetGameObject().AddComponent<Slider>();
    hud.Sensitivity->SetFillFrame(&fill);
    hud.Sensitivity->SetHandleFrame(&handle);
    hud.Sensitivity->SetRange(100.0f, 800.0f);
    hud.Sensitivity->SetWholeNumbers(true);
    TextLabel* value = hud.Sensitivity != nullptr ? hud.SensitivityValue : nullptr;
    hud.Sensitivity->OnValueChanged().AddCallable(
        value, [value](float v) { value->SetText(fmt::format("{:.0f}", v)); });

    // The inventory count at the top left and the player's thought at the bottom.
    LayoutFrame& pieces = Frame(world, "Inventory", root, {0, 1}, {0, 1}, {80, -70}, {600, 60});
    Label(world, "Count", pieces.GetTransform(), "Puzzle pieces: 2 / 5", 44,
          TextHorizontalAlign::Left);
    // Centred horizontally with the pivot on the lower edge, so the line covers 60 to 130 units
    // above the bottom.
    LayoutFrame& line = Frame(world, "Monologue", root, {0.5f, 0}, {0.5f, 0}, {0, 60}, {1000, 70});
    hud.Monologue = &Label(world, "Text", line.GetTransform(), "", 42);
    return hud;
}

}  // namespace Engine
