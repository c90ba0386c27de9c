#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/services/IAdsInitializationListener.h"
#include "engine/services/WebRequest.h"
#include "game/ads/ConnectivityCheckConfig.h"

namespace ProjectGrimhalde {

/// Start-up scene component: checks that the internet can be reached, then initialises the
/// advertising service once, and writes how that ended into VendraAdsSDKData's status. Every
/// path ends in Successful or Failed, with a log line: no internet, the service's answer, or
/// (when the service is already initialised or not supported, and no answer would come) a
/// status settled at once.
class VendraAdsSDKInitialization : public Engine::Component,
                                   public Engine::IAdsInitializationListener {
    ENGINE_OBJECT(VendraAdsSDKInitialization, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<VendraAdsSDKInitialization>& type);

    /// Starts the check and the initialisation; runs on creation.
    void InitializeAds();
    void OnInitializationComplete() override;
    void OnInitializationFailed(Engine::AdsInitializationError error,
                                const std::string& message) override;

    std::string _androidGameId;
    std::string _iOSGameId;
    bool _testMode = true;
    std::string _gameId;
    /// Where the connectivity check goes; the defaults of ConnectivityCheckConfig when unset.
    std::shared_ptr<ConnectivityCheckConfig> _connectivityCheck;

protected:
    void Awake() override;

private:
    Engine::Routine CheckInternetConnection();
    void HandleCheckResult(const Engine::WebRequestResult& result);
};

void RegisterAdsTypes();

}  // namespace ProjectGrimhalde
