/*
 * Turns a scene into JSON in two passes. Write first settles how every object is to be referred
 * to, by id, path or made-up id, and then walks down from the roots with WriteObject. Field
 * writers call back into ObjectReference and AssetReference during that second pass, so a field
 * may point at an object that is written later. The maps filled by the first pass are what the
 * second relies on.
 */
#include "engine/assets/SceneWriter.h"

#include <unordered_set>

#include <spdlog/spdlog.h>

#include "engine/assets/ObjectIds.h"
#include "engine/core/Scene.h"

namespace Engine {

SceneWriter::SceneWriter(const Scene& scene) : _scene(scene), _roots(scene.RootObjects()) {}

nlohmann::json SceneWriter::Dump(const Scene& scene) {
    SceneWriter writer(scene);
    return writer.Write();
}

std::string SceneWriter::PathOf(const GameObject& object) const {
    const Transform* parent = object.GetTransform().Parent();
    if (parent == nullptr) {
        return object.Name();
    }
    // A parent that Write has already visited has its path stored; otherwise the recursion climbs
    // until it meets a stored path or a root.
    const auto known = _paths.find(&parent->GetGameObject());
    const std::string parentPath =
        known != _paths.end() ? known->second : PathOf(parent->GetGameObject());
    return parentPath + "/" + object.Name();
}

// The same rule as the loader's: the first root of that name, then names below it.
const GameObject* SceneWriter::FindByPath(const std::string& path) const {
    const size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (const GameObject* root : _roots) {
        if (root->Name() != head) {
            continue;
        }
        if (slash == std::string::npos) {
            return root;
        }
        // For "Hall/Door/Hinge" the root must be named "Hall" and the search below it is for
        // "Door/Hinge". A root of the right name without such a descendant does not end the
        // search: the next root of that name is tried.
        if (const Transform* found = root->GetTransform().Find(path.substr(slash + 1))) {
            return &found->GetGameObject();
        }
    }
    return nullptr;
}

nlohmann::json SceneWriter::Write() {
    std::unordered_set<std::string> usedIds;
    // All real ids are gathered before any is made up, since an object later in the list may
    // already own "~d1"; the counter then moves on to "~d2".
    for (const auto& object : _scene.Objects()) {
        if (const std::string& id = ObjectIds::Of(*object); !id.empty()) {
            usedIds.insert(id);
        }
    }
    int madeUp = 0;
    for (const auto& owned : _scene.Objects()) {
        const GameObject& object = *owned;
        const std::string path = PathOf(object);
        _paths[&object] = path;
        if (const std::string& id = ObjectIds::Of(object); !id.empty()) {
            // A path serves only if looking it up leads back to this very object. Of two siblings
            // at "Hall/Door" the one found first keeps the path and the other gets a made-up id. A
            // path starting with '#' would read as an id, so it is never used.
            _references[&object] = "#" + id;
        } else if (!path.starts_with('#') && FindByPath(path) == &object) {
            _references[&object] = path;
        } else {
            std::string id;
            do {
                id = "~d" + std::to_string(++madeUp);
            } while (usedIds.contains(id));
            _madeUpIds[&object] = id;
            _references[&object] = "#" + id;
        }
    }
    nlohmann::json objects = nlohmann::json::array();
    for (const GameObject* root : _roots) {
        objects.push_back(WriteObject(*root));
    }
    return {{"name", _scene.Name()}, {"objects", std::move(objects)}};
}

nlohmann::json SceneWriter::WriteObject(const GameObject& object) {
    nlohmann::json entry;
    if (const std::string& id = ObjectIds::Of(object); !id.empty()) {
        entry["id"] = id;
    } else if (const auto madeUp = _madeUpIds.find(&object); madeUp != _madeUpIds.end()) {
        entry["id"] = madeUp->second;
    }
    entry["path"] = _paths[&object];
    entry["name"] = object.Name();
    entry["tag"] = object.Tag();
    entry["layer"] = object.Layer();
    entry["active"] = object.ActiveSelf();
    const Transform& transform = object.GetTransform();
    entry["transform"] = {
        {"position", FieldCodec<glm::vec3>::Write(transform.LocalPosition(), *this)},
        {"rotation", FieldCodec<glm::quat>::Write(transform.LocalRotation(), *this)},
        {"scale", FieldCodec<glm::vec3>::Write(transform.LocalScale(), *this)}};
    nlohmann::json components = nlohmann::json::array();
    for (const auto& component : object.Components()) {
        // The transform is also in the component list, but its values are already under
        // "transform".
        if (component.get() == &transform) {
            continue;
        }
        const TypeInfo& type = component->GetType();
        nlohmann::json fields = nlohmann::json::object();
        for (const FieldInfo* field : type.AllFields()) {
            // A field that throws costs only its own value: it becomes null and the remaining
            // fields are still written.
            try {
                fields[field->name] = field->write(*component, *this);
            } catch (const std::exception& error) {
                spdlog::warn("dump of {}.{} on '{}' failed: {}", type.Name(), field->name,
                             object.Name(), error.what());
                fields[field->name] = nullptr;
            }
        }
        components.push_back(
            {{"type", type.Name()}, {"enabled", component->Enabled()}, {"fields", fields}});
    }
    entry["components"] = std::move(components);
    nlohmann::json children = nlohmann::json::array();
    for (const Transform* child : transform.Children()) {
        children.push_back(WriteObject(child->GetGameObject()));
    }
    entry["children"] = std::move(children);
    return entry;
}

nlohmann::json SceneWriter::ObjectReference(const GameObject* object) {
    // The map holds only this scene's objects and is empty until Write has run its first pass. A
    // null pointer is not found either, which is why the warning guards the name.
    const auto it = _references.find(object);
    if (it == _references.end()) {
        spdlog::warn("dump of scene '{}': a reference to '{}' of another scene is written as null",
                     _scene.Name(), object != nullptr ? object->Name() : std::string("?"));
        return nullptr;
    }
    return it->second;
}

nlohmann::json SceneWriter::AssetReference(const Asset* asset) {
    // An asset without a path has nothing a loader could find it by, so it is written as null.
    if (asset == nullptr || asset->AssetPath().empty()) {
        return nullptr;
    }
    return asset->AssetPath();
}

}  // namespace Engine
