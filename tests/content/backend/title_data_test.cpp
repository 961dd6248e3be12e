/*
 * Checks the authored game data under the assets folder against what the game's own readers and
 * screens need. Most tests build a TitleContent from the backend folder, then walk its title data
 * and catalogue, either as raw Json or through the game's record types, and look up the ids found
 * there with FindItem. Others scan the asset files as plain text for wording, counted nouns and
 * units. The recursive helpers visit nested Json, and several tests count what they visited so
 * that empty data cannot pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <regex>
#include <set>

#include "backend/data/open_id_error_code.h"
#include "backend/data/remote_settings.h"
#include "car/data/car_basics.h"
#include "car/garage/data/car_data_assets.h"
#include "car/garage/data/car_engine.h"
#include "car/garage/data/car_rental.h"
#include "car/garage/data/license_plates.h"
#include "core/data/game_settings.h"
#include "economy/data/ad_reward_data.h"
#include "economy/data/daily_login_data.h"
#include "economy/data/inventory.h"
#include "gameplay/career/data/career_config.h"
#include "gameplay/career/data/game_levels_data.h"
#include "gameplay/career/data/wanted_system_data.h"
#include "gameplay/missions/data/mission_actions.h"
#include "gameplay/missions/data/mission_data.h"
#include "gameplay/missions/data/missions.h"
#include "local_services/backend/title_content.h"
#include "platform/base/files.h"
#include "platform/localization/count.h"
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
    // Array elements add their index to the path, so a failure reads like LoadingTagLines/3 lacks
    // ar.
    if (tree.is_array()) {
        for (size_t index = 0; index < tree.size(); ++index) {
            ExpectBothLanguages(tree[index], fmt::format("{}/{}", path, index));
        }
    }
    if (!tree.is_object()) return;
    if (tree.contains("en") || tree.contains("ar")) {
        for (const char* language : {"en", "ar"}) {
            // A missing member, a value that is not a text and an empty text all count as
            // unspoken.
            const bool spoken =
                tree.contains(language) && tree[language].is_string() && !tree[language].get<std::string>().empty();
            EXPECT_TRUE(spoken) << path << " lacks " << language;
        }
    }
    for (const auto& [key, value] : tree.items()) ExpectBothLanguages(value, path + "/" + key);
}

TEST(TitleData, EveryTextAndEveryItemIsInBothLanguages) {
    const TitleContent title = GamesTitle();
    // The keys come from the login's own list, so a key added there is checked without a change
    // here.
    const Json asked = LoadTuning<Json>("tuning/login.json").at("titleDataKeys");
    for (const Json& key : asked) ExpectBothLanguages(title.Data(key), key);
    // ExpectBothLanguages finds nothing to complain of in an empty tree, so these keys are also
    // checked for content.
    for (const char* key : {"LoadingTagLines", "GameBookConfig", "VelkorMissionsV2"}) {
        EXPECT_FALSE(title.Data(key).empty()) << key;
    }
    // The career book's tab i opens its sub-tab i, so a tab without sub-tabs opens nothing.
    for (const Json& tab : title.Data("GameBookConfig")) EXPECT_FALSE(tab.at("subTabs").empty());

    for (const CatalogItem& item : title.Catalog()) {
        // Catalogue titles use other language tags than the en and ar of the title data.
        for (const char* language : {"NEUTRAL", "en-US", "ar-SA"}) {
            const std::string* text = item.Title.Find(language);
            EXPECT_TRUE(text && !text->empty()) << item.Id << " lacks a title in " << language;
        }
    }
}

TEST(TitleData, ArabicCallsADriftByOneWordOnEveryScreen) {
    // The HUD, the results and the missions say "تفحيط"; a lesson or a leaderboard that said "انزلاق" read as
    // another thing, and a caption or an invitation that said "انجرف" or "المنجرفين" as a third.
    for (const char* folder : {"strings", "backend", "ads", "cars", "tuning"}) {
        for (const Files::Path& file : Files::List(Files::AssetsFolder() / folder, ".json")) {
            const std::string text = Files::Read(file).value_or("");
            // The last entry is a stem that sits inside both longer words named above. The first
            // two are listed separately because the noun has a letter between its last two that
            // the verb lacks.
            for (const char* other : {"انزلاق", "انزلق", "جرف"}) {
                EXPECT_EQ(text.find(other), std::string::npos) << file << " says " << other;
            }
        }
    }
}

// Works in two passes: it first learns the counted nouns and their allowed forms from counts.json,
// then searches the other asset files for those nouns and checks whatever stands before them.
TEST(TitleData, ArabicCountsAreSaidByTheCountFunctionOrInItsForms) {
    // The nouns that the game counts, each with the forms of the count function (0 to 3) that write it after a number.
    struct Noun {
        std::string text;
        std::vector<int> forms;
    };
    std::vector<Noun> nouns;
    const Json counts = ParseJson(Files::Read(Files::AssetsFolder() / "strings" / "counts.json").value_or("{}"));
    for (const auto& [key, texts] : counts.at("Dynamic Text Table").items()) {
        const std::string arabic = texts.at("ar");
        std::vector<std::string> written;
        // Splits the text at its bars. "x|y|z" gives three pieces; after the last one start
        // becomes npos, which ends the loop.
        for (size_t start = 0; start != std::string::npos;) {
            const size_t bar = arabic.find('|', start);
            written.push_back(arabic.substr(start, bar == std::string::npos ? bar : bar - start));
            start = bar == std::string::npos ? bar : bar + 1;
        }
        // A form that the text lacks is its first.
        for (int form = 0; form < 4; ++form) {
            // With two pieces written, forms 2 and 3 both read piece 0.
            const std::string& text = written[form < std::ssize(written) ? form : 0];
            const size_t close = text.find('}');
            // A piece that does not begin with a placeholder, such as one that says the number in
            // a word, teaches no noun that could follow digits.
            if (text.find('{') != 0 || close == std::string::npos) continue;
            // Skips the brace and the space after it: in "{0} noun" the brace is at 2 and the noun
            // starts at 4. Pieces in counts.json must therefore keep exactly one space there.
            const std::string noun = text.substr(close + 2);
            const auto known = std::ranges::find(nouns, noun, &Noun::text);
            // Several keys or forms can share one spelling, so the forms gather under a single
            // noun. Repeated forms do no harm, as the list is only searched.
            if (known == nouns.end()) {
                nouns.push_back({noun, {form}});
            } else {
                known->forms.push_back(form);
            }
        }
    }
    // Without nouns the search below would run over nothing and pass.
    ASSERT_FALSE(nouns.empty());
    // The longest first, so that "نقطة تفحيط" is not taken for "نقطة".
    std::ranges::sort(nouns, std::greater{}, [](const Noun& noun) { return noun.text.size(); });

    // In UTF-8 the lead bytes D8 to DB cover U+0600 to U+06FF, so looking at one byte is enough to
    // see that an Arabic word goes on.
    const auto isArabicLetter = [](unsigned char byte) { return byte >= 0xD8 && byte <= 0xDB; };
    for (const char* folder : {"strings", "backend", "ads", "cars", "tuning"}) {
        for (const Files::Path& file : Files::List(Files::AssetsFolder() / folder, ".json")) {
            // This file is the source of the nouns and rightly has placeholders before them.
            if (file.filename() == "counts.json") continue;
            const std::string text = Files::Read(file).value_or("");
            // Marks the bytes already claimed by a longer noun; it works only because the nouns
            // are sorted by length.
            std::vector<bool> taken(text.size());
            for (const Noun& noun : nouns) {
                for (size_t at = text.find(noun.text); at != std::string::npos; at = text.find(noun.text, at + 1)) {
                    const size_t end = at + noun.text.size();
                    // Skips a match inside a longer noun found earlier, and one that is merely the
                    // start of a longer word.
                    if (taken[at] || (end < text.size() && isArabicLetter(text[end]))) continue;
                    std::fill(taken.begin() + at, taken.begin() + end, true);
                    // Walks back over the spaces to the character before the noun. With no space,
                    // or nothing before the spaces, there is no number to check.
                    size_t before = at;
                    while (before > 0 && text[before - 1] == ' ') --before;
                    if (before == at || before == 0) continue;
                    // A placeholder that counts is filled by the count function, with its noun.
                    EXPECT_NE(text[before - 1], '}') << file << " counts " << noun.text << " itself";
                    size_t digits = before;
                    while (digits > 0 && std::isdigit(static_cast<unsigned char>(text[digits - 1]))) --digits;
                    // No digit was passed, so the noun follows another word and is not being
                    // counted.
                    if (digits == before) continue;
                    // For "12 noun", digits is 0 and before is 2, which gives 12.
                    const int64_t count = std::stoll(text.substr(digits, before - digits));
                    // The noun's spelling must be one that the count function would use for this
                    // number: a noun known only in form 3 fails after a number whose form is 2.
                    EXPECT_NE(std::ranges::find(noun.forms, CountFormOf(count, "ar")), noun.forms.end())
                        << file << " says " << count << " " << noun.text;
                }
            }
        }
    }
}

TEST(TitleData, EnglishWritesUnitsAsTheyAreWrittenAndSaysNoSentenceInCapitals) {
    // "+18 NM" read as nautical miles beside a tutorial that said "60 km/h"; a toast said "TUNING APPLIED
    // SUCCESSFULLY!". A meter's label may stand in capitals; a sentence, which ends in a stop, may not.
    const std::regex unit(R"((\d|\})\s*(KM/H|Km/h|KPH|NM|N\.M)(\s|$))");
    // Needs two runs of three capitals, with no small letter from the first run to the final stop.
    // "STOP!" has too few capitals and passes, as does a label without a stop.
    const std::regex shouted(R"([A-Z]{3,}[^a-z]*[A-Z]{3,}[^a-z]*[.!?]$)");
    // Held in a std::function so that the lambda can call itself. An object with an English text
    // is treated as a leaf, and its other members are not entered.
    std::function<void(const Json&, const std::string&)> check = [&](const Json& tree, const std::string& path) {
        if (!tree.is_object()) return;
        if (tree.contains("en") && tree["en"].is_string()) {
            const std::string english = tree["en"];
            EXPECT_FALSE(std::regex_search(english, unit)) << path << " writes a unit as " << english;
            EXPECT_FALSE(std::regex_search(english, shouted)) << path << " shouts " << english;
            return;
        }
        for (const auto& [key, value] : tree.items()) check(value, path + "/" + key);
    };
    for (const Files::Path& file : Files::List(Files::AssetsFolder() / "strings", ".json")) {
        check(ParseJson(Files::Read(file).value_or("{}")), file.filename().string());
    }
}

TEST(TitleData, CarTablesCoverEveryLevelAndPlate) {
    const TitleContent title = GamesTitle();
    // Engine levels 1 to 10 can fail.
    const Json& failedStacks = title.Data("FailedStackData");
    for (int level = 1; level <= 10; ++level) {
        const std::string key = std::to_string(level);
        // Ends the test on a missing level, before the next line indexes it.
        ASSERT_TRUE(failedStacks.contains(key)) << level;
        EXPECT_TRUE(failedStacks[key].contains("visibleFailedStackRatio")) << level;
    }
    // Bars are shares of these peaks.
    for (const auto& [name, peak] : title.Data("CarPeakPerformanceData").items()) {
        EXPECT_GT(peak.get<float>(), 0) << name;
    }
    std::set<std::string> plates;
    for (const Json& plate : title.Data("LicensePlates").at("availablePlates")) {
        // A plate listed twice makes the insertion fail.
        EXPECT_TRUE(plates.insert(plate).second) << plate;
        EXPECT_TRUE(title.FindItem(plate)) << plate;
    }
    EXPECT_EQ(title.Data("CarJobSyncParameters").size(), 12u);
    EXPECT_EQ(title.Data("SocialMediaConfig").size(), 6u);

    // Levels follow each other from 1 with rising experience.
    const Json& levels = title.Data("LevelData");
    // Members have to arrive in the order they are written: in text order "10" would follow "1"
    // and fail. lastXp starts at -1 so that level 1 may need 0 experience.
    int expected = 1;
    int lastXp = -1;
    for (const auto& [level, data] : levels.items()) {
        EXPECT_EQ(level, std::to_string(expected++));
        EXPECT_GT(data.at("xp").get<int>(), lastXp) << level;
        lastXp = data.at("xp").get<int>();
    }
    // expected ends one past the last level, so 3 means that at least two levels were compared.
    EXPECT_GE(expected, 3);
}

/// Calls `visit` with every text of the tree.
void ForEachText(const Json& tree, const std::function<void(const std::string&)>& visit) {
    if (tree.is_string()) return visit(tree.get<std::string>());
    if (!tree.is_structured()) return;
    // Going through items() covers arrays as well as objects; for an array the unused key is the
    // index.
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
            // Removing the address leaves "pictures/...", which is looked up as a path below the
            // backend folder. Texts with another start were skipped above.
            const auto file = Files::AssetsFolder() / "backend" / text.substr(LocalServices::OwnAddress.size());
            EXPECT_TRUE(std::filesystem::exists(file)) << key << ": " << text;
        });
    }
    // If the address prefix stopped matching the data, no picture would be looked at; this catches
    // that.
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
            // Must be an ASSERT, because back() on an empty list is undefined.
            ASSERT_FALSE(item.Tags.empty()) << item.Id;
            EXPECT_TRUE(ParseEnum<ItemRarity>(item.Tags.back()).has_value()) << item.Id;
        }
        if (item.ContentType == "Car") {
            // As any tag of a car can give its rarity, two rarity tags would make the answer
            // depend on which is read first.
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
    // Has to exist before the missions are read, so that it hears what the reading logs.
    const Testing::LogCapture log;
    const MissionCatalogue missions = Mission::DeserializeMission(JsonText(given));
    EXPECT_TRUE(log.Exceptions().empty());
    EXPECT_FALSE(log.Contains("Unknown value type"));
    for (const char* category : {MissionScriptableData::DailyMission, MissionScriptableData::CareerMission,
                                 MissionScriptableData::XpRewardMission}) {
        const MissionList* list = missions.Find(category);
        // The lines below dereference Find for these same categories without asking again, so a
        // missing one must end the test here.
        ASSERT_TRUE(list) << category;
        // Equal sizes show that no authored mission was dropped on the way into the catalogue.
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
        // The empty id is ruled out first; after that a failed insertion means that two career
        // missions share an id.
        EXPECT_TRUE(!id.empty() && careerIds.insert(id).second) << mission->Type() << " " << id;
    }
    const MissionList& xp = *missions.Find(MissionScriptableData::XpRewardMission);
    // An ASSERT because front() below needs an element.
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

/// Reads a value as the game does, but refuses members that its record lacks: a misspelt member reads as its default.
template <class T>
std::function<void(const Json&)> Strictly() {
    // Wrapping the read in a std::function hides T, which lets readers of different records stand
    // in one table. The value read is thrown away; what counts is whether reading throws.
    return [](const Json& value) { FromJsonTree<T>(value, {.rejectUnknownKeys = true}); };
}

TEST(TitleData, EveryKeyTheGameReadsIsAuthoredInTheShapeItReads) {
    const TitleContent title = GamesTitle();
    const std::pair<const char*, std::function<void(const Json&)>> readers[] = {
        {"RemoteSettings", Strictly<RemoteSettings>()},
        {"DefaultGameSettings", Strictly<DefaultGameSettings>()},
        {"GameCareerConfig_Dev", Strictly<GameCareerConfig>()},
        {"WantedSystem", Strictly<WantedSystemConfig>()},
        {"LevelData", Strictly<GameLevels>()},
        {"CarRentalConfig", Strictly<CarRentingSystem>()},
        {"LicensePlates", Strictly<LicensePlateTitleConfig>()},
        {"NewCarData", Strictly<NewCarData>()},
        {"CarPeakPerformanceData", Strictly<CarPeakPerformance>()},
        {"CarJobSyncParameters", Strictly<CarPhysicsSyncParameters>()},
        {"DailyRewardCalender", Strictly<DailyRewardCalender>()},
        {"OnBoardingConfig", Strictly<std::vector<OnBoardingCachedRewardItem>>()},
        {"AdRewards", Strictly<OrderedMap<std::string, AdReward>>()},
    };
    for (const auto& [key, read] : readers) {
        const Json& value = title.Data(key);
        // Stops at the first key that has no data, so an absent key is reported by name and not as
        // a failed read.
        ASSERT_FALSE(value.is_null()) << key;
        EXPECT_NO_THROW(read(value)) << key;
    }
}

TEST(TitleData, BothCareersHaveTenRisingRanksOverFiftyLevels) {
    const TitleContent title = GamesTitle();
    const auto levels = FromJsonTree<GameLevels>(title.Data("LevelData"));
    EXPECT_EQ(levels.size(), 50u);
    EXPECT_EQ(levels.ValueOr(1, {}).xp, 0);

    const auto config = FromJsonTree<GameCareerConfig>(title.Data("GameCareerConfig_Dev"));
    std::set<std::string> abilities;
    for (const CareerType type : {CareerType::Police, CareerType::Drifter}) {
        SCOPED_TRACE(EnumName(type));
        const Career* career = config.Find(type);
        ASSERT_TRUE(career && title.FindItem(career->itemId));
        // The way back from the item to the career must agree with the way there; two careers
        // sharing an item would break it for one of them.
        EXPECT_EQ(config.CareerOfItem(career->itemId), type);
        ASSERT_EQ(career->ranks.size(), 10u);
        EXPECT_FALSE(career->ranks.front().rankAbilities.empty()) << "the chase needs its abilities from rank 1";
        // Compares each rank with the one before it, from index 1, so ten ranks give nine strict
        // rises.
        for (size_t rank = 1; rank < career->ranks.size(); ++rank)
            EXPECT_GT(career->ranks[rank].requiredRankXp, career->ranks[rank - 1].requiredRankXp) << rank;
        for (const CareerRank& rank : career->ranks) {
            for (const InventoryItem& ability : rank.rankAbilities) {
                EXPECT_TRUE(title.FindItem(ability.Id)) << ability.Id;
                abilities.insert(ability.Id);
            }
        }
    }
    // The set gathers the abilities of both careers and must match exactly, so adding or dropping
    // one means changing this list too.
    EXPECT_EQ(abilities, (std::set<std::string>{"ability-bust", "ability-fake-id", "ability-stop"}));
}

TEST(TitleData, EitherCareerCanDrawTheMissionsOfEachRarity) {
    const TitleContent title = GamesTitle();
    const MissionCatalogue missions = Mission::DeserializeMission(JsonText(title.Data(Constant::TitleDataMissionKey)));
    const auto rarities = FromJsonTree<RemoteSettings>(title.Data("RemoteSettings")).gameSettings.missionRarityMapping;
    EXPECT_FALSE(rarities.empty());
    // Holds, for each career, how many missions of each rarity it may draw.
    OrderedMap<CareerType, OrderedMap<ItemRarity, int>> drawable;
    for (const MissionPtr& mission : missions.ValueOr(MissionScriptableData::CareerMission, {})) {
        // The cast is not checked at run time, so the career category must hold nothing but
        // VelkorCareerMission objects.
        const auto& career = static_cast<const VelkorCareerMission&>(*mission);
        // A mission open to both careers counts once for each.
        for (const CareerType type : {CareerType::Police, CareerType::Drifter})
            if (career.IsOpenTo(type)) ++drawable[type][career.MissionRarity()];
    }
    for (const auto& [rarity, wanted] : rarities) {
        // Both careers must reach the wanted number on their own. With 3 wanted, 3 for the police
        // and 2 for the drifter, the drifter's check fails. A rarity without missions counts as 0.
        for (const CareerType type : {CareerType::Police, CareerType::Drifter})
            EXPECT_GE(drawable[type].ValueOr(rarity, 0), wanted) << EnumName(type) << " " << EnumName(rarity);
    }
}

TEST(TitleData, CarsNameTheirMakerAndPriceAsTheirScreensShowThem) {
    const TitleContent title = GamesTitle();
    std::set<std::string> fullNames;
    for (const CatalogItem& item : title.Catalog()) {
        if (item.ContentType != "Car") continue;
        SCOPED_TRACE(item.Id);
        EXPECT_EQ(std::ranges::count(item.Images, std::string("Thumbnail"), &CatalogImage::Type), 1);
        const std::string name = item.DisplayProperties.value("fakeFullName", "");
        const size_t dash = name.find(" - ");
        // The name needs text on both sides of its first " - ": "A - B" has the dash at 1 and 1 +
        // 3 < 5, while "A - " gives 4 < 4 and fails.
        EXPECT_TRUE(dash != std::string::npos && dash > 0 && dash + 3 < name.size()) << name;
        fullNames.insert(name);
        EXPECT_FALSE(item.DisplayProperties.value("partCollectionId", "").empty());
        // Engines, orbit cameras and upgrades are found by the car's segment.
        const std::string segment = item.DisplayProperties.value("segmentType", "");
        EXPECT_TRUE(segment == CarSegments::Suv.name || segment == CarSegments::Sedan.name) << segment;

        std::set<std::string> currencies;
        int keys = 0;
        for (const CatalogPrice& price : item.PriceOptions) {
            // No two price options of a car may start with the same currency, so there is at most
            // one key price to find.
            EXPECT_TRUE(currencies.insert(price.Amounts.front().ItemId).second);
            if (price.Amounts.front().ItemId == Constant::KeyItemId) keys = price.Amounts.front().Amount;
        }
        // The discount shown is the share of the base price that the key price leaves out.
        const int basePrice = item.DisplayProperties.value("basePrice", 0);
        // A car without price options is let through. Otherwise one option must be in keys and
        // cost no more than the base price: a base of 200 and a price of 150 show a discount of 25
        // percent.
        if (!item.PriceOptions.empty()) EXPECT_TRUE(keys > 0 && basePrice >= keys) << basePrice << " " << keys;
    }
    const auto newCars = FromJsonTree<NewCarData>(title.Data("NewCarData"));
    for (const auto& names : {newCars.newCarNames, newCars.trendingCarNames}) {
        // Compares with the full names collected in the loop above, so it has to come after it. A
        // name must match a car's fakeFullName letter for letter.
        for (const std::string& name : names) EXPECT_TRUE(fullNames.contains(name)) << name;
    }
    const std::string defaultCar = title.Data("PlayerDefaultCar").at("Item").at("Id");
    EXPECT_FALSE(title.Data("CarRentalConfig").at("carRotation").at("pool").contains(defaultCar));
}

TEST(TitleData, EveryStoreSellsPacksOfGoodsAtAKeyPriceOrInTheShop) {
    const TitleContent title = GamesTitle();
    const auto stores = FromJsonTree<TextMap>(title.Data("Stores"));
    // The shop's own tabs; the offers' stores sell by their own rules.
    const std::set<std::string> shopTabs{"Key", "EngineToken", "Nitro"};
    size_t shops = 0;
    for (const auto& [category, storeId] : stores) {
        // Stores outside the three tabs are passed over and not counted, which lets the count at
        // the end reveal a missing tab.
        if (!shopTabs.contains(category)) continue;
        ++shops;
        SCOPED_TRACE(category);
        const CatalogItem* store = title.FindItem(storeId);
        ASSERT_TRUE(store && store->ContentType == "Store");
        ASSERT_FALSE(store->ItemReferences.empty());
        for (const ItemReference& reference : store->ItemReferences) {
            const CatalogItem* pack = title.FindItem(reference.Id);
            ASSERT_TRUE(pack && pack->IsBundle()) << reference.Id;
            EXPECT_FALSE(pack->ItemReferences.empty()) << reference.Id;
            // A good without an amount reads as 0 and fails.
            for (const ItemReference& good : pack->ItemReferences) EXPECT_GT(good.Amount.value_or(0), 0) << good.Id;
            // Key packs are bought with money; every other pack with keys.
            const bool sellsKeys = pack->ItemReferences.front().Id == Constant::KeyItemId;
            // Works both ways: a key pack with a price option fails, and so does another pack
            // without one.
            EXPECT_EQ(pack->PriceOptions.empty(), sellsKeys) << reference.Id;
            for (const CatalogPrice& price : pack->PriceOptions)
                EXPECT_EQ(price.Amounts.front().ItemId, Constant::KeyItemId) << reference.Id;
            // The pack shows what it holds beyond its base value as a bonus, and its discount as a share.
            const int baseValue = pack->DisplayProperties.value("baseValue", 0);
            const int discount = pack->DisplayProperties.value("discountPercentage", 0);
            // The base value cannot exceed the amount of the first good, or the bonus would be
            // negative. A pack of 120 with a base of 100 shows 20 as bonus.
            EXPECT_TRUE(baseValue >= 0 && baseValue <= pack->ItemReferences.front().Amount.value_or(0)) << baseValue;
            EXPECT_TRUE(discount >= 0 && discount < 100) << discount;
        }
    }
    EXPECT_EQ(shops, shopTabs.size());
}

/// Calls `visit` with every text held by a member named `name`, however deep.
void ForEachMember(const Json& tree, const std::string& name, const std::function<void(const std::string&)>& visit) {
    if (!tree.is_structured()) return;
    for (const auto& [key, value] : tree.items()) {
        // The object test keeps an array's index from being taken for a member name. The search
        // goes on below a match, and a text has nothing beneath it, so the next call returns at
        // once.
        if (tree.is_object() && key == name && value.is_string()) visit(value.get<std::string>());
        ForEachMember(value, name, visit);
    }
}

TEST(TitleData, EveryItemThatTheTitlePaysOrChargesIsInTheCatalogue) {
    // The server grants and charges by these ids, so an unknown one fails the claim or purchase outright.
    const TitleContent title = GamesTitle();
    const Json asked = LoadTuning<Json>("tuning/login.json").at("titleDataKeys");
    int named = 0;
    for (const Json& key : asked) {
        // Searches each key's whole tree once per member name, so rewards and prices are found
        // wherever they are nested.
        for (const char* member : {"itemId", "currencyId"}) {
            ForEachMember(title.Data(key), member, [&](const std::string& id) {
                ++named;
                EXPECT_TRUE(title.FindItem(id)) << key << ": " << member << " " << id;
            });
        }
    }
    // Renaming both members in the data would leave nothing to check, and the test would otherwise
    // pass.
    EXPECT_GT(named, 0);
}

}  // namespace
}  // namespace NORV::Velkor
