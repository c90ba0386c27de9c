// Every screen of the game fits the window on a phone held upright, a laptop, a wide phone on its
// side and an old 4:3 screen (the settings screen also at its largest text): each visible widget
// (its frame, and what it draws: a label's text may reach past its frame) lies inside the window,
// and the HUD's lines and buttons never lie over one another.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/TestAdvertisementScreen.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/services/Advertising.h"
#include "engine/services/LocalAdvertisingService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerTarget.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/TextLabel.h"
#include "game/ads/VendraAdsSDKData.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/flow/ScenesSwitcher.h"
#include "game/ui/MonologueData.h"
#include "tests/flow/FlowTestWorld.h"
#include "tests/game/PlayWorld.h"

using namespace ProjectGrimhalde;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct WindowSize {
    const char* Name;
    glm::ivec2 Pixels;
    /// Pixels a notch takes from the left, top, right and bottom edges.
    glm::vec4 SafeInsets{0.0f};
};

// GoogleTest finds this by argument-dependent lookup and prints the window's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const WindowSize& size, std::ostream* out) {
    *out << size.Name;
}

// Runs the game's scenes in a PlayWorld of the window size under test, and measures what the
// widgets would draw from their layout rectangles; no picture is compared.
class ScreensFit : public testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override {
        GrimhaldeTest::ResetRun(folder.Path());
        VendraAdsSDKData::SetInitializationStatus(InitializationStatusType::Failed);
        const glm::ivec2 size = GetParam().Pixels;
        GrimhaldeTest::PlayWorldOptions options;
        options.Screen = size;
        play = std::make_unique<GrimhaldeTest::PlayWorld>(options);
        play->ui->SetSafeArea(GetParam().SafeInsets);
        play->world.AddSystem<Grimhalde::TestAdvertisementScreen>(play->world);
        auto font = Engine::Font::Load(
            GRIMHALDE_ASSETS_DIR "/fonts/DejaVuSans.ttf", [](int width, int height) {
                // The font gets a texture with no pixels behind it, as the checks use the size of
                // the text and not its look.
                return std::make_shared<Engine::Texture>(width, height, nullptr);
            });
        ASSERT_TRUE(font.Ok()) << font.Error();
        // The rectangles of text are measured with this font, both by the game's widgets that use
        // the default and by the checks below.
        play->ui->SetDefaultFont(font.Value());
    }
    // The time scale is static, so a value left by a test that stopped halfway would carry over
    // into the next one.
    void TearDown() override { Engine::Time::SetTimeScale(1.0f); }

    // Rounds up to whole frames: 0.2 s is about twelve steps, and the last may run slightly past
    // the end.
    void StepFor(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) {
            play->world.Step(kFrame);
        }
    }
    // ASSERT macros need a function that returns void, so a missing object is recorded as a
    // failure and the exception then ends the test before a null could be dereferenced.
    Engine::GameObject& Find(const char* name) {
        if (Engine::GameObject* object = play->FindAny(name)) {
            return *object;
        }
        ADD_FAILURE() << "no object " << name;
        throw std::runtime_error(name);
    }
    // The switch is given the stepped frames to happen in, and is then confirmed, so that a later
    // check cannot pass on the wrong scene.
    void Load(GameScene scene, float seconds) {
        ScenesSwitcher::Instance()->LoadScene(scene);
        StepFor(seconds);
        ASSERT_EQ(ScenesSwitcher::Instance()->ActiveScene(), scene);
    }

    /// Every visible widget that reaches past the window's safe area, as "Name [x0 y0 x1 y1]"
    /// (pixels, y up). A picture covering the whole window (a screen's shade) may.
    std::vector<std::string> Misfits() {
        const glm::vec2 window = GetParam().Pixels;
        const glm::vec4 insets = GetParam().SafeInsets;  // left, top, right, bottom
        // With y up, the bottom inset raises the low corner and the top inset lowers the high one.
        // For the notch on the left, 2400x1080 with insets 100, 0, 0, 0 gives low (100, 0) and
        // high (2400, 1080); a widget may then start at x 99 thanks to the slack, but not at 98.
        const glm::vec2 low{insets.x, insets.w};
        const glm::vec2 high = window - glm::vec2(insets.z, insets.y);
        constexpr float kSlack = 1.0f;  // a pixel of rounding
        std::vector<std::string> misfits;
        const auto check = [&](const Engine::GameObject& object, const Engine::UiRect& rect,
                               const char* what) {
            // An empty rectangle, such as that of a label without text, shows nothing that could
            // stick out.
            if (rect.Size.x <= 0.0f || rect.Size.y <= 0.0f) {
                return;
            }
            // Compared with the whole window and not the safe area, since a shade is meant to run
            // under the notch too.
            const bool coversTheWindow = rect.Min.x <= kSlack && rect.Min.y <= kSlack &&
                                         rect.Max().x >= window.x - kSlack &&
                                         rect.Max().y >= window.y - kSlack;
            // A touch area gets no such exemption: one that covers the window is still held to the
            // safe area, and so is reported where there is a notch.
            if (coversTheWindow && std::string_view(what) != "touch area") {
                return;
            }
            if (rect.Min.x < low.x - kSlack || rect.Min.y < low.y - kSlack ||
                rect.Max().x > high.x + kSlack || rect.Max().y > high.y + kSlack) {
                std::ostringstream line;
                line << object.Name() << " (" << what << ") [" << rect.Min.x << " " << rect.Min.y
                     << " " << rect.Max().x << " " << rect.Max().y << "]";
                misfits.push_back(line.str());
            }
        };
        for (Engine::GameObject* object : play->ui->DrawOrder()) {
            const Engine::LayoutFrame* frame = object->GetComponent<Engine::LayoutFrame>();
            // Without a frame on a canvas the object has no place on the screen to check.
            if (frame == nullptr || frame->GetCanvas() == nullptr) {
                continue;
            }
            const float scale = frame->GetCanvas()->ScaleFactor();
            for (const auto& component : object->Components()) {
                if (!component->Enabled()) {
                    continue;
                }
                if (const auto* graphic = dynamic_cast<const Engine::Graphic*>(component.get())) {
                    // What is fully transparent or marked as a backdrop is skipped. It still
                    // counts as a graphic, so it does not fall through to the touch area check
                    // below.
                    if (graphic->Alpha() > 0.0f && !graphic->IsBackdrop()) {
                        check(*object, graphic->DrawnRect(play->ui->DefaultFont(), scale),
                              component->GetType().Name().c_str());
                    }
                } else if (dynamic_cast<const Engine::IPointerTarget*>(component.get())) {
                    // A pointer target that is not a graphic draws nothing itself, so its frame is
                    // what must stay in reach.
                    check(*object, frame->ScreenRect(), "touch area");
                }
            }
        }
        return misfits;
    }
    /// On the settings screen, each row's title text (as drawn) and its control keep apart.
    void ExpectTitlesClearOfControls() {
        const float gap = 4.0f;  // pixels
        int rows = 0;
        for (Engine::GameObject* object : play->ui->DrawOrder()) {
            const std::string& name = object->Name();
            const auto* label = object->GetComponent<Engine::TextLabel>();
            // Rows are recognised by name, from "Settings" to "Title"; the heading of the screen
            // itself fits that pattern and has no control beside it, so it is left out.
            if (label == nullptr || !name.starts_with("Settings") || !name.ends_with("Title") ||
                name == "SettingsTitle") {
                continue;
            }
            // The title and its controls are children of one row, so the title's siblings are what
            // it must keep clear of.
            const Engine::Transform* row = object->GetTransform().Parent();
            ASSERT_NE(row, nullptr);
            const float scale =
                object->GetComponent<Engine::LayoutFrame>()->GetCanvas()->ScaleFactor();
            // The text as drawn is measured, because it may be wider than the label's frame.
            const Engine::UiRect text = label->DrawnRect(play->ui->DefaultFont(), scale);
            for (const Engine::Transform* child : row->Children()) {
                const Engine::GameObject& control = child->GetGameObject();
                if (&control == object) {
                    continue;
                }
                const Engine::UiRect rect =
                    control.GetComponent<Engine::LayoutFrame>()->ScreenRect();
                // Titles stand to the left of their controls: a text ending at x 200 needs a
                // control that starts beyond 204.
                EXPECT_LT(text.Max().x + gap, rect.Min.x)
                    << name << " reaches " << control.Name() << " at " << GetParam().Name;
            }
            ++rows;
        }
        // Without this count, renamed titles would match nothing and the check would pass empty. A
        // row added to or taken from the screen has to be counted here too.
        EXPECT_EQ(rows, 16);
    }
    // Gathers the misfits into one message and does not stop the test, so a single run reports the
    // later screens as well.
    void ExpectFits(const char* screen) {
        const std::vector<std::string> misfits = Misfits();
        std::string list;
        for (const std::string& misfit : misfits) {
            list += "\n  " + misfit;
        }
        EXPECT_TRUE(misfits.empty()) << screen << " at " << GetParam().Name << ":" << list;
    }

    /// What an object draws, in window pixels: its text and the backing behind it.
    Engine::UiRect Drawn(const char* name) {
        const Engine::GameObject& object = Find(name);
        const Engine::LayoutFrame* frame = object.GetComponent<Engine::LayoutFrame>();
        const float scale = frame->GetCanvas()->ScaleFactor();
        // Stays an empty rectangle at the origin if the object draws nothing; such a rectangle
        // overlaps no other, so callers must make sure that the parts they compare are up.
        Engine::UiRect drawn{};
        bool any = false;
        for (const auto& component : object.Components()) {
            const auto* graphic = dynamic_cast<const Engine::Graphic*>(component.get());
            if (graphic == nullptr || !component->Enabled() || graphic->Alpha() <= 0.0f) {
                continue;
            }
            const Engine::UiRect rect = graphic->DrawnRect(play->ui->DefaultFont(), scale);
            if (rect.Size.x <= 0.0f || rect.Size.y <= 0.0f) {
                continue;
            }
            if (!any) {
                drawn = rect;
                any = true;
                continue;
            }
            // Grows the box to hold both rectangles: spans of 10 to 50 and 5 to 40 become 5 to 50,
            // a size of 45.
            const glm::vec2 low = glm::min(drawn.Min, rect.Min);
            const glm::vec2 high = glm::max(drawn.Max(), rect.Max());
            drawn = Engine::UiRect{low, high - low};
        }
        return drawn;
    }

    // Declared before the world, the folder is destroyed after it, so the world still has its
    // files while it shuts down.
    GrimhaldeTest::TemporaryFolder folder;
    std::unique_ptr<GrimhaldeTest::PlayWorld> play;
};

