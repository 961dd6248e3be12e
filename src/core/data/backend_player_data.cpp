/*
 * Wraps one key and value as a single-entry update and raises it as an event, passing the answer's
 * callback along.
 */
#include "core/data/backend_player_data.h"

#include "backend/data/backend_events.h"

namespace NORV::Velkor {

void SendPlayerData(const std::string& key, std::string value, UpdateUserDataAction onAnswer) {
    Asset<BackendUpdatePlayerDataEvent>()->Raise({{{key, std::move(value)}}, std::move(onAnswer)});
}

}  // namespace NORV::Velkor
