#pragma once

#include "engine/core/Component.h"

namespace ProjectGrimhalde {

/// Start-up: when it starts, reads the saved progress, waits (checking once a frame, the first
/// time in the same frame) until the advertising status has left None, and then opens the main
/// menu. Failed starts the game exactly like Successful. Without the persistent save system and
/// scene switcher it logs what is missing and stays in the start-up scene.
class Bootstrap : public Engine::Component {
    ENGINE_OBJECT(Bootstrap, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<Bootstrap>& type);

protected:
    void Start() override;

private:
    /// False, after an error line for each, when a singleton every later scene needs is missing
    /// or would not survive the start-up scene.
    bool StartUpSceneIsWhole() const;
    Engine::Routine StartUp();
    void RunGame();
};

}  // namespace ProjectGrimhalde
