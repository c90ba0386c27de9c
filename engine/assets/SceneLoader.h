#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetProblem.h"
#include "engine/assets/SceneBuild.h"
#include "engine/core/World.h"

namespace Engine {

class AssetDatabase;

/// Turns scene files and prefabs (JSON under the assets roots) into objects of a world.
///
/// A scene file: {"name": "Mansion", "objects": [object, ...]}. An object:
///     {"id": "door1", "name": "Door", "tag": "Furniture", "layer": "Default" or 3,
///      "active": true, "transform": {"position": [x, y, z], "rotation": [x, y, z] degrees or
///      [x, y, z, w], "scale": [x, y, z]}, "components": [{"type": "Light", "enabled": true,
///      "fields": {"_range": 4}}], "children": [object, ...]}
/// Every key may be left out; fields left out keep the class's construction defaults. "path"
/// (written by dumps) is ignored.
///
/// References in field values: "#door1" (an id), "#door1/Hinge" (below an id), "Hall/Door" (a
/// path from a root object), {"object": "#door1", "component": "Door"} for one component.
///
/// A prefab file holds one object (with its children); an instance in a scene is
///     {"prefab": "prefabs/Door.json", "id": "door1", "overrides": {"name": ..., "tag": ...,
///      "layer": ..., "active": ..., "transform": {...}, "components": {"Door": {"enabled": ...,
///      "fields": {...}}}, "children": {"Hinge/Handle": {overrides...}}},
///      "components": [extra components], "children": [extra objects]}
/// Ids inside a prefab belong to its instance: "#handle" there, "#door1.handle" from the scene.
/// Paths inside a prefab start below its root ("." is the root).
///
/// Every problem is logged as an error naming the file, the object path and the field, and is
/// returned; what could be read is built, what could not is left out. Nothing throws.
class SceneLoader {
public:
    /// `assets` must outlive the loader and every builder it makes.
    explicit SceneLoader(AssetDatabase& assets);

    /// With `inert`, every root object built is left inactive, so no component's game code
    /// runs (validation). Off by default.
    void SetInert(bool inert) { _inert = inert; }

    /// The most objects one scene load or prefab instance may make (SceneBuild's default,
    /// 100,000); beyond it they are refused with a problem naming the file.
    void SetObjectLimit(size_t limit) { _objectLimit = limit; }
    size_t ObjectLimit() const { return _objectLimit; }
    /// One limit for every costly kind of component (SceneBuild::CostlyKinds) instead of each
    /// kind's own; 0 goes back to those. Beyond it they are refused with a problem.
    void SetCostlyComponentLimit(size_t limit) { _costlyComponentLimit = limit; }

    /// Builds the scene file's objects into `scene`. Call it inside a construction batch, as
    /// the core's CreateScene and LoadScene do around a SceneBuilder.
    std::vector<AssetProblem> Build(World& world, Scene& scene, std::string_view scenePath);

    /// A builder for `world.SetSceneList` or `world.CreateScene`; it returns false when the file
    /// had problems (they are logged).
    SceneBuilder MakeBuilder(std::string scenePath) const;

    /// Opens a new scene from the file right away (tools and tests), named after the file.
    Scene& CreateScene(World& world, std::string_view scenePath,
                       std::vector<AssetProblem>* problems = nullptr);

    /// Builds one instance of a prefab under `parent`, or at the root of the active scene, in
    /// its own construction batch: its components awaken once the whole instance exists (or
    /// when an enclosing batch ends). nullptr when nothing could be built.
    GameObject* InstantiatePrefab(World& world, std::string_view prefabPath,
                                  Transform* parent = nullptr,
                                  std::vector<AssetProblem>* problems = nullptr);

private:
    AssetDatabase& _assets;
    bool _inert = false;
    size_t _objectLimit = SceneBuild::DefaultObjectLimit;
    size_t _costlyComponentLimit = 0;
};

}  // namespace Engine
