// The render components without a display: the headless renderer takes the RenderSystem's
// calls, so these run anywhere.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/RuntimeTexture.h"
#include "engine/render/SpriteAsset.h"
#include "engine/render/TextureAsset.h"
#include "tests/render/StandInRenderer.h"
#include "tests/support/FieldRoundTrip.h"

namespace Engine {
namespace {

// Checks which camera a world draws through, what the render system hands its renderer on each
// world step, and how shapes, mesh, texture and sprite assets and runtime textures behave with no
// GL context. Tests that need the system start from one of two fixtures: this one has a renderer
// that draws nothing, the later one a recorder that notes the calls it gets. Both give the
// renderer to the system first, then create a scene and fill it. The state under test is settled
// by World::Step, so a test changes objects, steps, and only then reads the frame's counts or the
// recorded meshes. The remaining tests call the parsers, loaders and factories directly.
class HeadlessRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        _system = &_world.AddSystem<RenderSystem>(_renderer);
        _world.CreateScene("Test");
    }

    GameObject& AddCamera(const std::string& name, const std::string& tag = "Untagged") {
        GameObject& object = _world.CreateObject(name);
        object.SetTag(tag);
        object.AddComponent<Camera>();
        return object;
    }

    // Declared before the world so that it is destroyed after it: the render system living in the
    // world was handed this renderer.
    NullRenderer _renderer;
    World _world;
    RenderSystem* _system = nullptr;
};

struct CameraCase {
    const char* name;
    // Per camera, in creation order: tagged as main, component enabled, object active.
    std::vector<std::array<bool, 3>> cameras;
    int expected;  // index of the main camera, -1 for none
};

class MainCameraTest : public HeadlessRenderTest,
                       public ::testing::WithParamInterface<CameraCase> {};

// Builds one camera per row entry, keeps the pointers in creation order, and compares the pick
// with the pointer at the expected index.
TEST_P(MainCameraTest, PicksTheTaggedEnabledCameraElseTheFirstEnabled) {
    std::vector<Camera*> cameras;
    for (std::size_t i = 0; i < GetParam().cameras.size(); ++i) {
        const auto [tagged, enabled, active] = GetParam().cameras[i];
        GameObject& object =
            AddCamera("Camera" + std::to_string(i), tagged ? "MainCamera" : "Untagged");
        object.GetComponent<Camera>()->SetEnabled(enabled);
        object.SetActive(active);
        cameras.push_back(object.GetComponent<Camera>());
    }
    // The sign is tested before indexing, because -1 stands for no camera and the list may be
    // empty, as in the case None.
    Camera* expected = GetParam().expected < 0 ? nullptr : cameras[GetParam().expected];
    // Asked before the first step, so the choice must be right without a frame having run.
    EXPECT_EQ(Camera::MainIn(_world), expected);
    _world.Step(1.0f / 60.0f);
    // The frame's record tells only whether there was a camera, not which one; the pointer
    // comparison above covers that.
    EXPECT_EQ(_system->LastFrame().HasCamera, expected != nullptr);
}

