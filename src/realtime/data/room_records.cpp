/*
 * Tests property maps against a search query, one item at a time until a gate settles the result.
 * Rooms are converted to such a map first, and a list of maps is filtered down to its matches.
 */
#include "realtime/data/room_records.h"

namespace NORV::RealtimeMultiplayer::RoomSearchUtility {
namespace {

bool IsHit(const RoomQueryItem& item, const TextMap& properties) {
    const std::string* value = properties.Find(item.key.View());
    if (!value) return false;
    if (item.queryOperator == QueryOperator::Equal) return item.value == *value;
    return item.queryOperator == QueryOperator::NotEqual && item.value != *value;
}

}  // namespace

bool Match(const TextMap& properties, const RoomSearchQuery& query) {
    bool isHit = true;
    for (const RoomQueryItem& item : query.queryItems) {
        isHit = IsHit(item, properties);
        // Gates have no precedence. For A And B Or C, a miss on A ends with false before C is
        // looked at; hits on A and B end with true.
        if (item.queryGateOperator == (isHit ? QueryGateOperator::Or : QueryGateOperator::And)) break;
    }
    return isHit;
}

bool MatchRoom(const RoomSearchQuery& query, const RoomComponent& room) {
    return Match(room.roomProperty.customRoomProperty.ConvertToStringObjectDictionary(), query);
}

std::vector<TextMap> Match(const RoomSearchQuery& query, std::vector<TextMap> candidates) {
    std::erase_if(candidates, [&](const TextMap& properties) { return !Match(properties, query); });
    return candidates;
}

}  // namespace NORV::RealtimeMultiplayer::RoomSearchUtility
