// Which lights reach a box, which boxes the view and a spot light's cone can see.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/CameraView.h"
#include "engine/render/LightSelection.h"

namespace Engine {
namespace {

// One metre on a side around the origin, so a lamp at x = 3 is 2.5 m from the nearest face.
const WorldBounds kUnitBox{glm::vec3(-0.5f), glm::vec3(0.5f)};

// With the default intensity, lamps of equal range differ in nothing but position.
PointLight Lamp(const glm::vec3& position, float range, float intensity = 1.0f) {
    PointLight lamp;
    lamp.Position = position;
    lamp.Range = range;
    lamp.Intensity = intensity;
    return lamp;
}

// A row gives the lamps in list order; the expected numbers are positions in that list, not
// distances or ranks.
struct SelectionCase {
    const char* name;
    std::vector<PointLight> lamps;
    std::vector<int> expected;  // indices, in the order chosen
    // Whether the choice depends on where the eye is. The default lets rows that stay within four
    // lamps leave it out.
    bool followsEye = false;
};

class PointLightSelectionTest : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(PointLightSelectionTest, KeepsTheBrightestThatReachTheBox) {
    // Starts as true so that the rows expecting false prove the call writes the flag, even for an
    // empty list of lamps.
    bool followsEye = true;
    const ObjectLights chosen =
        SelectPointLights(GetParam().lamps, kUnitBox, glm::vec3(0.0f, 0.0f, -10.0f), &followsEye);
    std::vector<int> got;
    // Count says how many entries of Index hold a choice; what lies after them is not compared.
    for (int i = 0; i < chosen.Count; ++i) {
        got.push_back(chosen.Index[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(got, GetParam().expected);
    EXPECT_EQ(followsEye, GetParam().followsEye);
}

// Up to four lamps that reach the box are ordered by their brightness at it, and the eye plays no
// part. The fifth changes the rule: in ManyByTheEye the lamps are 11, 7, 12, 9 and 8 m from the
// eye, which gives 1, 4, 3, 0, 2. In AtMostEight the distances run from 11 to 19 m, so the ninth
// lamp, index 8, is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointLightSelectionTest,
    ::testing::Values(
        SelectionCase{"None", {}, {}},
        SelectionCase{"OutOfReach", {Lamp({3.0f, 0.0f, 0.0f}, 2.4f)}, {}},
        // The reach counts from the box's nearest face, not its centre.
        SelectionCase{"ReachesTheFace", {Lamp({3.0f, 0.0f, 0.0f}, 2.6f)}, {0}},
        SelectionCase{"Inside", {Lamp({0.1f, 0.0f, 0.0f}, 0.2f)}, {0}},
        SelectionCase{"DarkLampsDoNotCount", {Lamp({0.0f, 0.0f, 0.0f}, 5.0f, 0.0f)}, {}},
        SelectionCase{"NearerFirst",
                      {Lamp({4.0f, 0.0f, 0.0f}, 6.0f), Lamp({1.0f, 0.0f, 0.0f}, 6.0f)},
                      {1, 0}},
        SelectionCase{"BrighterFirst",
                      {Lamp({1.0f, 0.0f, 0.0f}, 6.0f), Lamp({0.0f, 1.0f, 0.0f}, 6.0f, 3.0f)},
                      {1, 0}},
        SelectionCase{"FourByBrightness",
                      {Lamp({4.0f, 0.0f, 0.0f}, 9.0f), Lamp({1.0f, 0.0f, 0.0f}, 9.0f),
                       Lamp({3.0f, 0.0f, 0.0f}, 9.0f), Lamp({2.0f, 0.0f, 0.0f}, 9.0f)},
                      {1, 3, 2, 0}},
        // More reach it than an object takes: up to eight, nearest the eye (at z = -10) first.
        SelectionCase{"ManyByTheEye",
                      {Lamp({0.0f, 0.0f, 1.0f}, 9.0f), Lamp({0.0f, 0.0f, -3.0f}, 9.0f),
                       Lamp({0.0f, 0.0f, 2.0f}, 9.0f), Lamp({0.0f, 0.0f, -1.0f}, 9.0f),
                       Lamp({0.0f, 0.0f, -2.0f}, 9.0f)},
                      {1, 4, 3, 0, 2},
                      true},
        SelectionCase{"AtMostEight",
                      {Lamp({0.0f, 0.0f, 1.0f}, 20.0f), Lamp({0.0f, 0.0f, 2.0f}, 20.0f),
                       Lamp({0.0f, 0.0f, 3.0f}, 20.0f), Lamp({0.0f, 0.0f, 4.0f}, 20.0f),
                       Lamp({0.0f, 0.0f, 5.0f}, 20.0f), Lamp({0.0f, 0.0f, 6.0f}, 20.0f),
                       Lamp({0.0f, 0.0f, 7.0f}, 20.0f), Lamp({0.0f, 0.0f, 8.0f}, 20.0f),
                       Lamp({0.0f, 0.0f, 9.0f}, 20.0f)},
                      {0, 1, 2, 3, 4, 5, 6, 7},
                      true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TransformBoundsTest, ARotatedScaledBoxStaysInsideItsWorldBox) {
    // Read from the right: the box is scaled to 4 m along x, turned a quarter about y, then moved
    // by 2. Its depth of 1 m now lies along x, hence 2 - 0.5 = 1.5 to 2 + 0.5 = 2.5.
    const glm::mat4 model =
        glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(2.0f, 0.0f, 0.0f)),
                    glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)) *
        glm::scale(glm::mat4(1.0f), glm::vec3(4.0f, 1.0f, 1.0f));
    const WorldBounds bounds = TransformBounds(model, glm::vec3(-0.5f), glm::vec3(0.5f));
    // Four metres along x become four along z.
    EXPECT_NEAR(bounds.Min.x, 1.5f, 1e-4f);
    EXPECT_NEAR(bounds.Max.x, 2.5f, 1e-4f);
    EXPECT_NEAR(bounds.Min.z, -2.0f, 1e-4f);
    EXPECT_NEAR(bounds.Max.z, 2.0f, 1e-4f);
    EXPECT_NEAR(bounds.Max.y, 0.5f, 1e-4f);
}

// Shared by the camera and the spot light tests: both place a cube of one metre around the centre
// and look along +z from the origin.
struct ViewCase {
    const char* name;
    glm::vec3 centre;
    bool seen;
};

class FrustumTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(FrustumTest, SeesOnlyBoxesInsideTheView) {
    const CameraView camera = CameraView::LookAt(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    // Projection times view takes world positions to clip space, so the box can be tested in world
    // coordinates.
    const Frustum frustum(camera.GetProjectionMatrix(16.0f / 9.0f) * camera.GetViewMatrix());
    const WorldBounds box{GetParam().centre - glm::vec3(0.5f), GetParam().centre + glm::vec3(0.5f)};
    EXPECT_EQ(frustum.Intersects(box), GetParam().seen);
}

// The boxes are judged by their extent, not their centre. BeyondFar starts at z = 100.5, past the
// far plane, while AroundTheEye has corners both in front of and behind the camera and must still
// count as seen.
INSTANTIATE_TEST_SUITE_P(Cases, FrustumTest,
                         ::testing::Values(ViewCase{"Ahead", {0.0f, 0.0f, 5.0f}, true},
                                           ViewCase{"Behind", {0.0f, 0.0f, -5.0f}, false},
                                           ViewCase{"FarLeft", {-20.0f, 0.0f, 5.0f}, false},
                                           ViewCase{"StraddlesTheEdge", {5.5f, 0.0f, 5.0f}, true},
                                           ViewCase{"BeyondFar", {0.0f, 0.0f, 101.0f}, false},
                                           ViewCase{"AroundTheEye", {0.0f, 0.0f, 0.0f}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class SpotReachTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(SpotReachTest, ReachesOnlyBoxesInsideItsConeAndRange) {
    SpotLight torch;
    torch.Position = glm::vec3(0.0f);
    torch.Direction = glm::vec3(0.0f, 0.0f, 1.0f);
    torch.OuterConeDegrees = 30.0f;
    torch.Range = 10.0f;
    const WorldBounds box{GetParam().centre - glm::vec3(0.5f), GetParam().centre + glm::vec3(0.5f)};
    EXPECT_EQ(SpotLightReaches(torch, box), GetParam().seen);
}

// BeyondRange has its nearest face at z = 10.5, half a metre past the range of 10. AroundTheLight
// spans x from -0.3 to 0.7 and so holds the light itself; it counts as reached although part of it
// lies behind the light.
INSTANTIATE_TEST_SUITE_P(Cases, SpotReachTest,
                         ::testing::Values(ViewCase{"Ahead", {0.0f, 0.0f, 5.0f}, true},
                                           ViewCase{"Behind", {0.0f, 0.0f, -5.0f}, false},
                                           ViewCase{"BesideTheCone", {4.0f, 0.0f, 5.0f}, false},
                                           ViewCase{"TouchesTheRim", {1.7f, 0.0f, 5.0f}, true},
                                           ViewCase{"BeyondRange", {0.0f, 0.0f, 11.0f}, false},
                                           ViewCase{"AroundTheLight", {0.2f, 0.0f, 0.0f}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Engine
