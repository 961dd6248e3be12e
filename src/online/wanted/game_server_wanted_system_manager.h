#pragma once

// The phone's side of the wanted chase on a game server. The game server keeps the rules: it adds up a drifter's hit
// points, turns them into stars, sets the police on wanted drifters, freezes a drifter whom they ram enough and says
// how each chase ends. This manager reports what happens here (collisions that earn points, hideouts, adverts, an
// officer's decisions and hits), mirrors the levels into WantedSystemData, tells screens and audio through
// WantedSystemEventCollection, and does the back-end's part when a chase ends: the arrest and the move to jail for the
// drifter, the busted reward for the officers who took part.
//
// It lives in the game-server controller scene. The speed cameras ask for OnGainDrifterHitPoints("SpeedCamera") through
// the GainDrifterHitPoints event; the vehicle-exit ability asks CanWantedDrifterExitCar through the guard that it puts
// on the player's car.

#include <map>
#include <memory>
#include <optional>

#include "core/base/manager.h"
#include "online/data/wanted_system_events.h"
#include "realtime/data/callbacks.h"

namespace NORV {
struct Contact;
class Collider;
}  // namespace NORV

namespace NORV::RealtimeMultiplayer {
class NetworkPlayer;
class WantedSystemCalls;
}  // namespace NORV::RealtimeMultiplayer

namespace NORV::Velkor {

class CarProperties;
struct DrifterArrestRecord;
class CarNetworkView;
class WantedSystemAnalyticsState;
struct WantedSystemPoint;

class GameServerWantedSystemManager : public VelkorManager, public RealtimeMultiplayer::IWantedSystemCalls {
public:
    GameServerWantedSystemManager();
    ~GameServerWantedSystemManager() override;

    /// Whether the points were sent. `gainPointType` is a key of the drifter's `gainHitPoints`.
    bool OnGainDrifterHitPoints(const std::string& gainPointType);
    /// A wanted drifter stays at the wheel: the player's try to leave the car, which he is told when it is refused.
    bool CanWantedDrifterExitCar();
    /// Whether the local drifter is held at the wheel now, told to nobody.
    bool IsHeldAtTheWheel() const;
    /// For the debug page: sends the points as they are.
    void TestGainWantedHitPoint(uint8_t gainPoints);

    /// The ceiling of the level above `stars`: the `maxHitPoints` of the entry for stars + 1, that of the last entry
    /// at the top, and 0 otherwise.
    static int MaxHitPointsFor(const std::vector<WantedSystemPoint>& points, int stars);

    // What the game server reports.
    void OnPoliceAcceptedToChasePlayerResponse(
        const RealtimeMultiplayer::PoliceAcceptedToChasePlayerResponse& response) override;
    void OnDrifterWantedLevelChanged(const RealtimeMultiplayer::OnDrifterWantedLevelChanged& change) override;
    void OnDrifterHitPointResponse(const RealtimeMultiplayer::DrifterHitPointResponse& response) override;
    void OnAllWantedPlayerDataResponse(const RealtimeMultiplayer::AllWantedPlayerDataResponse& response) override;
    void OnWantedCompleted(const RealtimeMultiplayer::OnWantedCompleted& result) override;
    void OnRequestForChaseWantedPlayer(const RealtimeMultiplayer::RequestForChaseWantedPlayer& alert) override;
    void OnUpdateDecayStateResponse(const RealtimeMultiplayer::UpdateDecayStateRequest& decay) override;
    void OnRequestArrestFrozenWantedPlayer(const RealtimeMultiplayer::RequestArrestFrozenWantedPlayer& window) override;
    void OnFreezeWantedPlayerRequest(const RealtimeMultiplayer::FreezeWantedPlayerRequest& request) override;
    void OnWantedChaseStatusUpdate(const RealtimeMultiplayer::WantedChaseStatusUpdate& status) override;

protected:
    void OnManagerCreate() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    bool IsSystemAvailable(bool shouldLog) const;
    void ReadSystemState();
    bool IsWantedSystemRunning() const;
    bool IsDrifter() const;
    bool IsPolice() const;
    uint8_t LocalActorId() const;
    std::string BackendIdOf(uint8_t actorId) const;
    std::optional<OnlineUserModel> PlayerOf(const std::string& backendId) const;
    std::optional<OnlineUserModel> PlayerOf(uint8_t actorId) const { return PlayerOf(BackendIdOf(actorId)); }
    /// A player who leaves the game leaves the list of wanted players.
    void OnPlayerLeft(const RealtimeMultiplayer::NetworkPlayer& player);

    // The drifter's side.
    void CacheCarProperties(Ref<CarProperties> car);
    void ForgetCar();
    void OnCarCollisionEnter(const Contact& contact);
    void HandleDrifterCollisionEnter(const Contact& contact);
    bool DidICauseCollision(const Contact& contact) const;
    Routine CollisionCoolDown();
    void OnCarTriggerEnter(Collider& other);
    void OnCarTriggerExit(Collider& other);
    void ShowHideOutMiniMapItem(bool isShown);
    void HideChaseStatusAbout(uint8_t actorId);
    void ResetWantedLevelDisplay();
    void OnShowingRewardedAd(bool isShowing);
    void OnGetWantedPlayerDataRequest(const GetWantedPlayerDataEventArgs& request);
    /// The local drifter's level as the game shows it: once it has cleared his stars, as a send-off does, his chase is
    /// over here too, and nothing holds him at the wheel or points him to a hideout.
    void OnShownWantedLevelChanged(const DrifterWantedLevelChangedEventArgs& level);

