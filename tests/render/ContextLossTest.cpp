// A phone takes the game's GL context while it is off the screen. Whatever the game holds (a
// component's mesh and texture, a runtime texture it fills, a font's glyph sheets, the merged
// batches of still furniture) must draw the same picture in the new context as in the old one.
#include <algorithm>
#include <cstdlib>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/TextureAsset.h"
#include "tests/render/SceneFixture.h"

namespace Engine {
namespace {

const std::string kFontPath = std::string(GRIMHALDE_ASSETS_DIR) + "/fonts/DejaVuSans.ttf";

/// The largest difference of any channel of any pixel.
int LargestDifference(const Image& a, const Image& b) {
    if (a.Width != b.Width || a.Height != b.Height || a.Rgba.size() != b.Rgba.size()) {
        return 256;
    }
    int largest = 0;
    for (std::size_t i = 0; i < a.Rgba.size(); ++i) {
        largest = std::max(largest, std::abs(a.Rgba[i] - b.Rgba[i]));
    }
    return largest;
}

/// Pixels brighter than black: a picture that lost its meshes or textures would be dark.
int LitPixels(const Image& image) {
    int lit = 0;
    for (std::size_t i = 0; i + 3 < image.Rgba.size(); i += 4) {
        lit += image.Rgba[i] + image.Rgba[i + 1] + image.Rgba[i + 2] > 60 ? 1 : 0;
    }
    return lit;
}

/// Makes the context SDL would make in the lost one's place on a phone: a new one, current,
/// sharing nothing.
void* ContextAsThePhoneMakesIt() {
    return SDL_GL_CreateContext(SDL_GL_GetCurrentWindow());
}

class ContextLossTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        _font = Renderer().LoadFont(kFontPath).ValueOr(nullptr);
        ASSERT_NE(_font, nullptr);
        // A runtime texture filled pixel by pixel, as the noise overlay makes its own.
        _pattern = Renderer().CreateTexture(8, 8);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                _pattern->SetPixel(x, y,
                                   (x + y) % 2 == 0 ? glm::vec4(0.9f, 0.2f, 0.1f, 1.0f)
                                                    : glm::vec4(0.1f, 0.3f, 0.9f, 1.0f));
            }
        }
        _pattern->SetFilter(TextureFilter::Nearest);
        _pattern->Apply();
        _sprite = Sprite{"pattern", _pattern};

        // A textured box, a row of still boxes that the system merges into one batch, a lamp and
        // a torch whose shadow map falls on the floor.
        MeshRenderer& crate = AddBox("Crate", {-0.8f, 1.0f, 0.0f}, glm::vec3(0.8f));
        crate.SetTexture(TextureAsset::FromTexture(_pattern, "pattern"));
        for (int i = 0; i < 4; ++i) {
            AddBox("Still" + std::to_string(i), {0.3f + 0.35f * i, 0.6f, 0.5f}, glm::vec3(0.3f));
        }
        AddBox("Floor", {0.0f, -0.05f, 0.0f}, {6.0f, 0.1f, 6.0f});
        AddPointLight({0.0f, 2.5f, -1.0f}, 6.0f, 2.0f);
        GameObject& torch = TheWorld().CreateObject("Torch");
        torch.GetTransform().SetPosition({0.5f, 2.5f, -2.0f});
        torch.GetTransform().SetRotation(Math::LookRotation(glm::vec3(-0.5f, -2.3f, 2.5f)));
        Light& spot = torch.AddComponent<Light>();
        spot.SetType(LightType::Spot);
        spot.SetRange(8.0f);
        spot.SetIntensity(4.0f);
        spot.SetSpotAngle(60.0f);
        spot.SetShadows(true);
        System().AddOverlay([this](IRenderer& renderer) {
            renderer.DrawSprite(_sprite, {30.0f, 90.0f}, {32.0f, 32.0f}, glm::vec4(1.0f));
            TextStyle style;
            style.SizePixels = 18.0f;
            renderer.DrawText(*_font, "Grim", {60.0f, 110.0f}, style);
        });
    }

    void TearDown() override {
        _sprite = Sprite{};
        _pattern.reset();
        _font.reset();
        SceneFixture::TearDown();
    }

    /// One frame of the world with a sprite and a text over it (as the interface draws them),
    /// read back.
    Image Frame() { return StepAndRead(); }

    std::shared_ptr<Font> _font;
    std::shared_ptr<Texture> _pattern;
    Sprite _sprite;
};

