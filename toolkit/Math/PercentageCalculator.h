#pragma once

namespace Quillmere::Toolwright::Math {

/// Conversions between a value in a range and a whole-number percentage. Every operation works
/// in single precision and truncates toward zero when it turns a result into an int, so results
/// match a float pipeline exactly (53 of 0..100 is 52%, not 53%). No state; any thread.
class PercentageCalculator {
public:
    PercentageCalculator() = delete;

    /// 0 at or below `minValue` (and for a reversed range), 100 at or above `maxValue`,
    /// otherwise the truncated share of the range times 100.
    static int GetPercentageValue(int currentValue, int minValue, int maxValue);
    /// The same on floats; an empty range gives 0.
    static int GetPercentageValue(float currentValue, float minValue, float maxValue);
    /// `minValue` for a percentage at or below 0 (and for a reversed range), `maxValue` at or
    /// above 100, otherwise the truncated point of the range.
    static int GetValueFromPercentage(int percentage, int minValue, int maxValue);
    /// The same on floats, without truncation.
    static float GetValueFromPercentage(int percentage, float minValue, float maxValue);
};

}  // namespace Quillmere::Toolwright::Math
