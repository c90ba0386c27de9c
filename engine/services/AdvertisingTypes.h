#pragma once

#include <string>

namespace Engine {

/// Why the advertising service could not be initialised.
enum class AdsInitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
/// Why an ad unit could not be loaded.
enum class AdsLoadError {
    Unknown,
    InitializeFailed,
    InternalError,
    InvalidArgument,
    NoFill,
    Timeout
};
/// Why an ad could not be shown.
enum class AdsShowError {
    Unknown,
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    InternalError,
};
/// How a shown ad ended.
enum class AdsShowCompletionState { Skipped, Completed, Unknown };

/// The member names, as the game's log lines show them ("NoFill", "Completed").
std::string ToString(AdsInitializationError error);
std::string ToString(AdsLoadError error);
std::string ToString(AdsShowError error);
std::string ToString(AdsShowCompletionState state);

}  // namespace Engine
