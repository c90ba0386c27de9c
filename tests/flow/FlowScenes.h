#pragma once

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/flow/Bootstrap.h"
#include "game/flow/FramerateController.h"
#include "game/flow/GameEventsDispatcher.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/flow/ScenesSwitcher.h"
#include "game/flow/UndestroyableParent.h"

namespace GrimhaldeTest {

/// The start-up scene's content built in code: the persistent holder with the switcher and the
/// save system, Bootstrap and FramerateController. The ads status is left to the test.
inline bool BuildStartupScene(Engine::World& world, Engine::Scene&) {
    Engine::GameObject& holder = world.CreateObject("UndestroyableParent");
    holder.AddComponent<ProjectGrimhalde::UndestroyableParent>();
    holder.AddComponent<ProjectGrimhalde::ScenesSwitcher>();
    holder.AddComponent<ProjectGrimhalde::SaveLoadSystem>();
    world.CreateObject("Bootstrap").AddComponent<ProjectGrimhalde::Bootstrap>();
    world.CreateObject("FramerateController").AddComponent<ProjectGrimhalde::FramerateController>();
    return true;
}

/// The six scenes in build order; every scene after the first holds one object named after it
/// (and the play scenes a dispatcher).
inline std::vector<Engine::SceneEntry> FlowSceneList() {
    std::vector<Engine::SceneEntry> list;
    list.push_back({"Initialization", BuildStartupScene});
    for (const char* name : {"MainMenu", "Mansion", "Death", "Cellar", "Final"}) {
        const std::string scene = name;
        list.push_back({scene, [scene](Engine::World& world, Engine::Scene&) {
                            Engine::GameObject& marker = world.CreateObject(scene + "Marker");
                            if (scene == "Mansion" || scene == "Cellar") {
                                marker.AddComponent<ProjectGrimhalde::GameEventsDispatcher>();
                            }
                            return true;
                        }});
    }
    return list;
}

}  // namespace GrimhaldeTest