// The first seconds of a first run, when the most is on screen at once: the controls hints, a
// caption with its direction, the player's longest line, a full inventory and every button.
TEST_P(ScreensFit, TheHudsLinesAndButtonsNeverLieOverOneAnother) {
    play->Load(0);
    StepFor(0.2f);
    Load(GameScene::Mansion, 0.2f);
    // The touch buttons are among the parts compared below; with them hidden there would be little
    // to overlap.
    ASSERT_TRUE(Find("Mobile").ActiveInHierarchy());
    // Nothing usable is in front of the player here, so the button is put up by hand, and the
    // texts below are likewise set directly to fill the screen.
    Find("InteractionButton").SetActive(true);
    Find("MonologueDisplay")
        .GetComponent<Engine::TextLabel>()
        ->SetText("Someone is behind me... Turn round, shine the torch on her!");
    Find("CaptionDisplay")
        .GetComponent<Engine::TextLabel>()
        ->SetText("[a pop, then a cold shimmer] (behind)");
    Find("InventoryDisplay").GetComponent<Engine::TextLabel>()->SetText("Puzzles: 5 \n \n Keys: 2");
    const char* const parts[] = {"CaptionDisplay", "MonologueDisplay",  "InventoryDisplay",
                                 "TapHint",        "LightHint",         "MoveHint",
                                 "LookHint",       "InteractionButton", "FlashlightButton",
                                 "PauseButton"};
    // At every text size the player can choose.
    for (const float textScale : {1.0f, 1.2f, 1.45f}) {
        // The scale is static and reaches every label; the steps after it give the layout time to
        // follow before anything is measured.
        Engine::TextLabel::SetSizeScale(textScale);
        StepFor(0.1f);
        std::string overlaps;
        for (size_t i = 0; i < std::size(parts); ++i) {
            const Engine::UiRect a = Drawn(parts[i]);
            // Starting after i takes each pair once and never a part with itself: ten parts make
            // 45 pairs.
            for (size_t j = i + 1; j < std::size(parts); ++j) {
                const Engine::UiRect b = Drawn(parts[j]);
                // The shared area runs from the greater of the low corners to the lesser of the
                // high ones, and comes out negative where the two are apart. Both sides must
                // exceed a pixel to count, so parts at x 100 to 300 and 299.5 to 400 merely touch.
                const glm::vec2 low = glm::max(a.Min, b.Min);
                const glm::vec2 high = glm::min(a.Max(), b.Max());
                if (high.x - low.x > 1.0f && high.y - low.y > 1.0f) {
                    std::ostringstream line;
                    line << "\n  " << parts[i] << " [" << a.Min.x << " " << a.Min.y << " "
                         << a.Max().x << " " << a.Max().y << "] and " << parts[j] << " [" << b.Min.x
                         << " " << b.Min.y << " " << b.Max().x << " " << b.Max().y << "]";
                    overlaps += line.str();
                }
            }
        }
        // An expectation and not an assertion, so the remaining text sizes are still tried after
        // an overlap.
        EXPECT_TRUE(overlaps.empty())
            << "at " << GetParam().Name << ", text at " << textScale << ":" << overlaps;
        ExpectFits("HUD and controls hints");
    }
    // Put back by hand, or the tests that run later in this process would start at 1.45.
    Engine::TextLabel::SetSizeScale(1.0f);
}