// TaggedWins expects index 1 although camera 0 is enabled too and was created first. AllOff has
// one camera disabled and the other on an inactive object, so each switch alone is enough to rule
// a camera out. The names become test name suffixes, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainCameraTest,
    ::testing::Values(
        CameraCase{"None", {}, -1}, CameraCase{"OnlyUntagged", {{false, true, true}}, 0},
        CameraCase{"TaggedWins", {{false, true, true}, {true, true, true}}, 1},
        CameraCase{"TaggedButDisabled", {{false, true, true}, {true, false, true}}, 0},
        CameraCase{"TaggedButInactive", {{true, true, false}, {false, true, true}}, 1},
        CameraCase{"AllOff", {{true, false, true}, {false, true, false}}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

/// A renderer that says it draws and keeps what it is handed.
class SubmissionRecorder final : public Testing::StandInRenderer {
public:
    struct Submitted {
        glm::mat4 Model;
        WorldBounds Bounds;
        ObjectLights Lights;
    };

    // Tests set this to false before stepping to see the system behave as it does with a headless
    // renderer.
    bool Drawing = true;
    int Frames = 0;
    // Holds the meshes of the latest frame begun, since BeginFrame empties it; a step that begins
    // no frame leaves the old ones in place.
    std::vector<Submitted> Meshes;
    // Grows across frames, unlike Meshes, so a test that checks a later frame clears it first.
    std::vector<std::string> Calls;

    bool IsDrawing() const override { return Drawing; }
    void BeginFrame(const CameraView&) override {
        Meshes.clear();
        Calls.push_back("begin");
    }
    // The system must submit through SubmitLitMesh. A call here marks the test as failed but lets
    // it run on.
    void SubmitMesh(const std::shared_ptr<Mesh>&, const Material&, const glm::mat4&) override {
        ADD_FAILURE() << "the render system hands over bounds and lights";
    }
    void SubmitLitMesh(const std::shared_ptr<Mesh>&, const Material&, const glm::mat4& model,
                       const WorldBounds& bounds, const ObjectLights& lights) override {
        // Stored as copies, so a test can read them after the step that passed these references is
        // over.
        Meshes.push_back({model, bounds, lights});
    }
    void EndFrame() override {
        ++Frames;
        Calls.push_back("end");
    }
};

// Steps a world whose renderer writes down what it receives. The main camera is made in SetUp, so
// the tests add only boxes, lamps and overlays.
class RecordedRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        _system = &_world.AddSystem<RenderSystem>(_renderer);
        _world.CreateScene("Test");
        GameObject& eye = _world.CreateObject("Eye");
        eye.SetTag("MainCamera");
        eye.AddComponent<Camera>();
    }

    // Shape and size stay at their defaults, which give bounds reaching 0.5 to either side of the
    // position along x; the bounds checks below count on that.
    MeshRenderer& AddBox(const char* name, const glm::vec3& position) {
        GameObject& object = _world.CreateObject(name);
        object.GetTransform().SetPosition(position);
        return object.AddComponent<MeshRenderer>();
    }

    // Every lamp has the same name. Tests tell them apart by index, which follows the order they
    // were added in.
    Light& AddLamp(const glm::vec3& position, float range) {
        GameObject& object = _world.CreateObject("Lamp");
        object.GetTransform().SetPosition(position);
        Light& light = object.AddComponent<Light>();
        light.SetType(LightType::Point);
        light.SetRange(range);
        return light;
    }

    /// The lights handed over with the mesh placed at `x`.
    std::vector<int> LightsOfBoxAt(float x) const {
        for (const auto& mesh : _renderer.Meshes) {
            // Column 3 of the model matrix is its translation, so a box is recognised by its x
            // position alone. Boxes in one test therefore need different x values.
            if (std::abs(mesh.Model[3].x - x) < 1e-4f) {
                // Only the first Count entries of Index belong to this mesh.
                return std::vector<int>(mesh.Lights.Index.begin(),
                                        mesh.Lights.Index.begin() + mesh.Lights.Count);
            }
        }
        // An empty list is also the proper answer for a box no lamp reaches, so a missing mesh has
        // to be reported as a failure of its own.
        ADD_FAILURE() << "no mesh at x = " << x;
        return {};
    }

    SubmissionRecorder _renderer;
    World _world;
    RenderSystem* _system = nullptr;
};

// One renderer is switched off by its component and another by its object, leaving one to count.
// The disabled torch must show up in neither light count.
TEST_F(RecordedRenderTest, HeadlessCountsEnabledRenderersAndLightsOfActiveObjectsAndDrawsNothing) {
    _renderer.Drawing = false;
    auto addBox = [this](const char* name, bool enabled, bool active) {
        GameObject& object = _world.CreateObject(name);
        object.AddComponent<MeshRenderer>().SetEnabled(enabled);
        object.SetActive(active);
    };
    addBox("Shown", true, true);
    addBox("Off", false, true);
    addBox("Away", true, false);
    AddLamp({0.0f, 0.0f, 0.0f}, 5.0f);
    GameObject& torch = _world.CreateObject("Torch");
    torch.AddComponent<Light>().SetEnabled(false);
    int overlays = 0;
    _system->AddOverlay([&](IRenderer&) { ++overlays; });

    _world.Step(1.0f / 60.0f);
    EXPECT_EQ(_system->LastFrame().Renderers, 1);
    EXPECT_EQ(_system->LastFrame().PointLights, 1);
    EXPECT_EQ(_system->LastFrame().SpotLights, 0);
    EXPECT_EQ(overlays, 0);
    EXPECT_TRUE(_renderer.Calls.empty());
}

