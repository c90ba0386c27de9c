/*
 * Builds a furnished bedroom in code and draws it with a moving flashlight, film grain and a line
 * of text. The constructor paints the textures, then turns boxes, cylinders and other simple
 * shapes into a list of parts, each with an uploaded mesh, a material and a transform. DrawFrame
 * replaces the flashlight in the stored lighting, submits every part in the order it was added and
 * lays the overlay on top. Textures must come before the parts, because materials take their
 * texture pointers while the parts are built.
 */
#include "tools/render_demo/DemoRoom.h"

#include <cmath>
#include <string>

#include <spdlog/spdlog.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/TilingNoise.h"
#include "engine/render/MeshBuilder.h"

namespace Engine {

namespace {

// Sizes are in metres. The room is centred on the origin in x and z with the floor's surface at y
// 0, so the inner wall faces lie at x -2.5 and 2.5 and z -3 and 3.
constexpr float kWidth = 5.0f;   // x
constexpr float kDepth = 6.0f;   // z
constexpr float kHeight = 2.7f;  // y

// The yaw applies first and the move second, so a mesh turns about its own vertical axis and not
// about the room's centre.
glm::mat4 Place(const glm::vec3& position, float yawDegrees = 0.0f) {
    return glm::rotate(glm::translate(glm::mat4(1.0f), position), glm::radians(yawDegrees),
                       glm::vec3(0.0f, 1.0f, 0.0f));
}

glm::mat4 At(const glm::vec3& position) {
    return glm::translate(glm::mat4(1.0f), position);
}

// The common starting look: a weak, broad highlight. Without a texture the surface is a plain
// colour; callers adjust the returned copy for anything special, as the lampshade does.
Material Matte(const glm::vec3& color, std::shared_ptr<Texture> texture = nullptr,
               glm::vec2 uvScale = glm::vec2(1.0f)) {
    Material m;
    m.BaseColor = glm::vec4(color, 1.0f);
    m.BaseTexture = std::move(texture);
    m.UvScale = uvScale;
    m.Specular = 0.08f;
    m.Shininess = 16.0f;
    return m;
}

}  // namespace

// BuildTextures has to run first: until then the texture pointers are null, and the materials made
// by the other two would keep those nulls.
DemoRoom::DemoRoom(IRenderer& renderer) : _renderer(renderer) {
    BuildTextures();
    BuildShell();
    BuildFurniture();
    auto font = _renderer.LoadFont(std::string(GRIMHALDE_ASSETS_DIR) + "/fonts/DejaVuSans.ttf");
    // A missing font is only a warning; DrawOverlay then leaves out the text and the room still
    // draws.
    if (font.Ok()) {
        _font = font.Value();
    } else {
        spdlog::warn("{}", font.Error());
    }

    // The eye stands at 1.62, half a metre from the wall at z -3, and looks slightly down towards
    // +z, where the bed, table and wardrobe are.
    _camera = CameraView::LookAt({0.1f, 1.62f, -2.5f}, {-0.1f, 0.75f, 1.4f}, 62.0f);
    _camera.Near = 0.05f;
    // The room's longest diagonal is about 8.5, so the far plane cuts nothing off.
    _camera.Far = 30.0f;
    _camera.ClearColor = {0.004f, 0.005f, 0.007f, 1.0f};
    _camera.Vignette = 1.0f;

    _lighting.AmbientColor = {0.010f, 0.011f, 0.016f, 1.0f};
    _lighting.FogSettings.Mode = FogMode::Exponential;
    _lighting.FogSettings.Color = {0.006f, 0.007f, 0.010f, 1.0f};
    _lighting.FogSettings.Density = 0.09f;
    PointLight lamp;
    // Same x and z as the bedside cabinet in BuildFurniture, and a height inside the lampshade,
    // which spans 0.81 to 0.99. Move the lamp and the cabinet together.
    lamp.Position = {0.95f, 0.92f, 2.62f};
    lamp.Range = 3.2f;
    lamp.Color = {1.0f, 0.55f, 0.25f, 1.0f};
    lamp.Intensity = 0.9f;
    _lighting.PointLights.push_back(lamp);
}

// Paints all four textures in one pass over the texels. The patterns are computed from fixed
// seeds, so each run paints the same room.
void DemoRoom::BuildTextures() {
    const int size = 128;  // small enough to make at start-up in a few milliseconds
    _wallpaper = _renderer.CreateTexture(size, size);
    _planks = _renderer.CreateTexture(size, size);
    _wood = _renderer.CreateTexture(size, size);
    _cloth = _renderer.CreateTexture(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // u and v stop at 127/128 and never reach 1, which keeps boardIndex below in 0..3.
            const float u = static_cast<float>(x) / size;
            const float v = static_cast<float>(y) / size;
            // Faded striped wallpaper with damp stains.
            const float stripe = 0.5f + 0.5f * std::cos(u * 6.2831f * 8.0f);
            const float stain = TilingFbm(u * 4.0f, v * 4.0f, 4, 11);
            // Noise under 0.45 leaves the paper unstained and over 0.75 counts as a full stain,
            // which takes away 55% of the brightness.
            const float grime = glm::smoothstep(0.45f, 0.75f, stain);
            glm::vec3 paper =
                glm::mix(glm::vec3(0.30f, 0.32f, 0.25f), glm::vec3(0.24f, 0.25f, 0.20f), stripe);
            paper *= 1.0f - 0.55f * grime;
            paper *= 0.9f + 0.1f * CellHash(x, y, 3);
            _wallpaper->SetPixel(x, y, glm::vec4(paper, 1.0f));

            // Floor planks: four boards across, grain along v, dark gaps between.
            const float board = u * 4.0f;
            const int boardIndex = static_cast<int>(board);
            const float inBoard = board - static_cast<float>(boardIndex);
            const float grain = TilingFbm(inBoard * 2.0f, v * 16.0f + boardIndex * 7.0f, 2, 5);
            // The factor is 0 at a board's edge and 1 from 3% inwards. A board is 32 texels wide,
            // so only its first texel, where inBoard is 0, goes dark, and it keeps 30% of its
            // colour.
            const float gap =
                glm::smoothstep(0.0f, 0.03f, inBoard) * glm::smoothstep(1.0f, 0.97f, inBoard);
            // Hashed from the board's number alone, so a board has one tone along its whole
            // length.
            const float tone = 0.75f + 0.5f * CellHash(boardIndex, 0, 9);
            const glm::vec3 plank =
                glm::vec3(0.20f, 0.12f, 0.07f) * tone * (0.7f + 0.6f * grain) * (0.3f + 0.7f * gap);
            _planks->SetPixel(x, y, glm::vec4(plank, 1.0f));

            // Furniture wood: long grain rings.
            const float rings =
                0.5f + 0.5f * std::sin((v * 9.0f + TilingFbm(u * 3.0f, v, 3, 21) * 3.0f) * 6.2831f);
            // With rings between 0 and 1, the brown varies from 75% to 115% of its base.
            _wood->SetPixel(
                x, y, glm::vec4(glm::vec3(0.16f, 0.09f, 0.05f) * (0.75f + 0.4f * rings), 1.0f));

            // Worn cloth for the bed.
            const float weave = 0.85f + 0.15f * CellHash(x / 2, y / 2, 17);
            const float dirt = TilingFbm(u * 3.0f, v * 3.0f, 3, 31);
            _cloth->SetPixel(
                x, y,
                glm::vec4(glm::vec3(0.42f, 0.40f, 0.36f) * weave * (1.0f - 0.5f * dirt), 1.0f));
        }
    }
    // Applied once each, after the last pixel is written.
    for (const auto& t : {_wallpaper, _planks, _wood, _cloth}) {
        t->Apply();
    }
}

