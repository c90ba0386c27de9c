/*
 * Drives the player's reactions in a small world: the camera shake, the smooth turn towards a
 * target, a constant spinner, the viewing of the photo and the start of a mansion visit. Each test
 * enables a component or publishes a game event, steps fixed frame times and compares transforms
 * with values worked out by hand. Two classes are called Rotator, one in ProjectGrimhalde and one
 * in the global namespace, so their names stay qualified throughout; the bare name would be
 * ambiguous here. The tests of the player's root share a fixture with a save record in a temporary
 * folder.
 */
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/interaction/ItemInteractionBehaviour.h"
#include "game/player/AxisRotator.h"
#include "game/player/Player.h"
#include "game/player/PlayerAppearingBehaviour.h"
#include "game/player/PlayerGrimhaldeInteractionBehaviour.h"
#include "game/player/Rotator.h"
#include "game/player/ShakingEffect.h"
#include "game/player/ViewingPhotoBehavior.h"
#include "tests/flow/FlowTestWorld.h"
#include "tests/game/GameTestWorld.h"
#include "tests/game/ReactionsRig.h"

using namespace ProjectGrimhalde;
using GrimhaldeTest::GameTestWorld;

namespace {

// At 0.02 s a frame, one second of StepFor is 50 steps.
constexpr float Frame = 1.0f / 50.0f;

// The dot product of two unit quaternions is the cosine of half the angle between them: a quarter
// turn gives 0.7071, acos gives 45 degrees, and doubling gives 90. The absolute value is needed
// because q and -q are the same rotation, and the cap at 1 keeps a rounding error from making acos
// return NaN.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

TEST(ShakingEffect, JittersWhileEnabledAndLeavesTheObjectExactlyWhereItWas) {
    GameTestWorld test;
    Engine::GameObject& camera = test.world.CreateObject("Camera");
    const glm::vec3 start{0.123f, 1.618f, -0.5f};
    camera.GetTransform().SetLocalPosition(start);
    auto& shaking = camera.AddComponent<ShakingEffect>();
    // Switched off first, so that the force is set before the shaking begins.
    shaking.SetEnabled(false);
    shaking.SetShakingForce(0.05f);

    shaking.SetEnabled(true);
    bool moved = false;
    for (int i = 0; i < 20; ++i) {
        test.Step(Frame);
        const glm::vec3 offset = camera.GetTransform().LocalPosition() - start;
        // The offset is measured from the start, not from the last frame. Jitter added to the
        // previous position could wander past 0.05 within these 20 frames.
        EXPECT_LE(glm::length(offset), 0.05f + 1e-6f) << "offsets never add up";
        moved = moved || glm::length(offset) > 0.0f;
    }
    EXPECT_TRUE(moved);
    shaking.SetEnabled(false);
    // The comparison is exact on purpose: the stored position has to be put back, since undoing
    // offsets one by one could leave a rounding error.
    EXPECT_EQ(camera.GetTransform().LocalPosition(), start);
}

TEST(PlayerGrimhaldeInteraction, TheScreamShakesTheViewAndTheCatchTurnsItToHer) {
    GameTestWorld test;
    GrimhaldeTest::ReactionsRig rig(test);
    Engine::GameObject& camera = *rig.camera;
    ShakingEffect& shaking = *rig.shaking;
    ProjectGrimhalde::Rotator& rotator = *rig.rotator;
    test.Step(Frame);

    test.Publish(GameEvent::GrimhaldeScreamingStart);
    EXPECT_TRUE(shaking.Enabled());
    test.StepFor(0.8f, Frame);
    test.Publish(GameEvent::GrimhaldeScreamingEnd);
    EXPECT_FALSE(shaking.Enabled());
    // The end of the scream has to restore the camera exactly, or the turn that follows would
    // start from a shifted place.
    EXPECT_EQ(camera.GetTransform().Position(), glm::vec3(0.0f, 1.6f, 0.0f));

    test.Publish(GameEvent::PlayerCatched);
    EXPECT_TRUE(rotator.Enabled());
    // The end of the catch is a delayed call, so right after the event it can be seen just as a
    // pending one.
    EXPECT_TRUE(rig.reactions->IsInvoking("HandleCatchingEnd"));
    test.StepFor(1.2f, Frame);
    const glm::quat facing = Engine::Math::LookRotation(rig.face->GetTransform().Position() -
                                                        camera.GetTransform().Position());
    // The turn closes a share of the remaining angle each frame and so approaches her without
    // quite arriving; hence 10 degrees of tolerance.
    EXPECT_LT(AngleBetween(camera.GetTransform().Rotation(), facing), 10.0f);
}

TEST(LookAtRotator, EachFrameClosesSpeedTimesFrameTimeOfTheRemainingAngle) {
    GameTestWorld test;
    Engine::GameObject& turned = test.world.CreateObject("Turned");
    Engine::GameObject& target = test.world.CreateObject("Target");
    target.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});  // a quarter turn to the right
    auto& rotator = test.world.CreateObject("Rotator").AddComponent<ProjectGrimhalde::Rotator>();
    // A speed of 2 at 30 frames a second closes 2/30, a fifteenth, of what remains, so one frame
    // takes 90 degrees down to 84.
    rotator.Setup(&target.GetTransform(), &turned.GetTransform(), 2.0f);
    test.Step(1.0f / 30.0f);
    const glm::quat facing = Engine::Math::LookRotation({1.0f, 0.0f, 0.0f});
    const float afterOne = AngleBetween(turned.GetTransform().Rotation(), facing);
    EXPECT_NEAR(afterOne, 90.0f * 14.0f / 15.0f, 0.05f) << "a fifteenth of the way at 30 fps";
    // Another 90 frames leave 84 times (14/15) to the power of 90, about 0.17 degrees, well inside
    // the limit below.
    test.StepFor(3.0f, 1.0f / 30.0f);
    EXPECT_LT(AngleBetween(turned.GetTransform().Rotation(), facing), 0.5f);
}

