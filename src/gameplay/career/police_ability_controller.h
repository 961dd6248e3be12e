#pragma once
/// The police player's side of a career chase. It loads the police abilities, counts the hits that the local police
/// car lands on drifters, keeps the drifters that it may not approach for a while, and takes one drifter at a time
/// through the interaction: can stop, stopped, ID shown, deciding, arrested, escorted, and back to idle. Each phase is
/// a timer that the game server runs with both players as observers; screens reach the controller only through the
/// hooks of `PoliceCareerProgression`.

#include <memory>

#include "core/data/game_state.h"
#include "gameplay/career/career_role_controller.h"
#include "platform/backend_client/items.h"

namespace NORV {
struct Contact;
}
namespace NORV::RealtimeMultiplayer {
class NetworkPlayer;
}  // namespace NORV::RealtimeMultiplayer

namespace NORV::Velkor {

class CarProperties;
class WantedSystemData;

/// The police player's side; see the top of this file.
class PoliceAbilityController : public CareerRoleController {
public:
    static constexpr char CooldownPreference[] = "DriftersInCooldown";
    /// How long past the drifter's time to show an ID the police waits for it, in seconds.
    static constexpr int LicenceGraceSeconds = 5;
    /// The relative speed that counts as a full blow, in m/s.
    static constexpr float FullImpactSpeed = 20;

    float detectPlayerAbilityRange = 4;
    float detectPlayerAbilityInterval = 1;

    void InitializeController(CareerManager& careerManager);
    void DeactivateCareer();

    /// Stores an ability's player record through "Update Career Ability"; answers with it once stored, else null.
    void UpdatePoliceAbilityData(const std::string& itemId, std::shared_ptr<PlayerAbilityData> data,
                                 Action<std::shared_ptr<PlayerAbilityData>> onStored);

    void OnServerTimerStarted(const RealtimeMultiplayer::OnTimerStartedResponseRpc& timer) override;
    void OnServerTimerStopped(const RealtimeMultiplayer::OnTimerStoppedResponseRpc& timer) override;
    void OnLicenseRecord(const RealtimeMultiplayer::LicenseRecordRpc& record) override;

    /// The licence that the drifter's game showed, with what prices the arrest as the game server keeps it: which
    /// licence it was and the drifter's risk. Without the server's record it reads as a fake of no risk, which the
    /// back-end also charges for.
    static LicenseIdData AsTheServerKeepsIt(LicenseIdData shown,
                                            const std::optional<RealtimeMultiplayer::LicenseRecordRpc>& record,
                                            const DrifterCareer& drifters);

    /// A drifter's counter of this officer's hits is full.
    void NotifyPoliceAboutCanStopDrifter(const CanStopDrifterMessage& message);
    /// Counts one hit on that drifter, whose car has this engine level, and tells the drifter.
    void IncreaseDamageCounter(uint8_t drifterActorId, int engineLevel);

    bool IsDrifterInCooldown(const std::string& drifterBackendId);
    /// Keeps an earlier end.
    void AddDrifterInCooldown(const std::string& drifterBackendId, DateTime until);
    void RemoveDrifterFromCooldown(const std::string& drifterBackendId);

    void ResetInvestigationStateForPolice();

    /// The check screen's verdict on the ID.
    void HandleInvestigationOutcome(bool isDrifterArrested, bool isPaymentRequired);
    /// The escort's time: the distance to the jail at that rate, cut to whole seconds.
    static int EscortSeconds(float metres, float secondsPerMetre);
    /// The prison whose cells the escort takes.
    static constexpr uint8_t PrisonId = 0;

protected:
    void OnDestroy() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    using Player = RealtimeMultiplayer::NetworkPlayer;

    void SubscribeAll();
    void UnsubscribeAll();
    void LoadAbilities();

