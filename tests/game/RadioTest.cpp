// The radio prefab through a whole scene visit: three switch-ons, music twice, then the laugh.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/ghost/RadioPlaybackBehavior.h"
#include "game/ghost/RadioReceiver.h"
#include "tests/game/ScareWorld.h"

using namespace ProjectGrimhalde;
using GrimhaldeTest::ScareWorld;

namespace {

// The prefab puts its doorway volume 1.5 units in front of the radio.
constexpr glm::vec3 RadioAt{0.0f, 0.0f, 0.0f};
constexpr glm::vec3 InTheDoorway{0.0f, 1.0f, 1.5f};

// Tests call Build themselves, which leaves room to change the saved progress before the radio
// starts, as the last test does. The pointers are null until then.
class Radio : public testing::Test {
protected:
    /// Builds the radio and runs the frame in which it starts.
    void Build() {
        Engine::GameObject& object = _scares.Spawn("prefabs/RadioSet.json", RadioAt);
        _radio = object.GetComponent<RadioReceiver>();
        ASSERT_NE(_radio, nullptr);
        _playback = _radio->PlaybackBehavior();
        ASSERT_NE(_playback, nullptr);
        _speaker = _playback->Speaker();
        ASSERT_NE(_speaker, nullptr);
        _body = object.GetComponent<Engine::Collider>();
        // Find's result is tested before it is followed, so a prefab lacking this child fails the
        // assertion below instead of dereferencing null.
        Engine::GameObject* doorway =
            object.GetTransform().Find("DoorwayTrigger") != nullptr
                ? &object.GetTransform().Find("DoorwayTrigger")->GetGameObject()
                : nullptr;
        ASSERT_NE(doorway, nullptr);
        _trigger = doorway->GetComponent<Engine::Collider>();
        ASSERT_TRUE(_trigger->IsTrigger());
        _scares.Step();
    }

    /// Whether the tuning dial is lit, and how far the knob is turned (degrees about its face).
    bool DialLit() const {
        return _radio->GetTransform().Find("DialGlow")->GetGameObject().ActiveSelf();
    }
    // Folds the angle into -180 to 180, so a knob reported at 270 degrees reads as -90, the value
    // the tests compare with.
    float KnobTurn() const {
        return std::remainder(_radio->GetTransform().Find("Knob")->LocalEulerAngles().z, 360.0f);
    }

    // Gives an empty string when the speaker has no clip, so a row's comparison fails cleanly
    // instead of following a null pointer.
    std::string ClipName() const {
        const auto& clip = _speaker->Clip();
        return clip == nullptr ? "" : clip->AssetPath();
    }

    /// Whether the interaction ray, cast at the radio from its side, finds its body.
    bool RayFindsTheRadio() const {
        Engine::RaycastHit hit;
        // Starts 2 units to the side and reaches 5 back along x, to -3, so it crosses the radio.
        // Another collider hit first counts as not finding it.
        const glm::vec3 from{2.0f, 0.2f, 0.0f};
        return Engine::Physics::Raycast(from, glm::vec3(-1.0f, 0.0f, 0.0f), 5.0f, hit) &&
               hit.Collider.Get() == _body;
    }

