#pragma once

/// The pictures and sounds that the workshop's screens ask of the content.
namespace NORV::Velkor::WorkshopAssets {

/// Red at the top, with the hue growing counter-clockwise.
inline constexpr char HueWheel[] = "Workshop/HueWheel";

}  // namespace NORV::Velkor::WorkshopAssets
