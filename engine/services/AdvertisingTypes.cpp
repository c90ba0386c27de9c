/*
 * Turns the advertising result enums into fixed text, with one overload per enum so that the
 * argument's type picks the right one. Each switch names its cases without a default, and the
 * return after it catches values outside the enum.
 */
#include "engine/services/AdvertisingTypes.h"

namespace Engine {

std::string ToString(AdsInitializationError error) {
    switch (error) {
        case AdsInitializationError::Unknown:
            return "Unknown";
        case AdsInitializationError::InternalError:
            return "InternalError";
        case AdsInitializationError::InvalidArgument:
            return "InvalidArgument";
        case AdsInitializationError::AdBlockerDetected:
            return "AdBlockerDetected";
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer.
    // Leaving out a default lets compilers warn when a new enumerator has no case.
    return "Unknown";
}

std::string ToString(AdsLoadError error) {
    switch (error) {
        case AdsLoadError::Unknown:
            return "Unknown";
        case AdsLoadError::InitializeFailed:
            return "InitializeFailed";
        case AdsLoadError::InternalError:
            return "InternalError";
        case AdsLoadError::InvalidArgument:
            return "InvalidArgument";
        case AdsLoadError::NoFill:
            return "NoFill";
        case AdsLoadError::Timeout:
            return "Timeout";
    }
    // A new load error needs its own case above, or it would be logged as Unknown.
    return "Unknown";
}

std::string ToString(AdsShowError error) {
    switch (error) {
        case AdsShowError::Unknown:
            return "Unknown";
        case AdsShowError::NotInitialized:
            return "NotInitialized";
        case AdsShowError::NotReady:
            return "NotReady";
        case AdsShowError::VideoPlayerError:
            return "VideoPlayerError";
        case AdsShowError::InvalidArgument:
            return "InvalidArgument";
        case AdsShowError::NoConnection:
            return "NoConnection";
        case AdsShowError::AlreadyShowing:
            return "AlreadyShowing";
        case AdsShowError::InternalError:
            return "InternalError";
    }
    return "Unknown";
}

std::string ToString(AdsShowCompletionState state) {
    switch (state) {
        case AdsShowCompletionState::Skipped:
            return "Skipped";
        case AdsShowCompletionState::Completed:
            return "Completed";
        // Unknown is a real completion state here and shares its text with the fallback, so the
        // text alone does not tell the two apart.
        case AdsShowCompletionState::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

}  // namespace Engine
