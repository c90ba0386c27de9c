#pragma once

#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "tests/render/RenderFixture.h"

namespace Engine {

/// A world with a RenderSystem on the suite's hidden window, a camera and a scene to fill.
class SceneFixture : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked again
        // here. Otherwise Renderer() would dereference a null pointer when there is no display.
        if (IsSkipped()) {
            return;
        }
        _world = std::make_unique<World>();
        _system = &_world->AddSystem<RenderSystem>(Renderer());
        _world->CreateScene("Test");
        _camera = &AddCamera({0.0f, 1.0f, -4.0f}, {0.0f, 1.0f, 0.0f});
        GameObject& settings = _world->CreateObject("RenderSettings");
        settings.AddComponent<RenderSettings>().SetAmbientColor({0.1f, 0.1f, 0.1f, 1.0f});
    }

    void TearDown() override {
        // The world's meshes go before the suite's renderer.
        _world.reset();
        // Runs after a skipped test too, when the renderer may be null. The scale lives in the
        // shared renderer, so a test that lowers it would change the ones after it.
        if (s_renderer) {
            s_renderer->SetRenderScale(1.0f);
        }
    }

    World& TheWorld() { return *_world; }
    RenderSystem& System() { return *_system; }

    // The view direction is target minus position, so the two points must differ.
    Camera& AddCamera(const glm::vec3& position, const glm::vec3& target) {
        GameObject& object = _world->CreateObject("Main Camera");
        object.SetTag("MainCamera");
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetRotation(Math::LookRotation(target - position));
        return object.AddComponent<Camera>();
    }

    // The box is centred on position, so its face towards the default camera lies at z minus half
    // the depth. The world owns the component, and the reference ends with it.
    MeshRenderer& AddBox(const std::string& name, const glm::vec3& position,
                         const glm::vec3& size = glm::vec3(1.0f)) {
        GameObject& object = _world->CreateObject(name);
        object.GetTransform().SetPosition(position);
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetShape(MeshShape::Box);
        renderer.SetSize(size);
        return renderer;
    }

    Light& AddPointLight(const glm::vec3& position, float range, float intensity = 3.0f) {
        GameObject& object = _world->CreateObject("Lamp");
        object.GetTransform().SetPosition(position);
        Light& light = object.AddComponent<Light>();
        light.SetType(LightType::Point);
        light.SetRange(range);
        light.SetIntensity(intensity);
        return light;
    }

    /// A torch as the player holds one, shining along +z: 12 m of reach, intensity 30, a 60 degree
    /// cone around a core of `innerAngle` degrees.
    Light& AddTorch(const glm::vec3& position, float innerAngle) {
        GameObject& torch = _world->CreateObject("Flashlight");
        torch.GetTransform().SetPosition(position);
        Light& spot = torch.AddComponent<Light>();
        spot.SetType(LightType::Spot);
        spot.SetSpotAngle(60.0f);
        spot.SetInnerSpotAngle(innerAngle);
        spot.SetRange(12.0f);
        spot.SetIntensity(30.0f);
        return spot;
    }

    /// Moves the fixture's camera.
    void MoveCamera(const glm::vec3& position, const glm::vec3& target) {
        // PixelOf reads this same camera, so pixel positions worked out before a move no longer
        // fit the frames drawn after it.
        Transform& transform = _camera->GetTransform();
        transform.SetPosition(position);
        transform.SetRotation(Math::LookRotation(target - position));
    }

    /// Steps one frame (which renders) and reads it back.
    Image StepAndRead() {
        _world->Step(1.0f / 60.0f);
        return Renderer().ReadPixels();
    }

    /// Where a world point lands in the read-back image, seen by the fixture's camera.
    glm::ivec2 PixelOf(const glm::vec3& world) const { return ToPixel(_camera->GetView(), world); }

private:
    std::unique_ptr<World> _world;
    // These two point into objects owned by the world and stay null when the test is skipped.
    RenderSystem* _system = nullptr;
    Camera* _camera = nullptr;
};

}  // namespace Engine
