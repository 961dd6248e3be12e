/*
 * Checks missions from their JSON to their completion, and the rules by which they are dealt and
 * merged. Engine tests build missions from JSON text, report actions to every listening mission,
 * and watch progress, callbacks and claims. Reader tests show that bad entries are logged and
 * skipped while good ones survive. Selection tests cover drawing by rarity, career and segment and
 * the merging of two progress records, and several tests check the mission file in the assets
 * folder.
 */
#include <gtest/gtest.h>

#include <regex>

#include "backend/data/backend_player.h"
#include "gameplay/missions/data/mission_actions.h"
#include "gameplay/missions/data/mission_data.h"
#include "gameplay/missions/data/missions.h"
#include "gameplay/missions/mission_selection.h"
#include "platform/base/files.h"
#include "support/frames.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

// Takes the inside of a list, entries separated by commas, and wraps it in a catalogue with the
// single kind "All".
MissionList Read(const std::string& missions) {
    return Mission::DeserializeMission(R"({"All": [)" + missions + "]}").at("All");
}

// Returns a mission that is already initialised, because reports reach a mission only once it
// listens.
MissionPtr Listening(const std::string& actions) {
    const MissionPtr mission = Read(R"({"type": "CarDriftMission,MainGame", "actions": [)" + actions + "]}").at(0);
    mission->InitializeMission();
    return mission;
}

TEST(MissionEngine, AMissionCompletesWithItsLastActionAndThenStopsListening) {
    const MissionPtr mission = Listening(R"({"type": "BuyCarMissionAction, MainGame", "carsToBuy": 2},
        {"type": "DriftMissionAction, MainGame", "maxDrifts": 10, "currentProgress": 0})");
    int completions = 0;
    mission->missionComplete.Add(mission.get(), [&] { ++completions; });

    // This mission has no repair action, so that part of the report changes nothing. With the next
    // line the purchases reach 2 of 2.
    ReportMissionActions<BuyCarMissionAction, RepairCarMissionAction>();
    ReportMissionActions<BuyCarMissionAction>();
    ReportMissionActions<DriftMissionAction>(9.5);
    // The drift action stands at 9.5 of 10, so the mission is unfinished and the claim must have
    // no effect.
    mission->ClaimMission();
    EXPECT_FALSE(mission->IsMissionComplete() || mission->IsClaimed());

    // The first action is rebuilt from its own JSON. The second starts without progress and gets
    // its 9.5 from the mission state on the next line.
    const MissionPtr restored =
        Listening(ToJson(mission->MissionActions()[0]) + R"(, {"type": "DriftMissionAction, MainGame"})");
    restored->SetByMissionState(FromJson<MissionState>(ToJson(mission->GetMissionState())));
    // Taken at 9.5. The report below must not move it, since a clone is separate and has not been
    // initialised.
    const MissionPtr copy = mission->CloneMission();
    // Brings both the original and the restored mission from 9.5 to 10, the target that applies
    // when none is written.
    ReportMissionActions<DriftMissionAction>(0.5);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(restored->IsMissionComplete());
    EXPECT_FALSE(mission->IsListening());
    EXPECT_EQ(copy->MissionActions()[1]->CurrentValue(), 9.5f);

    mission->ClaimMission();
    mission->ResetMission();
    EXPECT_FALSE(mission->IsClaimed());
    // Counting from 0 to 1 shows that the reset cleared the old progress and set the mission
    // listening again.
    ReportMissionActions<BuyCarMissionAction>();
    EXPECT_EQ(mission->MissionActions()[0]->CurrentValue(), 1);
}

