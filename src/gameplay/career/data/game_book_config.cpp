/*
 * Maps the book's tabs to JSON and moves them between the config's value and text.
 */
#include "gameplay/career/data/game_book_config.h"

#include "platform/base/json_record.h"
#include "platform/base/log.h"

namespace NORV::Velkor {

DEFINE_JSON(GameBookCareerSubTab, (), (careerSubTabName, images));
DEFINE_JSON(GameBookCareerTab, (), (careerTabName, careerType, subTabs));

void GameBookConfig::GetJson() const {
    Log::Info(ToJson(Value().infoTabs, {.omitNulls = true, .omitDefaults = true}));
}

void GameBookConfig::JsonToClass(std::string_view json) {
    // Parsing finishes before the assignment, so an exception leaves the value untouched.
    Value().infoTabs = FromJson<std::vector<GameBookCareerTab>>(json);
}

}  // namespace NORV::Velkor