    void CacheGameServerCareerNetworkSync(Ref<ICareerMessageSender> sync);
    void CacheCarProperties(Ref<CarProperties> car);
    /// Gives the police character its detection of the drifters close enough to check.
    void OnCharacterSpawned(Ref<SceneObject> character);
    void OnGameStateChangeEvent(GameState state);
    void OnPlayerLeft(const Player& player);
    void OnContactBegin(const Contact& contact) { ConsiderHit(contact, false); }
    void OnContactStay(const Contact& contact);
    void OnContactEnd(const Contact& contact);
    /// A ram of a drifter's car counts once for each touch: at its start, or later in it when it began softly.
    void ConsiderHit(const Contact& contact, bool isLaterInTouch);

    void OnStopDrifter(bool isForceStopping, const Action<bool, uint16_t>& response);
    void OnStopSucceeded();
    void OnAskForId(const std::vector<std::string>& nearbyPlayers, const Action<bool>& response);
    void OnBribeSuccess(const CareerMessageSender& message);
    /// Ends the stop once the game server let the drifter out of the escort and the drifter said that it bribed.
    void OnBribeConfirmed();
    /// Reports an activity of the stop once the game server has seen it, so that the back-end holds its record.
    void BookActivity(PoliceXpActivityType activity);
    void ShowIDToPolice(const ShowIdMessage& message);
    /// After an ask for the ID without a chase, nothing on the police side ends the wait but the licence, and a drifter
    /// that refuses the ask sends none.
    Routine AwaitLicence(uint8_t drifterActorId, int seconds);

    // Arrest and escort
    void DismissDrifter();
    void ArrestDrifter(bool isPaymentRequired);
    void OnMakeDrifterSitInCar(const Action<bool, int>& response);
    void OnSetPoliceJailPoint(Ref<SceneObject> jailPoint);
    void StartEscortTimer();
    void OnEscortStarted(uint16_t seconds);
    void OnReachedPoliceStation();
    void OnDrifterReachedJailCell(uint8_t jailSlotKey);
    void TakeFinalAction(bool isEscorted);
    void RecordArrest();
    /// Tells the drifter that the arrest failed, frees the cell taken for it, and ends the interaction.
    void FailArrest();
    void FreeTakenCell();
    void HoldDrifter();
    Ref<SceneObject> DrifterCharacter() const;

    void ChooseDrifter(uint8_t actorId);
    bool IsInvestigatedDrifter(uint8_t actorId) const;
    /// Whether its car stands within the reach of a stop of this officer's car or character.
    bool IsBesideDrifter(uint8_t drifterActorId) const;
    void StartPhaseTimer(InteractionTimerType type, int seconds);
    void StopPhaseTimer();
    void ResetWithCooldown();
    void StoreCooldowns() const;
    PoliceCareerProgression& Progress() const { return *m_PoliceCareerProgress; }
    const PoliceCareer& Config() const;

    Asset<WantedSystemData> m_WantedSystem;

    PoliceCareerProgression* m_PoliceCareerProgress = nullptr;
    Ref<CarProperties> m_CarProperties;
    bool m_HasCollided = false;
    /// By the drifter's back-end id: the server time before which this officer may not approach them.
    OrderedMap<std::string, DateTime> m_CooldownDrifterActorIds;
    std::vector<InventoryItem> m_UserInventoryItems;
    Action<bool, uint16_t> m_ResponseActionOfStopDrifter;
    Action<bool, int> m_PendingSitInCar;
    /// The drifter is being put into the car: the stop of the arrest's timer starts the escort.
    bool m_IsSeatingDrifter = false;
    /// The drifter who stopped the escort: the server allows it only for a paid bribe, or as the drifter leaves.
    uint8_t m_EscortStoppedBy = 0;
    /// The drifter whose message says that it bribed this officer.
    uint8_t m_BribeClaimedBy = 0;
    Ref<SceneObject> m_PoliceJailPoint;
    /// The cell taken for the escorted drifter.
    std::optional<uint8_t> m_JailSlotKey;
    /// What the game server keeps of the licence in this officer's stop.
    std::optional<RealtimeMultiplayer::LicenseRecordRpc> m_LicenseRecord;
};

}  // namespace NORV::Velkor
