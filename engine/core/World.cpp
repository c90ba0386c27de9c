/*
 * Drives game objects through their life: creation, Awake, OnEnable, Start, the per-frame steps,
 * OnDisable and OnDestroy. Step fixes the frame's order, and the other methods feed queues and
 * lists that it drains at set points, so a callback can create, disable or destroy things without
 * breaking the pass that called it. Scenes own objects and objects own components; the update
 * lists and start queue hold raw pointers, which must be withdrawn before a component is freed.
 * Components store their own positions in those containers, so container and stored index must
 * change together.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <spdlog/spdlog.h>

namespace Engine {
namespace {

// Worlds nest: the constructor, Step and Shutdown each replace this pointer and remember what it
// held before, so that it can be put back.
World* currentWorld = nullptr;

// The values index _lists, a component's _listIndex and the step names in RunUpdatePass, and
// Deactivate loops over 0 to 2. Keep all of these aligned when adding a slot.
enum ListSlot { UpdateSlot = 0, FixedUpdateSlot = 1, LateUpdateSlot = 2 };

// Post-order walk: children before their parent.
void CollectChildrenFirst(GameObject& object, std::vector<GameObject*>& out) {
    for (Transform* child : object.GetTransform().Children()) {
        CollectChildrenFirst(child->GetGameObject(), out);
    }
    out.push_back(&object);
}

// Recursive pre-order walk into a plain vector. Callers work from that copy, so callbacks may
// rearrange the hierarchy without disturbing their loops.
void CollectParentsFirst(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object.GetTransform().Children()) {
        CollectParentsFirst(child->GetGameObject(), out);
    }
}

}  // namespace

// ComponentList: removal during a pass leaves a hole that is swept once no pass runs.

void World::ComponentList::Add(Component& component, int slot) {
    // A non-negative index means the component is already listed, so adding it twice has no effect
    // and it is visited once per pass.
    if (component._listIndex[slot] >= 0) {
        return;
    }
    // Sweeping is allowed only between passes. During one it would shift items under the running
    // loop and make it skip some.
    if (_iterating == 0 && _holes) {
        Compact(slot);
    }
    component._listIndex[slot] = static_cast<int>(_items.size());
    _items.push_back(&component);
}

// Constant time, because the component knows its own position. Removing one that is not in the
// list does nothing, which lets Deactivate call this for each slot without checking.
void World::ComponentList::Remove(Component& component, int slot) {
    const int index = component._listIndex[slot];
    if (index < 0) {
        return;
    }
    // Leave a hole; the next pass sweeps them all at once, so tearing down a big scene stays
    // linear.
    component._listIndex[slot] = -1;
    _items[static_cast<size_t>(index)] = nullptr;
    _holes = true;
}

template <class F>
void World::ComponentList::ForEach(int slot, F&& visit) {
    // A nested pass over the same list must not compact it, since the outer loop still relies on
    // its positions.
    if (_iterating == 0 && _holes) {
        Compact(slot);
    }
    ++_iterating;
    // The count is taken before the first visit, so components added during the pass wait for the
    // next one. Items are read by index because such an addition may reallocate the vector.
    const size_t count = _items.size();
    for (size_t i = 0; i < count; ++i) {
        if (Component* component = _items[i]) {
            visit(*component);
        }
    }
    --_iterating;
}

// Closes the holes in order and rewrites the stored positions. With [A, null, C], C moves from
// index 2 to 1 and its _listIndex must follow, or a later Remove would clear the wrong entry.
void World::ComponentList::Compact(int slot) {
    _items.erase(std::remove(_items.begin(), _items.end(), nullptr), _items.end());
    for (size_t i = 0; i < _items.size(); ++i) {
        _items[i]->_listIndex[slot] = static_cast<int>(i);
    }
    _holes = false;
}

// The survivors' scene is made first and so sits at the front of _scenes. AllObjects therefore
// lists its objects first, and Shutdown, working from the back, destroys it last.
World::World() : _previousCurrent(currentWorld) {
    currentWorld = this;
    _survivors = &NewScene("DontDestroyOnLoad", -1);
}

// Components go before the systems, so their OnDisable and OnDestroy steps can still reach the
// backends. The previous world is restored only if this one is still current; a world made later
// keeps its place.
World::~World() {
    Shutdown();
    _systems.clear();
    if (currentWorld == this) {
        currentWorld = _previousCurrent;
    }
}

World* World::Current() {
    return currentWorld;
}

Scene& World::NewScene(std::string name, int buildIndex) {
    _scenes.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    return *_scenes.back();
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    Scene* scene = parent != nullptr ? &parent->GetGameObject().GetScene() : _activeScene;
    // With neither a parent nor an active scene, an "Untitled" scene is opened and made active, so
    // later parentless objects join it instead of opening more.
    if (scene == nullptr) {
        scene = &NewScene("Untitled", -1);
        _activeScene = scene;
    }
    GameObject& object = CreateObjectInScene(std::move(name), *scene);
    if (parent != nullptr) {
        object.GetTransform().SetParent(parent, false);
    }
    return object;
}

GameObject& World::CreateObjectInScene(std::string name, Scene& scene) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, scene, std::move(name)));
    // The reference stays valid after the move below, because only the owning pointer changes
    // hands and the object itself stays put.
    GameObject& created = *object;
    scene._objects.push_back(std::move(object));
    created.Attach(std::make_unique<Transform>());
    return created;
}

// A std::exception ends only the failing step: it is logged and the caller goes on, so one faulty
// component does not stop the pass. The state flags set before the call stay set, so a failed
// Awake or Start is not retried.
template <class F>
void World::CallGuarded(Component& component, const char* stepName, F&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        spdlog::error("{}.{} on '{}' failed: {}", component.GetType().Name(), stepName,
                      component.Name(), error.what());
    }
}

void World::Call(Component& component, void (Component::*step)(), const char* stepName) {
    CallGuarded(component, stepName, [&] { (component.*step)(); });
}

void World::SetApplicationFocus(bool hasFocus) {
    if (hasFocus == _applicationHasFocus) {
        return;
    }
    // Stored before anyone is told, so handlers that query the focus see the new state and a
    // repeated call with the same value returns at once.
    _applicationHasFocus = hasFocus;
    // Handles: a handler may destroy, disable or add components while the others wait.
    std::vector<Handle<Component>> told;
    for (GameObject* object : AllObjects()) {
        for (const auto& component : object->_components) {
            if (component->_lifecycleEnabled) {
                told.emplace_back(component.get());
            }
        }
    }
    for (const Handle<Component>& handle : told) {
        Component* component = handle.Get();
        if (component != nullptr && component->_lifecycleEnabled && !component->_destroyed) {
            CallGuarded(*component, "OnApplicationFocus",
                        [&] { component->OnApplicationFocus(hasFocus); });
        }
    }
}

// Inside a construction batch the component only queues, so its Awake can find the whole scene
// built. On an inactive object nothing happens yet; OnObjectActivationChanged activates it later.
void World::OnComponentAttached(Component& component) {
    if (_constructionDepth > 0) {
        _awaitingConstruction.emplace_back(&component);
        return;
    }
    if (component.GetGameObject().ActiveInHierarchy()) {
        Activate(component);
    }
}

// Brings a component as far as its state permits. Awake runs once, on the first activation, even
// if the component is disabled; the rest needs it enabled on an active object.
void World::Activate(Component& component) {
    if (component._destroyed) {
        return;
    }
    if (!component._awakened) {
        component._awakened = true;
        Call(component, &Component::Awake, "Awake");
    }
    // Checked after Awake, which may have disabled the component, deactivated its object or
    // already caused it to be enabled through a nested call.
    if (!component._enabled || component._lifecycleEnabled || component._destroyed ||
        !component.GetGameObject().ActiveInHierarchy()) {
        return;
    }
    // The flag, lists and start queue are settled before OnEnable runs. If OnEnable disables the
    // component again, Deactivate then finds everything in place to undo.
    component._lifecycleEnabled = true;
    if (component._hasUpdate) {
        _lists[UpdateSlot].Add(component, UpdateSlot);
    }
    if (component._hasFixedUpdate) {
        _lists[FixedUpdateSlot].Add(component, FixedUpdateSlot);
    }
    if (component._hasLateUpdate) {
        _lists[LateUpdateSlot].Add(component, LateUpdateSlot);
    }
    // Start happens once in a lifetime. A component disabled and enabled again before its Start
    // still holds its queue place, so it is not queued twice.
    if (!component._started && component._startIndex < 0) {
        component._startIndex = static_cast<int>(_startQueue.size());
        _startQueue.push_back(&component);
    }
    Call(component, &Component::OnEnable, "OnEnable");
}

// Leaves any start queue entry alone; RunStarts passes over it until the component is enabled
// again. Clearing the flag first makes a nested call from OnDisable return at once.
void World::Deactivate(Component& component) {
    if (!component._lifecycleEnabled) {
        return;
    }
    component._lifecycleEnabled = false;
    for (int slot = 0; slot < 3; ++slot) {
        _lists[slot].Remove(component, slot);
    }
    Call(component, &Component::OnDisable, "OnDisable");
}

void World::OnObjectActivationChanged(GameObject& root) {
    // Settle every flag of the subtree first, so that callbacks see the final state.
    std::vector<GameObject*> subtree;
    // Parents must come first, because each object's new flag is computed from its parent's
    // already updated one. If a root turns active but its child has _activeSelf false, the child
    // and everything below it stay inactive.
    CollectParentsFirst(root, subtree);
    std::vector<GameObject*> changed;
    for (GameObject* object : subtree) {
        const Transform* parent = object->GetTransform().Parent();
        const bool parentActive = parent == nullptr || parent->GetGameObject()._activeInHierarchy;
        const bool active = object->_activeSelf && parentActive;
        if (active != object->_activeInHierarchy) {
            object->_activeInHierarchy = active;
            changed.push_back(object);
        }
    }
    for (GameObject* object : changed) {
        // Read again here, since a callback for an earlier object may have flipped this one in the
        // meantime.
        const bool active = object->_activeInHierarchy;
        // Index loop: a callback may add components to this object.
        for (size_t i = 0; i < object->_components.size(); ++i) {
            Component& component = *object->_components[i];
            if (active) {
                if (_constructionDepth > 0 && !component._awakened) {
                    continue;  // the batch awakens it when it ends
                }
                Activate(component);
            } else {
                Deactivate(component);
            }
        }
        // Deactivating an object calls StopAllOf but not CancelInvokes, whereas destruction calls
        // both. Deactivate does neither by itself.
        if (!active) {
            for (const auto& component : object->_components) {
                _scheduler.StopAllOf(component->Id());
            }
        }
    }
}

// Starts each queued component that is enabled and keeps the others for a later call.
void World::RunStarts() {
    // Starting may enable further components; they start in this same pass.
    for (size_t i = 0; i < _startQueue.size(); ++i) {
        Component* component = _startQueue[i];
        if (component == nullptr) {
            continue;
        }
        if (!component->_lifecycleEnabled) {
            continue;  // disabled again before it started: it stays in line for later
        }
        // The component leaves the queue and counts as started before Start runs, so disabling and
        // enabling itself there cannot queue it again.
        _startQueue[i] = nullptr;
        component->_startIndex = -1;
        component->_started = true;
        Call(*component, &Component::Start, "Start");
    }
    // Keep those that were disabled before starting.
    std::vector<Component*> waiting;
    for (Component* component : _startQueue) {
        if (component != nullptr) {
            waiting.push_back(component);
        }
    }
    // By now each entry is null and its component's index is -1, so clearing leaves no stored
    // position behind.
    if (waiting.empty()) {
        _startQueue.clear();
        return;
    }
    _startQueue = std::move(waiting);
    // The survivors have moved up and need new indices. From [A, B, C] with only B started, [A, C]
    // remains and C goes from 2 to 1; destruction uses that index to blank its entry.
    for (size_t i = 0; i < _startQueue.size(); ++i) {
        _startQueue[i]->_startIndex = static_cast<int>(i);
    }
}

void World::RunUpdatePass(int slot) {
    void (Component::*step)() = slot == UpdateSlot        ? &Component::Update
                                : slot == FixedUpdateSlot ? &Component::FixedUpdate
                                                          : &Component::LateUpdate;
    static constexpr const char* names[] = {"Update", "FixedUpdate", "LateUpdate"};
    _lists[slot].ForEach(slot, [&](Component& component) {
        // Listed but not yet started components are passed over. One enabled during Update joins
        // the LateUpdate list at once, yet gets no LateUpdate this frame, as Start runs only in
        // the next.
        if (!component._started) {
            return;
        }
        // Cleared before each call, so a set flag afterwards can only come from this call.
        component._calledDefault = false;
        Call(component, step, names[slot]);
        // Clearing the has-flag as well as leaving the list matters: without it, the next Activate
        // would add the component again. Removing mid-pass is fine, as it only leaves a hole.
        if (component._calledDefault) {
            // The class does not override this step: stop visiting it.
            (slot == UpdateSlot        ? component._hasUpdate
             : slot == FixedUpdateSlot ? component._hasFixedUpdate
                                       : component._hasLateUpdate) = false;
            _lists[slot].Remove(component, slot);
        }
    });
}

void World::Step(float unscaledSeconds) {
    World* previous = currentWorld;
    currentWorld = this;

    // The load completes before the first RunStarts, so the new scene's components get Start ahead
    // of their first FixedUpdate. These Starts still see the previous frame's clock values,
    // because time advances afterwards.
    _scheduler.BeginFrame();
    CompletePendingLoad();
    RunStarts();

    Clock& clock = _clock;
    // NaN and infinite input count as 0, negative input is raised to 0, and long frames are cut to
    // the maximum. With a maximum of 0.1, a 0.25 s hitch advances time by 0.1 s.
    const float frame = std::isfinite(unscaledSeconds)
                            ? std::clamp(unscaledSeconds, 0.0f, clock.maximumDeltaTime)
                            : 0.0f;
    clock.unscaledDeltaTime = frame;
    clock.deltaTime = frame * clock.timeScale;
    clock.unscaledTime += frame;
    clock.time += clock.deltaTime;
    _scheduler.SetGameTime(clock.time);

    _fixedAccumulator += clock.deltaTime;
    const double step = clock.fixedDeltaTime;
    // Time left over carries to later frames. With a step of 0.02, a frame of 0.05 runs two steps
    // and keeps 0.01; another 0.05 makes 0.06 and runs three. The 1e-9 stops rounding error from
    // delaying a step that is due. The time scale is tested each round, so a FixedUpdate that sets
    // it to 0 ends the loop.
    while (clock.timeScale > 0.0f && _fixedAccumulator + 1e-9 >= step) {
        _fixedAccumulator -= step;
        clock.fixedTime += step;
        clock.inFixedStep = true;
        const float frameDelta = clock.deltaTime;
        // Code that reads deltaTime during a fixed step gets the fixed length; the frame's own
        // value is put back afterwards for Update.
        clock.deltaTime = clock.fixedDeltaTime;
        RunUpdatePass(FixedUpdateSlot);
        for (auto& entry : _systems) {
            entry.system->OnFixedStep(clock.fixedDeltaTime);
        }
        clock.deltaTime = frameDelta;
        clock.inFixedStep = false;
    }

    for (auto& entry : _systems) {
        entry.system->OnInput();
    }
    // Second round of starts, for components enabled by the fixed steps or input handlers, so that
    // they take part in this frame's Update.
    RunStarts();
    RunUpdatePass(UpdateSlot);
    _scheduler.RunRoutinePhase();
    RunUpdatePass(LateUpdateSlot);
    for (auto& entry : _systems) {
        entry.system->OnRender();
    }
    _scheduler.RunEndOfFramePhase();
    // Destruction waits until here, so objects and components destroyed by callbacks earlier in
    // the frame stay allocated while passes and raw pointers still use them.
    ProcessDestructions();
    for (auto& entry : _systems) {
        entry.system->OnFrameEnd();
    }
    ++clock.frameCount;
    currentWorld = previous != nullptr ? previous : this;
}

// Only marks and queues. From now on AllObjects omits the object itself, though its children stay
// listed until the destruction is carried out.
void World::Destroy(GameObject& object) {
    if (object._destroyPending) {
        return;
    }
    object._destroyPending = true;
    _destroyObjects.emplace_back(&object);
}

void World::Destroy(Component& component) {
    // The transform carries the parent and child links that the subtree walks depend on, so it
    // lives as long as its object.
    if (&component == &component.GetGameObject().GetTransform()) {
        spdlog::error("the transform of '{}' cannot be removed; destroy the object instead",
                      component.Name());
        return;
    }
    if (component._destroyPending) {
        return;
    }
    component._destroyPending = true;
    _destroyComponents.emplace_back(&component);
}

void World::ProcessDestructions() {
    // Destruction steps may destroy further things; they go in this same pass.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        // Each round takes the queues over by swapping, so requests made by callbacks land in the
        // emptied members and never disturb the loops. Handles cover overlaps: if a parent and its
        // child are both queued, freeing the parent empties the child's handle.
        std::vector<Handle<Component>> components;
        components.swap(_destroyComponents);
        for (const Handle<Component>& handle : components) {
            if (Component* component = handle.Get()) {
                DestroyComponentNow(*component);
            }
        }
        std::vector<Handle<GameObject>> objects;
        objects.swap(_destroyObjects);
        for (const Handle<GameObject>& handle : objects) {
            if (GameObject* object = handle.Get()) {
                DestroyNow(*object);
            }
        }
    }
}

// Withdraws the component from all that points at it and then frees it. OnDisable comes before
// OnDestroy, and OnDestroy runs only if Awake did.
void World::DestroyComponentNow(Component& component) {
    Deactivate(component);
    if (component._awakened && !component._destroyed) {
        component._destroyed = true;
        Call(component, &Component::OnDestroy, "OnDestroy");
    }
    component._destroyed = true;
    _scheduler.StopAllOf(component.Id());
    _scheduler.CancelInvokes(component.Id(), {});
    // It may still be waiting for its Start. Blanking the entry keeps the other indices valid and
    // stops RunStarts from touching freed memory.
    if (component._startIndex >= 0) {
        _startQueue[static_cast<size_t>(component._startIndex)] = nullptr;
        component._startIndex = -1;
    }
    auto& owned = component.GetGameObject()._components;
    const auto it = std::find_if(owned.begin(), owned.end(),
                                 [&](const auto& c) { return c.get() == &component; });
    if (it != owned.end()) {
        owned.erase(it);  // frees it: every handle to it now reads empty
    }
}

// Works in stages: run the final steps children first, detach the root, take the subtree out of
// the scene lists, then free it. Nothing in the subtree is freed during the steps, so an OnDestroy
// can still reach its siblings and parents.
void World::DestroyNow(GameObject& root) {
    std::vector<GameObject*> subtree;
    CollectChildrenFirst(root, subtree);
    std::vector<Handle<GameObject>> handles(subtree.begin(), subtree.end());
    for (GameObject* object : subtree) {
        object->_destroyPending = true;
        // All of the object's components are disabled before the first OnDestroy. Both loops use
        // indices because a callback may add components.
        for (size_t i = 0; i < object->_components.size(); ++i) {
            Deactivate(*object->_components[i]);
        }
        for (size_t i = 0; i < object->_components.size(); ++i) {
            Component& component = *object->_components[i];
            if (component._awakened && !component._destroyed) {
                component._destroyed = true;
                Call(component, &Component::OnDestroy, "OnDestroy");
            }
            component._destroyed = true;
        }
        for (const auto& component : object->_components) {
            _scheduler.StopAllOf(component->Id());
            _scheduler.CancelInvokes(component->Id(), {});
            if (component->_startIndex >= 0) {
                _startQueue[static_cast<size_t>(component->_startIndex)] = nullptr;
                component->_startIndex = -1;
            }
        }
    }
    // The walk puts the root last. Only its link to an outside parent needs cutting, since the
    // links inside the subtree vanish with it.
    if (GameObject* survivor = handles.back().Get()) {
        Transform& transform = survivor->GetTransform();
        if (Transform* parent = transform.Parent()) {
            auto& siblings = parent->_children;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), &transform),
                           siblings.end());
            transform._parent = nullptr;
            transform.Touch();
        }
    }
    // One pass over each scene's list takes the subtree out (a search per object made large
    // subtrees quadratic); the objects are then freed children first, as they were collected.
    std::unordered_map<const GameObject*, size_t> places;
    std::vector<Scene*> scenes;
    for (size_t i = 0; i < handles.size(); ++i) {
        if (GameObject* object = handles[i].Get()) {
            places.emplace(object, i);
            if (std::find(scenes.begin(), scenes.end(), object->_scene) == scenes.end()) {
                scenes.push_back(object->_scene);
            }
        }
    }
    std::vector<std::unique_ptr<GameObject>> doomed(handles.size());
    for (Scene* scene : scenes) {
        auto& objects = scene->_objects;
        size_t kept = 0;
        // Compacts in place and keeps the order of what stays. For objects [R, X, C] and subtree
        // [C, R], R goes to doomed[1], X moves to index 0 and C goes to doomed[0]; the list
        // shrinks to one.
        for (size_t i = 0; i < objects.size(); ++i) {
            const auto place = places.find(objects[i].get());
            if (place != places.end()) {
                doomed[place->second] = std::move(objects[i]);
            } else {
                if (kept != i) {
                    objects[kept] = std::move(objects[i]);
                }
                ++kept;
            }
        }
        objects.resize(kept);
    }
    for (std::unique_ptr<GameObject>& object : doomed) {
        object.reset();
    }
}

void World::DestroyScene(Scene& scene) {
    for (GameObject* root : scene.RootObjects()) {
        Handle<GameObject> handle(root);
        if (handle) {
            DestroyNow(*root);
        }
    }
    const auto it = std::find_if(_scenes.begin(), _scenes.end(),
                                 [&](const auto& s) { return s.get() == &scene; });
    // Cleared before the scene is freed, so that CreateObject does not use a dangling pointer; it
    // opens a new scene if none has become active.
    if (_activeScene == &scene) {
        _activeScene = nullptr;
    }
    if (it != _scenes.end()) {
        _scenes.erase(it);
    }
}

void World::DontDestroyOnLoad(GameObject& object) {
    Transform& root = object.GetTransform().Root();
    if (&root != &object.GetTransform()) {
        spdlog::warn("only root objects survive scene loads; '{}' is moved with its root '{}'",
                     object.Name(), root.Name());
    }
    // The whole tree moves from its root, so parent and children stay in one scene and share its
    // lifetime.
    MoveToScene(root.GetGameObject(), *_survivors);
}

// Transfers ownership only: addresses stay the same and no lifecycle steps run. The early return
// keeps source and target lists distinct, since pushing into the list that `it` points into could
// invalidate it.
void World::MoveToScene(GameObject& root, Scene& scene) {
    if (root._scene == &scene) {
        return;
    }
    std::vector<GameObject*> subtree;
    CollectParentsFirst(root, subtree);
    for (GameObject* object : subtree) {
        auto& from = object->_scene->_objects;
        const auto it = std::find_if(from.begin(), from.end(),
                                     [&](const auto& o) { return o.get() == object; });
        scene._objects.push_back(std::move(*it));
        from.erase(it);
        object->_scene = &scene;
    }
}

// Returns the first match in AllObjects order, so with duplicate names a surviving object wins.
// Each call builds the full list, so its cost grows with the world.
GameObject* World::FindObjectByName(std::string_view name) const {
    for (GameObject* object : AllObjects()) {
        if (object->ActiveInHierarchy() && object->Name() == name) {
            return object;
        }
    }
    return nullptr;
}

// Returns a copy, so callers may run callbacks that create objects while looping over it.
std::vector<GameObject*> World::AllObjects() const {
    std::vector<GameObject*> all;
    for (const auto& scene : _scenes) {
        for (const auto& object : scene->_objects) {
            if (!object->_destroyPending) {
                all.push_back(object.get());
            }
        }
    }
    return all;
}

// A copy as well, which lets CompletePendingLoad erase scenes while it walks the result.
std::vector<Scene*> World::OpenScenes() const {
    std::vector<Scene*> open;
    for (const auto& scene : _scenes) {
        if (scene.get() != _survivors) {
            open.push_back(scene.get());
        }
    }
    return open;
}

void World::SetSceneList(std::vector<SceneEntry> scenes) {
    _sceneList = std::move(scenes);
}

void World::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= _sceneList.size()) {
        spdlog::error("there is no scene with build index {} (the scene list has {})", buildIndex,
                      _sceneList.size());
        return;
    }
    // There is a single pending slot, so a second request before the load completes replaces the
    // first.
    _pendingLoad = PendingLoad{buildIndex, mode};
}

void World::CompletePendingLoad() {
    if (!_pendingLoad) {
        return;
    }
    // Copied and cleared first, so a LoadScene call made while the old scene is torn down or the
    // new one is built is kept for the next frame.
    const PendingLoad load = *_pendingLoad;
    _pendingLoad.reset();
    if (load.mode == LoadSceneMode::Single) {
        for (Scene* scene : OpenScenes()) {
            DestroyScene(*scene);
        }
        // Flushes what the teardown callbacks queued, so those objects are gone before the new
        // scene is built.
        ProcessDestructions();
    }
    const SceneEntry& entry = _sceneList[static_cast<size_t>(load.buildIndex)];
    Scene& scene = CreateScene(entry.name, load.buildIndex, entry.build);
    // CreateScene has ended its batch by now, so listeners find active components awakened and
    // enabled. Unless RunStarts was called meanwhile, their Start is still to come.
    SceneLoaded.Publish(scene, load.mode);
}

Scene& World::CreateScene(std::string name, int buildIndex, const SceneBuilder& build) {
    Scene& scene = NewScene(std::move(name), buildIndex);
    // Made active before building, so parentless objects made by the builder land in this scene.
    _activeScene = &scene;
    {
        // The inner block ends the batch before the scene is returned. A builder that fails or
        // throws a std::exception still leaves its partial scene open, and what it made is
        // activated.
        ConstructionBatch batch(*this);
        if (build) {
            try {
                if (!build(*this, scene)) {
                    spdlog::error("scene '{}' could not be built completely", scene.Name());
                }
            } catch (const std::exception& error) {
                spdlog::error("building scene '{}' failed: {}", scene.Name(), error.what());
            }
        }
    }
    return scene;
}

World::ConstructionBatch::ConstructionBatch(World& world) : _world(world) {
    ++_world._constructionDepth;
}

World::ConstructionBatch::~ConstructionBatch() {
    // Batches nest by depth: at 2, the inner end drops it to 1 and activates nothing; only the
    // outer end, reaching 0, releases the waiting components.
    if (--_world._constructionDepth == 0) {
        _world.EndConstruction();
    }
}

void World::EndConstruction() {
    std::vector<Handle<Component>> waiting;
    // The depth is already 0, so components added by these Awakes activate immediately instead of
    // queueing. Those on inactive objects are dropped here and awaken when their object becomes
    // active.
    waiting.swap(_awaitingConstruction);
    for (const Handle<Component>& handle : waiting) {
        Component* component = handle.Get();
        if (component != nullptr && component->GetGameObject().ActiveInHierarchy()) {
            Activate(*component);
        }
    }
}

void World::Shutdown() {
    World* previous = currentWorld;
    currentWorld = this;
    for (GameObject* object : AllObjects()) {
        for (size_t i = 0; i < object->_components.size(); ++i) {
            Component& component = *object->_components[i];
            // Reaches disabled components too, as long as they were awakened.
            if (component._awakened && !component._destroyed) {
                Call(component, &Component::OnApplicationQuit, "OnApplicationQuit");
            }
        }
    }
    _pendingLoad.reset();
    // Loops until no scene is left instead of walking a copy, because an OnDestroy that creates an
    // object may open another scene.
    while (!_scenes.empty()) {
        Scene* last = _scenes.back().get();
        if (last == _survivors) {
            _survivors = nullptr;
        }
        DestroyScene(*last);
    }
    _destroyObjects.clear();
    _destroyComponents.clear();
    _scheduler.Clear();
    // A fresh survivors' scene keeps SurvivorsScene and DontDestroyOnLoad usable afterwards. The
    // destructor's own call then finds just this empty scene.
    _survivors = &NewScene("DontDestroyOnLoad", -1);
    currentWorld = previous;
}

}  // namespace Engine
