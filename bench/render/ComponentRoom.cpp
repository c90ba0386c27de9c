/*
 * Builds a furnished bedroom entirely in code and runs it as a world of components, for measuring
 * or viewing what the renderer does with it. The constructor adds the render system first, then
 * gives the world a callback that paints the textures, places shell, furniture and lights, and
 * hangs a swaying flashlight on the camera. If grain is asked for, it also registers an overlay
 * that draws fresh noise over the picture. After that Step advances the world, and the destructor
 * shuts it down. Patterns come from seeded hashes and noise and the sway from game time, so
 * nothing here draws on a random source or a file.
 */
#include "bench/render/ComponentRoom.h"

#include <cmath>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/TilingNoise.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RuntimeTexture.h"
#include "engine/render/TextureAsset.h"

namespace Engine {

namespace {

constexpr float kWidth = 5.0f;
constexpr float kDepth = 6.0f;
constexpr float kHeight = 2.7f;

// Calls paint(x, y, u, v) once per pixel and stores the returned colour as opaque. u and v stop at
// 127/128 rather than 1, so the last column does not duplicate the first when the texture repeats.
template <class Paint>
std::shared_ptr<TextureAsset> MakeTexture(const World& world, Paint paint) {
    const int size = 128;
    auto texture = RuntimeTexture::Create(size, size, &world);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            texture->SetPixel(
                x, y,
                glm::vec4(paint(x, y, static_cast<float>(x) / size, static_cast<float>(y) / size),
                          1.0f));
        }
    }
    texture->Apply();
    return TextureAsset::FromTexture(texture);
}

// Size and position are in the space of the object that will carry the mesh, and the yaw turns the
// part alone, not the whole piece of furniture.
MeshPart Part(MeshShape shape, const glm::vec3& size, const glm::vec3& position,
              float yawDegrees = 0.0f, const Color& color = {}) {
    return {shape, size, position, Math::EulerToQuat({0.0f, yawDegrees, 0.0f}), color};
}

// Joins the parts into one mesh, so that a whole piece of furniture needs one object and one
// renderer. The list is taken by value: callers that pass a named vector keep theirs.
std::shared_ptr<MeshAsset> Combine(std::vector<MeshPart> parts) {
    auto mesh = std::make_shared<MeshAsset>();
    mesh->SetParts(std::move(parts));
    return mesh;
}

// Colors here are authored the way scene files give them: sRGB.
MeshRenderer& Add(World& world, const char* name, const glm::vec3& position,
                  const std::shared_ptr<TextureAsset>& texture, const Color& color = {}) {
    // The world owns the new object; the returned reference is for setting the shape or mesh,
    // which every caller still has to do. A null texture leaves the surface to its colour.
    GameObject& object = world.CreateObject(name);
    object.GetTransform().SetPosition(position);
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetTexture(texture);
    renderer.SetColor(color);
    return renderer;
}

// The position is the centre of the box, not its base, so a box standing on the floor needs y at
// half its height.
MeshRenderer& AddBox(World& world, const char* name, const glm::vec3& position,
                     const glm::vec3& size, const std::shared_ptr<TextureAsset>& texture,
                     const Color& color = {}, const glm::vec2& uvScale = glm::vec2(1.0f)) {
    MeshRenderer& renderer = Add(world, name, position, texture, color);
    renderer.SetShape(MeshShape::Box);
    renderer.SetSize(size);
    renderer.SetUvScale(uvScale);
    return renderer;
}

// Sways the flashlight a little, as a hand would.
class HandSway final : public Component {
    ENGINE_OBJECT(HandSway, Component)
protected:
    // Sets the angles afresh from the game time instead of adding to them, so the sway cannot
    // drift, and any other rotation given to this object is overwritten. Pitch stays within -2.3
    // to -1.1 degrees and yaw within -4.2 to -2.8. The two rates differ, so the path is a
    // wandering loop that takes about 63 seconds to repeat.
    void Update() override {
        const float t = Time::GameTime();
        GetTransform().SetLocalEulerAngles(
            {-1.7f + 0.6f * std::sin(t * 1.7f), -3.5f + 0.7f * std::sin(t * 1.3f), 0.0f});
    }
};

}  // namespace

