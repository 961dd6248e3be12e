#pragma once
/// What other players see of a player.

#include <string>
#include <vector>

#include "platform/base/json.h"

namespace NORV::Velkor {

/// The public profile, kept by the back-end as one of the player's tags. An id of "-1" means that nothing is chosen.
struct PlayerTagData {
    static constexpr const char* TagKey = "ProfileData";

    /// Reads the first profile tag; a new record when there is none or it is broken.
    static PlayerTagData ParseTagData(const std::vector<std::string>& tags);
    std::string ToTag() const;
    bool operator==(const PlayerTagData&) const = default;

    int level = 0;
    std::string chatBubble = "-1";
    int playerAvatarId = 0;
    std::string playerBackgroundId = "-1";
    std::string playerFrameId = "-1";
    std::string nameTag = "-1";
    /// A `CareerType`.
    int careerType = 0;
    int policeRank = 0;
    int drifterRank = 0;
};
DECLARE_JSON(PlayerTagData);

struct ExtraPayload {
    std::string avatarUrl;
    PlayerTagData playerTagData;
};
DECLARE_JSON(ExtraPayload);

/// A player's identity in rooms and parties.
struct OnlineUserModel {
    std::string userId;
    std::string playerName;
    ExtraPayload extraPayload;
    /// The JSON of the player's custom properties.
    std::string userCustomProperties;

    // Local state; not in JSON.
    bool isPlayerMuted = false;
    bool isPlayerSpeaking = false;
};
DECLARE_JSON(OnlineUserModel);

}  // namespace NORV::Velkor
