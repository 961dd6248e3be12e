#pragma once

// How well words read on what they lie on, as a reader's eye sees the lightness of two colours.
//
//     const bool readable = ContrastRatio(words, Over(plate, card)) >= ReadableContrast;

#include "platform/base/math.h"

namespace NORV {

/// The least that words need over what they lie on.
inline constexpr float ReadableContrast = 4.5f;

/// From 1 (the same lightness) to 21 (black on white). Alpha is not looked at.
float ContrastRatio(Color a, Color b);

/// What shows where `top`, at its own alpha, lies over `below`; as opaque as `below`.
Color Over(Color top, Color below);

}  // namespace NORV