ComponentRoom::ComponentRoom(IRenderer& renderer, bool grain) {
    _system = &_world.AddSystem<RenderSystem>(renderer);
    _world.CreateScene("Bedroom", -1, [this](World& world, Scene&) {
        const auto wallpaper = MakeTexture(world, [](int x, int y, float u, float v) {
            // Eight whole cosine periods fit across the texture, 16 pixels each, so the stripes
            // meet without a seam where the wallpaper repeats.
            const float stripe = 0.5f + 0.5f * std::cos(u * 6.2831f * 8.0f);
            const float grime = glm::smoothstep(0.45f, 0.75f, TilingFbm(u * 4.0f, v * 4.0f, 4, 11));
            glm::vec3 paper =
                glm::mix(glm::vec3(0.30f, 0.32f, 0.25f), glm::vec3(0.24f, 0.25f, 0.20f), stripe);
            // Full grime leaves 45% of the paper's brightness; the hash then varies single pixels
            // slightly.
            return paper * (1.0f - 0.55f * grime) * (0.9f + 0.1f * CellHash(x, y, 3));
        });
        const auto planks = MakeTexture(world, [](int, int, float u, float v) {
            // Four boards of 32 pixels share the texture. Pixel x = 40 gives u = 0.3125 and board
            // = 1.25, so index is 1 and inBoard 0.25.
            const float board = u * 4.0f;
            const int index = static_cast<int>(board);
            const float inBoard = board - static_cast<float>(index);
            const float grain = TilingFbm(inBoard * 2.0f, v * 16.0f + index * 7.0f, 2, 5);
            // Darkens the seams: at inBoard = 0 the gap is 0 and the colour falls to 0.3 of its
            // value, while in the middle of a board it is 1 and changes nothing.
            const float gap =
                glm::smoothstep(0.0f, 0.03f, inBoard) * glm::smoothstep(1.0f, 0.97f, inBoard);
            // The hash takes only the board's index, so all pixels of one board share a tone and
            // neighbouring boards can differ.
            return glm::vec3(0.20f, 0.12f, 0.07f) * (0.75f + 0.5f * CellHash(index, 0, 9)) *
                   (0.7f + 0.6f * grain) * (0.3f + 0.7f * gap);
        });
        const auto wood = MakeTexture(world, [](int, int, float u, float v) {
            // Nine rings along v, bent by the noise added inside the sine; without it they would
            // be straight bands.
            const float rings =
                0.5f + 0.5f * std::sin((v * 9.0f + TilingFbm(u * 3.0f, v, 3, 21) * 3.0f) * 6.2831f);
            return glm::vec3(0.16f, 0.09f, 0.05f) * (0.75f + 0.4f * rings);
        });
        const auto cloth = MakeTexture(world, [](int x, int y, float u, float v) {
            // Integer division gives each 2x2 block of pixels one hash (6 and 7 both become 3),
            // which makes the weave coarser than single-pixel noise.
            return glm::vec3(0.42f, 0.40f, 0.36f) * (0.85f + 0.15f * CellHash(x / 2, y / 2, 17)) *
                   (1.0f - 0.5f * TilingFbm(u * 3.0f, v * 3.0f, 3, 31));
        });

        GameObject& settingsObject = world.CreateObject("RenderSettings");
        RenderSettings& settings = settingsObject.AddComponent<RenderSettings>();
        settings.SetAmbientColor({0.10f, 0.105f, 0.13f, 1.0f});
        settings.SetFogMode(FogMode::Exponential);
        settings.SetFogColor({0.075f, 0.08f, 0.10f, 1.0f});
        settings.SetFogDensity(0.09f);
        settings.SetVignette(1.0f);

        // The shell: boxes rather than planes so that shadows have backs.
        const float t = 0.1f;
        // Shell boxes are pushed outwards by half their thickness, so their inner faces lie
        // exactly on the room's bounds: the floor's top is at y = 0. The texture scale follows the
        // room's size, here 5 / 1.2, or about 4.2 repeats across.
        AddBox(world, "Floor", {0, -t / 2, 0}, {kWidth, t, kDepth}, planks, {},
               {kWidth / 1.2f, kDepth / 1.6f});
        AddBox(world, "Ceiling", {0, kHeight + t / 2, 0}, {kWidth, t, kDepth}, nullptr,
               {0.51f, 0.5f, 0.48f, 1.0f});
        AddBox(world, "WallFar", {0, kHeight / 2, kDepth / 2 + t / 2}, {kWidth, kHeight, t},
               wallpaper, {}, {2.0f, 1.0f});
        AddBox(world, "WallNear", {0, kHeight / 2, -kDepth / 2 - t / 2}, {kWidth, kHeight, t},
               wallpaper, {}, {2.0f, 1.0f});
        // 2.4 repeats over a depth of 6 and 2.0 over a width of 5 both come to 2.5 units a repeat,
        // so the stripes are equally wide on all four walls.
        AddBox(world, "WallRight", {kWidth / 2 + t / 2, kHeight / 2, 0}, {t, kHeight, kDepth},
               wallpaper, {}, {2.4f, 1.0f});
        AddBox(world, "WallLeft", {-kWidth / 2 - t / 2, kHeight / 2, 0}, {t, kHeight, kDepth},
               wallpaper, {}, {2.4f, 1.0f});
        // There is no opening behind the door: it is a slab with its back on the wall's inner
        // face, standing 0.05 into the room.
        AddBox(world, "Door", {-kWidth / 2 + 0.025f, 1.025f, -1.2f}, {0.05f, 2.05f, 0.9f}, wood,
               {0.85f, 0.85f, 0.85f, 1.0f}, {1.0f, 2.0f});

        // Bed against the right wall, head at the far wall, its blanket hanging over the side.
        const Color linen{0.95f, 0.95f, 0.95f, 1.0f};
        // Heights here are relative to the floor. The base spans 0.21 to 0.39 and the legs reach
        // 0.22, overlapping by 0.01 so that no gap shows.
        std::vector<MeshPart> bed = {Part(MeshShape::Box, {1.5f, 0.18f, 2.1f}, {0, 0.3f, 0}),
                                     Part(MeshShape::Box, {1.5f, 1.05f, 0.08f}, {0, 0.525f, 1.05f}),
                                     Part(MeshShape::Box, {1.5f, 0.6f, 0.08f}, {0, 0.3f, -1.05f})};
        for (const float sx : {-0.7f, 0.7f}) {
            for (const float sz : {-1.0f, 1.0f}) {
                bed.push_back(Part(MeshShape::Cylinder, {0.08f, 0.22f, 0.08f}, {sx, 0.11f, sz}));
            }
        }
        Add(world, "Bed", {1.65f, 0.0f, 1.85f}, wood).SetMesh(Combine(bed));
        // A separate object because the renderer takes one texture and the bedding is cloth, not
        // wood. It shares the bed's origin, so both lists use the same coordinates: the mattress
        // spans 0.39 to 0.59 and rests on the base. Move the two together.
        MeshRenderer& bedding = Add(world, "Bedding", {1.65f, 0.0f, 1.85f}, cloth);
        bedding.SetMesh(Combine(
            {Part(MeshShape::Box, {1.42f, 0.2f, 1.98f}, {0, 0.49f, 0}),
             Part(MeshShape::Box, {1.5f, 0.05f, 1.3f}, {-0.02f, 0.61f, -0.35f}, 0.0f, linen),
             Part(MeshShape::Box, {0.04f, 0.38f, 1.3f}, {-0.76f, 0.44f, -0.35f}, 0.0f, linen),
             Part(MeshShape::Sphere, {0.9f, 0.2f, 0.35f}, {0, 0.66f, 0.72f})}));
        bedding.SetUvScale({2.0f, 2.0f});

        // Wardrobe against the left wall, one door ajar on darkness.
        std::vector<MeshPart> wardrobe = {
            Part(MeshShape::Box, {0.62f, 2.1f, 1.2f}, {0, 1.1f, 0}),
            Part(MeshShape::Box, {0.66f, 0.06f, 1.26f}, {0, 2.18f, 0}),
            Part(MeshShape::Box, {0.02f, 1.9f, 0.57f}, {0.32f, 1.12f, 0.295f}),
            Part(MeshShape::Box, {0.02f, 1.9f, 0.57f}, {0.45f, 1.12f, -0.36f}, -28.0f)};
        for (const float x : {-0.25f, 0.25f}) {
            for (const float z : {-0.55f, 0.55f}) {
                wardrobe.push_back(Part(MeshShape::Box, {0.06f, 0.05f, 0.06f}, {x, 0.025f, z}));
            }
        }
        Add(world, "Wardrobe", {-2.18f, 0.0f, 1.7f}, wood).SetMesh(Combine(wardrobe));

        // Table with a candle stub and a sheet of paper; a chair pulled out.
        const Color candle{0.77f, 0.75f, 0.70f, 1.0f};
        // The top's upper face is at 0.75 + 0.025 = 0.775, and the candle (0.835 - 0.06) and the
        // paper (0.777 - 0.002) both start there. Changing the table's height means changing all
        // of them.
        std::vector<MeshPart> table = {
            Part(MeshShape::Box, {1.2f, 0.05f, 0.75f}, {0, 0.75f, 0}),
            Part(MeshShape::Cylinder, {0.06f, 0.12f, 0.06f}, {0.35f, 0.835f, 0.1f}, 0.0f, candle),
            Part(MeshShape::Box, {0.21f, 0.004f, 0.29f}, {-0.2f, 0.777f, -0.05f}, 17.0f,
                 {0.8f, 0.78f, 0.74f, 1.0f})};
        for (const float sx : {-0.53f, 0.53f}) {
            for (const float sz : {-0.3f, 0.3f}) {
                table.push_back(Part(MeshShape::Box, {0.05f, 0.73f, 0.05f}, {sx, 0.365f, sz}));
            }
        }
        Add(world, "Table", {-0.75f, 0.0f, 0.35f}, wood).SetMesh(Combine(table));
        std::vector<MeshPart> chair = {
            Part(MeshShape::Box, {0.45f, 0.04f, 0.45f}, {0, 0.46f, 0}),
            Part(MeshShape::Box, {0.45f, 0.5f, 0.04f}, {0, 0.72f, -0.21f})};
        for (const float sx : {-0.2f, 0.2f}) {
            for (const float sz : {-0.2f, 0.2f}) {
                chair.push_back(Part(MeshShape::Box, {0.04f, 0.46f, 0.04f}, {sx, 0.23f, sz}));
            }
        }
        MeshRenderer& chairRenderer = Add(world, "Chair", {-0.6f, 0.0f, -0.4f}, wood);
        chairRenderer.SetMesh(Combine(chair));
        // Turns the whole chair, unlike the yaw of a part: the backrest, modelled at negative z,
        // ends up on the table's side.
        chairRenderer.GetTransform().SetEulerAngles({0.0f, 195.0f, 0.0f});

        // Bedside cabinet and the lamp whose warm glow is the only other light.
        const glm::vec3 cabinet(0.95f, 0.0f, 2.62f);
        const Color brass{0.42f, 0.40f, 0.35f, 1.0f};
        MeshRenderer& cabinetRenderer = Add(world, "Cabinet", cabinet, wood);
        cabinetRenderer.SetMesh(Combine(
            {Part(MeshShape::Box, {0.45f, 0.55f, 0.4f}, {0, 0.275f, 0}),
             Part(MeshShape::Cylinder, {0.14f, 0.04f, 0.14f}, {0, 0.57f, 0}, 0.0f, brass),
             Part(MeshShape::Cylinder, {0.024f, 0.25f, 0.024f}, {0, 0.7f, 0}, 0.0f, brass)}));
        MeshRenderer& shade = Add(world, "LampShade", cabinet + glm::vec3(0, 0.9f, 0), nullptr,
                                  {0.73f, 0.63f, 0.48f, 1});
        shade.SetShape(MeshShape::Cylinder);
        shade.SetSize({0.26f, 0.18f, 0.26f});
        shade.SetEmissive({0.58f, 0.4f, 0.22f, 1.0f});
        // The light sits inside the shade, at 0.92 between 0.81 and 0.99, so a shade that cast
        // shadows could block it. The shade's own glow comes from its emissive colour.
        shade.SetCastShadows(false);
        GameObject& lampObject = world.CreateObject("LampLight");
        lampObject.GetTransform().SetPosition(cabinet + glm::vec3(0, 0.92f, 0));
        Light& lamp = lampObject.AddComponent<Light>();
        lamp.SetType(LightType::Point);
        lamp.SetRange(3.2f);
        lamp.SetColor({1.0f, 0.77f, 0.54f, 1.0f});
        lamp.SetIntensity(0.9f);

        // A picture frame over the bed and a rug.
        AddBox(world, "Frame", {1.65f, 1.75f, kDepth / 2 - 0.015f}, {0.55f, 0.7f, 0.03f}, nullptr,
               {0.35f, 0.31f, 0.27f, 1.0f});
        // The picture's back touches the frame's front at 0.03 from the wall, so the two faces do
        // not fight for depth where they are seen; being smaller, it leaves a border of 0.05 all
        // round.
        AddBox(world, "Picture", {1.65f, 1.75f, kDepth / 2 - 0.035f}, {0.45f, 0.6f, 0.01f}, nullptr,
               {0.25f, 0.27f, 0.27f, 1.0f});
        // Raised 0.004 above the floor, since a flat plane at y = 0 would flicker against the
        // floor's top face.
        MeshRenderer& rug =
            Add(world, "Rug", {0.2f, 0.004f, 0.1f}, cloth, {0.54f, 0.29f, 0.27f, 1.0f});
        rug.SetShape(MeshShape::Plane);
        rug.SetSize({1.6f, 0.0f, 1.1f});
        rug.SetUvScale({3.0f, 3.0f});

        // The viewer and the flashlight in his hand, held low and to the right.
        GameObject& eye = world.CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        const glm::vec3 from(0.1f, 1.62f, -2.5f);
        eye.GetTransform().SetPosition(from);
        // The direction is the looked-at point minus the eye, (-0.2, -0.87, 3.9), which is about
        // 12.6 degrees downwards.
        eye.GetTransform().SetRotation(Math::LookRotation(glm::vec3(-0.1f, 0.75f, 1.4f) - from));
        Camera& camera = eye.AddComponent<Camera>();
        camera.SetFieldOfView(62.0f);
        camera.SetFarClipPlane(30.0f);
        camera.SetClearColor({0.05f, 0.06f, 0.07f, 1.0f});
        // A child of the camera, so the light follows the view. HandSway's mean yaw of -3.5
        // degrees turns the beam back from its 0.28 sideways offset, to cross the middle of the
        // view about 4.6 units ahead.
        GameObject& hand = world.CreateObject("Flashlight", &eye.GetTransform());
        hand.GetTransform().SetLocalPosition({0.28f, -0.22f, 0.0f});
        hand.AddComponent<HandSway>();
        Light& flashlight = hand.AddComponent<Light>();
        flashlight.SetType(LightType::Spot);
        flashlight.SetInnerSpotAngle(22.0f);
        flashlight.SetSpotAngle(38.0f);
        flashlight.SetRange(11.0f);
        flashlight.SetColor({1.0f, 0.95f, 0.88f, 1.0f});
        flashlight.SetIntensity(9.0f);
        flashlight.SetShadows(true);
        return true;
    });

    // Film grain, as the game's noise overlay makes it: a fresh 40x40 texture each frame.
    if (!grain) {
        return;
    }
    // The seed lives in the closure and grows with each call, so every frame gets a different
    // pattern while each new room starts the same sequence. The closure keeps this room's address
    // for its world, so the room must stay where it was built.
    _system->AddOverlay([this, seed = 1u](IRenderer& target) mutable {
        auto grain = RuntimeTexture::Create(40, 40, &_world);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                // Darkening only: lifting black would turn the shadows grey.
                grain->SetPixel(
                    x, y, glm::vec4(0.0f, 0.0f, 0.0f, CellHash(x, y, static_cast<int>(seed))));
            }
        }
        ++seed;
        grain->SetFilter(TextureFilter::Nearest);
        grain->Apply();
        const glm::vec2 size(target.GetTargetSize());
        // Keeps the grains the same share of the picture's height: 4 pixels at 720 lines, 6 at
        // 1080. At 1280x720 the source rectangle below is 320x180 texels, so the 40x40 texture has
        // to repeat 8 times across and 4.5 times down.
        const float texel = 4.0f * size.y / 720.0f;
        const Sprite sprite{
            "grain", grain,
            glm::ivec4(0, 0, static_cast<int>(size.x / texel), static_cast<int>(size.y / texel)),
            glm::vec2(0.0f)};
        // The tint's alpha scales the noise, so a grain covers the picture by 22% at the most.
        target.DrawSprite(sprite, glm::vec2(0.0f), size, {1.0f, 1.0f, 1.0f, 0.22f});
    });
}

// The body runs before any member is destroyed, so the world shuts down while everything its
// components and the overlay refer to in this room still exists.
ComponentRoom::~ComponentRoom() {
    _world.Shutdown();
}

void ComponentRoom::Step(float seconds) {
    _world.Step(seconds);
}

}  // namespace Engine
