#pragma once

/// What the catalogue holds about each map, besides its scene.

#include <string>

#include "online/data/selected_map_type_data.h"

namespace NORV::Velkor {

/// A Sprite of the whole map, north up. Its pivot is the world's origin and its Size() is in metres.
inline std::string MinimapKey(GameplayMapType map) {
    return "Minimap/" + std::string(EnumName(map));
}

/// The template of a place's icon on the minimap, by the name of a picture of the icon font.
inline std::string PlaceIconKey(std::string_view icon) {
    return "Minimap/Place/" + std::string(icon);
}

}  // namespace NORV::Velkor
