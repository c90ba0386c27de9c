#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "tests/ui/UiTestScene.h"

namespace Engine {
namespace {

using Testing::UiTestScene;

class SliderTest : public ::testing::Test {
protected:
    SliderTest() {
        // A track from x = 500 to 1500 at y = 100, with a fill and a handle under it.
        LayoutFrame& track = scene.Frame("Sensitivity", {1000, 100}, {1000, 40});
        slider = &track.GetGameObject().AddComponent<Slider>();
        fill = &scene.Frame("Fill", {0, 0}, {0, 0}, &track.GetTransform());
        fill->Stretch();
        handle = &scene.Frame("Handle", {0, 0}, {40, 40}, &track.GetTransform());
        slider->SetFillFrame(fill);
        slider->SetHandleFrame(handle);
        slider->SetRange(100.0f, 700.0f);
        slider->OnValueChanged().AddCallable(this, [this](float v) { values.push_back(v); });
    }

    UiTestScene scene;
    Slider* slider = nullptr;
    LayoutFrame* fill = nullptr;
    LayoutFrame* handle = nullptr;
    std::vector<float> values;
};

TEST_F(SliderTest, ValueChangedFiresOnUserDrags) {
    scene.Down(0, {750, 100});  // a quarter along
    scene.Move(0, {1000, 110});
    scene.Move(0, {1800, 300});  // off the end: kept at the maximum, still following
    scene.Move(0, {1250, 300});
    scene.Up(0, {1250, 300});
    EXPECT_EQ(values, (std::vector<float>{250.0f, 400.0f, 700.0f, 550.0f}));
    EXPECT_FLOAT_EQ(slider->Value(), 550.0f);
    // The fill ends and the handle sits at three quarters of the track.
    EXPECT_FLOAT_EQ(fill->Rect().Max().x, 1250.0f);
    EXPECT_FLOAT_EQ(handle->Rect().Centre().x, 1250.0f);
}

TEST_F(SliderTest, ValueChangedFiresWhenCodeSetsTheValue) {
    struct Case {
        float set;
        bool notify;
        float value;
        bool fires;
    };
    const Case cases[] = {
        {400.0f, true, 400.0f, true},   {400.0f, true, 400.0f, false},  // no change, no event
        {5000.0f, true, 700.0f, true},  {-3.0f, true, 100.0f, true},    // limited to the range
        {300.0f, false, 300.0f, false},                                 // silently
    };
    for (const Case& c : cases) {
        values.clear();
        if (c.notify) {
            slider->SetValue(c.set);
        } else {
            slider->SetValueWithoutNotify(c.set);
        }
        EXPECT_FLOAT_EQ(slider->Value(), c.value) << c.set;
        EXPECT_EQ(values.size(), c.fires ? 1u : 0u) << c.set;
        if (c.fires) {
            EXPECT_FLOAT_EQ(values.front(), c.value);
        }
    }
    slider->SetWholeNumbers(true);
    values.clear();
    slider->SetValue(412.6f);
    EXPECT_EQ(values, (std::vector<float>{413.0f}));
}

TEST_F(SliderTest, NotInteractableSliderIgnoresFingers) {
    slider->SetValue(100.0f);
    values.clear();
    slider->SetInteractable(false);
    scene.Down(0, {1000, 100});
    scene.Move(0, {1200, 100});
    scene.Up(0, {1200, 100});
    EXPECT_TRUE(values.empty());
}

}  // namespace
}  // namespace Engine
