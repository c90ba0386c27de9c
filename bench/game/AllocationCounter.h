#pragma once

// Counts every allocation through operator new in the process that links AllocationCounter.cpp.

namespace GrimhaldeBench {

long AllocationCount();

}  // namespace GrimhaldeBench
