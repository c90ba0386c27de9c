#pragma once

#include <cstdint>

namespace Engine {

/// A display refresh rate as a ratio, in frames per second (60/1, 60000/1001). Displays that do
/// not say (a virtual X server) report 0/1.
struct RefreshRate {
    std::uint32_t Numerator = 0;
    std::uint32_t Denominator = 1;

    /// The rate in frames per second; not finite when the denominator is 0.
    double Value() const {
        return static_cast<double>(Numerator) / static_cast<double>(Denominator);
    }
};

}  // namespace Engine
