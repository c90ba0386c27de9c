#pragma once

#include <string>

#include "engine/services/AdvertisingTypes.h"

namespace Engine {

/// Follows one IAdvertisingService::Show, on the main thread, in later frames: either a failure,
/// or a start, any number of clicks and one completion.
class IAdsShowListener {
public:
    virtual ~IAdsShowListener() = default;
    virtual void OnShowFailure(const std::string& adUnitId, AdsShowError error,
                               const std::string& message) = 0;
    virtual void OnShowStart(const std::string& adUnitId) = 0;
    virtual void OnShowClick(const std::string& adUnitId) = 0;
    virtual void OnShowComplete(const std::string& adUnitId, AdsShowCompletionState state) = 0;
};

}  // namespace Engine
