// Writes the game's interface pictures as PNG into --out. Run by the build (target
// grimhalde_sprites); the output depends only on this code.
#include <filesystem>

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "tools/spritegen/HandSprite.h"

int main(int argc, char** argv) {
    CLI::App app{"Writes the game's interface pictures."};
    std::string out;
    app.add_option("--out", out, "Folder for the PNG files")->required();
    CLI11_PARSE(app, argc, argv);
    std::error_code error;
    std::filesystem::create_directories(out, error);
    const SpriteGen::Picture hand = SpriteGen::TutorialHand(256);
    const std::string path = (std::filesystem::path(out) / "tutorial_hand.png").string();
    if (stbi_write_png(path.c_str(), hand.Width, hand.Height, 4, hand.Rgba.data(),
                       hand.Width * 4) == 0) {
        spdlog::error("spritegen: cannot write '{}'", path);
        return 1;
    }
    return 0;
}
