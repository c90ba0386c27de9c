#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

/// Reads a PNG; `error` names the file and the problem when it cannot.
bool MeasurePng(const std::string& path, LumaStats& stats, std::string& error);

}  // namespace GrimhaldeTools
