#pragma once
/// The drifter's side of a career chase. It counts the hits that police cars land on the drifter's car and tells an
/// officer when it may stop the drifter, freezes the car when a stop begins, answers a request for identity with the
/// real licence or a fake one, lets the drifter bribe the police, and frees the drifter when the investigation ends.
/// Screens reach it only through the hooks of `DrifterCareerProgression`.
///
/// Each message from a police player is judged by whether its sender is the officer of the running investigation.

#include <memory>

#include "core/data/game_state.h"
#include "core/data/scriptable_timer.h"
#include "gameplay/career/career_role_controller.h"
#include "platform/backend_client/items.h"

namespace NORV::RealtimeMultiplayer {
class NetworkPlayer;
}  // namespace NORV::RealtimeMultiplayer

namespace NORV::Velkor {

/// The drifter's side; see the top of this file.
class DrifterAbilityController : public CareerRoleController {
public:
    void InitializeController(CareerManager& careerManager);
    void DeactivateCareer();
    void LoadAbilities();

    /// Stores an ability's player record through "Update Career Ability"; answers with it once stored, else null.
    void UpdatePoliceAbilityData(const std::string& itemId, std::shared_ptr<PlayerAbilityData> data,
                                 Action<std::shared_ptr<PlayerAbilityData>> onStored);

    void IncreaseDamageCounterForDrifter(const CareerMessageSender& message);
    void AskForId(const CareerMessageSender& message);
    void OnServerTimerStarted(const RealtimeMultiplayer::OnTimerStartedResponseRpc& timer) override;
    void OnServerTimerStopped(const RealtimeMultiplayer::OnTimerStoppedResponseRpc& timer) override;

    void ResetInvestigationStateForDrifter();
    /// Builds the licence to show: the real one, or a fake with no drift points and an inflated stop count.
    static LicenseIdData MakeLicense(LicenseIdData real, bool isReal, int randomFrom3To5TimesStops);

    /// The stored preference that a player who quit while jailed owes the jail's experience.
    static constexpr char DeductPrisonXpPreference[] = "ShouldDeductPrisonXp";
    static constexpr char InJailTimerId[] = "DrifterInJailTimerId";

    // Arrest, escort and jail
    void OnActionTakenOnDrifter(const ActionTakenOnDrifterMessage& message);
    void OnEscortDrifterToJail(const EscortDrifterToJailMessage& message);
    void OnWantedPlayerCaught(const DrifterArrestRecord& record);
    /// Jails the drifter until the record's release, on the server's clock; a passed release jails nobody.
    void CheckAndUpdatePlayerInJail(const DrifterArrestRecord& record, int cellSlot);
    void OnMiniGameWon(const Action<bool>& response);
    /// The arrest owed for a game left while wanted, asked again a few times while the back-end holds no penalty.
    void ArrestAndRemoveWantedPenalty();
    /// The latest release that an officer's game may name: the server's now and the jail time.
    DateTime LatestRelease() const;

protected:
    void OnDestroy() override;

private:
    using Player = RealtimeMultiplayer::NetworkPlayer;

    void SubscribeAll();
    void UnsubscribeAll();
    void CacheGameServerCareerNetworkSync(Ref<ICareerMessageSender> sync);
    void OnGameStateChangeEvent(GameState state);
    void OnPlayerLeftRoom(const Player& player);

    void OnDrifterStopped(uint8_t policeActorId);
    void UpdateDrifterStoppedCount();
    void OnLicenceChosen(bool isRealIdSelected);
    void OnFakeIdAbilityUsed(const Action<bool>& response);
    void OnForceShowFakeID(const Action<bool>& response);
    void OnPayMoneyToGetReleased(const Action<bool>& response);
    void StopShowIdTimer();
    void SendLicenseDataToPolice(bool isRealId);
    void UnfreezeDrifter();
    void SetCarControl(bool canControl);
    void RecordPolice(uint8_t actorId, bool keepEntry);

    void ArrestDrifter();
    void MakeDrifterSitInCar();
    /// Jails the drifter for the back-end's sentence, or lets it go without one.
    void ServeSentence(const std::optional<DrifterArrestRecord>& sentence, uint8_t cellSlot);
    /// Cell -1 lets the jail take one through the game server.
    void EnterJail(const DrifterArrestRecord& record, int cellSlot);
    void ReleaseDrifterFromJail(std::string timerId, ScriptableTimer& timer);
    void StartPostJailCooldown();
    void OpenJailDoor();
    void RaiseActivity(const char* localizedTextKey);
    void DeductPrisonXpIfOwed();
    void StopHangout();
    /// Asks the back-end for the penalty arrest; `retries` have been refused before.
    void SendPenaltyArrest(int retries);

    bool IsInvestigatingPolice(uint8_t actorId) const;
    DrifterCareerProgression& Progress() const { return *m_DrifterCareerProgression; }
    const DrifterCareer& Config() const;

    DrifterCareerProgression* m_DrifterCareerProgression = nullptr;
    /// The licence last shown was fake; booked once the officer's verdict timer shows that he took it.
    bool m_HasShownFakeId = false;
    Asset<ScriptableTimerManager> m_Timers;
    /// The jail countdown while it runs.
    ScriptableTimer* m_InJailTimer = nullptr;

    /// A refused penalty arrest is asked again after 1 s, then after twice as long each time: 63 s in all, past the
    /// game server's 40 s of silence before it reads a lost link as a departure.
    static constexpr int PenaltyRetries = 6;
    static constexpr double PenaltyRetrySeconds = 1;
    RoutineHandle m_PenaltyRetry;
};

}  // namespace NORV::Velkor
