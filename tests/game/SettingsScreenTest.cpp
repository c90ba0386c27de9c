// The settings screen: its rows work the options in effect (and the file), the look sensitivity
// row works the pause screen's own slider, and its controls are listed in reading order.
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/GameOptions.h"
#include "game/ui/SettingsScreen.h"
#include "tests/flow/FlowTestWorld.h"
#include "tests/game/GameTestWorld.h"

using namespace ProjectGrimhalde;
using GrimhaldeTest::GameTestWorld;

namespace {

// Each test gets a settings screen already built and stepped once, wired to an open button and to
// a slider that plays the pause screen's part. The options in effect are static and so shared
// between tests, which is why TearDown puts them back.
class Settings : public testing::Test {
protected:
    void SetUp() override {
        // The run is pointed at the temporary folder before the screen is built; the tests later
        // load Settings/options.json from that same folder.
        GrimhaldeTest::ResetRun(_folder.Path());
        _pauseSlider =
            &_test.world.CreateObject("SensitivitySlider").AddComponent<Engine::Slider>();
        // The range comes before the value, and 400 lies inside it. The sensitivity test expects
        // the row to show these same limits, 100 and 1000.
        _pauseSlider->SetRange(100.0f, 1000.0f);
        _pauseSlider->SetWholeNumbers(true);
        _pauseSlider->SetValueWithoutNotify(400.0f);
        _open = &_test.world.CreateObject("SettingsButton").AddComponent<Engine::Button>();
        {
            // The batch spans both AddComponent and Setup, so the screen already holds its button
            // and slider when the batch closes.
            Engine::World::ConstructionBatch batch(_test.world);
            _screen = &_test.world.CreateObject("Settings").AddComponent<SettingsScreen>();
            _screen->Setup(_open, _pauseSlider);
        }
        _test.Step();
    }
    void TearDown() override {
        // GameOptions outlives the fixture, so the defaults are put back or the next test would
        // start with this one's choices.
        GameOptions::Change(PlayerOptions{}, false);
        Engine::Application::SetPersistentDataPath("");
    }
    template <class T>
    T& Named(const std::string& name) {
        // The name must belong to an object that carries a T. ASSERT macros cannot be used in a
        // function that returns a value, so a missing name is reported through EXPECT.
        Engine::GameObject* object = _test.world.FindObjectByName(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<T>();
    }
    std::string Caption(const std::string& button) {
        // A control's text sits on an object named after it plus "Label", for example
        // SettingsTextSizeStepLabel.
        return Named<Engine::TextLabel>(button + "Label").Text();
    }

    // The folder is declared before the world, so it is destroyed after it.
    GrimhaldeTest::TemporaryFolder _folder;
    GameTestWorld _test;
    Engine::Slider* _pauseSlider = nullptr;
    Engine::Button* _open = nullptr;
    SettingsScreen* _screen = nullptr;
};

TEST_F(Settings, OpensByItsButtonAndBackClosesIt) {
    EXPECT_FALSE(_screen->IsOpen());
    ASSERT_TRUE(_open->Click());
    EXPECT_TRUE(_screen->IsOpen());
    ASSERT_TRUE(Named<Engine::Button>(SettingsScreen::BackButtonName).Click());
    EXPECT_FALSE(_screen->IsOpen());
}

TEST_F(Settings, ASwitchOrAStepChangesItsOptionAndTheFileAtOnce) {
    ASSERT_TRUE(_open->Click());
    EXPECT_EQ(Caption("SettingsStoryModeSwitch"), "Off");
    ASSERT_TRUE(Named<Engine::Button>("SettingsStoryModeSwitch").Click());
    EXPECT_TRUE(GameOptions::Current().StoryMode);
    EXPECT_EQ(Caption("SettingsStoryModeSwitch"), "On");
    EXPECT_EQ(Caption("SettingsTextSizeStep"), "Normal");
    // Three clicks go once round the three sizes and end on Normal again, which is why the saved
    // TextSize is 0 further down.
    for (const char* shown : {"Large", "Largest", "Normal"}) {
        ASSERT_TRUE(Named<Engine::Button>("SettingsTextSizeStep").Click());
        EXPECT_EQ(Caption("SettingsTextSizeStep"), shown);
    }
    EXPECT_EQ(Caption("SettingsRenderQualityStep"), "Automatic");
    // Five clicks over a cycle of four: the fourth wraps round to Automatic (0) and the fifth
    // moves on to Full, so the value saved at the end differs from the one the row started with.
    const std::pair<const char*, float> qualities[] = {
        {"Full", 1.0f}, {"75%", 0.75f}, {"50%", 0.5f}, {"Automatic", 0.0f}, {"Full", 1.0f}};
    for (const auto& [shown, scale] : qualities) {
        ASSERT_TRUE(Named<Engine::Button>("SettingsRenderQualityStep").Click());
        EXPECT_EQ(Caption("SettingsRenderQualityStep"), shown);
        EXPECT_EQ(GameOptions::Current().RenderQuality, scale);
    }
    // No frame is stepped between the clicks and this load, so the buttons themselves must have
    // written the file.
    const PlayerOptions saved = PlayerOptions::Load(_folder.File("Settings/options.json"));
    EXPECT_TRUE(saved.StoryMode);
    EXPECT_EQ(saved.TextSize, 0);
    EXPECT_EQ(saved.RenderQuality, 1.0f);
}

TEST_F(Settings, ASliderChangesAtOnceAndIsWrittenWhenTheDragRestsOrTheScreenCloses) {
    ASSERT_TRUE(_open->Click());
    Named<Engine::Slider>("SettingsFieldOfViewSlider").SetValue(80.0f);
    EXPECT_EQ(GameOptions::Current().FieldOfView, 80.0f);
    const std::string path = _folder.File("Settings/options.json");
    EXPECT_EQ(PlayerOptions::Load(path).FieldOfView, 62.0f) << "not yet written mid-drag";
    // No further change is made during these frames, so the slider counts as resting and 80 must
    // be in the file by the last of them.
    for (int i = 0; i < SettingsScreen::SaveAfterFrames; ++i) {
        _test.Step();
    }
    EXPECT_EQ(PlayerOptions::Load(path).FieldOfView, 80.0f);
    // Back is clicked with no frame between, so only the closing can have written 0.25.
    Named<Engine::Slider>("SettingsMasterVolumeSlider").SetValue(0.25f);
    ASSERT_TRUE(Named<Engine::Button>(SettingsScreen::BackButtonName).Click());
    EXPECT_EQ(PlayerOptions::Load(path).MasterVolume, 0.25f);
}

TEST_F(Settings, TheSensitivityRowWorksThePauseScreensSlider) {
    // Changed silently and after Setup, so the row cannot have heard of 650 through a change
    // event; it has to take it from the slider by the time the screen opens.
    _pauseSlider->SetValueWithoutNotify(650.0f);
    ASSERT_TRUE(_open->Click());
    auto& row = Named<Engine::Slider>("SettingsLookSensitivitySlider");
    EXPECT_EQ(row.Value(), 650.0f) << "shows the value as the pause screen has it";
    EXPECT_EQ(row.MinValue(), 100.0f);
    EXPECT_EQ(row.MaxValue(), 1000.0f);
    float heard = 0.0f;
    _pauseSlider->OnValueChanged().AddCallable(this, [&](float value) { heard = value; });
    row.SetValue(820.0f);
    EXPECT_EQ(_pauseSlider->Value(), 820.0f);
    EXPECT_EQ(heard, 820.0f) << "through the slider's own change, so its saving rule holds";
    // The callable refers to the local `heard`, while the slider lives on in the fixture's world,
    // so it is removed before the test body ends.
    _pauseSlider->OnValueChanged().RemoveCallables(this);
}

TEST_F(Settings, ItsControlsAreListedInReadingOrderWithKeysAndBackLastAndTakeOneMoreSwitch) {
    // Held by reference, so the switch added below shows up in the same list without asking for it
    // again.
    const auto& controls = _screen->Controls();
    ASSERT_EQ(controls.size(), 18u);
    EXPECT_EQ(controls.front()->Name(), "SettingsMasterVolumeSlider");
    EXPECT_EQ(controls[7]->Name(), "SettingsCaptionsSwitch");
    EXPECT_EQ(controls[8]->Name(), "SettingsBrightnessSlider");
    EXPECT_EQ(controls[controls.size() - 2]->Name(), SettingsScreen::KeysButtonName);
    EXPECT_EQ(controls.back()->Name(), SettingsScreen::BackButtonName);
    // The new switch goes in ahead of the two closing buttons: of 19 controls it takes index 16,
    // with the keys button at 17 and Back at 18.
    _screen->AddSwitch(
        1, "Fullscreen", "Full screen", [](const PlayerOptions& o) { return o.Fullscreen; },
        [](PlayerOptions& o, bool on) { o.Fullscreen = on; });
    ASSERT_EQ(controls.size(), 19u);
    EXPECT_EQ(controls[controls.size() - 3]->Name(), "SettingsFullscreenSwitch");
    EXPECT_EQ(controls[controls.size() - 2]->Name(), SettingsScreen::KeysButtonName);
    EXPECT_EQ(controls.back()->Name(), SettingsScreen::BackButtonName);
}

}  // namespace
