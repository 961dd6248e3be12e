/*
 * Checks what start-up makes of data prepared in shared assets. Where a manager is involved, it is
 * added to the active scene and fed by events or a direct call, and its signals are noted as
 * letters in one string, so that order and count are checked together. The fixture resets the
 * clock and closes the preferences after each case, since both are global.
 */
#include <gmock/gmock.h>

#include "backend/data/backend_events.h"
#include "backend/data/remote_settings.h"
#include "car/garage/data/car_configuration.h"
#include "core/data/player_config.h"
#include "core/data/scene_flow.h"
#include "core/startup/data_manager.h"
#include "core/startup/date_time_manager.h"
#include "economy/data/game_inventory_data.h"
#include "platform/base/preferences.h"
#include "platform/scene/application.h"
#include "platform/scene/scene.h"
#include "support/frames.h"

namespace NORV::Velkor {
namespace {

using namespace Testing;

class StartupTest : public testing::Test, public Owner {
protected:
    ~StartupTest() override {
        Clock::Reset();
        Preferences::Close();
    }

    void Note(AssetKey<SimpleScriptableEvent> signal, char letter) {
        Asset(signal)->AddListener(this, [this, letter] { heard += letter; });
    }

    std::string heard;
};

TEST_F(StartupTest, TheBarrierWaitsForBothStatesAndMarksOnlyCarsThatAreOwned) {
    // One stack that is neither rented nor expired makes the car owned, so a rented car that was
    // also bought counts. A rental entry marks a rental even with the value 0.
    const std::tuple<const char*, std::vector<const char*>, bool> cars[] = {
        {"bought", {"null"}, true},
        {"rented", {R"({"isRentalCar":0})"}, false},
        {"rented, then bought", {R"({"isRentalCar":5})", "{}"}, true},
        {"expired gift", {R"({"giftExpireTime":"0"})"}, false},
        {"gift", {R"({"giftExpireTime":1})"}, true},
        {"sold", {}, false},
    };
    StacksByItemId held;
    for (const auto& [id, stacks, isOwned] : cars) {
        // Starts as the opposite of what is expected, so the manager must set some flags and clear
        // others.
        Asset<CarContainer>()->AddCar(id).isCarPurchased = !isOwned;
        for (const char* properties : stacks)
            held[id].push_back({.Id = id, .DisplayProperties = ParseJson(properties)});
    }
    Asset<BackendPlayerInventoryData>()->Initialize({{DefaultCollection, held}});
    Scenes::Active()->Add<DataManager>();
    Note(Events::GameDataPreInitialize, 'P');
    Note(Events::GameDataInitialized, 'I');

    const Asset<DataInitializeStateScriptableEvent> report;
    report->Raise(DataInitializeState::CarData);
    // The same state reported twice still counts once; the barrier opens on Economy.
    report->Raise(DataInitializeState::CarData);
    EXPECT_EQ(heard, "");
    report->Raise(DataInitializeState::Economy);
    EXPECT_EQ(heard, "P");
    RunFrames();
    EXPECT_EQ(heard, "PI");
    for (int index = 0; const auto& [id, stacks, isOwned] : cars) {
        EXPECT_EQ(Asset<CarContainer>()->GetCarByIndex(index++)->isCarPurchased, isOwned) << id;
    }
}

TEST_F(StartupTest, NowFollowsTheServerWhateverTheDeviceSays) {
    Clock::Hold(DateTime(1999, 1, 1));
    const DateTime server(2030, 6, 1, 12);
    Scenes::Active()->Add<DateTimeManager>()->OnDateTimeUpdate(server);
    // With game time stopped and the device's clock held, only real running time is left: 3600
    // frames come to 60 seconds.
    Time::SetScale(0);
    RunFrames(60 * 60);
    EXPECT_NEAR((Asset<DateTimeVariable>()->Value() - server).TotalSeconds(), 60, 0.51);

    Application::SkipRealTime(3600);
    // 60 s, the 3600 s skipped and 40 frames of about 0.7 s in all stay within 1 s of 3660.
    RunFrames(40);
    EXPECT_NEAR((Asset<DateTimeVariable>()->Value() - server).TotalSeconds(), 3660, 1);
}

TEST_F(StartupTest, ADayIsCompleteOnANewLocalDate) {
    Clock::SetTimeZone(TimeSpan::FromHours(3));
    // At three hours' offset 21:00 is local midnight. 23:50 to 00:10 crosses it after 20 minutes;
    // 00:10 to 23:48 does not, though the UTC date changes.
    const DateTime localMidnight(2030, 6, 1, 21);
    const auto loginAt = [](DateTime time) { return R"({"loginDate":)" + std::to_string(time.Ticks()) + "}"; };
    const std::tuple<std::string, DateTime, const char*> cases[] = {
        {loginAt(localMidnight.AddMinutes(-10)), localMidnight.AddMinutes(10), "D"},
        {loginAt(localMidnight.AddMinutes(10)), localMidnight.AddHours(23.8), ""},
        {"", localMidnight, "D"},
        {"{}", localMidnight, ""},
        {R"({"loginDate":"soon"})", localMidnight, ""},
    };
    Note(Events::DayComplete, 'D');
    for (const auto& [loginInfo, now, expected] : cases) {
        DataRecords& stored = Asset<BackendPlayerScriptableData>()->ReadOnlyData();
        // An empty text means that no login record exists, which counts as a new day; a record
        // without a readable date does not.
        stored = loginInfo.empty() ? DataRecords() : DataRecords{{"LoginInfo", {loginInfo}}};
        const auto clock = Scenes::Active()->Add<DateTimeManager>();
        Asset<BackendLoginScriptableEvent>()->Raise({});
        EXPECT_EQ(heard, "") << "the server's time is not known yet";
        clock->OnDateTimeUpdate(now);
        EXPECT_EQ(std::exchange(heard, {}), expected) << loginInfo;
        // Destroyed so that the next case's login is not answered by two managers.
        clock->DestroyNow();
    }
}

TEST_F(StartupTest, WithoutAListOfDevelopersTheLastAnswerHolds) {
    const Asset<PlayerConfigScriptableData> player;
    Asset<BackendPlayerScriptableData>()->Login().PlayerId = "me";
    const std::pair<std::vector<std::string>, bool> steps[] = {
        {{}, false}, {{"me"}, true}, {{}, true}, {{"you"}, false}, {{}, false}};
    // An empty list is no verdict: after me it keeps true, after you it keeps false.
    for (const auto& [list, isDeveloper] : steps) {
        Asset<RemoteSettingsData>()->remoteSettings.gameSettings.DeveloperBackendIDList = list;
        EXPECT_EQ(player->IsDeveloper(), isDeveloper);
    }
}

}  // namespace
}  // namespace NORV::Velkor
