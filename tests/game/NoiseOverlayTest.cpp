/*
 * Checks two noise overlays by stepping a world in tenth-second frames and looking at the image
 * widget they feed. The ghost's overlay is tested on a rig with a player and a ghost: its opacity
 * follows their positions, and its activity follows her appearing and disappearing. The other
 * overlay needs neither and runs in a bare world. Sprites are compared by pointer, so a new
 * picture means a new object, whatever its pixels show.
 */
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/LayoutFrame.h"
#include "game/player/Player.h"
#include "game/ui/PerlinNoise.h"
#include "game/ui/StaticPerlinNoise.h"
#include "tests/game/GhostRig.h"

using namespace ProjectGrimhalde;
using GrimhaldeTest::GameTestWorld;
using GrimhaldeTest::GhostRig;
using GrimhaldeTest::GhostRigOptions;
using GrimhaldeTest::RunGameTime;

namespace {

// Tenths of a second, so that every step of the overlay falls on a frame.
constexpr float Frame = 0.1f;

// Adds the frame and the image before the caller adds the noise component, which works on the
// image. The starting alpha of 0.02 equals the lowest value expected in the alpha cases.
Engine::GameObject& OverlayObject(Engine::World& world, const char* name) {
    Engine::GameObject& object = world.CreateObject(name);
    object.AddComponent<Engine::LayoutFrame>().SetPivot({0.5f, 0.5f});
    object.AddComponent<Engine::ImageWidget>().SetColor({1.0f, 1.0f, 1.0f, 0.02f});
    return object;
}

class GhostOverlayTest : public testing::Test {
protected:
    // The player component and the image exist before the overlay is added, and the closing step
    // gives the overlay its first frame before a test begins.
    GhostOverlayTest() : _rig(_test, Options()) {
        _rig.player->GetGameObject().AddComponent<Player>();
        Engine::GameObject& object = OverlayObject(_test.world, "GhostNoise");
        _overlay = &object.AddComponent<PerlinNoise>();
        _image = object.GetComponent<Engine::ImageWidget>();
        _test.Step(Frame);
    }
    // Static because it runs in the initializer list, before the fixture is complete. Without the
    // scheduler and with no chase speed, the ghost's comings and her position are left to the
    // test.
    static GhostRigOptions Options() {
        GhostRigOptions options;
        options.Scheduler = false;
        options.ChaseSpeed = 0.0f;
        return options;
    }
    bool Active() const { return _overlay->GetGameObject().ActiveSelf(); }

