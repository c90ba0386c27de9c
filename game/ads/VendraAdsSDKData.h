#pragma once

#include "engine/core/Asset.h"
#include "game/ads/InitializationStatusType.h"

namespace ProjectGrimhalde {

/// The advertising service's process-wide status. It starts at None and leaves it once, to
/// Successful or Failed, when the initialisation of this run has ended
/// (VendraAdsSDKInitialization); scene changes never touch it. Main thread only.
class VendraAdsSDKData : public Engine::Asset {
    ENGINE_OBJECT(VendraAdsSDKData, Engine::Asset)
public:
    static InitializationStatusType InitializationStatus();
    static void SetInitializationStatus(InitializationStatusType statusType);
    /// Whether the service came up: the ad units load and show only then.
    static bool IsInitialized() {
        return InitializationStatus() == InitializationStatusType::Successful;
    }

    /// Back to None, as at the start of a run. For tests that run the start-up several times
    /// in one process; the game never calls it.
    static void ResetForNewRun();
};

}  // namespace ProjectGrimhalde
