/*
 * Builds the settings panel once, then keeps its controls and the stored options in step. A
 * control's callback changes the options through ChangeOptions, and Refresh runs the other way,
 * asking the rows to show the current values. Update compares revision numbers to notice changes
 * made elsewhere, lays the panel out again when the screen or its insets change, and writes slider
 * changes once they have rested. The look sensitivity goes round the options, to the pause
 * screen's slider or to the save record. Build has to run before the rest, because the other
 * methods work on the panel, columns and rows it makes.
 */
#include "game/ui/SettingsScreen.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/GameOptions.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/ui/KeysScreen.h"
#include "game/ui/ScreenPanel.h"

namespace ProjectGrimhalde {

namespace {

// The layout, in canvas units of a canvas at least 1280 by 960 (as the other screens'): two
// columns of rows about the middle, the title above and Keys and Back below; on a portrait
// screen tall enough, the columns one above the other on a narrower canvas, which reads larger.
constexpr int kSortOrder = 20;  // over the pause screen
constexpr float kWidestColumn = 700.0f;
constexpr float kNarrowestColumn = 560.0f;
constexpr float kColumnGap = 60.0f;
constexpr float kMargin = 30.0f;
constexpr int kRowsPerColumn = 8;
// The pitch is 8 units more than the row height, which leaves that gap between neighbouring rows.
constexpr float kRowPitch = 86.0f;
constexpr float kRowHeight = 78.0f;
// Measured up from the canvas's middle. Eight rows of 86 take 688 units, from 350 down to -338,
// and the bottom buttons, 110 high about -395, begin at -340. Changing the pitch, the row count or
// the bottom position means checking this sum again.
constexpr float kColumnsTop = 350.0f;
constexpr float kTitleY = 420.0f;
constexpr float kTitleToColumns = 60.0f;  // from the title's middle to the rows
constexpr float kTitleHeight = 100.0f;
constexpr float kTitleGap = 20.0f;  // between a row's title and its control
constexpr float kControlWidth = 270.0f;
constexpr float kFontSize = 34.0f;
// Keys and Back side by side below the columns.
constexpr float kBottomY = -395.0f;
constexpr float kBottomButtonX = 220.0f;
constexpr glm::vec2 kBottomButtonSize{400.0f, 110.0f};
constexpr float kColumnsToBottom = 75.0f;  // from the rows to the buttons' middle
// One column: the title, sixteen rows and the buttons, with a margin.
constexpr float kOneColumnWidth = kWidestColumn + 2.0f * kMargin;
// The sum is 100 + 60 + 1376 + 75 + 55 + 60 = 1726 units, and with the width of 760 it is the
// content size LayOut hands to FitPanelCanvas.
constexpr float kOneColumnHeight = kTitleHeight + kTitleToColumns + 2 * kRowsPerColumn * kRowPitch +
                                   kColumnsToBottom + kBottomButtonSize.y * 0.5f + 2.0f * kMargin;

constexpr Engine::Color kText{0.93f, 0.91f, 0.86f, 1.0f};
constexpr Engine::Color kButton{0.12f, 0.07f, 0.06f, 0.92f};
constexpr Engine::Color kButtonText{0.88f, 0.84f, 0.78f, 1.0f};
constexpr Engine::Color kTrack{0.92f, 0.9f, 0.85f, 0.25f};
constexpr Engine::Color kFill{0.78f, 0.55f, 0.38f, 0.9f};
constexpr Engine::Color kHandle{0.92f, 0.9f, 0.85f, 0.95f};

// AddStep's text lookup uses TextSize as the index. If TextSizeSteps grows, a name must be added
// here too, or the new entry is null and no string can be made from it.
const char* const kTextSizeNames[PlayerOptions::TextSizeSteps] = {"Normal", "Large", "Largest"};

// The render quality's steps: automatic, then fixed scales from the sharpest.
constexpr float kRenderQualities[] = {0.0f, 1.0f, 0.75f, 0.5f};

// Steps through 0, 1, 0.75, 0.5 and back to 0. The exact comparison works because these four
// values have exact float forms, so a value set from this table is found again.
float NextRenderQuality(float current) {
    constexpr std::size_t count = std::size(kRenderQualities);
    for (std::size_t i = 0; i < count; ++i) {
        if (current == kRenderQualities[i]) {
            return kRenderQualities[(i + 1) % count];
        }
    }
    return kRenderQualities[0];  // a scale of the file's own goes back to automatic
}

// A scale between the fixed steps still gets a readable name: 0.75 gives "75%" and 0.6 gives
// "60%", while zero and below read as automatic.
std::string RenderQualityName(float quality) {
    if (quality <= 0.0f) {
        return "Automatic";
    }
    return quality >= 1.0f ? "Full" : fmt::format("{:.0f}%", quality * 100.0f);
}

Engine::GameObject& AddWidget(Engine::GameObject& parent, const std::string& name) {
    return AddInterfaceObject(parent, name);
}

Engine::TextLabel& AddText(Engine::GameObject& object, const std::string& text, float size,
                           const Engine::Color& color, Engine::TextHorizontalAlign align) {
    return AddLabel(object, text, size, color, align);
}

// The option has three states: on, off and not chosen. The first click on the row's switch stores
// the opposite of what this returns, and from then on the machine no longer decides.
bool MouseLookOf(const PlayerOptions& options) {
    if (options.MouseLook) {
        return *options.MouseLook;
    }
    // Not chosen yet: as the mouse-look itself decides, by the machine.
    const Engine::InputSystem* input = Engine::Input::System();
    return input != nullptr && input->HasMouse() && !input->HasTouchScreen();
}

}  // namespace

void SettingsScreen::Reflect(Engine::TypeBuilder<SettingsScreen>& type) {
    type.Field("_openButton", &SettingsScreen::_openButton)
        .Field("_shownWith", &SettingsScreen::_shownWith)
        .Field("_sensitivitySlider", &SettingsScreen::_sensitivitySlider)
        .Field("_clickSound", &SettingsScreen::_clickSound)
        .Method("Open", &SettingsScreen::Open)
        .Method("Close", &SettingsScreen::Close);
}

// Awake attaches the open button's listener once, and Build takes the sensitivity range from the
// slider, so handles set after that would miss both.
void SettingsScreen::Setup(Engine::Button* openButton, Engine::Slider* sensitivitySlider) {
    _openButton = openButton;
    _sensitivitySlider = sensitivitySlider;
}

void SettingsScreen::Awake() {
    Build();
    if (Engine::Button* open = _openButton.Get()) {
        open->OnClick().AddListener(this, &SettingsScreen::Open);
    }
}

// A slider change may still be waiting for its rest period when the scene goes away, and this
// writes it.
void SettingsScreen::OnDestroy() {
    SaveNow();
}

bool SettingsScreen::IsOpen() const {
    const Engine::GameObject* panel = _panel.Get();
    return panel != nullptr && panel->ActiveSelf();
}

// The rows are refreshed before the panel appears, so it never opens on old values. Update does no
// layout while the screen is closed, so a resize made in the meantime is caught here.
void SettingsScreen::Open() {
    if (Engine::GameObject* panel = _panel.Get()) {
        Refresh();
        panel->SetActive(true);
        LayOutIfMoved();
    }
}

void SettingsScreen::LayOutIfMoved() {
    const Engine::InputSystem* input = Engine::Input::System();
    const Engine::GameObject* panel = _panel.Get();
    const auto* canvas = panel != nullptr ? panel->GetComponent<Engine::Canvas>() : nullptr;
    if (input == nullptr || canvas == nullptr) {
        return;
    }
    const glm::vec2 pixels(input->ScreenSize());
    // The insets are compared as well as the size, since the safe area can change while the pixel
    // size stays the same. LayOut records both, so an unchanged screen costs only this comparison.
    if (pixels != _laidOutFor || canvas->SafeInsets() != _laidOutInsets) {
        LayOut(pixels);
    }
}

void SettingsScreen::Close() {
    PlayClick();
    SaveNow();
    if (Engine::GameObject* panel = _panel.Get()) {
        panel->SetActive(false);
    }
}

void SettingsScreen::Update() {
    // The menu's button goes with the menu's others (the entrance hides them).
    if (Engine::Button* open = _openButton.Get(); open != nullptr && _shownWith.Get() != nullptr) {
        // The open button is also hidden while this screen is up, and returns when it closes.
        // Without a `_shownWith` object the button's visibility is left alone.
        const bool shown = _shownWith->ActiveSelf() && !IsOpen();
        if (open->GetGameObject().ActiveSelf() != shown) {
            open->GetGameObject().SetActive(shown);
        }
    }
    if (!IsOpen()) {
        return;
    }
    LayOutIfMoved();
    // ChangeOptions records the revision it causes, so a change made by a row here does not come
    // back as a full refresh.
    if (GameOptions::Revision() != _shownRevision) {
        Refresh();  // changed elsewhere: the window's F11, a script's `option`
    }
    // The counter moves only while something is unsaved, and a further slider change sets it back
    // to zero. A drag is therefore written on the twentieth update after its last change, not once
    // for each value it passes.
    if ((_optionsDirty || _progressDirty) && ++_framesSinceChange >= SaveAfterFrames) {
        SaveNow();
    }
}

void SettingsScreen::SaveNow() {
    // Options and progress go to different places, so each has its own flag, and moving a volume
    // slider does not also write the player's save.
    if (_optionsDirty) {
        GameOptions::Save();
        _optionsDirty = false;
    }
    if (_progressDirty) {
        if (SaveLoadSystem* saves = SaveLoadSystem::Instance()) {
            saves->Save();
        }
        _progressDirty = false;
    }
}

void SettingsScreen::PlayClick() const {
    if (Engine::AudioSource* click = _clickSound.Get()) {
        click->Play();
    }
}

// Works on a copy of the current options and hands the whole copy back, so the fields `change`
// leaves alone keep their values. With `save` false the write is put off and the rest period
// starts again.
void SettingsScreen::ChangeOptions(const std::function<void(PlayerOptions&)>& change, bool save) {
    if (_refreshing) {
        return;  // showing a value is no change
    }
    PlayerOptions options = GameOptions::Current();
    change(options);
    GameOptions::Change(options, save);
    _shownRevision = GameOptions::Revision();
    if (!save) {
        _optionsDirty = true;
        _framesSinceChange = 0;
    }
}

void SettingsScreen::Refresh() {
    // While this is set, ChangeOptions and the slider callbacks ignore what they are told, so
    // putting values into the controls cannot be taken for the player's input.
    _refreshing = true;
    for (const Row& row : _rows) {
        row.Refresh();
    }
    _refreshing = false;
    _shownRevision = GameOptions::Revision();
}

void SettingsScreen::Build() {
    // The backdrop takes the fingers between the rows.
    Engine::GameObject& panel = AddScreenPanel(GetGameObject(), PanelName, "SettingsBackdrop",
                                               kSortOrder, {0.02f, 0.015f, 0.02f, 1.0f});

    Engine::GameObject& title = AddWidget(panel, "SettingsTitle");
    title.GetComponent<Engine::LayoutFrame>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 420.0f},
                                                     {1000.0f, 100.0f});
    AddText(title, "Settings", 76.0f, {0.85f, 0.78f, 0.7f, 1.0f},
            Engine::TextHorizontalAlign::Centre);

    _title = title.GetComponent<Engine::LayoutFrame>();
    for (int column = 0; column < Columns; ++column) {
        Engine::GameObject& frame = AddWidget(panel, fmt::format("SettingsColumn{}", column + 1));
        _columns.push_back(&frame);
        _rowsInColumn.push_back(0);
    }
    _panel = &panel;

    // Sound and looking.
    AddOptionSlider(0, "MasterVolume", "Volume", &PlayerOptions::MasterVolume, 0.0f, 1.0f);
    AddOptionSlider(0, "AmbienceVolume", "Ambience", &PlayerOptions::AmbienceVolume, 0.0f, 1.0f);
    AddOptionSlider(0, "EffectsVolume", "Effects", &PlayerOptions::EffectsVolume, 0.0f, 1.0f);
    AddOptionSlider(0, "VoiceVolume", "Her voice", &PlayerOptions::VoiceVolume, 0.0f, 1.0f);
    const Engine::Slider* pauseSlider = _sensitivitySlider.Get();
    // The range follows the pause screen's slider if there is one, so both controls cover the same
    // values; otherwise it is 100 to 1000. Reading tries that slider first, then the save record,
    // and falls back to 400.
    AddSlider(
        0, "LookSensitivity", "Look sensitivity", pauseSlider ? pauseSlider->MinValue() : 100.0f,
        pauseSlider ? pauseSlider->MaxValue() : 1000.0f, true,
        [this] {
            if (const Engine::Slider* slider = _sensitivitySlider.Get()) {
                return slider->Value();
            }
            SaveLoadSystem* saves = SaveLoadSystem::Instance();
            return saves != nullptr && saves->HasRecord()
                       ? saves->SavableData().ViewingSensivitySliderValue
                       : 400.0f;
        },
        [this](float value) {
            if (Engine::Slider* slider = _sensitivitySlider.Get()) {
                // `_progressDirty` stays unset on this path, because the other slider looks after
                // the saving.
                slider->SetValue(value);  // the pause screen's slider saves as it always does
                return;
            }
            // Without a record there is nowhere to keep the value, so nothing is marked for
            // writing.
            if (SaveLoadSystem* saves = SaveLoadSystem::Instance(); saves && saves->HasRecord()) {
                saves->SavableData().ViewingSensivitySliderValue = value;
                _progressDirty = true;
                _framesSinceChange = 0;
            }
        });
    AddSwitch(
        0, "InvertLook", "Invert look", [](const PlayerOptions& o) { return o.InvertLook; },
        [](PlayerOptions& o, bool on) { o.InvertLook = on; });
    AddSwitch(0, "MouseLook", "Mouse look", MouseLookOf,
              [](PlayerOptions& o, bool on) { o.MouseLook = on; });
    AddSwitch(
        0, "Captions", "Captions", [](const PlayerOptions& o) { return o.Captions; },
        [](PlayerOptions& o, bool on) { o.Captions = on; });

    // Picture and play.
    AddOptionSlider(1, "Brightness", "Brightness", &PlayerOptions::Brightness,
                    PlayerOptions::MinBrightness, PlayerOptions::MaxBrightness);
    AddOptionSlider(1, "FieldOfView", "Field of view", &PlayerOptions::FieldOfView,
                    PlayerOptions::MinFieldOfView, PlayerOptions::MaxFieldOfView);
    AddStep(
        1, "TextSize", "Text size",
        [](PlayerOptions& o) { o.TextSize = (o.TextSize + 1) % PlayerOptions::TextSizeSteps; },
        [](const PlayerOptions& o) { return std::string(kTextSizeNames[o.TextSize]); });
    AddStep(
        1, "RenderQuality", "Render quality",
        [](PlayerOptions& o) { o.RenderQuality = NextRenderQuality(o.RenderQuality); },
        [](const PlayerOptions& o) { return RenderQualityName(o.RenderQuality); });
    AddSwitch(
        1, "ReduceEffects", "Reduce effects",
        [](const PlayerOptions& o) { return o.ReduceEffects; },
        [](PlayerOptions& o, bool on) { o.ReduceEffects = on; });
    AddSwitch(
        1, "BatterySaver", "Battery saver", [](const PlayerOptions& o) { return o.BatterySaver; },
        [](PlayerOptions& o, bool on) { o.BatterySaver = on; });
    AddSwitch(
        1, "LeftHanded", "Left-handed", [](const PlayerOptions& o) { return o.LeftHanded; },
        [](PlayerOptions& o, bool on) { o.LeftHanded = on; });
    AddSwitch(
        1, "StoryMode", "Story mode", [](const PlayerOptions& o) { return o.StoryMode; },
        [](PlayerOptions& o, bool on) { o.StoryMode = on; });

    auto& backButton = AddTextButton(panel, BackButtonName, "Back", 44.0f, kButton, kButtonText);
    _backFrame = backButton.GetGameObject().GetComponent<Engine::LayoutFrame>();
    backButton.SetBacksOut(true);  // Esc, Back and a pad's B close the screen
    backButton.OnClick().AddListener(this, &SettingsScreen::Close);
    _backButton = &backButton;
    // The rows above were added with `_bottomControls` at zero, so their controls simply went to
    // the end. From here the count holds Back, and soon Keys, behind any row added later.
    _controls.push_back(&backButton);
    _bottomControls = 1;
    AddKeysScreen(panel);

    // There may be no screen size yet, so zero asks for the two-column default. It is also
    // recorded as the last layout, so the first Open on a real screen sees a difference and lays
    // out properly.
    LayOut({0.0f, 0.0f});
    // The switch and step buttons were made with empty captions, and this gives them their first
    // text.
    Refresh();
    panel.SetActive(false);
}

