/*
 * Takes the ghost through her states: Absent, Present, Screaming and Caught. Most tests run
 * without the scheduler and call Appear() themselves, then publish a game event or let her touch
 * the player, and compare her state with the switches on her components. The event log and the
 * rig's recorded times show the order and length of what followed. The scheduled fixture repeats
 * the light and the catch with the timers running, to show how a pending timer and the ghost's own
 * changes of state affect each other.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "tests/game/GhostRig.h"

using namespace ProjectGrimhalde;
using GrimhaldeTest::GameEventLog;
using GrimhaldeTest::GameTestWorld;
using GrimhaldeTest::GhostRig;
using GrimhaldeTest::GhostRigOptions;
using GrimhaldeTest::RunGameTime;

namespace {

// A tenth of a second adds up to exactly the 0.8 s of a scream in game time.
constexpr float Frame = 0.1f;

// The default place is far enough off that she does not reach the player in the short tests. With
// no scheduler there is no disappearance at the start, so DisappearedAt holds just what the test
// itself brings about.
GhostRigOptions Unscheduled(glm::vec3 ghostAt = {0.0f, 1.0f, -20.0f}) {
    GhostRigOptions options;
    options.GhostAt = ghostAt;
    options.Scheduler = false;
    return options;
}

class GrimhaldeTest : public testing::Test {
protected:
    // The first frame runs here, so the components have started before the test body begins.
    explicit GrimhaldeTest(const GhostRigOptions& options = Unscheduled())
        : _rig(_test, options), _log(*_test.dispatcher) {
        _test.Floor();
        _test.Step(Frame);
    }

    // `solid` stands for her PhysicsInteraction, collider and gravity, which must change together.
    // While she screams she is visible but neither solid nor chasing.
    void ExpectState(GrimhaldeState state, bool visible, bool solid, bool chasing) {
        EXPECT_EQ(_rig.ghost->State(), state);
        EXPECT_EQ(_rig.renderer->Enabled(), visible);
        EXPECT_EQ(_rig.physics->Enabled(), solid);
        EXPECT_EQ(_rig.ghostObject->GetComponent<Engine::Collider>()->Enabled(), solid);
        EXPECT_EQ(_rig.body->UseGravity(), solid);
        EXPECT_EQ(_rig.chasing->Enabled(), chasing);
    }

    // The order of these members matters: the rig and the log are built from _test, and being
    // declared after it they are also destroyed before it.
    GameTestWorld _test;
    GhostRig _rig;
    GameEventLog _log;
};

TEST_F(GrimhaldeTest, AppearAndDisappearSwitchHerWholeBody) {
    _rig.ghost->Appear();
    ExpectState(GrimhaldeState::Present, true, true, true);
    EXPECT_FLOAT_EQ(_rig.voice->Pitch(), 0.8f);
    EXPECT_EQ(_rig.AppearedAt.size(), 1u);

    _rig.ghost->Disappear();
    ExpectState(GrimhaldeState::Absent, false, false, false);
    EXPECT_EQ(_rig.body->Velocity(), glm::vec3(0.0f));
    _rig.ghost->Disappear();
    EXPECT_EQ(_rig.DisappearedAt.size(), 2u) << "every Disappear() is announced, even a repeat";
}

TEST_F(GrimhaldeTest, TheLightsHitMakesHerScreamForExactlyEightTenthsThenVanish) {
    _rig.ghost->Appear();
    // The ghost reacts inside Publish: no frame is stepped before the state and the start of the
    // scream are checked.
    _test.Publish(GameEvent::LightHitsGrimhalde);
    ExpectState(GrimhaldeState::Screaming, true, false, false);
    EXPECT_FLOAT_EQ(_rig.voice->Pitch(), 1.0f);
    const double start = _log.FirstAt(GameEvent::GrimhaldeScreamingStart);
    ASSERT_GE(start, 0.0);

    // Seven frames bring the scream to 0.7 s, where it must still be going on; the eighth, stepped
    // below, completes 0.8 s.
    RunGameTime(_test, 0.8 - Frame, Frame);
    EXPECT_EQ(_log.Count(GameEvent::GrimhaldeScreamingEnd), 0);
    EXPECT_TRUE(_rig.renderer->Enabled()) << "she stays visible and frozen while she screams";
    _test.Step(Frame);
    ASSERT_EQ(_log.Count(GameEvent::GrimhaldeScreamingEnd), 1);
    EXPECT_NEAR(_log.FirstAt(GameEvent::GrimhaldeScreamingEnd) - start, 0.8, 1e-6);
    ASSERT_EQ(_rig.DisappearedAt.size(), 1u);
    // The end of the scream and her disappearance carry the same game time, so no frame can show
    // her between the two.
    EXPECT_DOUBLE_EQ(_rig.DisappearedAt[0], _log.FirstAt(GameEvent::GrimhaldeScreamingEnd));
    ExpectState(GrimhaldeState::Absent, false, false, false);
}

TEST_F(GrimhaldeTest, APauseDuringTheScreamDelaysItsEndByThePause) {
    _rig.ghost->Appear();
    _test.Publish(GameEvent::LightHitsGrimhalde);
    const double start = Engine::Time::UnscaledTime();
    RunGameTime(_test, 0.3, Frame);
    Engine::Time::SetTimeScale(0.0f);
    for (int i = 0; i < 20; ++i) {  // two seconds of real time stand still
        _test.Step(Frame);
    }
    EXPECT_EQ(_log.Count(GameEvent::GrimhaldeScreamingEnd), 0);
    Engine::Time::SetTimeScale(1.0f);
    // 0.3 s before the pause and 0.5 s after it make up the 0.8 s of game time; the 20 paused
    // frames add 2 s of real time alone.
    RunGameTime(_test, 0.5, Frame);
    EXPECT_EQ(_log.Count(GameEvent::GrimhaldeScreamingEnd), 1);
    EXPECT_NEAR(Engine::Time::UnscaledTime() - start, 0.8 + 2.0, 1e-4);
}

TEST_F(GrimhaldeTest, TouchingThePlayerCatchesHimOnceAndFirstOfAll) {
    // She stands 1.5 units behind the player. With radii of 0.3 on both sides there is a gap of
    // 0.9 to close, so the catch comes from her own movement.
    _rig.ghostObject->GetTransform().SetPosition({0.0f, 1.0f, -1.5f});
    _rig.ghost->Appear();
    bool publishedFirst = false;
    _test.dispatcher->OnEventPublished.SubscribeCallable(this, [&](GameEvent gameEvent) {
        if (gameEvent == GameEvent::PlayerCatched) {
            // Chasing still on and the face light still off mean that the catch has changed
            // nothing yet at the moment the event goes out.
            publishedFirst =
                _rig.chasing->Enabled() && !_rig.faceLight->GetGameObject().ActiveSelf();
        }
    });
    // The run goes on past the first contact, so the count of 1 also shows that she does not catch
    // him again.
    RunGameTime(_test, 3.0, 1.0f / 50.0f);
    EXPECT_EQ(_log.Count(GameEvent::PlayerCatched), 1);
    EXPECT_TRUE(publishedFirst) << "PlayerCatched comes before the catch's other effects";
    EXPECT_EQ(_rig.ghost->State(), GrimhaldeState::Caught);
    EXPECT_TRUE(_rig.faceLight->GetGameObject().ActiveSelf());
    EXPECT_TRUE(_rig.renderer->Enabled()) << "she stays visible and lit";
    EXPECT_FALSE(_rig.chasing->Enabled());
    EXPECT_FALSE(_rig.appearing->Enabled());
    const glm::vec3 caughtAt = _rig.GhostPosition();
    RunGameTime(_test, 2.0, Frame);
    EXPECT_EQ(_rig.GhostPosition(), caughtAt) << "after the catch she no longer moves";
    EXPECT_TRUE(_rig.DisappearedAt.empty());
}

TEST_F(GrimhaldeTest, GlidingIntoAWallOrTheFloorIsNoCatch) {
    Engine::GameObject& wall = _test.Box("Wall", {0.0f, 1.5f, -1.0f}, {4.0f, 3.0f, 0.2f});
    wall.SetTag("Wall");
    // The player is moved beyond the wall, so the chase drives her against it. She starts at z
    // -1.6 and the wall's near face is at z -1.1, which with her radius leaves 0.2 to go.
    _rig.player->SetPosition({0.0f, 1.0f, 5.0f});
    _rig.ghostObject->GetTransform().SetPosition({0.0f, 0.95f, -1.6f});
    _rig.ghost->Appear();
    RunGameTime(_test, 1.5, 1.0f / 50.0f);
    EXPECT_EQ(_log.Count(GameEvent::PlayerCatched), 0);
    EXPECT_EQ(_rig.ghost->State(), GrimhaldeState::Present);
}

TEST_F(GrimhaldeTest, TheFramedPhotoSendsHerAwayForGood) {
    _rig.ghost->Appear();
    _test.Publish(GameEvent::FramedPhotoTaken);
    ExpectState(GrimhaldeState::Absent, false, false, false);
    EXPECT_FALSE(_rig.appearing->Enabled());
}

/// With the scheduler running.
class GrimhaldeScheduledTest : public GrimhaldeTest {
protected:
    // Scheduled() is static because it supplies the base class's argument, before this object's
    // own part exists.
    GrimhaldeScheduledTest() : GrimhaldeTest(Scheduled()) {}
    static GhostRigOptions Scheduled() {
        GhostRigOptions options;
        // Equal ends fix the wait at 3 s, so she comes 10 s after the start and the timer would
        // end her stay at 15 s.
        options.MinSpawnTime = 3;
        options.MaxSpawnTime = 3;
        options.TimeToDisappear = 5;
        return options;
    }
};

TEST_F(GrimhaldeScheduledTest, LightThenTimerRaisesDisappearedTwiceAndTheNextWaitFollowsTheTimer) {
    // Absent at once, then 7 + 3 s of waiting.
    ASSERT_EQ(_rig.DisappearedAt.size(), 1u);
    RunGameTime(_test, 10.0, Frame);
    ASSERT_EQ(_rig.AppearedAt.size(), 1u);
    const double appeared = _rig.AppearedAt[0];
    RunGameTime(_test, 1.0, Frame);
    const double lit = Engine::Time::GameTime();
    _test.Publish(GameEvent::LightHitsGrimhalde);
    // The light struck 1 s into a stay of 5 s, so the remaining 4 s reach the timer's own
    // Disappear(). The scream ended long before, at 1.8 s, and she was already Absent.
    RunGameTime(_test, 5.0 - 1.0, Frame);
    ASSERT_EQ(_rig.DisappearedAt.size(), 3u) << "the scream's and the timer's";
    EXPECT_NEAR(_rig.DisappearedAt[1] - lit, 0.8, 1e-6);
    EXPECT_NEAR(_rig.DisappearedAt[2] - appeared, 5.0, 1e-6);
    RunGameTime(_test, 3.0, Frame);
    ASSERT_EQ(_rig.AppearedAt.size(), 2u);
    EXPECT_NEAR(_rig.AppearedAt[1] - appeared, 5.0 + 3.0, 1e-6)
        << "the next wait starts when the timer ends, not when the light drove her off";
}

TEST_F(GrimhaldeScheduledTest, AfterACatchNoDisappearanceAndNoAppearanceFollow) {
    RunGameTime(_test, 10.0, Frame);
    ASSERT_EQ(_rig.AppearedAt.size(), 1u);
    // Called directly, without any contact, while the timer of her 5 s stay is still pending.
    _rig.ghost->CatchPlayer();
    // Thirty seconds would have held several cycles of 5 + 3 s had the scheduler gone on.
    RunGameTime(_test, 30.0, Frame);
    EXPECT_EQ(_rig.DisappearedAt.size(), 1u) << "only the scene start's";
    EXPECT_EQ(_rig.AppearedAt.size(), 1u);
    EXPECT_EQ(_rig.ghost->State(), GrimhaldeState::Caught);
}

}  // namespace
