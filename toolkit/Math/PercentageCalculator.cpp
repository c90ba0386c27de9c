#include "toolkit/Math/PercentageCalculator.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Quillmere::Toolwright::Math {
namespace {

// Each step goes through a float variable so that no intermediate keeps more precision than a
// single-precision pipeline would, whatever the compiler's evaluation method.
float Rounded(float value) {
    volatile float stored = value;
    return stored;
}

// A 32-bit difference that wraps around like the hardware's, without relying on signed overflow
// (which the optimiser may assume never happens).
int WrappedDifference(int minuend, int subtrahend) {
    const int64_t wide = static_cast<int64_t>(minuend) - static_cast<int64_t>(subtrahend);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide)));
}

// Truncation toward zero; out-of-range values saturate and NaN gives 0, where a plain cast would
// be undefined.
int Truncated(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483648.0f) {
        return std::numeric_limits<int>::max();
    }
    if (value < -2147483648.0f) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

}  // namespace

int PercentageCalculator::GetPercentageValue(int currentValue, int minValue, int maxValue) {
    if (currentValue <= minValue || maxValue < minValue) {
        return 0;
    }
    if (currentValue >= maxValue) {
        return 100;
    }
    if (maxValue == minValue) {
        return 0;
    }
    const float quotient = Rounded(static_cast<float>(WrappedDifference(currentValue, minValue)) /
                                   static_cast<float>(WrappedDifference(maxValue, minValue)));
    return Truncated(Rounded(quotient * 100.0f));
}

int PercentageCalculator::GetPercentageValue(float currentValue, float minValue, float maxValue) {
    if (currentValue <= minValue || maxValue < minValue) {
        return 0;
    }
    if (currentValue >= maxValue) {
        return 100;
    }
    const float range = Rounded(maxValue - minValue);
    if (range == 0.0f) {
        return 0;
    }
    const float quotient = Rounded(Rounded(currentValue - minValue) / range);
    return Truncated(Rounded(quotient * 100.0f));
}

int PercentageCalculator::GetValueFromPercentage(int percentage, int minValue, int maxValue) {
    if (percentage <= 0 || maxValue < minValue) {
        return minValue;
    }
    if (percentage >= 100) {
        return maxValue;
    }
    const float scaled = Rounded(static_cast<float>(percentage) *
                                 static_cast<float>(WrappedDifference(maxValue, minValue)));
    const float share = Rounded(scaled / 100.0f);
    return Truncated(Rounded(share + static_cast<float>(minValue)));
}

float PercentageCalculator::GetValueFromPercentage(int percentage, float minValue, float maxValue) {
    if (percentage <= 0 || minValue > maxValue) {
        return minValue;
    }
    if (percentage >= 100) {
        return maxValue;
    }
    const float scaled = Rounded(Rounded(maxValue - minValue) * static_cast<float>(percentage));
    return Rounded(Rounded(scaled / 100.0f) + minValue);
}

}  // namespace Quillmere::Toolwright::Math
