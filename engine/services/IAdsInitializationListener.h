#pragma once

#include <string>

#include "engine/services/AdvertisingTypes.h"

namespace Engine {

/// Receives exactly one of the two outcomes of IAdvertisingService::Initialize, on the main
/// thread, in a later frame.
class IAdsInitializationListener {
public:
    virtual ~IAdsInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(AdsInitializationError error,
                                        const std::string& message) = 0;
};

}  // namespace Engine
