#pragma once

// Records of the game server's prison cells, timers, speed cameras and challenge slots.

#include "platform/base/math.h"
#include "realtime/data/fixed_containers.h"

namespace NORV::RealtimeMultiplayer {

// Prison cells

inline constexpr uint8_t NoPrisonCell = 255;

struct OccupyPrisonCellRequest {
    uint8_t prisonId = 0;
    uint8_t cellToOccupy = 0;
    uint8_t prisonerActorId = 0;
};

struct FreePrisonCellRequest {
    uint8_t prisonId = 0;
    uint8_t occupiedCellId = 0;
};

struct RequestPrisonOccupyStatus {
    uint8_t prisonId = 0;
};

/// NoPrisonCell refuses.
struct OccupyPrisonCellResponse {
    uint8_t prisonId = 0;
    uint8_t occupiedCellId = 0;
};

struct FreePrisonCellResponse {
    uint8_t prisonId = 0;
    uint8_t freedCellId = 0;
};

struct PrisonOccupyStatusResponse {
    uint8_t prisonId = 0;
    FixedList128Bytes occupiedCells;
};

// Timers

namespace TimerEnd {
inline constexpr uint8_t Stopped = 1;
inline constexpr uint8_t RanOut = 2;
}  // namespace TimerEnd

struct StartTimerRequestRpc {
    uint16_t durationInSeconds = 0;
    FixedList32Bytes observerActorIds;
    uint8_t timerType = 0;
};

struct OnTimerStartedResponseRpc {
    uint16_t timerId = 0;
    uint8_t timerType = 0;
    uint16_t durationInSeconds = 0;
    FixedList32Bytes observerActorIds;
};

struct StopTimerRequestRpc {
    uint16_t timerId = 0;
    uint8_t timerType = 0;
};

/// `timerStoppedReason` is a TimerEnd.
struct OnTimerStoppedResponseRpc {
    uint16_t timerId = 0;
    uint8_t timerType = 0;
    uint8_t timerStoppedByActorId = 0;
    uint8_t timerStoppedReason = 0;
    FixedList32Bytes observerActorIds;
};

/// A drifter's own word of the licence that it has shown the officer of its traffic stop: the real one or a fake, and
/// the drift points that make it risky, whichever it showed.
struct LicenseShownRpc {
    uint8_t policeActorId = 0;
    bool isRealIdShown = false;
    int32_t riskPoints = 0;
};

/// What the server keeps of the licence shown in an officer's stop, told to that officer alone as the timer of his
/// verdict starts: the arrest is priced by it, whatever the drifter's game showed him. A stop in which the drifter's
/// game told of no licence reads as a fake one of no risk.
struct LicenseRecordRpc {
    uint8_t drifterActorId = 0;
    bool isRealIdShown = false;
    /// Cut to what drifting could have made since the drifter came into the game.
    int32_t riskPoints = 0;
};

// Speed cameras

struct SpeedCameraBufferElement {
    static constexpr uint8_t Intact = 100;

    uint8_t health = Intact;
    Vector3 position;
    Vector3 eulerAngles;
};

/// The two blocks are one buffer of cameras; see PackSpeedCameras.
struct SpeedCameraDataRpc {
    uint16_t batchIndex = 0;
    uint16_t totalBatches = 0;
    uint16_t totalCameras = 0;
    uint8_t cameraCount = 0;
    std::array<uint8_t, 510> serializedData1{};
    std::array<uint8_t, 510> serializedData2{};
};

struct DamageCameraRpc {
    uint8_t cameraIndex = 0;
    uint8_t damageAmount = 0;
};

struct RepairCameraRpc {
    uint8_t cameraIndex = 0;
};

struct UpdateCameraHealthRpc {
    uint8_t cameraIndex = 0;
    uint8_t newHealth = 0;
};

/// Throws for more than the 40 that one record holds.
SpeedCameraDataRpc PackSpeedCameras(const std::vector<SpeedCameraBufferElement>& cameras);
/// Nothing when the record announces more than it can hold.
std::optional<std::vector<SpeedCameraBufferElement>> UnpackSpeedCameras(const SpeedCameraDataRpc& record);

// Challenge slots

/// `startTime` is in seconds of the server's clock.
struct ChallengeModeNetworkData {
    uint8_t challengeModeType = 0;
    PlayerIdList participantIds;
    double startTime = 0;
    uint16_t challengeMaxDurationInSeconds = 0;
    int32_t networkSeed = 0;
};

struct ChallengeModeRequestRpc {
    FixedString32Bytes targetPlayerId;
    uint8_t challengeType = 0;
    bool autoStartChallenge = false;
};

/// The server picks a free one of `challengeSlots`.
struct ChallengeApprovalRpc {
    PlayerIdList participantIds;
    uint8_t challengeType = 0;
    FixedList32Bytes challengeSlots;
    uint16_t challengeMaxDurationInSeconds = 0;
};

struct ChallengeStartNotificationRpc {
    uint8_t slotId = 0;
    FixedList32Bytes allocatedSlots;
    ChallengeModeNetworkData challengeData;
};

struct CompleteChallengeRpc {
    uint8_t slotId = 0;
    PlayerIdList winnersIds;
};

/// Every slot that is taken now.
struct UpdateAllocatedSlotsRpc {
    FixedList32Bytes allocatedSlots;
};

}  // namespace NORV::RealtimeMultiplayer
