#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/UiTestScene.h"

namespace Engine {
namespace {

using Testing::UiTestScene;

// The UI system keeps a list of the enabled canvases between frames; these check that the list
// follows canvases made, enabled, disabled, shown, hidden and destroyed while no finger lands.

TEST(CanvasListTest, EveryEnabledCanvasFollowsTheScreenOnFramesWithoutAFinger) {
    UiTestScene scene;
    scene.world.Step(0.01f);
    const auto make = [&](const char* name) -> Canvas& {
        return scene.world.CreateObject(name).AddComponent<Canvas>();
    };
    Canvas& late = make("Late");
    Canvas& reenabled = make("Reenabled");
    reenabled.SetEnabled(false);
    Canvas& reactivated = make("Reactivated");
    reactivated.GetGameObject().SetActive(false);
    Canvas& disabled = make("Disabled");
    disabled.SetEnabled(false);
    Canvas& hidden = make("Hidden");
    hidden.GetGameObject().SetActive(false);
    GameObject& doomed = make("Doomed").GetGameObject();
    scene.world.Step(0.01f);

    reenabled.SetEnabled(true);
    reactivated.GetGameObject().SetActive(true);
    scene.world.Destroy(doomed);
    scene.input.SetScreenSize({1280, 720});
    scene.world.Step(0.01f);
    scene.world.Step(0.01f);  // the destroyed canvas is gone from the list without harm

    struct Case {
        const char* what;
        const Canvas* canvas;
        float scale;
    };
    const Case cases[] = {
        {"made before the first frame", scene.canvas, 2.0f / 3.0f},
        {"made after frames ran", &late, 2.0f / 3.0f},
        {"enabled again", &reenabled, 2.0f / 3.0f},
        {"its object shown again", &reactivated, 2.0f / 3.0f},
        {"disabled", &disabled, 1.0f},
        {"its object hidden", &hidden, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.canvas->ScaleFactor(), c.scale, 1e-5f) << c.what;
    }
}

TEST(CanvasListTest, AFingerMeetsTheWidgetsOfItsOwnFrame) {
    UiTestScene scene;
    Button& below = scene.MakeButton("Below", {300, 300}, {200, 200});
    int belowClicks = 0;
    int aboveClicks = 0;
    below.OnClick().AddCallable(&belowClicks, [&] { ++belowClicks; });
    for (int i = 0; i < 3; ++i) {
        scene.world.Step(0.01f);
    }
    // A canvas drawn above the first one, made on a frame without touches; its button is pinned
    // to the centre, so the offset puts it over the first button.
    Canvas& top = scene.world.CreateObject("Top").AddComponent<Canvas>();
    top.SetSortOrder(1);
    Button& above =
        scene.MakeButton("Above", {300 - 960, 300 - 540}, {200, 200}, &top.GetTransform());
    above.OnClick().AddCallable(&aboveClicks, [&] { ++aboveClicks; });
    scene.world.Step(0.01f);

    struct Case {
        const char* what;
        bool topShown;
        int below, above;
    };
    const Case cases[] = {
        {"the new canvas covers the old one", true, 0, 1},
        {"the new canvas hidden", false, 1, 1},
        {"shown again", true, 1, 2},
    };
    for (const Case& c : cases) {
        top.GetGameObject().SetActive(c.topShown);
        scene.world.Step(0.01f);
        scene.Tap({300, 300});
        EXPECT_EQ(belowClicks, c.below) << c.what;
        EXPECT_EQ(aboveClicks, c.above) << c.what;
    }
}

TEST(CanvasListTest, ACanvasMovedToTheSurvivorsDrawsInItsNewPlace) {
    UiTestScene scene;
    scene.MakeButton("First", {300, 300}, {200, 200});
    Canvas& second = scene.world.CreateObject("Second").AddComponent<Canvas>();
    scene.MakeButton("Later", {300 - 960, 300 - 540}, {200, 200}, &second.GetTransform());
    const auto names = [&] {
        std::vector<std::string> order;
        for (const GameObject* object : scene.ui.DrawOrder()) {
            order.push_back(object->Name());
        }
        return order;
    };
    const auto hit = [&]() -> std::string {
        const Component* target = scene.ui.HitTest({300, 300});
        return target != nullptr ? target->GetGameObject().Name() : "";
    };
    scene.world.Step(0.01f);
    EXPECT_EQ(names(), (std::vector<std::string>{"First", "Later"}));
    EXPECT_EQ(hit(), "Later");
    // The survivors' scene comes before every other, so the same sort order now draws it first.
    scene.world.DontDestroyOnLoad(second.GetGameObject());
    scene.world.Step(0.01f);
    EXPECT_EQ(names(), (std::vector<std::string>{"Later", "First"}));
    EXPECT_EQ(hit(), "First");
}

}  // namespace
}  // namespace Engine