// Walks through the screens in one continuous run, opening each from the one before. The order
// matters: a panel left open would be drawn, and measured, along with the next screen.
TEST_P(ScreensFit, EveryVisibleWidgetOfEveryScreenLiesInsideTheWindow) {
    play->Load(0);
    StepFor(0.2f);
    // Confirms that scene 0 is the main menu, from which the walk starts.
    ASSERT_EQ(ScenesSwitcher::Instance()->ActiveScene(), GameScene::MainMenu);
    ExpectFits("main menu");
    ASSERT_TRUE(play->ui->ClickButton("SettingsButton"));
    StepFor(0.1f);
    ASSERT_TRUE(Find("SettingsPanel").ActiveSelf());
    ExpectFits("settings screen");
    // At the largest text size every row's title still ends short of its control.
    Engine::TextLabel::SetSizeScale(1.45f);
    StepFor(0.1f);
    ExpectFits("settings screen, largest text");
    ExpectTitlesClearOfControls();
    // The keys screen is opened while the text is still at its largest, then measured again at the
    // normal size without being reopened, which also tests that an open screen lays itself out
    // anew.
    ASSERT_TRUE(play->ui->ClickButton("SettingsKeysButton"));
    StepFor(0.1f);
    ASSERT_TRUE(Find("KeysPanel").ActiveSelf());
    ExpectFits("keys screen, largest text");
    Engine::TextLabel::SetSizeScale(1.0f);
    StepFor(0.1f);
    ExpectFits("keys screen");
    ASSERT_TRUE(play->ui->ClickButton("KeysBackButton"));
    StepFor(0.1f);
    // Each panel is seen to close before the walk goes on, so that its widgets do not count in the
    // checks after it.
    ASSERT_FALSE(Find("KeysPanel").ActiveSelf());
    ASSERT_TRUE(play->ui->ClickButton("SettingsBackButton"));
    StepFor(0.1f);
    ASSERT_FALSE(Find("SettingsPanel").ActiveSelf());

    // A first run: the HUD with the controls hints, the use button up, the longest line of the
    // monologue and a full inventory.
    Load(GameScene::Mansion, 0.2f);
    ASSERT_TRUE(Find("Mobile").ActiveInHierarchy());
    Find("InteractionButton").SetActive(true);
    // The lines come from the game's own configuration, so a reworded one is measured without a
    // change here.
    const auto monologue = play->assets.Load<MonologueData>("config/MonologueData.json");
    ASSERT_TRUE(monologue);
    std::string longest;
    for (const std::string& line :
         {monologue->NeedKey(), monologue->NeedPuzzles(), monologue->DoorClosed(),
          monologue->TryingOpenGrimhldeRoomDoor(), monologue->ViewingPhoto(),
          monologue->GrimhaldeRoomKeyPickuped(), monologue->GrimhaldeBehind()}) {
        // Length in bytes stands in for width on the screen, and of two equally long lines the
        // first is kept.
        longest = line.size() > longest.size() ? line : longest;
    }
    Find("MonologueDisplay").GetComponent<Engine::TextLabel>()->SetText(longest);
    Find("InventoryDisplay").GetComponent<Engine::TextLabel>()->SetText("Puzzles: 5 \n \n Keys: 2");
    ExpectFits("HUD and controls hints");

    ASSERT_TRUE(play->ui->ClickButton("PauseButton"));
    StepFor(0.1f);
    ASSERT_TRUE(Find("PauseScreen").ActiveSelf());
    ExpectFits("pause screen");
    // The same settings screen as from the main menu, but now lying over the pause screen, whose
    // visible widgets are measured with it.
    ASSERT_TRUE(play->ui->ClickButton("SettingsButton"));
    StepFor(0.1f);
    ExpectFits("settings screen over the pause screen");
    ASSERT_TRUE(play->ui->ClickButton("SettingsBackButton"));
    StepFor(0.1f);
    // Back to play before the next scene is loaded, so the pause screen does not linger into it.
    ASSERT_TRUE(play->ui->ClickButton("ContinueButton"));
    StepFor(0.1f);

    SaveLoadSystem::Instance()->SavableData().HasProgress = true;
    // The dialog is not there at once: four seconds are stepped before it is expected.
    Load(GameScene::Death, 4.0f);
    ASSERT_TRUE(Find("GameOverDialog").ActiveSelf());
    ExpectFits("death screen");

    // The test advertisement over the death screen.
    Engine::LocalAdvertisingService::Behaviour behaviour;
    behaviour.AlreadyInitialized = true;
    // Together with the 30 seconds below, this keeps the advertisement up for the check, which
    // comes about 0.1 s after it is shown.
    behaviour.CloseWhenCountdownEnds = false;
    behaviour.AdSeconds = 30.0f;
    Engine::Advertising::Local()->SetBehaviour(behaviour);
    Engine::Advertising::Local()->Load("Rewarded", {});
    // Loading and showing are kept apart by a few frames, so the load can finish before the
    // advertisement is asked for.
    StepFor(0.1f);
    Engine::Advertising::Local()->Show("Rewarded", {});
    StepFor(0.1f);
    // Without its canvas the check below would only measure the death screen again and pass.
    ASSERT_NE(play->world.FindObjectByName(Grimhalde::TestAdvertisementScreen::kCanvasName),
              nullptr);
    ExpectFits("test advertisement");
    // Takes the advertisement away, since it would otherwise still lie over the final screen.
    Engine::Advertising::Local()->Reset();
    StepFor(0.1f);

    Load(GameScene::Final, 4.0f);
    ExpectFits("final screen");

    // A saved run: the menu also offers a new game, and asks before it starts one.
    SaveLoadSystem::Instance()->SavableData().HasProgress = true;
    Load(GameScene::MainMenu, 0.2f);
    // The button marks the menu of a saved run; if it were missing, this would be the first menu
    // check over again.
    ASSERT_TRUE(Find("NewGameButton").ActiveSelf());
    ExpectFits("main menu with a saved run");
    ASSERT_TRUE(play->ui->ClickButton("NewGameButton"));
    StepFor(0.1f);
    ASSERT_TRUE(Find("NewGameDialog").ActiveSelf());
    ExpectFits("new game question");
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ScreensFit,
    testing::Values(WindowSize{"540x1200", {540, 1200}}, WindowSize{"720x1280", {720, 1280}},
                    WindowSize{"1280x720", {1280, 720}}, WindowSize{"2400x1080", {2400, 1080}},
                    WindowSize{"1024x768", {1024, 768}},
                    // A phone on its side, its notch either way round.
                    WindowSize{"2400x1080NotchLeft", {2400, 1080}, {100.0f, 0.0f, 0.0f, 0.0f}},
                    WindowSize{"2400x1080NotchRight", {2400, 1080}, {0.0f, 0.0f, 100.0f, 0.0f}}),
    [](const testing::TestParamInfo<WindowSize>& info) {
        // GoogleTest wants these suffixes unique and made of letters, digits and underscores, so
        // the two notched windows, equal in size, differ by name.
        return std::string("Window") + info.param.Name;
    });

}  // namespace
