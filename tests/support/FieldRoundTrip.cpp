/*
 * Finds serialized fields that lose their value on the way through JSON, without knowing the
 * fields by name. Two fresh objects of a type are made; each field is written from the first, read
 * into the second and written again, and the two JSON values are compared. The contexts at the top
 * stand in for a real scene or asset store: one turns references into text, the other collects
 * errors and resolves nothing. The registry check at the end runs this over a list of type names.
 */
#include "tests/support/FieldRoundTrip.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace GrimhaldeTest {
namespace {

/// A fresh object has no references to other objects; assets it holds are named by address.
class NamingContext final : public Engine::FieldWriteContext {
public:
    // A null reference becomes a JSON null, which the comparison below skips. The same holds for
    // assets, whose address as text tells one from another only while they live.
    nlohmann::json ObjectReference(const Engine::GameObject* object) override {
        return object == nullptr ? nlohmann::json() : nlohmann::json(object->Name());
    }
    nlohmann::json AssetReference(const Engine::Asset* asset) override {
        return asset == nullptr
                   ? nlohmann::json()
                   : nlohmann::json(std::to_string(reinterpret_cast<std::uintptr_t>(asset)));
    }
};

// Gathers error texts for the report. References to objects are dropped and no asset is ever
// loaded, so a field is read from its JSON alone.
class CollectingContext final : public Engine::FieldReadContext {
public:
    void Error(const std::string& message) override { Errors += message + "; "; }
    void DeferObjectReference(const nlohmann::json&,
                              std::function<void(Engine::GameObject*)>) override {}
    std::shared_ptr<Engine::Asset> LoadAsset(const std::string&, const Engine::TypeInfo&) override {
        return nullptr;
    }
    std::string Errors;
};

/// A fresh object of `type`, kept alive by `keep` (assets) or by `world` (components).
Engine::EngineObject* Fresh(Engine::World& world, const Engine::TypeInfo& type,
                            std::shared_ptr<Engine::Asset>& keep) {
    if (type.GetKind() == Engine::TypeInfo::Kind::Asset) {
        // The caller's `keep` owns the asset; the raw pointer returned is good only as long as
        // that is.
        keep = type.CreateAsset();
        return keep.get();
    }
    Engine::GameObject& object = world.CreateObject("FieldRoundTrip " + type.Name());
    // Has to come before the component is added: on an active object the addition could start its
    // lifecycle.
    object.SetActive(false);
    return object.AddComponentOfType(type);
}

}  // namespace

std::vector<std::string> FieldsThatDoNotComeBack(Engine::World& world,
                                                 const Engine::TypeInfo& type) {
    std::shared_ptr<Engine::Asset> keepFirst;
    std::shared_ptr<Engine::Asset> keepSecond;
    Engine::EngineObject* first = Fresh(world, type, keepFirst);
    Engine::EngineObject* second = Fresh(world, type, keepSecond);
    // Checked before any field is touched, since the loop goes through both pointers without
    // looking again.
    if (first == nullptr || second == nullptr) {
        return {type.Name() + ": cannot be made"};
    }
    std::vector<std::string> problems;
    NamingContext naming;
    for (const Engine::FieldInfo* field : type.AllFields()) {
        const nlohmann::json written = field->write(*first, naming);
        if (written.is_null()) {
            continue;  // an empty reference: nothing to read back
        }
        // A new context for each field, so that a report holds only that field's errors.
        CollectingContext reading;
        if (!field->read(*second, written, reading)) {
            problems.push_back(field->name + ": " + written.dump() + " is not read back (" +
                               reading.Errors + ")");
            continue;
        }
        // Catches a reading that succeeds but changes the value: 0.5 read into a whole number
        // would be reported as "0.5 comes back as 0".
        const nlohmann::json again = field->write(*second, naming);
        if (again != written) {
            problems.push_back(field->name + ": " + written.dump() + " comes back as " +
                               again.dump());
        }
    }
    return problems;
}

std::vector<std::string> ProblemsOfRegisteredTypes(Engine::World& world,
                                                   std::initializer_list<const char*> names) {
    std::vector<std::string> problems;
    for (const char* name : names) {
        // Unknown names and types that cannot be created are reported here and the loop goes on,
        // so one call lists the problems of all names.
        const Engine::TypeInfo* type = Engine::TypeRegistry::Find(name);
        if (type == nullptr) {
            problems.push_back(std::string(name) + ": not registered");
        } else if (!type->CanCreate()) {
            problems.push_back(std::string(name) + ": cannot be made");
        } else {
            for (const std::string& problem : FieldsThatDoNotComeBack(world, *type)) {
                // Puts the type before the field, as in "Door.angle: 0.5 comes back as 0".
                problems.push_back(std::string(name) + "." + problem);
            }
        }
    }
    return problems;
}

}  // namespace GrimhaldeTest
