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

namespace GrimhaldeTest {

/// A fresh temporary folder, removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "grimhalde-test-XXXXXX").string();
        _path = ::mkdtemp(pattern.data());
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    const std::string& Path() const { return _path; }
    std::string File(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};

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
