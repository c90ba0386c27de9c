// What each of the player's options does where it acts, one row per option; every row also
// checks that the default leaves the game as it was.
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/FramerateController.h"
#include "game/flow/GameOptions.h"
#include "game/player/PlayerGrimhaldeInteractionBehaviour.h"
#include "game/player/PlayerViewing.h"
#include "game/player/Rotator.h"
#include "game/player/ShakingEffect.h"
#include "game/player/ViewingSensivitySettings.h"
#include "game/ui/HandedLayout.h"
#include "game/ui/OptionsEffects.h"
#include "game/ui/StaticPerlinNoise.h"
#include "tests/game/GameTestWorld.h"
#include "tests/game/ReactionsRig.h"

using namespace ProjectGrimhalde;
using GrimhaldeTest::GameTestWorld;

namespace {

/// The player's root with a camera child that PlayerViewing turns, on a 1920-pixel screen.
struct ViewRig {
    // Builds the parts in the order they need each other: the slider, the settings that read it,
    // then the player and camera handed to PlayerViewing. The frame stepped at the end lets the
    // components start, so a test can read the camera as soon as the rig exists.
    explicit ViewRig(GameTestWorld& test) : test(test) {
        slider = &test.world.CreateObject("SensitivitySlider").AddComponent<Engine::Slider>();
        slider->SetRange(0.0f, 10000.0f);
        slider->SetValue(400.0f);
        {
            // The settings component is added and given its slider within one batch, and the inner
            // braces end the batch only after SetSlider. Moving that call out of the braces would
            // end the batch with the slider still unset.
            Engine::World::ConstructionBatch batch(test.world);
            settings =
                &test.world.CreateObject("Settings").AddComponent<ViewingSensivitySettings>();
            settings->SetSlider(slider);
        }
        root = &test.world.CreateObject("Player").GetTransform();
        Engine::GameObject& head = test.world.CreateObject("Camera", root);
        camera = &head.AddComponent<Engine::Camera>();
        // The camera starts at the default, so any other field of view seen after the first frame
        // was put there by the option.
        camera->SetFieldOfView(PlayerOptions::DefaultFieldOfView);
        viewing = &root->GetGameObject().AddComponent<PlayerViewing>();
        viewing->Setup(settings, root, &head.GetTransform());
        test.Step();
    }
    /// A finger dragged by `delta` pixels from `from` over five frames.
    void Drag(glm::vec2 from, glm::vec2 delta) {
        // Each touch event is followed by a step, so that the look code sees them in separate
        // frames. For a delta of 100 pixels the finger moves 20 in each of the five frames, and it
        // is lifted where the last move ended, which adds no further turn.
        test.input.InjectTouch(0, Engine::TouchPhase::Began, from);
        test.Step();
        for (int i = 1; i <= 5; ++i) {
            test.input.InjectTouch(0, Engine::TouchPhase::Moved, from + delta * (i / 5.0f));
            test.Step();
        }
        test.input.InjectTouch(0, Engine::TouchPhase::Ended, from + delta);
        test.Step();
    }
    float Yaw() const { return Engine::Math::WrapAngle(root->EulerAngles().y); }