// The flags set on the spinner and the rotation expected after one second at 30 degrees a second.
// A zero vector means that the flags cancel out.
struct SpinCase {
    const char* Name;
    bool ForwardX, ForwardY, ForwardZ, ReverseX, ReverseY, ReverseZ;
    glm::vec3 ExpectedEuler;
};

class AxisSpinner : public testing::TestWithParam<SpinCase> {};

TEST_P(AxisSpinner, TurnsAboutTheFlaggedAxesAndOppositeFlagsCancel) {
    const SpinCase& c = GetParam();
    GameTestWorld test;
    Engine::GameObject& fan = test.world.CreateObject("Fan");
    auto& spinner = fan.AddComponent<::Rotator>();
    spinner.speed = 30.0f;
    spinner.ForwardX = c.ForwardX;
    spinner.ForwardY = c.ForwardY;
    spinner.ForwardZ = c.ForwardZ;
    spinner.ReverseX = c.ReverseX;
    spinner.ReverseY = c.ReverseY;
    spinner.ReverseZ = c.ReverseZ;
    const glm::quat before = fan.GetTransform().Rotation();
    // Twenty steps of 0.05 s turn it by 1.5 degrees each.
    test.StepFor(1.0f, 0.05f);  // 30 degrees
    const glm::quat expected = Engine::Math::EulerToQuat(c.ExpectedEuler);
    EXPECT_LT(AngleBetween(fan.GetTransform().Rotation(), expected), 0.05f);
    // Flags that cancel must lead to no turn whatsoever. Turning forward and then back would pass
    // the tolerance above but could fail this exact comparison.
    if (c.ExpectedEuler == glm::vec3(0.0f)) {
        EXPECT_EQ(fan.GetTransform().Rotation(), before) << "not even a rounding drift";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Spinner, AxisSpinner,
    testing::Values(SpinCase{"ForwardY", false, true, false, false, false, false, {0, 30, 0}},
                    SpinCase{"ReverseY", false, false, false, false, true, false, {0, -30, 0}},
                    SpinCase{"ForwardAndReverseY", false, true, false, false, true, false, {}},
                    SpinCase{"EveryFlagCancels", true, true, true, true, true, true, {}},
                    SpinCase{"ForwardZ", false, false, true, false, false, false, {0, 0, 30}}),
    [](const testing::TestParamInfo<SpinCase>& info) { return std::string(info.param.Name); });

/// A player root with a save record in a temporary data folder.
class PlayerRootTest : public testing::Test {
protected:
    // The run is reset to the temporary folder before the save system exists, and the record is
    // loaded so that tests can read and change it straight away.
    PlayerRootTest() {
        GrimhaldeTest::ResetRun(_folder.Path());
        _saves = &_test.world.CreateObject("Saves").AddComponent<SaveLoadSystem>();
        _saves->Load();
    }
    // Reads the file from disk on each call, so a test sees what was really written and not the
    // record in memory. Without a file the result is an empty string.
    std::string SaveFile() const {
        std::ifstream in(_saves->SavePath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    GrimhaldeTest::TemporaryFolder _folder;
    GameTestWorld _test;
    SaveLoadSystem* _saves = nullptr;
};

TEST_F(PlayerRootTest, ProgressIsFixedAndSavedTwoSecondsAfterTheSceneStarts) {
    auto& player = _test.world.CreateObject("Player").AddComponent<Player>();
    (void)player;
    // The checks at 1.9 s and 2.1 s enclose the two-second mark with one step to spare on either
    // side.
    _test.StepFor(1.9f, 0.1f);
    EXPECT_FALSE(_saves->SavableData().HasProgress);
    _test.StepFor(0.2f, 0.1f);
    EXPECT_TRUE(_saves->SavableData().HasProgress);
    // The flag in memory is not enough: the record must also have reached the disk.
    EXPECT_NE(SaveFile().find("\"HasProgress\":true"), std::string::npos) << SaveFile();
}

TEST_F(PlayerRootTest, ThePhotoHandsTheViewToTheViewingAndStopsItemInteraction) {
    Engine::GameObject& playerObject = _test.world.CreateObject("Player");
    Engine::GameObject& cameraObject =
        _test.world.CreateObject("Camera", &playerObject.GetTransform());
    cameraObject.GetTransform().SetPosition({0.0f, 1.6f, 0.0f});
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    Engine::GameObject& photo = _test.world.CreateObject("Photo");
    photo.GetTransform().SetPosition({0.0f, 1.6f, 3.0f});
    Engine::GameObject& point = _test.world.CreateObject("ViewingPoint");
    point.GetTransform().SetPosition({0.0f, 1.6f, 2.0f});
    Engine::GameObject& viewingObject = _test.world.CreateObject("PhotoViewing");
    auto& rotator = viewingObject.AddComponent<ProjectGrimhalde::Rotator>();
    rotator.Setup(&photo.GetTransform(), &cameraObject.GetTransform());
    // Rotator and viewing start switched off, so the checks after the event show that the photo
    // switched them on.
    rotator.SetEnabled(false);
    auto& viewing = viewingObject.AddComponent<ViewingPhotoBehavior>();
    viewing.SetEnabled(false);
    // The rotator turns the camera towards the photo while the viewing moves it to the point, so
    // both work on the same camera object.
    viewing.Setup(&rotator, &camera, &point.GetTransform());
    auto& items = _test.world.CreateObject("Items").AddComponent<ItemInteractionBehaviour>();
    auto& player = playerObject.AddComponent<Player>();
    player.Setup(&viewing, &items);
    _test.Step(Frame);

    _test.Publish(GameEvent::FramedPhotoTaken);
    EXPECT_TRUE(viewing.Enabled());
    EXPECT_TRUE(rotator.Enabled());
    EXPECT_FALSE(items.Enabled());
    EXPECT_TRUE(viewing.IsInvoking("Finish"));
    _test.StepFor(1.0f, Frame);
    // The camera starts at z 0 and the point is at z 2. The tolerance of 0.03 allows for one
    // frame's move of 0.02.
    EXPECT_NEAR(cameraObject.GetTransform().Position().z, 1.0f, 0.03f) << "one unit a second";
    _test.StepFor(1.5f, Frame);
    // By now 2.5 s have passed for a way of 2 s, so the camera must have stopped without
    // overshooting.
    EXPECT_EQ(cameraObject.GetTransform().Position(), point.GetTransform().Position())
        << "it stops exactly on the point";
}

// Whether the cellar was visited, and the index of the start point that this must select.
struct StartCase {
    const char* Name;
    bool CellarVisited;
    int Point;
};

// The base fixture takes no parameter, so the parameter interface is added beside it; deriving
// from TestWithParam as well would bring in testing::Test twice.
class PlayerStartPoint : public PlayerRootTest, public testing::WithParamInterface<StartCase> {};

TEST_P(PlayerStartPoint, AMansionVisitBeginsAtTheEntranceOrByTheTrapdoor) {
    // Set before the player is created, because the start point is chosen from the record when the
    // component starts.
    _saves->SavableData().IsCellarVisited = GetParam().CellarVisited;
    const glm::vec3 points[] = {{0.0f, 1.0f, 1.3f}, {5.2f, 1.0f, 19.0f}};
    std::vector<Engine::Handle<Engine::Transform>> handles;
    for (const glm::vec3& at : points) {
        Engine::GameObject& point = _test.world.CreateObject("Point");
        point.GetTransform().SetPosition(at);
        handles.emplace_back(&point.GetTransform());
    }
    Engine::GameObject& root = _test.world.CreateObject("Player");
    // The yaw is not zero, so copying the point's rotation along with its position would show up
    // below.
    root.GetTransform().SetEulerAngles({0.0f, 33.0f, 0.0f});
    Engine::GameObject& child = _test.world.CreateObject("Appearing", &root.GetTransform());
    // The component sits on a child but moves the root, so the whole player is placed.
    child.AddComponent<PlayerAppearingBehaviour>().Setup(handles);
    _test.Step(Frame);
    EXPECT_EQ(root.GetTransform().Position(), points[GetParam().Point]);
    EXPECT_NEAR(root.GetTransform().EulerAngles().y, 33.0f, 1e-3f) << "the rotation stays";
}

INSTANTIATE_TEST_SUITE_P(Player, PlayerStartPoint,
                         testing::Values(StartCase{"NewGame", false, 0},
                                         StartCase{"AfterTheCellar", true, 1}),
                         [](const testing::TestParamInfo<StartCase>& info) {
                             return std::string(info.param.Name);
                         });

}  // namespace
