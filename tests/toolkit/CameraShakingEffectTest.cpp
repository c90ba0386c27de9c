/*
 * Checks the camera shake effect by stepping a small world by hand in fixed frames and watching
 * the camera's position. The fixture builds a camera and an effect joined by a shared event; a
 * test publishes that event, advances the world and compares the camera with the position it
 * started from. Publishing starts a shake, stepping moves it along, and scaled time decides when
 * it ends. The last test builds its own world because it needs an effect with no event assigned.
 */
#include <memory>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "toolkit/Camera/CameraShakingEffect.h"
#include "toolkit/Events/ScriptableEvent.h"

using Quillmere::Toolwright::Camera::CameraShakingEffect;
using Quillmere::Toolwright::Events::ScriptableEvent;

namespace {

// Seconds per step. A shake lasts 0.2 s, so it is still running after three steps (0.15 s) and
// over after five (0.25 s); the tests check at those counts and avoid the exact boundary at four.
constexpr float Frame = 0.05f;

class CameraShakingEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed gives the same jitter on each run, so the check that the camera moved does
        // not depend on chance.
        Engine::Random::Seed(7u);
        trigger->SetName("CameraShake");
        world.CreateScene("Level", -1, [&](Engine::World& w, Engine::Scene&) {
            Engine::GameObject& cameraObject = w.CreateObject("Main Camera");
            // The effect finds its camera by this tag; the test that changes the tag gets a
            // warning instead of a shake.
            cameraObject.SetTag(CameraShakingEffect::MainCameraTag);
            cameraObject.GetTransform().SetPosition(start);
            camera = &cameraObject.GetTransform();
            effect = &w.CreateObject("Effects").AddComponent<CameraShakingEffect>();
            effect->SetPlayingTrigger(trigger);
            return true;
        });
        // One step after building the scene, so each test starts with an effect that has already
        // been through a frame and is subscribed.
        world.Step(Frame);
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step(Frame);
        }
    }

    const glm::vec3 start{1.0f, 1.6f, -2.0f};
    // Declared before the world and therefore destroyed after it, so the event outlives the effect
    // that subscribes to it.
    std::shared_ptr<ScriptableEvent> trigger = std::make_shared<ScriptableEvent>();
    Engine::World world;
    Engine::Transform* camera = nullptr;
    CameraShakingEffect* effect = nullptr;
};

TEST_F(CameraShakingEffectTest, EnablingSubscribesAndDisablingUnsubscribes) {
    EXPECT_EQ(trigger->SubscribersCount(), 1);
    effect->SetEnabled(false);
    EXPECT_EQ(trigger->SubscribersCount(), 0);
    effect->SetEnabled(true);
    EXPECT_EQ(trigger->SubscribersCount(), 1);
}

TEST_F(CameraShakingEffectTest,
       PublicationJittersTheCameraWithinForceTimesFrameTimeThenRestoresIt) {
    EXPECT_TRUE(trigger->Publish());
    EXPECT_TRUE(effect->IsPlaying());
    bool moved = false;
    for (int i = 0; i < 3; ++i) {
        world.Step(Frame);
        const float offset = glm::length(camera->Position() - start);
        // The bound is force times frame time, 5 * 0.05 = 0.25 units from the start; the small
        // extra absorbs float rounding. Measuring from the start, not from the previous frame,
        // also shows that offsets do not add up.
        EXPECT_LE(offset, 5.0f * Frame + 1e-5f) << "frame " << i;
        moved = moved || offset > 0.0f;
        EXPECT_TRUE(effect->IsPlaying());
    }
    EXPECT_TRUE(moved);
    Steps(2);
    EXPECT_FALSE(effect->IsPlaying());
    // The comparison is exact, so the end of a shake has to put the captured position back;
    // undoing the last offset could leave a rounding error.
    EXPECT_EQ(camera->Position(), start);
    Steps(3);
    EXPECT_EQ(camera->Position(), start) << "the jitter ends with the shake";
}

TEST_F(CameraShakingEffectTest, PublicationDuringAShakeIsIgnored) {
    trigger->Publish();
    Steps(2);  // 0.1 s in
    trigger->Publish();
    Steps(1);
    EXPECT_TRUE(effect->IsPlaying());
    // If the second publication had restarted the shake at 0.1 s, it would run until 0.3 s and
    // still be playing here.
    Steps(2);  // 0.25 s after the first publication: its 0.2 s are over
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_EQ(camera->Position(), start);
}

TEST_F(CameraShakingEffectTest, CameraReturnsToTheCapturedPositionEvenIfMovedDuringTheShake) {
    trigger->Publish();
    Steps(1);
    // The move is lost on purpose: the end of the shake writes back the position captured at its
    // start, not one relative to where the camera is now.
    camera->SetPosition({50.0f, 0.0f, 0.0f});
    Steps(4);
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_EQ(camera->Position(), start);
}

TEST_F(CameraShakingEffectTest, AtTimeScaleZeroTheCameraStaysAtItsStart) {
    // The scale is set through a static call and is not part of this world, so it has to go back
    // to 1 before the test ends. With scaled frame time at 0 the jitter bound is 0 as well, which
    // keeps the camera exactly at its start.
    Engine::Time::SetTimeScale(0.0f);
    trigger->Publish();
    Steps(5);
    EXPECT_TRUE(effect->IsPlaying()) << "scaled time stands still, so does the shake's end";
    EXPECT_EQ(camera->Position(), start);
    Engine::Time::SetTimeScale(1.0f);
    Steps(5);
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_EQ(camera->Position(), start);
}

TEST_F(CameraShakingEffectTest, DisablingMidShakeCancelsItsEndAndStopsTheJitter) {
    trigger->Publish();
    Steps(1);
    effect->SetEnabled(false);
    // Disabling does not restore the camera: it stays at whatever offset the last frame gave it.
    // IsPlaying also stays true, because the step that would have ended the shake no longer
    // happens.
    const glm::vec3 left = camera->Position();
    Steps(10);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(camera->Position(), left);
    EXPECT_FALSE(trigger->Publish()) << "nobody listens any more";
}

TEST_F(CameraShakingEffectTest, WithoutAMainCameraAPublicationWarnsAndDoesNothing) {
    camera->GetGameObject().SetTag("Untagged");
    // Capturing starts after the scene is built, so the warning found below comes from the
    // publication.
    Engine::LogCapture log;
    trigger->Publish();
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_TRUE(log.Contains("warning", "Главная камера"));
}

TEST(CameraShakingEffectWithoutTriggerTest, DoesNothingAndLogsNothing) {
    Engine::World world;
    // Created before the scene, so messages logged while the component is being added would be
    // caught too.
    Engine::LogCapture log;
    CameraShakingEffect* effect = nullptr;
    world.CreateScene("Level", -1, [&](Engine::World& w, Engine::Scene&) {
        effect = &w.CreateObject("Effects").AddComponent<CameraShakingEffect>();
        return true;
    });
    world.Step(Frame);
    // Switching off and on again runs both the unsubscribing and the subscribing path with no
    // event assigned.
    effect->SetEnabled(false);
    effect->SetEnabled(true);
    world.Step(Frame);
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
