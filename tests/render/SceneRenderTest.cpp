// Small scenes built from components, drawn by the RenderSystem into a hidden window and read
// back.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/MeshAsset.h"
#include "engine/render/RuntimeTexture.h"
#include "engine/render/TextureAsset.h"
#include "tests/render/SceneFixture.h"

namespace Engine {
namespace {

// The tests build a small world through the fixture's helpers, step it once or more, read the
// drawn frame back as an Image and check single pixels of it. A world point goes through PixelOf
// to find the pixel to look at, and Brightness or PixelAt gives the value there. The counts in
// LastFrame and GetStats back up the picture, so a test can tell an object that was left out from
// one that is merely dark. Objects, overlays and settings have to be in place before StepAndRead,
// because the image shows the world as it was in that step.
class SceneRenderTest : public SceneFixture {};

// The boxes are 0.8 wide, so their front faces lie at z = -0.4. The lamp is about 0.63 from the
// lit sample point and about 2.1 from the dark one, on either side of its 1.8 reach. The dark
// box's nearest edge is only about 1.71 away, so the sample has to stay at the middle of the face.
TEST_F(SceneRenderTest, BoxNearALightIsBrighterThanOneOutOfItsReach) {
    AddBox("Lit", {-1.0f, 1.0f, 0.0f}, glm::vec3(0.8f));
    AddBox("Dark", {1.0f, 1.0f, 0.0f}, glm::vec3(0.8f));
    AddPointLight({-1.0f, 1.2f, -1.0f}, 1.8f);

    const Image frame = StepAndRead();
    const float lit = Brightness(frame, PixelOf({-1.0f, 1.0f, -0.4f}));
    const float dark = Brightness(frame, PixelOf({1.0f, 1.0f, -0.4f}));
    // The margin of 40 keeps a slight difference in shading or rounding from passing as light.
    EXPECT_GT(lit, dark + 40.0f) << "lit " << lit << ", dark " << dark;
    EXPECT_EQ(System().LastFrame().PointLights, 1);
    EXPECT_EQ(System().LastFrame().Renderers, 2);
}

// One state of the two switches and the result expected of it: `lights` is true only where both
// switches are on.
struct LightCase {
    const char* name;
    bool objectActive;
    bool componentEnabled;
    bool lights;
};

class LightSwitchTest : public SceneFixture, public ::testing::WithParamInterface<LightCase> {};

// The same pixel is measured before the lamp exists and again after it is added and switched, so
// the comparison doesn't depend on how bright the scene is without it.
TEST_P(LightSwitchTest, OnlyAnEnabledLightOnAnActiveObjectLights) {
    AddBox("Box", {0.0f, 1.0f, 0.0f});
    // A box added without a size is one unit wide, which puts the face towards the camera at z =
    // -0.5.
    const glm::ivec2 face = PixelOf({0.0f, 1.0f, -0.5f});
    const float unlit = Brightness(StepAndRead(), face);

    Light& light = AddPointLight({0.0f, 1.2f, -1.5f}, 4.0f);
    // Both switches are set before the next step, so no frame is drawn with the lamp in its
    // default state.
    light.SetEnabled(GetParam().componentEnabled);
    light.GetGameObject().SetActive(GetParam().objectActive);
    const float now = Brightness(StepAndRead(), face);
    if (GetParam().lights) {
        EXPECT_GT(now, unlit + 40.0f);
    } else {
        // The lamp must also be missing from the frame's count, which a lamp that only contributes
        // very little would not be.
        EXPECT_NEAR(now, unlit, 1.0f);
        EXPECT_EQ(System().LastFrame().PointLights, 0);
    }
}

// Each switch is turned off while the other stays on, so either one alone has to be enough to put
// the light out.
INSTANTIATE_TEST_SUITE_P(States, LightSwitchTest,
                         ::testing::Values(LightCase{"On", true, true, true},
                                           LightCase{"ObjectInactive", false, true, false},
                                           LightCase{"ComponentOff", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ways to take a box out of the picture. None is the control: it runs through the same steps and
// must still show the box.
enum class Hide { None, DisableRenderer, DeactivateObject, DestroyObject, DestroyRenderer };

class RendererVisibilityTest : public SceneFixture,
                               public ::testing::WithParamInterface<std::pair<const char*, Hide>> {
};

TEST_P(RendererVisibilityTest, AHiddenOrDestroyedRendererDrawsNothing) {
    MeshRenderer& box = AddBox("Box", {0.0f, 1.0f, 0.0f});
    // Unlit, the box shows its own colour with no lamp in the scene, so it is bright enough for
    // the check below.
    box.SetUnlit(true);
    const glm::ivec2 centre = PixelOf({0.0f, 1.0f, -0.5f});
    // The box has to be visible first, or the hidden cases would pass on a pixel that never showed
    // it.
    ASSERT_GT(Brightness(StepAndRead(), centre), 200.0f);

    switch (GetParam().second) {
        case Hide::None:
            break;
        case Hide::DisableRenderer:
            box.SetEnabled(false);
            break;
        case Hide::DeactivateObject:
            box.GetGameObject().SetActive(false);
            break;
        case Hide::DestroyObject:
            // The whole object goes here, while DestroyRenderer below removes the component and
            // leaves its object in the world.
            TheWorld().Destroy(box.GetGameObject());
            break;
        case Hide::DestroyRenderer:
            TheWorld().Destroy(box);
            break;
    }
    TheWorld().Step(1.0f / 60.0f);  // destruction happens at the end of this frame
    const float after = Brightness(StepAndRead(), centre);
    if (GetParam().second == Hide::None) {
        EXPECT_GT(after, 200.0f);
    } else {
        // Exactly zero: with the box gone this pixel shows the black background and nothing else.
        EXPECT_EQ(after, 0.0f);
        EXPECT_EQ(System().LastFrame().Renderers, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, RendererVisibilityTest,
                         ::testing::Values(std::pair{"Shown", Hide::None},
                                           std::pair{"RendererDisabled", Hide::DisableRenderer},
                                           std::pair{"ObjectInactive", Hide::DeactivateObject},
                                           std::pair{"ObjectDestroyed", Hide::DestroyObject},
                                           std::pair{"RendererDestroyed", Hide::DestroyRenderer}),
                         [](const auto& info) { return std::string(info.param.first); });

class SpotShadowTest : public SceneFixture, public ::testing::WithParamInterface<bool> {};

// The occluder's front is 2.8 from the torch and 0.2 to each side, and the wall's face is 6 away,
// so the shadow there reaches about 0.2 * 6 / 2.8 = 0.43 to each side. The sample at x = 0 falls
// inside it and the one at x = 0.9 well outside.
TEST_P(SpotShadowTest, ASpotLightsShadowFallsBehindTheOccluder) {
    const bool shadows = GetParam();
    // The camera stands to the side because from the torch's own place the occluder would hide its
    // shadow. The line of sight to the wall at x = 0 passes z = 0 at x = 0.6, clear of the
    // occluder's edge at 0.2.
    MoveCamera({1.2f, 1.0f, -3.0f}, {0.3f, 1.0f, 3.0f});
    AddBox("Wall", {0.0f, 1.0f, 3.2f}, {8.0f, 4.0f, 0.4f});
    AddBox("Occluder", {0.0f, 1.0f, 0.0f}, glm::vec3(0.4f));
    AddTorch({0.0f, 1.0f, -3.0f}, 45.0f).SetShadows(shadows);

    const Image frame = StepAndRead();
    const float behind = Brightness(frame, PixelOf({0.0f, 1.0f, 3.0f}));
    const float beside = Brightness(frame, PixelOf({0.9f, 1.0f, 3.0f}));
    if (shadows) {
        // The lit wall beside the shadow serves as the measure, so the test holds whatever the
        // torch's absolute brightness is.
        EXPECT_LT(behind, 0.5f * beside) << "behind " << behind << ", beside " << beside;
    } else {
        EXPECT_GT(behind, 0.8f * beside) << "behind " << behind << ", beside " << beside;
    }
}

INSTANTIATE_TEST_SUITE_P(Shadows, SpotShadowTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

TEST_F(SceneRenderTest, BoxesOfOneShapeAndSizeShareOneGpuMesh) {
    // Shapes alone: a batch would be a mesh of its own.
    RenderSettings::ActiveIn(TheWorld())->SetBatchCellMetres(0.0f);
    // The renderer may already hold meshes of its own, so only the growth from here is checked.
    const int before = Renderer().GetStats().LiveMeshes;
    AddBox("A", {-1.0f, 1.0f, 0.0f}, glm::vec3(0.5f));
    AddBox("B", {1.0f, 1.0f, 0.0f}, glm::vec3(0.5f));
    AddBox("C", {0.0f, 2.0f, 0.0f}, glm::vec3(0.3f));
    StepAndRead();
    // A and B have the same size and share a mesh; C is smaller and needs a second. Three boxes
    // therefore add two meshes.
    EXPECT_EQ(System().CachedShapeCount(), 2u);
    EXPECT_EQ(Renderer().GetStats().LiveMeshes, before + 2);
}

TEST_F(SceneRenderTest, MeshAssetPartsKeepTheirColors) {
    // One colour is written as a hex string and the other as an array of numbers, so both
    // spellings go through the parser.
    const auto parsed = ParseMeshAsset(R"({"parts": [
        {"shape": "Box", "size": [0.8, 0.8, 0.8], "position": [-0.6, 0, 0], "color": "#ff0000"},
        {"shape": "Sphere", "size": [0.8, 0.8, 0.8], "position": [0.6, 0, 0], "color": [0, 1, 0]}
    ]})",
                                       "test.mesh.json", "test.mesh.json");
    // This has to stop the test on failure, since Value() is used right after it.
    ASSERT_TRUE(parsed.Ok()) << parsed.Error();
    GameObject& object = TheWorld().CreateObject("Toy");
    object.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetMesh(parsed.Value());
    renderer.SetUnlit(true);

    const Image frame = StepAndRead();
    // Part positions are relative to the object at y = 1, so the box's centre is at (-0.6, 1, 0).
    // With a size of 0.8, the front of both the box and the sphere is at z = -0.4.
    const std::uint8_t* left =
        frame.PixelAt(PixelOf({-0.6f, 1.0f, -0.4f}).x, PixelOf({-0.6f, 1.0f, -0.4f}).y);
    const std::uint8_t* right =
        frame.PixelAt(PixelOf({0.6f, 1.0f, -0.4f}).x, PixelOf({0.6f, 1.0f, -0.4f}).y);
    EXPECT_GT(left[0], 240);
    EXPECT_LT(left[1], 10);
    EXPECT_LT(right[0], 10);
    EXPECT_GT(right[1], 240);
}

TEST_F(SceneRenderTest, PngTextureShowsOnARenderer) {
    Image picture;
    picture.Width = picture.Height = 4;
    // Sixteen pixels of four bytes each. Starting from zero leaves blue at 0, as the loop sets
    // only red, green and alpha.
    picture.Rgba.assign(4 * 4 * 4, 0);
    for (std::size_t i = 0; i < picture.Rgba.size(); i += 4) {
        picture.Rgba[i] = 230;  // orange
        picture.Rgba[i + 1] = 120;
        picture.Rgba[i + 3] = 255;
    }
    const std::string path =
        (std::filesystem::temp_directory_path() / "grimhalde_scene_texture.png").string();
    // SavePng returns an error text, and an empty one means success.
    ASSERT_EQ(picture.SavePng(path), "");
    const auto texture = LoadTextureAsset(&Renderer(), path, "textures/orange.png");
    // The file is removed before the result is checked, so a failed load doesn't leave it behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(texture.Ok()) << texture.Error();

    MeshRenderer& box = AddBox("Crate", {0.0f, 1.0f, 0.0f});
    box.SetTexture(texture.Value());
    box.SetUnlit(true);
    const Image frame = StepAndRead();
    const glm::ivec2 centre = PixelOf({0.0f, 1.0f, -0.5f});
    const std::uint8_t* p = frame.PixelAt(centre.x, centre.y);
    // All texels have one colour, so neither filtering nor the exact place on the face can change
    // the result. The tolerance of 3 covers rounding on the way from file to screen.
    EXPECT_NEAR(p[0], 230, 3);
    EXPECT_NEAR(p[1], 120, 3);
    EXPECT_NEAR(p[2], 0, 3);
}

// Game code's noise overlay: a fresh 40x40 texture ten times a second, shown as a sprite.
class NoiseOverlay final : public Component {
    ENGINE_OBJECT(NoiseOverlay, Component)
public:
    std::shared_ptr<const Sprite> Current;
    // Also the number of the next texture: even ones are red, odd ones blue. The last one made has
    // number Made - 1.
    int Made = 0;

protected:
    // Counts down by the frame's time and makes at most one texture per call. The countdown starts
    // at zero, so the first call already makes one.
    void Update() override {
        _untilNext -= Time::DeltaTime();
        if (_untilNext > 0.0f) {
            return;
        }
        // Adding the interval, not setting it, carries the overshoot into the next wait. With 0.03
        // overshot the next wait is 0.07, which keeps the average at ten a second.
        _untilNext += 0.1f;
        auto texture = RuntimeTexture::Create(40, 40);
        const glm::vec4 color = Made % 2 == 0 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 0, 1, 1);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                texture->SetPixel(x, y, x < 20 ? color : glm::vec4(1.0f));
            }
        }
        // Without smoothing, the edge between the coloured and the white half stays sharp when 40
        // texels are stretched over the whole target.
        texture->SetFilter(TextureFilter::Nearest);
        texture->Apply();
        // Assigning here lets go of the previous sprite. If something else kept the old ones, the
        // live texture count in the test would climb.
        Current = Sprite::Create(texture, {}, {0.0f, 0.0f}, "noise");
        ++Made;
    }

private:
    float _untilNext = 0.0f;
};

TEST_F(SceneRenderTest, RunTimeTexturesShowTheirPixelsAndDoNotPileUp) {
    NoiseOverlay& noise = TheWorld().CreateObject("Noise").AddComponent<NoiseOverlay>();
    // The callback keeps a reference to the component, so the component has to live as long as
    // frames are drawn. The check for null covers a frame drawn before the first sprite is made.
    System().AddOverlay([&noise](IRenderer& renderer) {
        if (noise.Current) {
            renderer.DrawSprite(*noise.Current, {0.0f, 0.0f}, glm::vec2(renderer.GetTargetSize()),
                                glm::vec4(1.0f));
        }
    });
    StepAndRead();
    // Counted after a first frame, so textures the renderer makes for itself are already included.
    const int texturesAtStart = Renderer().GetStats().LiveTextures;
    Image frame;
    // 120 steps of 0.05 seconds are 6 seconds, enough for the sixty textures expected below. A
    // leak would show as about sixty extra live textures.
    for (int frameIndex = 0; frameIndex < 120; ++frameIndex) {
        TheWorld().Step(0.05f);
    }
    frame = StepAndRead();
    EXPECT_GE(noise.Made, 60);
    EXPECT_LE(Renderer().GetStats().LiveTextures, texturesAtStart + 1);
    // With 61 made, the last has number 60, which is even and therefore red.
    const bool red = (noise.Made - 1) % 2 == 0;
    const std::uint8_t* left = frame.PixelAt(kWidth / 4, kHeight / 2);
    const std::uint8_t* right = frame.PixelAt(3 * kWidth / 4, kHeight / 2);
    EXPECT_EQ(left[0], red ? 255 : 0);
    EXPECT_EQ(left[2], red ? 0 : 255);
    // Green tells the white half from the coloured one, as neither red nor blue has any.
    EXPECT_EQ(right[1], 255);
}

TEST_F(SceneRenderTest, ALowerRenderScaleKeepsTheFrameSizeAndPicture) {
    MeshRenderer& box = AddBox("Box", {0.0f, 1.0f, 0.0f});
    box.SetUnlit(true);
    box.SetColor({1.0f, 0.5f, 0.0f, 1.0f});
    System().SetRenderScale(0.75f);
    const Image frame = StepAndRead();
    // Pixels are looked up in window coordinates below, so a frame of the smaller render size has
    // to stop the test here.
    ASSERT_EQ(frame.Width, kWidth);
    ASSERT_EQ(frame.Height, kHeight);
    const glm::ivec2 centre = PixelOf({0.0f, 1.0f, -0.5f});
    const std::uint8_t* inside = frame.PixelAt(centre.x, centre.y);
    // The sample is in the middle of the face, away from the edges where scaling up mixes in the
    // background.
    EXPECT_NEAR(inside[0], 255, 2);
    EXPECT_NEAR(inside[1], 128, 3);
    EXPECT_EQ(Brightness(frame, {2, 2}), 0.0f);
}

TEST_F(SceneRenderTest, BelowScaleOneTheInterfaceIsDrawnAtTheWindowsOwnResolution) {
    MeshRenderer& box = AddBox("Box", {0.0f, 1.0f, 0.0f}, glm::vec3(4.0f));
    box.SetUnlit(true);
    box.SetColor({0.0f, 0.0f, 1.0f, 1.0f});
    // One screen pixel of white on an odd column: at half scale it would spread over the
    // target's texel and come back grey on both columns.
    const glm::ivec2 line(kWidth / 2 + 1, kHeight / 2);
    // The column is captured by value because the callback runs later, while the frame is drawn.
    System().AddOverlay([line](IRenderer& renderer) {
        renderer.DrawRect(glm::vec2(line.x, 0.0f), glm::vec2(1.0f, static_cast<float>(kHeight)),
                          {1.0f, 1.0f, 1.0f, 1.0f});
    });
    System().SetRenderScale(0.5f);
    const Image frame = StepAndRead();
    ASSERT_EQ(frame.Width, kWidth);
    const std::uint8_t* on = frame.PixelAt(line.x, line.y);
    const std::uint8_t* beside = frame.PixelAt(line.x + 1, line.y);
    // Red is what separates the white line from the blue box. Blue alone would be full on both
    // columns.
    EXPECT_EQ(on[0], 255);
    EXPECT_EQ(on[2], 255);
    EXPECT_LE(beside[0], 2) << "the scene beside the line stays the box's blue";
    EXPECT_GE(beside[2], 250);
}

TEST_F(SceneRenderTest, ThePicturesScreenLayerIsDrawnWithTheSceneUnderTheWholeInterface) {
    MeshRenderer& box = AddBox("Box", {0.0f, 1.0f, 0.0f}, glm::vec3(4.0f));
    box.SetUnlit(true);
    box.SetColor({0.0f, 0.0f, 1.0f, 1.0f});
    const glm::ivec2 line(kWidth * 3 / 4 + 1, kHeight / 2);
    // The interface's red panel is queued first, the picture's green veil and white line after
    // it: the panel must still cover them.
    System().AddOverlay([line](IRenderer& renderer) {
        // The panel covers the left quarter, the veil is sampled at the middle and the line stands
        // past three quarters, so no sample mixes two of the checks.
        renderer.DrawRect(glm::vec2(0.0f), glm::vec2(kWidth / 4.0f, static_cast<float>(kHeight)),
                          {1.0f, 0.0f, 0.0f, 1.0f});
        renderer.SetScreenLayer(ScreenLayer::Picture);
        renderer.DrawRect(glm::vec2(0.0f), glm::vec2(kWidth, kHeight), {0.0f, 1.0f, 0.0f, 0.5f});
        renderer.DrawRect(glm::vec2(line.x, 0.0f), glm::vec2(1.0f, static_cast<float>(kHeight)),
                          {1.0f, 1.0f, 1.0f, 1.0f});
        // Switched back so that whatever is drawn next lands in the interface again.
        renderer.SetScreenLayer(ScreenLayer::Interface);
    });
    for (const float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        System().SetRenderScale(scale);
        const Image frame = StepAndRead();
        const std::uint8_t* panel = frame.PixelAt(kWidth / 8, kHeight / 2);
        EXPECT_EQ(panel[0], 255);
        // The veil covers the full width and was queued after the panel, so any green here would
        // mean it was drawn on top.
        EXPECT_EQ(panel[1], 0);
        const std::uint8_t* veiled = frame.PixelAt(kWidth / 2, kHeight / 2);
        // Averaging the stored bytes of green and blue would give only about 128 and fail. Mixing
        // in linear light and encoding for the screen gives about 188 in both channels.
        EXPECT_GT(veiled[1], 150) << "the veil over the scene";
        EXPECT_GT(veiled[2], 150) << "the scene under the veil";
        const std::uint8_t* on = frame.PixelAt(line.x, line.y);
        const std::uint8_t* beside = frame.PixelAt(line.x + 1, line.y);
        if (scale == 1.0f) {
            EXPECT_EQ(on[0], 255);
            // Neither the veil nor the box has any red, so red in this column can only come from
            // the line.
            EXPECT_LE(beside[0], 2);
        } else {
            // Drawn at the render scale and scaled up with the scene: the line spreads.
            EXPECT_LT(on[0], 250);
            EXPECT_GT(beside[0], 60);
        }
    }
}

TEST(RenderScale, TheAutomaticScaleKeepsThePictureNearItsPixelBudget) {
    struct Case {
        glm::ivec2 Size;
        float Megapixels;
        float Scale;
    };
    // The scale is the square root of budget over pixels, rounded down to 1/32. For 2400x1080 that
    // is sqrt(0.7 / 2.592) = 0.52, or 16.6 steps, giving 16/32. For 1280x720 it is 0.87, or 27.9
    // steps, giving 27/32. At 7680x4320 the root is 0.145, so the lower limit of 0.25 applies.
    const Case cases[] = {
        {{2400, 1080}, 0.7f, 0.5f},         // a wide phone: a quarter of its pixels
        {{1280, 720}, 0.7f, 27.0f / 32.0f},  // steps of 1/32, never above the budget
        {{540, 1200}, 0.7f, 1.0f},          // under the budget: every pixel
        {{2400, 1080}, 0.0f, 1.0f},         // no budget
        {{7680, 4320}, 0.7f, 0.25f},        // never below a quarter
        {{0, 0}, 0.7f, 1.0f},               // before the window's size is known
    };
    for (const Case& c : cases) {
        const float scale = RenderSystem::AutomaticScale(c.Size, c.Megapixels);
        EXPECT_FLOAT_EQ(scale, c.Scale) << c.Size.x << "x" << c.Size.y << " at " << c.Megapixels;
    }
}

}  // namespace
}  // namespace Engine
