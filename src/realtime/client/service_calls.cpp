/*
 * Turns calls from the game into request records for the server, and turns the server's records
 * into listener callbacks. A request returns nothing; its outcome comes later as a record that the
 * service's Receive picks up, logs and passes on. The wanted and prison services keep no state of
 * their own here. The timer service remembers started ids to filter what it announces, and the
 * speed camera service holds a copy of the camera list that must arrive before health changes can
 * apply.
 */
#include "realtime/client/service_calls.h"

namespace NORV::RealtimeMultiplayer {

// The wanted chase

void WantedSystemCalls::SendDrifterHitPoints(uint16_t hitPoints) {
    // SendWatchAdStatus also goes through here, with AdvertMarker in the place of a number of
    // points, so the record alone carries both kinds of report.
    SendRpc(DrifterHitPointRequest{hitPoints});
}

void WantedSystemCalls::UpdatePlayerHiddenState(uint8_t drifterActorId, bool isHidden) {
    SendRpc(UpdateWantedPlayerHidingState{drifterActorId, isHidden});
}

void WantedSystemCalls::SendAllWantedPlayerDataRequest() {
    SendRpc(AllWantedPlayerDataRequest{});
}

void WantedSystemCalls::SendPoliceAcceptToChasePlayer(uint8_t wantedPlayerActorId) {
    SendRpc(PoliceAcceptToChasePlayerRequest{wantedPlayerActorId});
}

void WantedSystemCalls::SendPoliceHitPointRequest(uint8_t drifterActorId, int32_t policeHitPointsToAdd) {
    SendRpc(AddPoliceHitPointsRequest{drifterActorId, policeHitPointsToAdd});
}

void WantedSystemCalls::ArrestFrozenWantedPlayerRequest(uint8_t wantedPlayerId) {
    // The namespace is needed because inside the class the bare name means this method and not the
    // record; ReleaseFrozenWantedPlayerRequest below does the same.
    SendRpc(RealtimeMultiplayer::ArrestFrozenWantedPlayerRequest{wantedPlayerId});
}

void WantedSystemCalls::ReleaseFrozenWantedPlayerRequest(uint8_t wantedPlayerId) {
    SendRpc(RealtimeMultiplayer::ReleaseFrozenWantedPlayerRequest{wantedPlayerId});
}

// Each Relay handles one kind of record: the listener method names the callback, and the lambda
// writes the log line. Kinds are taken in the order of these statements and not in order of
// arrival across kinds, so moving a statement changes which callback comes first when several
// kinds arrive together.
void WantedSystemCalls::Receive() {
    using Listener = IWantedSystemCalls;
    Relay(&Listener::OnPoliceAcceptedToChasePlayerResponse, [](const auto& answer) {
        Log::Info(
            "[WantedSystem] OnPoliceAcceptedToChasePlayerResponse received for WantedPlayerActorId: {0}, "
            "IsAccepted: {1}",
            answer.wantedPlayerActorId, answer.isAccepted);
    });
    Relay(&Listener::OnDrifterWantedLevelChanged, [](const auto& change) {
        Log::Info("[WantedSystem] OnDrifterWantedLevelChanged received for DrifterActorId: {0}, NewStars: {1}",
                  change.wantedPlayerActorId, change.hitPointData.stars);
    });
    Relay(&Listener::OnDrifterHitPointResponse, [](const auto& answer) {
        Log::Info("[WantedSystem] OnDrifterHitPointResponse received with TotalHitPoints: {0}, Stars: {1}",
                  answer.hitPointData.totalHitPoints, answer.hitPointData.stars);
    });
    Relay(&Listener::OnAllWantedPlayerDataResponse, [](const auto& answer) {
        Log::Info("[WantedSystem] OnAllWantedPlayerDataResponse received with {0} entries",
                  answer.allWantedPlayerData.Count());
    });
    Relay(&Listener::OnWantedCompleted, [](const auto& result) {
        Log::Info("[WantedSystem] OnWantedCompleted received for WantedPlayerActorId: {0}, Reason: {1}",
                  result.wantedPlayerActorId, result.reason);
    });
    Relay(&Listener::OnRequestForChaseWantedPlayer, [](const auto& alert) {
        Log::Info("[WantedSystem] OnRequestForChaseWantedPlayer received for WantedPlayerActorId: {0}, Stars: {1}",
                  alert.wantedPlayerActorId, alert.hitPointData.stars);
    });
    Relay(&Listener::OnUpdateDecayStateResponse, [](const auto& decay) {
        Log::Info("[WantedSystem] OnUpdateDecayStateResponse received for WantedPlayerActorId: {0}",
                  decay.wantedPlayerActorId);
    });
    Relay(&Listener::OnFreezeWantedPlayerRequest,
          [](const auto&) { Log::Info("[WantedSystem] OnFreezeWantedPlayerRequest received"); });
    Relay(&Listener::OnRequestArrestFrozenWantedPlayer, [](const auto& window) {
        Log::Info("[WantedSystem] OnRequestArrestFrozenWantedPlayer received for WantedPlayerActorId: {0}, Time: {1}",
                  window.wantedPlayerActorId, window.arrestWindowSeconds);
    });
    Relay(&Listener::OnWantedChaseStatusUpdate, [](const auto& status) {
        Log::Info("[WantedSystem] OnWantedChaseStatusUpdate received for WantedPlayerActorId: {0}",
                  status.wantedPlayerActorId);
    });
}

// Prison cells

void InGamePrisonCalls::OccupyPrisonCell(uint8_t prisonId, uint8_t cellToOccupy, uint8_t prisonerActorId) {
    // Only asks for the cell. Nothing is marked as occupied here; the answer reaches listeners
    // through OnOccupyPrisonCellResponse.
    SendRpc(OccupyPrisonCellRequest{prisonId, cellToOccupy, prisonerActorId});
}

void InGamePrisonCalls::FreePrisonCell(uint8_t prisonId, uint8_t occupiedCellId) {
    // The cell is named by prison and cell id, without the prisoner, so the caller has to know
    // which cell is to be freed.
    SendRpc(FreePrisonCellRequest{prisonId, occupiedCellId});
}

void InGamePrisonCalls::GetPrisonStatus(uint8_t prisonId) {
    SendRpc(RequestPrisonOccupyStatus{prisonId});
}

void InGamePrisonCalls::Receive() {
    Relay(&IPrisonCallbacks::OnOccupyPrisonCellResponse, [](const auto& answer) {
        Log::Info("OnOccupyPrisonCellResponse PrisonId : {0} OccupiedCellId : {1}", answer.prisonId,
                  answer.occupiedCellId);
    });
    Relay(&IPrisonCallbacks::OnFreePrisonCellResponse, [](const auto& answer) {
        Log::Info("OnFreePrisonCellResponse PrisonId : {0} FreedCellId : {1}", answer.prisonId, answer.freedCellId);
    });
    Relay(&IPrisonCallbacks::OnPrisonOccupyStatusResponse, [](const auto& answer) {
        Log::Info("OnPrisonOccupyStatusResponse PrisonId : {0} OccupiedCells Count : {1}", answer.prisonId,
                  answer.occupiedCells.Count());
    });
}

// Timers

void InGameServerTimerCalls::StartServerTimer(uint16_t durationInSeconds, uint8_t timerType,
                                              const FixedList32Bytes& observerActorIds) {
    // The record takes the observers before the type, the reverse of this method's parameters. The
    // caller gets no timer id back; the id that StopServerTimer needs arrives with
    // OnServerTimerStarted.
    SendRpc(StartTimerRequestRpc{durationInSeconds, observerActorIds, timerType});
}

void InGameServerTimerCalls::StopServerTimer(uint16_t timerId) {
    // The id is captured by value because the work runs after this method has returned.
    ExecuteOnThread([this, timerId] { SendRpc(StopTimerRequestRpc{timerId}); });
}

void InGameServerTimerCalls::ReportLicenseShown(uint8_t policeActorId, bool isRealIdShown, int32_t riskPoints) {
    SendRpc(LicenseShownRpc{policeActorId, isRealIdShown, riskPoints});
}

void InGameServerTimerCalls::StartTimerTest(uint16_t duration, uint8_t timerType,
                                            const std::vector<uint8_t>& observerActors) {
    FixedList32Bytes observers;
    // The record holds a fixed-size list, so the vector's ids are copied over before the request
    // is made.
    Fill(observers, observerActors);
    StartServerTimer(duration, timerType, observers);
}

void InGameServerTimerCalls::Receive() {
    // The server sends it just ahead of the verdict's timer, which may come in the same tick: it is taken first.
    Relay(&ITimerCallbacks::OnLicenseRecord, [](const LicenseRecordRpc& record) {
        Log::Info("OnLicenseRecord DrifterActorId : {0} IsRealIdShown : {1} RiskPoints : {2}", record.drifterActorId,
                  record.isRealIdShown, record.riskPoints);
    });
    // Starts are taken before stops, so a timer whose start and stop arrive together is already in
    // m_LocalTimers when its stop is checked below.
    World().Take<OnTimerStartedResponseRpc>([this](const OnTimerStartedResponseRpc& timer) {
        // The insert fails for an id that is already known, so a repeated start is dropped: if id
        // 7 arrives twice, listeners hear of it once.
        if (!m_LocalTimers.insert(timer.timerId).second) return;
        Log::Info("OnServerTimerStarted TimerId : {0}", timer.timerId);
        Post(&ITimerCallbacks::OnServerTimerStarted, timer);
    });
    World().Take<OnTimerStoppedResponseRpc>([this](const OnTimerStoppedResponseRpc& timer) {
        // A stop is passed on only for a timer whose start was seen. The id stays in the set
        // afterwards, until OnConnectionClosed clears it, so a late repeat of its start is not
        // announced as a new timer.
        if (!m_LocalTimers.contains(timer.timerId)) return;
        Log::Info("OnServerTimerStopped TimerId : {0}", timer.timerId);
        Post(&ITimerCallbacks::OnServerTimerStopped, timer);
    });
}

// Speed cameras

void SpeedCameraNetworkControllerData::AddCallbacks(const Ref<INetworkListener>& target) {
    if (IsListener(target)) m_Callbacks.Add(target);
}

void SpeedCameraNetworkControllerData::DamageCamera(uint8_t cameraIndex, uint8_t damageAmount) {
    // The stored health is left alone here. It changes when the server answers with an
    // UpdateCameraHealthRpc, so the listeners and m_Cameras follow the server's figure and not
    // this request.
    World().Send(DamageCameraRpc{cameraIndex, damageAmount});
    Log::Info("Sent DamageCamera RPC for camera {0} with {1} damage", cameraIndex, damageAmount);
}

void SpeedCameraNetworkControllerData::RepairCamera(uint8_t cameraIndex) {
    // No health value is sent with a repair; the new figure comes back in the same way as after
    // damage.
    World().Send(RepairCameraRpc{cameraIndex});
    Log::Info("Sent RepairCamera RPC for camera {0}", cameraIndex);
}

void SpeedCameraNetworkControllerData::Receive() {
    World().Take<SpeedCameraDataRpc>([this](const SpeedCameraDataRpc& record) {
        const std::optional<Cameras> cameras = UnpackSpeedCameras(record);
        // A record that cannot be unpacked is dropped whole, and the list from an earlier record
        // stays in use.
        if (!cameras) return Log::Warning("A record of {0} speed cameras was dropped", record.cameraCount);
        Log::Info("$$$ : {0}", cameras->size());
        // The list is captured by value, since the local variable is gone by the time the posted
        // work runs.
        ExecuteOnThread([this, cameras] { OnSpeedCameraDataReceived(*cameras); });
    });
    // Taken after the camera list, so when both arrive together the list's work is posted first
    // and the health change finds the cameras it refers to.
    World().Take<UpdateCameraHealthRpc>([this](const UpdateCameraHealthRpc& change) {
        ExecuteOnThread([this, change] { OnCameraHealthUpdated(change.cameraIndex, change.newHealth); });
    });
}

void SpeedCameraNetworkControllerData::OnSpeedCameraDataReceived(const Cameras& cameras) {
    // The new list replaces the old one entirely, and does so before the callbacks, so a listener
    // that reads SpeedCameraBufferElements sees the new state. An empty list still counts as
    // received, unlike the unset state after ClearCameras.
    m_Cameras = cameras;
    Log::Info("Received {0} speed cameras", cameras.size());
    m_Callbacks.InvokeGuarded(&ISpeedCameraCallbacks::OnSpeedCameraDataReceived, cameras);
}

void SpeedCameraNetworkControllerData::OnCameraHealthUpdated(uint8_t cameraIndex, uint8_t newHealth) {
    // Tested when the posted work runs and not when the record is taken, because ClearCameras may
    // have emptied the list in between. With 4 cameras, index 3 passes and index 4 is ignored
    // without a callback.
    if (!m_Cameras || cameraIndex >= m_Cameras->size()) return;
    (*m_Cameras)[cameraIndex].health = newHealth;
    // The value is the camera's new health and not a difference, so applying the same record twice
    // leaves the same result.
    Log::Info("Camera {0} health updated to {1}", cameraIndex, newHealth);
    m_Callbacks.InvokeGuarded(&ISpeedCameraCallbacks::OnCameraHealthUpdated, cameraIndex, newHealth);
}

}  // namespace NORV::RealtimeMultiplayer
