#pragma once

/// Smooth, repeatable noise, for shakes, dunes and generated textures. Any thread may call it.
namespace NORV {

/// Gradient noise from 0 to 1 with features about one unit wide; 0.5 at whole coordinates. With a `period` it
/// repeats every so many units along both axes.
float PerlinNoise(float x, float y, int period = 0);

/// Layers of `PerlinNoise`, each twice as fine and `gain` times as strong as the one before; from 0 to 1.
float FractalNoise(float x, float y, int octaves, float gain = 0.5f, int period = 0);

/// A value from 0 to 1 for a grid cell, unrelated to its neighbours'.
float CellNoise(int x, int y, int seed = 0);

}  // namespace NORV
