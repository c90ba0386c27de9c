#pragma once

#include <string>

#include "engine/services/AdvertisingTypes.h"

namespace Engine {

/// Receives the outcome of IAdvertisingService::Load, on the main thread, in a later frame.
class IAdsLoadListener {
public:
    virtual ~IAdsLoadListener() = default;
    virtual void OnAdLoaded(const std::string& adUnitId) = 0;
    virtual void OnAdFailedToLoad(const std::string& adUnitId, AdsLoadError error,
                                  const std::string& message) = 0;
};

}  // namespace Engine
