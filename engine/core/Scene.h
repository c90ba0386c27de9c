#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

/// One open scene: it owns its objects, kept in scene order (a parent before its children).
class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();

    const std::string& Name() const { return _name; }
    /// Position in the scene list; -1 for scenes made in code and for the survivors' scene.
    int BuildIndex() const { return _buildIndex; }
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return _objects; }
    std::vector<GameObject*> RootObjects() const;
    /// An object by a path of names from a root ("Player/Camera"), active or not; nullptr if none.
    GameObject* FindByPath(std::string_view path) const;

private:
    friend class World;
    friend class GameObject;

    std::string _name;
    int _buildIndex;
    std::vector<std::unique_ptr<GameObject>> _objects;
};

}  // namespace Engine
