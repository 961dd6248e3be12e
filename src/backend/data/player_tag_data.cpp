/*
 * Turns a player's public profile into a back-end tag and back, and lays out the JSON of the
 * records around it. ToTag writes the key, an equals sign and the record's JSON, while
 * ParseTagData reads from the first brace on, so the two must keep agreeing on that shape.
 */
#include "backend/data/player_tag_data.h"

#include "platform/base/json_record.h"
#include "platform/base/log.h"
#include "platform/base/text.h"

namespace NORV::Velkor {

// The short keys are the stored form, so a changed key no longer matches the tags written before.
DEFINE_JSON(PlayerTagData, (),
            (level, chatBubble, playerAvatarId, playerBackgroundId, playerFrameId, nameTag, careerType, policeRank,
             drifterRank),
            .Rename(&R::level, "lvl")
                .Rename(&R::chatBubble, "cb")
                .Rename(&R::playerAvatarId, "pId")
                .Rename(&R::playerBackgroundId, "bId")
                .Rename(&R::playerFrameId, "fId")
                .Rename(&R::nameTag, "nt")
                .Rename(&R::careerType, "cT")
                .Rename(&R::policeRank, "pr")
                .Rename(&R::drifterRank, "dr"));
DEFINE_JSON(ExtraPayload, (), (avatarUrl, playerTagData));
DEFINE_JSON(OnlineUserModel, (), (userId, playerName, extraPayload, userCustomProperties));

PlayerTagData PlayerTagData::ParseTagData(const std::vector<std::string>& tags) {
    for (const std::string& tag : tags) {
        const size_t brace = tag.find('{');
        if (brace == std::string::npos || !Contains(tag, TagKey)) continue;
        std::string fault;
        if (auto parsed = TryFromJson<PlayerTagData>(std::string_view(tag).substr(brace), &fault)) return *parsed;
        Log::Info("TagData Parsing : " + fault);
        // A broken profile tag ends the search: later tags are not tried, and the caller gets the
        // defaults.
        break;
    }
    return {};
}

std::string PlayerTagData::ToTag() const {
    return std::string(TagKey) + "=" + ToJson(*this);
}

}  // namespace NORV::Velkor