// Uploads at once, so the mesh data may be a temporary. One call makes one part with one material
// and one draw, which is why pieces sharing a look are first joined with Append.
void DemoRoom::Add(const MeshData& data, const Material& look, const glm::mat4& model) {
    _parts.push_back({_renderer.UploadMesh(data), look, model});
}

void DemoRoom::BuildShell() {
    const float t = 0.1f;  // wall thickness; boxes rather than planes so shadows have backs
    // Boxes are placed by their centre, so half a thickness down puts the floor's top at y 0. The
    // texture repeats every 1.2 across and 1.6 along; with four boards in it, a board is 0.3 wide.
    Add(MeshBuilder::MakeBox({kWidth, t, kDepth}),
        Matte(glm::vec3(1.0f), _planks, {kWidth / 1.2f, kDepth / 1.6f}), At({0, -t / 2, 0}));
    Add(MeshBuilder::MakeBox({kWidth, t, kDepth}), Matte(glm::vec3(0.22f, 0.21f, 0.19f)),
        At({0, kHeight + t / 2, 0}));
    const Material paper = Matte(glm::vec3(1.0f), _wallpaper, {2.0f, 1.0f});
    // Pushed out by half the thickness, so the inner face sits exactly at the room's edge.
    Add(MeshBuilder::MakeBox({kWidth, kHeight, t}), paper,
        At({0, kHeight / 2, kDepth / 2 + t / 2}));
    Add(MeshBuilder::MakeBox({kWidth, kHeight, t}), paper,
        At({0, kHeight / 2, -kDepth / 2 - t / 2}));
    Material side = paper;
    // Keeps the stripes equally wide on all walls: 5 / 2.0 and 6 / 2.4 both give 2.5 per repeat.
    side.UvScale = {2.4f, 1.0f};
    Add(MeshBuilder::MakeBox({t, kHeight, kDepth}), side, At({kWidth / 2 + t / 2, kHeight / 2, 0}));
    Add(MeshBuilder::MakeBox({t, kHeight, kDepth}), side,
        At({-kWidth / 2 - t / 2, kHeight / 2, 0}));

    // Skirting boards and a door on the left wall.
    MeshData skirting;
    // The boards are 0.03 thick and centred 0.015 from the wall, so their backs touch it. The wall
    // at -z gets none; it is behind the camera.
    skirting.Append(MeshBuilder::MakeBox({kWidth, 0.12f, 0.03f}),
                    At({0, 0.06f, kDepth / 2 - 0.015f}));
    skirting.Append(MeshBuilder::MakeBox({0.03f, 0.12f, kDepth}),
                    At({kWidth / 2 - 0.015f, 0.06f, 0}));
    skirting.Append(MeshBuilder::MakeBox({0.03f, 0.12f, kDepth}),
                    At({-kWidth / 2 + 0.015f, 0.06f, 0}));
    Add(skirting, Matte(glm::vec3(0.35f, 0.33f, 0.30f)));
    MeshData door;
    // The door is 0.05 thick against the skirting's 0.03, so it covers the board running behind
    // it.
    door.Append(MeshBuilder::MakeBox({0.05f, 2.05f, 0.9f}),
                At({-kWidth / 2 + 0.025f, 1.025f, -1.2f}));
    door.Append(MeshBuilder::MakeSphere(0.035f, 12, 8), At({-kWidth / 2 + 0.08f, 1.0f, -0.85f}));
    Add(door, Matte(glm::vec3(0.7f), _wood, {1.0f, 2.0f}));
}

