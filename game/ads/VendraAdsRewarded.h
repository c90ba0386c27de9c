#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/services/IAdsLoadListener.h"
#include "engine/services/IAdsShowListener.h"

namespace Engine {
class Button;
}
namespace Quillmere::Toolwright::Events {
class ScriptableEvent;
}

namespace ProjectGrimhalde {

/// Keeps one rewarded ad loaded for its button: the button is interactable only while an ad is
/// ready, a click shows it (and already asks for the next one), and an ad watched to the end
/// publishes the reward channel. Does nothing unless the advertising service came up.
class VendraAdsRewarded final : public Engine::Component,
                                public Engine::IAdsLoadListener,
                                public Engine::IAdsShowListener {
    ENGINE_OBJECT(VendraAdsRewarded, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<VendraAdsRewarded>& type);

    /// Wires the unit in code (tests); scenes set the same fields. Call before the object wakes.
    void Setup(Engine::Button* showAdButton,
               std::shared_ptr<Quillmere::Toolwright::Events::ScriptableEvent> requestToReward);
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
    void OnDestroy() override;

private:
    void SetButtonInteractable(bool interactable);

    Engine::Handle<Engine::Button> _showAdButton;
    std::string _androidAdUnitId = "Rewarded_Android";
    std::string _iOSAdUnitId = "Rewarded_iOS";
    std::shared_ptr<Quillmere::Toolwright::Events::ScriptableEvent> _requestToReward;
    std::string _adUnitId;
    // One show listener on the button however many ads load, so one click shows one ad.
    bool _showListenerAdded = false;
};

}  // namespace ProjectGrimhalde
