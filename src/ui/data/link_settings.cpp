/*
 * Lists the record's fields for JSON and has Load return a filled record by value from the tuning
 * file.
 */
#include "ui/data/link_settings.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(LinkSettings, (),
            (storePage, terms, privacyPolicy, supportArabic, supportOther, titleId, instagram, telegram, tikTok,
             twitter, youTube));

LinkSettings LinkSettings::Load() {
    return LoadTuning<LinkSettings>("tuning/links.json");
}

}  // namespace NORV::Velkor
