/*
 * Settles the advertising status in two asynchronous steps. InitializeAds starts a routine that
 * sends a web request, and HandleCheckResult takes its outcome: it either writes the status itself
 * or passes this object to the service as listener. In the second case OnInitializationComplete or
 * OnInitializationFailed writes it. VendraAdsRewarded checks that status before it loads or shows.
 */
#include "game/ads/VendraAdsSDKInitialization.h"

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "engine/services/Advertising.h"
#include "engine/services/WebRequest.h"
#include "game/ads/VendraAdsSDKData.h"

namespace ProjectGrimhalde {

void VendraAdsSDKInitialization::Reflect(Engine::TypeBuilder<VendraAdsSDKInitialization>& type) {
    type.Field("_androidGameId", &VendraAdsSDKInitialization::_androidGameId)
        .Field("_iOSGameId", &VendraAdsSDKInitialization::_iOSGameId)
        .Field("_testMode", &VendraAdsSDKInitialization::_testMode)
        .Field("_gameId", &VendraAdsSDKInitialization::_gameId)
        .Field("_connectivityCheck", &VendraAdsSDKInitialization::_connectivityCheck)
        .Method("InitializeAds", &VendraAdsSDKInitialization::InitializeAds);
}

void VendraAdsSDKInitialization::Awake() {
    InitializeAds();
}

void VendraAdsSDKInitialization::InitializeAds() {
    // Set before the routine starts, because HandleCheckResult later hands _gameId to the service.
    _gameId = _androidGameId;
    StartRoutine(CheckInternetConnection());
}

Engine::Routine VendraAdsSDKInitialization::CheckInternetConnection() {
    // A named local, since `check` may refer to it: both branches of the choice are existing
    // objects, so nothing is copied and the reference stays valid in this routine.
    const ConnectivityCheckConfig defaults;
    const ConnectivityCheckConfig& check = _connectivityCheck ? *_connectivityCheck : defaults;
    const std::unique_ptr<Engine::WebRequest> request =
        Engine::WebRequest::Get(check.Address(), check.TimeoutSeconds());
    request->SetCertificateAuthorities(check.CertificateAuthorities());
    // The outcome is handled the moment the result reaches the main thread (before the frame's
    // updates), so start-up sees the status in that same frame. The request lives in this
    // routine: if the routine ends early, the request is cancelled and this never runs.
    request->Send([this](const Engine::WebRequestResult& result) { HandleCheckResult(result); });
    // The wait takes a plain pointer because `request` must stay owned by this routine; returning
    // without waiting would destroy it and cancel the check.
    Engine::WebRequest* sent = request.get();
    co_await Engine::WaitUntil{[sent] { return sent->IsDone(); }};
}

void VendraAdsSDKInitialization::HandleCheckResult(const Engine::WebRequestResult& result) {
    // An empty Error is what counts as being online.
    if (!result.Error.empty()) {
        VendraAdsSDKData::SetInitializationStatus(InitializationStatusType::Failed);
        spdlog::info("No internet connection.");
        return;
    }
    spdlog::info("Has internet connection.");
    Engine::IAdvertisingService& service = Engine::Advertising::Service();
    if (service.IsInitialized()) {
        // No callback would come: the service is already up, so ads can be used.
        spdlog::info("Vendra Ads already initialized.");
        VendraAdsSDKData::SetInitializationStatus(InitializationStatusType::Successful);
        return;
    }
    if (!service.IsSupported()) {
        spdlog::info("Vendra Ads not supported on this device.");
        VendraAdsSDKData::SetInitializationStatus(InitializationStatusType::Failed);
        return;
    }
    // The status is still None after this call; one of the two listener methods below moves it on.
    service.Initialize(_gameId, _testMode,
                       Engine::Handle<Engine::IAdsInitializationListener>(this));
}

void VendraAdsSDKInitialization::OnInitializationComplete() {
    spdlog::info("Vendra Ads initialization complete.");
    VendraAdsSDKData::SetInitializationStatus(InitializationStatusType::Successful);
}

void VendraAdsSDKInitialization::OnInitializationFailed(Engine::AdsInitializationError error,
                                                        const std::string& message) {
    spdlog::info("Vendra Ads Initialization Failed: " + Engine::ToString(error) + " - " + message);
    // Written on failure too, because Bootstrap waits for as long as the status is None.
    VendraAdsSDKData::SetInitializationStatus(InitializationStatusType::Failed);
}

}  // namespace ProjectGrimhalde
