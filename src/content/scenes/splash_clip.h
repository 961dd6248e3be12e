#pragma once

/// The clip that opens the game: the name slides in over a desert highway at dusk.

#include <cstdint>
#include <vector>

namespace NORV::Velkor {

/// Under `assets/`. Painting and encoding it take too long for a start, so `velkor-make-splash` writes it.
inline constexpr char SplashClipFile[] = "video/splash.ogv";
inline constexpr char SplashSound[] = "event:/Splash";

std::vector<uint8_t> MakeSplashClip();
void RegisterSplashSound();

}  // namespace NORV::Velkor
