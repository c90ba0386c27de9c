#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "tests/game/CoplanarFaces.h"
#include "tests/game/PlayWorld.h"

using namespace GrimhaldeTest;

namespace {

struct Box {
    glm::vec3 Position;
    glm::vec3 Size;
    float YawDegrees = 0.0f;
};

glm::mat4 Place(const Box& box) {
    return glm::rotate(glm::translate(glm::mat4(1.0f), box.Position), glm::radians(box.YawDegrees),
                       glm::vec3(0.0f, 1.0f, 0.0f));
}

struct PairCase {
    const char* Name;
    Box First;
    Box Second;
    bool Flicker;
};

class CoplanarPair : public testing::TestWithParam<PairCase> {};

TEST_P(CoplanarPair, IsFoundOnlyWhereTwoFacesShareAPlaneAndAnArea) {
    const PairCase& c = GetParam();
    std::vector<BoxFace> faces = FacesOfBox("first", 0, Place(c.First), c.First.Size);
    const std::vector<BoxFace> second = FacesOfBox("second", 1, Place(c.Second), c.Second.Size);
    faces.insert(faces.end(), second.begin(), second.end());
    EXPECT_EQ(!FindCoplanarOverlaps(faces).empty(), c.Flicker);
}

// Walls 0.2 thick and 3 high, as the play scenes build them.
INSTANTIATE_TEST_SUITE_P(
    Walls, CoplanarPair,
    testing::Values(
        // A room wall running on into a corridor wall: its end lies in the corridor's face.
        PairCase{"EndInsideACorridorWall",
                 {{-6.15f, 1.5f, 6.0f}, {4.5f, 3.0f, 0.2f}},
                 {{-6.0f, 1.5f, 9.0f}, {0.2f, 3.0f, 6.2f}},
                 true},
        // The same wall stopped at the corridor wall's far face: they meet.
        PairCase{"EndAgainstACorridorWall",
                 {{-6.15f, 1.5f, 6.0f}, {4.5f, 3.0f, 0.2f}},
                 {{-6.0f, 1.5f, 9.1f}, {0.2f, 3.0f, 6.0f}},
                 false},
        // Two walls at a corner, both reaching its outer edge.
        PairCase{"CornerBothToTheEdge",
                 {{-2.4f, 1.5f, 0.0f}, {3.4f, 3.0f, 0.2f}},
                 {{-4.0f, 1.5f, 1.95f}, {0.2f, 3.0f, 4.1f}},
                 true},
        // Pieces of one wall side by side share an edge, not an area.
        PairCase{"SideBySide",
                 {{-2.4f, 1.5f, 0.0f}, {3.4f, 3.0f, 0.2f}},
                 {{0.0f, 2.65f, 0.0f}, {1.4f, 0.7f, 0.2f}},
                 false},
        // A panel laid flat on a wall's face, a millimetre off it, is its own surface.
        PairCase{"PanelOffTheFace",
                 {{0.0f, 1.5f, 0.0f}, {3.0f, 3.0f, 0.2f}},
                 {{0.0f, 1.5f, -0.106f}, {1.0f, 1.0f, 0.01f}},
                 false},
        // Turned boxes are compared in their own plane.
        PairCase{"TurnedAndOverlapping",
                 {{0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, 30.0f},
                 {{0.3f * 0.866f, 0.5f, -0.3f * 0.5f}, {1.0f, 1.0f, 1.0f}, 30.0f},
                 true},
        // Stacked and turned: they meet face to face, one facing up and one down.
        PairCase{"StackedAndTurned",
                 {{0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, 30.0f},
                 {{0.0f, 1.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, 75.0f},
                 false},
        // A wall standing on the floor: its foot is pressed against the floor and never seen.
        PairCase{"FootOnTheFloor",
                 {{0.0f, -0.1f, 0.0f}, {10.0f, 0.2f, 10.0f}},
                 {{0.0f, 1.5f, 0.0f}, {3.0f, 3.0f, 0.2f}},
                 false}),
    [](const testing::TestParamInfo<PairCase>& info) { return std::string(info.param.Name); });

class PlaySceneFaces : public testing::TestWithParam<int> {};

TEST_P(PlaySceneFaces, NoTwoFacesFlickerInOnePlane) {
    PlayWorld play;
    play.Load(GetParam());
    std::vector<std::string> found;
    for (const CoplanarOverlap& overlap : FindCoplanarOverlaps(BoxFacesIn(play.world))) {
        found.push_back(Describe(overlap));
    }
    EXPECT_TRUE(found.empty()) << found.size() << " overlaps:\n" << testing::PrintToString(found);
}

INSTANTIATE_TEST_SUITE_P(MansionAndCellar, PlaySceneFaces, testing::Values(2, 4),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 2 ? "Mansion" : "Cellar");
                         });

}  // namespace
