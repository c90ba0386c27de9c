#include <gtest/gtest.h>

#include "tests/ui/UiTestScene.h"

namespace Engine {
namespace {

using Testing::UiTestScene;

TEST(CanvasTest, ScalesFromTheReferenceResolution) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{1920, 1080}, 0.5f, 1.0f}, {{1280, 720}, 0.5f, 2.0f / 3.0f},
        {{3840, 2160}, 0.0f, 2.0f}, {{960, 1080}, 0.0f, 0.5f},
        {{960, 1080}, 1.0f, 1.0f},  {{960, 1080}, 0.5f, 0.70710677f},
        {{2340, 1080}, 1.0f, 1.0f},  // a wide phone keeps the height
    };
    UiTestScene scene;
    for (const Case& c : cases) {
        scene.canvas->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(scene.canvas->ScaleFactorFor(c.screen), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    // A minimum size narrows the scale only where the blend would make the canvas too small.
    scene.canvas->SetMatchWidthOrHeight(0.5f);
    scene.canvas->SetMinimumSize({1280.0f, 960.0f});
    EXPECT_NEAR(scene.canvas->ScaleFactorFor({1920, 1080}), 1.0f, 1e-5f);
    EXPECT_NEAR(scene.canvas->ScaleFactorFor({540, 1200}), 540.0f / 1280.0f, 1e-5f);
    EXPECT_NEAR(scene.canvas->ScaleFactorFor({2400, 480}), 0.5f, 1e-5f);
}

TEST(LayoutFrameTest, AnchorsPivotSizeAndOffsetsPlaceTheRectangle) {
    UiTestScene scene;
    scene.input.SetScreenSize({1280, 720});  // canvas 1920x1080 units at scale 2/3
    scene.world.Step(0.01f);
    LayoutFrame& panel = scene.Frame("Panel", {0, 0}, {0, 0});
    panel.Stretch({100, 50}, {100, 50});
    EXPECT_EQ(panel.Rect(), (UiRect{{100, 50}, {1720, 980}}));

    struct Case {
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        UiRect expected;
    };
    const Case cases[] = {
        // Pinned to the parent's bottom-right corner, pivot on its own bottom-right.
        {{1, 0}, {1, 0}, {1, 0}, {-20, 20}, {200, 100}, {{1600, 70}, {200, 100}}},
        // Pinned to the centre by its centre.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {{910, 490}, {100, 100}}},
        // Stretched over the left half, 10 units smaller on every side.
        {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {{110, 60}, {840, 960}}},
    };
    for (const Case& c : cases) {
        LayoutFrame& child = scene.Frame("Child", {0, 0}, {0, 0}, &panel.GetTransform());
        child.SetAnchors(c.anchorMin, c.anchorMax);
        child.SetPivot(c.pivot);
        child.SetAnchoredPosition(c.position);
        child.SetSizeDelta(c.size);
        EXPECT_EQ(child.Rect(), c.expected);
        // Offsets read back and set again leave the rectangle where it is.
        const glm::vec2 offsetMin = child.OffsetMin(), offsetMax = child.OffsetMax();
        child.SetOffsets(offsetMin, offsetMax);
        EXPECT_EQ(child.Rect(), c.expected);
    }
    // On screen everything is scaled by the canvas.
    const UiRect screen = panel.ScreenRect();
    EXPECT_NEAR(screen.Min.x, 100 * 2.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(screen.Min.y, 50 * 2.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(screen.Size.x, 1720 * 2.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(screen.Size.y, 980 * 2.0f / 3.0f, 1e-3f);
}

TEST(HitTestTest, TopmostInDrawOrderTakesTheTouchAndHiddenOnesNone) {
    UiTestScene scene;
    int first = 0, second = 0, child = 0;
    Button& a = scene.MakeButton("A", {500, 500}, {200, 200});
    Button& b = scene.MakeButton("B", {600, 500}, {200, 200});  // overlaps A, drawn after it
    a.OnClick().AddCallable(&first, [&] { ++first; });
    b.OnClick().AddCallable(&second, [&] { ++second; });
    Button& inner = scene.MakeButton("Inner", {0, 0}, {50, 50}, &a.GetTransform());
    inner.OnClick().AddCallable(&child, [&] { ++child; });
    // An image without a control on top does not take touches.
    scene.Frame("Decoration", {420, 500}, {40, 40}).GetGameObject().AddComponent<ImageWidget>();

    struct Case {
        glm::vec2 at;
        int first, second, child;
    };
    const Case cases[] = {
        {{450, 500}, 1, 0, 0},  // A alone
        {{650, 500}, 0, 1, 0},  // B alone
        {{550, 450}, 0, 1, 0},  // the overlap: B is on top
        {{490, 500}, 0, 0, 1},  // A's child, drawn after A
        {{510, 500}, 0, 1, 0},  // A's child under B: B comes later in the hierarchy
        {{420, 500}, 1, 0, 0},  // through the decoration to A
        {{900, 900}, 0, 0, 0},  // nothing
    };
    for (const Case& c : cases) {
        first = second = child = 0;
        scene.Tap(c.at);
        EXPECT_EQ(first, c.first) << c.at.x << "," << c.at.y;
        EXPECT_EQ(second, c.second) << c.at.x << "," << c.at.y;
        EXPECT_EQ(child, c.child) << c.at.x << "," << c.at.y;
    }

    // With B hidden, A's child is on top at A's centre.
    b.GetGameObject().SetActive(false);
    first = second = child = 0;
    scene.Tap({510, 500});
    EXPECT_EQ(child, 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(scene.ui.HitTest({650, 500}), nullptr);

    std::vector<std::string> order;
    for (GameObject* object : scene.ui.DrawOrder()) {
        order.push_back(object->Name());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"A", "Inner", "Decoration"}));
}

TEST(HitTestTest, AControlThatIsNotInteractableCoversWhatLiesBelow) {
    UiTestScene scene;
    int below = 0;
    Button& lower = scene.MakeButton("Lower", {500, 500}, {300, 300});
    lower.OnClick().AddCallable(&below, [&] { ++below; });
    Button& upper = scene.MakeButton("Upper", {500, 500}, {100, 100});
    upper.SetInteractable(false);
    scene.Tap({500, 500});
    EXPECT_EQ(below, 0);
    scene.Tap({620, 500});
    EXPECT_EQ(below, 1);
}

TEST(HitTestTest, RoundButtonsTakeTouchesInsideTheirCircleOnly) {
    UiTestScene scene;
    int clicks = 0;
    Button& round = scene.MakeButton("Round", {500, 500}, {200, 200});
    round.SetCircularHitArea(true);
    round.OnClick().AddCallable(&clicks, [&] { ++clicks; });
    scene.Tap({590, 500});  // inside the circle
    scene.Tap({590, 590});  // in the corner of the square, outside the circle
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace Engine
