/*
 * Builds a notice panel in code when the options say it has not been seen, then keeps its captions
 * in step with those options on each update. The two switches never write their own captions: they
 * pass changed options to GameOptions::Change, and Refresh reads the outcome back. The panel
 * closes through its own button or when NoticeSeen turns true by another route. IsShown ties this
 * together, since Update does nothing while it is false.
 */
#include "game/ui/FirstStartNotice.h"

#include <string>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/GameOptions.h"
#include "game/ui/ScreenPanel.h"

namespace ProjectGrimhalde {
namespace {

constexpr int kSortOrder = 15;  // over the menu, under the settings screen
constexpr Engine::Color kText{0.93f, 0.91f, 0.86f, 1.0f};
constexpr Engine::Color kButton{0.12f, 0.07f, 0.06f, 0.92f};
constexpr Engine::Color kButtonText{0.88f, 0.84f, 0.78f, 1.0f};

constexpr const char* kNotice =
    "This game has sudden loud sounds, screams and flickering, shaking pictures. If flashing "
    "images or loud noises trouble you, switch on Reduce effects: no shake, fainter noise over "
    "the picture, and the view keeps still when she catches you. Captions name the sounds.";

Engine::TextLabel& Text(Engine::GameObject& object, const char* text, float size,
                        const Engine::Color& color) {
    auto& label = object.AddComponent<Engine::TextLabel>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetWrap(true);
    label.SetAlignment(Engine::TextHorizontalAlign::Centre, Engine::TextVerticalAlign::Middle);
    return label;
}

// Switch("Captions", true) gives "Captions: on".
std::string Switch(const char* title, bool on) {
    return std::string(title) + (on ? ": on" : ": off");
}

}  // namespace

void FirstStartNotice::Reflect(Engine::TypeBuilder<FirstStartNotice>&) {}

// False before Build has run, because the handle is still empty, and false again after Close. An
// inactive parent also counts as not shown.
bool FirstStartNotice::IsShown() const {
    const Engine::GameObject* panel = _panel.Get();
    return panel != nullptr && panel->ActiveInHierarchy();
}

void FirstStartNotice::Start() {
    // Once a run at most: a player who went on past it (a script can) meets the menu alone later.
    static bool shownThisRun = false;
    // The flag is a function static, shared by every instance for the life of the process, so a
    // fresh component on a later menu visit does not build the panel again even while NoticeSeen
    // is false.
    if (!GameOptions::Current().NoticeSeen && !shownThisRun) {
        shownThisRun = true;
        Build();
    }
}

void FirstStartNotice::Update() {
    if (IsShown()) {
        if (GameOptions::Current().NoticeSeen) {
            Close();  // answered elsewhere (a script's option command)
        } else {
            Refresh();
        }
    }
}

// The y is the button's centre, measured up from the panel's centre. The caption is left empty for
// the caller to fill, through the pointer handed back in label, which is set by the time this
// returns.
Engine::Button& FirstStartNotice::AddButton(Engine::GameObject& panel, const char* name, float y,
                                            Engine::TextLabel** label) {
    Engine::GameObject& object = AddInterfaceObject(panel, name);
    object.GetComponent<Engine::LayoutFrame>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, y},
                                                      {620.0f, 100.0f});
    object.AddComponent<Engine::ImageWidget>().SetColor(kButton);
    auto& button = object.AddComponent<Engine::Button>();
    Engine::GameObject& text = AddInterfaceObject(object, std::string(name) + "Label");
    text.GetComponent<Engine::LayoutFrame>()->Stretch();
    *label = &Text(text, "", 42.0f, kButtonText);
    return button;
}

void FirstStartNotice::Build() {
    // The backdrop takes the fingers beside the notice, off the menu.
    Engine::GameObject& panel = AddScreenPanel(GetGameObject(), PanelName, "NoticeBackdrop",
                                               kSortOrder, {0.02f, 0.015f, 0.02f, 1.0f});

    Engine::GameObject& title = AddInterfaceObject(panel, "NoticeTitle");
    title.GetComponent<Engine::LayoutFrame>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 360.0f},
                                                     {1100.0f, 110.0f});
    Text(title, "Before you go in", 72.0f, {0.85f, 0.78f, 0.7f, 1.0f});
    Engine::GameObject& body = AddInterfaceObject(panel, "NoticeText");
    // Centred at 150 and 280 high, the text reaches down to 10; the first switch, centred at -60
    // and 100 high, starts at -10, which leaves 20 units between them.
    body.GetComponent<Engine::LayoutFrame>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 150.0f},
                                                    {1100.0f, 280.0f});
    Text(body, kNotice, 38.0f, kText);

    // One local serves all three AddButton calls, so each result must be stored or used before the
    // next call overwrites it.
    Engine::TextLabel* label = nullptr;
    AddButton(panel, "NoticeReduceEffectsSwitch", -60.0f, &label)
        .OnClick()
        .AddCallable(
            this,
            [] {
                // The options are read at the click, not captured when the panel is built, so a
                // change made elsewhere in between survives when the whole set is handed back.
                PlayerOptions options = GameOptions::Current();
                options.ReduceEffects = !options.ReduceEffects;
                GameOptions::Change(options);
            },
            Id());
    _reduceEffectsText = label;
    AddButton(panel, "NoticeCaptionsSwitch", -180.0f, &label)
        .OnClick()
        .AddCallable(
            this,
            [] {
                PlayerOptions options = GameOptions::Current();
                options.Captions = !options.Captions;
                GameOptions::Change(options);
            },
            Id());
    _captionsText = label;
    Engine::Button& go = AddButton(panel, "NoticeContinueButton", -330.0f, &label);
    label->SetText("Continue");
    go.SetBacksOut(true);
    go.OnClick().AddCallable(
        this,
        [this] {
            PlayerOptions options = GameOptions::Current();
            options.NoticeSeen = true;
            GameOptions::Change(options);
            // Closing here hides the panel at once; otherwise it would stay until the next Update
            // noticed NoticeSeen.
            Close();
        },
        Id());
    _panel = &panel;
    // Fills the two switch captions, which AddButton left empty, so they are right before the
    // first Update.
    Refresh();
}

// Runs on every update while the notice shows, so each caption is compared first and SetText is
// called only when the wording has changed.
void FirstStartNotice::Refresh() {
    const PlayerOptions& options = GameOptions::Current();
    if (Engine::TextLabel* text = _reduceEffectsText.Get()) {
        if (const std::string shown = Switch("Reduce effects", options.ReduceEffects);
            text->Text() != shown) {
            text->SetText(shown);
        }
    }
    if (Engine::TextLabel* text = _captionsText.Get()) {
        if (const std::string shown = Switch("Captions", options.Captions); text->Text() != shown) {
            text->SetText(shown);
        }
    }
}

// The panel is switched off, not destroyed, so the handles keep their objects and a second call
// does no harm.
void FirstStartNotice::Close() {
    if (Engine::GameObject* panel = _panel.Get()) {
        panel->SetActive(false);
    }
}

}  // namespace ProjectGrimhalde
