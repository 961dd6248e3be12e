#pragma once

/// A challenge slot of the open world and what the screens, props and cameras read of its challenge.
///
/// A world scene that offers challenges holds one `ChallengeModeMapConfig`, whose table of slots (slot id → a
/// `ChallengeMode` component on the slot's object) goes to `ChallengeModeData`. A slot is free or occupied; an
/// occupied one carries the `ChallengeModeNetworkData` that names its two participants and the network time at which
/// its countdown begins. The kinds (street race, climbing race, drift points, random point) override the operations
/// below; this class only holds the state they share and does nothing on its own, so that lower folders can read a
/// running challenge without knowing how it is played.
///
///     challenge->onCountDownStart.Add(this, &Hud::ShowCountDown);   // the countdown of a start notice begins
///     label->SetText(FormatClock(challenge->remainingTimeInChallenge));
///
/// Every time is a network time in seconds, from the challenge network's `GetNetworkTime`.

#include <optional>
#include <string>
#include <vector>

#include "gameplay/missions/data/challenge_data.h"
#include "platform/base/delegate.h"
#include "platform/base/log.h"
#include "platform/scene/component.h"

namespace NORV::RealtimeMultiplayer {
class DataStreamWriter;
class DataStreamReader;
}  // namespace NORV::RealtimeMultiplayer

namespace NORV::Velkor {

class CarProperties;
class ChallengeModeGameManager;
class RoomStream;
struct RoomMessageInfo;
class IChallengeModeNetworkPlayer;

class ChallengeMode : public Component {
public:
    /// The brakes are held for this long once the countdown begins.
    static constexpr float CountDownSeconds = 4;
    /// From a start notice to the countdown.
    static constexpr double StartDelaySeconds = 7;

    virtual ChallengeModeType GetChallengeModeType() const { return ChallengeModeType::StreetRace; }

    bool IsOccupied() const { return m_IsOccupied; }
    /// Loads or unloads the slot's scene through `OnSlotOccupiedStateChange`.
    void SetIsOccupied(bool isOccupied) {
        m_IsOccupied = isOccupied;
        OnSlotOccupiedStateChange(isOccupied);
    }
    /// The flag only: the slot's scene follows the next network update.
    void SetOccupiedWithoutStateChange(bool isOccupied) {
        Log::Info("isOccupied {0} at slotId {1}", isOccupied, slotId);
        m_IsOccupied = isOccupied;
    }

    /// The first participant that is not `ownId`, or nothing.
    std::optional<std::string> GetOpponentId(std::string_view ownId) const {
        if (!challengeModeNetworkData) return std::nullopt;
        for (const std::string& participant : challengeModeNetworkData->participantId) {
            if (participant != ownId) return participant;
        }
        return std::nullopt;
    }

    // Played by the kinds; these do nothing here.

    /// The local player takes part: place and hold the car, then count down from the record's start time.
    virtual void PrepareChallenge(const std::string& playerId) {}
    /// Stops the routines and gives the car back. The slot stays occupied: only the network frees it.
    virtual void CleanChallenge() {}
    virtual void OnOpponentLeftRoom() {}
    virtual void OnOtherPlayerReachedTarget(const std::string& playerId) {}
    virtual void StartChallenge() {}
    virtual void OnPlayReachedTarget() {}
    virtual void OnChallengeTimeOver() {}
    virtual void OnSlotOccupiedStateChange(bool isOccupied) {}
    /// Refreshes `challengeStats`.
    virtual void UpdateData() {}
    /// What follows a running car's flag on the game server's view, and on the room service's stream.
    virtual void SerializeView(RealtimeMultiplayer::DataStreamWriter& writer) {}
    virtual void DeSerializeView(RealtimeMultiplayer::DataStreamReader& reader) {}
    virtual void WriteToStream(RoomStream& stream, const RoomMessageInfo& info) {}
    virtual void ReadFromStream(RoomStream& stream, const RoomMessageInfo& info) {}

    /// From the record's start time, the countdown included.
    int challengeMaxTime = 120;
    double challengeStartTime = 0;
    /// For the screens.
    Multicast<> onCountDownStart;
    Multicast<> onCountDownOverAndDataInitialized;
    Multicast<> onChallengeStart;
    /// Participant i starts at entry i.
    std::vector<Ref<SceneObject>> spawnPoints;
    /// Set while the slot is occupied.
    std::optional<ChallengeModeNetworkData> challengeModeNetworkData;
    /// Identities and car names for the screens.
    std::optional<ChallengeParticipantsData> challengeParticipantsData;
    uint8_t slotId = 0;
    double remainingTimeInChallenge = 0;
    /// Best first.
    std::vector<CurrentChallengeStats> challengeStats;
    /// The local player's back-end id while a challenge runs.
    std::string myId;
    /// The slot's own scene, loaded while it is occupied; empty for none.
    std::string sceneRefrence;

protected:
    bool m_IsOccupied = false;
};

/// The challenge side of a networked car, on either stack.
class IChallengeModeNetworkPlayer {
public:
    virtual ~IChallengeModeNetworkPlayer() = default;

    /// Where the challenge's routines run; they end with it.
    virtual Ref<Component> Behaviour() = 0;
    /// Empty until the car has been spawned.
    virtual Ref<CarProperties> GetCarProperties() = 0;
    /// Seats the player's character in that car, able to drive.
    virtual void SetCharacterInCar() = 0;
    /// Puts the car on the ground at the spawn point.
    virtual void MoveCarToTarget(const SceneObject& spawnPoint) = 0;
    virtual bool IsGroundLoaded() const = 0;
    /// Which challenge the car's challenge values stream; null for none.
    virtual void SetCurrentChallengeMode(Ref<ChallengeMode> challenge) = 0;
};

/// How the challenge manager reaches one network stack. Each world scene gives it one.
class IChallengeModeNetwork {
public:
    virtual ~IChallengeModeNetwork() = default;

    virtual Ref<ChallengeModeGameManager> GetChallengeModeGameManager() const = 0;
    virtual void SetChallengeModeGameManager(Ref<ChallengeModeGameManager> manager) = 0;
    /// From the manager's creation to its end.
    virtual void Init(Ref<ChallengeModeGameManager> manager) = 0;
    virtual void Dispose() = 0;
    virtual void Challenge(const ChallengePlayerArgs& args) = 0;
    /// Accepts the manager's pending request.
    virtual void Accept() = 0;
    /// Ends the challenge on every participant and frees its slot.
    virtual void CompleteChallenge(ChallengeMode& challenge, const std::string& myId, const std::string& winnerId,
                                   const std::string& winCause) = 0;
    virtual void OnPlayerReachedTarget(ChallengeMode& challenge, const std::string& playerId) = 0;
    virtual std::optional<OnlineUserModel> GetOnlineUserModel(const std::string& playerId) const = 0;
    virtual double GetNetworkTime() const = 0;
    /// Null when the player has no networked car here.
    virtual IChallengeModeNetworkPlayer* GetNetworkPlayer(const std::string& playerId) const = 0;
};

}  // namespace NORV::Velkor
