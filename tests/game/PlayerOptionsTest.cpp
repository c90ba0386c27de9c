/*
 * Checks how the player's options live in a JSON file and how a brightness slider reaches both the
 * picture and that file. The OptionsFile tests write a text or save a PlayerOptions, load it again
 * and look at what is left on disk: the file itself, or a ".damaged" copy. The Brightness tests
 * add a small world with a renderer, a slider and BrightnessSettings, where a move changes the
 * gamma at once and is written a moment later. They share a temporary data folder, so a file the
 * game should start from has to be written before CreateSettings.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Slider.h"
#include "game/flow/GameOptions.h"
#include "game/flow/PlayerOptions.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/flow/SaveProblemNotices.h"
#include "game/flow/ScenesSwitcher.h"
#include "game/player/BrightnessSettings.h"
#include "tests/flow/FlowTestWorld.h"
#include "tests/game/GameTestWorld.h"
#include "tests/support/TextFile.h"

using namespace ProjectGrimhalde;

using GrimhaldeTest::ReadFile;
using GrimhaldeTest::WriteFile;

namespace {

// One options file and what loading it must give. KeptAside expects the text unchanged at the path
// with ".damaged" added and nothing left at the path itself.
struct FileCase {
    const char* Name;
    const char* Text;  ///< null: no file
    float Brightness;
    bool KeptAside;
};

class OptionsFile : public testing::TestWithParam<FileCase> {};

TEST_P(OptionsFile, GivesItsBrightnessOrTheDefaultAndKeepsADamagedFileAside) {
    const FileCase& c = GetParam();
    GrimhaldeTest::TemporaryFolder folder;
    const std::string path = folder.File("Settings/options.json");
    if (c.Text != nullptr) {
        WriteFile(path, c.Text);
    }
    // Load comes first because it is the call that moves a damaged file aside; the checks below
    // look at what it left behind.
    EXPECT_EQ(PlayerOptions::Load(path).Brightness, c.Brightness);
    EXPECT_EQ(std::filesystem::exists(path + ".damaged"), c.KeptAside);
    if (c.KeptAside) {
        EXPECT_EQ(ReadFile(path + ".damaged"), c.Text);  // kept as it was, not rewritten
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Contents, OptionsFile,
    testing::Values(
        FileCase{"Missing", nullptr, 1.0f, false},
        FileCase{"Saved", R"({"Brightness":1.6})", 1.6f, false},
        FileCase{"TooBright", R"({"Brightness":9})", PlayerOptions::MaxBrightness, false},
        FileCase{"TooDark", R"({"Brightness":0})", PlayerOptions::MinBrightness, false},
        FileCase{"OtherKeysOnly", R"({"Volume":0.3})", 1.0f, false},
        FileCase{"Truncated", R"({"Brightness":1.)", 1.0f, true},
        FileCase{"NotAnObject", "[1.5]", 1.0f, true},
        FileCase{"WordForANumber", R"({"Brightness":"bright"})", 1.0f, true},
        FileCase{"WordForAChoice", R"({"Brightness":1.6,"Fullscreen":"yes"})", 1.0f, true},
        FileCase{"WithMouseLook", R"({"Brightness":1.6,"MouseLook":false})", 1.6f, false},
        FileCase{"MouseLookNotABool", R"({"Brightness":1.6,"MouseLook":1})", 1.0f, true}),
    [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.Name); });

// The parameterised tests run as Contents/OptionsFile, so plain tests may use the same suite name
// without a clash of fixtures.
TEST(OptionsFile, SavingMakesTheSettingsFolderAndWritesOneCompactObject) {
    GrimhaldeTest::TemporaryFolder folder;
    const std::string path = folder.File("Settings/options.json");
    PlayerOptions options;
    options.Brightness = 1.25f;
    ASSERT_TRUE(options.Save(path));
    // This pins the order of the keys and the number format. MouseLook is absent because these
    // options leave it unset, and an unset value is not written.
    EXPECT_EQ(ReadFile(path),
              R"({"Brightness":1.25,"Fullscreen":false,"MasterVolume":1.0,"AmbienceVolume":1.0,)"
              R"("EffectsVolume":1.0,"VoiceVolume":1.0,"InvertLook":false,"FieldOfView":62.0,)"
              R"("TextSize":0,"ReduceEffects":false,"BatterySaver":false,"LeftHanded":false,)"
              R"("StoryMode":false,"Captions":false,"RenderQuality":0.0,"NoticeSeen":false})");
    EXPECT_EQ(PlayerOptions::Load(path), options);
    // Only the file itself is left: the atomic write's temporary file is gone.
    int files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(folder.File("Settings"))) {
        ++files;
    }
    EXPECT_EQ(files, 1);
}

// Each option reads back what was set, is brought into its range from the file, and a value of
// the wrong kind keeps the file aside like any damage.
TEST(OptionsFile, EveryOptionRoundTripsIsClampedAndAWrongKindIsKeptAside) {
    // The loop runs over the field table itself, so an option added to Fields() is covered without
    // a new test.
    for (const PlayerOptions::Field& field : PlayerOptions::Fields()) {
        SCOPED_TRACE(field.Name);
        GrimhaldeTest::TemporaryFolder folder;
        const std::string path = folder.File("Settings/options.json");
        const bool toggle = field.Type == PlayerOptions::Field::Kind::Toggle ||
                            field.Type == PlayerOptions::Field::Kind::MaybeToggle;
        // The end of the range away from the default (the volumes start at their top).
        const bool atTop = field.Type == PlayerOptions::Field::Kind::Number &&
                           PlayerOptions{}.*field.Number == field.Max;
        // The test needs a value that differs from the default. Brightness starts at 1.0, below
        // its maximum, and gets Max; a volume that starts at its top gets Min, since Max would
        // change nothing and fail the inequality below.
        const float end = atTop ? field.Min : field.Max;
        PlayerOptions options;
        std::string error;
        // The g format drops trailing zeros, so an end of 2 is passed as "2", which an option with
        // whole steps accepts too.
        ASSERT_TRUE(options.SetByName(field.Name, toggle ? "on" : fmt::format("{:g}", end), error))
            << error;
        EXPECT_NE(options, PlayerOptions{}) << "the far end differs from the default";
        ASSERT_TRUE(options.Save(path));
        EXPECT_EQ(PlayerOptions::Load(path), options);

        // Doubled braces are fmt's escape for single ones. Numbers go 50 past the end in its own
        // direction: an upper end of 2 becomes 52, a lower end of 0 becomes -50. Toggles have no
        // range, so they are simply written as true.
        const std::string tooFar =
            fmt::format(R"({{"{}":{}}})", field.Name,
                        toggle ? "true" : fmt::format("{:g}", atTop ? end - 50 : end + 50));
        WriteFile(path, tooFar);
        // The file names just this one option, so equality also shows that the missing keys fall
        // back to their defaults.
        EXPECT_EQ(PlayerOptions::Load(path), options) << "held at the end of the range";

        // A quoted word is the wrong type for numbers and toggles alike, so the same text serves
        // for each field.
        WriteFile(path, fmt::format(R"({{"{}":"{}"}})", field.Name, "word"));
        EXPECT_EQ(PlayerOptions::Load(path), PlayerOptions{});
        EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));

        EXPECT_FALSE(options.SetByName(field.Name, "word", error));
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    PlayerOptions options;
    // An unknown name must fail with a message that helps; StoryMode stands for the list of names
    // in it.
    EXPECT_FALSE(options.SetByName("Loudness", "1", error));
    EXPECT_NE(error.find("StoryMode"), std::string::npos) << "the message lists the names";
    EXPECT_FALSE(options.SetByName("TextSize", "1.5", error)) << "steps are whole";
}

// A FIFO or a folder where the options' temporary file goes neither blocks a save nor takes
// its text; the next start moves it aside and saving works again.
TEST(OptionsFile, ANonFileAtTheTemporaryPathNeverBlocksAndIsMovedAsideAtLoad) {
    // Both kinds of obstacle take the same path: the save is refused, the load clears the way and
    // the second save succeeds.
    for (const bool fifo : {true, false}) {
        GrimhaldeTest::TemporaryFolder folder;
        const std::string path = folder.File("Settings/options.json");
        // The folder is made by hand because the obstacle has to be in place before the first
        // save.
        std::filesystem::create_directories(folder.File("Settings"));
        if (fifo) {
            // By default, opening a FIFO for writing waits until somebody reads from it, so a save
            // that simply opened this path would hang the game.
            ASSERT_EQ(::mkfifo((path + ".tmp").c_str(), 0644), 0);
        } else {
            std::filesystem::create_directory(path + ".tmp");
        }
        PlayerOptions options;
        options.Brightness = 1.5f;
        EXPECT_FALSE(options.Save(path)) << "refused at once, not blocked on the FIFO";
        // The refused save left no options file, so this load gives the default 1.0, and it is
        // also the call that moves the obstacle aside.
        EXPECT_EQ(PlayerOptions::Load(path).Brightness, 1.0f);
        EXPECT_TRUE(std::filesystem::exists(path + ".tmp.damaged")) << fifo;
        ASSERT_TRUE(options.Save(path));
        EXPECT_EQ(PlayerOptions::Load(path), options);
    }
    // The notices are static and would otherwise carry the refused saves over into later tests.
    SaveProblemNotices::ResetForNewRun();
}

// The fixture for BrightnessSettings in a world of its own. The data folder is redirected before
// anything reads options, so neither a player's real file nor an earlier test's values can get in.
class Brightness : public testing::Test {
protected:
    void SetUp() override {
        GrimhaldeTest::ResetRun(_folder.Path());
        _test.world.AddSystem<Engine::RenderSystem>(_renderer);
    }
    // The data path is global, so it is cleared here and does not keep pointing into this test's
    // folder.
    void TearDown() override { Engine::Application::SetPersistentDataPath(""); }

    // Kept apart from SetUp so that a test can write the options file first. The slider gets its
    // range before its value and takes the value without notifying, so building the scene does not
    // count as a move by the player.
    void CreateSettings() {
        Engine::World::ConstructionBatch batch(_test.world);
        _slider = &_test.world.CreateObject("BrightnessSlider").AddComponent<Engine::Slider>();
        _slider->SetRange(PlayerOptions::MinBrightness, PlayerOptions::MaxBrightness);
        _slider->SetValueWithoutNotify(1.0f);
        _settingsObject = &_test.world.CreateObject("Options");
        _settings = &_settingsObject->AddComponent<BrightnessSettings>();
        _settings->SetSlider(_slider);
    }

    std::string OptionsPath() const { return _folder.File("Settings/options.json"); }

    // Members are destroyed in reverse order: the world goes first, then the renderer its
    // RenderSystem was given, and the folder last.
    GrimhaldeTest::TemporaryFolder _folder;
    Engine::NullRenderer _renderer;
    GrimhaldeTest::GameTestWorld _test;
    Engine::Slider* _slider = nullptr;
    Engine::GameObject* _settingsObject = nullptr;
    BrightnessSettings* _settings = nullptr;
};

TEST_F(Brightness, TheSavedValueReachesTheSliderAndThePictureWithoutAWrite) {
    WriteFile(OptionsPath(), R"({"Brightness":1.8})");
    CreateSettings();
    EXPECT_FLOAT_EQ(_slider->Value(), 1.8f);
    EXPECT_FLOAT_EQ(_renderer.GetFinalPass().Gamma, 1.8f);
    EXPECT_FALSE(_settings->IsWaitingForOptionsSaving());
    // The write time is taken after the settings have started and compared after a second of game
    // time, longer than a pending write would wait.
    const auto written = std::filesystem::last_write_time(OptionsPath());
    _test.StepFor(1.0f);
    EXPECT_EQ(std::filesystem::last_write_time(OptionsPath()), written);
}

// The moves come at 0, 0.1 and 0.2 s. At 0.2 s there is still no file, and 0.4 s after the last
// move it holds 1.7, so the burst is collected into one late write.
TEST_F(Brightness, AMoveShowsAtOnceAndABurstIsWrittenOnceWithItsLastValue) {
    CreateSettings();
    _slider->SetValue(1.4f);
    EXPECT_FLOAT_EQ(_renderer.GetFinalPass().Gamma, 1.4f);
    _test.StepFor(0.1f);
    _slider->SetValue(1.5f);
    _test.StepFor(0.1f);
    _slider->SetValue(1.7f);
    EXPECT_FALSE(std::filesystem::exists(OptionsPath()));
    _test.StepFor(0.4f);
    EXPECT_EQ(PlayerOptions::Load(OptionsPath()).Brightness, 1.7f);
    EXPECT_FALSE(PlayerOptions::Load(OptionsPath()).Fullscreen);
    EXPECT_FALSE(_settings->IsWaitingForOptionsSaving());
    // The progress record is not touched: the options live in their own file.
    EXPECT_FALSE(std::filesystem::exists(_folder.File("save.json")));
}

TEST(OptionsFile, TheFullscreenChoiceIsReadBackAndABrightnessWriteKeepsIt) {
    GrimhaldeTest::TemporaryFolder folder;
    const std::string path = folder.File("Settings/options.json");
    WriteFile(path, R"({"Brightness":1.6,"Fullscreen":true})");
    EXPECT_TRUE(PlayerOptions::Load(path).Fullscreen);
    WriteFile(path, R"({"Brightness":1.6})");
    EXPECT_FALSE(PlayerOptions::Load(path).Fullscreen) << "an older file means a window";
}

TEST_F(Brightness, AWriteKeepsAFullscreenChoiceMadeWhileTheSliderWasOpen) {
    CreateSettings();
    PlayerOptions chosen = GameOptions::Current();
    chosen.Fullscreen = true;  // F11, after the options were read
    // The choice goes through GameOptions, not the slider, so the slider's later write has to
    // start from the current options and not from those it read at the start.
    ASSERT_TRUE(GameOptions::Change(chosen));
    _slider->SetValue(1.9f);
    // In these tests 0.6 s of game time is longer than the delay between a move and its write.
    _test.StepFor(0.6f);
    EXPECT_EQ(PlayerOptions::Load(OptionsPath()).Brightness, 1.9f);
    EXPECT_TRUE(PlayerOptions::Load(OptionsPath()).Fullscreen);
}

// Just one step follows the move, so the value must be written as the settings object goes away
// and not after the usual delay.
TEST_F(Brightness, AWritePendingWhenTheSceneEndsIsNotLost) {
    CreateSettings();
    _slider->SetValue(2.0f);
    _test.world.Destroy(*_settingsObject);
    _test.Step();
    EXPECT_EQ(PlayerOptions::Load(OptionsPath()).Brightness, 2.0f);
}

TEST_F(Brightness, WithoutASliderItOnlyShowsTheSavedValue) {
    WriteFile(OptionsPath(), R"({"Brightness":1.5})");
    {
        Engine::World::ConstructionBatch batch(_test.world);
        _test.world.CreateObject("PictureOptions").AddComponent<BrightnessSettings>();
    }
    EXPECT_FLOAT_EQ(_renderer.GetFinalPass().Gamma, 1.5f);
    _test.StepFor(1.0f);
    // A save writes the full set of keys, so finding the same short text proves that no save took
    // place.
    EXPECT_EQ(ReadFile(OptionsPath()), R"({"Brightness":1.5})");
}

// Progress and options are separate files in the same data folder: DeleteData must remove
// save.json and leave the options equal to what was saved.
TEST_F(Brightness, DeletingTheProgressKeepsTheOptions) {
    Engine::GameObject& services = _test.world.CreateObject("Services");
    services.AddComponent<ScenesSwitcher>();
    SaveLoadSystem& saves = services.AddComponent<SaveLoadSystem>();
    saves.Load();
    saves.Save();
    PlayerOptions options;
    options.Brightness = 1.3f;
    ASSERT_TRUE(options.Save(OptionsPath()));
    saves.DeleteData();
    EXPECT_FALSE(std::filesystem::exists(_folder.File("save.json")));
    EXPECT_EQ(PlayerOptions::Load(OptionsPath()), options);
}

}  // namespace

TEST_F(Brightness, ItsWriteKeepsTheOtherOptionsOfTheFile) {
    // MouseLook is unset by default, so a write that dropped the key would not load as false
    // below.
    WriteFile(OptionsPath(), R"({"Brightness":1.0,"MouseLook":false})");
    CreateSettings();
    _slider->SetValue(1.4f);
    _test.StepFor(0.6f);
    const PlayerOptions saved = PlayerOptions::Load(OptionsPath());
    EXPECT_EQ(saved.Brightness, 1.4f);
    EXPECT_EQ(saved.MouseLook, false);
}

// Another writer's change to the file since the game read it stays, unless the game changed
// that same option itself.
TEST_F(Brightness, AWriteKeepsWhatAnotherWriterChangedInTheFileMeanwhile) {
    CreateSettings();
    // Update changes the file directly and bypasses GameOptions, so the game's own copy is now out
    // of date, as it would be after another program's write.
    PlayerOptions::Update(OptionsPath(), [](PlayerOptions& saved) {
        saved.MouseLook = true;
        saved.Brightness = 2.0f;
    });
    // The write has to merge option by option: Brightness was changed on both sides and the game's
    // 1.4 beats the file's 2.0, while MouseLook was changed in the file alone and stays true.
    _slider->SetValue(1.4f);
    _test.StepFor(0.6f);
    const PlayerOptions saved = PlayerOptions::Load(OptionsPath());
    EXPECT_EQ(saved.Brightness, 1.4f) << "the slider's own choice wins";
    EXPECT_EQ(saved.MouseLook, true);
    EXPECT_EQ(GameOptions::Current().MouseLook, true) << "and the game takes it in";
}
