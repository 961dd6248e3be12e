/*
 * Lists the base records and own fields with which the profile requests and results travel as
 * JSON, and cuts the profile part out of raw tags.
 */
#include "social/data/profile_events.h"

#include "backend/data/player_tag_data.h"
#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(UpdatePlayerNameRequest, (), (numberOfTimeNameChanged, updatedDisplayName, stepsIncomplete));
DEFINE_JSON(UpdatePlayerNameResult, (UpdatedCurrencyResult), (updatedDisplayName, numberOfTimeNameChanged));
DEFINE_JSON(FixPlayerTagDataRequest, (), (deleteTagData, newTagDataFullKey));
DEFINE_JSON(FixPlayerTagDataResult, (BackendCommonFunctionResult), ());

std::vector<std::string> ProfileTagParts(const std::vector<std::string>& tags) {
    const std::string opening = std::string(PlayerTagData::TagKey) + "={";
    std::vector<std::string> parts;
    for (const std::string& tag : tags) {
        const size_t start = tag.find(opening);
        // Searching from the back keeps nested objects whole: x.ProfileData={"a":{}}y gives
        // ProfileData={"a":{}}.
        const size_t end = tag.rfind('}');
        // npos is the largest size_t, so a missing brace would pass the last test alone.
        if (start != std::string::npos && end != std::string::npos && end > start)
            parts.push_back(tag.substr(start, end - start + 1));
    }
    return parts;
}

}  // namespace NORV::Velkor
