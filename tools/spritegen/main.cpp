// Writes the game's interface pictures as PNG into --out. Run by the build (target
// grimhalde_sprites); the output depends only on this code.
#include <filesystem>
#include <utility>

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "tools/spritegen/AppIcon.h"
#include "tools/spritegen/HandSprite.h"
#include "tools/spritegen/IconSprites.h"

// All the interface pictures are drawn before the first is written. The first failed write ends
// the run with exit code 1 and leaves the files already written in place.
int main(int argc, char** argv) {
    CLI::App app{"Writes the game's interface pictures."};
    std::string out;
    app.add_option("--out", out, "Folder for the PNG files")->required();
    std::string icons;
    std::string iconName = "grimhalde";
    app.add_option("--icons", icons,
                   "Also write the game's icon at every desktop size into this icon-theme folder "
                   "(SIZExSIZE/apps/NAME.png)");
    app.add_option("--icon-name", iconName, "The icon's file name, without .png");
    // Returns from main here on a bad command line or a help request, before any folder is
    // created.
    CLI11_PARSE(app, argc, argv);
    std::error_code error;
    // The error_code overload does not throw; a folder that could not be made shows up as a failed
    // write below.
    std::filesystem::create_directories(out, error);
    const std::pair<const char*, SpriteGen::Picture> pictures[] = {
        {"tutorial_hand.png", SpriteGen::TutorialHand(256)},
        {"icon_use.png", SpriteGen::UseIcon(128)},
        {"icon_torch.png", SpriteGen::TorchIcon(128)},
        {"icon_pause.png", SpriteGen::PauseIcon(128)},
        {"window_icon.png", SpriteGen::AppIcon(128)},
    };
    for (const auto& [name, picture] : pictures) {
        const std::string path = (std::filesystem::path(out) / name).string();
        // Four channels a pixel and a stride of Width * 4 bytes: rows are packed with no padding.
        // The writer returns 0 on failure.
        if (stbi_write_png(path.c_str(), picture.Width, picture.Height, 4, picture.Rgba.data(),
                           picture.Width * 4) == 0) {
            spdlog::error("spritegen: cannot write '{}'", path);
            return 1;
        }
    }
    if (!icons.empty()) {
        for (const int size : SpriteGen::AppIconSizes) {
            // Size 48 goes to 48x48/apps under the icon folder, and missing levels are created on
            // the way.
            const std::filesystem::path folder =
                std::filesystem::path(icons) / (std::to_string(size) + "x" + std::to_string(size)) /
                "apps";
            std::filesystem::create_directories(folder, error);
            const std::string path = (folder / (iconName + ".png")).string();
            // Drawn afresh at each size rather than scaled from one picture, so small icons get
            // their own sampling.
            const SpriteGen::Picture icon = SpriteGen::AppIcon(size);
            if (stbi_write_png(path.c_str(), icon.Width, icon.Height, 4, icon.Rgba.data(),
                               icon.Width * 4) == 0) {
                spdlog::error("spritegen: cannot write '{}'", path);
                return 1;
            }
        }
    }
    return 0;
}