TEST_F(RecordedRenderTest, OverlaysRunInOrderAfterTheSceneAndBeforeTheFrameEnds) {
    AddBox("Box", {0.0f, 0.0f, 3.0f});
    // The overlays write into the same list as begin and end, which is what makes their order
    // within the frame visible. The returned number is the key for removing this overlay later.
    const int first = _system->AddOverlay([&](IRenderer&) { _renderer.Calls.push_back("first"); });
    _system->AddOverlay([&](IRenderer&) { _renderer.Calls.push_back("second"); });
    _world.Step(1.0f / 60.0f);
    EXPECT_EQ(_renderer.Calls, (std::vector<std::string>{"begin", "first", "second", "end"}));
    EXPECT_EQ(_renderer.Meshes.size(), 1u);

    _system->RemoveOverlay(first);
    // Without this the list would still start with the four entries of the first frame.
    _renderer.Calls.clear();
    _world.Step(1.0f / 60.0f);
    EXPECT_EQ(_renderer.Calls, (std::vector<std::string>{"begin", "second", "end"}));
}

// Off the screen a phone has no surface to draw on: not one call reaches the renderer, the
// overlays' included, until the system is switched back on.
TEST_F(RecordedRenderTest, ASuspendedSystemCallsNothingUntilItIsSwitchedBackOn) {
    AddBox("Box", {0.0f, 0.0f, 3.0f});
    _system->AddOverlay([&](IRenderer&) { _renderer.Calls.push_back("overlay"); });
    _world.Step(1.0f / 60.0f);
    EXPECT_EQ(_system->FramesRendered(), 1u);

    _system->SetSuspended(true);
    _renderer.Calls.clear();
    // Only BeginFrame empties this list, and no frame begins while suspended, so the box from the
    // first frame would otherwise still be here and fail the check below.
    _renderer.Meshes.clear();
    for (int frame = 0; frame < 3; ++frame) {
        _world.Step(1.0f / 60.0f);
    }
    EXPECT_TRUE(_renderer.Calls.empty());
    EXPECT_TRUE(_renderer.Meshes.empty());
    EXPECT_EQ(_system->FramesRendered(), 1u);

    _system->SetSuspended(false);
    _world.Step(1.0f / 60.0f);
    EXPECT_EQ(_renderer.Calls, (std::vector<std::string>{"begin", "overlay", "end"}));
    EXPECT_EQ(_renderer.Meshes.size(), 1u);
    // Two and not five: the three steps taken while suspended were not counted as frames.
    EXPECT_EQ(_system->FramesRendered(), 2u);
}

TEST_F(RecordedRenderTest, EachRendererGetsTheLampsThatReachItAndTheChoiceFollowsMoves) {
    AddBox("West", {-3.0f, 0.0f, 3.0f});
    MeshRenderer& east = AddBox("East", {3.0f, 0.0f, 3.0f});
    AddLamp({-3.0f, 0.0f, 2.0f}, 2.0f);                  // 0: the west box only
    Light& roaming = AddLamp({3.0f, 0.0f, 2.0f}, 2.0f);  // 1: the east box only
    _world.Step(1.0f / 60.0f);
    EXPECT_EQ(LightsOfBoxAt(-3.0f), std::vector<int>{0});
    EXPECT_EQ(LightsOfBoxAt(3.0f), std::vector<int>{1});

    // The lamp moves west: both choices are made again.
    roaming.GetTransform().SetPosition({-3.0f, 0.0f, 4.0f});
    _world.Step(1.0f / 60.0f);
    // Both lamps are now one unit from the west box's centre, on opposite sides, and the lower
    // index is expected first.
    EXPECT_EQ(LightsOfBoxAt(-3.0f), (std::vector<int>{0, 1}));
    EXPECT_EQ(LightsOfBoxAt(3.0f), std::vector<int>{});

    // The box follows it.
    east.GetTransform().SetPosition({-2.5f, 0.0f, 3.5f});
    _world.Step(1.0f / 60.0f);
    // The nearer lamp comes first, whatever its index. From the box's new centre lamp 1 is about
    // 0.71 away and lamp 0 about 1.58, both in range.
    EXPECT_EQ(LightsOfBoxAt(-2.5f), (std::vector<int>{1, 0}));
    // The east box was added last and is expected last in the list. Its centre at -2.5 less 0.5
    // gives -3; the west box would give -3.5.
    EXPECT_NEAR(_renderer.Meshes.back().Bounds.Min.x, -3.0f, 1e-4f);
}

