#include "local_services/realtime/hand_offs.h"

#include <cmath>

#include "platform/base/crypto.h"
#include "platform/net/address_key.h"

namespace NORV::LocalServices {
namespace {

/// A player's lapses are forgotten this long after its last kept place ended.
constexpr double PlaceMemorySeconds = 60 * 60;

std::chrono::steady_clock::duration Seconds(double seconds) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

std::string HandOffs::NewSecret() {
    return Crypto::ToHex(Crypto::RandomBytes(16));
}

double HandOffs::PlacelessSeconds(int lapses) const {
    return std::min(m_Rules.firstPlacelessSeconds * std::exp2(std::min(lapses - 1, 40)),
                    m_Rules.longestPlacelessSeconds);
}

void HandOffs::CountLapses(RealTime now) {
    std::vector<PlaceRecord*> lapsed;
    for (auto& [playerId, record] : m_Places) {
        if (!record.isLapseCounted && record.endsAt <= now) lapsed.push_back(&record);
    }
    std::ranges::sort(lapsed, {}, &PlaceRecord::endsAt);
    for (PlaceRecord* record : lapsed) {
        record->isLapseCounted = true;
        AddressRecord& address = m_Addresses[record->address];
        // Places that were kept together lapse together, as one: a party whose game failed it waits as one player
        // would.
        if (record->endsAt < address.placelessUntil) continue;
        ++address.lapses;
        address.placelessUntil = record->endsAt + Seconds(PlacelessSeconds(address.lapses));
    }
}

RealTime HandOffs::PlaceUntil(const std::string& playerId, const std::string& address, RealTime now) {
    CountLapses(now);
    const auto found = m_Places.find(playerId);
    // A place that is still kept keeps its end, in whichever game the player asks for now.
    if (found != m_Places.end() && now < found->second.endsAt) return found->second.endsAt;
    // After a lapse of any player from that address, the next comes only after a wait, so that throwaway accounts
    // taking turns keep no game full.
    if (const auto waiting = m_Addresses.find(address);
        waiting != m_Addresses.end() && now < waiting->second.placelessUntil) {
        return now;
    }
    const RealTime endsAt = now + Seconds(m_Rules.placeSeconds);
    if (found == m_Places.end()) {
        m_Places.emplace(playerId, PlaceRecord{.endsAt = endsAt, .address = address});
        return endsAt;
    }
    // The player's own last one lapsed: the next comes only after its own wait too.
    PlaceRecord& record = found->second;
    if (now < record.endsAt + Seconds(PlacelessSeconds(record.lapses + 1))) return now;
    record = {.endsAt = endsAt, .lapses = record.lapses + 1, .address = address};
    return endsAt;
}

std::string HandOffs::Expect(const Connection& player, std::string gameId, std::string secret) {
    const std::string playerId = player.player.playerId.ToString();
    const RealTime now = RealTimeAfter(0);
    const RealTime endsAt = now + Seconds(m_Rules.passSeconds);
    const RealTime placeEndsAt =
        gameId.empty() ? now : std::min(PlaceUntil(playerId, AddressKey(player.address), now), endsAt);
    Pass& pass = m_Passes[playerId];
    pass = {player.address, std::move(gameId), std::move(secret), endsAt, placeEndsAt};
    return pass.secret;
}

void HandOffs::Came(const std::string& playerId) {
    const RealTime now = RealTimeAfter(0);
    if (const auto pass = m_Passes.find(playerId); pass != m_Passes.end()) pass->second.placeEndsAt = now;
    // One who comes only after its place lapsed has still let it lapse, for its address.
    CountLapses(now);
    m_Places.erase(playerId);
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
    const RealTime now = RealTimeAfter(0);
    const auto memory = Seconds(std::max(PlaceMemorySeconds, m_Rules.longestPlacelessSeconds));
    std::erase_if(m_Passes, [now](const auto& entry) { return entry.second.endsAt <= now; });
    if (std::ranges::any_of(m_Places, [&](const auto& entry) { return entry.second.endsAt + memory <= now; })) {
        CountLapses(now);
        std::erase_if(m_Places, [&](const auto& entry) { return entry.second.endsAt + memory <= now; });
    }
    std::erase_if(m_Addresses, [&](const auto& entry) { return entry.second.placelessUntil + memory <= now; });
}

std::set<std::string> HandOffs::GamesExpecting(const std::string& address) const {
    std::set<std::string> gameIds;
    for (const auto& [playerId, pass] : m_Passes) {
        if (pass.address == address && !pass.gameId.empty()) gameIds.insert(pass.gameId);
    }
    return gameIds;
}

int HandOffs::PlacesKept(const std::string& gameId, std::string_view exceptPlayerId) const {
    return std::ranges::count_if(m_Passes, [&, now = RealTimeAfter(0)](const auto& entry) {
        return entry.second.gameId == gameId && entry.first != exceptPlayerId && now < entry.second.placeEndsAt;
    });
}

bool HandOffs::IsAwaited(const std::string& gameId) const {
    return std::ranges::any_of(m_Passes, [&](const auto& entry) { return entry.second.gameId == gameId; });
}

}  // namespace NORV::LocalServices
