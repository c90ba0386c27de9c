/*
 * Implements the scene object: it owns its components, keeps a pointer to its transform and tells
 * the World when a component is attached or its activation or parent changes. Components enter
 * through Attach, which links them to the object before the World hears of them. The Component
 * accessors that forward to the object are defined here as well.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <charconv>

#include "engine/core/World.h"

namespace Engine {

int Layers::FromName(std::string_view name) {
    if (name == "Default") {
        return Default;
    }
    if (name == "Ignore Raycast" || name == "IgnoreRaycast") {
        return IgnoreRaycast;
    }
    if (name == "UI") {
        return UI;
    }
    int layer = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), layer);
    // The whole text must be a number from 0 to Count - 1: "5x" stops early and an empty name does
    // not parse, so both give -1.
    if (error != std::errc{} || end != name.data() + name.size() || layer < 0 || layer >= Count) {
        return -1;
    }
    return layer;
}

const TypeInfo& GameObject::StaticType() {
    static const TypeInfo type("GameObject", nullptr, TypeInfo::Kind::Object);
    return type;
}

GameObject::GameObject(World& world, Scene& scene, std::string name)
    : _world(&world), _scene(&scene), _name(std::move(name)) {}

GameObject::~GameObject() {
    // The transform is one of the owned components and still exists here, because members are
    // destroyed after this body. Its links are cut in both directions so that neither parent nor
    // children keep a pointer to it.
    if (_transform != nullptr && _transform->_parent != nullptr) {
        auto& siblings = _transform->_parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), _transform), siblings.end());
    }
    for (Transform* child :
         _transform != nullptr ? _transform->_children : std::vector<Transform*>{}) {
        child->_parent = nullptr;
        child->Touch();
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->_gameObject = this;
    Component& attached = *component;
    _components.push_back(std::move(component));
    // The first component attached must be a Transform, as the cast is unchecked.
    if (_transform == nullptr) {
        _transform = static_cast<Transform*>(&attached);
    }
    // Comes last, so the World sees a component that is already listed and can reach its object.
    _world->OnComponentAttached(attached);
}

Component* GameObject::AddComponentOfType(const TypeInfo& type) {
    std::unique_ptr<Component> component = type.CreateComponent();
    if (component == nullptr) {
        return nullptr;
    }
    Component* added = component.get();
    Attach(std::move(component));
    return added;
}

Component* GameObject::GetComponentOfType(const TypeInfo& type) const {
    for (const auto& component : _components) {
        // Destroyed components can still be in the list and are passed over.
        if (component->GetType().IsA(type) && !component->_destroyed) {
            return component.get();
        }
    }
    return nullptr;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    _world->OnObjectActivationChanged(*this);
}

void GameObject::OnParentChanged() {
    const Transform* parent = _transform->Parent();
    // The scene is changed before activation is reevaluated. An object without a parent stays in
    // its present scene.
    if (parent != nullptr && parent->GetGameObject()._scene != _scene) {
        _world->MoveToScene(*this, *parent->GetGameObject()._scene);
    }
    _world->OnObjectActivationChanged(*this);
}

// This and the accessors below follow the object pointer unchecked, so they cannot be used in a
// component's constructor, before Attach has set it.
const std::string& Component::Name() const {
    return _gameObject->Name();
}
bool Component::CompareTag(std::string_view tag) const {
    return _gameObject->CompareTag(tag);
}
Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}
World& Component::GetWorld() const {
    return _gameObject->GetWorld();
}

}  // namespace Engine
