#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/ColorSpace.h"
#include "engine/render/MeshBuilder.h"
#include "tests/render/RenderFixture.h"

namespace Engine {
namespace {

class FinalPassTest : public RenderFixture {
protected:
    void TearDown() override {
        if (s_renderer) {
            s_renderer->SetFinalPass(FinalPass{});
        }
    }

    Image Clear(const glm::vec3& linear, const FinalPass& pass) {
        Renderer().SetFinalPass(pass);
        CameraView camera = CameraView::LookAt({0, 0, -3}, {0, 0, 0});
        camera.ClearColor = glm::vec4(linear, 1.0f);
        Renderer().BeginFrame(camera);
        Renderer().EndFrame();
        return Renderer().ReadPixels();
    }

    /// A white box turned `degrees` on black, unlit: at 30 degrees every edge is a stair.
    Image TurnedBox(const FinalPass& pass, const glm::vec3& size, float degrees) {
        Renderer().SetFinalPass(pass);
        auto box = Renderer().UploadMesh(MeshBuilder::MakeBox(size));
        CameraView camera = CameraView::LookAt({0, 0, -3}, {0, 0, 0});
        camera.ClearColor = {0.0f, 0.0f, 0.0f, 1.0f};
        Material white;
        white.Unlit = true;
        Renderer().BeginFrame(camera);
        Renderer().SubmitMesh(box, white,
                              glm::rotate(glm::mat4(1.0f), glm::radians(degrees), {0, 0, 1}));
        Renderer().EndFrame();
        return Renderer().ReadPixels();
    }
};

std::set<int> GreenLevels(const Image& image) {
    std::set<int> levels;
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            levels.insert(image.PixelAt(x, y)[1]);
        }
    }
    return levels;
}

double MeanGreen(const Image& image) {
    double sum = 0.0;
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            sum += image.PixelAt(x, y)[1];
        }
    }
    return sum / (static_cast<double>(image.Width) * image.Height);
}

int PixelsBetween(const Image& image, int low, int high) {
    int count = 0;
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            const int g = image.PixelAt(x, y)[1];
            count += g > low && g < high ? 1 : 0;
        }
    }
    return count;
}

TEST_F(FinalPassTest, DitheringSpreadsAnInBetweenLevelOverTwoNeighbouringOnes) {
    // The brightness curve moves every stored level off the 255 grid: without dithering each
    // lands on one level, with it the frame mixes the two around it in the right proportion.
    FinalPass plain;
    plain.Dither = false;
    plain.AntiAlias = false;
    plain.Gamma = 1.3f;
    FinalPass dithered = plain;
    dithered.Dither = true;
    const glm::vec3 grey(0.03f);
    const Image flat = Clear(grey, plain);
    const Image mixed = Clear(grey, dithered);
    EXPECT_EQ(GreenLevels(flat).size(), 1u);
    const std::set<int> levels = GreenLevels(mixed);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(*levels.rbegin() - *levels.begin(), 1);
    EXPECT_NEAR(MeanGreen(mixed), MeanGreen(flat), 0.55);
}

TEST_F(FinalPassTest, AntiAliasingSoftensStairsAndLeavesFlatAreasAlone) {
    FinalPass off;
    off.AntiAlias = false;
    off.Dither = false;
    FinalPass on = off;
    on.AntiAlias = true;
    const glm::vec3 square(1.2f, 1.2f, 0.1f);
    const Image hard = TurnedBox(off, square, 30.0f);
    const Image soft = TurnedBox(on, square, 30.0f);
    EXPECT_GT(PixelsBetween(soft, 30, 225), PixelsBetween(hard, 30, 225) + 40);
    // Inside the square and far outside it nothing changes.
    const glm::ivec2 centre(kWidth / 2, kHeight / 2);
    EXPECT_EQ(soft.PixelAt(centre.x, centre.y)[1], hard.PixelAt(centre.x, centre.y)[1]);
    EXPECT_EQ(soft.PixelAt(3, 3)[1], 0);
}

