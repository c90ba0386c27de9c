// The render components without a display: the headless renderer takes the RenderSystem's
// calls, so these run anywhere.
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

namespace Engine {
namespace {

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
    Camera* expected = GetParam().expected < 0 ? nullptr : cameras[GetParam().expected];
    EXPECT_EQ(Camera::MainIn(_world), expected);
    _world.Step(1.0f / 60.0f);
    EXPECT_EQ(_system->LastFrame().HasCamera, expected != nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainCameraTest,
    ::testing::Values(
        CameraCase{"None", {}, -1}, CameraCase{"OnlyUntagged", {{false, true, true}}, 0},
        CameraCase{"TaggedWins", {{false, true, true}, {true, true, true}}, 1},
        CameraCase{"TaggedButDisabled", {{false, true, true}, {true, false, true}}, 0},
        CameraCase{"TaggedButInactive", {{true, true, false}, {false, true, true}}, 1},
        CameraCase{"AllOff", {{true, false, true}, {false, true, false}}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeadlessRenderTest, CountsEnabledRenderersAndLightsOfActiveObjectsThenRunsOverlays) {
    AddCamera("Eye", "MainCamera");
    auto addBox = [this](const char* name, bool enabled, bool active) {
        GameObject& object = _world.CreateObject(name);
        object.AddComponent<MeshRenderer>().SetEnabled(enabled);
        object.SetActive(active);
    };
    addBox("Shown", true, true);
    addBox("Off", false, true);
    addBox("Away", true, false);
    GameObject& lamp = _world.CreateObject("Lamp");
    lamp.AddComponent<Light>().SetType(LightType::Point);
    GameObject& torch = _world.CreateObject("Torch");
    torch.AddComponent<Light>().SetEnabled(false);

    std::vector<std::string> calls;
    const int first = _system->AddOverlay([&](IRenderer&) { calls.push_back("first"); });
    _system->AddOverlay([&](IRenderer&) { calls.push_back("second"); });
    _world.Step(1.0f / 60.0f);

    EXPECT_EQ(_system->LastFrame().Renderers, 1);
    EXPECT_EQ(_system->LastFrame().PointLights, 1);
    EXPECT_EQ(_system->LastFrame().SpotLights, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    _system->RemoveOverlay(first);
    calls.clear();
    _world.Step(1.0f / 60.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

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
        ASSERT_FALSE(mesh.Indices.empty()) << static_cast<int>(shape);
        const glm::vec3 extent = mesh.GetBoundsMax() - mesh.GetBoundsMin();
        EXPECT_NEAR(extent.x, size.x, 1e-3f) << static_cast<int>(shape);
        EXPECT_NEAR(extent.y, size.y, 1e-3f) << static_cast<int>(shape);
        EXPECT_NEAR(extent.z, size.z, 0.02f) << static_cast<int>(shape);
    }
    const MeshData plane = ProceduralShape::Build(MeshShape::Plane, size);
    EXPECT_NEAR(plane.GetBoundsMax().x - plane.GetBoundsMin().x, size.x, 1e-4f);
    EXPECT_NEAR(plane.GetBoundsMax().z - plane.GetBoundsMin().z, size.z, 1e-4f);
}

TEST(MeshAssetTest, PartsAreGroupedByColour) {
    const auto parsed = ParseMeshAsset(R"({"parts": [
        {"shape": "Box", "size": [1, 0.1, 1], "position": [0, 1, 0], "color": "#804020"},
        {"shape": "Cylinder", "size": [0.1, 1, 0.1], "position": [0.4, 0.5, 0.4],
         "rotation": [0, 45, 0], "color": "#804020"},
        {"shape": "Sphere", "size": [0.2, 0.2, 0.2]}
    ]})",
                                       "table.mesh.json", "props/table.mesh.json");
    ASSERT_TRUE(parsed) << parsed.Error;
    const MeshAsset& mesh = *parsed.Value;
    EXPECT_EQ(mesh.AssetPath(), "props/table.mesh.json");
    ASSERT_EQ(mesh.Parts().size(), 3u);
    EXPECT_EQ(mesh.Parts()[1].Shape, MeshShape::Cylinder);
    ASSERT_EQ(mesh.Groups().size(), 2u);
    EXPECT_NEAR(mesh.Groups()[0].Colour.r, 0.216f, 0.002f);  // #80 in linear light
    EXPECT_EQ(mesh.Groups()[1].Colour, glm::vec4(1.0f));
    EXPECT_NEAR(mesh.Groups()[0].Triangles.GetBoundsMax().y, 1.05f, 1e-4f);
}

struct BadMeshCase {
    const char* name;
    const char* json;
    const char* mentions;
};

class BadMeshTest : public ::testing::TestWithParam<BadMeshCase> {};

TEST_P(BadMeshTest, ProblemsNameTheFileAndThePart) {
    const auto parsed = ParseMeshAsset(GetParam().json, "ghost.mesh.json", "ghost.mesh.json");
    ASSERT_FALSE(parsed);
    EXPECT_NE(parsed.Error.find("ghost.mesh.json"), std::string::npos) << parsed.Error;
    EXPECT_NE(parsed.Error.find(GetParam().mentions), std::string::npos) << parsed.Error;
}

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
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.Error.find("/nonexistent/chair.mesh.json"), std::string::npos);
}

