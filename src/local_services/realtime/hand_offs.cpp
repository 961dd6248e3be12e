#include "local_services/realtime/hand_offs.h"

namespace NORV::LocalServices {

bool HandOffs::IsExpected(const std::string& playerId, const std::string& address, const std::string& gameId) const {
    const auto found = m_Passes.find(playerId);
    if (found == m_Passes.end()) return false;
    const Pass& pass = found->second;
    return pass.address == address && (gameId.empty() || pass.gameId == gameId) && RealTimeAfter(0) < pass.endsAt;
}

void HandOffs::ForgetOverdue() {
    std::erase_if(m_Passes, [now = RealTimeAfter(0)](const auto& entry) { return entry.second.endsAt <= now; });
}

std::set<std::string> HandOffs::GamesExpecting(const std::string& address) const {
    std::set<std::string> gameIds;
    for (const auto& [playerId, pass] : m_Passes) {
        if (pass.address == address && !pass.gameId.empty()) gameIds.insert(pass.gameId);
    }
    return gameIds;
}

int HandOffs::PlacesKept(const std::string& gameId, std::string_view exceptPlayerId) const {
    return std::ranges::count_if(
        m_Passes, [&](const auto& entry) { return entry.second.gameId == gameId && entry.first != exceptPlayerId; });
}

}  // namespace NORV::LocalServices
