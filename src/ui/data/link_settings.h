#pragma once

#include "platform/base/json.h"

namespace NORV::Velkor {

/// The addresses that the interface opens: assets/tuning/links.json.
struct LinkSettings {
    static LinkSettings Load();

    std::string storePage, terms, privacyPolicy;
    std::string supportArabic, supportOther, titleId;
    /// An account's name is appended to each.
    std::string instagram, telegram, tikTok, twitter, youTube;
};
DECLARE_JSON(LinkSettings);

}  // namespace NORV::Velkor
