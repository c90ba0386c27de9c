// Every program the renderer builds, checked by the reference GLSL ES compiler: this machine's
// driver forgives what a phone's may refuse (a missing precision, an implicit conversion).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/render/CameraView.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/ShellRun.h"

namespace fs = std::filesystem;

namespace {

// The test listens in on program builds, draws a simple scene until new programs stop turning up,
// and writes each vertex and fragment source to a temporary folder. It then runs glslangValidator
// on the files and fails with the compiler's own output. Without that tool the test is skipped.
std::string Validate(const fs::path& file, int& status) {
    const GrimhaldeTest::GameOutput run =
        GrimhaldeTest::Shell("glslangValidator " + GrimhaldeTest::Quote(file.string()));
    status = run.status;
    return run.output;
}

// Makes a program name usable as a file name. The cast is needed because isalnum is undefined for
// negative char values.
std::string FileStem(std::string name) {
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

class ShaderStrictness : public Engine::RenderFixture {};

TEST_F(ShaderStrictness, EveryProgramTheScenesCanAskForPassesTheReferenceCompiler) {
    if (std::system("command -v glslangValidator >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "glslangValidator (glslang-tools) is not installed";
    }
    const fs::path folder =
        fs::temp_directory_path() / ("grimhalde-shaders-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::map<std::string, int> built;  // name -> files written
    Engine::GlProgram::ObserveBuilds(
        [&](const char* name, const char* vertex, const char* fragment) {
            const std::string stem = FileStem(name);
            std::ofstream(folder / (stem + ".vert")) << vertex;
            std::ofstream(folder / (stem + ".frag")) << fragment;
            ++built[stem];
        });
    // The renderer builds what the scenes can ask for over the frames after the first one that
    // shows a scene.
    Engine::CameraView camera;
    // One box and one rectangle are enough to have both a scene and the screen drawing in each
    // frame.
    const auto box = Renderer().UploadMesh(Engine::MeshBuilder::MakeBox(glm::vec3(1.0f)));
    Engine::Material material;
    material.Unlit = true;
    size_t lastCount = 0;
    // Stops after 60 frames in a row without a new name, or at 2000 in total. If the last new
    // program comes in frame 100, frame 160 is the last one drawn.
    for (int frame = 0, quiet = 0; frame < 2000 && quiet < 60; ++frame) {
        Renderer().BeginFrame(camera);
        Renderer().SubmitMesh(box, material, glm::mat4(1.0f));
        Renderer().DrawRect({0.0f, 0.0f}, {10.0f, 10.0f}, glm::vec4(1.0f));
        Renderer().EndFrame();
        quiet = built.size() == lastCount ? quiet + 1 : 0;
        lastCount = built.size();
    }
    // The observer refers to this test's local variables, so it has to be taken off before they go
    // out of scope.
    Engine::GlProgram::ObserveBuilds({});
    RecordProperty("programs", static_cast<int>(built.size()));
    // Without a lower limit an empty map would pass, since the loop below would have nothing to
    // check.
    EXPECT_GE(built.size(), 10u) << "the scene's variants, the shadow, screen and final programs";
    for (const auto& [stem, count] : built) {
        for (const char* stage : {".vert", ".frag"}) {
            int status = 0;
            const std::string said = Validate(folder / (stem + stage), status);
            EXPECT_EQ(status, 0) << stem << stage << ":\n" << said;
        }
    }
    fs::remove_all(folder);
}

}  // namespace
