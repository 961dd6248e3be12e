/*
 * Reads the sign-in result and changes its local copy. Name and avatar fall back to empty texts
 * when the result has no profile, and the online user model combines them with the player tag from
 * `PlayerConfigScriptableData`.
 */
#include "backend/data/backend_player.h"

#include <algorithm>

#include "core/data/player_config.h"
#include "platform/base/log.h"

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
    // A key that is not there yet gets a new record; an existing record keeps its other fields.
    loginResult.UserData[key].Value = std::move(value);
}

bool BackendPlayer::IsInSegment(const std::string& segmentId) const {
    return std::ranges::count(playerSegments, segmentId, &PlayerSegment::Id) > 0;
}

OnlineUserModel BackendPlayerScriptableData::GetOnlineUserModel() {
    Log::Info("Getting Online User Model To Set In Network.");
    return {.userId = BackendId(),
            .playerName = Value().DisplayName(),
            .extraPayload = {Value().AvatarUrl(), Asset<PlayerConfigScriptableData>()->Value().playerTagData}};
}

}  // namespace NORV::Velkor
