#include "toolkit/Math/PercentageCalculator.h"

namespace Quillmere::Toolwright::Math {
namespace {

// Each step goes through a float variable so that no intermediate keeps more precision than a
// single-precision pipeline would, whatever the compiler's evaluation method.
float Rounded(float value) {
    volatile float stored = value;
    return stored;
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
    const float quotient = Rounded(static_cast<float>(currentValue - minValue) /
                                   static_cast<float>(maxValue - minValue));
    return static_cast<int>(Rounded(quotient * 100.0f));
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
    return static_cast<int>(Rounded(quotient * 100.0f));
}

int PercentageCalculator::GetValueFromPercentage(int percentage, int minValue, int maxValue) {
    if (percentage <= 0 || maxValue < minValue) {
        return minValue;
    }
    if (percentage >= 100) {
        return maxValue;
    }
    const float scaled =
        Rounded(static_cast<float>(percentage) * static_cast<float>(maxValue - minValue));
    const float share = Rounded(scaled / 100.0f);
    return static_cast<int>(Rounded(share + static_cast<float>(minValue)));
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
