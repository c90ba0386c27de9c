// Still surfaces merged per surface, cell and lamp set: the plan, the merged triangles, what the
// render system hands over (and stops handing over when a member moves, hides or goes), and the
// picture, which must not change.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StaticBatches.h"
#include "engine/render/TextureAsset.h"
#include "tests/render/SceneFixture.h"
#include "tests/render/StandInRenderer.h"

namespace Engine {
namespace {

// Batching is tested here at four depths. Hand-made candidates go through PlanStaticBatches and
// the member lists are compared; MergeBatch is checked vertex by vertex; a World with a
// RenderSystem is stepped against a renderer that records what it is given; and a real scene is
// drawn both ways and compared. The candidates all point to one static unit box, so their geometry
// outlives every plan. In the recorded tests a change to the world shows only after the next step,
// and the record holds just the latest frame.
const MeshData& UnitBox() {
    static const MeshData box = MeshBuilder::MakeBox(glm::vec3(1.0f));
    return box;
}

// The bounds are in world space and have to agree with the matrix: a box at x = 1 spans 0.5 to
// 1.5. The geometry is only pointed to, not owned.
BatchCandidate BoxAt(const glm::vec3& position, const glm::vec4& color = glm::vec4(1.0f)) {
    BatchCandidate candidate;
    candidate.Geometry = &UnitBox();
    candidate.Model = glm::translate(glm::mat4(1.0f), position);
    candidate.Surface.BaseColor = color;
    candidate.Bounds = {position - 0.5f, position + 0.5f};
    return candidate;
}

PointLight LampAt(const glm::vec3& position, float range) {
    PointLight lamp;
    lamp.Position = position;
    lamp.Range = range;
    lamp.Intensity = 1.0f;
    return lamp;
}

// `batches` holds indices into `candidates`. A candidate found in none of the lists is expected to
// be drawn on its own.
struct PlanCase {
    const char* name;
    std::vector<BatchCandidate> candidates;
    std::vector<PointLight> lamps;
    // Edge length of a cell in metres; zero turns batching off.
    float cell;
    std::vector<std::vector<std::size_t>> batches;
};

class PlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanTest, GroupsSurfacesAlikeInACellThatTheSameLampsReach) {
    const PlanCase& c = GetParam();
    std::vector<std::vector<std::size_t>> found;
    for (const BatchPlan& plan : PlanStaticBatches(c.candidates, c.lamps, c.cell)) {
        found.push_back(plan.Members);
        // Starts from the first member, so a plan must never be empty. The union is worked out
        // here independently and compared exactly, as taking minima and maxima involves no
        // rounding.
        WorldBounds around = c.candidates[plan.Members.front()].Bounds;
        for (const std::size_t member : plan.Members) {
            around.Min = glm::min(around.Min, c.candidates[member].Bounds.Min);
            around.Max = glm::max(around.Max, c.candidates[member].Bounds.Max);
        }
        EXPECT_EQ(plan.Bounds.Min, around.Min);
        EXPECT_EQ(plan.Bounds.Max, around.Max);
    }
    // Order counts too, both of the batches and of the members within each: {{1, 3}, {0, 2}} would
    // not match {{0, 2}, {1, 3}}.
    EXPECT_EQ(found, c.batches);
}

BatchCandidate Translucent(BatchCandidate candidate) {
    candidate.Surface.Translucent = true;
    return candidate;
}

// A negative scale on one axis turns the triangles' winding around. The bounds can stay as they
// are because the box is symmetric about its centre.
BatchCandidate Mirrored(BatchCandidate candidate) {
    candidate.Model = glm::scale(candidate.Model, glm::vec3(-1.0f, 1.0f, 1.0f));
    return candidate;
}

// Changes only how often the texture repeats. That doesn't keep surfaces apart, since merging
// writes the repeat into the vertices.
BatchCandidate Repeated(BatchCandidate candidate, float times) {
    candidate.Surface.UvScale = glm::vec2(times);
    return candidate;
}

const glm::vec4 kRed(1.0f, 0.0f, 0.0f, 1.0f);

// With cells of 6, x = 1 and 2 fall in one cell and 7 and 8 in the next. In LampSetsSplit the lamp
// is 1.0 from the first box and about 1.8 from the second, with a range of 1.5. In
// NoLampTheMembersLack the lamp is 1.5 from either box with a range of 1.2, yet it lies inside the
// box around both, so a merged mesh would pick up a lamp its members never had.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlanTest,
    ::testing::Values(
        PlanCase{"OneSurfaceOneCell",
                 {BoxAt({1, 0, 1}), BoxAt({2, 0, 1}), BoxAt({3, 0, 1})},
                 {},
                 6.0f,
                 {{0, 1, 2}}},
        PlanCase{"RepeatsDoNotSplit",
                 {BoxAt({1, 0, 1}), Repeated(BoxAt({2, 0, 1}), 3.0f)},
                 {},
                 6.0f,
                 {{0, 1}}},
        PlanCase{
            "ColorsSplit",
            {BoxAt({1, 0, 1}), BoxAt({2, 0, 1}, kRed), BoxAt({3, 0, 1}), BoxAt({4, 0, 1}, kRed)},
            {},
            6.0f,
            {{0, 2}, {1, 3}}},
        PlanCase{"CellsSplit",
                 {BoxAt({1, 0, 1}), BoxAt({7, 0, 1}), BoxAt({2, 0, 1}), BoxAt({8, 0, 1})},
                 {},
                 6.0f,
                 {{0, 2}, {1, 3}}},
        PlanCase{"LoneSurfacesStayAlone", {BoxAt({1, 0, 1}), BoxAt({7, 0, 1})}, {}, 6.0f, {}},
        PlanCase{"NoCellNoBatch", {BoxAt({1, 0, 1}), BoxAt({2, 0, 1})}, {}, 0.0f, {}},
        PlanCase{"TranslucentAndMirroredStayAlone",
                 {BoxAt({1, 0, 1}), Translucent(BoxAt({2, 0, 1})), Mirrored(BoxAt({3, 0, 1})),
                  BoxAt({4, 0, 1})},
                 {},
                 6.0f,
                 {{0, 3}}},
        // The lamp at x = 1 reaches the first box alone: it keeps its own lamp list.
        PlanCase{"LampSetsSplit",
                 {BoxAt({1, 0, 1}), BoxAt({3, 0, 1}), BoxAt({4, 0, 1})},
                 {LampAt({1, 0, -0.5f}, 1.5f)},
                 6.0f,
                 {{1, 2}}},
        // Neither box is reached by the lamp between them, but the box around both would be.
        PlanCase{"NoLampTheMembersLack",
                 {BoxAt({1, 0, 1}), BoxAt({5, 0, 1})},
                 {LampAt({3, 0, 1}, 1.2f)},
                 6.0f,
                 {}},
        // Five lamps reach each box: those choose by the eye and stay alone.
        PlanCase{
            "ManyLampsStayAlone",
            {BoxAt({1, 0, 1}), BoxAt({2, 0, 1})},
            {LampAt({1.5f, 0, 0}, 3.0f), LampAt({1.5f, 0, 2}, 3.0f), LampAt({1.5f, 1, 1}, 3.0f),
             LampAt({1.5f, -1, 1}, 3.0f), LampAt({1.5f, 0, 3}, 3.0f)},
            6.0f,
            {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MergeBatchTest, MembersLandInTheWorldWithTheirRepeatsBaked) {
    const std::vector<BatchCandidate> candidates = {BoxAt({1, 0, 1}),
                                                    Repeated(BoxAt({3, 0, 1}), 2.0f)};
    // The plan is written out by hand: members 0 and 1, with bounds left at their defaults.
    const MeshData merged = MergeBatch(candidates, {{0, 1}, {}});
    ASSERT_EQ(merged.Vertices.size(), 2 * UnitBox().Vertices.size());
    ASSERT_EQ(merged.Indices.size(), 2 * UnitBox().Indices.size());
    // Boxes centred at x = 1 and x = 3 reach from 0.5 to 3.5, which shows that the vertices were
    // moved into world space.
    EXPECT_EQ(merged.GetBoundsMin(), glm::vec3(0.5f, -0.5f, 0.5f));
    EXPECT_EQ(merged.GetBoundsMax(), glm::vec3(3.5f, 0.5f, 1.5f));
    // Members follow each other in plan order, so the second box's vertices start after the first
    // box's.
    const std::size_t half = UnitBox().Vertices.size();
    for (std::size_t v = 0; v < half; ++v) {
        EXPECT_EQ(merged.Vertices[v].Uv, UnitBox().Vertices[v].Uv);
        // One mesh is drawn with one material, so a repeat that differs between members has to be
        // multiplied into the texture coordinates.
        EXPECT_EQ(merged.Vertices[half + v].Uv, 2.0f * UnitBox().Vertices[v].Uv);
        EXPECT_EQ(merged.Vertices[half + v].Normal, UnitBox().Vertices[v].Normal);
    }
}

/// A renderer that says it draws and keeps each mesh it is handed.
class BatchRecorder final : public Testing::StandInRenderer {
public:
    struct Submitted {
        // Holding the pointer keeps the mesh alive, so a test can still ask for its index count
        // after the step.
        std::shared_ptr<Mesh> MeshRef;
        Material Surface;
        glm::mat4 Model;
        WorldBounds Bounds;
        ObjectLights Lights;
    };
    std::vector<Submitted> Meshes;

    bool IsDrawing() const override { return true; }
    // Clearing at the start of a frame means that after a step the list holds that frame's meshes
    // alone.
    void BeginFrame(const CameraView&) override { Meshes.clear(); }
    // The plain call carries neither bounds nor lights, so reaching it fails the test.
    void SubmitMesh(const std::shared_ptr<Mesh>&, const Material&, const glm::mat4&) override {
        ADD_FAILURE() << "the render system hands over bounds and lights";
    }
    void SubmitLitMesh(const std::shared_ptr<Mesh>& mesh, const Material& material,
                       const glm::mat4& model, const WorldBounds& bounds,
                       const ObjectLights& lights) override {
        Meshes.push_back({mesh, material, model, bounds, lights});
    }
};

class BatchedRenderTest : public ::testing::Test {
protected:
    // Builds a world with a tagged main camera and batching on in cells of 6 metres. Tests that
    // need the unbatched result set the cell size to zero and step again.
    void SetUp() override {
        _system = &_world.AddSystem<RenderSystem>(_renderer);
        _world.CreateScene("Test");
        GameObject& eye = _world.CreateObject("Eye");
        eye.SetTag("MainCamera");
        eye.AddComponent<Camera>();
        _settings = &_world.CreateObject("RenderSettings").AddComponent<RenderSettings>();
        _settings->SetBatchCellMetres(6.0f);
    }

    MeshRenderer& AddBox(const char* name, const glm::vec3& position,
                         const Color& color = Color(1.0f, 1.0f, 1.0f, 1.0f)) {
        GameObject& object = _world.CreateObject(name);
        object.GetTransform().SetPosition(position);
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetColor(color);
        return renderer;
    }

    void AddLamp(const glm::vec3& position, float range) {
        GameObject& object = _world.CreateObject("Lamp");
        object.GetTransform().SetPosition(position);
        Light& light = object.AddComponent<Light>();
        light.SetType(LightType::Point);
        light.SetRange(range);
    }

    void Step() { _world.Step(1.0f / 60.0f); }

    /// The meshes handed over as batches (in world space), by their index counts.
    std::vector<int> BatchSizes() const {
        std::vector<int> sizes;
        for (const auto& mesh : _renderer.Meshes) {
            // Merged vertices are already in world space, so a batch comes with the identity
            // matrix. This is how the tests tell it from a single box, which is why no test box
            // may stand at the origin.
            if (mesh.Model == glm::mat4(1.0f)) {
                // A merged mesh of 108 indices counts as three boxes.
                sizes.push_back(mesh.MeshRef->GetIndexCount() / kBoxIndices);
            }
        }
        std::sort(sizes.begin(), sizes.end());
        return sizes;
    }

    /// Whether a mesh of its own is handed over placed at `x`.
    bool DrawnAloneAt(float x) const {
        // The fourth column of the matrix holds the position. Only x is compared, so a box that
        // moved up or down is still found.
        return std::any_of(_renderer.Meshes.begin(), _renderer.Meshes.end(), [x](const auto& m) {
            return m.Model != glm::mat4(1.0f) && std::abs(m.Model[3].x - x) < 1e-4f;
        });
    }

    // Six faces of two triangles with three indices each.
    static constexpr int kBoxIndices = 36;
    // Declared before the world and so destroyed after it: the render system inside the world
    // never outlasts its renderer.
    BatchRecorder _renderer;
    World _world;
    RenderSystem* _system = nullptr;
    RenderSettings* _settings = nullptr;
};

TEST_F(BatchedRenderTest, StillBoxesAlikeAreDrawnAsOneMeshPerSurfaceAndCell) {
    const Color red(1.0f, 0.0f, 0.0f, 1.0f);
    AddBox("A", {1.0f, 0.0f, 3.0f});
    AddBox("B", {2.0f, 0.0f, 3.0f});
    AddBox("C", {3.0f, 0.0f, 3.0f});
    AddBox("RedA", {1.0f, 1.5f, 3.0f}, red);
    AddBox("RedB", {2.0f, 1.5f, 3.0f}, red);
    AddBox("FarCell", {13.0f, 0.0f, 3.0f});
    // A camera (or any behaviour) on the object or a parent may move it: never batched.
    MeshRenderer& carried = AddBox("Carried", {4.0f, 0.0f, 3.0f});
    // The camera is disabled and still keeps the box out of the batch: having the component is
    // what counts.
    carried.GetGameObject().AddComponent<Camera>().SetEnabled(false);
    GameObject& holder = _world.CreateObject("Holder");
    holder.AddComponent<Camera>().SetEnabled(false);
    MeshRenderer& child = AddBox("Child", {5.0f, 0.0f, 3.0f});
    child.GetTransform().SetParent(&holder.GetTransform());
    Step();

    // Three white boxes and two red ones. FarCell matches the white ones but lies in another cell,
    // x = 12 to 18.
    EXPECT_EQ(BatchSizes(), (std::vector<int>{2, 3}));
    EXPECT_TRUE(DrawnAloneAt(13.0f));
    EXPECT_TRUE(DrawnAloneAt(4.0f));
    EXPECT_TRUE(DrawnAloneAt(5.0f));
    // Two batches and three boxes on their own: FarCell, Carried and Child.
    EXPECT_EQ(_renderer.Meshes.size(), 5u);
    EXPECT_EQ(_system->LastFrame().Batches, 2);
    EXPECT_EQ(_system->LastFrame().BatchedSurfaces, 5);
    // This counts the surfaces shown, not the meshes handed over, so batching doesn't change it.
    EXPECT_EQ(_system->LastFrame().Renderers, 8);

    _settings->SetBatchCellMetres(0.0f);
    Step();
    EXPECT_TRUE(BatchSizes().empty());
    EXPECT_EQ(_renderer.Meshes.size(), 8u);
}

// All four boxes share a surface and a cell, so only the lamps can split them. The same world is
// first stepped without batching to learn which lamps each box gets, then with it.
TEST_F(BatchedRenderTest, ABatchIsLitByTheLampsItsMembersWereLitBy) {
    AddBox("NearA", {1.0f, 0.0f, 3.0f});
    AddBox("NearB", {2.0f, 0.0f, 3.0f});
    AddBox("Away", {4.5f, 0.0f, 3.0f});
    AddBox("AwayToo", {5.5f, 0.0f, 3.0f});
    AddLamp({1.5f, 0.0f, 2.0f}, 2.0f);   // 0: the near boxes
    AddLamp({1.5f, 1.0f, 3.0f}, 1.6f);   // 1: the near boxes
    AddLamp({10.0f, 0.0f, 3.0f}, 2.0f);  // 2: nobody
    _settings->SetBatchCellMetres(0.0f);
    Step();
    std::vector<std::vector<int>> alone;
    // Without batching the meshes are expected in the order the boxes were created, so entries 0
    // and 1 are the near pair and 2 and 3 the far pair.
    for (const auto& mesh : _renderer.Meshes) {
        // Only the first Count entries of Index are in use. They are sorted because the order of
        // the lamps doesn't matter here.
        std::vector<int> set(mesh.Lights.Index.begin(),
                             mesh.Lights.Index.begin() + mesh.Lights.Count);
        std::sort(set.begin(), set.end());
        alone.push_back(set);
    }
    ASSERT_EQ(alone.size(), 4u);
    EXPECT_EQ(alone[0], (std::vector<int>{0, 1}));
    EXPECT_EQ(alone[1], (std::vector<int>{0, 1}));
    EXPECT_TRUE(alone[2].empty());
    EXPECT_TRUE(alone[3].empty());

    _settings->SetBatchCellMetres(6.0f);
    Step();
    ASSERT_EQ(_renderer.Meshes.size(), 2u);
    for (const auto& batch : _renderer.Meshes) {
        ASSERT_EQ(batch.Model, glm::mat4(1.0f));
        std::vector<int> set(batch.Lights.Index.begin(),
                             batch.Lights.Index.begin() + batch.Lights.Count);
        std::sort(set.begin(), set.end());
        // The near batch starts at x = 0.5 and the far one at x = 4.0, so the limit of 1.0 tells
        // which reference set applies.
        EXPECT_EQ(set, batch.Bounds.Min.x < 1.0f ? alone[0] : alone[2]);
    }
}

TEST_F(BatchedRenderTest, AMemberThatMovesHidesOrGoesIsNoLongerDrawnFromTheBatch) {
    MeshRenderer& a = AddBox("A", {1.0f, 0.0f, 3.0f});
    MeshRenderer& b = AddBox("B", {2.0f, 0.0f, 3.0f});
    MeshRenderer& c = AddBox("C", {3.0f, 0.0f, 3.0f});
    AddBox("D", {4.0f, 0.0f, 3.0f});
    Step();
    ASSERT_EQ(BatchSizes(), std::vector<int>{4});

    // Moved: drawn where it now is, on its own, and the batch is made again without it.
    a.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    Step();
    EXPECT_EQ(BatchSizes(), std::vector<int>{3});
    // Only the height changed, so the moved box is still found at x = 1.
    EXPECT_TRUE(DrawnAloneAt(1.0f));
    EXPECT_EQ(_renderer.Meshes.size(), 2u);
    // The last mesh is taken to be the batch, so this relies on batches being handed over after
    // the single boxes. B stands at x = 2 and begins at 1.5.
    EXPECT_NEAR(_renderer.Meshes.back().Bounds.Min.x, 1.5f, 1e-4f) << "the batch starts at B";

    // Changed in the way it looks: the same.
    b.SetColor(Color(0.0f, 1.0f, 0.0f, 1.0f));
    Step();
    EXPECT_EQ(BatchSizes(), std::vector<int>{2});
    EXPECT_TRUE(DrawnAloneAt(2.0f));
    // A and B on their own, and the batch of C and D.
    EXPECT_EQ(_renderer.Meshes.size(), 3u);

    // Hidden, then destroyed: not drawn at all; the one left is drawn on its own.
    c.SetEnabled(false);
    Step();
    // D alone is left of the batch, and a single surface is not worth a merged mesh, so it goes
    // back to its own.
    EXPECT_EQ(BatchSizes(), std::vector<int>{});
    EXPECT_FALSE(DrawnAloneAt(3.0f));
    EXPECT_TRUE(DrawnAloneAt(4.0f));
    EXPECT_EQ(_renderer.Meshes.size(), 3u);
    _world.Destroy(c.GetGameObject());
    // The object goes at the end of a frame, so the second step is the first one drawn entirely
    // without it.
    Step();
    Step();
    EXPECT_EQ(_renderer.Meshes.size(), 3u);
}

TEST_F(BatchedRenderTest, HidingOneMemberKeepsTheOthersBatchedAndShowingItBatchesItAgain) {
    AddBox("A", {1.0f, 0.0f, 3.0f});
    AddBox("B", {2.0f, 0.0f, 3.0f});
    MeshRenderer& c = AddBox("C", {3.0f, 0.0f, 3.0f});
    Step();
    ASSERT_EQ(BatchSizes(), std::vector<int>{3});
    c.GetGameObject().SetActive(false);
    Step();
    EXPECT_EQ(BatchSizes(), std::vector<int>{2});
    // A single mesh in total: the two that remain are merged again in the same step, with no frame
    // in which they are drawn one by one.
    EXPECT_EQ(_renderer.Meshes.size(), 1u);
    c.GetGameObject().SetActive(true);
    Step();
    // Showing the object again brings back the full batch at once, without C being drawn beside
    // it.
    EXPECT_EQ(BatchSizes(), std::vector<int>{3});
    EXPECT_EQ(_renderer.Meshes.size(), 1u);
}

TEST_F(BatchedRenderTest, LampsComingInBeyondWhatAMeshTakesDrawTheMembersOnTheirOwn) {
    AddBox("A", {1.0f, 0.0f, 3.0f});
    AddBox("B", {2.0f, 0.0f, 3.0f});
    Step();
    // The batch has to exist before the lamps arrive, since the test is about giving up one
    // already made.
    ASSERT_EQ(BatchSizes(), std::vector<int>{2});
    // Nine lamps around both boxes: the batch could keep only eight of them.
    for (int i = 0; i < 9; ++i) {
        // The lamps stand from x = 1.5 to 2.3 at one metre up with a range of 3, so all nine reach
        // both boxes.
        AddLamp({1.5f + 0.1f * static_cast<float>(i), 1.0f, 3.0f}, 3.0f);
    }
    Step();
    EXPECT_TRUE(BatchSizes().empty());
    EXPECT_TRUE(DrawnAloneAt(1.0f));
    EXPECT_TRUE(DrawnAloneAt(2.0f));
    EXPECT_EQ(_system->LastFrame().Batches, 0);
}

/// The same small room drawn with and without batching: the pictures match.
class BatchedPictureTest : public SceneFixture {};

// Draws one world twice with only the cell size changed, so any difference between the images
// comes from batching.
TEST_F(BatchedPictureTest, BatchedWallsLookAsTheyDidUnbatched) {
    auto checker = Renderer().CreateTexture(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Neighbouring texels alternate between light and dark, so a wrong texture coordinate
            // after merging would show clearly in the comparison.
            checker->SetPixel(x, y,
                              (x + y) % 2 ? glm::vec4(0.9f, 0.8f, 0.6f, 1.0f)
                                          : glm::vec4(0.3f, 0.2f, 0.2f, 1.0f));
        }
    }
    checker->Apply();
    const auto wallpaper = TextureAsset::FromTexture(checker);
    struct Wall {
        glm::vec3 Position;
        glm::vec3 Size;
    };
    const Wall walls[] = {{{-1.5f, 1.0f, 1.0f}, {1.0f, 2.0f, 0.2f}},
                          {{0.0f, 1.0f, 1.5f}, {2.0f, 2.0f, 0.2f}},
                          {{1.6f, 0.8f, 1.0f}, {1.2f, 1.6f, 0.2f}},
                          {{0.0f, 0.0f, 0.0f}, {4.0f, 0.1f, 4.0f}}};
    for (const Wall& wall : walls) {
        MeshRenderer& renderer = AddBox("Wall", wall.Position, wall.Size);
        renderer.SetTexture(wallpaper);
        // The repeat follows the wall's size, for example 4 by 4 on the 2 by 2 wall. The walls
        // therefore differ in repeat, and merging has to bake each one correctly.
        renderer.SetUvScale(glm::vec2(wall.Size.x, wall.Size.y) * 2.0f);
    }
    // Both lamps reach all the walls, so the lamp sets don't keep them from being merged.
    AddPointLight({-0.5f, 1.5f, 0.2f}, 6.0f);
    AddPointLight({1.0f, 0.5f, 0.0f}, 6.0f, 1.5f);
    RenderSettings* settings = RenderSettings::ActiveIn(TheWorld());
    ASSERT_NE(settings, nullptr);

    settings->SetBatchCellMetres(0.0f);
    const Image alone = StepAndRead();
    EXPECT_EQ(System().LastFrame().Batches, 0);
    settings->SetBatchCellMetres(6.0f);
    const Image batched = StepAndRead();
    // Without this the test could compare two unbatched pictures and pass.
    EXPECT_GE(System().LastFrame().Batches, 1);
    // The loop below indexes both images by the first one's size.
    ASSERT_EQ(alone.Rgba.size(), batched.Rgba.size());
    int largest = 0;
    for (std::size_t i = 0; i < alone.Rgba.size(); ++i) {
        largest = std::max(largest, std::abs(int(alone.Rgba[i]) - int(batched.Rgba[i])));
    }
    // Merged vertices are moved to their place before drawing instead of by the model matrix, so
    // small rounding differences are allowed. The limit applies to the worst channel of the whole
    // picture, not to an average.
    EXPECT_LE(largest, 2) << "a channel differs by " << largest;
}

}  // namespace
}  // namespace Engine
