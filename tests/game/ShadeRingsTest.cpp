#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/ImageWidget.h"
#include "game/ui/ShadeRings.h"
#include "tests/game/GameTestWorld.h"

using namespace ProjectGrimhalde;
using GrimhaldeTest::GameTestWorld;

namespace {

// Three rings, the outermost as wide as the image; each lays black at 0.16 over what is under.
const std::vector<float> kRings{1.0f, 0.75f, 0.5f};
constexpr float kRingAlpha = 0.16f;

// What black laid over `rings` times at the ring alpha leaves of the colour under it.
float LeftAfter(int rings) {
    return std::pow(1.0f - kRingAlpha, static_cast<float>(rings));
}

TEST(ShadeRings, OnePictureDarkensAsTheStackOfRingsDid) {
    GameTestWorld test;
    Engine::GameObject& object = test.world.CreateObject("Shade");
    auto& image = object.AddComponent<Engine::ImageWidget>();
    auto& rings = object.AddComponent<ShadeRings>();
    rings.Setup(kRings, kRingAlpha, 256);

    struct Case {
        float distance;  // from the middle, as a share of the image's width
        int ringsOver;
    };
    for (const Case& c : {Case{0.0f, 3}, Case{0.2f, 3}, Case{0.3f, 2}, Case{0.45f, 1},
                          Case{0.6f, 0}, Case{0.7f, 0}}) {
        SCOPED_TRACE(c.distance);
        EXPECT_NEAR(1.0f - rings.AlphaAt(c.distance, 0.0f), LeftAfter(c.ringsOver), 1e-4f);
        EXPECT_NEAR(1.0f - rings.AlphaAt(0.0f, -c.distance), LeftAfter(c.ringsOver), 1e-4f);
    }
    // Round: the same at the same distance in any direction.
    EXPECT_NEAR(rings.AlphaAt(0.3f, 0.0f),
                rings.AlphaAt(0.3f / std::sqrt(2.0f), 0.3f / std::sqrt(2.0f)), 1e-4f);

    const auto sprite = image.Sprite();
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->Texture->GetWidth(), 256);
    EXPECT_NEAR(sprite->Texture->GetPixel(128, 128).a, 1.0f - LeftAfter(3), 1.0f / 255.0f);
    EXPECT_NEAR(sprite->Texture->GetPixel(128, 30).a, 1.0f - LeftAfter(1), 1.0f / 255.0f);
    EXPECT_EQ(sprite->Texture->GetPixel(0, 0).a, 0.0f) << "the corners lie outside every ring";
    EXPECT_EQ(sprite->Texture->GetPixel(128, 128).r, 1.0f) << "the image's colour gives the black";
}

}  // namespace