void SettingsScreen::LayOut(const glm::vec2& pixels) {
    Engine::GameObject* panel = _panel.Get();
    auto* canvas = panel != nullptr ? panel->GetComponent<Engine::Canvas>() : nullptr;
    if (canvas == nullptr) {
        return;
    }
    _laidOutFor = pixels;
    _laidOutInsets = canvas->SafeInsets();
    // This must come before the width is worked out, because it changes the canvas's match and
    // minimum size, which the scale below depends on.
    _oneColumn =
        pixels.x > 0.0f && FitPanelCanvas(*canvas, pixels, {kOneColumnWidth, kOneColumnHeight});
    // The canvas's width in units, less the insets: what the columns may fill.
    float width = canvas->MinimumSize().x;
    if (pixels.x > 0.0f) {
        const float scale = Engine::Canvas::ScaleFactorFor(canvas->ReferenceResolution(),
                                                           canvas->MatchWidthOrHeight(), pixels,
                                                           canvas->MinimumSize());
        // Pixels divided by the scale give canvas units. With 1920 pixels, insets of 60 on both
        // sides and a scale of 1.5, the columns may fill 1800 / 1.5 = 1200 units.
        width = (pixels.x - _laidOutInsets.x - _laidOutInsets.z) / scale;
    }
    const auto place = [](Engine::LayoutFrame* frame, const glm::vec2& at, const glm::vec2& size,
                          const glm::vec2& pivot = {0.5f, 0.5f}) {
        frame->Place({0.5f, 0.5f}, pivot, at, size);
    };
    const float rows = kRowsPerColumn * kRowPitch;
    if (_oneColumn) {
        const float column = std::min(kWidestColumn, width - 2.0f * kMargin);
        // Positions count from the canvas's middle, so the content of 1726 starts at 863 and, less
        // the margin, at 833. The title's middle is then 783, the first column starts at 723 and
        // the second at 35, and the buttons sit at -728.
        const float top = kOneColumnHeight * 0.5f - kMargin;
        const float titleY = top - kTitleHeight * 0.5f;
        const float columnsTop = titleY - kTitleToColumns;
        place(_title, {0.0f, titleY}, {column, kTitleHeight});
        for (int index = 0; index < Columns; ++index) {
            // The pivot is at the top centre, so the position names the column's upper edge and
            // the second column begins exactly where the first one's eight rows end.
            place(_columns[static_cast<size_t>(index)]->GetComponent<Engine::LayoutFrame>(),
                  {0.0f, columnsTop - rows * static_cast<float>(index)}, {column, rows},
                  {0.5f, 1.0f});
        }
        const float bottomY = columnsTop - rows * Columns - kColumnsToBottom;
        // In a column of 700 the buttons get (700 - 60) / 2 = 320 units each, centred 190 either
        // side of the middle, so their outer edges line up with the column's at 350.
        const float button = std::min(kBottomButtonSize.x, (column - kColumnGap) * 0.5f);
        const float buttonX = (button + kColumnGap) * 0.5f;
        place(_keysFrame, {-buttonX, bottomY}, {button, kBottomButtonSize.y});
        place(_backFrame, {buttonX, bottomY}, {button, kBottomButtonSize.y});
        return;
    }
    // On the smallest canvas, 1280 wide without insets, this gives (1280 - 60 - 60) / 2 = 580. The
    // columns' centres are then at -320 and 320, and 30 units stay free at each side. At 1600 the
    // result of 740 is held to 700.
    const float column =
        std::clamp((width - kColumnGap - 2.0f * kMargin) * 0.5f, kNarrowestColumn, kWidestColumn);
    place(_title, {0.0f, kTitleY}, {1000.0f, kTitleHeight});
    for (int index = 0; index < Columns; ++index) {
        const float x = (index == 0 ? -1.0f : 1.0f) * (column + kColumnGap) * 0.5f;
        place(_columns[static_cast<size_t>(index)]->GetComponent<Engine::LayoutFrame>(),
              {x, kColumnsTop}, {column, rows}, {0.5f, 1.0f});
    }
    place(_keysFrame, {-kBottomButtonX, kBottomY}, kBottomButtonSize);
    place(_backFrame, {kBottomButtonX, kBottomY}, kBottomButtonSize);
}

