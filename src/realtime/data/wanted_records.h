#pragma once

// Records of the wanted chase. The game server decides everything; clients report and show.

#include "realtime/data/fixed_containers.h"
#include "realtime/data/hit_point_data.h"

namespace NORV::RealtimeMultiplayer {

/// Sent in place of hit points when a rewarded advert starts, and again when it ends.
inline constexpr uint16_t AdvertMarker = 0xFFFF;

namespace ChaseEnd {
inline constexpr uint8_t Escaped = 0;
inline constexpr uint8_t Disconnected = 1;
/// Frozen, but nobody made the arrest in time.
inline constexpr uint8_t Freeze = 2;
inline constexpr uint8_t Arrested = 3;
/// Somebody else sent the drifter off the game, or closed it on him, in the middle of the chase: settled on the
/// back-end as an end of its own, while the games hear `Disconnected`, as of any drifter who went.
inline constexpr uint8_t SentOff = 4;
}  // namespace ChaseEnd

/// Points gained, or AdvertMarker.
struct DrifterHitPointRequest {
    uint16_t hitPoints = 0;
};

struct DrifterHitPointResponse {
    HitPointData hitPointData;
};

struct OnDrifterWantedLevelChanged {
    HitPointData hitPointData;
    uint8_t currentChasingCount = 0;
    uint8_t maxChasingCount = 0;
    uint8_t wantedPlayerActorId = 0;
};

/// To the drifter and its chasers.
struct WantedChaseStatusUpdate {
    uint8_t wantedPlayerActorId = 0;
    uint8_t requiredTotalPoliceHits = 0;
    uint8_t currentTotalPoliceHits = 0;
    uint8_t maxPoliceChaseCount = 0;
    uint8_t chasingAgentCount = 0;
    uint8_t chasingRealPoliceCount = 0;
};

/// Alerts the police.
struct RequestForChaseWantedPlayer {
    uint8_t wantedPlayerActorId = 0;
    HitPointData hitPointData;
    uint8_t maxPoliceChaseCount = 0;
    uint8_t chasingAgentCount = 0;
    uint8_t chasingRealPoliceCount = 0;
};

struct PoliceAcceptToChasePlayerRequest {
    uint8_t wantedPlayerActorId = 0;
};

struct PoliceAcceptedToChasePlayerResponse {
    bool isAccepted = false;
    uint8_t wantedPlayerActorId = 0;
};

struct AllWantedPlayerDataRequest {};

/// The two lists run in parallel.
struct AllWantedPlayerDataResponse {
    FixedList64Bytes allWantedPlayerActorIds;
    FixedList<HitPointData, 63> allWantedPlayerData;
};

struct AddPoliceHitPointsRequest {
    uint8_t wantedPlayerActorId = 0;
    int32_t policeHitPointsToAdd = 0;
};

struct UpdateWantedPlayerHidingState {
    uint8_t wantedPlayerActorId = 0;
    bool isHidden = false;
};

/// From the server. `decayAmount` of the `decayDuration` seconds until the next star falls have passed.
struct UpdateDecayStateRequest {
    uint8_t wantedPlayerActorId = 0;
    bool isDecaying = false;
    uint16_t decayDuration = 0;
    uint16_t decayAmount = 0;
    uint8_t currentStar = 0;
    float hideoutDecayMultiplier = 0;
};

/// From the server, to the chasers.
struct RequestArrestFrozenWantedPlayer {
    uint8_t wantedPlayerActorId = 0;
    uint8_t arrestWindowSeconds = 0;
};

/// From the server, to the drifter.
struct FreezeWantedPlayerRequest {};

struct ArrestFrozenWantedPlayerRequest {
    uint8_t wantedPlayerActorId = 0;
};

/// From a chaser who lets the frozen drifter go: he arrests it no more, and once no chaser who could is left, the
/// chase ends without an arrest.
struct ReleaseFrozenWantedPlayerRequest {
    uint8_t wantedPlayerActorId = 0;
};

/// `reason` is a ChaseEnd. Agents are chasers that are not players.
struct OnWantedCompleted {
    uint8_t wantedPlayerActorId = 0;
    uint8_t reason = 0;
    FixedList32Bytes realPoliceActorIds;
    FixedList32Bytes chasingAgentIds;
    FixedList32Bytes realPoliceHits;
    FixedList32Bytes realAgentHits;
    uint8_t lastHitActorId = 0;
    uint8_t arrestingPoliceId = 0;
    uint8_t starsAtTimeOfCompletion = 0;
};

}  // namespace NORV::RealtimeMultiplayer
