/*
 * Looks up a scene's objects: the roots are those in the flat list whose transform has no parent,
 * and path searches start from them.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace Engine {

Scene::Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}

// Defaulted here because deleting the objects needs GameObject's full definition.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : _objects) {
        if (object->GetTransform().Parent() == nullptr) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

GameObject* Scene::FindByPath(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (GameObject* root : RootObjects()) {
        if (root->Name() != head) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return root;
        }
        // For "Player/Camera" this searches "Camera" under "Player"; if that fails, a later root
        // of the same name is tried.
        if (Transform* found = root->GetTransform().Find(path.substr(slash + 1))) {
            return &found->GetGameObject();
        }
    }
    return nullptr;
}

}  // namespace Engine
