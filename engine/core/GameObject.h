#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineObject.h"
#include "engine/core/Transform.h"

namespace Engine {

class Scene;
class World;

/// The layers the engine itself knows of; queries skip `IgnoreRaycast` by default.
namespace Layers {
inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int UI = 5;
inline constexpr int Count = 32;
/// "Default", "Ignore Raycast", "UI" or a number; -1 when unknown.
int FromName(std::string_view name);
}  // namespace Layers

/// A scene object: a name, a tag, a layer, an active flag, a transform, child objects (through
/// the transform) and components in the order they were added. Scenes own their objects;
/// everything else holds a Handle<GameObject>.
class GameObject final : public EngineObject {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override { return StaticType(); }
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Activation and deactivation take effect at once, down the whole subtree: enable and
    /// disable steps run before this returns, and deactivation ends the subtree's routines.
    void SetActive(bool active);

    Transform& GetTransform() const { return *_transform; }
    Scene& GetScene() const { return *_scene; }
    World& GetWorld() const { return *_world; }
    bool IsDestroyPending() const { return _destroyPending; }

    template <class T>
    T& AddComponent() {
        auto component = std::make_unique<T>();
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    /// Adds a component of a registered class; nullptr if the class cannot be created.
    Component* AddComponentOfType(const TypeInfo& type);

    /// The first component that is a T (a class or a contract it implements), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get());
                match != nullptr && !component->_destroyed) {
                return match;
            }
        }
        return nullptr;
    }
    /// Every component that is a T, in the order they were added. Like GetComponent, it skips
    /// components already marked for destruction (they go at the end of the frame).
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> matches;
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get());
                match != nullptr && !component->_destroyed) {
                matches.push_back(match);
            }
        }
        return matches;
    }
    /// This object first, then its descendants depth first; inactive ones only if asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (const Transform* child : _transform->Children()) {
            if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> matches;
        CollectInChildren<T>(matches, includeInactive);
        return matches;
    }
    /// The first component whose class is `type` or derives from it.
    Component* GetComponentOfType(const TypeInfo& type) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class World;
    friend class Scene;
    friend class Transform;

    GameObject(World& world, Scene& scene, std::string name);
    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    template <class T>
    void CollectInChildren(std::vector<T*>& matches, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) {
            return;
        }
        for (T* match : GetComponents<T>()) {
            matches.push_back(match);
        }
        for (const Transform* child : _transform->Children()) {
            child->GetGameObject().CollectInChildren<T>(matches, includeInactive);
        }
    }

    World* _world;
    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = Layers::Default;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyPending = false;
    std::vector<std::unique_ptr<Component>> _components;
    Transform* _transform = nullptr;
};

}  // namespace Engine
