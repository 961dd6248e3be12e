#pragma once

#include "online/data/selected_map_type_data.h"

namespace NORV::Velkor {

/// Registers a map's scene under the map's name, with all that the scene streams.
void RegisterMap(GameplayMapType map);

}  // namespace NORV::Velkor
