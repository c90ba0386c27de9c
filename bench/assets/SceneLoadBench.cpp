/*
 * Times the handling of one generated scene of 2,000 objects: loading it into a live world,
 * parsing its text with the JSON library, parsing it into the flat scene document, and writing a
 * loaded scene back to text. The load and dump benchmarks put the text in a temporary folder and
 * go through the asset database and scene loader; the two parsing ones work from a string in
 * memory, so neither includes file access. The component and asset types are registered before a
 * load because the scene file refers to them by name.
 */
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneDocument.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/SceneWriter.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace {

class BenchConfig : public Engine::Asset {
    ENGINE_OBJECT(BenchConfig, Engine::Asset)
public:
    static void Reflect(Engine::TypeBuilder<BenchConfig>& type) {
        // The string is the key used in the generated JSON, so renaming it here means changing the
        // text in MakeScene or BenchRoot as well.
        type.Field("_speed", &BenchConfig::_speed);
    }
    float _speed = 1.0f;
};

// Sits on each room. The scene text gives its range and colour but not _on, which leaves that
// field out of the parsing work.
class BenchLight : public Engine::Component {
    ENGINE_OBJECT(BenchLight, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<BenchLight>& type) {
        type.Field("_range", &BenchLight::_range)
            .Field("_color", &BenchLight::_color)
            .Field("_on", &BenchLight::_on);
    }
    float _range = 1.0f;
    Engine::Color _color;
    bool _on = true;
};

// Sits on each of the 1,800 props and mixes the kinds of field a load has to handle: text, number,
// vector, two references and an asset.
class BenchProp : public Engine::Component {
    ENGINE_OBJECT(BenchProp, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<BenchProp>& type) {
        type.Field("_label", &BenchProp::_label)
            .Field("_weight", &BenchProp::_weight)
            .Field("_offset", &BenchProp::_offset)
            .Field("_next", &BenchProp::_next)
            .Field("_light", &BenchProp::_light)
            .Field("_config", &BenchProp::_config);
    }
    std::string _label;
    int _weight = 0;
    glm::vec3 _offset{0.0f};
    // Written in the scene as "#" and an object id, such as "#p3_8".
    Engine::Handle<Engine::GameObject> _next;
    // Written as the name of the room object that carries the light, such as "Room3".
    Engine::Handle<BenchLight> _light;
    std::shared_ptr<BenchConfig> _config;
};

// 200 rooms of 10 objects (a room and its 9 props): 2,000 objects, each with a transform and
// one or two components, references by id and by path, and a shared configuration asset.
std::string MakeScene() {
    std::string rooms;
    for (int room = 0; room < 200; ++room) {
        std::string props;
        for (int prop = 0; prop < 9; ++prop) {
            // The next reference stays inside the room and wraps round: in room 3, prop 7 points
            // to p3_8 and prop 8 back to p3_0. Most of these point forward, to an object that
            // comes later in the file.
            props += fmt::format(
                R"({}{{"id": "p{}_{}", "name": "Prop{}", "tag": "Furniture", "layer": 0,
                "transform": {{"position": [{}, 0.5, {}], "rotation": [0, {}, 0], "scale": [1, 1, 1]}},
                "components": [{{"type": "BenchProp", "fields": {{"_label": "prop {}", "_weight": {},
                  "_offset": [0.1, 0.2, 0.3], "_next": "#p{}_{}", "_light": "Room{}",
                  "_config": "config/Bench.json"}}}}]}})",
                prop == 0 ? "" : ",", room, prop, prop, prop * 0.5, room * 0.25, prop * 40, prop,
                prop, room, (prop + 1) % 9, room);
        }
        rooms += fmt::format(
            R"({}{{"id": "r{}", "name": "Room{}", "transform": {{"position": [{}, 0, 0]}},
            "components": [{{"type": "BenchLight", "fields": {{"_range": 4.5, "_color": [1, 0.8, 0.6, 1]}}}}],
            "children": [{}]}})",
            room == 0 ? "" : ",", room, room, room * 10, props);
    }
    return R"({"name": "Bench", "objects": [)" + rooms + "]}";
}