    // The police's side.
    void OnPoliceAcceptToChaseDrifter(const PoliceAcceptToChaseDrifterEventArgs& request);
    void OnAcceptBustDrifterByPolice(const AcceptBustDrifterByPoliceArgs& request);
    /// Tells the server that this officer lets the frozen drifter go, so that it need not wait out its window for him.
    void OnRejectBustDrifterByPolice(uint8_t drifterActorId);
    /// Tells the capture screen what the server made of its arrest; a refused one is forgotten, to be paid for by none.
    void AnswerArrest(BustAnswer answer);
    /// What the end of the chase says of this officer's arrest.
    BustAnswer BustAnswerOf(const RealtimeMultiplayer::OnWantedCompleted& result) const;
    void OnUpdatePursuitAnalytics(const UpdatePursuitAnalyticsArgs& args);
    /// "Player" when the actor's car is a player's, "Agent" for a server agent or a car that cannot be found.
    std::string CaptureTypeOf(uint8_t actorId) const;
    Routine TrackChasedDrifter();
    Routine PlayDecaySound();
    void HandlePoliceCollisionEnter(const Contact& contact);
    /// Ends the chase on this officer's screens: its marker, its panel, its sound.
    void StopChasing();
    /// Lets the alerts come again and the navigation arrow go, once a chase is over for this officer.
    void ResumePatrol();
    void ClearChase();
    /// The chased drifter's car, once it is spawned.
    Ref<CarProperties> ChasedCar() const;
    /// Whether this officer's car is within the bust range of the chased drifter's.
    bool IsWithinBustRange() const;
    /// Offers the arrest of the frozen drifter once this officer's car is within the bust range, for as long as the
    /// server's window lasts.
    Routine OfferCapture(RealtimeMultiplayer::RequestArrestFrozenWantedPlayer window);

    // The end of a chase.
    void ArrestLocalDrifter(const RealtimeMultiplayer::OnWantedCompleted& result);
    /// Gives the local drifter, frozen for an arrest that nobody made, his car back.
    void ReleaseLocalDrifter();
    /// Hands the back-end's sentence to the jail; an empty one, when the back-end passed none, sets the drifter free.
    Routine WaitAndRelocatePlayerToJail(DrifterArrestRecord sentence);
    /// The arresting officer pays for the arrest with one bust of the allowance, or with currency.
    void UseAbilityOrDeductCurrency(bool deductCurrency);
    void ExecuteClaimBustedDrifterReward(std::optional<OnlineUserModel> police, std::optional<OnlineUserModel> drifter,
                                         uint8_t stars, BustAnswer end);

    RealtimeMultiplayer::WantedSystemCalls* m_WantedSystemCalls = nullptr;
    Ref<CarProperties> m_MyCarProperties;
    Ref<Component> m_ExitGuard;
    int m_VehicleLayer = 0;
    int m_PropsLayer = 0;
    float m_PoliceBustDistanceSqr = 0;
    /// A squared distance: the decay sound plays within 100 m of the chased car.
    float m_DecayDistanceForPolice = 10000;

    bool m_IsWantedSystemOn = false;
    bool m_DrifterIsWanted = false;
    /// The server froze the local drifter's car for an arrest, and has not yet said how that ended.
    bool m_DrifterIsFrozen = false;
    bool m_IsCollisionCoolDown = false;
    bool m_IsDrifterInHideOut = false;
    bool m_IsDrifterHideOutMiniMapShown = false;
    std::map<std::string, DateTime> m_ExecutedHitPointCoolDown;

    std::optional<PoliceAcceptToChaseDrifterEventArgs> m_PoliceAcceptToChaseDrifterArgs;
    std::optional<AcceptBustDrifterByPoliceArgs> m_AcceptBustDrifterByPoliceArgs;
    /// The drifter of this officer's last chase, and what its end would have told his arrest: the capture screen may
    /// still offer it, and a tap then is told why it came too late.
    std::optional<std::pair<uint8_t, BustAnswer>> m_EndedChase;
    std::optional<GetWantedPlayerDataEventArgs> m_GetWantedPlayerEventArgs;
    uint8_t m_PoliceChasingDrifterActorId = 0;
    /// The chased drifter's record as last found, kept to the chase's end: a drifter who leaves is gone from the
    /// registry before the server's end of its chase is read.
    std::optional<OnlineUserModel> m_ChasedDrifter;
    /// The frozen drifters whom this officer let go, with their records, until the server ends their chases: he
    /// chases them no more, but is still owed what each chase's end pays him.
    std::map<uint8_t, std::optional<OnlineUserModel>> m_LetGoChases;
    Ref<CarNetworkView> m_PoliceChasingDrifterCarNetworkView;
    /// Kept while a chase involves the local player, and raised again after each change.
    std::optional<WantedHealthStatusUpdateArgs> m_WantedHealthStatusUpdateArgs;
    std::map<std::string, DateTime> m_LastPoliceAlertRequestTime;
    /// The most stars seen of each other drifter in this game.
    std::map<std::string, uint8_t> m_CatchPlayerForBustedView;
    RoutineHandle m_Tracking;
    RoutineHandle m_CaptureOffer;
    RoutineHandle m_DecaySound;
    /// What analytics hears of the chase; lives as long as the manager.
    std::unique_ptr<WantedSystemAnalyticsState> m_WantedSystemAnalyticsState;
};

}  // namespace NORV::Velkor
