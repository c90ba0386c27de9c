/*
 * Loads an interstitial ad on Awake, shows it on request and asks for the next one straight after.
 * Loading and showing both do nothing until the advertising service is initialised. The service
 * reports back through the listener methods, which log failures and stop game time while an ad is
 * on screen.
 */
#include "game/ads/VendraAdsInterstitial.h"

#include <spdlog/spdlog.h>

#include "engine/core/Clock.h"
#include "engine/core/FieldCodecs.h"
#include "engine/services/Advertising.h"
#include "engine/services/AdvertisingTypes.h"
#include "game/ads/VendraAdsSDKData.h"

namespace ProjectGrimhalde {

void VendraAdsInterstitial::Reflect(Engine::TypeBuilder<VendraAdsInterstitial>& type) {
    type.Field("_androidAdUnitId", &VendraAdsInterstitial::_androidAdUnitId)
        .Field("_iOsAdUnitId", &VendraAdsInterstitial::_iOsAdUnitId)
        .Method("LoadAd", &VendraAdsInterstitial::LoadAd)
        .Method("ShowAd", &VendraAdsInterstitial::ShowAd);
}

void VendraAdsInterstitial::Awake() {
    // The unit must be chosen before LoadAd, which passes _adUnitId to the service.
    _adUnitId = Engine::Application::IsIPhone() ? _iOsAdUnitId : _androidAdUnitId;
    LoadAd();
}

void VendraAdsInterstitial::LoadAd() {
    if (!VendraAdsSDKData::IsInitialized()) {
        return;
    }
    spdlog::info("Loading Ad: " + _adUnitId);
    Engine::Advertising::Service().Load(_adUnitId, Engine::Handle<Engine::IAdsLoadListener>(this));
}

void VendraAdsInterstitial::ShowAd() {
    if (!VendraAdsSDKData::IsInitialized()) {
        return;
    }
    spdlog::info("Showing Ad: " + _adUnitId);
    Engine::Advertising::Service().Show(_adUnitId, Engine::Handle<Engine::IAdsShowListener>(this));
    // Requested right after Show is called, without waiting for OnShowComplete.
    LoadAd();
}

void VendraAdsInterstitial::OnAdLoaded(const std::string&) {}

void VendraAdsInterstitial::OnAdFailedToLoad(const std::string& adUnitId,
                                             Engine::AdsLoadError error,
                                             const std::string& message) {
    spdlog::info("Error loading Ad Unit: " + adUnitId + " - " + Engine::ToString(error) + " - " +
                 message);
}

// A failure that arrives before OnShowStart finds _frozeTime false and leaves the time scale
// alone, so a game already paused at 0 stays paused.
void VendraAdsInterstitial::OnShowFailure(const std::string& adUnitId, Engine::AdsShowError error,
                                          const std::string& message) {
    spdlog::info("Error showing Ad Unit " + adUnitId + ": " + Engine::ToString(error) + " - " +
                 message);
    // A show that froze the game and then failed would otherwise leave it frozen for good.
    if (_frozeTime) {
        _frozeTime = false;
        Engine::Time::SetTimeScale(1.0f);
    }
}

void VendraAdsInterstitial::OnShowStart(const std::string&) {
    // Set together with the time scale, so that OnShowFailure can tell that this ad stopped time.
    _frozeTime = true;
    Engine::Time::SetTimeScale(0.0f);
}

void VendraAdsInterstitial::OnShowClick(const std::string&) {}

void VendraAdsInterstitial::OnShowComplete(const std::string&, Engine::AdsShowCompletionState) {
    _frozeTime = false;
    Engine::Time::SetTimeScale(1.0f);
}

}  // namespace ProjectGrimhalde
