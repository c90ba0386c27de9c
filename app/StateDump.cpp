#include "app/StateDump.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "app/EncounterStateDump.h"
#include "engine/assets/SceneWriter.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/render/IRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Advertising.h"
#include "engine/services/FileStorage.h"
#include "engine/services/LocalAdvertisingService.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/VendraAdsSDKData.h"
#include "game/contracts/IInventoryItem.h"
#include "game/flow/GameControls.h"
#include "game/flow/GameOptions.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/flow/ScenesSwitcher.h"
#include "game/ghost/RadioReceiver.h"
#include "game/ghost/ToyBearAppearingBehavior.h"
#include "game/interaction/Inventory.h"
#include "game/interaction/ItemInteractionBehaviour.h"
#include "game/player/MouseLook.h"
#include "game/ui/AimMark.h"
#include "game/ui/CaptionDisplay.h"
#include "game/ui/ControlsTutorialGUI.h"
#include "game/ui/FPSCounter.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/MonologueDisplay.h"
#include "game/ui/PauseScreen.h"
#include "game/ui/SaveProblemDisplay.h"
#include "game/ui/UIController.h"

namespace Grimhalde {

namespace {

bool Shown(const Engine::Component* component) {
    return component != nullptr && component->GetGameObject().ActiveInHierarchy();
}

/// "hud": which parts of the play scene's HUD are shown; null outside the play scenes.
void AddHudState(nlohmann::ordered_json& game, const Engine::World& world) {
    const auto* controller = world.FindFirstComponent<ProjectGrimhalde::UIController>();
    if (controller == nullptr) {
        game["hud"] = nullptr;
        return;
    }
    const Engine::GameObject* playerUI = controller->PlayerUI();
    nlohmann::ordered_json hud;
    hud["playerUI"] = playerUI != nullptr && playerUI->ActiveInHierarchy();
    hud["pauseButton"] = Shown(controller->PauseButton());
    hud["flashlightButton"] = Shown(controller->FlashlightButton());
    hud["pauseScreen"] = Shown(controller->GetPauseScreen());
    const auto* tutorial = world.FindFirstComponent<ProjectGrimhalde::ControlsTutorialGUI>();
    hud["tutorial"] = tutorial != nullptr && tutorial->HintsShown();
    hud["fpsCounter"] = ProjectGrimhalde::FPSCounter::ReadOutShown();
    const auto* saveLine = world.FindFirstComponent<ProjectGrimhalde::SaveProblemDisplay>();
    hud["saveProblem"] = saveLine != nullptr && !saveLine->ShownText().empty()
                             ? nlohmann::ordered_json(saveLine->ShownText())
                             : nlohmann::ordered_json(nullptr);
    game["hud"] = std::move(hud);
}

/// "hud.aimMark": the centre dot, {"shown", "lit"} (lit while the use ray rests on something
/// usable); null in a play scene without one. Nothing is added outside the play scenes.
void AddAimMarkState(nlohmann::ordered_json& game, const Engine::World& world) {
    if (game["hud"].is_null()) {
        return;
    }
    const auto marks = world.FindAllComponents<ProjectGrimhalde::AimMark>(true);
    const ProjectGrimhalde::AimMark* mark = marks.empty() ? nullptr : marks.front();
    if (mark == nullptr) {
        game["hud"]["aimMark"] = nullptr;
        return;
    }
    nlohmann::ordered_json state;
    state["shown"] = mark->IsShown();
    state["lit"] = mark->IsShown() && mark->IsLit();
    game["hud"]["aimMark"] = std::move(state);
}

/// "applicationFocus": whether the application has the player's attention (window focus, not
/// in the background). "soundPaused": the whole sound output stands still (the app is off the
/// screen); null in a world without sound. "framesDrawn": the frames drawn so far (a headless
/// run counts those it would have drawn); it stands still from the frame in which the app
/// leaves the screen until it is back; null in a world that draws nothing. "programsWaiting":
/// the renderer's programs not built yet (the quiet frames build them one a frame); null in a
/// run that draws nothing.
void AddApplicationFocus(nlohmann::ordered_json& game, const Engine::World& world) {
    game["applicationFocus"] = world.ApplicationHasFocus();
    Engine::AudioSystem* audio = world.GetSystem<Engine::AudioSystem>();
    game["soundPaused"] =
        audio != nullptr ? nlohmann::ordered_json(audio->Device().IsPaused()) : nullptr;
    Engine::RenderSystem* render = world.GetSystem<Engine::RenderSystem>();
    game["framesDrawn"] =
        render != nullptr ? nlohmann::ordered_json(render->FramesRendered()) : nullptr;
    game["programsWaiting"] =
        render != nullptr && render->Renderer().IsDrawing()
            ? nlohmann::ordered_json(render->Renderer().GetStats().ProgramsPending)
            : nullptr;
}

/// "radio": the radio of the open scenes: switched on, switch-ons this visit, the speaker's
/// volume; null where there is none.
void AddRadioState(nlohmann::ordered_json& game, const Engine::World& world) {
    const auto* radio = world.FindFirstComponent<ProjectGrimhalde::RadioReceiver>();
    if (radio == nullptr) {
        game["radio"] = nullptr;
        return;
    }
    const ProjectGrimhalde::RadioPlaybackBehavior* playback = radio->PlaybackBehavior();
    const Engine::AudioSource* speaker = playback != nullptr ? playback->Speaker() : nullptr;
    nlohmann::ordered_json state;
    state["enabled"] = radio->IsEnabled();
    state["playbacks"] = playback != nullptr ? nlohmann::ordered_json(playback->PlaybacksCount())
                                             : nlohmann::ordered_json(nullptr);
    state["volume"] = speaker != nullptr ? nlohmann::ordered_json(speaker->Volume())
                                         : nlohmann::ordered_json(nullptr);
    game["radio"] = std::move(state);
}

/// "playCaption": the main menu's play button caption ("Start" or "Continue"); null elsewhere.
void AddPlayCaption(nlohmann::ordered_json& game, const Engine::World& world) {
    const auto* menu = world.FindFirstComponent<ProjectGrimhalde::MainMenuController>();
    const Engine::TextLabel* caption = menu != nullptr ? menu->PlayButtonText() : nullptr;
    game["playCaption"] = caption != nullptr ? nlohmann::ordered_json(caption->Text()) : nullptr;
    game["newGameButton"] =
        menu != nullptr ? nlohmann::ordered_json(Shown(menu->NewGameButton())) : nullptr;
    const Engine::GameObject* dialog = menu != nullptr ? menu->NewGameDialog() : nullptr;
    game["newGameDialog"] =
        menu != nullptr ? nlohmann::ordered_json(dialog != nullptr && dialog->ActiveInHierarchy())
                        : nullptr;
}

/// "mouseLook": {"on" (the option), "pointerCaptured" (held for looking now)}; null outside the
/// play scenes.
void AddMouseLookState(nlohmann::ordered_json& game, const Engine::World& world) {
    const auto* look = world.FindFirstComponent<ProjectGrimhalde::MouseLook>();
    if (look == nullptr) {
        game["mouseLook"] = nullptr;
        return;
    }
    nlohmann::ordered_json state;
    state["on"] = look->IsOn();
    state["pointerCaptured"] = look->IsHoldingPointer();
    game["mouseLook"] = std::move(state);
}

/// "ad": whether the local test advertisement is on screen, and for which unit (null when none).
void AddAdState(nlohmann::ordered_json& game) {
    const Engine::LocalAdvertisingService* ads = Engine::Advertising::Local();
    const bool showing = ads != nullptr && ads->Showing().has_value();
    nlohmann::ordered_json ad;
    ad["showing"] = showing;
    ad["unit"] = showing ? nlohmann::ordered_json(ads->Showing()->AdUnitId) : nullptr;
    game["ad"] = std::move(ad);
}

/// "inventory" (carried item names in order), "monologue" (the line on screen),
/// "interactionButton" (shown or not) and "detected" (the object name of the interactable the
/// view ray last found); null, or false for the button, outside the play scenes.
void AddInteractionState(nlohmann::ordered_json& game, const Engine::World& world) {
    using namespace ProjectGrimhalde;
    const auto* inventory = world.FindFirstComponent<Inventory>();
    if (inventory != nullptr) {
        nlohmann::ordered_json names = nlohmann::ordered_json::array();
        for (const IInventoryItem* item : inventory->Items()) {
            names.push_back(item->ItemName());
        }
        game["inventory"] = std::move(names);
    } else {
        game["inventory"] = nullptr;
    }
    const auto* monologue = world.FindFirstComponent<MonologueDisplay>();
    game["monologue"] = monologue != nullptr ? nlohmann::ordered_json(monologue->Text()) : nullptr;
    const auto* caption = world.FindFirstComponent<CaptionDisplay>();
    game["caption"] = caption != nullptr ? nlohmann::ordered_json(caption->Text()) : nullptr;
    const auto* interaction = world.FindFirstComponent<ItemInteractionBehaviour>();
    game["interactionButton"] = interaction != nullptr && interaction->IsInteractionButtonShown();
    const auto* detected =
        interaction != nullptr
            ? dynamic_cast<const Engine::Component*>(interaction->CurrentDetectedItem())
            : nullptr;
    game["detected"] = detected != nullptr ? nlohmann::ordered_json(detected->Name()) : nullptr;
}

/// "bear": the toy bear of the open scenes: whether it can be seen and where it sits; null where
/// there is none.
void AddBearState(nlohmann::ordered_json& game, const Engine::World& world) {
    const auto* bear = world.FindFirstComponent<ProjectGrimhalde::ToyBearAppearingBehavior>();
    if (bear == nullptr) {
        game["bear"] = nullptr;
        return;
    }
    const glm::vec3 at = bear->BearRoot().Position();
    nlohmann::ordered_json state;
    state["shown"] = bear->IsShown();
    state["position"] = {at.x, at.y, at.z};
    game["bear"] = std::move(state);
}

/// The game's own state, one group of keys per function.
/// "saveFile": the save file as it lies on disk now (null when there is none; its text when it
/// is not JSON), so a run can tell what has reached the file from what is only in memory.
void AddSaveFileState(nlohmann::ordered_json& game) {
    const ProjectGrimhalde::SaveLoadSystem* saves = ProjectGrimhalde::SaveLoadSystem::Instance();
    std::ifstream in(saves != nullptr ? saves->SavePath() : std::string());
    if (!in) {
        game["saveFile"] = nullptr;
        return;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    game["saveFile"] = parsed.is_discarded() ? nlohmann::ordered_json(text) : std::move(parsed);
}

/// "options": every option in effect, by the names of the options file and the `option` command
/// (an option the player has not chosen yet, MouseLook, is null).
void AddOptionsState(nlohmann::ordered_json& game) {
    const nlohmann::ordered_json saved =
        nlohmann::ordered_json::parse(ProjectGrimhalde::GameOptions::Current().ToJson());
    nlohmann::ordered_json options = nlohmann::ordered_json::object();
    for (const ProjectGrimhalde::PlayerOptions::Field& field :
         ProjectGrimhalde::PlayerOptions::Fields()) {
        const auto found = saved.find(field.Name);
        options[field.Name] = found != saved.end() ? *found : nlohmann::ordered_json();
    }
    game["options"] = std::move(options);
}

/// "controls": each action's key, by the names of the controls file and the `bind` command.
void AddControlsState(nlohmann::ordered_json& game) {
    game["controls"] =
        nlohmann::ordered_json::parse(ProjectGrimhalde::GameControls::Current().ToJson());
}

/// "focus": the object name of the widget keys and a controller work now, while its focus frame
/// shows; null otherwise.
void AddFocusState(nlohmann::ordered_json& game, const Engine::World& world) {
    const auto* ui = world.GetSystem<Engine::UiSystem>();
    const Engine::Selectable* focused = ui != nullptr ? ui->FocusedWidget() : nullptr;
    game["focus"] = focused != nullptr ? nlohmann::ordered_json(focused->GetGameObject().Name())
                                       : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json BuildGameState(const Engine::World& world) {
    nlohmann::ordered_json game = nlohmann::ordered_json::object();
    AddHudState(game, world);
    AddAimMarkState(game, world);
    AddApplicationFocus(game, world);
    AddRadioState(game, world);
    AddEncounterState(game, world);
    AddPlayCaption(game, world);
    AddMouseLookState(game, world);
    AddAdState(game);
    AddInteractionState(game, world);
    AddBearState(game, world);
    AddSaveFileState(game);
    AddOptionsState(game);
    AddControlsState(game);
    AddFocusState(game, world);
    return game;
}

}  // namespace

nlohmann::ordered_json BuildStateDump(Engine::World& world, DumpParts parts) {
    using namespace ProjectGrimhalde;
    nlohmann::ordered_json dump;
    const ScenesSwitcher* switcher = ScenesSwitcher::Instance();
    if (switcher != nullptr) {
        dump["activeScene"] = Engine::EnumName(switcher->ActiveScene());
    } else if (const Engine::Scene* active = world.ActiveScene()) {
        dump["activeScene"] = Engine::EnumName(static_cast<GameScene>(active->BuildIndex()));
    } else {
        dump["activeScene"] = nullptr;
    }
    dump["timeScale"] = world.GetClock().timeScale;
    dump["gameTime"] = world.GetClock().time;
    dump["frame"] = world.GetClock().frameCount;
    dump["adsStatus"] = Engine::EnumName(VendraAdsSDKData::InitializationStatus());
    if (parts == DumpParts::GameOnly) {
        dump["game"] = BuildGameState(world);
        return dump;
    }
    SaveLoadSystem* saves = SaveLoadSystem::Instance();
    if (saves != nullptr && saves->HasRecord()) {
        dump["save"] =
            nlohmann::ordered_json::parse(JsonRecord<SavableData>::Write(saves->SavableData()));
    } else {
        dump["save"] = nullptr;
    }
    dump["game"] = BuildGameState(world);
    nlohmann::ordered_json scenes = nlohmann::ordered_json::array();
    std::vector<const Engine::Scene*> open{&world.SurvivorsScene()};
    for (const Engine::Scene* scene : world.OpenScenes()) {
        open.push_back(scene);
    }
    for (const Engine::Scene* scene : open) {
        scenes.push_back(nlohmann::ordered_json::parse(Engine::SceneWriter::Dump(*scene).dump()));
    }
    dump["scenes"] = std::move(scenes);
    return dump;
}

Engine::Result<void> WriteStateDump(Engine::World& world, const std::string& file,
                                    DumpParts parts) {
    std::string error;
    if (!Engine::FileStorage::WriteAllTextAtomically(
            file, BuildStateDump(world, parts).dump(2) + "\n", error)) {
        return Engine::Failure{error};
    }
    return {};
}

Engine::Result<void> WriteStateDumpLine(Engine::World& world, DumpParts parts) {
    const std::string line = BuildStateDump(world, parts).dump() + "\n";
    if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() ||
        std::fflush(stdout) != 0) {
        std::clearerr(stdout);
        return Engine::Failure{"the dump could not be written to standard output"};
    }
    return {};
}

}  // namespace Grimhalde
