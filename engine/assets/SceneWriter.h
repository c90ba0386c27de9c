#pragma once

#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodecs.h"

namespace Engine {

class Scene;

/// Writes a loaded scene back as a scene document: every object with its id (when it has one)
/// and path, name, tag, layer, active flag, local transform, and each component's enabled flag
/// and reflected field values, with references as "#id" or paths. Loading the document gives
/// the same state, and dumping that gives the same document.
///
/// An object that has no id and whose path does not name it alone (a sibling has its name) gets
/// a made-up id "~dN" so that references to it stay exact. References to objects of other
/// scenes cannot be written: they become null, with a warning.
class SceneWriter final : public FieldWriteContext {
public:
    explicit SceneWriter(const Scene& scene);

    static nlohmann::json Dump(const Scene& scene);
    nlohmann::json Write();

    nlohmann::json ObjectReference(const GameObject* object) override;
    nlohmann::json AssetReference(const Asset* asset) override;

private:
    nlohmann::json WriteObject(const GameObject& object);
    std::string PathOf(const GameObject& object) const;
    const GameObject* FindByPath(const std::string& path) const;

    const Scene& _scene;
    std::vector<GameObject*> _roots;
    std::unordered_map<const GameObject*, std::string> _references;
    std::unordered_map<const GameObject*, std::string> _madeUpIds;
    std::unordered_map<const GameObject*, std::string> _paths;
};

}  // namespace Engine
