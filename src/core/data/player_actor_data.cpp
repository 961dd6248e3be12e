/*
 * Decides whether the local player may take part in a challenge, testing the live objects in order
 * and reporting the first obstacle found.
 */
#include "core/data/player_actor_data.h"

#include "camera_character/abilities/vehicle_drive.h"
#include "car/car_properties.h"
#include "platform/character/character_locomotion.h"

namespace NORV::Velkor {

// The reason doubles as the result: it is cleared first, and an empty one means yes. Each null
// test comes before the branch that dereferences the same pointer, so keep the order.
bool PlayerActorData::CanAcceptOrRequestChallenge(std::string& failureReason) const {
    const ActorData& player = Value();
    failureReason.clear();
    if (!player.gameplayCharacter) {
        failureReason = "Challenge failed Character not assigned";
    } else if (!player.gameplayCharacter->IsAbilityActive<VehicleDrive>()) {
        failureReason = "Challenge failed Drive ability inactive";
    } else if (!player.gameplayCar) {
        failureReason = "Challenge failed No gameplay car assigned";
    } else if (std::ranges::any_of(player.gameplayCar->state.seatOccupancyStatus,
                                   [](const auto& seat) { return seat.second; })) {
        failureReason = "Challenge failed Other players in the car";
    }
    return failureReason.empty();
}

}  // namespace NORV::Velkor
