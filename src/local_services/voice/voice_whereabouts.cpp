/*
 * Remembers the channel of the game, room and party that each player is in, at most one of each
 * kind, and answers whether a player belongs to a given channel. Entering replaces the earlier
 * place of that kind, while leaving clears it only if it is still the one named. One mutex guards
 * both maps, so they may be changed and asked from different threads.
 */
#include "local_services/voice/voice_whereabouts.h"

#include "social/data/voice_service.h"

namespace NORV::LocalServices {

using Velkor::VoiceService;

void Whereabouts::EnterGame(const std::string& playerId, const std::string& gameId) {
    Enter(playerId, Kind::Game, VoiceService::GameChannel(gameId));
}

void Whereabouts::LeaveGame(const std::string& playerId, const std::string& gameId) {
    Leave(playerId, Kind::Game, VoiceService::GameChannel(gameId));
}

void Whereabouts::EnterRoom(const std::string& playerId, const std::string& region, const std::string& room) {
    Enter(playerId, Kind::Room, VoiceService::RoomChannel(region, room));
}

void Whereabouts::LeaveRoom(const std::string& playerId, const std::string& region, const std::string& room) {
    Leave(playerId, Kind::Room, VoiceService::RoomChannel(region, room));
}

void Whereabouts::Enter(const std::string& playerId, Kind kind, std::string channel) {
    const std::scoped_lock lock(m_Mutex);
    m_Places[{playerId, kind}] = std::move(channel);
}

void Whereabouts::Leave(const std::string& playerId, Kind kind, const std::string& channel) {
    const std::scoped_lock lock(m_Mutex);
    const auto found = m_Places.find({playerId, kind});
    // A leave that arrives late must not undo a newer entry: after entering A and then B, leaving
    // A keeps B.
    if (found != m_Places.end() && found->second == channel) m_Places.erase(found);
}

// Takes the party's whole member list, not a change to it; an empty list ends the party.
void Whereabouts::SetParty(const std::string& partyId, const std::vector<std::string>& members) {
    const std::string channel = VoiceService::PartyChannel(partyId);
    const std::scoped_lock lock(m_Mutex);
    std::set<std::string>& listed = m_Parties[partyId];
    for (const std::string& former : listed) {
        const auto found = m_Places.find({former, Kind::Party});
        // A former member who has since been listed in another party keeps that newer place.
        if (found != m_Places.end() && found->second == channel) m_Places.erase(found);
    }
    listed = {members.begin(), members.end()};
    // Whichever party listed a player last is the one he counts as being in.
    for (const std::string& member : listed) m_Places[{member, Kind::Party}] = channel;
    // The reference to the list is dead after this, so it has to stay the last step.
    if (listed.empty()) m_Parties.erase(partyId);
}

bool Whereabouts::IsIn(const std::string& playerId, const std::string& channel) const {
    const std::scoped_lock lock(m_Mutex);
    for (const Kind kind : {Kind::Game, Kind::Room, Kind::Party}) {
        const auto found = m_Places.find({playerId, kind});
        if (found != m_Places.end() && found->second == channel) return true;
    }
    return false;
}

}  // namespace NORV::LocalServices