    // Owns the world that the spawned radio lives in; the raw pointers below only refer into it
    // and must not be deleted.
    ScareWorld _scares;
    RadioReceiver* _radio = nullptr;
    RadioPlaybackBehavior* _playback = nullptr;
    Engine::AudioSource* _speaker = nullptr;
    Engine::Collider* _body = nullptr;
    Engine::Collider* _trigger = nullptr;
};

/// One row of the radio's states, as seen from outside after each step of a visit.
struct Row {
    const char* step;
    bool enabled;
    bool bodyCollider;
    bool trigger;
    const char* clip;
    float volume;
    // Compared with the speaker's IsPlaying, which is expected to be false once the laugh clip is
    // in place.
    bool musicPlaying;
    int playbacks;
    int laughs;
};

// Each row continues from the state the previous one left, so the rows can't be reordered or run
// alone. Row 0 checks what Build leaves behind. Playbacks rise only on a switch-on, going 1, 2, 3,
// while switching off sets the volume to 0 and keeps the music playing.
TEST_F(Radio, AVisitRunsMusicOffMusicOffLaughAndTheMusicRunsOnWhileMuted) {
    Build();
    const char* music = "audio/radio_music_loop.ogg";
    const char* laugh = "audio/laughter.ogg";
    const std::vector<Row> rows = {
        {"scene start", true, true, false, music, 0.5f, true, 1, 0},
        {"switched off", false, false, true, music, 0.0f, true, 1, 0},
        {"walked in", true, true, false, music, 0.5f, true, 2, 0},
        {"switched off again", false, false, true, music, 0.0f, true, 2, 0},
        {"walked in again", true, false, false, laugh, 0.5f, false, 3, 1},
        {"walked in a third time", true, false, false, laugh, 0.5f, false, 3, 1},
    };
    double musicWhenMuted = 0.0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        switch (i) {
            case 1:
            case 3:
                _scares.PutPlayer(ScareWorld::Away);  // by the radio, out of the doorway
                _scares.Run(1.5f);
                _radio->Interact({});
                // Taken right after muting, before the two silent seconds. If the clip stood at
                // about 1.5 here, the next walk-in must find it beyond 3.4; a restart or a pause
                // would fall short.
                musicWhenMuted = _speaker->Time();
                _scares.Run(2.0f);
                break;
            case 2:
                _scares.WalkIn(InTheDoorway);
                // Heard again from where it has run on to, not from its start.
                EXPECT_GT(_speaker->Time(), musicWhenMuted + 1.9);
                break;
            case 4:
            // Repeats the walk-in after the laugh: the volume is disarmed by then, so the counts
            // stay at 3 playbacks and 1 laugh.
            case 5:
                _scares.WalkIn(InTheDoorway);
                break;
            default:
                break;
        }
        // Adds the step's name to the failures of this pass, since all rows share the same checks.
        SCOPED_TRACE(row.step);
        EXPECT_EQ(_radio->IsEnabled(), row.enabled);
        EXPECT_EQ(_body->Enabled(), row.bodyCollider);
        EXPECT_EQ(_trigger->Enabled(), row.trigger);
        EXPECT_EQ(ClipName(), row.clip);
        EXPECT_FLOAT_EQ(_speaker->Volume(), row.volume);
        EXPECT_EQ(_speaker->IsPlaying(), row.musicPlaying);
        EXPECT_EQ(_playback->PlaybacksCount(), row.playbacks);
        EXPECT_EQ(_scares.Published(GameEvent::RadioLaughted), row.laughs);
        // Ties the collider's flag to what the player can reach: the ray must find the radio
        // exactly when the body collider is on.
        EXPECT_EQ(RayFindsTheRadio(), row.bodyCollider);
    }
    EXPECT_FLOAT_EQ(_speaker->Pitch(), 0.8f) << "the laugh is slowed";
    EXPECT_TRUE(_scares.saves->SavableData().IsRadioInteractionCompleted);
    EXPECT_EQ(_scares.SaveFile(), nullptr) << "the radio itself does not save";
}

TEST_F(Radio, SwitchingOnAndOffRaisesItsEventsInOrderWithTheState) {
    Build();
    // The handlers look at the radio while the event is being raised, so the texts record whether
    // the state had already changed. Build has run by now, so the first switch-on is not in the
    // list.
    std::vector<std::string> heard;
    _radio->Enabled.SubscribeCallable(this, [&] {
        heard.push_back(_radio->IsEnabled() ? "Enabled while on" : "Enabled while off");
    });
    _radio->Disabled.SubscribeCallable(this, [&] {
        heard.push_back(_body->Enabled() ? "Disabled with body" : "Disabled without body");
    });
    std::vector<std::string> called;
    // The callback is handed the component that dealt with the press. The later walk-in must not
    // call it again, so one name is expected.
    _radio->Interact(
        [&](Engine::Component& handler) { called.push_back(handler.GetType().Name()); });
    _scares.WalkIn(InTheDoorway);
    EXPECT_EQ(heard, (std::vector<std::string>{"Disabled without body", "Enabled while on"}));
    EXPECT_EQ(called, std::vector<std::string>{"RadioReceiver"});
}

