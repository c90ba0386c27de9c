// When the renderer's programs are built: the first frame that shows a scene builds only what it
// draws, the frames after it the rest one at a time (never in a late frame), and a draw that
// needs a program not built yet builds it and draws as a renderer that had it all along.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/render/CameraView.h"
#include "engine/render/FrameLighting.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "tests/render/RenderFixture.h"

namespace Engine {
namespace {

class ProgramScheduleTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Each test starts from a renderer that has built nothing.
        s_renderer.reset();
        s_renderer = CreateRenderer(*s_window);
        _box = Renderer().UploadMesh(MeshBuilder::MakeBox(glm::vec3(1.0f)));
        _floor = Renderer().UploadMesh(MeshBuilder::MakePlane({6.0f, 6.0f}));
    }

    /// A lamp-lit box in exponential fog, the interface's panel over it.
    void DrawLampRoom() {
        FrameLighting lighting;
        lighting.PointLights.push_back({{0.0f, 1.0f, -2.0f}, 6.0f, glm::vec4(1.0f), 2.0f});
        lighting.FogSettings.Mode = FogMode::Exponential;
        Renderer().BeginFrame(_camera);
        Renderer().SetLighting(lighting);
        Material grey;
        grey.BaseColor = {0.5f, 0.5f, 0.5f, 1.0f};
        Renderer().SubmitMesh(_box, grey, glm::mat4(1.0f));
        Renderer().DrawRect({4.0f, 4.0f}, {20.0f, 10.0f}, glm::vec4(1.0f));
        Renderer().EndFrame();
    }

    /// A shadow-casting torch and two lamps over the box on a floor, a translucent pane: a look
    /// the lamp room never asks for.
    Image DrawTorchRoom() {
        FrameLighting lighting;
        SpotLight torch;
        torch.Position = {0.5f, 2.5f, -1.5f};
        torch.Direction = glm::normalize(glm::vec3(-0.2f, -1.0f, 0.5f));
        torch.OuterConeDegrees = 70.0f;
        torch.Intensity = 5.0f;
        lighting.SpotLights.push_back(torch);
        lighting.PointLights.push_back(
            {{1.0f, 1.0f, -2.0f}, 6.0f, glm::vec4(1.0f, 0.8f, 0.6f, 1.0f), 1.5f});
        lighting.PointLights.push_back(
            {{-1.0f, 1.0f, -2.0f}, 6.0f, glm::vec4(0.6f, 0.8f, 1.0f, 1.0f), 1.5f});
        Renderer().BeginFrame(_camera);
        Renderer().SetLighting(lighting);
        Material grey;
        grey.BaseColor = {0.6f, 0.6f, 0.6f, 1.0f};
        Renderer().SubmitMesh(_box, grey, glm::mat4(1.0f));
        Renderer().SubmitMesh(_floor, grey, glm::translate(glm::mat4(1.0f), {0.0f, -0.5f, 0.0f}));
        Material pane = grey;
        pane.Translucent = true;
        pane.BaseColor = {0.2f, 0.4f, 0.9f, 0.5f};
        Renderer().SubmitMesh(_box, pane,
                              glm::scale(glm::translate(glm::mat4(1.0f), {0.6f, 0.2f, -1.0f}),
                                         glm::vec3(0.5f, 0.5f, 0.05f)));
        Renderer().EndFrame();
        return Renderer().ReadPixels();
    }

    /// Frames of the lamp room until nothing waits to be built; the number of frames it took.
    int BuildTheRest(int limit) {
        int frames = 0;
        while (Renderer().GetStats().ProgramsPending > 0 && frames < limit) {
            const int before = Renderer().GetStats().ProgramsBuilt;
            DrawLampRoom();
            EXPECT_LE(Renderer().GetStats().ProgramsBuilt, before + 1) << "frame " << frames;
            ++frames;
        }
        return frames;
    }

