#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/IFrameSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

namespace Engine {

/// Fills a freshly created scene; returns false (after logging why) when it could not.
using SceneBuilder = std::function<bool(World&, Scene&)>;

struct SceneEntry {
    std::string name;
    SceneBuilder build;
};

/// The running game: its open scenes, their objects and components, the frame loop, time,
/// routines and scheduled calls, and the backends taking part in the frame.
///
/// One frame (Step):
///  1. a scene load requested in an earlier frame completes (old scenes destroyed, the new one
///     built, awakened and reported through SceneLoaded);
///  2. time advances; physics steps of a fixed 0.02 s of scaled time (none at time scale 0),
///     each running FixedUpdate and then the physics backend with its notifications;
///  3. input and interface events; 4. Start of newly enabled components, then Update;
///  5. due scheduled calls and resumed routines; 6. LateUpdate; 7. rendering;
///  8. end-of-frame waits; 9. the deferred destructions.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world being stepped, or the most recently created one.
    static World* Current();

    // Objects.
    /// A new active object at the root of the active scene, or under `parent` (in its scene).
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    GameObject& CreateObjectInScene(std::string name, Scene& scene);
    /// Carried out after the current frame's updates: disable, then destroy, children first.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    /// Moves a root object (with its subtree) into the scene that survives scene loads.
    void DontDestroyOnLoad(GameObject& object);
    /// An active object of that name in any open scene, or nullptr.
    GameObject* FindObjectByName(std::string_view name) const;
    /// The first component that is a T on an active object of any open scene, or nullptr.
    template <class T>
    T* FindFirstComponent() const {
        for (GameObject* object : AllObjects()) {
            if (object->ActiveInHierarchy()) {
                if (T* match = object->GetComponent<T>()) {
                    return match;
                }
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAllComponents(bool includeInactive = false) const {
        std::vector<T*> matches;
        for (GameObject* object : AllObjects()) {
            if (includeInactive || object->ActiveInHierarchy()) {
                for (T* match : object->GetComponents<T>()) {
                    matches.push_back(match);
                }
            }
        }
        return matches;
    }
    /// Every object of every open scene, survivors first, each scene in scene order.
    std::vector<GameObject*> AllObjects() const;

    // Scenes.
    void SetSceneList(std::vector<SceneEntry> scenes);
    const std::vector<SceneEntry>& SceneList() const { return _sceneList; }
    /// Asks for the scene at `buildIndex`; the load completes at the start of the next frame.
    /// In single mode it replaces every open scene but the survivors'.
    void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    bool IsSceneLoadPending() const { return _pendingLoad.has_value(); }
    /// Builds a scene right now (tests and tools): `build` runs inside one construction batch.
    Scene& CreateScene(std::string name, int buildIndex = -1, const SceneBuilder& build = {});
    Scene* ActiveScene() const { return _activeScene; }
    std::vector<Scene*> OpenScenes() const;
    Scene& SurvivorsScene() { return *_survivors; }
    /// Raised after every completed load with the scene and the mode.
    Event<const Scene&, LoadSceneMode> SceneLoaded;

    /// While one lives, components added to new objects wait; when the outermost ends, they
    /// get their creation and enable steps, object by object in the order they were made.
    class ConstructionBatch {
    public:
        explicit ConstructionBatch(World& world);
        ~ConstructionBatch();
        ConstructionBatch(const ConstructionBatch&) = delete;
        ConstructionBatch& operator=(const ConstructionBatch&) = delete;

    private:
        World& _world;
    };

    // The frame.
    /// Runs one frame of `unscaledSeconds` real time (clamped to the clock's maximum).
    void Step(float unscaledSeconds);
    Clock& GetClock() { return _clock; }
    const Clock& GetClock() const { return _clock; }
    Scheduler& GetScheduler() { return _scheduler; }

    /// Runs every component's quit step, then destroys every scene. The world is empty after it.
    void Shutdown();

    /// The application lost or regained the player's attention (window focus, going to the
    /// background and back). A change reaches every enabled component of an active object, once:
    /// telling the state it already has does nothing. The input system calls it in its phase.
    void SetApplicationFocus(bool hasFocus);
    bool ApplicationHasFocus() const { return _applicationHasFocus; }

    // Backends.
    template <class S, class... A>
    S& AddSystem(A&&... args) {
        auto system = std::make_unique<S>(std::forward<A>(args)...);
        S& added = *system;
        _systems.push_back({std::type_index(typeid(S)), std::move(system)});
        return added;
    }
    template <class S>
    S* GetSystem() const {
        for (const auto& entry : _systems) {
            if (entry.type == std::type_index(typeid(S))) {
                return static_cast<S*>(entry.system.get());
            }
        }
        for (const auto& entry : _systems) {
            if (auto* match = dynamic_cast<S*>(entry.system.get())) {
                return match;
            }
        }
        return nullptr;
    }

private:
    friend class GameObject;
    friend class Component;

    class ComponentList {
    public:
        void Add(Component& component, int slot);
        void Remove(Component& component, int slot);
        template <class F>
        void ForEach(int slot, F&& visit);

    private:
        void Compact(int slot);
        std::vector<Component*> _items;
        int _iterating = 0;
        bool _holes = false;
    };

    // Lifecycle steps, with the faults of game code caught and logged at each call.
    void Call(Component& component, void (Component::*step)(), const char* stepName);
    template <class F>
    void CallGuarded(Component& component, const char* stepName, F&& call);
    void OnComponentAttached(Component& component);
    void Activate(Component& component);
    void Deactivate(Component& component);
    void OnObjectActivationChanged(GameObject& object);
    void RunStarts();
    void RunUpdatePass(int slot);
    void ProcessDestructions();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void DestroyScene(Scene& scene);
    void CompletePendingLoad();
    void EndConstruction();
    Scene& NewScene(std::string name, int buildIndex);
    void MoveToScene(GameObject& root, Scene& scene);

    Clock _clock;
    Scheduler _scheduler;
    double _fixedAccumulator = 0.0;
    std::vector<SceneEntry> _sceneList;
    std::vector<std::unique_ptr<Scene>> _scenes;  // the survivors' scene first
    Scene* _survivors = nullptr;
    Scene* _activeScene = nullptr;
    struct PendingLoad {
        int buildIndex;
        LoadSceneMode mode;
    };
    std::optional<PendingLoad> _pendingLoad;

    ComponentList _lists[3];  // Update, FixedUpdate, LateUpdate
    std::vector<Component*> _startQueue;
    std::vector<Handle<GameObject>> _destroyObjects;
    std::vector<Handle<Component>> _destroyComponents;
    int _constructionDepth = 0;
    bool _applicationHasFocus = true;
    std::vector<Handle<Component>> _awaitingConstruction;

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<IFrameSystem> system;
    };
    std::vector<SystemEntry> _systems;
    World* _previousCurrent = nullptr;
};

}  // namespace Engine