// Must run after Back has joined `_controls`, since the insertion point is the place before the
// last entry. The keys screen hangs from this component's object and not from the panel, so hiding
// the panel does not deactivate it.
void SettingsScreen::AddKeysScreen(Engine::GameObject& panel) {
    auto& open = AddTextButton(panel, KeysButtonName, "Keys", 44.0f, kButton, kButtonText);
    _keysFrame = open.GetGameObject().GetComponent<Engine::LayoutFrame>();
    _controls.insert(_controls.end() - 1, &open);  // before Back, as it reads
    ++_bottomControls;
    _keysButton = &open;
    // Inactive until wired, so that it builds itself with its button known.
    Engine::GameObject& keys = AddWidget(GetGameObject(), "KeysScreen");
    keys.SetActive(false);
    auto& screen = keys.AddComponent<KeysScreen>();
    screen.Setup(&open, _clickSound.Get());
    keys.SetActive(true);
    _keysScreen = &screen;
}

Engine::GameObject& SettingsScreen::AddRowObject(int column, const std::string& name,
                                                 const std::string& title) {
    Engine::GameObject& row = AddWidget(*_columns.at(column), "Settings" + name + "Row");
    // The count before the increase is the new row's place: the third row gets index 2 and hangs
    // 172 units below the column's top. A column outside 0 and 1 throws from at().
    const int index = _rowsInColumn.at(column)++;
    // As wide as its column, the title up to the control, whatever width the layout gives.
    auto* rowFrame = row.GetComponent<Engine::LayoutFrame>();
    // With anchors at both top corners and a width delta of zero, the row follows its column's
    // width, so LayOut can resize the columns without visiting the rows.
    rowFrame->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rowFrame->SetPivot({0.5f, 1.0f});
    rowFrame->SetAnchoredPosition({0.0f, -kRowPitch * static_cast<float>(index)});
    rowFrame->SetSizeDelta({0.0f, kRowHeight});
    Engine::GameObject& label = AddWidget(row, "Settings" + name + "Title");
    auto* labelFrame = label.GetComponent<Engine::LayoutFrame>();
    labelFrame->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // Keeps 290 units free at the right, 270 for the control and 20 for the gap.
    labelFrame->SetOffsets({0.0f, 0.0f}, {-(kControlWidth + kTitleGap), 0.0f});
    AddText(label, title, kFontSize, kText, Engine::TextHorizontalAlign::Left);
    return row;
}

