#pragma once

#include <memory>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/platform/Window.h"
#include "engine/render/IRenderer.h"

namespace Engine {

/// One small hidden window and renderer shared by every test of a suite (context creation is
/// the slow part). Tests skip when no display can be opened.
class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    static void SetUpTestSuite() {
        WindowSettings settings;
        settings.Width = kWidth;
        settings.Height = kHeight;
        settings.Hidden = true;
        settings.Resizable = false;
        settings.VSync = false;
        auto created = Window::Create(settings);
        if (!created) {
            s_error = created.Error;
            return;
        }
        s_window = std::move(created.Value);
        s_renderer = CreateRenderer(*s_window);
    }

    static void TearDownTestSuite() {
        s_renderer.reset();
        s_window.reset();
    }

    void SetUp() override {
        if (!s_renderer || !s_renderer->IsDrawing()) {
            GTEST_SKIP() << "No display for GL tests: " << s_error;
        }
    }

    IRenderer& Renderer() { return *s_renderer; }

    /// Where a world point lands in a ReadPixels() image (column, row from the top).
    static glm::ivec2 ToPixel(const CameraView& camera, const glm::vec3& world) {
        const glm::mat4 vp = camera.GetProjectionMatrix(static_cast<float>(kWidth) / kHeight) *
                             camera.GetViewMatrix();
        const glm::vec4 clip = vp * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const glm::vec2 screen = (ndc * 0.5f + 0.5f) * glm::vec2(kWidth, kHeight);
        return {static_cast<int>(screen.x), kHeight - 1 - static_cast<int>(screen.y)};
    }

    /// Mean of the three channels of a pixel, 0..255 sRGB.
    static float Brightness(const Image& image, glm::ivec2 pixel) {
        const std::uint8_t* p = image.PixelAt(pixel.x, pixel.y);
        return (p[0] + p[1] + p[2]) / 3.0f;
    }

    static inline std::unique_ptr<Window> s_window;
    static inline std::unique_ptr<IRenderer> s_renderer;
    static inline std::string s_error;
};

}  // namespace Engine