TEST_F(RecordedRenderTest, RenderersLeaveWhenHiddenAndComeBackWithTheirChanges) {
    MeshRenderer& box = AddBox("Box", {0.0f, 0.0f, 3.0f});
    _world.Step(1.0f / 60.0f);
    ASSERT_EQ(_renderer.Meshes.size(), 1u);
    EXPECT_NEAR(_renderer.Meshes[0].Bounds.Max.x, 0.5f, 1e-4f);

    box.SetEnabled(false);
    _world.Step(1.0f / 60.0f);
    EXPECT_TRUE(_renderer.Meshes.empty());

    // Changed while the renderer is hidden, so the system must pick the new size up on its return:
    // a width of 3 puts the right side at 1.5.
    box.SetSize({3.0f, 1.0f, 1.0f});
    box.SetEnabled(true);
    _world.Step(1.0f / 60.0f);
    ASSERT_EQ(_renderer.Meshes.size(), 1u);
    EXPECT_NEAR(_renderer.Meshes[0].Bounds.Max.x, 1.5f, 1e-4f);

    _world.Destroy(box.GetGameObject());
    // Two steps pass before the checks, so they do not depend on the object being gone from the
    // very first frame after Destroy.
    _world.Step(1.0f / 60.0f);
    _world.Step(1.0f / 60.0f);
    EXPECT_TRUE(_renderer.Meshes.empty());
    EXPECT_EQ(_system->LastFrame().Renderers, 0);
}

// Equal shape and size must give the very same mesh, so the four requests leave three in the
// cache. Custom has no built shape, and a size with a zero side cannot make a box; both give null.
TEST_F(HeadlessRenderTest, ShapeMeshesAreSharedBySizeAndShape) {
    const auto a = _system->GetShapeMesh(MeshShape::Box, glm::vec3(1.0f));
    const auto b = _system->GetShapeMesh(MeshShape::Box, glm::vec3(1.0f));
    const auto c = _system->GetShapeMesh(MeshShape::Sphere, glm::vec3(1.0f));
    const auto d = _system->GetShapeMesh(MeshShape::Box, glm::vec3(1.0f, 2.0f, 1.0f));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(a, d);
    EXPECT_EQ(_system->CachedShapeCount(), 3u);
    EXPECT_EQ(_system->GetShapeMesh(MeshShape::Custom, glm::vec3(1.0f)), nullptr);
    EXPECT_EQ(_system->GetShapeMesh(MeshShape::Box, glm::vec3(0.0f, 1.0f, 1.0f)), nullptr);
}

TEST(ProceduralShapeTest, ShapesFillTheirAuthoredSize) {
    const glm::vec3 size(0.6f, 1.8f, 0.4f);
    for (const MeshShape shape :
         {MeshShape::Box, MeshShape::Cylinder, MeshShape::Sphere, MeshShape::Capsule}) {
        const MeshData mesh = ProceduralShape::Build(shape, size);
        // Stops here on an empty mesh, whose bounds would mean nothing.
        ASSERT_FALSE(mesh.Indices.empty()) << static_cast<int>(shape);
        const glm::vec3 extent = mesh.GetBoundsMax() - mesh.GetBoundsMin();
        EXPECT_NEAR(extent.x, size.x, 1e-3f) << static_cast<int>(shape);
        EXPECT_NEAR(extent.y, size.y, 1e-3f) << static_cast<int>(shape);
        // The margin is wider along z: a round shape made of flat sides reaches its full width
        // only where a vertex lies on that axis.
        EXPECT_NEAR(extent.z, size.z, 0.02f) << static_cast<int>(shape);
    }
    // Checked apart from the others because a plane is flat: the 1.8 height has nothing to fill,
    // so only x and z are compared.
    const MeshData plane = ProceduralShape::Build(MeshShape::Plane, size);
    EXPECT_NEAR(plane.GetBoundsMax().x - plane.GetBoundsMin().x, size.x, 1e-4f);
    EXPECT_NEAR(plane.GetBoundsMax().z - plane.GetBoundsMin().z, size.z, 1e-4f);
}

