#pragma once

/// The clips of the title's own ads, which its ad server plays. Painting and encoding them take too long for a start,
/// so `velkor-make-house-ads` writes them under `assets/`.

#include <cstdint>
#include <vector>

namespace NORV::Velkor {

inline constexpr char DuskHighwayAdFile[] = "ads/dusk_highway.ogv";

/// A car drifts from lane edge to lane edge ahead, into the setting sun, trailing sand. It loops without a seam.
std::vector<uint8_t> MakeDuskHighwayAd();

}  // namespace NORV::Velkor
