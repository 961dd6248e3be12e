#pragma once

#include <boost/describe/enum.hpp>

#include "core/data/scriptable_data.h"
#include "platform/base/ordered_map.h"

namespace NORV::Velkor {

BOOST_DEFINE_ENUM_CLASS(SocialMediaPlatforms, instaGramUserName, telegramUserName, tikTokUserName, twitterUserID,
                        twitterUserName, youtubeUserName)

/// The game's own accounts, from the title data.
class SocialMediaData : public BaseScriptableData<OrderedMap<SocialMediaPlatforms, std::string>> {};

}  // namespace NORV::Velkor
