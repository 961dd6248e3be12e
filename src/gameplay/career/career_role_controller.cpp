/*
 * Gives both career roles their link to the game server: who is in the room, which actor the local
 * player is, and timers run for two players. Every lookup goes through the current network client,
 * so each answers null, 0 or false while there is none.
 */
#include "gameplay/career/career_role_controller.h"

#include <algorithm>

#include "core/data/player_actor_data.h"
#include "realtime/client/network_client_controller.h"
#include "realtime/client/service_calls.h"

namespace NORV::Velkor {

using RealtimeMultiplayer::NetworkClientController;

// May run more than once: HoldProgression calls it again while the timer calls are still null,
// which covers a client that appears later.
void CareerRoleController::OnCreate() {
    if (const auto client = NetworkClientController::Instance())
        m_GameServerTimerCalls = client->GetNetworkCalls<RealtimeMultiplayer::InGameServerTimerCalls>();
}

RealtimeMultiplayer::NetworkDataHelper* CareerRoleController::Registry() {
    const auto client = NetworkClientController::Instance();
    return client ? &client->GetNetworkDataHelper() : nullptr;
}

uint8_t CareerRoleController::OwnActorId() const {
    const auto* registry = Registry();
    const auto client = NetworkClientController::Instance();
    if (!registry || !client) return 0;
    return registry->GetActorIdFromBackendId(client->LocalPlayer().playerId);
}

// Actor id 0 stands for nobody, so it is refused before the registry is asked.
bool CareerRoleController::IsInRoom(uint8_t actorId) const {
    const auto* registry = Registry();
    return actorId != 0 && registry && registry->IsPlayerInRoom(actorId);
}

bool CareerRoleController::StartServerTimer(InteractionTimerType type, int seconds, uint8_t otherActorId) {
    if (!m_GameServerTimerCalls) return false;
    // Clamping comes before the narrowing cast, so 70000 seconds becomes 65535 instead of wrapping
    // to 4464, and a negative wait becomes 0.
    m_GameServerTimerCalls->StartServerTimer(static_cast<uint16_t>(std::clamp(seconds, 0, 0xFFFF)),
                                             static_cast<uint8_t>(type), {OwnActorId(), otherActorId});
    return true;
}

}  // namespace NORV::Velkor
