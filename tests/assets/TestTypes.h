/*
 * Defines the assets and components that the asset tests load, along with the names of the door
 * states. Fields are public so that tests can compare them directly, and their initial values are
 * what remains when a file omits or misspells a field. Counters in the config and the door record
 * the engine's calls.
 */
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Math.h"

// Small classes standing in for the game's: a configuration asset, an event channel, a door
// with every kind of field, and a lamp reached through a contract.
namespace AssetsTest {

enum class DoorState { Closed, Open, Locked };

class TestConfig : public Engine::Asset {
    ENGINE_OBJECT(TestConfig, Engine::Asset)
public:
    static void Reflect(Engine::TypeBuilder<TestConfig>& type);
    // Counts the calls, so a test can tell whether an asset was loaded once or again.
    void OnLoaded() override { ++loadedCalls; }

    float _speed = 2.5f;
    int _count = 3;
    std::string _label = "default";
    bool _loud = false;
    std::vector<float> _steps{0.5f, 1.0f};
    int loadedCalls = 0;
};

class TestChannel : public Engine::Asset {
    ENGINE_OBJECT(TestChannel, Engine::Asset)
};

// Not a component itself, so a handle to it has to be resolved through the component that
// implements it.
class IToggle {
public:
    virtual ~IToggle() = default;
    virtual void Toggle() = 0;
};

class TestLamp : public Engine::Component, public IToggle {
    ENGINE_OBJECT(TestLamp, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<TestLamp>& type);
    void Toggle() override { _on = !_on; }

    float _intensity = 1.0f;
    Engine::Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    // The size is fixed, so a list of any other length is a problem: [1, 2] is refused.
    std::array<int, 3> _pattern{0, 0, 0};
    bool _on = true;
    std::shared_ptr<TestChannel> _channel;
};

class TestDoor : public Engine::Component {
    ENGINE_OBJECT(TestDoor, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<TestDoor>& type);
    void Open() { _state = DoorState::Open; }

    bool _isLocked = true;
    float _openAngle = 90.0f;
    int _hits = 0;
    std::string _label = "door";
    DoorState _state = DoorState::Closed;
    glm::vec3 _hinge{0.0f, 1.0f, 0.0f};
    std::vector<std::string> _lines;
    // Handles refer to things in the scene, while the shared pointers further down keep assets
    // alive together with their other users.
    Engine::Handle<Engine::GameObject> _key;
    Engine::Handle<Engine::Transform> _pivot;
    Engine::Handle<TestLamp> _lamp;
    Engine::Handle<IToggle> _toggle;
    std::vector<Engine::Handle<Engine::GameObject>> _linked;
    std::shared_ptr<TestConfig> _config;
    std::shared_ptr<TestChannel> _opened;

    // What Awake saw: references must be resolved before the first lifecycle step.
    int awakeCalls = 0;
    bool keySetAtAwake = false;

protected:
    void Awake() override {
        ++awakeCalls;
        keySetAtAwake = _key != nullptr;
    }
};

// The pure virtual method means no instance can be made, which is the case the problem tests need.
class AbstractPart : public Engine::Component {
    ENGINE_OBJECT(AbstractPart, Engine::Component)
public:
    virtual void Use() = 0;
};

/// Registers the classes above once.
void RegisterTestTypes();

}  // namespace AssetsTest

// Gives the text form of each state for reading and writing. The order here is also the order in
// the message "expected one of Closed, Open, Locked", and a new state needs an entry to be usable
// in files.
template <>
struct Engine::EnumTraits<AssetsTest::DoorState> {
    static constexpr EnumEntry<AssetsTest::DoorState> entries[] = {
        {AssetsTest::DoorState::Closed, "Closed"},
        {AssetsTest::DoorState::Open, "Open"},
        {AssetsTest::DoorState::Locked, "Locked"}};
};
