/*
 * Lists the fields and methods of the test classes under the names used in asset files, and
 * registers the classes with the engine. RegisterTestTypes has to run before a file naming one of
 * these types is loaded, or the type is unknown.
 */
#include "tests/assets/TestTypes.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/TypeRegistry.h"

namespace AssetsTest {

// The load counter is left out, so a file that names it would report an unknown field.
void TestConfig::Reflect(Engine::TypeBuilder<TestConfig>& type) {
    type.Field("_speed", &TestConfig::_speed)
        .Field("_count", &TestConfig::_count)
        .Field("_label", &TestConfig::_label)
        .Field("_loud", &TestConfig::_loud)
        .Field("_steps", &TestConfig::_steps);
}

void TestLamp::Reflect(Engine::TypeBuilder<TestLamp>& type) {
    type.Field("_intensity", &TestLamp::_intensity)
        .Field("_color", &TestLamp::_color)
        .Field("_pattern", &TestLamp::_pattern)
        .Field("_on", &TestLamp::_on)
        .Field("_channel", &TestLamp::_channel)
        .Method("Toggle", &TestLamp::Toggle);
}

// The names must match the "fields" keys in the JSON exactly. The awake counters are not listed:
// they record what happened and are not data to load.
void TestDoor::Reflect(Engine::TypeBuilder<TestDoor>& type) {
    type.Field("_isLocked", &TestDoor::_isLocked)
        .Field("_openAngle", &TestDoor::_openAngle)
        .Field("_hits", &TestDoor::_hits)
        .Field("_label", &TestDoor::_label)
        .Field("_state", &TestDoor::_state)
        .Field("_hinge", &TestDoor::_hinge)
        .Field("_lines", &TestDoor::_lines)
        .Field("_key", &TestDoor::_key)
        .Field("_pivot", &TestDoor::_pivot)
        .Field("_lamp", &TestDoor::_lamp)
        .Field("_toggle", &TestDoor::_toggle)
        .Field("_linked", &TestDoor::_linked)
        .Field("_config", &TestDoor::_config)
        .Field("_opened", &TestDoor::_opened)
        .Method("Open", &TestDoor::Open);
}

void RegisterTestTypes() {
    Engine::TypeRegistry::Register<TestConfig>();
    Engine::TypeRegistry::Register<TestChannel>();
    Engine::TypeRegistry::Register<TestLamp>();
    Engine::TypeRegistry::Register<TestDoor>();
    // The abstract class is registered too, so that naming it reports that it cannot be created
    // instead of that it is unknown.
    Engine::TypeRegistry::Register<AbstractPart>();
}

}  // namespace AssetsTest
