/*
 * Renders small scenes, sprites and textures into the suite's hidden window and checks the pixels,
 * counters and saved file that come back. A typical test uploads its meshes or textures, puts its
 * draw calls between BeginFrame and EndFrame, then calls ReadPixels and compares chosen pixels.
 * World positions become image coordinates through ToPixel, and Brightness reduces a pixel to one
 * number. The renderer is shared by the suite, so live texture counts are compared with a baseline
 * taken inside the test. Lit scenes call SetLighting after BeginFrame and before the first
 * SubmitMesh.
 */
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/ColorSpace.h"
#include "engine/render/MeshBuilder.h"
#include "tests/render/RenderFixture.h"

namespace Engine {
namespace {

using RendererTest = RenderFixture;

glm::mat4 At(const glm::vec3& p) {
    return glm::translate(glm::mat4(1.0f), p);
}

// A floor lit from above by one spot light, seen from the side so the floor under an occluder
// stays visible.
struct SpotScene {
    CameraView Camera = CameraView::LookAt({0.0f, 3.0f, -4.0f}, {0.0f, 0.0f, 0.0f}, 60.0f);
    FrameLighting Lighting;
    SpotScene() {
        Lighting.AmbientColor = {0.01f, 0.01f, 0.01f, 1.0f};
        // CastsShadows is not set here, so OccluderCastsAShadowBelowIt depends on its default
        // being true.
        SpotLight spot;
        spot.Position = {0.0f, 3.0f, 0.0f};
        spot.Direction = {0.0f, -1.0f, 0.0f};
        // Both cone values are full angles, so the light reaches 10 and 30 degrees either side of
        // straight down.
        spot.InnerConeDegrees = 20.0f;
        spot.OuterConeDegrees = 60.0f;
        spot.Range = 8.0f;
        spot.Intensity = 6.0f;
        Lighting.SpotLights.push_back(spot);
    }
};

TEST_F(RendererTest, NothingSubmittedLeavesTheClearColor) {
    auto box = Renderer().UploadMesh(MeshBuilder::MakeBox(glm::vec3(1.0f)));  // uploaded, not drawn
    CameraView camera = CameraView::LookAt({0, 0, -3}, {0, 0, 0});
    camera.ClearColor = {0.2f, 0.1f, 0.05f, 1.0f};
    Renderer().BeginFrame(camera);
    // A null mesh must be ignored: it may neither draw nor raise MeshesSubmitted, which is
    // expected to be 0 below.
    Renderer().SubmitMesh(nullptr, Material{}, glm::mat4(1.0f));
    Renderer().EndFrame();
    const Image image = Renderer().ReadPixels();
    ASSERT_EQ(image.Width, kWidth);
    ASSERT_EQ(image.Height, kHeight);
    const std::uint8_t expected[3] = {ColorSpace::LinearToSrgbByte(0.2f),
                                      ColorSpace::LinearToSrgbByte(0.1f),
                                      ColorSpace::LinearToSrgbByte(0.05f)};
    // A step of 7 samples 18 rows of 23 pixels. The ASSERT ends the test at the first mismatch
    // instead of reporting hundreds.
    for (int y = 0; y < image.Height; y += 7) {
        for (int x = 0; x < image.Width; x += 7) {
            for (int c = 0; c < 3; ++c) {
                ASSERT_NEAR(image.PixelAt(x, y)[c], expected[c], 1) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(Renderer().GetStats().MeshesSubmitted, 0);
}

TEST_F(RendererTest, LitBoxIsBrighterThanUnlitOneAndUnlitShowsItsColor) {
    auto box = Renderer().UploadMesh(MeshBuilder::MakeBox(glm::vec3(1.0f)));
    const CameraView camera = CameraView::LookAt({0.0f, 0.5f, -3.0f}, {0, 0, 0});
    Material grey;
    grey.BaseColor = {0.5f, 0.5f, 0.5f, 1.0f};
    // The box is 1 m wide around the origin, so this is the centre of the face turned towards the
    // camera.
    const glm::ivec2 centre = ToPixel(camera, {0.0f, 0.0f, -0.5f});

    // Draws the same box from the same camera on each call, so two results differ only through the
    // lighting or material passed in.
    const auto render = [&](const FrameLighting& lighting, const Material& material) {
        Renderer().BeginFrame(camera);
        Renderer().SetLighting(lighting);
        Renderer().SubmitMesh(box, material, glm::mat4(1.0f));
        Renderer().EndFrame();
        return Brightness(Renderer().ReadPixels(), centre);
    };
    FrameLighting dark;
    dark.AmbientColor = {0.02f, 0.02f, 0.02f, 1.0f};
    // Copying the dark setup keeps the ambient term equal, which leaves the point light as the
    // only difference. It hangs 1.5 m in front of the lit face, on the camera's side.
    FrameLighting lamp = dark;
    lamp.PointLights.push_back({{0.0f, 0.5f, -2.0f}, 6.0f, glm::vec4(1.0f), 2.0f});

    const float unlitByLights = render(dark, grey);
    const float lit = render(lamp, grey);
    EXPECT_GT(lit, unlitByLights + 40.0f);
    EXPECT_GT(unlitByLights, 0.0f);  // ambient still shows the box

    Material flat = grey;
    flat.Unlit = true;
    // An unlit material must ignore the weak ambient of 0.02 and show its base color directly:
    // linear 0.5 encodes to 188.
    EXPECT_NEAR(render(dark, flat), ColorSpace::LinearToSrgbByte(0.5f), 2.0f);
}

/// What the player holds (drawn in front) shows whole even where it reaches into a wall, and
/// where it covers nothing the wall is drawn as usual.
TEST_F(RendererTest, AMeshDrawnInFrontIsNeverHiddenByTheScene) {
    auto box = Renderer().UploadMesh(MeshBuilder::MakeBox(glm::vec3(1.0f)));
    const CameraView camera = CameraView::LookAt({0.0f, 0.0f, -3.0f}, {0, 0, 0});
    Material wall;
    wall.Unlit = true;
    wall.BaseColor = {0.8f, 0.1f, 0.1f, 1.0f};
    Material held = wall;
    held.BaseColor = {0.1f, 0.8f, 0.1f, 1.0f};
    held.InFront = true;
    Renderer().BeginFrame(camera);
    // A wall 1 m before the camera, the held box 2 m off: behind the wall.
    Renderer().SubmitMesh(box, wall, glm::scale(glm::translate(glm::mat4(1.0f), {0, 0, -2.0f}),
                                                {6.0f, 6.0f, 0.1f}));
    Renderer().SubmitMesh(box, held,
                          glm::scale(glm::translate(glm::mat4(1.0f), {0, 0, -1.0f}), glm::vec3(0.2f)));
    Renderer().EndFrame();
    const Image image = Renderer().ReadPixels();
    // Centre of the held box's near face: its middle is at z = -1 and it is 0.2 m deep. The wall's
    // near face is at z = -2.05, so ordinary depth testing would show red here. Linear 0.8 encodes
    // to about 231 and 0.1 to about 89, which the limits 150 and 100 separate.
    const glm::ivec2 centre = ToPixel(camera, {0.0f, 0.0f, -1.1f});
    const auto pixel = image.PixelAt(centre.x, centre.y);
    EXPECT_GT(pixel[1], 150) << "the held box shows through the wall";
    EXPECT_LT(pixel[0], 100);
    // A quarter of the image to the right is clear of the small held box but still on the 6 m
    // wall.
    const auto aside = image.PixelAt(centre.x + image.Width / 4, centre.y);
    EXPECT_GT(aside[0], 150) << "the wall beside it";
}

TEST_F(RendererTest, SpotLightFadesTowardsTheEdgeOfItsCone) {
    auto floor = Renderer().UploadMesh(MeshBuilder::MakePlane({12.0f, 12.0f}));
    const SpotScene scene;
    Renderer().BeginFrame(scene.Camera);
    Renderer().SetLighting(scene.Lighting);
    Renderer().SubmitMesh(floor, Material{}, glm::mat4(1.0f));
    Renderer().EndFrame();
    const Image image = Renderer().ReadPixels();
    // Half-angles: full light inside 10 degrees, none beyond 30; at 3 m that is 0.53 m and 1.73 m.
    const float centre = Brightness(image, ToPixel(scene.Camera, {0.0f, 0.0f, 0.0f}));
    // Seen from the light 3 m up, 1.2 m aside is about 22 degrees off the axis, between the two
    // half-angles.
    const float halfway = Brightness(image, ToPixel(scene.Camera, {1.2f, 0.0f, 0.0f}));
    // About 36 degrees off the axis, so beyond the cone. The point is 3.7 m from the light, well
    // within its range of 8, so the cone and not the range makes it dark.
    const float outside = Brightness(image, ToPixel(scene.Camera, {2.2f, 0.0f, 0.0f}));
    EXPECT_GT(centre, halfway + 15.0f);
    EXPECT_GT(halfway, outside + 15.0f);
    // Only ambient is left here; linear 0.01 encodes to about 25, below the limit of 40.
    EXPECT_LT(outside, 40.0f);
}

TEST_F(RendererTest, OccluderCastsAShadowBelowIt) {
    auto floor = Renderer().UploadMesh(MeshBuilder::MakePlane({12.0f, 12.0f}));
    auto box = Renderer().UploadMesh(MeshBuilder::MakeBox({0.5f, 0.1f, 0.5f}));
    SpotScene scene;
    // Captures the scene by reference, so a later change to its lighting takes effect on the next
    // call.
    const auto floorBrightness = [&](bool withOccluder, const glm::vec3& at) {
        Renderer().BeginFrame(scene.Camera);
        Renderer().SetLighting(scene.Lighting);
        Renderer().SubmitMesh(floor, Material{}, glm::mat4(1.0f));
        if (withOccluder) {
            // The box is half as far from the light as the floor, so its 0.5 m width casts a
            // shadow about 1 m wide.
            Renderer().SubmitMesh(box, Material{}, At({0.0f, 1.5f, 0.0f}));
        }
        Renderer().EndFrame();
        return Brightness(Renderer().ReadPixels(), ToPixel(scene.Camera, at));
    };
    // The camera's line of sight to this point passes the box's height at z = -2, while the box
    // reaches only to z = -0.25, so the floor is seen and not the box.
    const glm::vec3 under(0.0f, 0.0f, 0.0f);
    const glm::vec3 beside(0.9f, 0.0f, 0.0f);  // outside the 1 m wide shadow, still in the cone
    const float litUnder = floorBrightness(false, under);
    const float shadowedUnder = floorBrightness(true, under);
    const float litBeside = floorBrightness(true, beside);
    // The ratio is taken between sRGB bytes, not linear light: a lit value of 200 would allow at
    // most 70 in shadow.
    EXPECT_LT(shadowedUnder, litUnder * 0.35f);
    EXPECT_GT(litBeside, shadowedUnder + 30.0f);

    // Without a shadow map the same light goes through the box.
    scene.Lighting.SpotLights[0].CastsShadows = false;
    // The box is still submitted, so getting the unoccluded brightness back shows that the flag
    // alone removes the shadow.
    EXPECT_NEAR(floorBrightness(true, under), litUnder, 3.0f);
}

TEST_F(RendererTest, TextureFilledPixelByPixelShowsThosePixels) {
    auto texture = Renderer().CreateTexture(4, 4);
    std::vector<glm::vec4> colors;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Row by row, red grows with x and green with y, so swapped or mirrored axes would
            // show. Blue alternates: texel (1, 2) gets (0.33, 0.67, 1.0).
            colors.push_back({x / 3.0f, y / 3.0f, (x + y) % 2 ? 1.0f : 0.1f, 1.0f});
        }
    }
    texture->SetPixels(colors);
    // Overwrites one texel after the bulk fill, so both ways of writing must end up in the same
    // texture.
    texture->SetPixel(3, 3, {1.0f, 0.0f, 1.0f, 1.0f});
    // Sampled pixel centres lie half a pixel off the texel centres, so linear filtering would mix
    // in a neighbour and break the tolerance of 1.
    texture->SetFilter(TextureFilter::Nearest);
    texture->Apply();
    const Sprite sprite{"checker", texture, {0, 0, 0, 0}, {0.0f, 0.0f}};

    Renderer().BeginFrame(CameraView{});
    // 64 pixels for 4 texels gives 16 by 16 pixels per texel, starting from the lower left corner
    // at (10, 20).
    Renderer().DrawSprite(sprite, {10.0f, 20.0f}, {64.0f, 64.0f}, glm::vec4(1.0f));
    Renderer().EndFrame();
    const Image image = Renderer().ReadPixels();
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Cell centres in screen pixels (y up), then rows from the top.
            const int sx = 10 + x * 16 + 8;
            // Texel row 0 is the lowest on screen: sy is 28, which is image row 120 - 1 - 28 = 91.
            const int sy = 20 + y * 16 + 8;
            const std::uint8_t* got = image.PixelAt(sx, kHeight - 1 - sy);
            // Reading the expected color from the texture includes the single texel changed by
            // SetPixel.
            const glm::vec4 want = texture->GetPixel(x, y);
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(got[c], ColorSpace::LinearToSrgbByte(want[c]), 1)
                    << "texel " << x << "," << y << " channel " << c;
            }
        }
    }
}

