#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/flow/PlayerOptions.h"

namespace Engine {
class AudioSource;
class Button;
class GameObject;
class LayoutFrame;
class Selectable;
class Slider;
class TextLabel;
}  // namespace Engine

namespace ProjectGrimhalde {

/// The settings screen of the main menu and the pause screen: a panel over everything else, in
/// two columns of rows (sound and looking; picture and play; on a tall portrait screen the one
/// above the other, larger), each a title and a control made
/// of the engine's widgets (a slider, or a button that switches or steps its option), and a
/// Back button. It is built when the component awakes, on a canvas of its own that is shown by
/// `_openButton` and hidden by Back.
///
/// Every row changes the options in effect at once; switches and steps write the options file
/// at once, sliders once a drag has rested for SaveAfterFrames frames, and again when the
/// screen closes. The look sensitivity row works the progress's `ViewingSensivitySliderValue`
/// (it is no option): in a play scene through `_sensitivitySlider`, the pause screen's own
/// slider, so the pause screen's saving rule holds; in the menu it writes the save itself.
///
/// Its objects are named `Settings<Option>Row`, with the control `Settings<Option>Slider`,
/// `...Switch` or `...Step` (e.g. SettingsStoryModeSwitch, SettingsTextSizeStep,
/// SettingsLookSensitivitySlider), so scripts and tests can reach them.
///
/// Below the columns, "Keys" opens the keys screen (KeysScreen, SettingsKeysButton) beside Back.
///
/// Controls() lists the rows' controls column by column, then Keys, the Back button last; keys and
/// a pad move the engine's focus over them (the backdrop takes no focus, Back is the screen's way
/// out). AddSwitch adds one more switch row (each column has room for one more).
class KeysScreen;

class SettingsScreen final : public Engine::Component {
    ENGINE_OBJECT(SettingsScreen, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<SettingsScreen>& type);

    static constexpr const char* PanelName = "SettingsPanel";
    static constexpr const char* BackButtonName = "SettingsBackButton";
    static constexpr const char* KeysButtonName = "SettingsKeysButton";
    static constexpr int SaveAfterFrames = 20;
    static constexpr int Columns = 2;

    bool IsOpen() const;
    void Open();
    void Close();

    /// A switch row at the end of `column`: its button (`Settings<name>Switch`) reads "On" or
    /// "Off" from `get`, and a click sets the option through `set` and writes the options file.
    void AddSwitch(int column, const std::string& name, const std::string& title,
                   std::function<bool(const PlayerOptions&)> get,
                   std::function<void(PlayerOptions&, bool)> set);
    /// The controls a focus may rest on, column by column, Back last.
    const std::vector<Engine::Selectable*>& Controls() const { return _controls; }

    /// Scene wiring for tests and tools; call before the component awakes.
    void Setup(Engine::Button* openButton, Engine::Slider* sensitivitySlider);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Row {
        Engine::GameObject* Object = nullptr;
        std::function<void()> Refresh;  // shows the current value
    };

    void Build();
    /// Places the title, the columns and the buttons for a screen of `pixels` (none yet: the
    /// two columns on the smallest canvas).
    void LayOut(const glm::vec2& pixels);
    void LayOutIfMoved();
    void AddKeysScreen(Engine::GameObject& panel);
    Engine::GameObject& AddRowObject(int column, const std::string& name, const std::string& title);
    void AddSlider(int column, const std::string& name, const std::string& title, float min,
                   float max, bool whole, std::function<float()> get,
                   std::function<void(float)> set);
    void AddOptionSlider(int column, const std::string& name, const std::string& title,
                         float PlayerOptions::*value, float min, float max);
    /// A button that steps the option on with `next`, showing `shown`.
    void AddStep(int column, const std::string& name, const std::string& title,
                 std::function<void(PlayerOptions&)> next,
                 std::function<std::string(const PlayerOptions&)> shown);
    Engine::Button& AddButton(Engine::GameObject& parent, const std::string& name,
                              const std::string& text, Engine::TextLabel*& label);
    void Refresh();
    void ChangeOptions(const std::function<void(PlayerOptions&)>& change, bool save);
    void SaveNow();
    void PlayClick() const;

    Engine::Handle<Engine::Button> _openButton;
    Engine::Handle<Engine::GameObject> _shownWith;
    Engine::Handle<Engine::Slider> _sensitivitySlider;
    Engine::Handle<Engine::AudioSource> _clickSound;

    Engine::Handle<Engine::GameObject> _panel;
    std::vector<Engine::GameObject*> _columns;
    std::vector<int> _rowsInColumn;
    std::vector<Row> _rows;
    std::vector<Engine::Selectable*> _controls;
    Engine::Selectable* _backButton = nullptr;
    Engine::Button* _keysButton = nullptr;
    Engine::LayoutFrame* _title = nullptr;
    Engine::LayoutFrame* _keysFrame = nullptr;
    Engine::LayoutFrame* _backFrame = nullptr;
    glm::vec2 _laidOutFor{-1.0f};
    glm::vec4 _laidOutInsets{0.0f};
    bool _oneColumn = false;
    std::ptrdiff_t _bottomControls = 0;  // Keys and Back, after the rows
    Engine::Handle<KeysScreen> _keysScreen;
    std::uint64_t _shownRevision = 0;
    bool _optionsDirty = false;
    bool _progressDirty = false;
    int _framesSinceChange = 0;
    bool _refreshing = false;
};

}  // namespace ProjectGrimhalde
