#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "engine/services/IAdsInitializationListener.h"
#include "engine/services/IAdsLoadListener.h"
#include "engine/services/IAdsShowListener.h"

namespace Engine {

/// The advertising network as the game sees it. Every listener callback arrives on the main
/// thread in a frame after the call that caused it, never inside the call. Listeners are held by
/// handle: a listener (a component) destroyed in between simply gets no callback.
class IAdvertisingService {
public:
    virtual ~IAdvertisingService() = default;

    /// Starts initialisation; `listener` later gets exactly one of its two callbacks.
    virtual void Initialize(const std::string& gameId, bool testMode,
                            Handle<IAdsInitializationListener> listener) = 0;
    /// True once initialisation has completed successfully.
    virtual bool IsInitialized() const = 0;
    /// False on devices the network does not serve; Initialize then never completes.
    virtual bool IsSupported() const = 0;
    /// Prepares an ad for `adUnitId`.
    virtual void Load(const std::string& adUnitId, Handle<IAdsLoadListener> listener) = 0;
    /// Shows the loaded ad of `adUnitId`, full screen.
    virtual void Show(const std::string& adUnitId, Handle<IAdsShowListener> listener) = 0;
};

}  // namespace Engine