TEST_F(RendererTest, TextureChurnKeepsLiveTextureCountFlat) {
    // Each texture loses its last local owner at the end of its pass. Every 50th one is also
    // drawn, starting with the first, so textures used by a frame are covered too.
    const auto churn = [&](int count) {
        for (int i = 0; i < count; ++i) {
            auto noise = Renderer().CreateTexture(40, 40);
            for (int y = 0; y < 40; ++y) {
                for (int x = 0; x < 40; ++x) {
                    noise->SetPixel(
                        x, y, glm::vec4(static_cast<float>((x * 7 + y * 13 + i) % 17) / 16.0f));
                }
            }
            noise->Apply();
            if (i % 50 == 0) {
                Renderer().BeginFrame(CameraView{});
                Renderer().DrawSprite({"noise", noise, {}, {0, 0}}, {0, 0}, {40, 40}, glm::vec4(1));
                Renderer().EndFrame();
            }
        }
    };
    // A short warm-up fills the pool before the baseline is read; otherwise its first textures
    // would look like growth.
    churn(10);
    const int before = Renderer().GetStats().LiveTextures;
    churn(1000);
    EXPECT_EQ(Renderer().GetStats().LiveTextures, before);

    // Many alive at once grow the count; dropping them brings it back to the pool's small limit.
    {
        std::vector<std::shared_ptr<Texture>> held;
        for (int i = 0; i < 20; ++i) {
            held.push_back(Renderer().CreateTexture(40, 40));
            held.back()->Apply();
        }
        // Allows one of the 20 to be a pooled texture that the baseline already counted.
        EXPECT_GE(Renderer().GetStats().LiveTextures, before + 19);
    }
    EXPECT_LE(Renderer().GetStats().LiveTextures, before + 4);
}