    CameraView _camera = CameraView::LookAt({0.0f, 1.0f, -3.0f}, {0.0f, 0.0f, 0.0f});
    std::shared_ptr<Mesh> _box;
    std::shared_ptr<Mesh> _floor;
};

TEST_F(ProgramScheduleTest, TheFirstFrameBuildsOnlyWhatItDrawsAndTheFramesAfterItTheRest) {
    EXPECT_EQ(Renderer().GetStats().ProgramsBuilt, 0) << "nothing is built before a frame";
    const int waiting = Renderer().GetStats().ProgramsPending;
    EXPECT_GT(waiting, 10);
    DrawLampRoom();
    // The box's lit and fogged program, the interface's and the final pass's.
    EXPECT_EQ(Renderer().GetStats().ProgramsBuilt, 3);
    const int frames = BuildTheRest(1000);
    EXPECT_EQ(Renderer().GetStats().ProgramsPending, 0) << "after " << frames << " frames";
    EXPECT_GE(frames, waiting - 3) << "one program a frame at most";
}

TEST_F(ProgramScheduleTest, TheSceneExpectedNextIsBuiltInTheFramesBeforeAnySceneAndNothingElse) {
    // The lamp room's look: exponential fog, one lamp (so no lamp or one on a mesh).
    SceneLook look;
    look.Fog = FogMode::Exponential;
    look.PointLights = 1;
    Renderer().ExpectScene(look);
    const auto startUpFrame = [this] {
        Renderer().BeginFrame(_camera);
        Renderer().DrawRect({4.0f, 4.0f}, {20.0f, 10.0f}, glm::vec4(1.0f));
        Renderer().EndFrame();
    };
    startUpFrame();
    // The window's first frame: its interface and final programs alone.
    EXPECT_EQ(Renderer().GetStats().ProgramsBuilt, 2);
    startUpFrame();
    EXPECT_EQ(Renderer().GetStats().ProgramsBuilt, 4) << "the look's two programs, no others";
    DrawLampRoom();
    EXPECT_EQ(Renderer().GetStats().ProgramsBuilt, 4) << "the scene found its program built";
}

TEST_F(ProgramScheduleTest, AFrameThatIsLateAlreadyBuildsNothing) {
    for (int frame = 0; frame < 12; ++frame) {
        DrawLampRoom();
    }
    const int built = Renderer().GetStats().ProgramsBuilt;
    ASSERT_GT(Renderer().GetStats().ProgramsPending, 0);
    // Far longer than the frames before it: a scene opening, a busy moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    DrawLampRoom();
    EXPECT_EQ(Renderer().GetStats().ProgramsBuilt, built);
}

TEST_F(ProgramScheduleTest, ADrawNeedingAProgramNotBuiltYetBuildsItAndDrawsAsIfItHadBeenThere) {
    DrawLampRoom();
    const int before = Renderer().GetStats().ProgramsBuilt;
    const Image onDemand = DrawTorchRoom();
    EXPECT_GT(Renderer().GetStats().ProgramsBuilt, before) << "the torch room's programs";
    BuildTheRest(1000);
    ASSERT_EQ(Renderer().GetStats().ProgramsPending, 0);
    const Image prepared = DrawTorchRoom();
    ASSERT_EQ(onDemand.Width, prepared.Width);
    ASSERT_EQ(onDemand.Height, prepared.Height);
    int lit = 0;
    for (int y = 0; y < onDemand.Height; ++y) {
        for (int x = 0; x < onDemand.Width; ++x) {
            for (int c = 0; c < 3; ++c) {
                ASSERT_EQ(onDemand.PixelAt(x, y)[c], prepared.PixelAt(x, y)[c]) << x << "," << y;
            }
            lit += Brightness(onDemand, {x, y}) > 40.0f ? 1 : 0;
        }
    }
    EXPECT_GT(lit, onDemand.Width * onDemand.Height / 10) << "the room is drawn, not skipped";
}

}  // namespace
}  // namespace Engine
