/*
 * Checks how a viewing setting bound to a slider reaches the save file. The fixture points the
 * persistent data path at a temporary folder and loads the saves; each test creates the slider and
 * settings later, so it can plant a saved value first. The tests then move the slider, step time
 * and look for save.json.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/ui/Slider.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/flow/ScenesSwitcher.h"
#include "game/player/ViewingSensivitySettings.h"
#include "tests/flow/FlowTestWorld.h"
#include "tests/game/GameTestWorld.h"

using namespace ProjectGrimhalde;
using GrimhaldeTest::GameTestWorld;

namespace {

class Sensitivity : public testing::Test {
protected:
    void SetUp() override {
        // Set before Load, so that loading and later saves use this test's own folder.
        Engine::Application::SetPersistentDataPath(_folder.Path());
        Engine::GameObject& services = _test.world.CreateObject("Services");
        services.AddComponent<ScenesSwitcher>();
        _saves = &services.AddComponent<SaveLoadSystem>();
        _saves->Load();
    }

    /// The slider (range 50 to 1000) and the settings, created together as a scene would.
    void CreateSettings() {
        Engine::World::ConstructionBatch batch(_test.world);
        Engine::GameObject& sliderObject = _test.world.CreateObject("SensitivitySlider");
        _slider = &sliderObject.AddComponent<Engine::Slider>();
        _slider->SetRange(50.0f, 1000.0f);
        // 100 differs from the values the tests plant or set, so no assertion on 250 or 300 passes
        // by chance.
        _slider->SetValueWithoutNotify(100.0f);
        _settings = &_test.world.CreateObject("Settings").AddComponent<ViewingSensivitySettings>();
        _settings->SetSlider(_slider);
    }

    bool SaveFileExists() const { return std::filesystem::exists(_folder.File("save.json")); }
    float SavedValue() const {
        // parse and at throw when the file or the key is missing, so tests assert SaveFileExists
        // first.
        std::ifstream in(_folder.File("save.json"));
        return nlohmann::json::parse(in).at("ViewingSensivitySliderValue").get<float>();
    }

    // Declared before _test and so destroyed after it: the folder outlives the world.
    GrimhaldeTest::TemporaryFolder _folder;
    GameTestWorld _test;
    SaveLoadSystem* _saves = nullptr;
    Engine::Slider* _slider = nullptr;
    ViewingSensivitySettings* _settings = nullptr;
};

TEST_F(Sensitivity, TheSavedValueReachesTheSliderWithoutCountingAsAChange) {
    _saves->SavableData().ViewingSensivitySliderValue = 250.0f;
    CreateSettings();
    EXPECT_EQ(_slider->Value(), 250.0f);
    EXPECT_EQ(_settings->SliderValue(), 250.0f);
    EXPECT_FALSE(_settings->IsWaitingForDataSaving());
    _test.StepFor(1.0f);
    EXPECT_FALSE(SaveFileExists());
}

TEST_F(Sensitivity, TheSliderKeepsTheSavedValueWithinItsRange) {
    _saves->SavableData().ViewingSensivitySliderValue = 5000.0f;
    CreateSettings();
    EXPECT_EQ(_slider->Value(), 1000.0f);
}

// The changes come at about 0, 0.1 and 0.2 s. A delay counted from the first ends at 0.5; one
// restarted by each change would end at 0.7. The loop sees no file up to about 0.45 and the next
// steps reach about 0.55, so only the first rule passes.
TEST_F(Sensitivity, ABurstOfChangesIsSavedOnceHalfASecondAfterItsFirstChangeWithTheLastValue) {
    CreateSettings();
    const double start = Engine::Time::GameTime();
    _slider->SetValue(300.0f);
    EXPECT_EQ(_saves->SavableData().ViewingSensivitySliderValue, 300.0f) << "stored at once";
    _test.StepFor(0.1f, 0.05f);
    _slider->SetValue(310.0f);
    _test.StepFor(0.1f, 0.05f);
    _slider->SetValue(320.0f);
    EXPECT_TRUE(_settings->IsWaitingForDataSaving());

    while (Engine::Time::GameTime() - start < 0.45) {
        _test.Step(0.05f);
        ASSERT_FALSE(SaveFileExists()) << "at " << Engine::Time::GameTime() - start;
    }
    _test.StepFor(0.1f, 0.05f);
    ASSERT_TRUE(SaveFileExists());
    EXPECT_EQ(SavedValue(), 320.0f);
    EXPECT_FALSE(_settings->IsWaitingForDataSaving());

    // Nothing else was pending: the file is not written again.
    std::filesystem::remove(_folder.File("save.json"));
    _test.StepFor(1.5f, 0.05f);
    EXPECT_FALSE(SaveFileExists());
}

TEST_F(Sensitivity, ThePendingSaveWaitsWhileTheGameIsPaused) {
    CreateSettings();
    _slider->SetValue(700.0f);
    Engine::Time::SetTimeScale(0.0f);
    // These steps would cover the half-second delay four times, so the missing file shows that it
    // follows scaled time.
    _test.StepFor(2.0f, 0.05f);
    EXPECT_FALSE(SaveFileExists());
    Engine::Time::SetTimeScale(1.0f);
    _test.StepFor(0.6f, 0.05f);
    ASSERT_TRUE(SaveFileExists());
    EXPECT_EQ(SavedValue(), 700.0f);
}

TEST_F(Sensitivity, AChangeAfterTheSaveStartsTheNextBurst) {
    CreateSettings();
    _slider->SetValue(300.0f);
    _test.StepFor(0.6f, 0.05f);
    ASSERT_TRUE(SaveFileExists());
    // With the first save removed, the file's return proves a second one.
    std::filesystem::remove(_folder.File("save.json"));
    _slider->SetValue(900.0f);
    EXPECT_TRUE(_settings->IsWaitingForDataSaving());
    _test.StepFor(0.6f, 0.05f);
    ASSERT_TRUE(SaveFileExists());
    EXPECT_EQ(SavedValue(), 900.0f);
}

}  // namespace
