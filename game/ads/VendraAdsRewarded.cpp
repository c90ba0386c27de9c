/*
 * Runs a loop of load, show and reload for a single ad unit and ties it to a button. Awake chooses
 * the unit id, disables the button and requests an ad; the answer comes back through OnAdLoaded,
 * which hooks ShowAd to the click and enables the button. ShowAd disables it again, shows the ad
 * and requests the next. _adUnitId joins the steps: OnAdLoaded and OnShowComplete ignore answers
 * that carry another id.
 */
#include "game/ads/VendraAdsRewarded.h"

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "engine/services/Advertising.h"
#include "engine/services/AdvertisingTypes.h"
#include "engine/ui/Button.h"
#include "game/ads/VendraAdsSDKData.h"
#include "toolkit/Events/ScriptableEvent.h"

namespace ProjectGrimhalde {

void VendraAdsRewarded::Reflect(Engine::TypeBuilder<VendraAdsRewarded>& type) {
    type.Field("_showAdButton", &VendraAdsRewarded::_showAdButton)
        .Field("_androidAdUnitId", &VendraAdsRewarded::_androidAdUnitId)
        .Field("_iOSAdUnitId", &VendraAdsRewarded::_iOSAdUnitId)
        .Field("_requestToReward", &VendraAdsRewarded::_requestToReward)
        .Method("LoadAd", &VendraAdsRewarded::LoadAd)
        .Method("ShowAd", &VendraAdsRewarded::ShowAd);
}

void VendraAdsRewarded::Setup(
    Engine::Button* showAdButton,
    std::shared_ptr<Quillmere::Toolwright::Events::ScriptableEvent> requestToReward) {
    // Has to be stored before Awake, which disables this button; one set later would keep its own
    // state until ShowAd or OnAdLoaded touches it.
    _showAdButton = showAdButton;
    _requestToReward = std::move(requestToReward);
}

void VendraAdsRewarded::Awake() {
    _adUnitId = _androidAdUnitId;
    // Disabled before the request, so an answer that enables the button cannot be undone by this
    // line.
    SetButtonInteractable(false);
    LoadAd();
}

void VendraAdsRewarded::OnDestroy() {
    if (Engine::Button* button = _showAdButton.Get()) {
        button->OnClick().RemoveAllListeners();
    }
}

void VendraAdsRewarded::SetButtonInteractable(bool interactable) {
    if (Engine::Button* button = _showAdButton.Get()) {
        button->SetInteractable(interactable);
    }
}

void VendraAdsRewarded::LoadAd() {
    // Until the status is Successful, no request leaves here and the button keeps its state.
    if (!VendraAdsSDKData::IsInitialized()) {
        return;
    }
    spdlog::info("Loading Ad: " + _adUnitId);
    Engine::Advertising::Service().Load(_adUnitId, Engine::Handle<Engine::IAdsLoadListener>(this));
}

void VendraAdsRewarded::ShowAd() {
    // Switched off (the story mode's death screen continues without an ad): shows nothing.
    if (!IsActiveAndEnabled() || !VendraAdsSDKData::IsInitialized()) {
        return;
    }
    SetButtonInteractable(false);
    Engine::Advertising::Service().Show(_adUnitId, Engine::Handle<Engine::IAdsShowListener>(this));
    // Requested without waiting for the shown ad to end: the button comes back with OnAdLoaded,
    // the reward with OnShowComplete.
    LoadAd();
}

void VendraAdsRewarded::OnAdLoaded(const std::string& adUnitId) {
    spdlog::info("Ad Loaded: " + adUnitId);
    if (!IsActiveAndEnabled()) {
        return;  // switched off meanwhile: the button is no longer the ad's
    }
    if (adUnitId != _adUnitId) {
        return;
    }
    if (Engine::Button* button = _showAdButton.Get()) {
        if (!_showListenerAdded) {
            button->OnClick().AddListener(this, &VendraAdsRewarded::ShowAd);
            _showListenerAdded = true;
        }
        button->SetInteractable(true);
    }
}

void VendraAdsRewarded::OnAdFailedToLoad(const std::string& adUnitId, Engine::AdsLoadError error,
                                         const std::string& message) {
    // A failed load is only logged; the button keeps the state it had.
    spdlog::info("Error loading Ad Unit " + adUnitId + ": " + Engine::ToString(error) + " - " +
                 message);
}

void VendraAdsRewarded::OnShowFailure(const std::string& adUnitId, Engine::AdsShowError error,
                                      const std::string& message) {
    spdlog::info("Error showing Ad Unit " + adUnitId + ": " + Engine::ToString(error) + " - " +
                 message);
}

void VendraAdsRewarded::OnShowStart(const std::string&) {}

void VendraAdsRewarded::OnShowClick(const std::string&) {}

void VendraAdsRewarded::OnShowComplete(const std::string& adUnitId,
                                       Engine::AdsShowCompletionState showCompletionState) {
    // Both must match: an ad of this unit that ends in a state other than Completed gives no
    // reward.
    if (adUnitId != _adUnitId || showCompletionState != Engine::AdsShowCompletionState::Completed) {
        return;
    }
    spdlog::info("Vendra Ads Rewarded Ad Completed");
    if (_requestToReward != nullptr) {
        _requestToReward->Publish();
    }
}

}  // namespace ProjectGrimhalde
