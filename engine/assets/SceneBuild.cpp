/*
 * Turns scene and prefab documents into game objects, reporting problems by file, object path and
 * field and carrying on where it can. Building goes depth first: an object gets its components,
 * then its children, and a prefab instance reads another document and re-enters the same path.
 * Each file has a Scope with its id prefix and the references read from it, which wait until that
 * file's objects exist and are then resolved together. Ids, limits and the current problem
 * location belong to the whole build and are shared by nested prefabs.
 */
#include "engine/assets/SceneBuild.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <fmt/format.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ObjectIds.h"
#include "engine/assets/StableRotation.h"
#include "engine/core/Math.h"

namespace Engine {
namespace {

// A key missing here is reported as unknown, so a new key needs an entry as well as a branch in
// `BuildObject`. "path" is accepted but not read.
constexpr std::array<std::string_view, 9> objectKeys = {
    "id", "name", "tag", "layer", "active", "transform", "components", "children", "path"};
// Keys written beside "prefab". An object's other keys, such as "tag", belong under "overrides"
// for an instance.
constexpr std::array<std::string_view, 6> instanceKeys = {"prefab",     "id",       "overrides",
                                                          "components", "children", "path"};
// Also used by `BuildInstance` to recognise a key that is valid but written one level too high.
constexpr std::array<std::string_view, 7> overrideKeys = {
    "name", "tag", "layer", "active", "transform", "components", "children"};

template <size_t N>
bool Allowed(const std::array<std::string_view, N>& keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Root objects have an empty parent path and so get no leading slash: "" and "Room" give "Room",
// then "Room" and "Door" give "Room/Door".
std::string JoinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// Keeps quoted JSON in messages to 60 bytes: a text of 61 is cut to 57 plus the three dots.
std::string Brief(const nlohmann::json& value) {
    std::string text = value.dump();
    return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}

std::string Brief(SceneDocument::Value value) {
    return Brief(value.ToJson());
}

// The two overloads let one comparison in `Resolve` take an object on either side and a plain name
// on the other, as `std::equal_range` compares both ways round.
std::string_view NameOf(const GameObject* object) {
    return object->Name();
}

std::string_view NameOf(std::string_view name) {
    return name;
}

// The common case of a transform's vectors, read without making library values; anything
// else goes through the codecs, which word the problems.
template <size_t N>
bool QuickFloats(SceneDocument::Value array, float (&out)[N]) {
    // On false, `out` may be partly filled: [1, 2, "x"] writes two floats before it fails. Callers
    // use the array only after true.
    if (!array.IsArray() || array.Size() != N) {
        return false;
    }
    for (size_t i = 0; i < N; ++i) {
        if (!array.At(i).Float(out[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

// A `costlyLimit` of 0 keeps each kind's own limit; any other value replaces the limit of all
// kinds alike.
SceneBuild::SceneBuild(AssetDatabase& assets, World& world, ProblemLog& problems,
                       std::string anonymousPrefix, size_t objectLimit, size_t costlyLimit)
    : _assets(assets),
      _world(world),
      _problems(problems),
      _anonymousPrefix(std::move(anonymousPrefix)),
      _objectLimit(objectLimit) {
    // A kind whose base class is not registered gets no counter, so it is not limited.
    for (const CostlyKind& kind : CostlyKinds()) {
        if (const TypeInfo* base = TypeRegistry::Find(kind.baseName)) {
            _costly.push_back({base, costlyLimit != 0 ? costlyLimit : kind.limit});
        }
    }
}

// Base class names with their default limits. The names are looked up in the registry when a
// SceneBuild is made, so types have to be registered before that.
const std::vector<SceneBuild::CostlyKind>& SceneBuild::CostlyKinds() {
    static const std::vector<CostlyKind> kinds = {{"Collider", 4096},
                                                  {"Rigidbody", 32},
                                                  {"CharacterController", 32},
                                                  {"Light", 4096},
                                                  {"AudioSource", 4096}};
    return kinds;
}

bool SceneBuild::TakeComponentFromLimit(const TypeInfo& type) {
    // A component counts against every kind it is of (a character controller is a collider
    // too), and is refused when any of them is full.
    for (CostlyCount& kind : _costly) {
        // With a limit of 32, the 33rd component finds `made` at 32, raises it to 33 and reports;
        // the 34th finds 33 and is refused quietly.
        if (!type.IsA(*kind.base) || kind.made < kind.limit) {
            continue;
        }
        if (kind.made == kind.limit) {
            ++kind.made;  // reported once per kind
            Report(type.Name(),
                   fmt::format("more than {} {} components in one load (each one makes the "
                               "scene slower to open and to play); this one and every later one "
                               "are left out",
                               kind.limit, kind.base->Name()));
        }
        return false;
    }
    // Counting waits until no kind has refused, so a component that is left out uses up none of
    // the other kinds' limits.
    for (CostlyCount& kind : _costly) {
        kind.made += type.IsA(*kind.base) ? 1 : 0;
    }
    return true;
}

// Must be asked before an object is created. With a limit of 3, three calls succeed, the fourth
// raises the count to 4 and reports, and later ones only return false.
bool SceneBuild::TakeObjectFromLimit() {
    if (_objectsMade < _objectLimit) {
        ++_objectsMade;
        return true;
    }
    if (_objectsMade == _objectLimit) {
        ++_objectsMade;  // reported once; later refusals stay quiet
        Report({}, fmt::format("more than {} objects in one load (prefabs instancing each other "
                               "multiply); this object and every later one are left out",
                               _objectLimit));
    }
    return false;
}

// Makes `scope` the one that receives deferred references and moves the problem location to
// `objectPath`. It has to be called again after building anything nested, because the nested build
// leaves both pointing at itself.
void SceneBuild::Enter(Scope& scope, const std::string& objectPath) {
    _scope = &scope;
    // Assigned in place: this runs for every key of every object, and reusing the strings'
    // storage keeps a large scene's load free of that churn.
    _where.file.assign(scope.file);
    _where.object.assign(objectPath);
    // An old field name would otherwise be attached to the next codec error.
    _where.field.clear();
}

// Takes the field from the caller but the file and object from `_where`. Line and column are 0,
// since the document does not supply them here.
void SceneBuild::Report(const std::string& field, const std::string& message) {
    _problems.Report({_where.file, 0, 0, _where.object, field, message});
}

// The entry point for field codecs, which do not know their field's name; `ReadTransform` and
// `ReadFields` set it beforehand.
void SceneBuild::Error(const std::string& message) {
    Report(_where.field, message);
}

// Checks the top-level keys, builds the root objects in file order and only then resolves
// references, so an object may refer to one that comes later in the file.
void SceneBuild::BuildScene(const SceneDocument& sceneDocument, const std::string& file,
                            Scene& scene) {
    const SceneDocument::Value document = sceneDocument.Root();
    Scope scope;
    scope.file = file;
    Enter(scope, {});
    try {
        if (!document.IsObject()) {
            Report({}, "expected a scene: {\"name\": ..., \"objects\": [...]}");
            return;
        }
        for (size_t i = 0; i < document.Size(); ++i) {
            const std::string_view key = document.KeyAt(i);
            // The name is checked for its type only; nothing here applies it to `scene`.
            if (key == "name") {
                if (!document.At(i).IsString()) {
                    Report(std::string(key),
                           fmt::format("expected a string, got {}", document.At(i).TypeName()));
                }
            } else if (key != "objects") {
                Report(std::string(key), "unknown key; a scene has \"name\" and \"objects\"");
            }
        }
        const SceneDocument::Value objects = document.Find("objects");
        if (!objects.IsArray()) {
            Report("objects", "expected a list of objects");
            return;
        }
        for (size_t i = 0; i < objects.Size(); ++i) {
            // A null result has already been reported or is past the object limit. It is left out
            // of the roots, which path references search.
            if (GameObject* root = BuildObject(objects.At(i), nullptr, scene, scope, {})) {
                scope.roots.push_back(root);
            }
        }
        ResolveScope(scope);
    } catch (const std::exception& error) {
        // Catches what escapes the build, so the caller gets a reported problem instead of an
        // exception. Objects made up to then stay in the scene.
        Report({}, fmt::format("could not be read to the end: {}", error.what()));
    }
}

// Wraps the path in a small {"prefab": ...} document and sends it through `BuildInstance`, so a
// prefab made on its own gets the same checks, limits and id prefix as one placed in a scene.
// Returns nullptr when no root could be made.
GameObject* SceneBuild::BuildPrefab(const std::string& prefabPath, Transform* parent,
                                    Scene& scene) {
    Scope scope;
    scope.file = prefabPath;
    scope.relativeToRoot = true;
    Enter(scope, {});
    GameObject* root = nullptr;
    try {
        const std::shared_ptr<const SceneDocument> desc =
            SceneDocument::FromJson(nlohmann::json{{"prefab", prefabPath}});
        // Only the parent's own name goes into problem paths, not the names of its ancestors.
        const std::string parentPath =
            parent != nullptr ? parent->GetGameObject().Name() : std::string();
        root = BuildInstance(desc->Root(), parent, scene, scope, parentPath);
        scope.root = root;
        ResolveScope(scope);
    } catch (const std::exception& error) {
        Report({}, fmt::format("could not be instantiated: {}", error.what()));
    }
    return root;
}

// Makes one object with all that lies below it, or hands over to `BuildInstance` if the
// description has a "prefab" key. The key loop handles what can be read in file order; name,
// children and active state have fixed places before and after it. A null `parent` makes a root of
// `scene`.
GameObject* SceneBuild::BuildObject(SceneDocument::Value desc, Transform* parent, Scene& scene,
                                    Scope& scope, const std::string& parentPath) {
    // The object has no name yet, so problems up to that point are placed at its parent.
    Enter(scope, parentPath);
    if (!desc.IsObject()) {
        Report("children", fmt::format("expected an object, got {}", Brief(desc)));
        return nullptr;
    }
    // Decided before taking from the object limit: the instance's root is counted when its own
    // document reaches this method, and counting here too would charge it twice.
    if (desc.Find("prefab")) {
        return BuildInstance(desc, parent, scene, scope, parentPath);
    }
    if (!TakeObjectFromLimit()) {
        return nullptr;
    }
    // Used when "name" is missing or is not a string.
    std::string name = "GameObject";
    if (const SceneDocument::Value it = desc.Find("name")) {
        if (it.IsString()) {
            name = it.String();
        } else {
            Report("name", fmt::format("expected a string, got {}", it.TypeName()));
        }
    }
    const std::string path = JoinPath(parentPath, name);
    Enter(scope, path);
    GameObject& object = parent != nullptr ? _world.CreateObject(name, parent)
                                           : _world.CreateObjectInScene(name, scene);
    for (size_t i = 0; i < desc.Size(); ++i) {
        const std::string_view key = desc.KeyAt(i);
        const SceneDocument::Value value = desc.At(i);
        // Reading the previous key may have changed the location, so it is reset for each one.
        Enter(scope, path);
        // "name", "active", "children" and "path" pass this test but have no branch below; the
        // first three are read outside the loop.
        if (!Allowed(objectKeys, key)) {
            Report(std::string(key), "unknown key of an object");
        } else if (key == "id") {
            RegisterId(object, value, scope, path);
        } else if (key == "tag") {
            ReadTag(object, value);
        } else if (key == "layer") {
            ReadLayer(object, value);
        } else if (key == "transform") {
            ReadTransform(object.GetTransform(), value);
        } else if (key == "components") {
            if (!value.IsArray()) {
                Report(std::string(key), fmt::format("expected a list, got {}", value.TypeName()));
                // Skips this key only; the rest of the object is still read.
                continue;
            }
            for (size_t c = 0; c < value.Size(); ++c) {
                ReadComponent(object, value.At(c), scope);
            }
        }
    }
    // Children wait until the key loop is done, so the parent has its transform and components
    // wherever "children" stands in the file.
    if (const SceneDocument::Value children = desc.Find("children")) {
        if (!children.IsArray()) {
            Report("children", fmt::format("expected a list, got {}", children.TypeName()));
        } else {
            for (size_t c = 0; c < children.Size(); ++c) {
                BuildObject(children.At(c), &object.GetTransform(), scene, scope, path);
            }
        }
    }
    // Last, so children are made under an already settled parent either way.
    if (const SceneDocument::Value active = desc.Find("active")) {
        // Building the children moved the location to them.
        Enter(scope, path);
        ReadActive(object, active);
    }
    return &object;
}

// Builds the prefab's own document in an inner scope, then applies what the instance adds in the
// outer one: id, overrides, extra components and extra children. Values written in the prefab file
// thus resolve against the prefab, and values written at the instance against the file that places
// it.
GameObject* SceneBuild::BuildInstance(SceneDocument::Value desc, Transform* parent, Scene& scene,
                                      Scope& scope, const std::string& parentPath) {
    const SceneDocument::Value prefab = desc.Find("prefab");
    if (!prefab.IsString()) {
        Report("prefab", fmt::format("expected a prefab path, got {}", Brief(prefab)));
        return nullptr;
    }
    const std::string prefabText(prefab.String());
    // The normalized path is used for reading and for the cycle test, so two spellings that
    // normalize alike count as one prefab; messages that name a missing file keep the text as
    // written.
    const std::string prefabPath = AssetDatabase::NormalizePath(prefabText);
    // Stands in for the object path until the root's name is known, for example
    // "Room/<prefabs/door.json>".
    const std::string sitePath = JoinPath(parentPath, "<" + prefabText + ">");
    Enter(scope, sitePath);
    for (size_t i = 0; i < desc.Size(); ++i) {
        const std::string_view key = desc.KeyAt(i);
        if (!Allowed(instanceKeys, key)) {
            Report(std::string(key), Allowed(overrideKeys, key)
                                         ? "a prefab instance takes this under \"overrides\""
                                         : "unknown key of a prefab instance");
        }
    }
    // The count passes the limit only when `TakeObjectFromLimit` has refused and reported. At
    // exactly the limit the instance goes on, so that the refusal does get reported.
    if (_objectsMade > _objectLimit) {
        return nullptr;  // over the limit already: not even the prefab is read
    }
    // The stack holds the prefabs now being built, not all that were seen: A placing B placing A
    // is refused, while two instances of B side by side are fine.
    if (std::find(_prefabStack.begin(), _prefabStack.end(), prefabPath) != _prefabStack.end()) {
        Report("prefab", fmt::format("prefab '{}' contains itself", prefabPath));
        return nullptr;
    }
    std::shared_ptr<const SceneDocument> document;
    if (!prefabPath.empty()) {
        document = _assets.ReadDocument(prefabPath, _problems, true);
    }
    if (document == nullptr) {
        // Tells a file that is not there from one that failed to read, so that a failure is not
        // reported twice.
        if (prefabPath.empty() || !_assets.Contains(prefabPath)) {
            Report("prefab", fmt::format("missing prefab '{}' (not found under any assets root)",
                                         prefabText));
        }
        return nullptr;  // a file that exists but does not parse has been reported already
    }
    // Only a usable id is taken here. A bad one leaves the instance anonymous and is reported by
    // `RegisterId` once the root exists.
    std::string instanceId;
    if (const SceneDocument::Value id = desc.Find("id")) {
        if (id.IsString() && !id.String().empty()) {
            instanceId = id.String();
        }
    }
    Scope inner;
    inner.file = prefabPath;
    inner.relativeToRoot = true;
    // Prefixes grow with nesting: instance "door1" inside "room1" gives "room1.door1.", so its
    // object "handle" becomes "room1.door1.handle". Instances without an id get a running number
    // after `_anonymousPrefix`, which keeps two of the same prefab from claiming the same ids.
    inner.idPrefix = scope.idPrefix +
                     (instanceId.empty() ? fmt::format("{}{}", _anonymousPrefix, ++_anonymousCount)
                                         : instanceId) +
                     ".";
    _prefabStack.push_back(prefabPath);
    GameObject* root = BuildObject(document->Root(), parent, scene, inner, parentPath);
    // Has to be set before resolving, as paths inside a prefab start at its root.
    inner.root = root;
    // Done before the overrides below, so the prefab's own references are looked up by the names
    // its file uses, even if the instance then renames those objects.
    ResolveScope(inner);
    _prefabStack.pop_back();
    // Back to the outer scope: what follows was written in the placing file.
    Enter(scope, sitePath);
    if (root == nullptr) {
        return nullptr;
    }
    std::string path = JoinPath(parentPath, root->Name());
    if (const SceneDocument::Value id = desc.Find("id")) {
        Enter(scope, path);
        // Uses the outer prefix, unlike an id the prefab gives its own root. A root with the id
        // "base" in instance "door1" can be found in `_ids` as "door1.base" and as "door1".
        RegisterId(*root, id, scope, path);
    }
    if (const SceneDocument::Value overrides = desc.Find("overrides")) {
        ApplyOverrides(*root, overrides, scope, path);
        // The overrides may have renamed the root.
        path = JoinPath(parentPath, root->Name());
    }
    // Added after the overrides, so an override of a class reaches a component the prefab made and
    // not one added here.
    if (const SceneDocument::Value components = desc.Find("components")) {
        Enter(scope, path);
        if (!components.IsArray()) {
            Report("components", fmt::format("expected a list, got {}", components.TypeName()));
        } else {
            for (size_t i = 0; i < components.Size(); ++i) {
                ReadComponent(*root, components.At(i), scope);
            }
        }
    }
    if (const SceneDocument::Value children = desc.Find("children")) {
        Enter(scope, path);
        if (!children.IsArray()) {
            Report("children", fmt::format("expected a list, got {}", children.TypeName()));
        } else {
            for (size_t i = 0; i < children.Size(); ++i) {
                // The outer scope is passed on, so the added children take ids and references from
                // the placing file and not from the prefab.
                BuildObject(children.At(i), &root->GetTransform(), scene, scope, path);
            }
        }
    }
    return root;
}

// Changes an object that already exists, then calls itself for the children named in the
// overrides. `at` is the object's path before a rename. Parts that are not mentioned keep the
// prefab's values.
void SceneBuild::ApplyOverrides(GameObject& object, SceneDocument::Value overrides, Scope& scope,
                                const std::string& at) {
    Enter(scope, at);
    if (!overrides.IsObject()) {
        Report("overrides", fmt::format("expected an object, got {}", overrides.TypeName()));
        return;
    }
    std::string path = at;
    // Read ahead of the other keys, so problems found in them carry the new name wherever "name"
    // stands in the file.
    if (const SceneDocument::Value name = overrides.Find("name")) {
        if (name.IsString()) {
            object.SetName(std::string(name.String()));
            // Replaces the last part of the path: "Room/Door" renamed to "Gate" becomes
            // "Room/Gate", and a path without a slash becomes just the new name.
            const size_t slash = at.rfind('/');
            path = JoinPath(slash == std::string::npos ? std::string() : at.substr(0, slash),
                            object.Name());
        } else {
            Report("overrides.name", fmt::format("expected a string, got {}", name.TypeName()));
        }
    }
    for (size_t i = 0; i < overrides.Size(); ++i) {
        const std::string_view key = overrides.KeyAt(i);
        const SceneDocument::Value value = overrides.At(i);
        Enter(scope, path);
        if (key == "name") {
            continue;
        }
        if (key == "tag") {
            ReadTag(object, value);
        } else if (key == "layer") {
            ReadLayer(object, value);
        } else if (key == "active") {
            ReadActive(object, value);
        } else if (key == "transform") {
            ReadTransform(object.GetTransform(), value);
        } else if (key == "components") {
            if (!value.IsObject()) {
                Report("overrides.components",
                       "expected an object of component class -> {\"enabled\", \"fields\"}");
                continue;
            }
            for (size_t c = 0; c < value.Size(); ++c) {
                const std::string typeName(value.KeyAt(c));
                const SceneDocument::Value body = value.At(c);
                Enter(scope, path);
                const TypeInfo* type = TypeRegistry::Find(typeName);
                if (type == nullptr || type->GetKind() != TypeInfo::Kind::Component) {
                    Report(typeName, fmt::format("unknown component type '{}'", typeName));
                    continue;
                }
                // Overrides are keyed by class name, so one entry addresses a single component,
                // the one this lookup returns.
                Component* component = object.GetComponentOfType(*type);
                if (component == nullptr) {
                    Report(typeName, fmt::format("the prefab has no {} component here; add one "
                                                 "under the instance's \"components\"",
                                                 typeName));
                    continue;
                }
                // The class is already given by the key, so a "type" inside the body is reported
                // as unknown.
                ReadComponentBody(*component, body, scope, false);
            }
        } else if (key == "children") {
            if (!value.IsObject()) {
                Report("overrides.children", "expected an object of child path -> overrides");
                continue;
            }
            for (size_t c = 0; c < value.Size(); ++c) {
                const std::string childPath(value.KeyAt(c));
                const SceneDocument::Value childOverrides = value.At(c);
                Transform* child = object.GetTransform().Find(childPath);
                if (child == nullptr) {
                    // An earlier child's overrides may have moved the location below this object.
                    Enter(scope, path);
                    Report("overrides.children",
                           fmt::format("the prefab has no child '{}'", childPath));
                    continue;
                }
                // The key can reach down several levels: "Frame/Handle" under "Room/Door" gives
                // "Room/Door/Frame/Handle".
                ApplyOverrides(child->GetGameObject(), childOverrides, scope,
                               JoinPath(path, childPath));
            }
        } else {
            Report(std::string(key), "unknown key of prefab overrides");
        }
    }
}

void SceneBuild::ReadTag(GameObject& object, SceneDocument::Value value) {
    if (!value.IsString()) {
        Report("tag", fmt::format("expected a string, got {}", value.TypeName()));
        return;
    }
    object.SetTag(std::string(value.String()));
}

// Accepts a layer name or a whole number. -1 marks anything unusable, so all bad forms end in the
// one report below and the object keeps its layer.
void SceneBuild::ReadLayer(GameObject& object, SceneDocument::Value value) {
    int layer = -1;
    if (value.IsString()) {
        layer = Layers::FromName(std::string(value.String()));
    } else if (value.GetKind() == SceneDocument::Kind::Number) {
        const nlohmann::json number = value.ToJson();
        // A number with a fraction part in its text, even 2.0, is not an integer to the library
        // and is refused.
        if (number.is_number_integer()) {
            const auto integer = number.get<long long>();
            // The range is tested on the wide value, before narrowing: cast first, 4294967296
            // would become 0 and pass as a layer.
            layer = integer >= 0 && integer < Layers::Count ? static_cast<int>(integer) : -1;
        }
    }
    if (layer < 0) {
        Report("layer", fmt::format("expected a layer name or a number from 0 to {}, got {}",
                                    Layers::Count - 1, Brief(value)));
        return;
    }
    object.SetLayer(layer);
}

void SceneBuild::ReadActive(GameObject& object, SceneDocument::Value value) {
    if (!value.IsBoolean()) {
        Report("active", fmt::format("expected true or false, got {}", value.TypeName()));
        return;
    }
    object.SetActive(value.Bool());
}

// Sets only the parts that are present and readable; the others stay as they were. Each vector is
// tried the quick way first and goes to its codec if that fails.
void SceneBuild::ReadTransform(Transform& transform, SceneDocument::Value value) {
    if (!value.IsObject()) {
        Report("transform", fmt::format("expected an object, got {}", value.TypeName()));
        return;
    }
    for (size_t i = 0; i < value.Size(); ++i) {
        const std::string_view key = value.KeyAt(i);
        const SceneDocument::Value itemValue = value.At(i);
        // Lets errors raised inside a codec name the part, for example "transform.position".
        _where.field.assign("transform.").append(key);
        if (key == "position" || key == "scale") {
            glm::vec3 vector(0.0f);
            float v[3];
            if (QuickFloats(itemValue, v)) {
                vector = {v[0], v[1], v[2]};
                key == "position" ? transform.SetLocalPosition(vector)
                                  : transform.SetLocalScale(vector);
                continue;
            }
            const nlohmann::json item = itemValue.ToJson();
            // The setter runs only if the codec succeeds, so a bad value never reaches the
            // transform.
            if (FieldCodec<glm::vec3>::Read(vector, item, *this)) {
                key == "position" ? transform.SetLocalPosition(vector)
                                  : transform.SetLocalScale(vector);
            }
        } else if (key == "rotation") {
            float e[3];
            if (QuickFloats(itemValue, e)) {
                // Both ways of reading a rotation pass through `PreImage`; a change to one has to
                // be made to the other, or equal rotations would load differently.
                transform.SetLocalRotation(
                    StableRotation::PreImage(Math::EulerToQuat({e[0], e[1], e[2]})));
                continue;
            }
            const nlohmann::json item = itemValue.ToJson();
            // The identity rotation; glm's constructor takes w first.
            glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
            if (FieldCodec<glm::quat>::Read(rotation, item, *this)) {
                transform.SetLocalRotation(StableRotation::PreImage(rotation));
            }
        } else {
            Error("unknown key; a transform has \"position\", \"rotation\" and \"scale\"");
        }
    }
    _where.field.clear();
}

// Checks the description step by step before adding anything, so a bad type name or a full limit
// leaves the object without a new component.
void SceneBuild::ReadComponent(GameObject& object, SceneDocument::Value desc, Scope& scope) {
    if (!desc.IsObject()) {
        Report("components",
               fmt::format("expected {{\"type\": ..., \"fields\": {{...}}}}, got {}", Brief(desc)));
        return;
    }
    const SceneDocument::Value typeIt = desc.Find("type");
    if (!typeIt.IsString()) {
        Report("components", "a component needs \"type\": the name of its class");
        return;
    }
    const std::string typeName(typeIt.String());
    // The object already has its transform, so one is not added as a component.
    if (typeName == "Transform") {
        Report(typeName, "the transform is given by the object's \"transform\" key");
        return;
    }
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (type == nullptr || type->GetKind() != TypeInfo::Kind::Component) {
        Report(typeName, fmt::format("unknown component type '{}'", typeName));
        return;
    }
    // Taken before creation, so a component over the limit is not even constructed.
    if (!TakeComponentFromLimit(*type)) {
        return;
    }
    Component* component = object.AddComponentOfType(*type);
    if (component == nullptr) {
        Report(typeName,
               fmt::format("component type '{}' cannot be created (it is abstract)", typeName));
        return;
    }
    // The whole description serves as the body, so its "type" key has to be allowed.
    ReadComponentBody(*component, desc, scope, true);
}

// Shared by new components and overrides. "enabled" and "fields" are both optional, and a missing
// one leaves that part of the component alone.
void SceneBuild::ReadComponentBody(Component& component, SceneDocument::Value body, Scope& scope,
                                   bool allowType) {
    const std::string& typeName = component.GetType().Name();
    if (!body.IsObject()) {
        Report(typeName, fmt::format("expected {{\"enabled\": ..., \"fields\": {{...}}}}, got {}",
                                     Brief(body)));
        return;
    }
    for (size_t i = 0; i < body.Size(); ++i) {
        const std::string_view key = body.KeyAt(i);
        const SceneDocument::Value value = body.At(i);
        if (key == "type" && allowType) {
            continue;
        }
        if (key == "enabled") {
            if (value.IsBoolean()) {
                component.SetEnabled(value.Bool());
            } else {
                Report(typeName + ".enabled",
                       fmt::format("expected true or false, got {}", value.TypeName()));
            }
        } else if (key == "fields") {
            ReadFields(component, value, scope);
        } else {
            Report(typeName + "." + std::string(key),
                   "unknown key; a component has \"type\", \"enabled\" and "
                   "\"fields\"");
        }
    }
}

// Hands each value to the codec of the field it names. Object references do not arrive here at
// once: the codec defers them, and they are tagged with the component and field so that a later
// read can withdraw them.
void SceneBuild::ReadFields(Component& component, SceneDocument::Value fields, Scope& scope) {
    const TypeInfo& type = component.GetType();
    if (!fields.IsObject()) {
        Report(type.Name() + ".fields",
               fmt::format("expected an object of field values, got {}", fields.TypeName()));
        return;
    }
    // Keys of one "fields" object are unique, so a field is read twice only by a second
    // "fields" of the same component.
    const bool readBefore = !scope.readComponents.insert(&component).second;
    for (size_t i = 0; i < fields.Size(); ++i) {
        const std::string name(fields.KeyAt(i));
        const FieldInfo* field = type.FindField(name);
        if (field == nullptr) {
            Report(type.Name() + "." + name, fmt::format("unknown field of {}", type.Name()));
            continue;
        }
        // A field read twice in one scope (an override of an override): the first read's
        // pending references point into storage the second read replaces, so drop them.
        if (readBefore) {
            // Both owner and field must match, so references waiting for the component's other
            // fields are kept.
            std::erase_if(scope.pending, [&](const Pending& pending) {
                return pending.owner == &component && pending.field == field;
            });
        }
        _where.field.assign(type.Name()).append(1, '.').append(name);
        // Read by `DeferObjectReference` during the codec call below.
        _readingOwner = &component;
        _readingField = field;
        // Caught per field, so one that throws does not keep the following ones from being read.
        try {
            // Field codecs take library values: only these few become them.
            const nlohmann::json value = fields.At(i).ToJson();
            field->read(component, value, *this);
        } catch (const std::exception& error) {
            Error(fmt::format("could not be read: {}", error.what()));
        }
        // Reached after an exception too, so a reference deferred later is not tied to the wrong
        // field.
        _readingOwner = nullptr;
        _readingField = nullptr;
    }
    _where.field.clear();
}

// Records the object under the scope's prefix plus its id and returns that full id, or an empty
// string if nothing was registered. The path is stored only to name the first holder in a
// duplicate report.
std::string SceneBuild::RegisterId(GameObject& object, SceneDocument::Value id, Scope& scope,
                                   const std::string& path) {
    if (!id.IsString() || id.String().empty()) {
        Report("id", fmt::format("expected a non-empty string, got {}", Brief(id)));
        return {};
    }
    const std::string text(id.String());
    // Both characters have a meaning in references: '#' starts an id and '/' ends it, as in
    // "#door1/Handle", so an id containing one could not be looked up.
    if (text.find_first_of("/#") != std::string::npos) {
        Report("id", fmt::format("id '{}' must not contain '/' or '#'", text));
        return {};
    }
    const std::string full = scope.idPrefix + text;
    // `emplace` leaves an existing entry alone, so the first object keeps a duplicated id and the
    // second goes without it. The same object registering the same id again is not reported.
    const auto [it, added] = _ids.emplace(full, IdEntry{&object, path});
    if (!added) {
        if (it->second.object != &object) {
            Report("id",
                   fmt::format("duplicate id '{}', already used by '{}'", full, it->second.path));
        }
        return {};
    }
    ObjectIds::Assign(object, full);
    return full;
}

// Checks the form of a reference and queues it, without looking for the object, which may not have
// been built yet. A malformed one is reported and not queued, so `assign` is never called for it.
void SceneBuild::DeferObjectReference(const nlohmann::json& reference,
                                      std::function<void(GameObject*)> assign) {
    if (_scope == nullptr) {
        Error("references to scene objects cannot be read here");
        return;
    }
    if (reference.is_object()) {
        for (const auto& [key, value] : reference.items()) {
            if (key != "object" && key != "component") {
                Error(
                    fmt::format("unknown key '{}' in a reference; use \"object\" and "
                                "\"component\"",
                                key));
                return;
            }
        }
        if (const auto component = reference.find("component"); component != reference.end()) {
            if (!component->is_string()) {
                Error("\"component\" of a reference must name a component class");
                return;
            }
            // Only tests that the class exists; the target is still unknown.
            const TypeInfo* type = TypeRegistry::Find(component->get<std::string>());
            if (type == nullptr || type->GetKind() != TypeInfo::Kind::Component) {
                Error(fmt::format("unknown component type '{}' in a reference",
                                  component->get<std::string>()));
                return;
            }
        }
    }
    // The location is copied because `_where` moves on; `ResolveScope` puts it back so a dangling
    // reference is reported at the field that holds it.
    _scope->pending.push_back(
        Pending{reference, std::move(assign), _where, _readingOwner, _readingField});
}

std::shared_ptr<Asset> SceneBuild::LoadAsset(const std::string& path, const TypeInfo&) {
    std::shared_ptr<Asset> asset = _assets.Load(path, _problems);
    if (asset == nullptr) {
        const std::string reason = _assets.FailureReason(path);
        // The test matches the database's wording exactly, so changing that text there sends
        // missing files to the second message.
        Error(reason == "not found under any assets root"
                  ? fmt::format("missing asset '{}' (not found under any assets root)", path)
                  : fmt::format("asset '{}' could not be loaded: {}", path, reason));
    }
    return asset;
}

// Resolves the references gathered from one file, after its objects have been built. Prefab scopes
// get here while the file placing them is still being built, hence the saved and restored
// `_scope`.
void SceneBuild::ResolveScope(Scope& scope) {
    Scope* previous = _scope;
    _scope = &scope;
    // Paths from a root object look their head up by name instead of walking every root per
    // reference; in the roots' order, so the first root of a repeated name still comes first.
    _rootIndexScope = nullptr;
    _rootIndex.clear();
    // Prefab scopes search below a single root and need no index, and neither does a scope without
    // references.
    if (!scope.relativeToRoot && !scope.pending.empty()) {
        _rootIndex.reserve(scope.roots.size());
        for (GameObject* root : scope.roots) {
            _rootIndex.push_back(root);
        }
        // The sort must be stable, or roots of the same name could change places and a path would
        // pick a different one.
        std::stable_sort(
            _rootIndex.begin(), _rootIndex.end(),
            [](const GameObject* a, const GameObject* b) { return a->Name() < b->Name(); });
        _rootIndexScope = &scope;
    }
    // Index loop: resolving never adds references, but stay safe if a codec ever does.
    for (size_t i = 0; i < scope.pending.size(); ++i) {
        Pending& pending = scope.pending[i];
        _where = pending.where;
        std::string why;
        GameObject* target = Resolve(pending.reference, scope, why);
        if (target == nullptr) {
            Error(fmt::format("dangling reference {}: {}", Brief(pending.reference), why));
        }
        try {
            // Called even when the lookup failed, with nullptr, after the problem has been
            // reported.
            pending.assign(target);
        } catch (const std::exception& error) {
            Error(fmt::format("reference could not be set: {}", error.what()));
        }
    }
    scope.pending.clear();
    scope.readComponents.clear();
    // The index is matched by the scope's address, which a later scope on the stack may reuse, so
    // it must not outlive this call.
    _rootIndexScope = nullptr;
    _rootIndex.clear();
    _scope = previous;
}

// Finds the object a reference means, or returns nullptr with the reason in `why`. Accepted forms
// are "#id", "#id/path below it" and a plain path, either as a string or under "object". A
// "component" key plays no part in the lookup.
GameObject* SceneBuild::Resolve(const nlohmann::json& reference, const Scope& scope,
                                std::string& why) {
    const nlohmann::json* name = &reference;
    if (reference.is_object()) {
        const auto object = reference.find("object");
        if (object == reference.end()) {
            why = "a reference object needs \"object\": \"#id\" or a path";
            return nullptr;
        }
        name = &*object;
    }
    if (!name->is_string() || name->get_ref<const std::string&>().empty()) {
        why = "expected \"#id\" or a path of object names";
        return nullptr;
    }
    const std::string& text = name->get_ref<const std::string&>();
    if (text.front() == '#') {
        const size_t slash = text.find('/');
        // For "#door1/Handle" the slash is at 6, so 5 characters from position 1 give "door1".
        // Without a slash, `npos` takes the rest of the text.
        const std::string_view id =
            std::string_view(text).substr(1, slash == std::string::npos ? slash : slash - 1);
        // Within instance "door1", "#handle" looks for "door1.handle", so a prefab reaches its own
        // ids and those of instances inside it. The scene itself has no prefix and writes
        // "#door1.handle". The member string is reused to save allocations.
        _idKey.assign(scope.idPrefix).append(id);
        const auto it = _ids.find(_idKey);
        if (it == _ids.end()) {
            why = fmt::format("no object has the id '{}'", id);
            return nullptr;
        }
        if (slash == std::string::npos) {
            return it->second.object;
        }
        Transform* below = it->second.object->GetTransform().Find(text.substr(slash + 1));
        if (below == nullptr) {
            why = fmt::format("'#{}' has no descendant '{}'", id, text.substr(slash + 1));
            return nullptr;
        }
        return &below->GetGameObject();
    }
    if (scope.relativeToRoot) {
        if (scope.root == nullptr) {
            why = "the prefab has no root object";
            return nullptr;
        }
        // Paths start below the root, so the root itself needs this special form.
        if (text == ".") {
            return scope.root;
        }
        if (Transform* found = scope.root->GetTransform().Find(text)) {
            return &found->GetGameObject();
        }
        why = fmt::format("the prefab has no object at '{}' (paths start below its root)", text);
        return nullptr;
    }
    const size_t slash = text.find('/');
    // The root's name: "Room" in "Room/Door", or the whole text when there is no slash.
    const std::string_view head = std::string_view(text).substr(0, slash);
    auto first = scope.roots.begin();
    auto last = scope.roots.end();
    if (_rootIndexScope == &scope) {
        // Narrows the search to roots with this name; without an index for this scope, the loop
        // below goes through all roots.
        const auto [low, high] =
            std::equal_range(_rootIndex.cbegin(), _rootIndex.cend(), head,
                             [](const auto& a, const auto& b) { return NameOf(a) < NameOf(b); });
        first = low;
        last = high;
    }
    for (auto it = first; it != last; ++it) {
        GameObject* root = *it;
        // Needed for the full list; in the indexed range the names already match.
        if (root->Name() != head) {
            continue;
        }
        if (slash == std::string::npos) {
            return root;
        }
        // A root of the right name without the rest of the path does not end the search: with two
        // roots "Room", "Room/Door" finds the door in the second if the first has none.
        if (Transform* found = root->GetTransform().Find(text.substr(slash + 1))) {
            return &found->GetGameObject();
        }
    }
    why = fmt::format("no object at the path '{}'", text);
    return nullptr;
}

}  // namespace Engine
