/*
 * Plays the part of an ad network with a small state machine: initialise, load a unit, show it,
 * count down, finish. Requests check the current state and the configured behaviour, then queue
 * their answer, so listeners hear of it in a later frame. Some state changes at once and some
 * together with the callback, and that difference decides what a call made in between will get.
 * The token ties queued work to the present life of the service.
 */
#include "engine/services/LocalAdvertisingService.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/services/MainThreadQueue.h"

namespace Engine {

LocalAdvertisingService::LocalAdvertisingService() = default;

void LocalAdvertisingService::SetBehaviour(const Behaviour& behaviour) {
    _behaviour = behaviour;
    // The flag can only switch initialisation on; a later behaviour with it false leaves the
    // service initialised until Reset().
    if (_behaviour.AlreadyInitialized) {
        _initialized = true;
    }
}

void LocalAdvertisingService::Reset() {
    _behaviour = Behaviour{};
    _initialized = false;
    _initializing = false;
    _loaded.clear();
    _showing.reset();
    _showListener = nullptr;
    // Replacing the token expires the copies held by queued work, so callbacks from before the
    // reset cannot change the fresh state.
    _token = std::make_shared<const int>(0);
}

void LocalAdvertisingService::Later(std::function<void()> work) const {
    // The token goes when the service is reset or destroyed, so a callback still on its way
    // then does nothing instead of reaching a service that is gone.
    MainThreadQueue::Main().PostAfterDrains(
        _behaviour.CallbackDelayFrames,
        [token = std::weak_ptr<const int>(_token), work = std::move(work)] {
            // Some of the queued work captures this, so the check has to come before the call.
            if (token.lock() != nullptr) {
                work();
            }
        });
}

void LocalAdvertisingService::Initialize(const std::string& gameId, bool testMode,
                                         Handle<IAdsInitializationListener> listener) {
    if (!_behaviour.Supported || _initialized || _initializing) {
        // Like a real network: an unsupported device or a second initialisation gets no answer.
        return;
    }
    if (!testMode) {
        spdlog::warn("the local advertising service serves test advertisements only");
    }
    _initializing = true;
    if (_behaviour.InitializationFailure) {
        // Copied now, because the behaviour may be changed before the callback runs.
        const AdsInitializationError error = *_behaviour.InitializationFailure;
        Later([this, listener, error] {
            _initializing = false;
            if (IAdsInitializationListener* target = listener.Get()) {
                target->OnInitializationFailed(error, "the local test service was told to fail");
            }
        });
        return;
    }
    // Checked after the configured failure, so that one wins when both apply.
    if (gameId.empty()) {
        Later([this, listener] {
            _initializing = false;
            if (IAdsInitializationListener* target = listener.Get()) {
                target->OnInitializationFailed(AdsInitializationError::InvalidArgument,
                                               "the game identifier is empty");
            }
        });
        return;
    }
    Later([this, listener] {
        // The state changes before the listener is called, so it can call Load at once from its
        // callback. The change also happens when the listener is gone.
        _initializing = false;
        _initialized = true;
        if (IAdsInitializationListener* target = listener.Get()) {
            target->OnInitializationComplete();
        }
    });
}

void LocalAdvertisingService::Load(const std::string& adUnitId, Handle<IAdsLoadListener> listener) {
    // The outcome is fixed at the time of the call. A missing initialisation outranks the
    // configured failure, which outranks an empty identifier.
    std::optional<AdsLoadError> failure = _behaviour.LoadFailure;
    std::string message = "the local test service was told to fail";
    if (!_initialized) {
        failure = AdsLoadError::InitializeFailed;
        message = "the service is not initialised";
    } else if (!failure && adUnitId.empty()) {
        failure = AdsLoadError::InvalidArgument;
        message = "the ad unit identifier is empty";
    }
    Later([this, listener, adUnitId, failure, message] {
        if (!failure) {
            // The unit counts as loaded only from this frame on; a Show made before it is refused
            // as NotReady.
            _loaded.insert(adUnitId);
        }
        if (IAdsLoadListener* target = listener.Get()) {
            if (failure) {
                target->OnAdFailedToLoad(adUnitId, *failure, message);
            } else {
                target->OnAdLoaded(adUnitId);
            }
        }
    });
}

void LocalAdvertisingService::Show(const std::string& adUnitId, Handle<IAdsShowListener> listener) {
    std::optional<AdsShowError> failure;
    std::string message;
    if (!_initialized) {
        failure = AdsShowError::NotInitialized;
        message = "the service is not initialised";
    } else if (_showing) {
        failure = AdsShowError::AlreadyShowing;
        message = "another advertisement is on screen";
    } else if (!IsLoaded(adUnitId)) {
        failure = AdsShowError::NotReady;
        message = "no advertisement is loaded for this unit";
    } else if (_behaviour.ShowFailure) {
        // Comes last, so the configured failure affects just those requests that would otherwise
        // succeed.
        failure = _behaviour.ShowFailure;
        message = "the local test service was told to fail";
    }
    if (failure) {
        Later([listener, adUnitId, failure, message] {
            if (IAdsShowListener* target = listener.Get()) {
                target->OnShowFailure(adUnitId, *failure, message);
            }
        });
        return;
    }
    // A loaded ad is used up by showing it; the game loads the next one.
    _loaded.erase(adUnitId);
    // The screen is taken at once, before OnShowStart arrives, so a second Show in the same frame
    // gets AlreadyShowing. A negative length becomes 0, and such an ad can close at the next Tick.
    _showing =
        ShowingAd{adUnitId, std::max(_behaviour.AdSeconds, 0.0f), false, _behaviour.Skippable};
    _showListener = listener;
    Later([listener, adUnitId] {
        if (IAdsShowListener* target = listener.Get()) {
            target->OnShowStart(adUnitId);
        }
    });
}

void LocalAdvertisingService::Tick(float unscaledSeconds) {
    if (!_showing || _showing->CanClose) {
        return;
    }
    // Zero, negative and non-finite steps leave the countdown alone. With 5 seconds left, steps of
    // 2 give 3, 1 and then 0, and the third one allows closing.
    if (std::isfinite(unscaledSeconds) && unscaledSeconds > 0.0f) {
        _showing->SecondsLeft = std::max(0.0f, _showing->SecondsLeft - unscaledSeconds);
    }
    if (_showing->SecondsLeft <= 0.0f) {
        _showing->CanClose = true;
        if (_behaviour.CloseWhenCountdownEnds) {
            // This clears _showing through Finish, so nothing after it may use the ad.
            PressClose();
        }
    }
}

void LocalAdvertisingService::PressSkip() {
    // Skipping does not wait for the countdown.
    if (_showing && _showing->CanSkip) {
        Finish(AdsShowCompletionState::Skipped);
    }
}

void LocalAdvertisingService::PressClose() {
    if (_showing && _showing->CanClose) {
        Finish(AdsShowCompletionState::Completed);
    }
}

void LocalAdvertisingService::PressAd() {
    if (!_showing) {
        return;
    }
    // The listener and identifier are copied, as the ad may be over before the click is delivered.
    Later([listener = _showListener, adUnitId = _showing->AdUnitId] {
        if (IAdsShowListener* target = listener.Get()) {
            target->OnShowClick(adUnitId);
        }
    });
}

void LocalAdvertisingService::Finish(AdsShowCompletionState state) {
    // Precondition: an ad is showing. The callback must be queued before the reset below, because
    // its captures read the ad.
    Later([listener = _showListener, adUnitId = _showing->AdUnitId, state] {
        if (IAdsShowListener* target = listener.Get()) {
            target->OnShowComplete(adUnitId, state);
        }
    });
    // The screen is free immediately, so another loaded unit can be shown before OnShowComplete
    // arrives.
    _showing.reset();
    _showListener = nullptr;
}

}  // namespace Engine