// The volume is not armed until the radio is switched off, so the single playback is the one from
// the start of the scene.
TEST_F(Radio, WalkingInBeforeItWasSwitchedOffChangesNothing) {
    Build();
    _scares.WalkIn(InTheDoorway);
    _scares.WalkIn(InTheDoorway);
    EXPECT_EQ(_playback->PlaybacksCount(), 1);
    EXPECT_TRUE(_radio->IsEnabled());
    EXPECT_FALSE(_trigger->Enabled());
}

TEST_F(Radio, SomethingElseInTheDoorwayLeavesTheVolumeArmed) {
    Build();
    _radio->Interact({});
    Engine::GameObject& ball = _scares.play.world.CreateObject("Ball");
    // Tagged as something other than the player, so the volume meets a moving body that it has to
    // ignore.
    ball.SetTag("Furniture");
    ball.GetTransform().SetPosition(InTheDoorway + glm::vec3(0.0f, 2.0f, 0.0f));
    ball.AddComponent<Engine::SphereCollider>().SetRadius(0.2f);
    ball.AddComponent<Engine::Rigidbody>();
    _scares.Run(1.0f);  // falls through the volume onto the floor
    // The ball must not use up the volume: had it disarmed the trigger, the player's walk-in below
    // could not switch the radio on.
    EXPECT_FALSE(_radio->IsEnabled());
    EXPECT_TRUE(_trigger->Enabled());
    EXPECT_EQ(_playback->PlaybacksCount(), 1);
    _scares.WalkIn(InTheDoorway);
    EXPECT_TRUE(_radio->IsEnabled()) << "the player still brings it back";
    EXPECT_EQ(_playback->PlaybacksCount(), 2);
}

TEST_F(Radio, TheArmedDoorwayVolumeStopsNoRay) {
    Build();
    _radio->Interact({});
    _radio->EnableInteractivity();  // as if it were back on, to have something behind the volume
    _scares.Step();
    // Without an armed volume in the way, the ray below would prove nothing.
    ASSERT_TRUE(_trigger->Enabled());
    // From beyond the doorway, straight through the volume at the radio.
    Engine::RaycastHit hit;
    // Runs from z 4 to z -2 and so passes the doorway at 1.5 before the radio at 0. Hitting the
    // body first shows that the trigger was passed over.
    ASSERT_TRUE(Engine::Physics::Raycast({0.0f, 0.2f, 4.0f}, {0.0f, 0.0f, -1.0f}, 6.0f, hit));
    EXPECT_EQ(hit.Collider.Get(), _body);
}

TEST_F(Radio, ItsDialLightsAndItsKnobTurnsWithEverySwitchOnAndOff) {
    Build();
    // The knob takes time to turn, so the angle is read after a wait: -90 degrees when on and back
    // to 0 when off, within half a degree.
    _scares.Run(0.7f);
    EXPECT_TRUE(DialLit()) << "the first switch-on is shown too";
    EXPECT_NEAR(KnobTurn(), -90.0f, 0.5f);
    _radio->Interact({});
    _scares.Run(0.4f);
    EXPECT_FALSE(DialLit());
    EXPECT_NEAR(KnobTurn(), 0.0f, 0.5f);
    _scares.WalkIn(InTheDoorway);
    _scares.Run(0.7f);
    EXPECT_TRUE(DialLit()) << "it switched itself back on";
}

TEST_F(Radio, OnceItHasLaughedItStaysSilentAndOutOfReachOnLaterVisits) {
    // Set before Build because the radio has to find it when it starts; the playback count then
    // stays at 0, where an ordinary start gives 1.
    _scares.saves->SavableData().IsRadioInteractionCompleted = true;
    Build();
    _scares.Run(1.0f);
    EXPECT_FALSE(_speaker->IsPlaying());
    EXPECT_FALSE(DialLit());
    EXPECT_FALSE(_body->Enabled());
    EXPECT_FALSE(RayFindsTheRadio());
    EXPECT_EQ(_playback->PlaybacksCount(), 0);
    // The doorway must not revive a finished radio either, nor publish the laugh a second time.
    _scares.WalkIn(InTheDoorway);
    EXPECT_EQ(_playback->PlaybacksCount(), 0);
    EXPECT_EQ(_scares.Published(GameEvent::RadioLaughted), 0);
}

}  // namespace