// Each piece has a floor point as its base, and its parts are offsets from that, so changing the
// base moves the whole piece. Heights are centres: surface below plus half the part's own height.
void DemoRoom::BuildFurniture() {
    const Material wood = Matte(glm::vec3(1.0f), _wood);
    const Material cloth = Matte(glm::vec3(1.0f), _cloth, {2.0f, 2.0f});

    // Bed against the right wall, head at the far wall.
    const glm::vec3 bed(1.65f, 0.0f, 1.85f);
    MeshData frame;
    frame.Append(MeshBuilder::MakeBox({1.5f, 0.18f, 2.1f}), At(bed + glm::vec3(0, 0.3f, 0)));
    frame.Append(MeshBuilder::MakeBox({1.5f, 1.05f, 0.08f}), At(bed + glm::vec3(0, 0.525f, 1.05f)));
    frame.Append(MeshBuilder::MakeBox({1.5f, 0.6f, 0.08f}), At(bed + glm::vec3(0, 0.3f, -1.05f)));
    for (const float sx : {-0.7f, 0.7f}) {
        for (const float sz : {-1.0f, 1.0f}) {
            // The legs reach 0.22 and the frame's underside is at 0.21, so they overlap slightly
            // and leave no gap.
            frame.Append(MeshBuilder::MakeCylinder(0.04f, 0.22f, 10),
                         At(bed + glm::vec3(sx, 0.11f, sz)));
        }
    }
    Add(frame, wood);
    MeshData bedding;
    // The frame's top is at 0.39, and half of 0.2 more gives the mattress centre of 0.49.
    bedding.Append(MeshBuilder::MakeBox({1.42f, 0.2f, 1.98f}), At(bed + glm::vec3(0, 0.49f, 0.0f)));
    // The turn about z lays the capsule on its side across the bed. Its lowest point is 0.57 and
    // the mattress top 0.59, so the pillow sinks in a little.
    bedding.Append(
        MeshBuilder::MakeCapsule(0.11f, 0.9f, 14, 5),
        glm::rotate(At(bed + glm::vec3(0, 0.68f, 0.78f)), glm::radians(90.0f), glm::vec3(0, 0, 1)));
    // A rumpled blanket hanging over the side, as if someone just left.
    bedding.Append(MeshBuilder::MakeBox({1.5f, 0.05f, 1.3f}),
                   glm::rotate(At(bed + glm::vec3(-0.02f, 0.61f, -0.35f)), glm::radians(3.0f),
                               glm::vec3(0, 0, 1)));
    // The hanging part spans 0.25 to 0.63 in height, which overlaps the blanket's tilted edge at
    // about 0.57 and hides the joint.
    bedding.Append(MeshBuilder::MakeBox({0.04f, 0.38f, 1.3f}),
                   At(bed + glm::vec3(-0.76f, 0.44f, -0.35f)));
    Add(bedding, cloth);

    // Wardrobe against the left wall, doors facing the room.
    const glm::vec3 wardrobe(-2.18f, 0.0f, 1.7f);
    MeshData body;
    // The body starts at 0.05, the height of the feet added below.
    body.Append(MeshBuilder::MakeBox({0.62f, 2.1f, 1.2f}), At(wardrobe + glm::vec3(0, 1.1f, 0)));
    body.Append(MeshBuilder::MakeBox({0.66f, 0.06f, 1.26f}), At(wardrobe + glm::vec3(0, 2.18f, 0)));
    body.Append(MeshBuilder::MakeBox({0.02f, 1.9f, 0.57f}),
                At(wardrobe + glm::vec3(0.32f, 1.12f, 0.295f)));
    // The second door stands ajar: the gap is darkness.
    body.Append(MeshBuilder::MakeBox({0.02f, 1.9f, 0.57f}),
                Place(wardrobe + glm::vec3(0.45f, 1.12f, -0.36f), -28.0f));
    for (const float z : {0.05f, -0.05f}) {
        body.Append(MeshBuilder::MakeCylinder(0.012f, 0.14f, 8),
                    At(wardrobe + glm::vec3(0.35f, 1.1f, z)));
    }
    for (const float x : {-0.25f, 0.25f}) {
        for (const float z : {-0.55f, 0.55f}) {
            body.Append(MeshBuilder::MakeBox({0.06f, 0.05f, 0.06f}),
                        At(wardrobe + glm::vec3(x, 0.025f, z)));
        }
    }
    Add(body, wood);

    // Table with a chair pulled out.
    const glm::vec3 table(-0.75f, 0.0f, 0.35f);
    MeshData tableMesh;
    tableMesh.Append(MeshBuilder::MakeBox({1.2f, 0.05f, 0.75f}),
                     At(table + glm::vec3(0, 0.75f, 0)));
    for (const float sx : {-0.53f, 0.53f}) {
        for (const float sz : {-0.3f, 0.3f}) {
            // The legs end at 0.73, just inside the top, whose underside is at 0.725.
            tableMesh.Append(MeshBuilder::MakeBox({0.05f, 0.73f, 0.05f}),
                             At(table + glm::vec3(sx, 0.365f, sz)));
        }
    }
    Add(tableMesh, wood);
    MeshData chair;
    // Built around the origin, unlike the table, because the whole chair is turned when it is
    // added.
    chair.Append(MeshBuilder::MakeBox({0.45f, 0.04f, 0.45f}), At({0, 0.46f, 0}));
    chair.Append(MeshBuilder::MakeBox({0.45f, 0.5f, 0.04f}), At({0, 0.72f, -0.21f}));
    for (const float sx : {-0.2f, 0.2f}) {
        for (const float sz : {-0.2f, 0.2f}) {
            chair.Append(MeshBuilder::MakeBox({0.04f, 0.46f, 0.04f}), At({sx, 0.23f, sz}));
        }
    }
    Add(chair, wood, Place(table + glm::vec3(0.15f, 0.0f, -0.75f), 195.0f));

    // Things on the table: a candle stub and a sheet of paper.
    Add(MeshBuilder::MakeCylinder(0.03f, 0.12f, 12), Matte(glm::vec3(0.55f, 0.52f, 0.45f)),
        At(table + glm::vec3(0.35f, 0.835f, 0.1f)));
    // The table's surface is at 0.775; half the sheet's 0.004 thickness more gives 0.777.
    Add(MeshBuilder::MakeBox({0.21f, 0.004f, 0.29f}), Matte(glm::vec3(0.6f, 0.58f, 0.52f)),
        Place(table + glm::vec3(-0.2f, 0.777f, -0.05f), 17.0f));

    // Bedside cabinet with the lamp whose warm glow is the only other light.
    const glm::vec3 cabinet(0.95f, 0.0f, 2.62f);
    Add(MeshBuilder::MakeBox({0.45f, 0.55f, 0.4f}), wood, At(cabinet + glm::vec3(0, 0.275f, 0)));
    // The lamp is stacked from the cabinet's top at 0.55: the foot ends at 0.59, the stem runs
    // from 0.575 to 0.825 and the shade begins at 0.81, so neighbouring parts overlap or touch.
    Add(MeshBuilder::MakeCylinder(0.07f, 0.04f, 16), Matte(glm::vec3(0.15f, 0.13f, 0.1f)),
        At(cabinet + glm::vec3(0, 0.57f, 0)));
    Add(MeshBuilder::MakeCylinder(0.012f, 0.25f, 8), Matte(glm::vec3(0.15f, 0.13f, 0.1f)),
        At(cabinet + glm::vec3(0, 0.7f, 0)));
    Material shade = Matte(glm::vec3(0.5f, 0.35f, 0.2f));
    shade.EmissiveColor = {0.30f, 0.13f, 0.04f, 1.0f};
    // The lamp's point light sits inside the shade, which would otherwise stand in its way as a
    // shadow caster.
    shade.CastsShadows = false;
    Add(MeshBuilder::MakeCylinder(0.13f, 0.18f, 20), shade, At(cabinet + glm::vec3(0, 0.9f, 0)));

    // A picture frame over the bed and a rug on the floor.
    Add(MeshBuilder::MakeBox({0.55f, 0.7f, 0.03f}), Matte(glm::vec3(0.1f, 0.08f, 0.06f)),
        At({1.65f, 1.75f, kDepth / 2 - 0.015f}));
    // Its back at z 2.97 meets the front of the frame, so the picture lies on the frame and not
    // inside it.
    Add(MeshBuilder::MakeBox({0.45f, 0.6f, 0.01f}), Matte(glm::vec3(0.05f, 0.06f, 0.06f)),
        At({1.65f, 1.75f, kDepth / 2 - 0.035f}));
    // Raised 0.004 because a plane level with the floor would flicker against it.
    Add(MeshBuilder::MakePlane({1.6f, 1.1f}), Matte(glm::vec3(0.25f, 0.07f, 0.06f), _cloth, {3, 3}),
        At({0.2f, 0.004f, 0.1f}));
}