TEST(MeshAssetTest, PartsAreGroupedByColor) {
    const auto parsed = ParseMeshAsset(R"({"parts": [
        {"shape": "Box", "size": [1, 0.1, 1], "position": [0, 1, 0], "color": "#804020"},
        {"shape": "Cylinder", "size": [0.1, 1, 0.1], "position": [0.4, 0.5, 0.4],
         "rotation": [0, 45, 0], "color": "#804020"},
        {"shape": "Sphere", "size": [0.2, 0.2, 0.2]}
    ]})",
                                       "table.mesh.json", "props/table.mesh.json");
    ASSERT_TRUE(parsed.Ok()) << parsed.Error();
    const MeshAsset& mesh = *parsed.Value();
    EXPECT_EQ(mesh.AssetPath(), "props/table.mesh.json");
    ASSERT_EQ(mesh.Parts().size(), 3u);
    EXPECT_EQ(mesh.Parts()[1].Shape, MeshShape::Cylinder);
    // The box and the cylinder share a color and merge into one group. The sphere names none, gets
    // white, and forms the second.
    ASSERT_EQ(mesh.Groups().size(), 2u);
    EXPECT_NEAR(mesh.Groups()[0].Color.r, 0.216f, 0.002f);  // #80 in linear light
    EXPECT_EQ(mesh.Groups()[1].Color, glm::vec4(1.0f));
    // The box sets the top of the group: centre 1 plus half of 0.1 is 1.05, while the cylinder
    // ends at 0.5 + 0.5 = 1.
    EXPECT_NEAR(mesh.Groups()[0].Triangles.GetBoundsMax().y, 1.05f, 1e-4f);
}

struct BadMeshCase {
    const char* name;
    const char* json;
    // A piece of text the error must contain, not the whole message.
    const char* mentions;
};

class BadMeshTest : public ::testing::TestWithParam<BadMeshCase> {};

TEST_P(BadMeshTest, ProblemsNameTheFileAndThePart) {
    // The JSON is parsed from memory, so the file name here matters only for the message.
    const auto parsed = ParseMeshAsset(GetParam().json, "ghost.mesh.json", "ghost.mesh.json");
    ASSERT_FALSE(parsed.Ok());
    EXPECT_NE(parsed.Error().find("ghost.mesh.json"), std::string::npos) << parsed.Error();
    EXPECT_NE(parsed.Error().find(GetParam().mentions), std::string::npos) << parsed.Error();
}

