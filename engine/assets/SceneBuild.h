#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ProblemLog.h"
#include "engine/assets/SceneDocument.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/World.h"

namespace Engine {

class AssetDatabase;

/// One load of a scene document or a prefab into a world (SceneLoader is the public face).
/// Objects and components are made and their fields read first; references by id or path wait
/// until every object of their scope exists, then resolve.
///
/// Scopes: the scene is one; each prefab instance opens its own, so ids inside a prefab file
/// ("#handle") mean that instance's objects. Its objects' ids become "<instance id>.<id>"
/// ("door1.handle"), which the enclosing scene may name. Paths in a prefab file are relative
/// to the prefab's root ("." is the root itself); paths in a scene start at a root object.
/// A prefab's own references resolve before the instance's overrides are applied, and the
/// overrides resolve in the enclosing scope.
class SceneBuild final : public FieldReadContext {
public:
    /// `anonymousPrefix` starts the ids given to prefab instances that have none of their own.
    /// At most `objectLimit` objects are made; the rest are refused with one problem.
    /// At most so many components of each costly kind are made (CostlyKinds, or
    /// `costlyLimit` for every kind when it is not 0), the same way.
    SceneBuild(AssetDatabase& assets, World& world, ProblemLog& problems,
               std::string anonymousPrefix = "~", size_t objectLimit = DefaultObjectLimit,
               size_t costlyLimit = 0);

    /// Prefabs that instance each other can multiply a small file into millions of objects;
    /// no scene of the game comes near this many.
    static constexpr size_t DefaultObjectLimit = 100000;
    /// The components whose number makes a load slow and large beyond its object count, with
    /// the most of each one load may make: every collider joins the physics broadphase, and
    /// every body pairs with each collider it touches (co-located ones, the worst case, make
    /// bodies x colliders contact pairs at the first step); lights and sound sources cost in
    /// every frame. The game's scenes hold about a hundred colliders, two bodies, two dozen
    /// lights and forty sound sources. A base class counts every class derived from it; kinds
    /// not registered in this program have no limit.
    struct CostlyKind {
        const char* baseName;
        size_t limit;
    };
    static const std::vector<CostlyKind>& CostlyKinds();

    /// Builds the objects of a scene document ({"name": ..., "objects": [...]}) into `scene`.
    void BuildScene(const SceneDocument& document, const std::string& file, Scene& scene);
    /// Builds one instance of the prefab at `prefabPath` under `parent`, or at the root of
    /// `scene`; nullptr (reported) when nothing could be built.
    GameObject* BuildPrefab(const std::string& prefabPath, Transform* parent, Scene& scene);

    void Error(const std::string& message) override;
    void DeferObjectReference(const nlohmann::json& reference,
                              std::function<void(GameObject*)> assign) override;
    std::shared_ptr<Asset> LoadAsset(const std::string& path, const TypeInfo& type) override;

private:
    struct Location {
        std::string file;
        std::string object;
        std::string field;
    };
    struct Pending {
        nlohmann::json reference;
        std::function<void(GameObject*)> assign;
        Location where;
        const EngineObject* owner;
        const FieldInfo* field;
    };
    struct Scope {
        std::string file;
        std::string idPrefix;
        bool relativeToRoot = false;
        GameObject* root = nullptr;
        std::vector<GameObject*> roots;
        std::vector<Pending> pending;
        std::unordered_set<const EngineObject*> readComponents;
    };
    struct IdEntry {
        GameObject* object;
        std::string path;
    };

    /// False (reported once) when the object limit is reached; otherwise counts one object.
    bool TakeObjectFromLimit();
    GameObject* BuildObject(SceneDocument::Value desc, Transform* parent, Scene& scene,
                            Scope& scope, const std::string& parentPath);
    GameObject* BuildInstance(SceneDocument::Value desc, Transform* parent, Scene& scene,
                              Scope& scope, const std::string& parentPath);
    void ApplyOverrides(GameObject& object, SceneDocument::Value overrides, Scope& scope,
                        const std::string& path);
    void ReadTag(GameObject& object, SceneDocument::Value value);
    void ReadLayer(GameObject& object, SceneDocument::Value value);
    void ReadActive(GameObject& object, SceneDocument::Value value);
    void ReadTransform(Transform& transform, SceneDocument::Value value);
    void ReadComponent(GameObject& object, SceneDocument::Value desc, Scope& scope);
    void ReadComponentBody(Component& component, SceneDocument::Value body, Scope& scope,
                           bool allowType);
    void ReadFields(Component& component, SceneDocument::Value fields, Scope& scope);
    std::string RegisterId(GameObject& object, SceneDocument::Value id, Scope& scope,
                           const std::string& path);
    void ResolveScope(Scope& scope);
    GameObject* Resolve(const nlohmann::json& reference, const Scope& scope, std::string& why);
    void Enter(Scope& scope, const std::string& objectPath);
    void Report(const std::string& field, const std::string& message);

    AssetDatabase& _assets;
    World& _world;
    ProblemLog& _problems;
    std::string _anonymousPrefix;
    int _anonymousCount = 0;
    Scope* _scope = nullptr;
    Location _where;
    const EngineObject* _readingOwner = nullptr;
    const FieldInfo* _readingField = nullptr;
    std::unordered_map<std::string, IdEntry> _ids;
    std::string _idKey;  // reused by every lookup of an id
    const Scope* _rootIndexScope = nullptr;
    std::vector<GameObject*> _rootIndex;  // the scope's roots sorted by name
    std::vector<std::string> _prefabStack;
    /// False (reported once per kind) when `type` is of a costly kind whose limit is reached;
    /// otherwise counts one component of its kind.
    bool TakeComponentFromLimit(const TypeInfo& type);

    struct CostlyCount {
        const TypeInfo* base;
        size_t limit;
        size_t made = 0;
    };

    size_t _objectLimit;
    size_t _objectsMade = 0;
    std::vector<CostlyCount> _costly;
};

}  // namespace Engine
