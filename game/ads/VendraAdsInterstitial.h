#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/services/IAdsLoadListener.h"
#include "engine/services/IAdsShowListener.h"

namespace ProjectGrimhalde {

/// Keeps one interstitial ad loaded and shows it when ShowAd is called (bound to a control or an
/// animation); game time stands still from the start of the show to its end. Does nothing
/// unless the advertising service came up.
class VendraAdsInterstitial final : public Engine::Component,
                                    public Engine::IAdsLoadListener,
                                    public Engine::IAdsShowListener {
    ENGINE_OBJECT(VendraAdsInterstitial, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<VendraAdsInterstitial>& type);

    const std::string& AdUnitId() const { return _adUnitId; }

    void LoadAd();
    void ShowAd();

    void OnAdLoaded(const std::string& adUnitId) override;
    void OnAdFailedToLoad(const std::string& adUnitId, Engine::AdsLoadError error,
                          const std::string& message) override;
    void OnShowFailure(const std::string& adUnitId, Engine::AdsShowError error,
                       const std::string& message) override;
    void OnShowStart(const std::string& adUnitId) override;
    void OnShowClick(const std::string& adUnitId) override;
    void OnShowComplete(const std::string& adUnitId,
                        Engine::AdsShowCompletionState showCompletionState) override;

protected:
    void Awake() override;

private:
    std::string _androidAdUnitId = "Interstitial_Android";
    std::string _iOsAdUnitId = "Interstitial_iOS";
    std::string _adUnitId;
    // Set from the show's start to its end, so a failure after the start unfreezes time.
    bool _frozeTime = false;
};

}  // namespace ProjectGrimhalde