TEST(MissionEngine, ARepeatActionStepsOnlyOnMultiplesOfItsThreshold) {
    const MissionPtr mission = Listening(R"({"type": "ReachDriftPointMissionAction, MainGame", "maxValue": 100})");
    std::vector<float> steps;
    mission->missionComplete.Add(mission.get(), [&] { steps.push_back(mission->MissionActions()[0]->CurrentValue()); });
    // The reports add up to 30, 50, 80, 110, 150 and 200, but the callback runs at 50 and 150
    // only. Going from 80 to 110 passes 100 without landing on it and raises nothing, and the last
    // report adds no step.
    for (const int points : {30, 20, 30, 30, 40, 50}) ReportMissionActions<ReachDriftPointMissionAction>(points);
    EXPECT_EQ(steps, (std::vector<float>{50, 150}));
    EXPECT_TRUE(mission->IsMissionComplete());
}

// One report reaches all three missions, so each callback interferes while the report is still
// being handed round.
TEST(MissionEngine, CallbacksMayResetOrDropTheirMissionOrThrow) {
    const std::string login = R"({"type": "DailyLoginMissionAction, MainGame"})";
    MissionPtr dropped = Listening(login);
    const MissionPtr reset = Listening(login);
    const MissionPtr throwing = Listening(login);
    // Gives up the test's own reference while the mission is still raising its event, so the
    // engine must keep it alive until the raise is over.
    dropped->missionComplete.Add(ApplicationOwner(), [&] { dropped = nullptr; });
    // A mission stops listening once complete, but a reset from inside the completion callback has
    // to win and leave it listening.
    reset->missionComplete.Add(reset.get(), [&] { reset->ResetMission(); });
    throwing->missionProgress.Add(reset.get(), [] { throw std::runtime_error("broken"); });

    const LogCapture log;
    ReportMissionActions<DailyLoginMissionAction>();
    EXPECT_TRUE(reset->IsListening());
    // The exception ends in the log instead of escaping from the report, so one bad callback
    // doesn't break the caller.
    EXPECT_TRUE(log.Contains("Raise Action Error :: broken"));
}

TEST(MissionJson, WhatCannotBeReadIsLoggedAndLeftOut) {
    const LogCapture log;
    // Six entries go in and two come out. Type names are accepted with or without a space after
    // the comma.
    const MissionList missions = Read(R"({"type": "FlyMission,MainGame"}, {"type": "BuyCarMission,Other"}, null, 7,
        {"type": "BuyCarMission, MainGame", "xp": "many", "uniqueId": "a", "actions": [{"type": "Fly, MainGame"}, {"type": "BuyCarMissionAction,MainGame"}]},
        {"type": "CarDriftMission,MainGame", "actions": [{"type": "DriftMissionAction, MainGame"}]})");

    ASSERT_EQ(missions.size(), 2u);
    EXPECT_EQ(missions[0]->Type(), "BuyCarMission, MainGame");
    // The text "many" is no number, so the field keeps 1 and the mission itself survives.
    EXPECT_EQ(missions[0]->Xp(), 1);
    // An unknown action is left out alone; its mission keeps the one that can be read.
    EXPECT_EQ(missions[0]->MissionActions().size(), 1u);
    // The missing target falls back to 10, and the log names the absent field.
    EXPECT_EQ(missions[1]->MissionActions()[0]->MaxValue(), 10);
    EXPECT_EQ(log.Count("Unknown value type at mission."), 3);
    EXPECT_TRUE(log.Contains("maxDrifts"));
    // Text that isn't JSON at all gives an empty catalogue and no exception.
    EXPECT_TRUE(Mission::DeserializeMission("{not json").empty());

    // The mission carries the unique id "a". A state without an id, or with the id "b", belongs to
    // another mission and is refused.
    EXPECT_FALSE(missions[0]->SetByMissionState({.missionName = "BuyCarMission", .isComplete = true}));
    EXPECT_FALSE(missions[0]->SetByMissionState({.isComplete = true, .customProperty = TextMap{{"uniqueId", "b"}}}));
}

