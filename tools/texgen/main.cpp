// grimhalde_texgen --out DIR: writes the game's generated textures (surfaces and paintings) as
// PNG files. Run by the build; nothing painted is checked in.

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include "tools/texgen/PaintingRecipes.h"
#include "tools/texgen/SurfaceRecipes.h"

// Returns 0 once every picture is written and 1 at the first folder or file error. Bad arguments
// or a help request leave early through CLI11_PARSE with that library's own exit code.
int main(int argc, char** argv) {
    CLI::App app{"Writes the game's generated textures"};
    std::string out;
    app.add_option("--out", out, "Folder for the PNG files")->required();
    CLI11_PARSE(app, argc, argv);

    using namespace GrimhaldeTexgen;
    // Pairs a file name, without extension, with the function that paints it. The lambdas fix the
    // picture number, because the table holds functions without arguments.
    const std::vector<std::pair<std::string, std::function<TextureCanvas()>>> recipes = {
        {"wallpaper", Wallpaper},
        {"wood", Wood},
        {"floorboards", Floorboards},
        {"cellar_stone", CellarStone},
        {"wallpaper_striped", StripedWallpaper},
        {"panelling", Panelling},
        {"plaster", Plaster},
        {"portrait_lady", [] { return Portrait(0); }},
        {"portrait_bearded_man", [] { return Portrait(1); }},
        {"portrait_pale_girl", [] { return Portrait(2); }},
        {"landscape_house_on_the_hill", [] { return Landscape(0); }},
        {"landscape_dead_tree", [] { return Landscape(1); }},
        {"landscape_moonlit_sea", [] { return Landscape(2); }},
    };
    // With an error code the call reports failure without throwing, and a folder that already
    // exists is no error.
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) {
        spdlog::error("{}: {}", out, error.message());
        return 1;
    }
    for (const auto& [name, make] : recipes) {
        const std::string path = (std::filesystem::path(out) / (name + ".png")).string();
        // Canvases are painted one at a time and dropped after saving. Files written before a
        // failure stay in the folder.
        if (const std::string problem = make().SavePng(path); !problem.empty()) {
            spdlog::error("{}", problem);
            return 1;
        }
    }
    return 0;
}