// Only the sway and the text's fade follow `seconds`; the grain changes with each call, so two
// calls with the same time differ in their grain.
void DemoRoom::DrawFrame(float seconds) {
    // The flashlight is held low and to the right, so shadows fall visibly to the left of things;
    // a slow sway keeps it from looking mounted.
    const float sway = 0.012f * std::sin(seconds * 1.3f);
    SpotLight flashlight;
    flashlight.Position = _camera.Position + _camera.GetRight() * 0.28f - _camera.GetUp() * 0.22f;
    // Aimed back towards the view's centre line: starting 0.28 to the side and closing by 0.06 per
    // unit forward, the beam crosses it sideways about 4.7 ahead. The sway moves that between
    // about 3.9 and 5.8.
    flashlight.Direction = glm::normalize(
        _camera.GetForward() + _camera.GetRight() * (sway - 0.06f) + _camera.GetUp() * 0.03f);
    flashlight.InnerConeDegrees = 22.0f;
    flashlight.OuterConeDegrees = 38.0f;
    flashlight.Range = 11.0f;
    flashlight.Color = {1.0f, 0.9f, 0.75f, 1.0f};
    flashlight.Intensity = 9.0f;
    // Assigned, not appended, so the list holds one flashlight however many frames are drawn. The
    // lamp set in the constructor stays.
    _lighting.SpotLights = {flashlight};

    _renderer.BeginFrame(_camera);
    _renderer.SetLighting(_lighting);
    for (const Part& part : _parts) {
        _renderer.SubmitMesh(part.MeshRef, part.Look, part.Model);
    }
    // Drawn after the room, so the grain and the text lie over it.
    DrawOverlay(seconds);
    _renderer.EndFrame();
}

