#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/ui/UiSpriteLibrary.h"
#include "tests/render/StandInRenderer.h"

using namespace Engine;

namespace {

/// Keeps the pictures it makes on the CPU, where the headless renderer keeps their size alone.
class PixelKeepingRenderer final : public Testing::StandInRenderer {
public:
    std::shared_ptr<Texture> CreateTexture(int width, int height) override {
        return std::make_shared<Texture>(width, height, nullptr);
    }
};

}  // namespace

// Backdrops stack and stretch the glow over whole screens: any step in its falloff shows as a
// ring, so its alpha must fall without a jump from a full centre to nothing at the rim.
TEST(SpriteLibrary, TheGlowFadesSmoothlyFromAFullCentreToNothingAtTheRim) {
    PixelKeepingRenderer renderer;
    UiSpriteLibrary library;
    library.CreateBuiltIns(renderer);
    const Sprite* glow = library.Find("Glow");
    ASSERT_NE(glow, nullptr);
    ASSERT_NE(glow->Texture, nullptr);
    const Texture& texture = *glow->Texture;
    const int size = texture.GetWidth();
    const int middle = size / 2;
    EXPECT_GT(texture.GetPixel(middle, middle).a, 0.99f);
    EXPECT_EQ(texture.GetPixel(0, 0).a, 0.0f);
    EXPECT_EQ(texture.GetPixel(0, middle).a, 0.0f);
    float previous = texture.GetPixel(middle, middle).a;
    for (int x = middle + 1; x < size; ++x) {
        const float alpha = texture.GetPixel(x, middle).a;
        EXPECT_LE(alpha, previous) << x;
        EXPECT_LT(previous - alpha, 0.02f) << "a step at " << x;
        previous = alpha;
    }
    EXPECT_NE(library.Find("Disc"), nullptr);
    EXPECT_NE(library.Find("Ring"), nullptr);
}