Engine::Button& SettingsScreen::AddButton(Engine::GameObject& parent, const std::string& name,
                                          const std::string& text, Engine::TextLabel*& label) {
    auto& button = AddTextButton(parent, name, text, kFontSize, kButton, kButtonText, &label);
    // Anchor and pivot are both on the right edge, so the control stays there when the column's
    // width changes. Its height is 70, which leaves 4 units above and below within the row.
    button.GetGameObject().GetComponent<Engine::LayoutFrame>()->Place(
        {1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.0f}, {kControlWidth, kRowHeight - 8.0f});
    // Keys and Back stay the last controls: rows added later go before them.
    auto at = _controls.end() - _bottomControls;
    _controls.insert(at, &button);
    return button;
}

void SettingsScreen::AddSwitch(int column, const std::string& name, const std::string& title,
                               std::function<bool(const PlayerOptions&)> get,
                               std::function<void(PlayerOptions&, bool)> set) {
    Engine::GameObject& row = AddRowObject(column, name, title);
    Engine::TextLabel* label = nullptr;
    Engine::Button& button = AddButton(row, "Settings" + name + "Switch", "", label);
    button.OnClick().AddCallable(
        this,
        [this, get, set] {
            PlayClick();
            // The new state comes from the options in effect at the click and not from the
            // caption, so a change made elsewhere just before is not undone by mistake.
            const bool on = !get(GameOptions::Current());
            ChangeOptions([&](PlayerOptions& options) { set(options, on); }, true);
            // ChangeOptions has already recorded the new revision, so Update would not redraw the
            // caption; it has to be done here.
            Refresh();
        },
        Id());
    _rows.push_back(
        {&row, [label, get] { label->SetText(get(GameOptions::Current()) ? "On" : "Off"); }});
    // A row added to an open screen needs its caption now. On a closed one, Open refreshes it
    // before it is seen.
    if (IsOpen()) {
        Refresh();
    }
}

