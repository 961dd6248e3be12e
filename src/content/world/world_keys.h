#pragma once

/// Catalogue keys of the templates that the maps use.

namespace NORV::Velkor::WorldKeys {

inline constexpr char RouteMarker[] = "World/RouteMarker";
inline constexpr char RouteBeam[] = "World/RouteBeam";
inline constexpr char BlownSand[] = "World/BlownSand";
/// Followed by a map's name: what moves on it.
inline constexpr char Dynamics[] = "World/Dynamics/";

}  // namespace NORV::Velkor::WorldKeys
