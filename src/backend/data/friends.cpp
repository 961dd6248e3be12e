/*
 * Searches and filters the friends list, and gives the notices of dropped requests their JSON
 * form. The filters share Select and return copies, so changing their result leaves the list
 * alone, while GetFriendProfileByBackendId points into the list itself. Nothing here raises
 * friendDataUpdated.
 */
#include "backend/data/friends.h"

#include <algorithm>

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(DroppedFriendRequest, (), (receiverId, receiverName));
DEFINE_JSON(DroppedFriendRequests, (), (requests));

namespace {

template <class Predicate>
std::vector<FriendProfile> Select(const std::vector<FriendProfile>& profiles, Predicate isWanted) {
    std::vector<FriendProfile> selected;
    std::ranges::copy_if(profiles, std::back_inserter(selected), isWanted);
    return selected;
}

}  // namespace

std::vector<FriendProfile> FriendsData::GetFriendsByFriendType(FriendType type) const {
    return Select(Value(), [type](const FriendProfile& profile) { return profile.friendType == type; });
}

FriendProfile* FriendsData::GetFriendProfileByBackendId(const std::string& playerId) {
    // Searches from the back: with ids A, B, A it finds the third entry, whereas
    // RemovePlayerByBackend erases the first.
    const auto found = std::ranges::find(Value().rbegin(), Value().rend(), playerId, &FriendProfile::friendBackendId);
    return found == Value().rend() ? nullptr : &*found;
}

void FriendsData::RemovePlayerByBackend(const std::string& playerId) {
    const auto found = std::ranges::find(Value(), playerId, &FriendProfile::friendBackendId);
    // An unknown id changes nothing. Erasing moves the later profiles, so pointers to them must be
    // fetched again.
    if (found != Value().end()) Value().erase(found);
}

std::vector<FriendProfile> FriendsData::GetFriendsByStatus(PlayerStatus status) const {
    return Select(Value(), [status](const FriendProfile& profile) {
        // The presence defaults to Offline, so without the type test blocked players and open
        // requests could be listed as offline friends.
        return profile.friendType == FriendType::Friend && profile.friendPresenceType == status;
    });
}

std::vector<FriendProfile> FriendsData::GetFriendByRelation(PlayerRelationType relation) const {
    return Select(Value(), [relation](const FriendProfile& profile) { return profile.friendRelationType == relation; });
}

}  // namespace NORV::Velkor
