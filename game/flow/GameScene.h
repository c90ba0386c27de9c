#pragma once

#include "engine/core/EnumTraits.h"

namespace ProjectGrimhalde {

/// The game's scenes; each value is the scene's build index, so the scene list is built in
/// exactly this order.
enum class GameScene {
    Initialization = 0,
    MainMenu = 1,
    Mansion = 2,
    Death = 3,
    Cellar = 4,
    Final = 5
};

}  // namespace ProjectGrimhalde

template <>
struct Engine::EnumTraits<ProjectGrimhalde::GameScene> {
    static constexpr EnumEntry<ProjectGrimhalde::GameScene> entries[] = {
        {ProjectGrimhalde::GameScene::Initialization, "Initialization"},
        {ProjectGrimhalde::GameScene::MainMenu, "MainMenu"},
        {ProjectGrimhalde::GameScene::Mansion, "Mansion"},
        {ProjectGrimhalde::GameScene::Death, "Death"},
        {ProjectGrimhalde::GameScene::Cellar, "Cellar"},
        {ProjectGrimhalde::GameScene::Final, "Final"},
    };
};