    // The world in this fixture owns everything the pointers below refer to, so a rig must not be
    // used after its GameTestWorld is gone.
    GameTestWorld& test;
    Engine::Slider* slider = nullptr;
    ViewingSensivitySettings* settings = nullptr;
    Engine::Transform* root = nullptr;
    Engine::Camera* camera = nullptr;
    PlayerViewing* viewing = nullptr;
};

// One option with its proof. Choose changes the option in a set of defaults; Check runs twice,
// without and with that change, and must state what is expected in both runs.
struct EffectCase {
    const char* Name;
    std::function<void(PlayerOptions&)> Choose;
    /// Plays the option's moment in a fresh world; `chosen` tells whether the option is set.
    std::function<void(GameTestWorld&, bool chosen)> Check;
};

class OptionEffect : public testing::TestWithParam<EffectCase> {
protected:
    // The options, the text scale and the target frame rate are static and outlive each test's
    // world. They are put back here, which also happens when a check has failed, so that no later
    // test starts with them.
    void TearDown() override {
        GameOptions::Change(PlayerOptions{}, false);
        Engine::TextLabel::SetSizeScale(1.0f);
        Engine::Application::SetTargetFrameRate(0);
    }
};

TEST_P(OptionEffect, ActsWhereItShouldAndItsDefaultKeepsTheGameAsItWas) {
    const EffectCase& c = GetParam();
    // The default run comes first. Change replaces the whole set of options in each run, so
    // nothing chosen carries over from one to the other.
    for (const bool chosen : {false, true}) {
        // Adds the name of the run to any failure, since the same Check function is behind both.
        SCOPED_TRACE(chosen ? "chosen" : "default");
        PlayerOptions options;
        if (chosen) {
            c.Choose(options);
        }
        // Set before the world is built, so the components find the options in place when they
        // start.
        GameOptions::Change(options, false);
        GameTestWorld test;
        c.Check(test, chosen);
    }
}

void InvertLook(GameTestWorld& test, bool chosen) {
    ViewRig rig(test);
    // The drag starts at x 1500, in the right half of the 1920-pixel screen, which is the looking
    // side in both runs because neither is left-handed.
    rig.Drag({1500.0f, 500.0f}, {0.0f, 100.0f});  // upwards (y grows downwards on the screen)
    // Upwards looks up, a negative pitch; inverted, down.
    EXPECT_EQ(rig.viewing->CurrentRotX() > 0.0f, chosen) << rig.viewing->CurrentRotX();
    // Without this a view that did not move would pass the default run: a pitch of 0 is not above
    // 0, just as expected there.
    EXPECT_NE(rig.viewing->CurrentRotX(), 0.0f);
}

void FieldOfView(GameTestWorld& test, bool chosen) {
    ViewRig rig(test);
    // The rig has already stepped one frame, which is enough for the option to reach the camera.
    EXPECT_FLOAT_EQ(rig.camera->FieldOfView(), chosen ? 85.0f : 62.0f);
    // A change during play reaches the camera in the next frame.
    PlayerOptions options = GameOptions::Current();
    // 70 differs from both 62 and 85, so the change is visible in either run.
    options.FieldOfView = 70.0f;
    GameOptions::Change(options, false);
    test.Step();
    EXPECT_FLOAT_EQ(rig.camera->FieldOfView(), 70.0f);
}

void LeftHanded(GameTestWorld& test, bool chosen) {
    // The HUD group's joystick half and a corner button change sides.
    Engine::GameObject& group = test.world.CreateObject("PlayerUI");
    group.AddComponent<Engine::LayoutFrame>().Stretch();
    Engine::GameObject& stick = test.world.CreateObject("MovementJoystick", &group.GetTransform());
    auto& stickFrame = stick.AddComponent<Engine::LayoutFrame>();
    // The stick covers the left half, anchors 0 to 0.5. Mirrored, each edge becomes 1 minus the
    // other: 1 - 0.5 = 0.5 on the left and 1 - 0 = 1 on the right.
    stickFrame.SetAnchors({0.0f, 0.0f}, {0.5f, 1.0f});
    Engine::GameObject& button = test.world.CreateObject("UseButton", &group.GetTransform());
    auto& buttonFrame = button.AddComponent<Engine::LayoutFrame>();
    // The button hangs 60 pixels in from the right edge. Mirroring has to move the anchor from 1
    // to 0 and also turn the offset from -60 to 60; with the anchor alone it would lie off the
    // screen.
    buttonFrame.Place({1.0f, 0.0f}, {1.0f, 0.0f}, {-60.0f, 60.0f}, {200.0f, 200.0f});
    // Added once both children are in place, and before the rig steps the first frame, after which
    // the layout is read.
    group.AddComponent<HandedLayout>();
    ViewRig rig(test);
    EXPECT_EQ(stickFrame.AnchorMin().x, chosen ? 0.5f : 0.0f);
    EXPECT_EQ(stickFrame.AnchorMax().x, chosen ? 1.0f : 0.5f);
    EXPECT_EQ(buttonFrame.AnchorMin().x, chosen ? 0.0f : 1.0f);
    EXPECT_EQ(buttonFrame.AnchoredPosition().x, chosen ? 60.0f : -60.0f);
    // Looking follows: a drag on the left half turns only a left-handed player, one on the
    // right half only the others.
    rig.Drag({400.0f, 500.0f}, {150.0f, 0.0f});
    EXPECT_EQ(std::abs(rig.Yaw()) > 1.0f, chosen) << rig.Yaw();
    // The second drag is measured from here, since a left-handed player has already been turned by
    // the first one. The drags run from 400 to 550 and from 1500 to 1650, each well inside its
    // half of the screen, whose middle is 960.
    const float afterLeft = rig.Yaw();
    rig.Drag({1500.0f, 500.0f}, {150.0f, 0.0f});
    EXPECT_EQ(std::abs(rig.Yaw() - afterLeft) > 1.0f, !chosen)
        << afterLeft << " then " << rig.Yaw();
}

void TextSize(GameTestWorld& test, bool chosen) {
    // Nothing is drawn; the renderer is here to load a real font, whose measures the label's
    // height is checked against.
    Engine::NullRenderer renderer;
    auto font = renderer.LoadFont(GRIMHALDE_ASSETS_DIR "/fonts/DejaVuSans.ttf");
    ASSERT_TRUE(font.Ok()) << font.Error();
    // This component carries the chosen size to the labels, so the step below must come before the
    // label is measured.
    test.world.CreateObject("Options").AddComponent<OptionsEffects>();
    auto& canvas = test.world.CreateObject("Canvas").AddComponent<Engine::Canvas>();
    Engine::GameObject& line = test.world.CreateObject("Caption", &canvas.GetTransform());
    line.AddComponent<Engine::LayoutFrame>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                                                   {1200.0f, 200.0f});
    auto& label = line.AddComponent<Engine::TextLabel>();
    label.SetFontSize(40.0f);
    label.SetText("The door is locked.");
    test.Step();
    const float height = label.TextRect(*font.Value(), 1.0f).Size.y;
    // Measured straight from the font at the size given to the label, so the player's scale has no
    // part in it. At the largest step tested, 40 becomes 58, and the 1200-pixel frame still holds
    // the caption on one line; a wrapped line would spoil the ratio of heights.
    const float authored = font.Value()->MeasureText("The door is locked.", 40.0f).y;
    EXPECT_NEAR(height, authored * (chosen ? 1.45f : 1.0f), 1.0f);
}

