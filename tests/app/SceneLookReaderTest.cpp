// The look read from a scene's file ahead of its opening: its fog and its lights, those of the
// prefabs it places included, for the game's own scenes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/SceneLookReader.h"
#include "engine/assets/FolderAssetSource.h"

namespace {

TEST(SceneLookReader, TheFogAndTheLightsOfTheScenesAndTheirPrefabs) {
    const Engine::AssetDatabase assets({std::make_shared<Engine::FolderAssetSource>(
        std::filesystem::path(GRIMHALDE_SOURCE_DIR) / "assets")});
    struct Case {
        const char* File;
        Engine::FogMode Fog;
        bool Torch;  // the player's prefab carries a spot light
        int LeastPoints;
    };
    for (const Case& c : {Case{"scenes/MainMenu.json", Engine::FogMode::Exponential, false, 5},
                          Case{"scenes/Mansion.json", Engine::FogMode::Exponential, true, 6},
                          Case{"scenes/Missing.json", Engine::FogMode::None, false, 0}}) {
        SCOPED_TRACE(c.File);
        const Engine::SceneLook look = Grimhalde::ReadSceneLook(assets, c.File);
        EXPECT_EQ(look.Fog, c.Fog);
        EXPECT_EQ(look.SpotLights > 0, c.Torch);
        EXPECT_GE(look.PointLights, c.LeastPoints);
    }
}

}  // namespace
