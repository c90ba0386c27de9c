#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/services/Advertising.h"
#include "engine/services/LocalAdvertisingService.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/ServicesFrameSystem.h"
#include "game/ads/VendraAdsSDKData.h"
#include "game/flow/GameOptions.h"
#include "game/flow/SaveProblemNotices.h"
#include "tests/support/TemporaryFolder.h"

namespace GrimhaldeTest {

/// Process-wide state back to a fresh run: ads status None, a fresh local ad service, an empty
/// main-thread queue, no quit request, the data folder, and options read from it anew.
inline void ResetRun(const std::string& dataFolder) {
    ProjectGrimhalde::VendraAdsSDKData::ResetForNewRun();
    ProjectGrimhalde::SaveProblemNotices::ResetForNewRun();
    Engine::Advertising::Install(nullptr);
    Engine::Advertising::Local()->Reset();
    Engine::MainThreadQueue::Main().Clear();
    Engine::Application::ClearQuitRequest();
    Engine::Application::SetPersistentDataPath(dataFolder);
    ProjectGrimhalde::GameOptions::Forget();
}

}  // namespace GrimhaldeTest