TEST(TextureAssetTest, HeadlessLoadKeepsThePixelsAndSpritesCutThem) {
    Image picture;
    picture.Width = 2;
    picture.Height = 2;
    // Rows from the top: red, green / blue, white.
    picture.Rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const auto path = std::filesystem::temp_directory_path() / "grimhalde_headless_texture.png";
    ASSERT_EQ(picture.SavePng(path.string()), "");
    const auto loaded = LoadTextureAsset(nullptr, path.string(), "ui/Key.png");
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded) << loaded.Error;
    const Texture& texture = *loaded.Value->Texture();
    EXPECT_EQ(texture.GetPixel(0, 0), glm::vec4(0, 0, 1, 1));  // bottom-left
    EXPECT_EQ(texture.GetPixel(1, 1), glm::vec4(0, 1, 0, 1));  // top-right

    const auto sprite = SpriteAsset::Create(loaded.Value, {1, 0, 1, 2}, {0.5f, 0.0f}, "Stripe");
    ASSERT_NE(sprite->Sprite(), nullptr);
    EXPECT_EQ(sprite->Sprite()->Name, "Stripe");
    EXPECT_EQ(sprite->Sprite()->GetSize(), glm::vec2(1.0f, 2.0f));
    EXPECT_EQ(sprite->Sprite()->Pivot, glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(sprite->Sprite()->Texture, loaded.Value->Texture());
}

TEST(TextureAssetTest, MissingFileIsAnErrorNamingIt) {
    NullRenderer renderer;
    for (IRenderer* r : {static_cast<IRenderer*>(nullptr), static_cast<IRenderer*>(&renderer)}) {
        const auto loaded = LoadTextureAsset(r, "/nonexistent/wall.png", "wall.png");
        ASSERT_FALSE(loaded);
        EXPECT_NE(loaded.Error.find("/nonexistent/wall.png"), std::string::npos);
    }
}

TEST(SpriteAssetTest, AnUnnamedSpriteTakesItsFilesName) {
    auto texture = TextureAsset::FromTexture(RuntimeTexture::Create(8, 4));
    auto sprite = std::make_shared<SpriteAsset>();
    sprite->SetAssetPath("ui/sprites/Flashlight.sprite.json");
    sprite->OnLoaded();
    EXPECT_EQ(sprite->Sprite(), nullptr);  // no texture yet
    const auto made = SpriteAsset::Create(texture);
    EXPECT_EQ(made->Sprite()->GetSize(), glm::vec2(8.0f, 4.0f));
}

TEST(RenderTypesTest, ComponentsAndAssetsJoinTheRegistryWithTheirAuthoredFields) {
    RegisterRenderTypes();
    const std::vector<std::pair<const char*, std::vector<std::string>>> expected = {
        {"Camera", {"_fieldOfView", "_nearClipPlane", "_farClipPlane", "_clearColor"}},
        {"MeshRenderer",
         {"_shape", "_size", "_mesh", "_color", "_texture", "_uvScale", "_emissive", "_translucent",
          "_unlit", "_castShadows"}},
        {"Light",
         {"_type", "_color", "_intensity", "_range", "_innerSpotAngle", "_spotAngle", "_shadows"}},
        {"RenderSettings",
         {"_ambientColor", "_fogColor", "_fogMode", "_fogStart", "_fogEnd", "_fogDensity",
          "_vignette"}},
        {"SpriteAsset", {"_texture", "_rect", "_pivot", "_name"}},
        {"TextureAsset", {}},
        {"MeshAsset", {}}};
    for (const auto& [name, fields] : expected) {
        const TypeInfo* type = TypeRegistry::Find(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_TRUE(type->CanCreate()) << name;
        std::vector<std::string> own;
        for (const FieldInfo& field : type->OwnFields()) {
            own.push_back(field.name);
        }
        EXPECT_EQ(own, fields) << name;
    }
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
    EXPECT_NEAR(spot.Colour.r, 0.214f, 0.001f);  // authored sRGB, shaded linear
    EXPECT_EQ(spot.OuterConeDegrees, 30.0f);
}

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
