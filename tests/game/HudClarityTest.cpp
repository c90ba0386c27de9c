/*
 * Checks what the player sees and touches on the HUD, in three parts. The panel behind a line of
 * text is drawn on its own into a recording renderer and its pieces are measured. The aim mark and
 * the ghost's warning line are checked in the whole game, which a fixture takes from the start-up
 * scene through the main menu into the mansion and then advances in fixed frames. The same fixture
 * plays scripted finger, mouse and key steps to show that one tap switches the torch once while
 * the controls hints are going away. Input is injected between frames, so the order of injections
 * and steps is what each script tests.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/render/Font.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/VendraAdsSDKData.h"
#include "game/flow/GameEventsDispatcher.h"
#include "game/flow/ScenesSwitcher.h"
#include "game/ghost/Flashlight.h"
#include "game/ghost/Grimhalde.h"
#include "game/ui/AimMark.h"
#include "game/ui/ControlsTutorialGUI.h"
#include "game/ui/MonologueData.h"
#include "game/ui/MonologueDisplay.h"
#include "game/ui/TextBackdrop.h"
#include "tests/flow/FlowTestWorld.h"
#include "tests/game/PlayWorld.h"
#include "tests/render/StandInRenderer.h"

using namespace ProjectGrimhalde;

namespace {

// Seconds of game time per step: a one-second limit in StepUntil gives a condition about fifty
// frames to come true.
constexpr float Frame = 0.02f;

/// Keeps the screen-space calls of a frame: rectangles and sprites as boxes, and the texts.
class BoxRecorder final : public Engine::Testing::StandInRenderer {
public:
    struct Box {
        glm::vec2 min;
        glm::vec2 max;
    };

    explicit BoxRecorder(glm::ivec2 size) : StandInRenderer(size) {}
    void DrawSprite(const Engine::Sprite& sprite, const glm::vec2& position, const glm::vec2& size,
                    const glm::vec4&) override {
        // A sprite's position is where its pivot lands, so the low corner is found by stepping
        // back by the pivot's share of the size: a 28 px sprite with pivot (0.5, 0.5) at (100,
        // 100) covers 86 to 114. DrawRect needs no such step, as its position is already the low
        // corner.
        const glm::vec2 min = position - size * sprite.Pivot;
        Panel.push_back({min, min + size});
        // Latches: one piece drawn after any text keeps this false until Clear, even if later
        // pieces come in the right order.
        PanelBeforeText = PanelBeforeText && Texts.empty();
    }
    void DrawRect(const glm::vec2& position, const glm::vec2& size, const glm::vec4&) override {
        Panel.push_back({position, position + size});
        PanelBeforeText = PanelBeforeText && Texts.empty();
    }
    void DrawText(Engine::Font&, std::string_view text, const glm::vec2&,
                  const Engine::TextStyle&) override {
        // Copied into a string, because the view need not outlive this call.
        Texts.emplace_back(text);
    }

    // Must be called between two draws that are judged apart; otherwise pieces and texts pile up,
    // and the text of the earlier draw would make the next panel look late.
    void Clear() {
        Panel.clear();
        Texts.clear();
        PanelBeforeText = true;
    }
    /// The box around every piece of the panel.
    Box Bounds() const {
        // Starts inside out, so the first piece replaces both corners. With no pieces the result
        // stays inside out, which is why the test asserts that the panel is not empty before
        // asking for the bounds.
        Box all{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (const Box& box : Panel) {
            all.min = glm::min(all.min, box.min);
            all.max = glm::max(all.max, box.max);
        }
        return all;
    }
    /// The pieces' areas added up: equal to the box's area less the rounded-off corners only
    /// when no two pieces overlap (an overlap would draw a darker seam).
    float Area() const {
        float area = 0.0f;
        for (const Box& box : Panel) {
            area += (box.max.x - box.min.x) * (box.max.y - box.min.y);
        }
        return area;
    }

    std::vector<Box> Panel;
    std::vector<std::string> Texts;
    bool PanelBeforeText = true;
};

// The label starts without text, then shows a short and a long line, then is emptied again, with
// one draw after each change. Panel size and position are compared with the measured text, so a
// panel that merely filled the layout frame would fail.
TEST(TextBackdrop, APanelSizedToTheLineIsDrawnUnderItOnlyWhileALineShows) {
    Engine::World world;
    Engine::UiSystem& ui = world.AddSystem<Engine::UiSystem>(world);
    world.CreateScene("HUD");
    BoxRecorder renderer({1920, 1080});  // one pixel per canvas unit
    ASSERT_TRUE(ui.LoadDefaultFont(renderer, GRIMHALDE_ASSETS_DIR "/fonts/DejaVuSans.ttf"));
    auto& canvas = world.CreateObject("Canvas").AddComponent<Engine::Canvas>();
    Engine::GameObject& line = world.CreateObject("Line", &canvas.GetTransform());
    line.SetLayer(Engine::Layers::UI);
    line.AddComponent<Engine::LayoutFrame>().Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 300.0f},
                                                   {1100.0f, 120.0f});
    auto& backdrop = line.AddComponent<TextBackdrop>();
    backdrop.SetPadding({30.0f, 16.0f});
    backdrop.SetCornerRadius(28.0f);
    auto& label = line.AddComponent<Engine::TextLabel>();
    label.SetFontSize(40.0f);

    ui.Draw(renderer);
    EXPECT_TRUE(renderer.Panel.empty()) << "no line, no panel";

    // The middle of the line's frame: 1920 / 2 = 960 across, and 300 + 120 / 2 = 360 up.
    const glm::vec2 centre(960.0f, 360.0f);
    float shorterWidth = 0.0f;
    // The order matters: the shorter line comes first, since each panel must be wider than the one
    // before it.
    for (const std::string text :
         {"Locked. It won't budge.",
          "Five pieces are missing from the carving. They must be somewhere in the house."}) {
        SCOPED_TRACE(text);
        renderer.Clear();
        label.SetText(text);
        ui.Draw(renderer);
        ASSERT_EQ(renderer.Texts.size(), 1u);
        ASSERT_FALSE(renderer.Panel.empty());
        EXPECT_TRUE(renderer.PanelBeforeText) << "the line is drawn over its panel";
        // Measured at the label's own font size. The padding counts on both sides, so the panel
        // should be 2 * 30 = 60 wider and 2 * 16 = 32 taller than the text.
        const glm::vec2 measured = ui.DefaultFont()->MeasureText(text, 40.0f);
        const BoxRecorder::Box box = renderer.Bounds();
        const glm::vec2 size = box.max - box.min;
        EXPECT_NEAR(size.x, measured.x + 60.0f, 1.0f);
        EXPECT_NEAR(size.y, measured.y + 32.0f, 1.0f);
        EXPECT_NEAR((box.min.x + box.max.x) * 0.5f, centre.x, 1.0f);
        EXPECT_NEAR((box.min.y + box.max.y) * 0.5f, centre.y, 1.0f);
        // Four square corners of 28 px, each a quarter disc in its square: the pieces tile the
        // box exactly, so the translucent panel has no darker seams.
        EXPECT_FLOAT_EQ(renderer.Area(), size.x * size.y);
        EXPECT_GT(size.x, shorterWidth);
        shorterWidth = size.x;
    }

    // Drops the pieces of the last line, which would otherwise still be in the list and hide
    // whether this draw added any.
    renderer.Clear();
    label.SetText("");
    ui.Draw(renderer);
    EXPECT_TRUE(renderer.Panel.empty()) << "the panel goes with the line";
}

/// The game from its start-up scene into the real mansion, as a new game, with the HUD taking
/// touches as on a phone.
class HudInPlay : public testing::Test {
protected:
    // A failed assertion here ends the set-up and googletest then skips the test body, so the
    // tests can use the pointers without checking them again. The saved run is reset and the ads
    // status settled before the first scene loads, so that start-up begins from the same state
    // each time.
    void SetUp() override {
        GrimhaldeTest::ResetRun(_folder.Path());
        VendraAdsSDKData::SetInitializationStatus(InitializationStatusType::Failed);
        _play.Load(0);
        StepUntil([] { return ScenesSwitcher::Instance()->ActiveScene() == GameScene::MainMenu; },
                  1.0);
        // StepUntil's result is not used above, so this is what catches a start-up that never
        // reached the menu.
        ASSERT_EQ(ScenesSwitcher::Instance()->ActiveScene(), GameScene::MainMenu);
        ScenesSwitcher::Instance()->LoadScene(GameScene::Mansion);
        _play.world.Step(Frame);
        ASSERT_EQ(ScenesSwitcher::Instance()->ActiveScene(), GameScene::Mansion);
        _play.world.Step(Frame);  // the HUD binds its buttons as it starts
        _ghost = _play.world.FindFirstComponent<Grimhalde>();
        _flashlight = _play.world.FindFirstComponent<Flashlight>();
        _aim = _play.world.FindFirstComponent<AimMark>();
        _line = _play.world.FindFirstComponent<MonologueDisplay>();
        _player = &_play.world.FindObjectByName("Player")->GetTransform();
        ASSERT_TRUE(_ghost != nullptr && _flashlight != nullptr && _aim != nullptr &&
                    _line != nullptr);
    }

    // Tests the condition before each step, so one that already holds costs no frame. The limit is
    // in game time and is looked at only after the condition has failed, so the last frame stepped
    // still gets its chance. Returns false on running out of time; callers that depend on the
    // condition must assert the result.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        const double end = Engine::Time::GameTime() + seconds;
        while (!done()) {
            if (Engine::Time::GameTime() > end) {
                return false;
            }
            _play.world.Step(Frame);
        }
        return true;
    }
    void StepFor(double seconds) {
        // A condition that never holds turns the wait into a plain delay; the false it returns is
        // expected. It stops on the first frame past the mark, not exactly on it.
        StepUntil([] { return false; }, seconds);
    }
    bool Present() const { return _ghost->State() == GrimhaldeState::Present; }

    /// Stands the player at `at` looking level along +Z, as the script's teleport and face do.
    void StandAt(glm::vec3 at) {
        _player->SetPosition(at);
        _player->SetEulerAngles({0.0f, 0.0f, 0.0f});
        // The camera has a pitch of its own below the player's turn, so both must be zeroed for a
        // level view.
        _play.world.FindObjectByName("Camera")->GetTransform().SetLocalEulerAngles({0, 0, 0});
    }
    // Turns the player only about the vertical axis; a height difference is ignored. Yaw 0 looks
    // along +Z, hence atan2(x, z) and not the usual (y, x) order: with her at offset (1, 0, 0) it
    // gives 90 degrees, at (0, 0, -2) it gives 180.
    void FaceHer() {
        const glm::vec3 to = _ghost->GetTransform().Position() - _player->Position();
        _player->SetEulerAngles({0.0f, glm::degrees(std::atan2(to.x, to.z)), 0.0f});
    }
    /// Screen pixels (y up) of the centre of a HUD object's frame.
    glm::vec2 ScreenCentre(const char* name) const {
        const auto* frame = _play.world.FindObjectByName(name)->GetComponent<Engine::LayoutFrame>();
        return frame->ScreenRect().Centre();
    }
    // Does not advance the world, so several touches injected in a row fall between the same two
    // frames.
    void Touch(int finger, Engine::TouchPhase phase, glm::vec2 at) {
        _play.input->InjectTouch(finger, phase, at);
    }

    // Declared before the world so that it is destroyed after it: the folder is still there while
    // the game shuts down.
    GrimhaldeTest::TemporaryFolder _folder;
    GrimhaldeTest::PlayWorld _play;
    // Borrowed from the mansion scene and found anew by SetUp for each test; the world owns the
    // objects.
    Grimhalde* _ghost = nullptr;
    Flashlight* _flashlight = nullptr;
    AimMark* _aim = nullptr;
    MonologueDisplay* _line = nullptr;
    Engine::Transform* _player = nullptr;
};

// Being lit and being shown are checked separately: lit follows what the player looks at, shown
// follows whether play is going on. Looking at nothing must put the light out but leave the mark
// on screen.
TEST_F(HudInPlay, TheAimMarkLightsOnWhatCanBeUsedAndIsSeenOnlyWhilePlaying) {
    EXPECT_TRUE(_aim->IsShown());
    EXPECT_FALSE(_aim->IsLit());

    StandAt({0.0f, 1.0f, 16.9f});  // before the carved door
    ASSERT_TRUE(StepUntil([this] { return _aim->IsLit(); }, 1.0))
        << "the use ray finds the door within its interval";
    StandAt({0.0f, 1.0f, 1.3f});  // the hall, looking down the empty corridor
    // Waits as well, because the light goes out only when a later use ray finds nothing.
    ASSERT_TRUE(StepUntil([this] { return !_aim->IsLit(); }, 1.0));
    EXPECT_TRUE(_aim->IsShown());

    ASSERT_TRUE(_play.ui->ClickButton("PauseButton"));
    _play.world.Step(Frame);
    EXPECT_FALSE(_aim->IsShown()) << "paused";
    ASSERT_TRUE(_play.ui->ClickButton("ContinueButton"));
    _play.world.Step(Frame);
    EXPECT_TRUE(_aim->IsShown());

    // Published directly, so the end of the game is reached without playing through to the photo.
    GameEventsDispatcher::Instance()->Publish(GameEvent::FramedPhotoTaken);
    _play.world.Step(Frame);
    EXPECT_FALSE(_aim->IsShown()) << "the game is over once the photo is taken";
}

// Two visits in one run: the line must appear in the frame she does, last its time, and not return
// on the second visit.
TEST_F(HudInPlay, HerFirstVisitTellsThePlayerToLightHerAndTheNextOneSaysNothing) {
    const auto data = _play.assets.Load<MonologueData>("config/MonologueData.json");
    ASSERT_NE(data, nullptr);
    // An empty authored line would equal an empty label, and the check below would pass without
    // anything being said.
    ASSERT_FALSE(data->GrimhaldeBehind().empty());
    // The torch has to be on before she comes, since turning to face her with it is how both
    // visits are ended.
    ASSERT_TRUE(_play.ui->ClickButton("FlashlightButton"));
    EXPECT_EQ(_line->Text(), "");

    ASSERT_TRUE(StepUntil([this] { return Present(); }, 7.0 + 13.0 + 1.0));
    EXPECT_EQ(_line->Text(), data->GrimhaldeBehind()) << "said as she appears";
    StepFor(1.0);
    FaceHer();
    ASSERT_TRUE(StepUntil([this] { return _ghost->State() == GrimhaldeState::Absent; }, 2.0));
    // The line has been up for at least the second waited above, so another full authored time
    // surely outlasts it.
    StepFor(data->GrimhaldeBehindTime());
    EXPECT_EQ(_line->Text(), "") << "the line stays its authored time";

    ASSERT_TRUE(StepUntil([this] { return Present(); }, 13.0 + 1.0));
    // The text was already empty before this visit, and it is read in the same frame as on the
    // first one, so a repeated line would show here.
    EXPECT_EQ(_line->Text(), "") << "once a visit is enough";
    FaceHer();
    ASSERT_TRUE(StepUntil([this] { return _ghost->State() == GrimhaldeState::Absent; }, 2.0));
}

}  // namespace

namespace {

/// One step of a tap on the torch button around the moment the controls hints go: fingers on
/// the joystick's half and on the button, frames in between.
struct TapStep {
    // Only Frame advances the world. The other kinds change input for the next frame, so steps
    // written between two Frames happen together as far as the game can tell.
    enum class Kind { Down, Move, Up, Frame, Keys, KeysOff } kind;
    int finger = 0;
    /// For the joystick finger: 0 where it lands, 1 dragged forward. The button finger: -1.
    int where = 0;
};

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
struct TapCase {
    const char* name;
    std::vector<TapStep> steps;
};

using K = TapStep::Kind;
constexpr int OnButton = -1;

// SetUp runs again for each case, so every script starts in a new game with the hints still up.
class TorchTapAsTheHintsGo : public HudInPlay, public testing::WithParamInterface<TapCase> {};

TEST_P(TorchTapAsTheHintsGo, TheFirstTapSwitchesTheTorchOnOnce) {
    auto* tutorial = _play.world.FindFirstComponent<ControlsTutorialGUI>();
    ASSERT_TRUE(tutorial != nullptr && tutorial->HintsShown()) << "a new game shows the hints";
    int switches = 0;
    // One counter takes both events, so a flicker cannot pass: on and off again counts 2,
    // on-off-on counts 3 although the torch ends up lit.
    _flashlight->Enabled.SubscribeCallable(this, [&switches] { ++switches; });
    _flashlight->Disabled.SubscribeCallable(this, [&switches] { ++switches; });
    const glm::vec2 button = ScreenCentre("FlashlightButton");
    // In pixels with y up: the thumb lands at 250 and is dragged 150 px up, which pushes the stick
    // forward.
    const glm::vec2 stick[2] = {{300.0f, 250.0f}, {300.0f, 400.0f}};
    for (const TapStep& step : GetParam().steps) {
        // The button is tested for first because its -1 must never index the array. Steps without
        // a finger have 0 here and simply ignore the position.
        const glm::vec2 at = step.where == OnButton ? button : stick[step.where];
        switch (step.kind) {
            case K::Down:
                Touch(step.finger, Engine::TouchPhase::Began, at);
                break;
            case K::Move:
                Touch(step.finger, Engine::TouchPhase::Moved, at);
                break;
            case K::Up:
                Touch(step.finger, Engine::TouchPhase::Ended, at);
                break;
            case K::Keys:
                // Walks forward as the keys would, with no finger on the screen, until the
                // override is cleared.
                _play.input->SetJoystickOverride(0.0f, 1.0f);
                break;
            case K::KeysOff:
                _play.input->ClearJoystickOverride();
                break;
            case K::Frame:
                _play.world.Step(Frame);
                break;
        }
    }
    // Several scripts end on a lift with no Frame after it; these frames let the game see that
    // lift and give a late second switch time to be counted.
    StepFor(0.5);
    EXPECT_FALSE(tutorial->HintsShown()) << "the walk dismissed the hints";
    EXPECT_TRUE(_flashlight->IsEnabled());
    EXPECT_EQ(switches, 1);
}

// The cases move the tap around the frame in which walking dismisses the hints: in the same frame,
// one frame later, as the walking thumb lifts, with the same finger id reused, with a mouse press
// and release inside one frame, and with a press that begins under the hints and ends after them.
// In the first, the drag and the button press share a frame; in the second, one Frame stands
// between them.
INSTANTIATE_TEST_SUITE_P(
    Timings, TorchTapAsTheHintsGo,
    testing::Values(TapCase{"SecondFingerLandsAsTheWalkBegins",
                            {{K::Down, 0, 0},
                             {K::Frame},
                             {K::Move, 0, 1},
                             {K::Down, 1, OnButton},
                             {K::Frame},
                             {K::Frame},
                             {K::Up, 1, OnButton},
                             {K::Frame},
                             {K::Up, 0, 1}}},
                    TapCase{"SecondFingerLandsTheFrameAfterTheHintsWent",
                            {{K::Down, 0, 0},
                             {K::Frame},
                             {K::Move, 0, 1},
                             {K::Frame},
                             {K::Down, 1, OnButton},
                             {K::Frame},
                             {K::Up, 1, OnButton},
                             {K::Frame},
                             {K::Up, 0, 1}}},
                    TapCase{"WalkingThumbLiftsAsTheOtherLands",
                            {{K::Down, 0, 0},
                             {K::Frame},
                             {K::Move, 0, 1},
                             {K::Frame},
                             {K::Up, 0, 1},
                             {K::Down, 1, OnButton},
                             {K::Frame},
                             {K::Up, 1, OnButton}}},
                    TapCase{"OneFingerLiftsFromTheStickAndTapsInOneFrame",
                            {{K::Down, 0, 0},
                             {K::Frame},
                             {K::Move, 0, 1},
                             {K::Frame},
                             {K::Up, 0, 1},
                             {K::Down, 0, OnButton},
                             {K::Frame},
                             {K::Frame},
                             {K::Up, 0, OnButton}}},
                    TapCase{"MouseLandsAndLiftsBetweenTwoFramesRightAfterTheStick",
                            {{K::Down, Engine::kInputMouseTouchId, 0},
                             {K::Frame},
                             {K::Move, Engine::kInputMouseTouchId, 1},
                             {K::Frame},
                             {K::Up, Engine::kInputMouseTouchId, 1},
                             {K::Down, Engine::kInputMouseTouchId, OnButton},
                             {K::Up, Engine::kInputMouseTouchId, OnButton},
                             {K::Frame}}},
                    TapCase{"KeysWalkAndTheTapLandsInTheSameFrame",
                            {{K::Keys},
                             {K::Down, Engine::kInputMouseTouchId, OnButton},
                             {K::Frame},
                             {K::KeysOff},
                             {K::Up, Engine::kInputMouseTouchId, OnButton},
                             {K::Frame}}},
                    TapCase{"TapLandsWhileTheHintsShowAndLiftsAfterTheyWent",
                            {{K::Down, 1, OnButton},
                             {K::Frame},
                             {K::Keys},
                             {K::Frame},
                             {K::KeysOff},
                             {K::Up, 1, OnButton},
                             {K::Frame}}}),
    [](const testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

}  // namespace
