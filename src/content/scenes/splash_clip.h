#pragma once

/// The clip that opens the game: the name slides in over a desert highway at dusk.

#include <cstdint>
#include <vector>

#include "platform/base/math.h"

namespace NORV::Velkor {

/// Under `assets/`. Painting and encoding it take too long for a start, so `velkor-make-splash` writes it.
inline constexpr char SplashClipFile[] = "video/splash.ogv";
inline constexpr char SplashSound[] = "event:/Splash";

std::vector<uint8_t> MakeSplashClip();
/// The clip's desert highway at dusk, seen from a car that drives into the sun; `uv` runs from the bottom left.
Color LandscapeAt(Vector2 uv, float time);
void RegisterSplashSound();

}  // namespace NORV::Velkor
