#include "local_services/realtime/hand_offs.h"

#include "platform/base/crypto.h"

namespace NORV::LocalServices {

std::string HandOffs::NewSecret() {
    return Crypto::ToHex(Crypto::RandomBytes(16));
}

std::string HandOffs::Expect(const Connection& player, std::string gameId, std::string secret) {
    Pass& pass = m_Passes[player.player.playerId.ToString()];
    pass = {player.address, std::move(gameId), std::move(secret), RealTimeAfter(m_Seconds)};
    return pass.secret;
}

const HandOffs::Pass* HandOffs::Find(const std::string& playerId, const std::string& address,
                                     const std::string& gameId) const {
    const auto found = m_Passes.find(playerId);
    if (found == m_Passes.end()) return nullptr;
    const Pass& pass = found->second;
    const bool holds =
        pass.address == address && (gameId.empty() || pass.gameId == gameId) && RealTimeAfter(0) < pass.endsAt;
    return holds ? &pass : nullptr;
}

bool HandOffs::IsExpected(const std::string& playerId, const std::string& address, const std::string& gameId,
                          std::string_view secret) const {
    const Pass* pass = Find(playerId, address, gameId);
    return pass && !secret.empty() && !pass->secret.empty() && Crypto::SecretsEqual(secret, pass->secret);
}

bool HandOffs::IsExpected(const std::string& playerId, const std::string& address, const std::string& gameId) const {
    return Find(playerId, address, gameId) != nullptr;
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
