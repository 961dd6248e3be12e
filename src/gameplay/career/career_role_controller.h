#pragma once
/// What the drifter's and the police's side of a career chase share. Each sits inactive beside the career manager,
/// which calls `InitializeController` when its career becomes active and `DeactivateCareer` when it stops being so;
/// each holds the active career's progress record while it runs, finds the players of the room by their actor ids and
/// has the game server run the timers of an interaction with both players as observers.

#include <cstdint>

#include "core/base/velkor_behaviour.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/career/data/career_network_events.h"
#include "platform/base/log.h"
#include "platform/scene/data_asset.h"
#include "realtime/data/callbacks.h"

namespace NORV::RealtimeMultiplayer {
class InGameServerTimerCalls;
class NetworkDataHelper;
}  // namespace NORV::RealtimeMultiplayer

namespace NORV::Velkor {

class CareerManager;
class PlayerActorData;

class CareerRoleController : public VelkorBehaviour, public RealtimeMultiplayer::ITimerCallbacks {
public:
    Ref<CareerManager> GetCareerManager() const { return m_CareerManager; }

protected:
    /// Finds the game server's timer calls.
    void OnCreate() override;

    /// Takes the active career's progress record for the role, whose record type is `Progression`; a record of
    /// another career is refused with `refusal` logged, and null returned.
    template <class Progression>
    Progression* HoldProgression(CareerManager& careerManager, const char* refusal) {
        m_CareerManager = &careerManager;
        m_ProgressionHold = m_CareerData->Value().playerCareerConfig.playerCareerProgression;
        auto* progression = dynamic_cast<Progression*>(m_ProgressionHold.get());
        if (!progression) {
            m_ProgressionHold.reset();
            Log::Error(refusal);
            return nullptr;
        }
        if (!m_GameServerTimerCalls) OnCreate();
        return progression;
    }

    /// The room's players; null away from a game server.
    static RealtimeMultiplayer::NetworkDataHelper* Registry();
    /// The local player's actor id in the room; 0 away from one.
    uint8_t OwnActorId() const;
    bool IsInRoom(uint8_t actorId) const;
    /// Has the game server run an interaction's timer for the local player and the other one. False away from a game
    /// server, when nothing starts.
    bool StartServerTimer(InteractionTimerType type, int seconds, uint8_t otherActorId);

    Asset<CareerData> m_CareerData;
    Asset<CareerNetworkEventCollection> m_Messages;
    Asset<PlayerActorData> m_PlayerActors;

    Ref<CareerManager> m_CareerManager;
    /// Keeps the record alive while the career config could replace it.
    CareerProgressionPtr m_ProgressionHold;
    Ref<ICareerMessageSender> m_CareerNetworkSync;
    RealtimeMultiplayer::InGameServerTimerCalls* m_GameServerTimerCalls = nullptr;
    bool m_IsSubscribed = false;
    RoutineHandle m_DamageResetRoutine;
};

}  // namespace NORV::Velkor
