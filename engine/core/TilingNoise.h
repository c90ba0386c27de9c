#pragma once

namespace Engine {

/// Smooth noise that repeats every `period` units along x and along y, so a texture painted
/// with it over [0, period) tiles without a seam; 0..1, mean 0.5. `seed` (0..255) picks one of
/// 256 unrelated patterns. Built on stb's Perlin noise.
float TilingNoise(float x, float y, int period, int seed);

/// A hash of a lattice cell and a seed, 0..1: a value of its own for every cell, no smoothing.
float CellHash(int x, int y, int seed);

/// Four octaves of TilingNoise, each twice as fine and half as strong, in 0..1; repeats every
/// `period` units as TilingNoise does.
float TilingFbm(float x, float y, int period, int seed);

}  // namespace Engine
