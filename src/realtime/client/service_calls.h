#pragma once

// The game server's services. The server decides; these report and relay. Players are named by their actor ids.

#include <set>

#include "realtime/client/network_calls.h"

namespace NORV::RealtimeMultiplayer {

class WantedSystemCalls final : public NetworkCallsFor<IWantedSystemCalls> {
public:
    using NetworkCallsFor::NetworkCallsFor;

    void SendDrifterHitPoints(uint16_t hitPoints);
    /// Start and end look the same on the wire.
    void SendWatchAdStatus(bool isStarted) { SendDrifterHitPoints(AdvertMarker); }
    void UpdatePlayerHiddenState(uint8_t drifterActorId, bool isHidden);
    void SendAllWantedPlayerDataRequest();
    void SendPoliceAcceptToChasePlayer(uint8_t wantedPlayerActorId);
    void SendPoliceHitPointRequest(uint8_t drifterActorId, int32_t policeHitPointsToAdd);
    void ArrestFrozenWantedPlayerRequest(uint8_t wantedPlayerId);
    /// This officer lets the frozen drifter go.
    void ReleaseFrozenWantedPlayerRequest(uint8_t wantedPlayerId);

private:
    void Receive() override;
};

class InGamePrisonCalls final : public NetworkCallsFor<IPrisonCallbacks> {
public:
    using NetworkCallsFor::NetworkCallsFor;

    void OccupyPrisonCell(uint8_t prisonId, uint8_t cellToOccupy, uint8_t prisonerActorId);
    void FreePrisonCell(uint8_t prisonId, uint8_t occupiedCellId);
    void GetPrisonStatus(uint8_t prisonId);

private:
    void Receive() override;
};

/// Countdowns that the server runs for a group of players.
class InGameServerTimerCalls final : public NetworkCallsFor<ITimerCallbacks> {
public:
    using NetworkCallsFor::NetworkCallsFor;

    void StartServerTimer(uint16_t durationInSeconds, uint8_t timerType, const FixedList32Bytes& observerActorIds);
    /// Sent as posted work, and so after the starts of this frame.
    void StopServerTimer(uint16_t timerId);
    void StartTimerTest(uint16_t duration, uint8_t timerType, const std::vector<uint8_t>& observerActors);
    void StopTimerTest(uint16_t timerId) { StopServerTimer(timerId); }
    /// The drifter tells the server which licence it showed the officer of its stop, so that the arrest that follows
    /// is priced by what it showed; `riskPoints` are its true ones, also behind a fake.
    void ReportLicenseShown(uint8_t policeActorId, bool isRealIdShown, int32_t riskPoints);

private:
    void Receive() override;
    void OnConnectionClosed() override { m_LocalTimers.clear(); }

    /// The ids that this server has started.
    std::set<uint16_t> m_LocalTimers;
};

/// A camera is named by its index. Damage and repair are sent in any state.
class SpeedCameraNetworkControllerData final : public NetworkControllerData {
public:
    using NetworkControllerData::NetworkControllerData;
    using Cameras = std::vector<SpeedCameraBufferElement>;

    /// Nothing until this game's server has sent them.
    const std::optional<Cameras>& SpeedCameraBufferElements() const { return m_Cameras; }
    void ClearCameras() { m_Cameras.reset(); }
    void AddCallbacks(const Ref<INetworkListener>& target);
    void RemoveCallbacks(const Ref<INetworkListener>& target) { m_Callbacks.Remove(target); }

    void DamageCamera(uint8_t cameraIndex, uint8_t damageAmount);
    void RepairCamera(uint8_t cameraIndex);

private:
    void Receive() override;
    void OnSpeedCameraDataReceived(const Cameras& cameras);
    void OnCameraHealthUpdated(uint8_t cameraIndex, uint8_t newHealth);

    ListenerList<ISpeedCameraCallbacks> m_Callbacks;
    std::optional<Cameras> m_Cameras;
};

}  // namespace NORV::RealtimeMultiplayer
