// The toy bear prefab and its scares: where it shows, when it vanishes, what the progress keeps.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/MeshRenderer.h"
#include "game/ghost/ToyBear.h"
#include "game/ghost/ToyBearCellarBehavior.h"
#include "tests/game/ScareWorld.h"

using namespace ProjectGrimhalde;
using GrimhaldeTest::ScareWorld;

namespace {

/// The bear prefab with one of its scares on a child of its root, as the scenes place it.
class BearTest : public testing::Test {
protected:
    template <class Scare>
    Scare& Build(glm::vec3 at, std::vector<Engine::Transform*> points = {}) {
        Engine::World::ConstructionBatch batch(_scares.play.world);
        Engine::GameObject& root = _scares.Spawn("prefabs/ToyBear.json", at);
        _bear = &root;
        Engine::GameObject& body = root.GetTransform().Find("Body")->GetGameObject();
        _renderer = body.GetComponent<Engine::MeshRenderer>();
        _collider = body.GetComponent<Engine::Collider>();
        _sound = body.GetComponent<Engine::AudioSource>();
        Engine::GameObject& child = _scares.play.world.CreateObject("Scare");
        child.GetTransform().SetParent(&root.GetTransform(), false);
        Scare& scare = child.AddComponent<Scare>();
        scare.Setup(std::move(points), &_watcher->GetTransform(), _renderer, _collider, _sound);
        return scare;
    }

    /// Puts the one who watches the bear `distance` units from it along x, at its height.
    void Watch(float distance) {
        const glm::vec3 bear = _bear->GetTransform().Position();
        _watcher->GetTransform().SetPosition(bear + glm::vec3(distance, 0.0f, 0.0f));
    }

    bool Shown() const { return _renderer->Enabled() && _collider->Enabled(); }
    bool Hidden() const { return !_renderer->Enabled() && !_collider->Enabled(); }

    ScareWorld _scares;
    // The bear follows a plain transform, so distances are exact.
    Engine::GameObject* _watcher = [this] {
        Engine::GameObject& watcher = _scares.play.world.CreateObject("Watcher");
        watcher.GetTransform().SetPosition({50.0f, 1.0f, 50.0f});
        return &watcher;
    }();
    Engine::GameObject* _bear = nullptr;
    Engine::MeshRenderer* _renderer = nullptr;
    Engine::Collider* _collider = nullptr;
    Engine::AudioSource* _sound = nullptr;
};

TEST_F(BearTest, ThePrefabIsAToyBearWithOneBodyThatIsShownUntilASceneHidesIt) {
    Build<ToyBearCellarBehavior>({0.0f, 0.0f, 0.0f});
    EXPECT_NE(_bear->GetComponent<ToyBear>(), nullptr);
    ASSERT_NE(_renderer, nullptr);
    ASSERT_NE(_renderer->Mesh(), nullptr) << "the bear is modelled, not a box";
    EXPECT_GT(_renderer->Mesh()->Parts().size(), 10u);
    ASSERT_NE(_collider, nullptr);
    ASSERT_NE(_sound, nullptr);
    ASSERT_NE(_sound->Clip(), nullptr);
    EXPECT_EQ(_sound->Clip()->AssetPath(), "audio/bear_vanish.wav");
    EXPECT_TRUE(Shown());
}

struct Approach {
    float distance;
    bool vanishes;
};

class BearApproach : public BearTest, public testing::WithParamInterface<Approach> {};

TEST_P(BearApproach, AShownBearVanishesWithItsSoundOnlyWhenThePlayerIsCloserThan1_7) {
    Build<ToyBearCellarBehavior>({0.0f, 1.0f, 0.0f});
    _scares.Step();
    ASSERT_TRUE(Shown());
    Watch(GetParam().distance);
    _scares.Step();
    EXPECT_EQ(Hidden(), GetParam().vanishes);
    EXPECT_EQ(_sound->IsPlaying(), GetParam().vanishes);
}

INSTANTIATE_TEST_SUITE_P(Distances, BearApproach,
                         testing::Values(Approach{1.69f, true}, Approach{1.7f, false},
                                         Approach{0.0f, true}, Approach{3.0f, false}),
                         [](const auto& info) {
                             return "At" +
                                    std::to_string(
                                        static_cast<int>(info.param.distance * 100.0f + 0.5f)) +
                                    "cm";
                         });

TEST_F(BearTest, TheCellarsFirstVisitCountsTheScareAtOnceAndKeepsTheBearInPlace) {
    Build<ToyBearCellarBehavior>({2.0f, 0.0f, 5.0f});
    _scares.Step();
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(_sound->IsPlaying());
    ASSERT_NE(_scares.SaveFile(), nullptr);
    EXPECT_EQ(_scares.SaveFile().at("IsBearAppearedInCellar"), true)
        << "leaving without a look still counts";
    _scares.Run(2.0f);
    EXPECT_TRUE(Shown());
}

TEST_F(BearTest, ALaterCellarVisitHidesTheBearWithOneSound) {
    _scares.saves->SavableData().IsBearAppearedInCellar = true;
    Build<ToyBearCellarBehavior>({2.0f, 0.0f, 5.0f});
    _scares.Step();
    EXPECT_TRUE(Hidden());
    EXPECT_TRUE(_sound->IsPlaying());
    EXPECT_EQ(_scares.SaveFile(), nullptr) << "nothing new to keep";
    // Walking right up to where it sat brings no second sound.
    _scares.Run(2.5f);
    ASSERT_FALSE(_sound->IsPlaying());
    Watch(0.5f);
    _scares.Step();
    EXPECT_FALSE(_sound->IsPlaying());
}

}  // namespace
