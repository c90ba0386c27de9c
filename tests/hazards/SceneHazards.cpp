// g++ 12 reports a false -Wrestrict inside std::string concatenation at -O3 (its bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

// The game's scenes and prefabs, damaged, through the validator and the start-up.
#include "tests/hazards/SceneHazards.h"

#include "tests/hazards/CaseFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/GameAssetChecks.h"
#include "app/GameTypes.h"
#include "engine/animation/AnimationAssetLoaders.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetPrefetch.h"
#include "engine/assets/AssetValidator.h"
#include "engine/assets/SceneList.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/services/ServicesFrameSystem.h"
#include "game/ads/ConnectivityCheckConfig.h"
#include "game/ads/VendraAdsSDKData.h"
#include "game/flow/JsonDataService.h"
#include "game/flow/PlayerOptions.h"
#include "game/flow/SavableData.h"
#include "tests/hazards/Mutations.h"
#include "tests/hazards/ToolkitHazards.h"

namespace Hazards {
namespace {

namespace fs = std::filesystem;

// Compared as text with the names from GameSceneAndPrefabFiles, so it needs the same form: folder,
// forward slash, file name, relative to the assets root.
const std::string kStartupScene = "scenes/Initialization.json";

fs::path SourceAssets() {
    return fs::path(GRIMHALDE_SOURCE_DIR) / "assets";
}

// A count of 0 gives 0 instead of a division by zero. That is no valid index into an empty
// container, so a caller that indexes with the result needs at least one element.
size_t Pick(std::mt19937_64& random, size_t count) {
    return count == 0 ? 0 : static_cast<size_t>(random() % count);
}

// Every value of the tree, for picking one to change.
void Collect(nlohmann::json& value, std::vector<nlohmann::json*>& all) {
    // The value itself goes in before its children, so the list has at least the root. The
    // pointers lead into the tree and hold until the tree is next changed.
    all.push_back(&value);
    if (value.is_structured()) {
        for (nlohmann::json& element : value) {
            Collect(element, all);
        }
    }
}

// Changes the tree the ways an editor or a merge breaks scenes: values dropped, duplicated,
// swapped for other kinds or hostile numbers, components and children doubled.
std::string MutateStructure(const std::string& text, std::mt19937_64& random) {
    nlohmann::json tree = nlohmann::json::parse(text, nullptr, false);
    if (tree.is_discarded()) {
        // Text that does not parse has no structure to change and is returned as it came.
        return text;
    }
    for (int step = 1 + static_cast<int>(random() % 3); step > 0; --step) {
        // Collected afresh for each of the one to three steps, because the step before may have
        // erased or moved values that the old pointers led to.
        std::vector<nlohmann::json*> all;
        Collect(tree, all);
        nlohmann::json& target = *all[Pick(random, all.size())];
        switch (random() % 6) {
            case 0:
                if (target.is_array() && !target.empty()) {
                    target.erase(Pick(random, target.size()));
                } else if (target.is_object() && !target.empty()) {
                    // Objects are erased through an iterator, which has to be walked to the chosen
                    // member; arrays take the index directly.
                    auto it = target.begin();
                    std::advance(it, static_cast<long>(Pick(random, target.size())));
                    target.erase(it);
                }
                break;
            case 1:
                if (target.is_array() && !target.empty()) {
                    // Copied first, because appending can move the array's elements and would
                    // leave a reference to one of them dangling.
                    const nlohmann::json copy = target[Pick(random, target.size())];
                    for (int i = 1 + static_cast<int>(random() % 3); i > 0; --i) {
                        target.push_back(copy);
                    }
                }
                break;
            case 2:
                target = nlohmann::json::parse(HostileNumber(random), nullptr, false);
                if (target.is_discarded()) {
                    // Some spellings are refused by the parser, 1e400 for one, as it overflows a
                    // double. A discarded value would be dumped as text that is not JSON, so a
                    // large number that does parse takes its place.
                    target = 1e300;
                }
                break;
            case 3: {
                const nlohmann::json kinds[] = {
                    nullptr, true, "text", nlohmann::json::array(), nlohmann::json::object(), -1};
                // The 6 must match the number of entries above. The kind drawn may equal the old
                // one, in which case the step can change little or nothing.
                target = kinds[Pick(random, 6)];
                break;
            }
            case 4:
                if (target.is_string()) {
                    // Spoils names and paths: "a.json" becomes "a.jsonx", "a.json/x" or
                    // "a.json//x".
                    target = target.get<std::string>() + std::string(Pick(random, 3), '/') + "x";
                }
                break;
            default:
                if (target.is_object() && target.contains("children") &&
                    target["children"].is_array()) {
                    // The copy is taken from the state before the append, so the tree gains one
                    // finite level and no cycle. Later steps may do it again.
                    target["children"].push_back(target);  // a copy of itself inside itself
                }
                break;
        }
    }
    // Invalid UTF-8 in a string is replaced here; the default handler would throw and end the case
    // before the game's reader saw the text.
    return tree.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A set of prefabs each instancing the next twice, reached from `file`, every object at the
// same spot with the components that cost the most per object (colliders, bodies, lights,
// sound sources).
void WriteFanOut(const fs::path& root, std::mt19937_64& random) {
    // From 10 to 21 levels, each with twice the objects of the one above: 10 levels make 1023
    // objects, 21 make 2097151, all from a couple of dozen small files at most.
    const int levels = 10 + static_cast<int>(random() % 12);
    const char* components[] = {
        R"({"type": "Light"})",
        R"({"type": "BoxCollider"})",
        R"({"type": "BoxCollider"}, {"type": "Rigidbody"})",
        R"({"type": "AudioSource", "fields": {"_playOnAwake": true, "_loop": true}})",
        R"({"type": "CapsuleCollider"}, {"type": "Light"}, {"type": "AudioSource"})",
    };
    // One choice for all levels. An entry may hold several components, already separated by
    // commas, since it is pasted as text between the brackets of the list.
    const std::string component = components[random() % 5];
    for (int level = 0; level < levels; ++level) {
        std::string children;
        // The last level gets no children, which ends the chain; a reference from there would name
        // a file that is not written.
        if (level + 1 < levels) {
            const std::string next = "prefabs/HazardFan" + std::to_string(level + 1) + ".json";
            children =
                R"(, "children": [{"prefab": ")" + next + R"("}, {"prefab": ")" + next + R"("}])";
        }
        fs::create_directories(root / "prefabs");
        std::ofstream(root / ("prefabs/HazardFan" + std::to_string(level) + ".json"))
            << R"({"name": "Fan", "components": [)" + component + "]" + children + "}";
    }
}

// The start-up scene from the file, the later scenes empty: a few frames of the start.
void RunStartup(Engine::AssetDatabase& assets, const std::string& dataFolder) {
    // Static state and the data folder are set before the world exists, so nothing in the start-up
    // sees what an earlier case left. The caller must already have set the loopback override on
    // `assets`, as this function does not.
    ProjectGrimhalde::VendraAdsSDKData::ResetForNewRun();
    Engine::Application::SetPersistentDataPath(dataFolder);
    Engine::World world;
    world.AddSystem<Engine::ServicesFrameSystem>();
    world.AddSystem<Engine::PhysicsSystem>();
    std::vector<Engine::SceneEntry> list = Engine::MakeSceneList(assets, {kStartupScene});
    // These entries carry a name and nothing to load, so a start-up that moves on to a later scene
    // finds it in the list without the cost of its content.
    for (const char* name : {"MainMenu", "Mansion", "Death", "Cellar", "Final"}) {
        list.push_back({name, {}});
    }
    world.SetSceneList(std::move(list));
    world.LoadScene(0);
    // 40 frames of 0.02 seconds are 0.8 seconds of game time.
    for (int frame = 0; frame < 40; ++frame) {
        world.Step(0.02f);
    }
    world.Shutdown();
}

}  // namespace

std::vector<std::string> GameSceneAndPrefabFiles() {
    std::vector<std::string> files;
    for (const char* folder : {"scenes", "prefabs"}) {
        // Looks at the folder itself and not at folders below it.
        for (const auto& entry : fs::directory_iterator(SourceAssets() / folder)) {
            if (entry.path().extension() == ".json") {
                files.push_back(std::string(folder) + "/" + entry.path().filename().string());
            }
        }
    }
    // Directory order is unspecified. Cases pick files by index, so without a fixed order the same
    // random seed could damage a different file on another machine.
    std::sort(files.begin(), files.end());
    return files;
}

// Writes one damaged file into the case folder, loads it over the intact assets and runs the asset
// checks on the result. Scenes that fan out are then also opened with physics, and the start-up
// scene is run.
CaseOutcome MutatedScene(std::mt19937_64& random, long, const std::vector<std::string>& files) {
    const std::string folder = MakeCaseFolder();
    // One case in four damages the start-up scene, which then also runs.
    const std::string file = random() % 4 == 0 ? kStartupScene : files[Pick(random, files.size())];
    const std::string original = ReadFile((SourceAssets() / file).string());
    std::string text;
    // Of ten values, four damage bytes, five damage the parsed tree and one adds the fan of
    // prefabs to an otherwise intact file.
    const unsigned kind = static_cast<unsigned>(random() % 10);
    const bool fanOut = kind == 9;
    if (kind < 4) {
        text = MutateBytes(original, random, 1024 * 1024);
    } else if (kind < 9) {
        text = MutateStructure(original, random);
    } else {
        WriteFanOut(folder, random);
        // Parsed with exceptions on, unlike the damaged texts: this is the game's own file, and it
        // must be valid for the case to mean anything.
        nlohmann::json tree = nlohmann::json::parse(original);
        nlohmann::json instance = {{"prefab", "prefabs/HazardFan0.json"}};
        if (tree.contains("objects") && tree["objects"].is_array()) {
            tree["objects"].push_back(instance);
        } else {
            // A file without an `objects` list, such as a prefab, gets the fan as a child. If
            // `children` is missing, indexing creates a null, which the append turns into a list.
            tree["children"].push_back(instance);
        }
        text = tree.dump();
    }
    fs::create_directories(fs::path(folder) / fs::path(file).parent_path());
    // Binary, so the bytes arrive as they were made, and closed at the end of the statement,
    // before the loader opens the file.
    std::ofstream(fs::path(folder) / file, std::ios::binary) << text;

    Grimhalde::RegisterGameTypes();
    // The case folder is the first root and the real assets follow, so the damaged file stands in
    // for its original while whatever it refers to can still be found.
    Engine::AssetDatabase assets({folder, SourceAssets(), GRIMHALDE_ASSETS_DIR});
    Engine::RegisterAnimationLoaders(assets);
    // Set before anything loads, so that the start-up run at the end has no outside host to
    // contact.
    assets.SetOverride("ConnectivityCheckConfig._address", "http://127.0.0.1:9/");
    const std::vector<Engine::AssetCheck> checks = Grimhalde::GameAssetChecks(kStartupScene);
    Engine::SceneLoader loader(assets);
    loader.SetInert(true);
    {
        Engine::World world;
        Engine::ProblemLog log;
        // A search allowed to match at position 0 alone, in other words a test for the prefix.
        // Whatever is not a scene is treated as a prefab.
        if (file.rfind("scenes/", 0) == 0) {
            const Engine::Scene& scene = loader.CreateScene(world, file);
            for (const Engine::AssetCheck& check : checks) {
                check({file, true, scene}, log);
            }
        } else {
            // A prefab cannot be opened by itself, so a scene is made to hold it and the checks
            // get the same kind of input as for a scene file; the flag passed to them is false
            // here.
            const Engine::Scene& scene =
                world.CreateScene("PrefabCheck", -1, [&](Engine::World& w, Engine::Scene&) {
                    loader.InstantiatePrefab(w, file, nullptr);
                    return true;
                });
            for (const Engine::AssetCheck& check : checks) {
                check({file, false, scene}, log);
            }
        }
        world.Shutdown();
    }
    // The start-up scene is left out because it runs with physics below, and prefabs because
    // CreateScene takes a scene file.
    if (fanOut && file.rfind("scenes/", 0) == 0 && file != kStartupScene) {
        // Opened live, with physics: the colliders' and bodies' own cost is paid here.
        Engine::SceneLoader live(assets);
        Engine::World world;
        world.AddSystem<Engine::PhysicsSystem>();
        live.CreateScene(world, file);
        for (int frame = 0; frame < 3; ++frame) {
            world.Step(0.02f);
        }
        world.Shutdown();
    }
    // Also true when the general pick happens to land on the start-up scene, not just for the one
    // case in four.
    if (file == kStartupScene) {
        RunStartup(assets, folder);
    }
    RemoveFolder(folder);
    // Damage may be reported or tolerated, and both are fine. The case fails by crashing, throwing
    // or hanging before it gets here.
    return CaseOutcome::Fine;
}

namespace {

constexpr const char* kLoopback = "http://127.0.0.1:9/";

// The connectivity configuration as it loads with the case's files in the first root and the
// tests' loopback address set: it must always exist and always keep the address.
bool ConfigKeepsTheLoopbackAddress(const std::string& folder) {
    Engine::AssetDatabase assets({folder, SourceAssets(), GRIMHALDE_ASSETS_DIR});
    assets.SetOverride("ConnectivityCheckConfig._address", kLoopback);
    Engine::ProblemLog log;
    // The cast gives null both when nothing was loaded and when the object is of another type, so
    // either one fails the check below.
    const auto config = std::dynamic_pointer_cast<ProjectGrimhalde::ConnectivityCheckConfig>(
        assets.Load("config/ConnectivityCheckConfig.json", log));
    return config != nullptr && config->Address() == kLoopback;
}

// Creates the folders on the way and replaces a file already there. The string is written by its
// length, so NUL bytes inside it reach the file: "{}" followed by a NUL makes three bytes.
void WriteAt(const std::string& folder, const std::string& file, const std::string& text) {
    fs::create_directories(fs::path(folder) / fs::path(file).parent_path());
    std::ofstream(fs::path(folder) / file, std::ios::binary) << text;
}

}  // namespace

// Tests the damaged configuration twice, first loaded alone for its address and then in use during
// a start-up. The start-up runs even if the address check failed, and the first verdict stands.
CaseOutcome MutatedConfig(std::mt19937_64& random, long) {
    const std::string folder = MakeCaseFolder();
    const std::string file = "config/ConnectivityCheckConfig.json";
    const std::string original = ReadFile((SourceAssets() / file).string());
    const std::string text = random() % 2 == 0 ? MutateBytes(original, random, 64 * 1024)
                                               : MutateStructure(original, random);
    WriteAt(folder, file, text);
    Grimhalde::RegisterGameTypes();
    CaseOutcome outcome =
        ConfigKeepsTheLoopbackAddress(folder) ? CaseOutcome::Fine : CaseOutcome::WrongResult;
    Engine::AssetDatabase assets({folder, SourceAssets(), GRIMHALDE_ASSETS_DIR});
    Engine::RegisterAnimationLoaders(assets);
    // The override belongs to one database. The one set inside ConfigKeepsTheLoopbackAddress went
    // away with its own, so it is set again before the start-up can use the address.
    assets.SetOverride("ConnectivityCheckConfig._address", kLoopback);
    RunStartup(assets, folder);
    RemoveFolder(folder);
    return outcome;
}

const std::vector<std::string>& ConformanceFileKinds() {
    // ConformanceCaseAsFile compares these names as text and sends a name it does not know to the
    // toolkit branch, so a new kind needs its own branch there.
    static const std::vector<std::string> kinds = {"scene", "startup", "prefab", "config",
                                                   "save",  "options", "toolkit"};
    return kinds;
}

// Writes the text where the reader for `kind` looks and runs that reader. Whether the text was
// accepted is not compared with the case's prefix; the checks are about what is kept and about
// getting to the end.
CaseOutcome ConformanceCaseAsFile(const JsonCase& json, const std::string& kind) {
    const std::string folder = MakeCaseFolder();
    Grimhalde::RegisterGameTypes();
    CaseOutcome outcome = CaseOutcome::Fine;
    if (kind == "scene" || kind == "startup" || kind == "prefab") {
        std::string scene = kind == "startup" ? kStartupScene : "scenes/Conformance.json";
        if (kind == "prefab") {
            WriteAt(folder, "prefabs/Conformance.json", json.text);
            // The prefab is reached through a valid scene that holds nothing else, so any trouble
            // in loading comes from the prefab's text.
            WriteAt(folder, scene, R"({"objects": [{"prefab": "prefabs/Conformance.json"}]})");
        } else {
            WriteAt(folder, scene, json.text);
        }
        Engine::AssetDatabase assets({folder, SourceAssets(), GRIMHALDE_ASSETS_DIR});
        Engine::RegisterAnimationLoaders(assets);
        assets.SetOverride("ConnectivityCheckConfig._address", kLoopback);
        Engine::SceneLoader loader(assets);
        loader.SetInert(true);
        {
            Engine::World world;
            Engine::AssetPrefetch prefetch(world, assets, {scene});
            // Advance does the work and returns false once there is none left, so the scene below
            // is created after the prefetch has finished.
            while (prefetch.Advance()) {
            }
            loader.CreateScene(world, scene);
            world.Shutdown();
        }
        (void)Engine::ValidateAll(assets, Grimhalde::GameAssetChecks(kStartupScene));
        if (kind == "startup") {
            RunStartup(assets, folder);
        }
    } else if (kind == "config") {
        WriteAt(folder, "config/ConnectivityCheckConfig.json", json.text);
        if (!ConfigKeepsTheLoopbackAddress(folder)) {
            outcome = CaseOutcome::WrongResult;
        }
    } else if (kind == "save") {
        const std::string path = folder + "/save.json";
        WriteAt(folder, "save.json", json.text);
        JsonDataService service;
        if (!service.Read<ProjectGrimhalde::SavableData>(path).has_value()) {
            // Written over the same path on purpose: the refused text has to survive the save that
            // would otherwise replace it.
            service.Write(ProjectGrimhalde::SavableData{}, path);  // the quit save
            if (!KeptSomewhere(folder, json.text)) {
                outcome = CaseOutcome::LostFile;
            }
        }
    } else if (kind == "options") {
        const std::string path = folder + "/Settings/options.json";
        WriteAt(folder, "Settings/options.json", json.text);
        const ProjectGrimhalde::PlayerOptions options = ProjectGrimhalde::PlayerOptions::Load(path);
        // Read, or kept aside: the file is somewhere either way before the next save.
        if (!KeptSomewhere(folder, json.text)) {
            outcome = CaseOutcome::LostFile;
        }
        // Comes after the check, because saving may rewrite a file that was accepted and its
        // original text would then rightly be gone.
        options.Save(path);
    } else {
        outcome = ToolkitJsonFile(folder, json.text);
    }
    RemoveFolder(folder);
    return outcome;
}

}  // namespace Hazards
