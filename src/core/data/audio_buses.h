#pragma once

/// The buses of the game's mix.
namespace NORV::Velkor::Buses {

inline constexpr char Master[] = "bus:/";
inline constexpr char Music[] = "bus:/Music";
inline constexpr char Sfx[] = "bus:/SFX";
inline constexpr char UISfx[] = "bus:/UI SFX";
inline constexpr char Car[] = "bus:/Car";
inline constexpr char CarSfx[] = "bus:/Car/SFX";
inline constexpr char Engine[] = "bus:/Car/Master Engine";

}  // namespace NORV::Velkor::Buses
