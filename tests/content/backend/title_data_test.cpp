#include <gtest/gtest.h>

#include <set>

#include "backend/data/open_id_error_code.h"
#include "economy/data/inventory.h"
#include "gameplay/missions/data/mission_actions.h"
#include "gameplay/missions/data/mission_data.h"
#include "gameplay/missions/data/missions.h"
#include "local_services/backend/title_content.h"
#include "platform/base/files.h"
#include "platform/localization/localization.h"
#include "support/frames.h"

namespace NORV::Velkor {
namespace {

using LocalServices::TitleContent;

TitleContent GamesTitle() {
    return TitleContent(Files::AssetsFolder() / "backend", DateTime());
}

/// Every object that speaks one of the two languages speaks both, in words.
void ExpectBothLanguages(const Json& tree, const std::string& path) {
    if (tree.is_array()) {
        for (size_t index = 0; index < tree.size(); ++index) {
            ExpectBothLanguages(tree[index], fmt::format("{}/{}", path, index));
        }
    }
    if (!tree.is_object()) return;
    if (tree.contains("en") || tree.contains("ar")) {
        for (const char* language : {"en", "ar"}) {
            const bool spoken =
                tree.contains(language) && tree[language].is_string() && !tree[language].get<std::string>().empty();
            EXPECT_TRUE(spoken) << path << " lacks " << language;
        }
    }
    for (const auto& [key, value] : tree.items()) ExpectBothLanguages(value, path + "/" + key);
}

TEST(TitleData, EveryTextAndEveryItemIsInBothLanguages) {
    const TitleContent title = GamesTitle();
    const Json asked = LoadTuning<Json>("tuning/login.json").at("titleDataKeys");
    for (const Json& key : asked) ExpectBothLanguages(title.Data(key), key);
    for (const char* key : {"LoadingTagLines", "GameBookConfig", "VelkorMissionsV2"}) {
        EXPECT_FALSE(title.Data(key).empty()) << key;
    }
    // The career book's tab i opens its sub-tab i, so a tab without sub-tabs opens nothing.
    for (const Json& tab : title.Data("GameBookConfig")) EXPECT_FALSE(tab.at("subTabs").empty());

    for (const CatalogItem& item : title.Catalog()) {
        for (const char* language : {"NEUTRAL", "en-US", "ar-SA"}) {
            const std::string* text = item.Title.Find(language);
            EXPECT_TRUE(text && !text->empty()) << item.Id << " lacks a title in " << language;
        }
    }
}

TEST(TitleData, CarTablesCoverEveryLevelAndPlate) {
    const TitleContent title = GamesTitle();
    // Engine levels 1 to 10 can fail.
    const Json& failedStacks = title.Data("FailedStackData");
    for (int level = 1; level <= 10; ++level) {
        const std::string key = std::to_string(level);
        ASSERT_TRUE(failedStacks.contains(key)) << level;
        EXPECT_TRUE(failedStacks[key].contains("visibleFailedStackRatio")) << level;
    }
    // Bars are shares of these peaks.
    for (const auto& [name, peak] : title.Data("CarPeakPerformanceData").items()) {
        EXPECT_GT(peak.get<float>(), 0) << name;
    }
    std::set<std::string> plates;
    for (const Json& plate : title.Data("LicensePlates").at("availablePlates")) {
        EXPECT_TRUE(plates.insert(plate).second) << plate;
        EXPECT_TRUE(title.FindItem(plate)) << plate;
    }
    EXPECT_EQ(title.Data("CarJobSyncParameters").size(), 12u);
    EXPECT_EQ(title.Data("SocialMediaConfig").size(), 6u);

    // Levels follow each other from 1 with rising experience.
    const Json& levels = title.Data("LevelData");
    int expected = 1;
    int lastXp = -1;
    for (const auto& [level, data] : levels.items()) {
        EXPECT_EQ(level, std::to_string(expected++));
        EXPECT_GT(data.at("xp").get<int>(), lastXp) << level;
        lastXp = data.at("xp").get<int>();
    }
    EXPECT_GE(expected, 3);
}

/// Calls `visit` with every text of the tree.
void ForEachText(const Json& tree, const std::function<void(const std::string&)>& visit) {
    if (tree.is_string()) return visit(tree.get<std::string>());
    if (!tree.is_structured()) return;
    for (const auto& [key, value] : tree.items()) ForEachText(value, visit);
}

TEST(TitleData, EveryPictureItNamesIsServedAndEveryRarityIsKnown) {
    const TitleContent title = GamesTitle();
    const Json asked = LoadTuning<Json>("tuning/login.json").at("titleDataKeys");
    const std::string pictures = std::string(LocalServices::OwnAddress) + "pictures/";
    int named = 0;
    for (const Json& key : asked) {
        ForEachText(title.Data(key), [&](const std::string& text) {
            if (!text.starts_with(pictures)) return;
            ++named;
            const auto file = Files::AssetsFolder() / "backend" / text.substr(LocalServices::OwnAddress.size());
            EXPECT_TRUE(std::filesystem::exists(file)) << key << ": " << text;
        });
    }
    EXPECT_GT(named, 0);

    // A rental car for each day of the week, Sunday first.
    const Json& pool = title.Data("CarRentalConfig").at("carRotation").at("pool");
    EXPECT_EQ(pool.size(), 7u);
    for (const auto& [carId, urls] : pool.items()) {
        const CatalogItem* car = title.FindItem(carId);
        EXPECT_TRUE(car && car->ContentType == "Car") << carId;
    }

    // Characters read their rarity from the last tag, cars from any.
    for (const CatalogItem& item : title.Catalog()) {
        if (item.ContentType == "Character") {
            ASSERT_FALSE(item.Tags.empty()) << item.Id;
            EXPECT_TRUE(ParseEnum<ItemRarity>(item.Tags.back()).has_value()) << item.Id;
        }
        if (item.ContentType == "Car") {
            EXPECT_EQ(std::ranges::count_if(
                          item.Tags, [](const std::string& tag) { return ParseEnum<ItemRarity>(tag).has_value(); }),
                      1)
                << item.Id;
        }
    }
    EXPECT_TRUE(title.FindItem("default-character"));
}

TEST(TitleData, EveryMissionIsOneThatTheGameKnows) {
    const TitleContent title = GamesTitle();
    const Json& given = title.Data(Constant::TitleDataMissionKey);
    const Testing::LogCapture log;
    const MissionCatalogue missions = Mission::DeserializeMission(JsonText(given));
    EXPECT_TRUE(log.Exceptions().empty());
    EXPECT_FALSE(log.Contains("Unknown value type"));
    for (const char* category : {MissionScriptableData::DailyMission, MissionScriptableData::CareerMission,
                                 MissionScriptableData::XpRewardMission}) {
        const MissionList* list = missions.Find(category);
        ASSERT_TRUE(list) << category;
        EXPECT_EQ(list->size(), given.at(category).size()) << category;
    }

    const MissionList& daily = *missions.Find(MissionScriptableData::DailyMission);
    EXPECT_EQ(
        std::ranges::count_if(
            daily, [](const MissionPtr& mission) { return dynamic_cast<LastDailyMission*>(mission.get()) != nullptr; }),
        1);
    std::set<std::string> careerIds;
    for (const MissionPtr& mission : *missions.Find(MissionScriptableData::CareerMission)) {
        const std::string id = mission->GetMissionState().UniqueId();
        EXPECT_TRUE(!id.empty() && careerIds.insert(id).second) << mission->Type() << " " << id;
    }
    const MissionList& xp = *missions.Find(MissionScriptableData::XpRewardMission);
    ASSERT_EQ(xp.size(), 1u);
    EXPECT_TRUE(dynamic_cast<XpRewardMission*>(xp.front().get()));
    EXPECT_TRUE(xp.front()->GetMissionAction<SpendTimeXpRewardMissionAction>());
    EXPECT_TRUE(xp.front()->GetMissionAction<DriftExpRewardMissionAction>());
}

TEST(TitleData, EveryCodeOfTheAccountServiceHasAMessage) {
    // The sign-in shows a code's message by the code's name; a new code without one would show its bare name.
    for (const OpenIDErrorCode code : EnumValues<OpenIDErrorCode>()) {
        EXPECT_TRUE(Localization::Find(EnumName(code), StringTable::ErrorCodes)) << EnumName(code);
    }
    EXPECT_TRUE(Localization::Find("NO_CONNECTION_ERROR", StringTable::ErrorCodes));
}

}  // namespace
}  // namespace NORV::Velkor