TEST(MissionSelection, DrawsByRarityFromWhatIsOpenToThePlayer) {
    std::string json;
    // Each entry ends in a comma. The "null" appended when the list is read closes it properly,
    // and the reader leaves that entry out.
    const auto add = [&](const char* id, ItemRarity rarity, CareerType career = CareerType::None,
                         const char* segment = "") {
        json += fmt::format(
            R"({{"type": "BuyCarMission,MainGame", "uniqueId": "{}", "missionRarity": {}, "careerType": {}, "segmentId": "{}"}},)",
            id, static_cast<int>(rarity), static_cast<int>(career), segment);
    };
    add("mythic", ItemRarity::Mythic);
    add("epic", ItemRarity::Epic);
    add("legendary", ItemRarity::Legendary);
    add("drifters", ItemRarity::Common, CareerType::Drifter);
    add("police", ItemRarity::Common, CareerType::Police);
    add("members", ItemRarity::Common, CareerType::None, "club");
    add("strangers", ItemRarity::Common, CareerType::None, "other");
    for (const char* id : {"rare1", "rare2", "rare3"}) add(id, ItemRarity::Rare);

    // The player belongs to the segment "club" alone, so "strangers" is closed to them; "drifters"
    // is closed by the career asked for.
    const BackendPlayer player({}, {{.Id = "club"}}, false);
    // Five commons are asked for but only two are open, so both are taken and the shortfall is no
    // error. Mythic has no count here, so that mission can't be drawn.
    const OrderedMap<ItemRarity, int> counts{
        {ItemRarity::Common, 5}, {ItemRarity::Rare, 2}, {ItemRarity::Epic, 1}, {ItemRarity::Legendary, 1}};
    std::vector<std::string> ids;
    for (const MissionPtr& mission :
         MissionSelection::GetRandomCareerMissions(Read(json + "null"), CareerType::Police, player, counts)) {
        ids.push_back(mission->GetMissionState().UniqueId());
    }
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids[0], "police");
    EXPECT_EQ(ids[1], "members");
    // Which two of the three rares come up is left to chance, so the test asks only that they are
    // rare and different.
    EXPECT_TRUE(ids[2].starts_with("rare") && ids[3].starts_with("rare") && ids[2] != ids[3]);
}

/// A mission's state of one action, by name, unique id (none for ""), the action's value and how far it went.
MissionState State(const char* name, const char* id, float value, const char* done = "") {
    // As a string_view the comparisons below look at the text; comparing the bare pointers would
    // not.
    const std::string_view status = done;
    MissionState state{.missionName = name,
                       .isComplete = status != "",
                       .isClaimed = status == "claimed",
                       .actions = {{.isCompleted = status != "", .value = value, .actionName = "DriftMissionAction"}}};
    // Without an id the property stays unset, and the mission is matched by its name alone.
    if (*id) state.customProperty = TextMap{{"uniqueId", id}};
    return state;
}

