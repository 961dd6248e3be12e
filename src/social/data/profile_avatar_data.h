#pragma once

#include "core/data/scriptable_data.h"
#include "platform/base/ordered_map.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {

struct ProfileAvatarConfig {
    AssetReference avatarSprite;
};

/// The built-in profile pictures, by avatar id.
class ProfileAvatarData : public BaseScriptableData<OrderedMap<int, ProfileAvatarConfig>> {
public:
    /// For players who chose none, and for ids that this build does not know.
    static constexpr int FirstAvatarId = 1;

    const ProfileAvatarConfig& AvatarOrFirst(int avatarId) const {
        const ProfileAvatarConfig* avatar = Value().Find(avatarId);
        return avatar ? *avatar : *Value().Find(FirstAvatarId);
    }
};

}  // namespace NORV::Velkor