void DemoRoom::DrawOverlay(float seconds) {
    const glm::vec2 size(_renderer.GetTargetSize());

    // Film grain: a fresh 40x40 texture each frame, released when the next one replaces it.
    auto grain = _renderer.CreateTexture(40, 40);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            // The seed goes up by one per frame, so the pattern changes each time.
            const float n = CellHash(x, y, static_cast<int>(_noiseSeed));
            // Darkening only: lifting black would turn the shadows grey.
            grain->SetPixel(x, y, glm::vec4(0.0f, 0.0f, 0.0f, n));
        }
    }
    ++_noiseSeed;
    // Keeps the grains as hard squares when they are enlarged.
    grain->SetFilter(TextureFilter::Nearest);
    grain->Apply();
    // One quad over the whole screen; the rectangle repeats the texture a few pixels per texel.
    const float texel = 4.0f * size.y / 720.0f;
    // At 1280x720 a texel covers 4 pixels, so 320x180 texels are asked for and the 40-texel
    // pattern repeats 8 times across. At 1920x1080 a texel covers 6 pixels and the count is the
    // same, so the grain looks equally coarse.
    const glm::ivec4 tiles(0, 0, static_cast<int>(size.x / texel),
                           static_cast<int>(size.y / texel));
    const Sprite grainSprite{"grain", grain, tiles, {0.0f, 0.0f}};
    _renderer.DrawSprite(grainSprite, {0.0f, 0.0f}, size, {1.0f, 1.0f, 1.0f, 0.22f});

    if (_font) {
        TextStyle style;
        // Scaled by the target's height, as the grain is: 22 pixels at 720 lines become 33 at
        // 1080.
        style.SizePixels = 22.0f * size.y / 720.0f;
        style.Align = TextAlign::Centre;
        // Opacity drifts between 0.3 and 0.7 about every 9 seconds, so the line never vanishes.
        const float fade = 0.5f + 0.2f * std::sin(seconds * 0.7f);
        style.Color = {0.45f, 0.42f, 0.38f, fade};
        _renderer.DrawText(*_font, "Something moved under the bed.",
                           {0.5f * size.x, 0.09f * size.y}, style);
    }
}

}  // namespace Engine