TEST(MissionSelection, AStartKeepsTheMostOfWhatThePhoneHeldAndWhatTheServerKeeps) {
    using States = std::vector<MissionState>;
    // `held` is the phone's record and `kept` the server's. `isAhead` is expected to be true when
    // the merged result holds something that the server's record lacks.
    struct Case {
        const char* what;
        States held, kept;
        // Decides what becomes of a held mission that the server doesn't list. Outside a draw it
        // is appended; in a draw it is dropped as another day's, unless the server kept nothing at
        // all.
        bool isDrawn;
        States expected;
        bool isAhead;
    };
    // The expected lists follow the server's order, with missions known only to the phone at the
    // end. Progress is compared mission by mission: Drift 300 against 100 and NearMiss 0 against 2
    // merge to 300 and 2. Being claimed outranks being complete at the same value.
    const Case cases[] = {
        {"only the phone's held copy has progress",
         {State("Drift", "", 300)},
         {State("Drift", "", 0)},
         false,
         {State("Drift", "", 300)},
         true},
        {"another phone went further and the server kept it",
         {State("Drift", "", 300)},
         {State("Drift", "", 1000)},
         false,
         {State("Drift", "", 1000)},
         false},
        {"each went further on another mission",
         {State("Drift", "", 300), State("NearMiss", "", 0)},
         {State("Drift", "", 100), State("NearMiss", "", 2)},
         false,
         {State("Drift", "", 300), State("NearMiss", "", 2)},
         true},
        {"the same progress",
         {State("Drift", "", 300)},
         {State("Drift", "", 300)},
         false,
         {State("Drift", "", 300)},
         false},
        {"claimed on another phone",
         {State("Drift", "", 5000, "complete")},
         {State("Drift", "", 5000, "claimed")},
         false,
         {State("Drift", "", 5000, "claimed")},
         false},
        {"complete on the phone",
         {State("Drift", "", 5000, "complete")},
         {State("Drift", "", 4000)},
         false,
         {State("Drift", "", 5000, "complete")},
         true},
        {"a mission that the server does not hold",
         {State("Drift", "", 10)},
         {State("NearMiss", "", 1)},
         false,
         {State("NearMiss", "", 1), State("Drift", "", 10)},
         true},
        {"nothing held", {}, {State("Drift", "", 1)}, false, {State("Drift", "", 1)}, false},
        {"one class of two unique ids",
         {State("BuyCar", "one", 1)},
         {State("BuyCar", "three", 0)},
         false,
         {State("BuyCar", "three", 0), State("BuyCar", "one", 1)},
         true},
        {"a draw's mission that went further",
         {State("BuyCar", "one", 1), State("BuyCar", "three", 2)},
         {State("BuyCar", "one", 0), State("BuyCar", "three", 2)},
         true,
         {State("BuyCar", "one", 1), State("BuyCar", "three", 2)},
         true},
        {"another day's draw on the server",
         {State("BuyCar", "one", 1)},
         {State("BuyCar", "three", 0)},
         true,
         {State("BuyCar", "three", 0)},
         false},
        {"a draw that the server never kept", {State("BuyCar", "one", 1)}, {}, true, {State("BuyCar", "one", 1)}, true},
    };
    for (const Case& test : cases) {
        const MissionSelection::HeldProgress merged =
            MissionSelection::MergeHeldProgress(test.held, test.kept, test.isDrawn);
        // Comparing the JSON covers the order and all written fields at once, and prints both
        // sides on failure.
        EXPECT_EQ(ToJson(merged.states), ToJson(test.expected)) << test.what;
        EXPECT_EQ(merged.isAhead, test.isAhead) << test.what;
    }
}

TEST(MissionSelection, NeitherCareerIsGivenTheOtherCareersWork) {
    // Scoring drifts, escaping and faking an identity are a drifter's; stopping, questioning and jailing one are the
    // police's.
    const std::pair<CareerType, std::vector<std::string>> work[] = {
        {CareerType::Drifter,
         {"ReachDriftPointMissionAction", "DriftMissionAction", "RunFromPoliceMissionAction",
          "ShowFakeIdMissionAction"}},
        {CareerType::Police,
         {"AskDrifterForIdMissionAction", "FreezeDrifterCarMissionAction", "SendDrifterToJailMissionAction",
          "SendDrifterToJailRepeatMissionAction"}},
    };
    // The file in the assets folder is read, not a sample, so editing that catalogue can make this
    // test fail.
    const Json title = ParseJson(Files::Read(Files::AssetsFolder() / "backend" / "missions.json").value());
    const MissionCatalogue catalogue =
        Mission::DeserializeMission(JsonText(title.at("titleData").at(Constant::TitleDataMissionKey)));
    const MissionList& pool = catalogue.at(MissionScriptableData::CareerMission);
    // An empty pool would pass the loops below without checking anything.
    ASSERT_FALSE(pool.empty());
    for (const MissionPtr& mission : pool) {
        // The cast to a reference throws if a mission of another class gets into the career pool.
        const auto& career = dynamic_cast<const VelkorCareerMission&>(*mission);
        for (const auto& [owner, actions] : work) {
            // A mission tied to no career is compared with both lists, because either career may
            // be given it.
            if (career.GetCareerType() == owner) continue;
            for (const MissionActionPtr& action : mission->MissionActions()) {
                EXPECT_EQ(std::ranges::count(actions, action->ClassName()), 0)
                    << career.UniqueId() << " gives " << EnumName(owner) << " work to another career";
            }
        }
    }
}

