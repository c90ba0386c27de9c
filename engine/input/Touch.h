#pragma once

#include <glm/vec2.hpp>

namespace Engine {

/// Where a touch is in its life. A touch reads `Began` in the frame its finger lands, `Moved` or
/// `Stationary` while it stays, and `Ended` (or `Canceled`) in the one frame after it lifts; it is
/// gone from the list in the frame after that.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen as seen in the current frame.
struct Touch {
    /// Stable for the touch's life; the mouse is kInputMouseTouchId. Ids of lifted fingers are
    /// reused, lowest first, as phones do.
    int FingerId = 0;
    /// Pixels from the bottom-left corner of the screen (y grows upwards).
    glm::vec2 Position{0.0f};
    /// Pixels moved since the previous frame; zero when the finger did not move.
    glm::vec2 DeltaPosition{0.0f};
    /// Unscaled seconds between this touch's previous change and the current frame's update;
    /// zero in the frame it began.
    float DeltaTime = 0.0f;
    TouchPhase Phase = TouchPhase::Began;
};

/// The id the left mouse button's touch carries.
inline constexpr int kInputMouseTouchId = -1;
/// The id of the touch a controller's right stick drags over the right half of the screen.
inline constexpr int kInputLookStickTouchId = -2;

}  // namespace Engine
