#pragma once

namespace NORV::Velkor {

/// The template "GameServerNetworkCar": a player's car view with its observers.
void RegisterNetworkCarContent();

}  // namespace NORV::Velkor
