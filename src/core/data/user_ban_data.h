#pragma once

#include <string>
#include <vector>

#include "core/data/scriptable_data.h"
#include "platform/base/date_time.h"
#include "platform/base/json.h"

namespace NORV::Velkor {

/// `Banned` has an end time.
BOOST_DEFINE_ENUM_CLASS(BanType, Banned, Indefinite)
BOOST_DEFINE_ENUM_CLASS(ModuleBanType, None, ChatBan, VoiceChatBan)

/// A ban from one feature.
struct ModuleBanStatus {
    static constexpr int64_t WithoutEnd = -1;

    /// The name of a `ModuleBanType`.
    std::string moduleBanType;
    std::string reason;
    /// In ticks, or `WithoutEnd`.
    int64_t bannedUntil = 0;
};
DECLARE_JSON(ModuleBanStatus);

struct UserBanConfig {
    /// "reason:player id"
    std::string reason;
    BanType banType = BanType::Banned;
    DateTime bannedUntil;
    std::vector<ModuleBanStatus> moduleBanStatusList;
};

class UserBanScriptableData : public BaseScriptableData<UserBanConfig> {};

}  // namespace NORV::Velkor