    // Declared before the rig, which is built from it; members are constructed in this order and
    // destroyed in reverse.
    GameTestWorld _test;
    GhostRig _rig;
    PerlinNoise* _overlay = nullptr;
    Engine::ImageWidget* _image = nullptr;
};

struct AlphaCase {
    const char* Name;
    glm::vec3 Player, Ghost;
    float Alpha;
};

/// Directions from the origin whose unit vectors lie `d` apart.
AlphaCase Apart(const char* name, float d, float alpha) {
    // Two unit vectors at angle a lie 2 sin(a / 2) apart, and this is the inverse. For d = 0.48 it
    // gives 2 asin(0.24), about 27.8 degrees. The points lie 3 and 5 units from the origin, so a
    // result that depended on plain distance would show.
    const float angle = 2.0f * std::asin(d / 2.0f);
    return {
        name, {0.0f, 0.0f, 3.0f}, {5.0f * std::sin(angle), 0.0f, 5.0f * std::cos(angle)}, alpha};
}

class OverlayAlpha : public GhostOverlayTest, public testing::WithParamInterface<AlphaCase> {};

TEST_P(OverlayAlpha, FollowsHowFarApartTheirDirectionsLie) {
    const AlphaCase& c = GetParam();
    _rig.player->SetPosition(c.Player);
    _rig.ghostObject->GetTransform().SetPosition(c.Ghost);
    // The colour is asked for directly, with no step after the move, so it must be computed from
    // the current positions.
    EXPECT_NEAR(_overlay->GetChangedImageColor().a, c.Alpha, 1e-4f);
}

// The alpha falls from 0.06 at a separation of 0.47 to 0.02 at 0.49, so 0.48 lies halfway at 0.04.
// A player at the origin has no direction at all, and must still give the lowest alpha and not an
// undefined number.
INSTANTIATE_TEST_SUITE_P(
    Overlay, OverlayAlpha,
    testing::Values(AlphaCase{"SameDirection", {0, 0, 2}, {0, 0, 5}, 0.06f},
                    AlphaCase{"OppositeSides", {0, 0, 2}, {0, 0, -3}, 0.02f},
                    AlphaCase{"PlayerAtTheOrigin", {0, 0, 0}, {1, 0, 4}, 0.02f},
                    Apart("CloseDirections", 0.47f, 0.06f), Apart("HalfwayDown", 0.48f, 0.04f),
                    Apart("AtTheFloor", 0.49f, 0.02f), Apart("Beyond", 0.8f, 0.02f)),
    [](const testing::TestParamInfo<AlphaCase>& info) { return std::string(info.param.Name); });

TEST_F(GhostOverlayTest, OnWhileSheIsPresentAndARepeatedDisappearanceKeepsItOff) {
    EXPECT_TRUE(Active()) << "she has not come or gone yet";
    _rig.ghost->Disappear();
    EXPECT_FALSE(Active());
    _rig.ghost->Appear();
    EXPECT_TRUE(Active());
    EXPECT_TRUE(_overlay->GrimhaldeNearby());
    ASSERT_NE(_image->Sprite(), nullptr) << "the first picture comes at once";
    _rig.ghost->Disappear();
    // The second call would switch the overlay back on if the handler toggled it.
    _rig.ghost->Disappear();
    EXPECT_FALSE(Active());
    EXPECT_FALSE(_overlay->GrimhaldeNearby());
    const auto last = _image->Sprite();
    RunGameTime(_test, 1.0, Frame);
    EXPECT_EQ(_image->Sprite(), last) << "no pictures while she is gone";
}

TEST_F(GhostOverlayTest, ANewNamedPictureEveryTenthOfASecondAndTheOldOneIsReleased) {
    _rig.ghost->Appear();
    std::set<int> widths;
    // Weak, so that the test itself does not keep the old texture alive.
    std::weak_ptr<const Engine::Texture> previous;
    // Sixty pictures give each of the three widths ample chance to turn up, and the set must hold
    // exactly these.
    for (int i = 0; i < 60; ++i) {
        const std::shared_ptr<const Engine::Sprite> sprite = _image->Sprite();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->Name, "Generated_Sprite");
        EXPECT_EQ(sprite->Texture->GetWidth(), 40);
        EXPECT_EQ(sprite->Texture->GetHeight(), 40);
        EXPECT_EQ(sprite->Rect.y, 0);
        EXPECT_EQ(sprite->Rect.w, 40);
        widths.insert(sprite->Rect.z);
        if (i > 0) {
            EXPECT_TRUE(previous.expired()) << "the replaced texture is let go";
        }
        previous = sprite->Texture;
        _test.Step(Frame);
        // The old sprite is still held here, so a new one cannot reuse its address and pass for
        // the same picture. The local pointer ends with the pass, which lets the next pass find
        // the texture expired.
        EXPECT_NE(_image->Sprite(), sprite);
    }
    EXPECT_EQ(widths, (std::set<int>{1, 10, 40}));
}

TEST_F(GhostOverlayTest, FrozenTimeMakesNoNewPicture) {
    _rig.ghost->Appear();
    _test.Step(Frame);
    const auto shown = _image->Sprite();
    // The time scale is global. The checks in between do not leave the test on failure, so it is
    // set back before the next test in any case.
    Engine::Time::SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i) {
        _test.Step(Frame);
    }
    EXPECT_EQ(_image->Sprite(), shown);
    Engine::Time::SetTimeScale(1.0f);
    _test.Step(Frame);
    EXPECT_NE(_image->Sprite(), shown);
}

TEST(StaticOverlay, AlwaysTheWholeTextureTenTimesASecond) {
    GameTestWorld test;
    Engine::GameObject& object = OverlayObject(test.world, "DeathNoise");
    object.AddComponent<StaticPerlinNoise>();
    auto* image = object.GetComponent<Engine::ImageWidget>();
    test.Step(Frame);
    std::shared_ptr<const Engine::Sprite> last;
    float lightest = 0.0f;
    for (int i = 0; i < 10; ++i) {
        const auto sprite = image->Sprite();
        ASSERT_NE(sprite, nullptr);
        EXPECT_NE(sprite, last);
        EXPECT_EQ(sprite->Name, "Generated_Sprite");
        EXPECT_EQ(sprite->Rect, glm::ivec4(0, 0, 40, 40));
        // One pixel may be dark in a single picture, so the lightest of ten is judged.
        lightest = std::max(lightest, sprite->Texture->GetPixel(20, 20).r);
        EXPECT_FLOAT_EQ(sprite->Texture->GetPixel(3, 7).a, 1.0f);
        last = sprite;
        test.Step(Frame);
    }
    EXPECT_GT(lightest, 0.1f) << "grey noise, not a black picture";
}

}  // namespace
