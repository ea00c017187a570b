// Shared by the tween sources: how close two times must be to count as equal.
#pragma once

namespace eng {

// Frame deltas are floats; 60 frames of 1/60 s must reach a 1 s tween's end.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace eng