void ReduceEffects(GameTestWorld& test, bool chosen) {
    GrimhaldeTest::ReactionsRig rig(test);
    Engine::GameObject& noise = test.world.CreateObject("DeathNoise");
    noise.AddComponent<Engine::LayoutFrame>();
    auto& image = noise.AddComponent<Engine::ImageWidget>();
    // The overlay's strength is its alpha. The option should scale this 0.2 by
    // ReducedOverlayStrength and leave it alone by default.
    image.SetColor({1.0f, 1.0f, 1.0f, 0.2f});
    noise.AddComponent<StaticPerlinNoise>();
    test.Step(0.02f);

    test.Publish(GameEvent::GrimhaldeScreamingStart);
    EXPECT_EQ(rig.shaking->Enabled(), !chosen) << "the scream's view shake";
    // The scream is ended before the catch, so that the two effects are looked at one after the
    // other.
    test.Publish(GameEvent::GrimhaldeScreamingEnd);
    EXPECT_NEAR(image.Color().a, chosen ? 0.2f * PlayerOptions::ReducedOverlayStrength : 0.2f,
                1e-5f)
        << "the noise overlay's strength";
    test.Publish(GameEvent::PlayerCatched);
    EXPECT_EQ(rig.rotator->Enabled(), !chosen) << "the catch's sweep";
    // Expected in both runs: leaving out the sweep must not leave out or hurry the call that ends
    // the catch, or the death scene would depend on an option about looks.
    EXPECT_TRUE(rig.reactions->IsInvoking("HandleCatchingEnd")) << "the death scene comes as late";
}

void BatterySaver(GameTestWorld& test, bool chosen) {
    // The test screen reports no rate: 60, the fallback.
    test.world.CreateObject("Options").AddComponent<OptionsEffects>();
    // The rate is applied once the component has run, and it is static, so TearDown sets it back
    // to 0.
    test.Step();
    EXPECT_EQ(Engine::Application::TargetFrameRate(), chosen ? 30 : 60);
}

// A new option needs a row here and a Check function above. The lambdas change a single field
// each, so a failing row points at one option, and the row's Name ends the test's name.
INSTANTIATE_TEST_SUITE_P(
    Options, OptionEffect,
    testing::Values(
        EffectCase{"InvertLook", [](PlayerOptions& o) { o.InvertLook = true; }, InvertLook},
        EffectCase{"FieldOfView", [](PlayerOptions& o) { o.FieldOfView = 85.0f; }, FieldOfView},
        EffectCase{"LeftHanded", [](PlayerOptions& o) { o.LeftHanded = true; }, LeftHanded},
        EffectCase{"TextSize", [](PlayerOptions& o) { o.TextSize = 2; }, TextSize},
        EffectCase{"ReduceEffects", [](PlayerOptions& o) { o.ReduceEffects = true; },
                   ReduceEffects},
        EffectCase{"BatterySaver", [](PlayerOptions& o) { o.BatterySaver = true; }, BatterySaver}),
    [](const testing::TestParamInfo<EffectCase>& info) { return std::string(info.param.Name); });

}  // namespace