TEST_F(ContextLossTest, WhatTheGameHoldsDrawsTheSamePictureInTheNewContext) {
    const Image first = Frame();
    ASSERT_GT(LitPixels(first), 200);
    const Image before = Frame();  // the world's batches and shadow map settled
    ASSERT_GE(System().LastFrame().Batches, 1) << "the still boxes are drawn as one mesh";
    const RenderStats held = Renderer().GetStats();

    ASSERT_TRUE(s_window->ReplaceGlContext());
    EXPECT_NE(_pattern->GetNativeHandle(), 0u) << "the runtime texture went up again";
    const Image after = Frame();
    EXPECT_LE(LargestDifference(before, after), 1);
    EXPECT_EQ(Renderer().GetStats().LiveMeshes, held.LiveMeshes);
    EXPECT_EQ(Renderer().GetStats().LiveTextures, held.LiveTextures);

    // A runtime texture filled again after the loss shows its new pixels.
    _pattern->Fill(glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    _pattern->Apply();
    const Image green = Frame();
    const std::uint8_t* p = green.PixelAt(30, kHeight - 90);
    EXPECT_GT(p[1], 200);
    EXPECT_LT(p[0], 60);
}

TEST_F(ContextLossTest, TwiceInARowAndBelowRenderScaleOneTheFrameStaysTheSame) {
    Renderer().SetRenderScale(0.5f);
    Frame();
    const Image before = Frame();
    ASSERT_TRUE(s_window->ReplaceGlContext());
    ASSERT_TRUE(s_window->ReplaceGlContext());
    EXPECT_LE(LargestDifference(before, Frame()), 1);
}

TEST_F(ContextLossTest, TheContextSdlMakesInTheLostOnesPlaceIsTakenUp) {
    Frame();
    const Image before = Frame();
    // What SDL does on a phone coming back when the old context is gone: a new current
    // context, and a render-device reset to say so. The window takes it up on its next pump.
    void* made = ContextAsThePhoneMakesIt();
    ASSERT_NE(made, nullptr) << SDL_GetError();
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    ASSERT_EQ(SDL_PushEvent(&reset), 1);
    s_window->PollEvents();
    EXPECT_EQ(SDL_GL_GetCurrentContext(), made);
    EXPECT_LE(LargestDifference(before, Frame()), 1);
}

TEST_F(ContextLossTest, OnComingBackAContextLeftWithoutBeingLostIsMadeCurrentAgain) {
    Frame();
    const Image before = Frame();
    // A phone's SDL lets go of the context while the app is away; when it is still there on
    // coming back, it is the one to go on with: nothing needs making again.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    void* kept = SDL_GL_GetCurrentContext();
    ASSERT_EQ(SDL_GL_MakeCurrent(window, nullptr), 0) << SDL_GetError();
    SDL_Event back{};
    back.type = SDL_APP_DIDENTERFOREGROUND;
    ASSERT_EQ(SDL_PushEvent(&back), 1);
    s_window->PollEvents();
    EXPECT_EQ(SDL_GL_GetCurrentContext(), kept);
    EXPECT_LE(LargestDifference(before, Frame()), 1);
}

TEST_F(ContextLossTest, MeshesAndTexturesMadeAfterTheLossDrawToo) {
    ASSERT_TRUE(s_window->ReplaceGlContext());
    auto box = Renderer().UploadMesh(MeshBuilder::MakeBox(glm::vec3(1.0f)));
    auto white = Renderer().CreateTexture(2, 2);
    white->Fill(glm::vec4(1.0f));
    Material material;
    material.Unlit = true;
    material.BaseTexture = white;
    const CameraView camera = CameraView::LookAt({0, 0, -3}, {0, 0, 0});
    Renderer().BeginFrame(camera);
    Renderer().SubmitMesh(box, material, glm::mat4(1.0f));
    Renderer().EndFrame();
    const Image image = Renderer().ReadPixels();
    EXPECT_GT(Brightness(image, {kWidth / 2, kHeight / 2}), 240.0f);
}

}  // namespace
}  // namespace Engine
