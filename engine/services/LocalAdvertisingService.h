#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/services/IAdvertisingService.h"

namespace Engine {

/// The desktop stand-in for an ad network in test mode. It behaves like one: every callback
/// arrives on the main thread in a later frame (through MainThreadQueue), an ad must be loaded
/// before it is shown, and a shown ad is a full-screen test advertisement with a countdown, a
/// skip button and a close button (the UI draws Showing(); PressSkip / PressClose / PressAd are
/// its buttons). Tests tell it to fail or refuse at any step through SetBehaviour.
class LocalAdvertisingService final : public IAdvertisingService {
public:
    struct Behaviour {
        /// False: IsSupported() is false and Initialize does nothing (no callback).
        bool Supported = true;
        /// True: IsInitialized() is true from the start, as when something initialised earlier.
        bool AlreadyInitialized = false;
        /// Set: Initialize reports this failure instead of success.
        std::optional<AdsInitializationError> InitializationFailure;
        /// Set: every Load reports this failure.
        std::optional<AdsLoadError> LoadFailure;
        /// Set: every Show of a loaded ad reports this failure.
        std::optional<AdsShowError> ShowFailure;
        /// How many frames later a callback arrives (at least 1).
        int CallbackDelayFrames = 1;
        /// Length of the test advertisement, in unscaled seconds.
        float AdSeconds = 5.0f;
        /// Nobody to press the close button (headless runs): the ad closes itself as completed
        /// when its countdown ends.
        bool CloseWhenCountdownEnds = true;
        /// False: the ad cannot be skipped; its skip button stays disabled and PressSkip does
        /// nothing (as for rewarded ads, which must be watched to the end).
        bool Skippable = true;
    };

    /// The advertisement on screen.
    struct ShowingAd {
        std::string AdUnitId;
        float SecondsLeft = 0.0f;
        /// The close button appears once the countdown has ended.
        bool CanClose = false;
        /// Whether the skip button works for this ad.
        bool CanSkip = true;
    };

    LocalAdvertisingService();

    void SetBehaviour(const Behaviour& behaviour);
    const Behaviour& GetBehaviour() const { return _behaviour; }
    /// Back to a fresh, uninitialised service with the default behaviour.
    void Reset();

    void Initialize(const std::string& gameId, bool testMode,
                    Handle<IAdsInitializationListener> listener) override;
    bool IsInitialized() const override { return _initialized; }
    bool IsSupported() const override { return _behaviour.Supported; }
    void Load(const std::string& adUnitId, Handle<IAdsLoadListener> listener) override;
    void Show(const std::string& adUnitId, Handle<IAdsShowListener> listener) override;

    /// Advances the countdown of the ad on screen; the frame loop calls it once per frame.
    void Tick(float unscaledSeconds);
    const std::optional<ShowingAd>& Showing() const { return _showing; }
    /// The skip button: the ad ends as skipped, when it may be skipped.
    void PressSkip();
    /// The close button, usable once the countdown has ended: the ad ends as completed.
    void PressClose();
    /// A press on the advertisement itself: a click is reported.
    void PressAd();
    bool IsLoaded(const std::string& adUnitId) const { return _loaded.count(adUnitId) > 0; }

private:
    void Later(std::function<void()> work) const;
    void Finish(AdsShowCompletionState state);

    Behaviour _behaviour;
    bool _initialized = false;
    bool _initializing = false;
    std::set<std::string> _loaded;
    std::optional<ShowingAd> _showing;
    Handle<IAdsShowListener> _showListener;
    std::shared_ptr<const int> _token = std::make_shared<const int>(0);
};

}  // namespace Engine
