#include "local_services/voice/voice_whereabouts.h"

#include "social/data/voice_service.h"

namespace NORV::LocalServices {

void Whereabouts::Enter(const std::string& playerId, Kind kind, const std::string& place) {
    // The channel is worked out once, here, and not for every look-up.
    Place entry{place, Velkor::VoiceService::GenerateAsciiToken(place)};
    const std::scoped_lock lock(m_Mutex);
    m_Places[{playerId, kind}] = std::move(entry);
}

void Whereabouts::Leave(const std::string& playerId, Kind kind, const std::string& place) {
    const std::scoped_lock lock(m_Mutex);
    const auto found = m_Places.find({playerId, kind});
    if (found != m_Places.end() && found->second.name == place) m_Places.erase(found);
}

void Whereabouts::SetParty(const std::string& partyId, const std::vector<std::string>& members) {
    const std::string channel = Velkor::VoiceService::GenerateAsciiToken(partyId);
    const std::scoped_lock lock(m_Mutex);
    std::set<std::string>& listed = m_Parties[partyId];
    for (const std::string& former : listed) {
        const auto found = m_Places.find({former, Kind::Party});
        if (found != m_Places.end() && found->second.name == partyId) m_Places.erase(found);
    }
    listed = {members.begin(), members.end()};
    for (const std::string& member : listed) m_Places[{member, Kind::Party}] = {partyId, channel};
    if (listed.empty()) m_Parties.erase(partyId);
}

bool Whereabouts::IsIn(const std::string& playerId, const std::string& channel) const {
    const std::scoped_lock lock(m_Mutex);
    for (const Kind kind : {Kind::Game, Kind::Room, Kind::Party}) {
        const auto found = m_Places.find({playerId, kind});
        if (found != m_Places.end() && found->second.channel == channel) return true;
    }
    return false;
}

}  // namespace NORV::LocalServices
