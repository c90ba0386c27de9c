/*
 * Writes a snapshot of the ghost encounter into a JSON object for the state dump.
 * AddEncounterState calls four helpers in turn, and each looks up one component in the world and
 * fills one key from it. A key is written even when its component is missing, as null, so a reader
 * can tell "not in this scene" from "there but switched off". The world is only read, and the
 * helpers share nothing but the object they fill.
 */
#include "app/EncounterStateDump.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/ImageWidget.h"
#include "game/ghost/Flashlight.h"
#include "game/ghost/Grimhalde.h"
#include "game/player/Player.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerViewing.h"
#include "game/ui/PerlinNoise.h"

namespace Grimhalde {

namespace {

// Gives [x, y, z]. The floats are widened to double, so 0.1f is printed as 0.10000000149011612;
// compare with a tolerance.
nlohmann::ordered_json Vector(const glm::vec3& v) {
    return nlohmann::ordered_json::array({v.x, v.y, v.z});
}

/// The first component of its kind in the open scenes, active or not.
template <class T>
T* FindGameComponent(const Engine::World& world) {
    // True takes in inactive objects as well. Without it a hidden overlay would be reported as
    // null instead of "active": false. If there are several, the first one found is used.
    const std::vector<T*> all = world.FindAllComponents<T>(true);
    return all.empty() ? nullptr : all.front();
}

/// "ghost": her state and where she stands.
void AddGhostState(nlohmann::ordered_json& game, const Engine::World& world) {
    const auto* ghost = FindGameComponent<ProjectGrimhalde::Grimhalde>(world);
    if (ghost == nullptr) {
        game["ghost"] = nullptr;
        return;
    }
    // A negative time means she has not appeared and becomes null, while 0.0 is a valid time. Both
    // branches are wrapped in ordered_json because a double and nullptr have no common type for
    // the conditional.
    game["ghost"] = {
        {"state", Engine::EnumName(ghost->State())},
        {"position", Vector(ghost->GetTransform().Position())},
        {"appearedAt", ghost->AppearedAt() >= 0.0 ? nlohmann::ordered_json(ghost->AppearedAt())
                                                  : nlohmann::ordered_json(nullptr)}};
}

/// "player": where the player stands and looks, and whether he may walk and look.
void AddPlayerState(nlohmann::ordered_json& game, const Engine::World& world) {
    const auto* player = FindGameComponent<ProjectGrimhalde::Player>(world);
    if (player == nullptr) {
        game["player"] = nullptr;
        return;
    }
    // Movement and viewing are looked up on the player's own object. Should either be missing, its
    // flag reads false and the pitch 0, so the key keeps the same fields.
    const Engine::GameObject& root = player->GetGameObject();
    const auto* movement = root.GetComponent<ProjectGrimhalde::PlayerMovement>();
    const auto* viewing = root.GetComponent<ProjectGrimhalde::PlayerViewing>();
    game["player"] = {{"position", Vector(player->GetTransform().Position())},
                      {"yaw", player->GetTransform().EulerAngles().y},
                      {"pitch", viewing != nullptr ? viewing->CurrentRotX() : 0.0f},
                      {"canMove", movement != nullptr && movement->Enabled()},
                      {"canLook", viewing != nullptr && viewing->Enabled()}};
}

/// "flashlight": whether the torch is on.
void AddFlashlightState(nlohmann::ordered_json& game, const Engine::World& world) {
    const auto* flashlight = FindGameComponent<ProjectGrimhalde::Flashlight>(world);
    if (flashlight == nullptr) {
        game["flashlight"] = nullptr;
        return;
    }
    game["flashlight"] = {{"on", flashlight->IsEnabled()}};
}

/// "overlay": whether the ghost's noise overlay shows, and how strongly.
void AddOverlayState(nlohmann::ordered_json& game, const Engine::World& world) {
    const auto* overlay = FindGameComponent<ProjectGrimhalde::PerlinNoise>(world);
    if (overlay == nullptr) {
        game["overlay"] = nullptr;
        return;
    }
    const auto* image = overlay->GetGameObject().GetComponent<Engine::ImageWidget>();
    // "active" takes the parents into account, so an overlay under a disabled parent reads false.
    // Alpha is reported independently and may be above 0 while nothing shows; read the two
    // together.
    game["overlay"] = {{"active", overlay->GetGameObject().ActiveInHierarchy()},
                       {"alpha", image != nullptr ? image->Alpha() : 0.0f}};
}

}  // namespace

// ordered_json keeps insertion order, so for new keys the order of these calls is their order in
// the dump.
void AddEncounterState(nlohmann::ordered_json& game, const Engine::World& world) {
    AddGhostState(game, world);
    AddPlayerState(game, world);
    AddFlashlightState(game, world);
    AddOverlayState(game, world);
}

}  // namespace Grimhalde