// Owns a temporary asset folder holding the scene and its configuration, from construction until
// destruction.
class BenchRoot {
public:
    BenchRoot() {
        static std::atomic<int> count = 0;
        // The process id separates concurrent runs, and the counter separates the folders made
        // within one process, since the library may call a benchmark function several times.
        _path = std::filesystem::temp_directory_path() /
                fmt::format("grimhalde-assets-bench-{}-{}", ::getpid(), ++count);
        std::filesystem::create_directories(_path / "scenes");
        std::filesystem::create_directories(_path / "config");
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // anything reads it.
        std::ofstream(_path / "scenes/Bench.json") << MakeScene();
        std::ofstream(_path / "config/Bench.json")
            << R"({"type": "BenchConfig", "fields": {"_speed": 2}})";
    }
    ~BenchRoot() {
        std::error_code error;
        // The error code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::filesystem::remove_all(_path, error);
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

void RegisterBenchTypes() {
    Engine::TypeRegistry::Register<BenchConfig>();
    Engine::TypeRegistry::Register<BenchLight>();
    Engine::TypeRegistry::Register<BenchProp>();
}

// Reading, parsing and building the scene file, references resolved and every component
// awakened; the world's teardown is left out of the timing.
void BM_LoadScene2000Objects(benchmark::State& state) {
    RegisterBenchTypes();
    // Declared before the database and loader, so the folder is removed only after both are gone.
    const BenchRoot root;
    Engine::AssetDatabase assets({root.Path()});
    Engine::SceneLoader loader(assets);
    size_t problems = 0;
    for (auto _ : state) {
        auto world = std::make_unique<Engine::World>();
        std::vector<Engine::AssetProblem> found;
        Engine::Scene& scene = loader.CreateScene(*world, "scenes/Bench.json", &found);
        benchmark::DoNotOptimize(&scene);
        problems += found.size();
        state.PauseTiming();
        // 200 rooms plus 200 * 9 props make 2,000; a partial load would give a misleadingly short
        // time.
        if (scene.Objects().size() != 2000) {
            state.SkipWithError("the scene did not load 2,000 objects");
        }
        // Destroyed by hand while the clock is stopped; left to the end of the loop body, the
        // teardown would be timed.
        world.reset();
        state.ResumeTiming();
    }
    // Summed over all iterations, so a single unresolved reference or bad field in any load marks
    // the run as failed.
    if (problems != 0) {
        state.SkipWithError("the generated scene had problems");
    }
}
BENCHMARK(BM_LoadScene2000Objects)->Unit(benchmark::kMillisecond);

// The JSON library's share of a load: parsing the same file into its document, and freeing it.
void BM_ParseScene2000Objects(benchmark::State& state) {
    const std::string text = MakeScene();
    for (auto _ : state) {
        nlohmann::json document = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(document.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseScene2000Objects)->Unit(benchmark::kMillisecond);

// The document scene loads walk: flat arrays over the file text, and freeing it.
void BM_SceneDocumentScene2000Objects(benchmark::State& state) {
    const std::string text = MakeScene();
    Engine::ProblemLog problems;
    for (auto _ : state) {
        const auto document = Engine::SceneDocument::Parse(text, "scenes/Bench.json", problems);
        benchmark::DoNotOptimize(document->Root().Size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SceneDocumentScene2000Objects)->Unit(benchmark::kMillisecond);

// The scene is loaded once, outside the timing; each iteration then builds the whole text from the
// live objects and frees it.
void BM_DumpScene2000Objects(benchmark::State& state) {
    RegisterBenchTypes();
    const BenchRoot root;
    Engine::AssetDatabase assets({root.Path()});
    Engine::SceneLoader loader(assets);
    Engine::World world;
    Engine::Scene& scene = loader.CreateScene(world, "scenes/Bench.json");
    for (auto _ : state) {
        benchmark::DoNotOptimize(Engine::SceneWriter::Dump(scene).size());
    }
}
BENCHMARK(BM_DumpScene2000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
