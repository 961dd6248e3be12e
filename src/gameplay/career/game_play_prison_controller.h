#pragma once
/// One prison of the world. It knows its cells, asks the game server which are taken, takes and frees them through
/// the server's prison service, and moves a jailed drifter's character and car into a cell and back out to the release
/// point. On a police player's game it guides an escort: first to the arrest point, then to the entrance of a free
/// cell, where the officer takes that cell for the drifter. The drifter's and the police's role controllers reach it
/// only through the hooks of their progressions; the jail screens ask it where the lock game is played.
///
/// It stands in the gameplay world and is active only in career play (or while the police tutorial runs).

#include <map>

#include "core/base/velkor_behaviour.h"
#include "core/data/game_state.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/career/data/jail_mini_game.h"
#include "platform/scene/catalogue.h"
#include "platform/scene/layers.h"
#include "realtime/data/callbacks.h"

namespace NORV::RealtimeMultiplayer {
class InGamePrisonCalls;
}

namespace NORV::Velkor {

class PlayerActorData;

/// A cell of a prison, as the map places it.
struct PrisonCellSlot {
    /// The cell's id; the prison's key for it.
    uint8_t cellSlotKey = 0;
    /// What this game last heard from the server.
    bool isOccupied = false;
    /// Where the escorting officer must bring the drifter.
    Vector3 jailEnterPoint;
    Vector3 playerPosition;
    Quaternion playerRotation;
    Vector3 carPosition;
    Quaternion carRotation;
};

class GamePlayPrisonController : public VelkorBehaviour, public RealtimeMultiplayer::IPrisonCallbacks {
public:
    static constexpr uint8_t RefusedCell = 255;

    /// This prison's id on the server.
    uint8_t prisonId = 0;
    /// Seconds between two arrival checks.
    float playerReachedPointInterval = 0.5f;
    Ref<SceneObject> jailPointParent;
    /// Metres.
    float prisonReachedThreshold = 6;
    float jailCellReachedThreshold = 1.5f;
    /// The marker of a cell's entrance.
    AssetReference jailEnterPoint;
    LayerMask groundMask = 0;
    Vector3 drifterReleasePoint;
    /// Where the escorting officer must arrive first; shown as a marker.
    Ref<SceneObject> prisonArrestPoint;
    /// The cell area, handed to the police; shown as a marker.
    Ref<SceneObject> prisonJailPoint;
    Ref<SceneObject> playMiniGamePoint;
    /// By cell id; walked in this order.
    std::map<uint8_t, PrisonCellSlot> prisonCellPoints;
    /// The way from the arrest point to the cells.
    std::vector<Ref<SceneObject>> waypointsForJailCell;

    void OnOccupyPrisonCellResponse(const RealtimeMultiplayer::OccupyPrisonCellResponse& response) override;
    void OnFreePrisonCellResponse(const RealtimeMultiplayer::FreePrisonCellResponse& response) override;
    void OnPrisonOccupyStatusResponse(const RealtimeMultiplayer::PrisonOccupyStatusResponse& response) override;

    /// The first cell that this game believes free, in map order.
    std::optional<uint8_t> FirstFreeCell() const;
    /// The free cells' entrances, one for each place, keyed by the first cell in map order that has it.
    std::map<uint8_t, Vector3> FreeCellEntrances() const;
    const PrisonCellSlot* DrifterCell() const { return m_DrifterCurrentPrisonCellSlot; }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnPhysicsStep() override;

private:
    void OnGameStateChange(GameState state);
    void OnGetMiniGameTransform(Action<Ref<SceneObject>> answer);
    void Unsubscribe();

    // The drifter's side
    void OnPlayerArrested(const DrifterArrestRecord& record, int cell);
    void OnReleaseFromJail();
    void OnUnfreezeDrifter();
    void RelocateToPrison();
    void PutInCell(uint8_t cell);
    void StopRidingAbilities();
    Routine WaitAndRelocateCar(PrisonCellSlot slot);
    Routine Release();
    void StandAtReleasePoint();

    // The police's side
    void OnCheckReachedAtPrison(const Action<>& onArrived);
    void OnCheckReachedAtJailPoint(uint8_t drifterActorId, const Action<uint8_t>& onCell);
    void OnInvestigationOverForPolice();
    Routine WatchArrestPoint(Action<> onArrived);
    Routine WatchJailPoints(uint8_t drifterActorId, Action<uint8_t> onCell);
    void ReleaseGeneratedPoints();
    bool IsWithin(Vector3 point, float radius) const;

    bool IsPolice() const { return m_PoliceCareerProgression != nullptr; }

    Asset<CareerData> m_CareerData;
    Asset<PlayerActorData> m_PlayerActors;
    Asset<GameStateScriptableData> m_GameState;
    Asset<GameStateScriptableEvent> m_GameStateChange;
    Asset<GetMiniGameTransform> m_GetMiniGameTransform;

    RealtimeMultiplayer::InGamePrisonCalls* m_InGamePrisonCalls = nullptr;
    DrifterCareerProgression* m_DrifterCareerProgression = nullptr;
    PoliceCareerProgression* m_PoliceCareerProgression = nullptr;
    /// Keeps the progression alive while the career could replace it.
    CareerProgressionPtr m_ProgressionHold;
    bool m_IsSubscribed = false;
    /// The drifter has sat in its car once in this scene.
    bool m_IsAllThingsAreGenerated = false;
    /// The drifter must be put into a free cell.
    bool m_IsPlayerArrested = false;
    RoutineHandle m_ArrestPointRoutine;
    RoutineHandle m_JailPointRoutine;
    std::map<uint8_t, Ref<SceneObject>> m_GeneratedJailPoints;
    const PrisonCellSlot* m_DrifterCurrentPrisonCellSlot = nullptr;
    Action<uint8_t> m_ReachedAtJailPointResponse;
    /// The cell that the drifter's own occupy request asked for.
    uint8_t m_DrifterAskedCell = 0;
    uint8_t m_DrifterActorIdByPolice = 0;
    uint8_t m_InvestigatingCellSlotKeyByPolice = 0;
};

}  // namespace NORV::Velkor