TEST_F(FinalPassTest, AntiAliasingLeavesLevelAndUprightEdgesAlone) {
    // Bands wider than the frame: their edges are straight rows and columns of pixels, without
    // a stair to soften, so every pixel stays as drawn.
    FinalPass off;
    off.AntiAlias = false;
    off.Dither = false;
    FinalPass on = off;
    on.AntiAlias = true;
    for (const float degrees : {0.0f, 90.0f}) {
        SCOPED_TRACE(degrees);
        const glm::vec3 band(20.0f, 0.73f, 0.1f);
        const Image hard = TurnedBox(off, band, degrees);
        const Image soft = TurnedBox(on, band, degrees);
        ASSERT_GT(PixelsBetween(hard, -1, 1), 1000);  // both sides of the edges are in the frame
        ASSERT_GT(PixelsBetween(hard, 254, 256), 1000);
        EXPECT_EQ(soft.Rgba, hard.Rgba);
    }
}

TEST_F(FinalPassTest, DarkGreysOneTargetLevelApartStayApartThroughTheDither) {
    // Two dim greys that a target of sRGB bytes would store as the same level (8 in 255): a
    // deeper target keeps them apart until the dither, whose mean then shows each.
    if (epoxy_gl_version() < 32 && !epoxy_has_gl_extension("GL_EXT_color_buffer_half_float") &&
        !epoxy_has_gl_extension("GL_EXT_color_buffer_float")) {
        GTEST_SKIP() << "This GL draws no half-float targets; the frame is kept in sRGB bytes";
    }
    FinalPass dithered;
    dithered.AntiAlias = false;
    for (const float linear : {0.00235f, 0.00255f}) {
        SCOPED_TRACE(linear);
        const double exact = 12.92 * linear * 255.0;  // below 0.0031 the sRGB curve is a line
        EXPECT_NEAR(MeanGreen(Clear(glm::vec3(linear), dithered)), exact, 0.15);
    }
}

TEST_F(FinalPassTest, BrightnessLiftsTheDarksAndKeepsWhiteWhite) {
    FinalPass asDrawn;
    asDrawn.Dither = false;
    FinalPass brighter = asDrawn;
    brighter.Gamma = 2.0f;
    FinalPass darker = asDrawn;
    darker.Gamma = 0.7f;
    const glm::vec3 dark(0.02f);
    const double drawn = MeanGreen(Clear(dark, asDrawn));
    EXPECT_NEAR(drawn, ColorSpace::LinearToSrgbByte(0.02f), 1.0);
    EXPECT_GT(MeanGreen(Clear(dark, brighter)), drawn + 25.0);
    EXPECT_LT(MeanGreen(Clear(dark, darker)), drawn - 5.0);
    EXPECT_EQ(MeanGreen(Clear(glm::vec3(1.0f), brighter)), 255.0);
}

/// The interface's colors are what it asks for whatever the player's brightness and the
/// vignette do to the 3D picture under it (a grey panel in the darkened corner, on a dark scene).
TEST_F(FinalPassTest, BrightnessAndTheVignetteReachTheSceneButNotTheInterface) {
    const auto frame = [this](float gamma, float vignette) {
        FinalPass pass;
        pass.Dither = false;
        pass.Gamma = gamma;
        Renderer().SetFinalPass(pass);
        CameraView camera = CameraView::LookAt({0, 0, -3}, {0, 0, 0});
        camera.ClearColor = {0.02f, 0.02f, 0.02f, 1.0f};
        camera.Vignette = vignette;
        Renderer().BeginFrame(camera);
        Renderer().DrawRect({0.0f, 0.0f}, {40.0f, 40.0f}, {0.2f, 0.2f, 0.2f, 1.0f});
        Renderer().EndFrame();
        return Renderer().ReadPixels();
    };
    const Image plain = frame(1.0f, 0.0f);
    const int panel = plain.PixelAt(5, plain.Height - 6)[1];
    const int scene = plain.PixelAt(plain.Width / 2, plain.Height / 2)[1];
    ASSERT_NEAR(panel, ColorSpace::LinearToSrgbByte(0.2f), 1.0);
    for (const auto& [gamma, vignette] : {std::pair{2.0f, 0.0f}, std::pair{0.7f, 0.0f},
                                          std::pair{1.0f, 0.8f}, std::pair{2.0f, 0.8f}}) {
        const Image shown = frame(gamma, vignette);
        EXPECT_NEAR(shown.PixelAt(5, shown.Height - 6)[1], panel, 1.0)
            << "brightness " << gamma << ", vignette " << vignette;
        if (gamma != 1.0f) {
            EXPECT_GT(std::abs(shown.PixelAt(shown.Width / 2, shown.Height / 2)[1] - scene), 4)
                << "brightness " << gamma << " changes the scene";
        }
    }
}

}  // namespace
}  // namespace Engine
