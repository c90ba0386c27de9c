#pragma once

#include <string>
#include <string_view>

namespace Engine {

class GameObject;
class Scene;

/// The stable ids that scene files give objects ("door1"; "door1.handle" for an object inside
/// the prefab instance "door1"). Kept beside the objects rather than in them; an id reads as
/// empty once its object is gone.
namespace ObjectIds {

void Assign(const GameObject& object, std::string id);
/// The object's id, or an empty string when it has none.
const std::string& Of(const GameObject& object);
/// The object of `scene` with that id, or nullptr.
GameObject* Find(const Scene& scene, std::string_view id);

}  // namespace ObjectIds
}  // namespace Engine
