// The hand-held torch's light on a wall of boards at arm's length and across a room.
#include <string>

#include <gtest/gtest.h>

#include "tests/render/SceneFixture.h"

namespace Engine {
namespace {

// Both the width of a board and the step between board centres, so the boards meet edge to edge.
constexpr float kBoard = 0.15f;
// The front face of the wall: the boxes are centred 0.05 behind it and are 0.1 deep.
constexpr float kWallZ = 5.0f;

class TorchFalloffTest : public SceneFixture {
protected:
    struct Boards {
        float Light = 0.0f;
        float Dark = 0.0f;
    };

    void SetUp() override {
        SceneFixture::SetUp();
        // A skip in the base SetUp only leaves that function, so this one has to stop by itself
        // before it touches the scene.
        if (IsSkipped()) {
            return;
        }
        // Twenty-five boards with centres from -1.8 to 1.8. Even ones are light and odd ones dark,
        // also below zero, where the remainder is -1 and still not 0.
        for (int i = -12; i <= 12; ++i) {
            MeshRenderer& board = AddBox("Board" + std::to_string(i),
                                         {i * kBoard, 1.5f, kWallZ + 0.05f}, {kBoard, 3.0f, 0.1f});
            board.SetColor(i % 2 == 0 ? Color{0.24f, 0.15f, 0.09f, 1.0f}
                                      : Color{0.12f, 0.075f, 0.045f, 1.0f});
        }
        // The game's torch has a 30 degree core.
        _torch = &AddTorch({}, 30.0f).GetTransform();
    }

    /// The player `distance` in front of the wall, torch in hand; the centre's two boards.
    Boards LookFrom(float distance) {
        const glm::vec3 eye{0.0f, 1.5f, kWallZ - distance};
        MoveCamera(eye, eye + glm::vec3(0.0f, 0.0f, 1.0f));
        _torch->SetPosition(eye);
        const Image frame = StepAndRead();
        // Samples the wall's face at the centres of board 0, a light one, and board 1, a dark one
        // 0.15 to its side.
        return {Brightness(frame, PixelOf({0.0f, 1.5f, kWallZ})),
                Brightness(frame, PixelOf({kBoard, 1.5f, kWallZ}))};
    }

private:
    // Transform of the torch made in SetUp, null before that; LookFrom moves it along with the
    // camera.
    Transform* _torch = nullptr;
};

class TorchAtArmsLength : public TorchFalloffTest, public ::testing::WithParamInterface<float> {};

TEST_P(TorchAtArmsLength, TheWallKeepsItsGrain) {
    const Boards near = LookFrom(GetParam());
    EXPECT_LT(near.Light, 230.0f) << "the light board is burnt out";
    EXPECT_GT(near.Light - near.Dark, 25.0f) << "light " << near.Light << ", dark " << near.Dark;
}

INSTANTIATE_TEST_SUITE_P(Distances, TorchAtArmsLength, ::testing::Values(0.5f, 0.8f, 1.0f),
                         [](const auto& info) {
                             // Test names allow no decimal point, so 0.5 becomes "50cm".
                             return std::to_string(static_cast<int>(info.param * 100.0f)) + "cm";
                         });

TEST_F(TorchFalloffTest, AWallAcrossTheRoomIsStillWellLitAndNoBrighterThanOneClose) {
    const Boards far = LookFrom(4.0f);
    // Taken in the same scene as the far look, so only the distance differs between the two.
    const Boards near = LookFrom(1.0f);
    EXPECT_GT(far.Light, 120.0f) << "the beam's reach";
    EXPECT_GE(near.Light, far.Light);
}

}  // namespace
}  // namespace Engine