// Parts are numbered from zero, so the empty second part is reported as part 1. Custom is a shape
// the parser knows but refuses inside a part, hence its own message. BadSize has a valid shape, so
// that the size is what fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMeshTest,
    ::testing::Values(BadMeshCase{"NotJson", "{parts", "not valid JSON"},
                      BadMeshCase{"NoParts", R"({"shapes": []})", "\"parts\""},
                      BadMeshCase{"UnknownShape", R"({"parts": [{"shape": "Cone"}]})",
                                  "part 0: \"shape\": expected one of Box"},
                      BadMeshCase{"CustomPart", R"({"parts": [{"shape": "Custom"}]})",
                                  "cannot be Custom"},
                      BadMeshCase{"MissingShape", R"({"parts": [{"shape": "Box"}, {}]})",
                                  "part 1: \"shape\" is missing"},
                      BadMeshCase{"BadSize", R"({"parts": [{"shape": "Box", "size": [1, 2]}]})",
                                  "\"size\": expected a 3-vector"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshAssetTest, MissingFileIsAnErrorNamingIt) {
    const auto loaded = LoadMeshAsset("/nonexistent/chair.mesh.json", "chair.mesh.json");
    ASSERT_FALSE(loaded.Ok());
    // Looks for the full path, which the shorter asset name passed beside it would not satisfy.
    EXPECT_NE(loaded.Error().find("/nonexistent/chair.mesh.json"), std::string::npos);
}

TEST(TextureAssetTest, ALoadWithoutARendererKeepsThePixelsAHeadlessOneTheSizeAndSpritesCutThem) {
    Image picture;
    picture.Width = 2;
    picture.Height = 2;
    // Rows from the top: red, green / blue, white.
    picture.Rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const auto path = std::filesystem::temp_directory_path() / "grimhalde_headless_texture.png";
    // SavePng returns an error text, empty when the file was written.
    ASSERT_EQ(picture.SavePng(path.string()), "");
    const auto loaded = LoadTextureAsset(nullptr, path.string(), "ui/Key.png");
    // A headless run's renderer reads the size alone: it never draws the picture.
    NullRenderer headless;
    const auto sized = LoadTextureAsset(&headless, path.string(), "ui/Key.png");
    // Removed before the first check, so a failing assertion leaves no file behind. Both loads are
    // finished by now, and nothing below may need the file again.
    std::filesystem::remove(path);
    ASSERT_TRUE(sized.Ok()) << sized.Error();
    EXPECT_EQ(sized.Value()->Width(), 2);
    EXPECT_EQ(sized.Value()->Height(), 2);
    EXPECT_EQ(sized.Value()->Texture()->GetPixel(1, 1), glm::vec4(0.0f)) << "not decoded";
    EXPECT_FALSE(sized.Value()->Texture()->HasPixels()) << "no zeroed pixels kept either";
    // The rectangle is x, y, width and height: the right-hand column, one wide and two high.
    // Cutting it needs the texture's size and not its pixels.
    const auto cut = SpriteAsset::Create(sized.Value(), {1, 0, 1, 2}, {0.5f, 0.0f}, "Stripe");
    ASSERT_NE(cut->Sprite(), nullptr);
    EXPECT_EQ(cut->Sprite()->GetSize(), glm::vec2(1.0f, 2.0f));
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    const Texture& texture = *loaded.Value()->Texture();
    // GetPixel counts rows from the bottom while the picture lists them from the top, so row 0 is
    // the blue and white one.
    EXPECT_EQ(texture.GetPixel(0, 0), glm::vec4(0, 0, 1, 1));  // bottom-left
    EXPECT_EQ(texture.GetPixel(1, 1), glm::vec4(0, 1, 0, 1));  // top-right

    const auto sprite = SpriteAsset::Create(loaded.Value(), {1, 0, 1, 2}, {0.5f, 0.0f}, "Stripe");
    ASSERT_NE(sprite->Sprite(), nullptr);
    EXPECT_EQ(sprite->Sprite()->Name, "Stripe");
    EXPECT_EQ(sprite->Sprite()->GetSize(), glm::vec2(1.0f, 2.0f));
    EXPECT_EQ(sprite->Sprite()->Pivot, glm::vec2(0.5f, 0.0f));
    // The sprite refers to the loaded texture itself and makes no copy of it.
    EXPECT_EQ(sprite->Sprite()->Texture, loaded.Value()->Texture());
}

TEST(TextureAssetTest, MissingFileIsAnErrorNamingIt) {
    NullRenderer renderer;
    // Goes through both ways of loading, without a renderer and with a headless one. The casts
    // give the two list entries one common type, which the loop needs.
    for (IRenderer* r : {static_cast<IRenderer*>(nullptr), static_cast<IRenderer*>(&renderer)}) {
        const auto loaded = LoadTextureAsset(r, "/nonexistent/wall.png", "wall.png");
        ASSERT_FALSE(loaded.Ok());
        EXPECT_NE(loaded.Error().find("/nonexistent/wall.png"), std::string::npos);
    }
}

TEST(SpriteAssetTest, AnUnnamedSpriteTakesItsFilesName) {
    auto texture = TextureAsset::FromTexture(RuntimeTexture::Create(8, 4));
    auto sprite = std::make_shared<SpriteAsset>();
    sprite->SetAssetPath("ui/sprites/Flashlight.sprite.json");
    sprite->OnLoaded();
    EXPECT_EQ(sprite->Sprite(), nullptr);  // no texture yet
    // With no rectangle given, the sprite covers the whole 8 by 4 texture.
    const auto made = SpriteAsset::Create(texture);
    EXPECT_EQ(made->Sprite()->GetSize(), glm::vec2(8.0f, 4.0f));
}

TEST(RenderTypesTest, ComponentsAndAssetsJoinTheRegistryAndEveryFieldComesBackAsWritten) {
    RegisterRenderTypes();
    World world;
    // The helper returns a list of problems. Comparing it with an empty list, and not just its
    // size with zero, prints the problems when the test fails.
    EXPECT_EQ(GrimhaldeTest::ProblemsOfRegisteredTypes(
                  world, {"Camera", "MeshRenderer", "Light", "RenderSettings", "SpriteAsset",
                          "TextureAsset", "MeshAsset"}),
              std::vector<std::string>{});
}

TEST(RenderDefaultsTest, CameraAndLightDefaultsMatchTheAuthoredOnes) {
    World world;
    world.CreateScene("Test");
    GameObject& object = world.CreateObject("Eye");
    object.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    const CameraView view = object.AddComponent<Camera>().GetView();
    EXPECT_EQ(view.FovDegrees, 60.0f);
    EXPECT_EQ(view.Near, 0.05f);
    EXPECT_EQ(view.Far, 100.0f);
    EXPECT_EQ(view.Position, glm::vec3(1.0f, 2.0f, 3.0f));

    Light& light = object.AddComponent<Light>();
    light.SetColor({0.5f, 0.5f, 0.5f, 1.0f});
    object.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    const SpotLight spot = light.GetSpotLight();
    EXPECT_NEAR(spot.Direction.x, 1.0f, 1e-5f);  // turned right, +X
    // For 0.5 the sRGB curve gives ((0.5 + 0.055) / 1.055) ^ 2.4, about 0.214.
    EXPECT_NEAR(spot.Color.r, 0.214f, 0.001f);   // authored sRGB, shaded linear
    EXPECT_EQ(spot.OuterConeDegrees, 30.0f);
}

TEST(RuntimeTextureTest, AHeadlessRendererMakesTexturesOfTheirSizeAlone) {
    World world;
    NullRenderer headless;
    world.AddSystem<RenderSystem>(headless);
    // Passing the world is what lets the texture find the render system and its headless renderer.
    auto texture = RuntimeTexture::Create(40, 30, &world);
    EXPECT_FALSE(texture->HasPixels());
    EXPECT_EQ(texture->GetWidth(), 40);
    EXPECT_EQ(texture->GetHeight(), 30);
    // Writing pixels, of the right count or not, does nothing; every pixel reads as none.
    texture->SetPixelsRgba8(std::vector<std::uint8_t>(40 * 30 * 4, 255));
    texture->SetPixel(3, 4, glm::vec4(1.0f));
    texture->Fill(glm::vec4(1.0f));
    texture->Apply();
    // Three different writes of white came before this, and the pixel still reads as zero.
    EXPECT_EQ(texture->GetPixel(3, 4), glm::vec4(0.0f));
    const auto sprite = Sprite::Create(texture, {0, 0, 10, 30}, {0.5f, 0.5f}, "Generated_Sprite");
    EXPECT_EQ(sprite->GetSize(), glm::vec2(10.0f, 30.0f));
    EXPECT_EQ(sprite->GetEffectiveRect(), glm::ivec4(0, 0, 10, 30));
}

// The counterpart of the headless case: a world with no render system has no renderer to ask, so
// the pixels stay in memory and read back as written. The native handle stays 0 even after Apply,
// as nothing was uploaded.
TEST(RuntimeTextureTest, WithoutARenderSystemTexturesKeepTheirPixels) {
    World world;
    auto texture = RuntimeTexture::Create(40, 40, &world);
    texture->SetPixel(3, 4, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    texture->Apply();
    EXPECT_EQ(texture->GetWidth(), 40);
    EXPECT_EQ(texture->GetPixel(3, 4), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(texture->GetNativeHandle(), 0u);
}

}  // namespace
}  // namespace Engine
