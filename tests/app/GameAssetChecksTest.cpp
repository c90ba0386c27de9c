// The asset validation knows what the game needs: small scenes that load cleanly but would
// crash or stall the game are reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameAssetChecks.h"
#include "app/GameTypes.h"
#include "engine/animation/AnimationAssetLoaders.h"
#include "engine/assets/AssetDatabase.h"
#include "tests/flow/FlowTestWorld.h"

namespace fs = std::filesystem;

namespace {

// A complete top-level object with the switcher and the save system as its children. It carries no
// surrounding comma, so it is joined to kRest with one to give the scene that must pass.
const std::string kHolder = R"({"id": "persistent", "name": "UndestroyableParent",
  "components": [{"type": "UndestroyableParent"}],
  "children": [{"name": "ScenesSwitcher", "components": [{"type": "ScenesSwitcher"}]},
               {"name": "SaveLoadSystem", "components": [{"type": "SaveLoadSystem"}]}]})";
const std::string kRest = R"({"name": "Bootstrap", "components": [{"type": "Bootstrap"}]},
  {"name": "Ads", "components": [{"type": "VendraAdsSDKInitialization"}]},
  {"name": "Frames", "components": [{"type": "FramerateController"}]})";

// One row of the table: file is both where the text is written and the file that the first
// reported problem must name.
struct Case {
    const char* what;
    std::string file;      // under the assets root
    std::string text;      // its content
    std::string expected;  // part of the one problem's message or field; empty: no problem
};

// Each call builds its own assets root, so no case depends on another's files. The real animation
// files are copied in because the scenes with an Animator refer to the player's controller. The
// problems are returned by value and so outlive the root.
std::vector<Engine::AssetProblem> Validate(const Case& c) {
    GrimhaldeTest::TemporaryFolder root;
    for (const char* anim :
         {"PlayerWalk.controller.json", "StandingStill.anim.json", "WalkingBob.anim.json"}) {
        fs::create_directories(root.File("anim"));
        fs::copy_file(fs::path(GRIMHALDE_SOURCE_DIR) / "assets/anim" / anim,
                      root.File("anim/") + anim);
    }
    fs::create_directories(fs::path(root.File(c.file)).parent_path());
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // the database reads it.
    std::ofstream(root.File(c.file)) << c.text;
    Grimhalde::RegisterGameTypes();
    Engine::AssetDatabase assets({root.Path()});
    Engine::RegisterAnimationLoaders(assets);
    // The argument names the start-up scene. Cases about scenes/Hall.json have no such file in
    // their root, and their first problem must still lie in the hall scene.
    return Engine::ValidateAll(assets, Grimhalde::GameAssetChecks("scenes/Initialization.json"));
}

std::string Scene(const std::string& objects) {
    return R"({"name": "S", "objects": [)" + objects + "]}";
}

}  // namespace

TEST(GameAssetChecksTest, WhatLoadsCleanlyButWouldBreakTheGameIsReported) {
    const std::string walker = R"({"name": "Head", "components": [
        {"type": "Animator", "fields": {"_controller": "anim/PlayerWalk.controller.json"}}%s]})";
    // Works on a copy because replace changes its string and the template is used twice. The
    // addition lands inside the components array after the Animator, so it must be empty or begin
    // with a comma.
    const auto head = [&](const std::string& more) {
        std::string text = walker;
        return text.replace(text.find("%s"), 2, more);
    };
    // The row without a save system has its switcher on the holder itself, not on a child; both
    // places are allowed, so the missing system is what gets reported.
    const Case cases[] = {
        {"a whole start-up scene", "scenes/Initialization.json", Scene(kHolder + "," + kRest), ""},
        {"no save system", "scenes/Initialization.json",
         Scene(R"({"name": "UndestroyableParent", "components": [{"type": "UndestroyableParent"},
               {"type": "ScenesSwitcher"}]},)" +
               kRest),
         "SaveLoadSystem"},
        {"a switcher outside the persistent holder", "scenes/Initialization.json",
         Scene(R"({"name": "UndestroyableParent", "components": [{"type": "UndestroyableParent"},
               {"type": "SaveLoadSystem"}]}, {"name": "Loose", "components": [
               {"type": "ScenesSwitcher"}]},)" +
               kRest),
         "on or under the UndestroyableParent"},
        {"no bootstrap", "scenes/Initialization.json",
         Scene(kHolder +
               R"(, {"name": "Ads", "components": [{"type": "VendraAdsSDKInitialization"}]},
               {"name": "Frames", "components": [{"type": "FramerateController"}]})"),
         "Bootstrap"},
        {"two dispatchers in a play scene", "scenes/Hall.json",
         Scene(R"({"name": "A", "components": [{"type": "GameEventsDispatcher"}]},
                  {"name": "B", "components": [{"type": "GameEventsDispatcher"}]})"),
         "a second GameEventsDispatcher"},
        {"a player without its controller", "scenes/Hall.json",
         Scene(R"({"name": "Player", "tag": "Player", "components": [{"type": "Player"},
                  {"type": "PlayerViewing"}, {"type": "PlayerMovement"}]})"),
         "CharacterController"},
        {"an animation event reaching nothing", "scenes/Hall.json", Scene(head("")),
         "PlayStepSound"},
        {"an animation event whose sound is not set", "scenes/Hall.json",
         Scene(head(R"(, {"type": "WalkingEffect"})")), "plays this audio source"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Engine::AssetProblem> problems = Validate(c);
        std::string all;
        bool found = false;
        for (const Engine::AssetProblem& problem : problems) {
            all += problem.ToString() + "\n";
            // The expected text may be in any of the problems. An empty text is found in every
            // string, so found says nothing about the passing case, which is judged by the list
            // being empty instead.
            found = found || problem.ToString().find(c.expected) != std::string::npos;
        }
        if (c.expected.empty()) {
            EXPECT_TRUE(problems.empty()) << all;
        } else {
            EXPECT_TRUE(found) << all;
            EXPECT_EQ(problems.front().file, c.file) << all;
        }
    }
}
