#pragma once

/// Catalogue keys of the templates that the maps use.

namespace NORV::Velkor::WorldKeys {

inline constexpr char RouteMarker[] = "World/RouteMarker";
inline constexpr char BlownSand[] = "World/BlownSand";
inline constexpr char OrangeFlag[] = "World/OrangeFlag";
inline constexpr char YellowFlag[] = "World/YellowFlag";
inline constexpr char DriftShow[] = "World/DriftShow";

}  // namespace NORV::Velkor::WorldKeys