TEST(MissionJson, ATitleWritesItsTargetAsTheProgressBesideItDoes) {
    // The rows show "0/5000" under the title: a title of "5,000" beside it reads as another number.
    const Json title = ParseJson(Files::Read(Files::AssetsFolder() / "backend" / "missions.json").value());
    const MissionCatalogue catalogue =
        Mission::DeserializeMission(JsonText(title.at("titleData").at(Constant::TitleDataMissionKey)));
    // A match begins and ends with a digit, so "5,000" is taken whole while a full stop after it
    // is left behind. The second branch catches single digits.
    const std::regex number("[0-9][0-9,.]*[0-9]|[0-9]");
    int counted = 0;
    for (const auto& [kind, missions] : catalogue) {
        for (const MissionPtr& mission : missions) {
            const auto& actions = mission->MissionActions();
            // With several actions there is no single target to look for in the title, and a
            // negative target is skipped as well.
            if (actions.size() != 1 || actions.front()->MaxValue() < 0) continue;
            // The cast drops the decimals that to_string would add: 5000 and not 5000.000000.
            const std::string target = std::to_string(static_cast<int64_t>(actions.front()->MaxValue()));
            for (const auto& [language, text] : mission->TitleLocalize()) {
                std::vector<std::string> numbers;
                for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator();
                     ++it)
                    numbers.push_back(it->str());
                // A title may leave the number out, and that is judged for each language
                // separately.
                if (numbers.empty()) continue;
                ++counted;
                // The target must appear exactly once, written without separators. Other numbers
                // may stand beside it.
                EXPECT_EQ(std::ranges::count(numbers, target), 1) << kind << ", " << language << ": " << text;
            }
        }
    }
    // Guards against a pass in which hardly any title had a number to compare.
    EXPECT_GT(counted, 10);
}

TEST(MissionSelection, EveryMissionOfTheCatalogueIsDealtByTheGameSettings) {
    const Json title = ParseJson(Files::Read(Files::AssetsFolder() / "backend" / "missions.json").value());
    const Json settings = ParseJson(Files::Read(Files::AssetsFolder() / "backend" / "backend.json").value());
    const MissionCatalogue catalogue =
        Mission::DeserializeMission(JsonText(title.at("titleData").at(Constant::TitleDataMissionKey)));
    const MissionList& pool = catalogue.at(MissionScriptableData::CareerMission);
    // The counts come from the game settings file, so this test ties two files together: a rarity
    // present in the catalogue but never dealt under the settings shows up here.
    const auto counts = TryFromJson<OrderedMap<ItemRarity, int>>(
        JsonText(settings.at("titleData").at("RemoteSettings").at("gameSettings").at("missionRarityMapping")));
    ASSERT_TRUE(counts.has_value());
    // This player belongs to no segment, so a mission reserved for one could not be dealt to them.
    const BackendPlayer player({}, {}, false);
    for (const CareerType career : {CareerType::Drifter, CareerType::Police}) {
        std::set<std::string> dealt;
        // One draw deals only part of the pool, so the ids of a hundred draws are gathered for
        // each career before judging.
        for (int day = 0; day < 100; ++day) {
            for (const MissionPtr& mission : MissionSelection::GetRandomCareerMissions(pool, career, player, *counts))
                dealt.insert(mission->GetMissionState().UniqueId());
        }
        for (const MissionPtr& mission : pool) {
            const auto& offered = dynamic_cast<const VelkorCareerMission&>(*mission);
            // Missions closed to this career are passed over here and checked in the other
            // career's turn if they are open to it.
            if (offered.IsOpenTo(career))
                EXPECT_EQ(dealt.count(offered.UniqueId()), 1u) << offered.UniqueId() << " is never dealt";
        }
    }
}

}  // namespace
}  // namespace NORV::Testing