void SettingsScreen::AddStep(int column, const std::string& name, const std::string& title,
                             std::function<void(PlayerOptions&)> next,
                             std::function<std::string(const PlayerOptions&)> shown) {
    Engine::GameObject& row = AddRowObject(column, name, title);
    Engine::TextLabel* label = nullptr;
    Engine::Button& button = AddButton(row, "Settings" + name + "Step", "", label);
    button.OnClick().AddCallable(
        this,
        [this, next] {
            PlayClick();
            // `next` works on the options copy inside ChangeOptions, so a step starts from the
            // value in effect.
            ChangeOptions(next, true);
            Refresh();
        },
        Id());
    _rows.push_back({&row, [label, shown] { label->SetText(shown(GameOptions::Current())); }});
}

// The member pointer lets one pair of callbacks serve any float option. Passing false for `save`
// keeps a drag from writing the file at each value.
void SettingsScreen::AddOptionSlider(int column, const std::string& name, const std::string& title,
                                     float PlayerOptions::*value, float min, float max) {
    AddSlider(
        column, name, title, min, max, false, [value] { return GameOptions::Current().*value; },
        [this, value](float chosen) {
            ChangeOptions([&](PlayerOptions& options) { options.*value = chosen; }, false);
        });
}

void SettingsScreen::AddSlider(int column, const std::string& name, const std::string& title,
                               float min, float max, bool whole, std::function<float()> get,
                               std::function<void(float)> set) {
    Engine::GameObject& row = AddRowObject(column, name, title);
    const std::string prefix = "Settings" + name;
    Engine::GameObject& object = AddWidget(row, prefix + "Slider");
    object.GetComponent<Engine::LayoutFrame>()->Place({1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.0f},
                                                      {kControlWidth, kRowHeight - 8.0f});
    Engine::GameObject& track = AddWidget(object, prefix + "Track");
    track.GetComponent<Engine::LayoutFrame>()->SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    // The track is 40 units shorter than the control, 230 of 270, with 20 left at either end for
    // the handle, which is wider than the track is high.
    track.GetComponent<Engine::LayoutFrame>()->SetSizeDelta({-40.0f, 12.0f});
    track.AddComponent<Engine::ImageWidget>().SetColor(kTrack);
    Engine::GameObject& fill = AddWidget(track, prefix + "Fill");
    auto* fillFrame = fill.GetComponent<Engine::LayoutFrame>();
    fillFrame->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    fillFrame->SetSizeDelta({0.0f, 0.0f});
    fill.AddComponent<Engine::ImageWidget>().SetColor(kFill);
    Engine::GameObject& handle = AddWidget(track, prefix + "Handle");
    auto* handleFrame = handle.GetComponent<Engine::LayoutFrame>();
    handleFrame->SetSizeDelta({44.0f, 44.0f});
    auto& disc = handle.AddComponent<Engine::ImageWidget>();
    disc.SetSpriteName("Disc");
    disc.SetColor(kHandle);

    auto& slider = object.AddComponent<Engine::Slider>();
    slider.SetFillFrame(fillFrame);
    slider.SetHandleFrame(handleFrame);
    slider.SetRange(min, max);
    slider.SetWholeNumbers(whole);
    // The starting value is set after the range and the whole-number rule, so it meets the final
    // limits, and before the listener is attached, so building the row does not count as a change.
    slider.SetValueWithoutNotify(get());
    slider.OnValueChanged().AddCallable(
        this,
        [this, set](float value) {
            // ChangeOptions has a guard of its own, but the look sensitivity's setter does not
            // pass through it, so the check is needed here too.
            if (!_refreshing) {
                set(value);
            }
        },
        Id());
    auto at = _controls.end() - _bottomControls;
    _controls.insert(at, &slider);
    Engine::Slider* shown = &slider;
    // The row keeps `get` and reads the value anew at each refresh, so the slider follows changes
    // made by the pause screen or a script.
    _rows.push_back({&row, [shown, get] { shown->SetValueWithoutNotify(get()); }});
}

}  // namespace ProjectGrimhalde
