/*
 * Builds the game's own list of asset checks, each a function that takes one built scene or prefab
 * and writes what it finds to the problem log. The checks share no state and change nothing in the
 * file, so their order only affects the order of the reports. They find components through AllOf
 * or by walking the objects, and report through Report with the object's path from PathOf. A
 * problem does not stop a check: it goes on, so that one run lists as much as it can.
 */
#include "app/GameAssetChecks.h"

#include <set>

#include <fmt/format.h>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "game/ads/VendraAdsSDKInitialization.h"
#include "game/flow/Bootstrap.h"
#include "game/flow/FramerateController.h"
#include "game/flow/GameEventsDispatcher.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/flow/ScenesSwitcher.h"
#include "game/flow/UndestroyableParent.h"
#include "game/player/Player.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerViewing.h"
#include "game/player/WalkingEffect.h"

namespace Grimhalde {
namespace {

using Engine::BuiltFile;
using Engine::Component;
using Engine::GameObject;
using Engine::ProblemLog;

// Walks from the object up to its root and puts each parent's name in front, so a Lamp under Hand
// under Player gives "Player/Hand/Lamp". A root object gives just its own name. Siblings with the
// same name get the same path.
std::string PathOf(const GameObject& object) {
    std::string path = object.Name();
    for (const Engine::Transform* t = object.GetTransform().Parent(); t != nullptr;
         t = t->Parent()) {
        path = t->GetGameObject().Name() + "/" + path;
    }
    return path;
}

// Reports against the file as a whole or an object in it: `object` is empty when the problem is
// that something is absent, as there is no object to point to.
void Report(ProblemLog& problems, const BuiltFile& file, const std::string& object,
            const std::string& field, const std::string& message) {
    problems.Report({file.path, 0, 0, object, field, message});
}

// Goes through the scene's objects in their stored order and takes several components of one
// object too. The callers treat the first entry as the one that counts, so this order decides
// which object a message names.
template <class T>
std::vector<const T*> AllOf(const Engine::Scene& scene) {
    std::vector<const T*> found;
    for (const auto& object : scene.Objects()) {
        for (const T* component : object->GetComponents<T>()) {
            found.push_back(component);
        }
    }
    return found;
}

// Exactly one of T in the start-up scene; `under`, when given, must hold it on or below.
template <class T>
const T* RequireOne(const BuiltFile& file, ProblemLog& problems, const char* name, const char* why,
                    const GameObject* under = nullptr) {
    // Only the first match is examined and returned. Null means none was found, and that has
    // already been reported, so the caller need not report it again.
    const std::vector<const T*> found = AllOf<T>(file.scene);
    if (found.empty()) {
        Report(problems, file, {}, name,
               fmt::format("the start-up scene needs a {}: {}", name, why));
        return nullptr;
    }
    // Being in the wrong place is reported but the component is still returned, since it does
    // exist.
    if (under != nullptr && !found[0]->GetTransform().IsChildOf(under->GetTransform())) {
        Report(problems, file, PathOf(found[0]->GetGameObject()), name,
               fmt::format("{} must be on or under the UndestroyableParent's object '{}', or it "
                           "ends with the start-up scene",
                           name, under->Name()));
    }
    return found[0];
}

void CheckStartupScene(const BuiltFile& file, ProblemLog& problems) {
    using namespace ProjectGrimhalde;
    const UndestroyableParent* holder = RequireOne<UndestroyableParent>(
        file, problems, "UndestroyableParent", "it keeps the switcher and the save system alive");
    // Without a holder there is nothing to be under, so the two calls below check only that their
    // component is present. A missing holder then gives one report instead of three.
    const GameObject* persistent = holder != nullptr ? &holder->GetGameObject() : nullptr;
    RequireOne<ScenesSwitcher>(file, problems, "ScenesSwitcher",
                               "every scene change goes through it", persistent);
    RequireOne<SaveLoadSystem>(file, problems, "SaveLoadSystem", "it holds the progress",
                               persistent);
    RequireOne<Bootstrap>(file, problems, "Bootstrap", "it loads the progress and opens the menu");
    RequireOne<VendraAdsSDKInitialization>(
        file, problems, "VendraAdsSDKInitialization",
        "the start-up waits for the advertising status it settles");
    RequireOne<FramerateController>(file, problems, "FramerateController",
                                    "it sets the frame rate");
}

// Counts within one file only; having none is fine here, since RequireOne covers what the start-up
// scene must have.
template <class T>
void CheckSingleOf(const BuiltFile& file, ProblemLog& problems, const char* name) {
    const std::vector<const T*> found = AllOf<T>(file.scene);
    // Starts at the second match, so three of a kind give two reports, each naming the extra
    // object and the first one. With none or one the loop does not run.
    for (size_t i = 1; i < found.size(); ++i) {
        Report(problems, file, PathOf(found[i]->GetGameObject()), name,
               fmt::format("a second {} (the first is on '{}'); only one may exist", name,
                           PathOf(found[0]->GetGameObject())));
    }
}

// Runs on every file, not just the start-up scene. A new component that must be unique within a
// file needs its own line here.
void CheckSingletons(const BuiltFile& file, ProblemLog& problems) {
    using namespace ProjectGrimhalde;
    CheckSingleOf<UndestroyableParent>(file, problems, "UndestroyableParent");
    CheckSingleOf<ScenesSwitcher>(file, problems, "ScenesSwitcher");
    CheckSingleOf<SaveLoadSystem>(file, problems, "SaveLoadSystem");
    CheckSingleOf<GameEventsDispatcher>(file, problems, "GameEventsDispatcher");
}

// The parts the player's behaviours use without checking: on the root tagged "Player" its
// controller, movement, looking and reactions; below it the camera and the walking effect; and
// every reference of movement, looking and walking set.
template <class T>
const T* RequirePart(const BuiltFile& file, ProblemLog& problems, const GameObject& player,
                     bool below, const char* name) {
    // With `below` the search takes in the objects under the player as well; otherwise the part
    // must sit on the root itself.
    const T* part = below ? player.GetComponentInChildren<T>(true) : player.GetComponent<T>();
    if (part == nullptr) {
        Report(problems, file, PathOf(player), name,
               fmt::format("the player needs a {}{}", name, below ? " on or under it" : ""));
        return nullptr;
    }
    // Goes through the type's registered fields instead of a fixed list, so a reference field
    // added to one of these parts becomes required without a change here. Fields that hold no
    // reference have no `referenced` function and are skipped.
    for (const Engine::FieldInfo* field : part->GetType().AllFields()) {
        if (field->referenced && field->referenced(*part) == nullptr) {
            // Names the object that holds the part, which for the walking effect may be a child of
            // the player.
            Report(problems, file, PathOf(part->GetGameObject()),
                   std::string(name) + "." + field->name, "the player's part is not set");
        }
    }
    return part;
}

void CheckPlayerParts(const BuiltFile& file, ProblemLog& problems) {
    using namespace ProjectGrimhalde;
    for (const auto& object : file.scene.Objects()) {
        // Both conditions must hold: a tagged object below another one is not taken for the
        // player. A file without such a root passes with no report.
        if (object->Tag() != "Player" || object->GetTransform().Parent() != nullptr) {
            continue;
        }
        RequirePart<Engine::CharacterController>(file, problems, *object, false,
                                                 "CharacterController");
        RequirePart<PlayerMovement>(file, problems, *object, false, "PlayerMovement");
        RequirePart<PlayerViewing>(file, problems, *object, false, "PlayerViewing");
        // Player and Camera are looked up directly instead of through RequirePart, so they only
        // have to be present; their unset references are not reported.
        if (object->GetComponent<Player>() == nullptr) {
            Report(problems, file, PathOf(*object), "Player", "the player needs a Player");
        }
        if (object->GetComponentInChildren<Engine::Camera>(true) == nullptr) {
            Report(problems, file, PathOf(*object), "Camera", "the player needs a Camera under it");
        }
        RequirePart<WalkingEffect>(file, problems, *object, true, "WalkingEffect");
    }
}

// Follows each animator to its controller, the controller's states, their clips and the clips'
// events, then looks for the event's method on the animator's own object. An animator without a
// controller and a state without a clip have no events to check and are skipped.
void CheckAnimationEvents(const BuiltFile& file, ProblemLog& problems) {
    for (const Engine::Animator* animator : AllOf<Engine::Animator>(file.scene)) {
        const auto& controller = animator->Controller();
        if (controller == nullptr) {
            continue;
        }
        const GameObject& object = animator->GetGameObject();
        for (const Engine::AnimatorState& state : controller->States) {
            if (state.Clip == nullptr) {
                continue;
            }
            // Made anew for each state, so a method missing in two states is reported once for
            // each.
            std::set<std::string> methods;
            for (const Engine::AnimationEvent& event : state.Clip->Events) {
                if (!methods.insert(event.MethodName).second) {
                    continue;  // a clip may call one method many times; one report is enough
                }
                bool reached = false;
                // Does not stop at the first match: every component that has the method gets its
                // audio sources checked.
                for (const auto& component : object.Components()) {
                    if (component->GetType().FindMethod(event.MethodName) == nullptr) {
                        continue;
                    }
                    reached = true;
                    for (const Engine::FieldInfo* field : component->GetType().AllFields()) {
                        // A field that is not a reference has no `referencedType`, which leaves
                        // the type null and the field out of the check.
                        const Engine::TypeInfo* type =
                            field->referencedType != nullptr ? field->referencedType() : nullptr;
                        // Which source the method plays cannot be told from the type data, so
                        // every audio source field of the component has to be set, including
                        // fields of types derived from AudioSource.
                        if (type != nullptr && type->IsA(Engine::AudioSource::StaticType()) &&
                            field->referenced(*component) == nullptr) {
                            Report(problems, file, PathOf(object),
                                   component->GetType().Name() + "." + field->name,
                                   fmt::format("the animation event '{}' of state '{}' plays "
                                               "this audio source, which is not set",
                                               event.MethodName, state.Name));
                        }
                    }
                }
                // Methods on parents or children do not count, as only this object's components
                // were searched.
                if (!reached) {
                    Report(problems, file, PathOf(object), "Animator",
                           fmt::format("the animation event '{}' of state '{}' reaches no "
                                       "component on this object",
                                       event.MethodName, state.Name));
                }
            }
        }
    }
}

}  // namespace

// The first check keeps its own copy of the path, so the list can outlive the argument. The path
// must be spelled just as the built file's path is, because the two are compared as text.
std::vector<Engine::AssetCheck> GameAssetChecks(const std::string& startupScene) {
    return {
        [startupScene](const BuiltFile& file, ProblemLog& problems) {
            if (file.isScene && file.path == startupScene) {
                CheckStartupScene(file, problems);
            }
        },
        CheckSingletons,
        CheckPlayerParts,
        CheckAnimationEvents,
    };
}

}  // namespace Grimhalde
