#include "backend/data/backend_player.h"

#include <algorithm>

namespace NORV::Velkor {

BackendPlayer::BackendPlayer(LoginResult result, std::vector<PlayerSegment> segments, bool isNewlyCreated)
    : loginResult(std::move(result)), playerSegments(std::move(segments)) {
    loginResult.NewlyCreated = isNewlyCreated;
}

std::string BackendPlayer::DisplayName() const {
    return loginResult.Profile ? loginResult.Profile->DisplayName : "";
}

std::string BackendPlayer::AvatarUrl() const {
    return loginResult.Profile ? loginResult.Profile->AvatarUrl : "";
}

void BackendPlayer::UpdateUserData(const std::string& key, std::string value) {
    loginResult.UserData[key].Value = std::move(value);
}

bool BackendPlayer::IsInSegment(const std::string& segmentId) const {
    return std::ranges::count(playerSegments, segmentId, &PlayerSegment::Id) > 0;
}

}  // namespace NORV::Velkor
