#pragma once

/// The pictures and sounds that the workshop's screens ask of the content.
namespace NORV::Velkor::WorkshopAssets {

/// Red at the top, with the hue growing counter-clockwise.
inline constexpr char HueWheel[] = "Workshop/HueWheel";
inline constexpr char Engine[] = "Workshop/Engine";
inline constexpr char GlowingEngine[] = "Workshop/GlowingEngine";
/// A template, for the card of a notable engine level.
inline constexpr char EngineEffect[] = "Workshop/EngineEffect";

inline constexpr char EngineCharge[] = "event:/UI/Engine Charge";

}  // namespace NORV::Velkor::WorkshopAssets