TEST_F(RendererTest, ScreenshotIsWrittenAsPng) {
    Renderer().BeginFrame(CameraView{});
    // Covers the left half of the 160 by 120 window at full height, so the two top corners differ.
    Renderer().DrawRect({0, 0}, {80, 120}, {1.0f, 0.0f, 0.0f, 1.0f});
    Renderer().EndFrame();
    const std::string path =
        (std::filesystem::temp_directory_path() / "grimhalde_render_test_shot.png").string();
    ASSERT_EQ(Renderer().SaveScreenshot(path), "");
    int w = 0;
    int h = 0;
    int n = 0;
    // Asking for 4 channels fixes the stride at 4 bytes per pixel whatever the file stores, so the
    // last pixel of the top row starts at byte 636.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    EXPECT_EQ(pixels[0], 255);                   // top-left: inside the red rectangle
    EXPECT_EQ(pixels[(kWidth - 1) * 4 + 0], 0);  // top-right: clear color
    stbi_image_free(pixels);
    std::filesystem::remove(path);
    // A folder that does not exist must be reported through the return value.
    EXPECT_NE(Renderer().SaveScreenshot("/nonexistent-folder/shot.png"), "");
}

TEST_F(RendererTest, TranslucentSurfaceBlendsOverWhatIsBehind) {
    auto quad = Renderer().UploadMesh(MeshBuilder::MakeBox({4.0f, 4.0f, 0.01f}));
    const CameraView camera = CameraView::LookAt({0, 0, -3}, {0, 0, 0});
    Material back;
    back.Unlit = true;
    back.BaseColor = {0.0f, 1.0f, 0.0f, 1.0f};
    // Copying keeps Unlit set, so the blend result does not depend on any lighting.
    Material front = back;
    front.BaseColor = {1.0f, 0.0f, 0.0f, 0.5f};
    front.Translucent = true;
    Renderer().BeginFrame(camera);
    // If this nearer quad were drawn first, the green one behind it could not contribute to the
    // blend.
    Renderer().SubmitMesh(quad, front, At({0, 0, -1}));  // submitted first, still drawn last
    Renderer().SubmitMesh(quad, back, At({0, 0, 1}));
    Renderer().EndFrame();
    const Image frame = Renderer().ReadPixels();
    // Both quads are centred on the view axis, so the middle pixel sees one through the other.
    // Blending encoded bytes instead of linear light would give about 128, far outside the
    // tolerance.
    const std::uint8_t* p = frame.PixelAt(kWidth / 2, kHeight / 2);
    // Blending happens in linear light: half of each is 0.5, encoded as 188.
    EXPECT_NEAR(p[0], ColorSpace::LinearToSrgbByte(0.5f), 3);
    EXPECT_NEAR(p[1], ColorSpace::LinearToSrgbByte(0.5f), 3);
}

}  // namespace
}  // namespace Engine
