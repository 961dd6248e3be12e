#pragma once

#include <memory>

#include "core/data/scriptable_data.h"
#include "gameplay/career/data/career_type.h"
#include "platform/base/ordered_map.h"

namespace NORV {
class Sprite;
}

namespace NORV::Velkor {

struct PlayerTagData;

/// The catalogue keys of each career's rank badges, lowest rank first.
class CareerBadgeData : public BaseScriptableData<OrderedMap<CareerType, std::vector<std::string>>> {
public:
    /// Null, with a log line, when there is no such badge.
    std::shared_ptr<Sprite> GetBadgeImage(CareerType career, int badgeRank) const;
    /// The badge on a player's profile. `rankTitle` is in the game's language; empty when the rank has none.
    std::shared_ptr<Sprite> GetBadgeImage(const PlayerTagData& tagData, std::string& rankTitle) const;
};

}  // namespace NORV::Velkor
