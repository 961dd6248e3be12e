#pragma once
/// What a police player and a drifter tell each other directly during a chase. Each message travels on the sender's
/// own car view to one player, and arrives here on that player's client, where its role controller listens:
///
///     m_Messages->askForId.AddListener(this, &DrifterAbilityController::AskForId);
///
/// The sender is the actor whose car view carried the message; a controller judges whether it is part of its chase.

#include <optional>

#include "core/data/event_channel.h"
#include "gameplay/career/data/career_progression.h"

namespace NORV::Velkor {

struct CareerMessageSender {
    uint8_t senderActorId = 0;
};

struct CanStopDrifterMessage {
    /// The drifter's display name.
    std::string playerName;
    uint8_t senderActorId = 0;
};

struct ShowIdMessage {
    LicenseIdData licenseId;
    uint8_t senderActorId = 0;
};

struct ActionTakenOnDrifterMessage {
    bool isDrifterArrested = false;
    uint8_t senderActorId = 0;
};

struct EscortDrifterToJailMessage {
    bool isEscorted = false;
    /// None when the police sent none, or nothing readable.
    std::optional<DrifterArrestRecord> arrestRecord;
    int drifterXp = 0;
    int drifterRank = 0;
    uint8_t cellSlot = 0;
    uint8_t senderActorId = 0;
};

/// The other way: what a role controller sends to one player. The career sync on the player's own car view carries it,
/// and announces itself through `CareerData::cacheCareerMessageSender`.
class ICareerMessageSender {
public:
    // From the police
    virtual void SendIncreaseDamageCounterForDrifter(uint8_t drifterActorId) = 0;
    virtual void SendAskForId(uint8_t drifterActorId) = 0;
    virtual void SendActionTakenOnDrifter(uint8_t drifterActorId, bool isDrifterArrested) = 0;
    virtual void SendEscortDrifterToJail(uint8_t drifterActorId, bool isEscorted,
                                         const std::optional<DrifterArrestRecord>& arrestRecord, int drifterXp,
                                         int drifterRank, uint8_t cellSlot) = 0;

    // From the drifter
    virtual void SendNotifyPoliceAboutCanStopDrifter(uint8_t policeActorId, const std::string& playerName) = 0;
    virtual void SendShowIdToPolice(uint8_t policeActorId, const LicenseIdData& licenseId) = 0;
    virtual void SendSuccessfulBribe(uint8_t policeActorId) = 0;

protected:
    ~ICareerMessageSender() = default;
};

class CareerNetworkEventCollection : public ScriptableEventCollection {
public:
    // To the drifter

    /// A police car has rammed the drifter's.
    Event<CareerMessageSender> increaseDamageCounterForDrifter{"increaseDamageCounterForDrifter"};
    Event<CareerMessageSender> askForId{"askForId"};
    Event<ActionTakenOnDrifterMessage> onActionTakenOnDrifter{"onActionTakenOnDrifter"};
    Event<EscortDrifterToJailMessage> onEscortDrifterToJail{"onEscortDrifterToJail"};

    // To the police

    /// The drifter's counter of this officer's hits is full.
    Event<CanStopDrifterMessage> notifyPoliceAboutCanStopDrifter{"notifyPoliceAboutCanStopDrifter"};
    Event<ShowIdMessage> showIdToPolice{"showIdToPolice"};
    Event<CareerMessageSender> onBribeSuccess{"onBribeSuccess"};
};

}  // namespace NORV::Velkor
