/*
 * Lets the player give each action a new key, on a panel built once in Awake and then only shown
 * or hidden. Choosing a row asks the input system to capture the next key and records the action
 * in _waiting; Update polls for that key, ends the wait and passes the key to GameControls. The
 * waiting state and the input's capture must start and stop together, so every way out goes
 * through StopWaiting. Refresh redraws the rows from the current bindings and _waiting, and Say
 * sets the message line.
 */
#include "game/ui/KeysScreen.h"

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/GameControls.h"
#include "game/ui/ScreenPanel.h"

namespace ProjectGrimhalde {

namespace {

// Canvas units of a panel at least 1280 by 960 (a one-column portrait panel is 840 wide).
constexpr int kKeysSortOrder = 30;  // over the settings screen
constexpr float kKeysRowWidth = 780.0f;
// Measured from one row's top to the next, so rows 76 high stand 8 units apart.
constexpr float kKeysRowPitch = 84.0f;
constexpr float kKeysRowHeight = 76.0f;
constexpr float kKeysRowsTop = 340.0f;
constexpr float kKeysKeyWidth = 300.0f;
constexpr float kKeysFontSize = 36.0f;
// At 840 wide, the rows of 780 keep a margin of 30 on each side.
constexpr glm::vec2 kKeysNarrowSize{840.0f, 1000.0f};

constexpr Engine::Color kKeysText{0.93f, 0.91f, 0.86f, 1.0f};
constexpr Engine::Color kKeysHint{0.78f, 0.72f, 0.64f, 1.0f};
constexpr Engine::Color kKeysPlate{0.12f, 0.07f, 0.06f, 0.92f};
constexpr Engine::Color kKeysButtonText{0.88f, 0.84f, 0.78f, 1.0f};
constexpr Engine::Color kKeysWaitingPlate{0.45f, 0.26f, 0.16f, 0.95f};  // the row waiting for a key

constexpr const char* kKeysWaiting = "Press a key";
constexpr const char* kKeysIntro = "Choose an action, then press its new key";

Engine::GameObject& PlaceFrame(Engine::GameObject& object, const glm::vec2& anchor,
                               const glm::vec2& pivot, const glm::vec2& position,
                               const glm::vec2& size) {
    object.GetComponent<Engine::LayoutFrame>()->Place(anchor, pivot, position, size);
    return object;
}

}  // namespace

void KeysScreen::Reflect(Engine::TypeBuilder<KeysScreen>& type) {
    type.Field("_openButton", &KeysScreen::_openButton)
        .Field("_clickSound", &KeysScreen::_clickSound)
        .Method("Open", &KeysScreen::Open)
        .Method("Close", &KeysScreen::Close);
}

void KeysScreen::Setup(Engine::Button* openButton, Engine::AudioSource* clickSound) {
    _openButton = openButton;
    _clickSound = clickSound;
}

// The panel is built before the open button is wired, so a click on that button finds it ready.
void KeysScreen::Awake() {
    Build();
    if (Engine::Button* open = _openButton.Get()) {
        open->OnClick().AddListener(this, &KeysScreen::Open);
    }
}

void KeysScreen::OnDisable() {
    StopWaiting();  // the input must not keep the next key for a screen that is gone
}

bool KeysScreen::IsOpen() const {
    const Engine::GameObject* panel = _panel.Get();
    return panel != nullptr && panel->ActiveSelf();
}

// The rows and the message are reset while the panel is still hidden, so it never appears with the
// wording of an earlier visit. Without a panel nothing happens, not even the click sound.
void KeysScreen::Open() {
    if (Engine::GameObject* panel = _panel.Get()) {
        PlayClick();
        StopWaiting();
        Refresh();
        Say(kKeysIntro);
        panel->SetActive(true);
    }
}

void KeysScreen::Close() {
    PlayClick();
    StopWaiting();
    if (Engine::GameObject* panel = _panel.Get()) {
        panel->SetActive(false);
    }
}

void KeysScreen::Update() {
    if (!IsOpen()) {
        return;
    }
    if (const Engine::InputSystem* input = Engine::Input::System()) {
        // Compared on every update while open, so a resized or turned screen is fitted again. A
        // change made while the panel is closed is picked up on the first update after it opens.
        if (input->ScreenSize() != glm::ivec2(_laidOutFor)) {
            _laidOutFor = input->ScreenSize();
            if (auto* canvas = _panel->GetComponent<Engine::Canvas>()) {
                FitPanelCanvas(*canvas, _laidOutFor, kKeysNarrowSize);
            }
        }
    }
    if (!_waiting) {
        return;
    }
    Engine::InputSystem* input = Engine::Input::System();
    // Without an input system there is no key, and the wait simply goes on.
    const std::optional<Engine::Key> key = input != nullptr ? input->CapturedKey() : std::nullopt;
    if (!key) {
        return;
    }
    // Copied out first, because StopWaiting empties _waiting.
    const ControlAction action = *_waiting;
    StopWaiting();
    // These two end the wait before Bind is reached, so neither can be given to an action from
    // this screen.
    if (*key == Engine::Key::Escape || *key == Engine::Key::Back) {
        Say(fmt::format("{} keeps {}", KeyBindings::ActionTitle(action),
                        KeyBindings::KeyLabel(GameControls::Current().Of(action))));
        return;
    }
    const KeyBindings::BindResult result = GameControls::Bind(action, *key);
    PlayClick();
    // StopWaiting has already redrawn the rows, but with the old key; this second pass shows the
    // outcome of Bind.
    Refresh();
    Say(result.Message);
}

// An earlier wait is ended first, so choosing another row moves the wait there. Without an input
// system no wait begins and no row is marked.
void KeysScreen::StartWaiting(ControlAction action) {
    PlayClick();
    StopWaiting();
    Engine::InputSystem* input = Engine::Input::System();
    if (input == nullptr) {
        return;
    }
    input->CaptureNextKey();
    _waiting = action;
    Refresh();
    Say(fmt::format("{}: press a key (Esc cancels)", KeyBindings::ActionTitle(action)));
}

// Does nothing when no row is waiting, so callers need not check first. _waiting is cleared before
// Refresh so that the row gets back its plain plate and its key's name.
void KeysScreen::StopWaiting() {
    if (!_waiting) {
        return;
    }
    _waiting.reset();
    if (Engine::InputSystem* input = Engine::Input::System()) {
        input->StopKeyCapture();
    }
    Refresh();
}

void KeysScreen::ResetKeys() {
    PlayClick();
    StopWaiting();
    // A default-constructed KeyBindings stands for the default keys, and it replaces the whole set
    // at once.
    GameControls::Change(KeyBindings{});
    Refresh();
    Say("Every key is back to its default");
}

// The action's number is the index into both arrays, so a new action needs a slot in each. An
// empty _waiting equals no action, which leaves every row plain.
void KeysScreen::Refresh() {
    const KeyBindings& keys = GameControls::Current();
    for (const ControlAction action : KeyBindings::Actions) {
        if (Engine::ImageWidget* plate = _plates[static_cast<int>(action)]) {
            plate->SetColor(_waiting == action ? kKeysWaitingPlate : kKeysPlate);
        }
        if (Engine::TextLabel* label = _keyLabels[static_cast<int>(action)]) {
            label->SetText(_waiting == action ? kKeysWaiting
                                              : KeyBindings::KeyLabel(keys.Of(action)));
        }
    }
}

void KeysScreen::Say(const std::string& message) {
    if (_message != nullptr) {
        _message->SetText(message);
    }
}

void KeysScreen::PlayClick() const {
    if (Engine::AudioSource* click = _clickSound.Get()) {
        click->Play();
    }
}

// Creates the panel from top to bottom and leaves it hidden until Open. The row loop also fills
// _plates and _keyLabels, which Refresh needs at the end.
void KeysScreen::Build() {
    Engine::GameObject& panel = AddScreenPanel(GetGameObject(), PanelName, "KeysBackdrop",
                                               kKeysSortOrder, {0.02f, 0.015f, 0.02f, 1.0f});
    _panel = &panel;
    // A tap beside the rows stops waiting for a key (the backdrop is the panel's first button).
    if (auto* backdrop = panel.GetComponentInChildren<Engine::Button>(true)) {
        backdrop->OnClick().AddCallable(
            this, [this] { StopWaiting(); }, Id());
    }

    AddLabel(PlaceFrame(AddInterfaceObject(panel, "KeysTitle"), {0.5f, 0.5f}, {0.5f, 0.5f},
                        {0.0f, 420.0f}, {1000.0f, 100.0f}),
             "Keys", 76.0f, {0.85f, 0.78f, 0.7f, 1.0f}, Engine::TextHorizontalAlign::Centre);

    // The y is each row's top edge, since the row's pivot is at its top: 340, then 256, then 172.
    float y = kKeysRowsTop;
    for (const ControlAction action : KeyBindings::Actions) {
        const std::string name(KeyBindings::ActionName(action));
        Engine::GameObject& row =
            PlaceFrame(AddInterfaceObject(panel, "KeyRow" + name), {0.5f, 0.5f}, {0.5f, 1.0f},
                       {0.0f, y}, {kKeysRowWidth, kKeysRowHeight});
        // The title gets 780 - 300 - 20 = 460 units, which keeps 20 clear before the key button at
        // the right edge.
        AddLabel(PlaceFrame(AddInterfaceObject(row, "KeyTitle" + name), {0.0f, 0.5f}, {0.0f, 0.5f},
                            {0.0f, 0.0f}, {kKeysRowWidth - kKeysKeyWidth - 20.0f, kKeysRowHeight}),
                 std::string(KeyBindings::ActionTitle(action)), kKeysFontSize, kKeysText,
                 Engine::TextHorizontalAlign::Left);
        Engine::TextLabel* label = nullptr;
        Engine::Button& button = AddTextButton(row, "KeyFor" + name, "", kKeysFontSize, kKeysPlate,
                                               kKeysButtonText, &label);
        PlaceFrame(button.GetGameObject(), {1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.0f},
                   {kKeysKeyWidth, kKeysRowHeight - 8.0f});
        // The action is captured by value, so each button keeps its own after the loop has moved
        // on.
        button.OnClick().AddCallable(
            this, [this, action] { StartWaiting(action); }, Id());
        _keyLabels[static_cast<int>(action)] = label;
        _plates[static_cast<int>(action)] =
            button.GetGameObject().GetComponent<Engine::ImageWidget>();
        y -= kKeysRowPitch;
    }

    // After the loop y is one pitch below the last row's top, so the message follows the number of
    // rows. With four rows y ends at 4 and the message is centred at -36, 18 units under the last
    // row.
    Engine::GameObject& message =
        PlaceFrame(AddInterfaceObject(panel, "KeysMessage"), {0.5f, 0.5f}, {0.5f, 0.5f},
                   {0.0f, y - 40.0f}, {kKeysRowWidth + 40.0f, 60.0f});
    _message =
        &AddLabel(message, kKeysIntro, 30.0f, kKeysHint, Engine::TextHorizontalAlign::Centre);

    auto& reset =
        AddTextButton(panel, "KeysResetButton", "Reset keys", 40.0f, kKeysPlate, kKeysButtonText);
    // Unlike the message, the two lower buttons do not move with the rows. With seven rows the
    // message ends at -318, just above their tops at -340, so check this spacing when adding an
    // action. Side by side, they leave 40 units between them.
    PlaceFrame(reset.GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {-200.0f, -395.0f},
               {360.0f, 110.0f});
    reset.OnClick().AddListener(this, &KeysScreen::ResetKeys);
    auto& back = AddTextButton(panel, "KeysBackButton", "Back", 44.0f, kKeysPlate, kKeysButtonText);
    PlaceFrame(back.GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {200.0f, -395.0f},
               {360.0f, 110.0f});
    back.SetBacksOut(true);  // Esc, Back and a pad's B close the screen
    back.OnClick().AddListener(this, &KeysScreen::Close);

    // Gives the key buttons their first captions, which were created empty.
    Refresh();
    panel.SetActive(false);
}

}  // namespace ProjectGrimhalde
