#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace GrimhaldeTools {

/// Brightness of one screenshot, in 0..255 luma (Rec. 601 weights of the stored sRGB bytes).
struct LumaStats {
    double Mean = 0.0;
    /// The middle third of the frame across and down: where the torch's circle belongs.
    double CentreMean = 0.0;
    /// Share of pixels below 16: what a phone outdoors shows as black.
    double DarkShare = 0.0;
};

LumaStats MeasureLuma(const std::vector<std::uint8_t>& rgba, int width, int height);

/// Reads a PNG and measures it; a failure names the file and the problem.
Engine::Result<LumaStats> MeasurePng(const std::string& path);

}  // namespace GrimhaldeTools
