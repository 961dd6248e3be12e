// A server whose disk is full refuses what the game adds to the player's data, and the game says why.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>

#include "backend/data/backend_events.h"
#include "car/garage/data/car_configuration.h"
#include "car/garage/data/car_data_assets.h"
#include "driver/driver.h"
#include "gameplay/career/data/career_data.h"
#include "local_services/service_host.h"
#include "platform/base/files.h"
#include "platform/base/preferences.h"
#include "platform/localization/localization.h"
#include "platform/phone/device.h"
#include "platform/phone/permissions.h"
#include "support/game_fixture.h"
#include "support/small_disk.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

/// A game whose player drives rounds of drifts.
class DrivingTest : public Testing::GameTest {
protected:
    /// A drifter's round of three kept drifts, from the garage back to it: the points that it counted towards the daily
    /// mission, which its result screen shows. What the screen showed meanwhile, every half second, is in `seen`.
    int DriveARoundOfThreeDrifts() {
        seen.clear();
        Play("play start\nwait gone SceneLoaderView\nwait probe car.driven");
        for (int drift = 0; drift < 3; ++drift) {
            Play("car place 0 -900 0\ninclude steps/key_drift.scenario\nkey Left up\nkey Up up");
            Play(fmt::format("wait text \"{}\"", Localized("Drift Kept")));
            WatchFor(3);
        }
        const int counted = GetDriver().ReadProbe("missions.drift_points").get<int>();
        EXPECT_GT(counted, 0);
        Play("key Escape\ntap Quit\nwait view GamePlayResultView");
        WatchFor(1);
        Play(fmt::format("expect ui.texts contains \"{}/5000\"\nexpect fits", counted));
        Play("tap BackToGarage\nwait probe game.state == Garage\nwait gone SceneLoaderView");
        WatchFor(2);
        return counted;
    }
    /// Whether the screen showed `key`'s words at some moment of the last round.
    bool Showed(const char* key) const { return seen.find(Localized(key)) != std::string::npos; }

    std::string seen;

private:
    void WatchFor(double seconds) {
        for (double waited = 0; waited < seconds; waited += 0.5) {
            Play("wait 0.5");
            seen += GetDriver().ReadProbe("ui.texts").dump();
        }
    }
};

class OutOfSpaceTest : public DrivingTest, public testing::WithParamInterface<Testing::Look> {
protected:
    /// Under the in-process services, which hold back a reserve of one player, 8 MiB, for their own records.
    Testing::SmallDisk disk{160 << 20, options.dataFolder / "services"};
};

TEST_P(OutOfSpaceTest, ASaveThatTheServerHasNoRoomForIsRefusedInWords) {
    if (!disk.IsMounted()) GTEST_SKIP() << Testing::SmallDisk::NotMounted;
    TakeLook(GetParam());
    Play("include steps/sign_in.scenario\nwait 1");
    std::vector<std::string> refusals;
    const UpdateUserDataAction onSaved{GlobalUI(), [&](const UpdateUserDataResult*, const BackendError* error) {
                                           refusals.push_back(error ? error->CodeName : "saved");
                                       }};
    // A phone with 40 MiB left saves, where one player is all there is.
    disk.FillUpTo(40 << 20);
    Asset<BackendUpdatePlayerDataEvent>()->Raise({.updateValue = {{"GarageLayout", "{}"}}, .action = onSaved});
    WaitUntil([&] { return refusals.size() == 1; });
    ASSERT_EQ(std::exchange(refusals, {}), (std::vector<std::string>{"saved"}));

    // Two saves, one after the other, as a screen's may be: one toast tells of both.
    disk.FillUpTo(4 << 20);
    for (const char* key : {"GarageLayout", "GarageLayout2"})
        Asset<BackendUpdatePlayerDataEvent>()->Raise(
            {.updateValue = {{key, std::string(2000, 'x')}}, .action = onSaved});
    Play(fmt::format("wait text \"{}\"\nexpect fits", Localized("Server Out Of Space")));
    WaitUntil([&] { return refusals.size() == 2; });
    EXPECT_EQ(refusals, (std::vector<std::string>{"OutOfSpace", "OutOfSpace"}));

    // With room again, the same save goes.
    disk.Empty();
    Asset<BackendUpdatePlayerDataEvent>()->Raise({.updateValue = {{"GarageLayout", "{}"}}, .action = onSaved});
    WaitUntil([&] { return refusals.size() == 3; });
    EXPECT_EQ(refusals.back(), "saved");
}

TEST_P(OutOfSpaceTest, APaintOrATuningWithNoRoomOnTheServerIsToldAndTheCarKeepsWhatTheServerHolds) {
    if (!disk.IsMounted()) GTEST_SKIP() << Testing::SmallDisk::NotMounted;
    TakeLook(GetParam());
    Play(
        "include steps/sign_in.scenario\nwait gone SceneLoaderView\nwait view HomeView\ntap Customise\nwait view "
        "CarUpgradeView");
    const auto paint = [&](const std::string& preset, const std::string& colour) {
        Play("tap \"Hub Paint\"\nwait view CarPaintView\nwait probe ui.blocked == false\ntap PaintTab\ntap " + preset);
        Play("expect garage.paint == \"" + colour + "\"\ntap Back\nwait view CarUpgradeView");
    };
    const std::string refused = Localized("Car Paint Not Saved Out Of Space");
    // Full to the last block, whatever the server holds back for records of value.
    disk.FillUpTo(0);

    // A first paint has none kept before it: the car goes back to its factory red, where it turned white.
    paint("Saffron", "FFC21A");
    Play(fmt::format("wait text \"{}\"\nexpect fits", refused));
    Play("expect garage.paint == \"B3141E\"\nwait gone ToastMessageView");

    // With room, a paint is kept; a later one that finds no room goes back to it.
    disk.Empty();
    paint("Saffron", "FFC21A");
    Play(fmt::format("wait 1\nexpect ui.texts lacks \"{}\"", refused));
    disk.FillUpTo(0);
    paint("Lagoon", "14A8B8");
    Play(fmt::format("wait text \"{}\"\nexpect garage.paint == \"FFC21A\"", refused));
    Play("wait gone ToastMessageView");

    Play("tap \"Hub Tuning\"\nwait view CarTuningView\nwait probe ui.blocked == false\ntap TireProfile\nwait 0.3");
    Play("expect garage.tyre == 26.5\ntap Plus\nexpect garage.tyre == 27\ntap Apply");
    Play(fmt::format("wait text \"{}\"\nexpect fits", Localized("Tuning Not Saved Out Of Space")));
    Play("expect garage.tyre == 26.5\nwait text \"26.50\"\nwait gone ToastMessageView");
    Play("tap DriftTuning\nwait view DriftTuningView\ntap \"Dynamic Grip On\"\ntap ApplyDrift");
    Play(fmt::format("wait text \"{}\"\nexpect fits", Localized("Tuning Not Saved Out Of Space")));

    // The next start shows what was kept.
    disk.Empty();
    Restart();
    Play(
        "wait view HomeView\nwait gone SceneLoaderView\nexpect garage.paint == \"FFC21A\"\nexpect garage.tyre == 26.5");
}

TEST_P(OutOfSpaceTest, ABodyPartOrTheUndercoverFlagWithNoRoomOnTheServerIsToldAndTheCarKeepsWhatTheServerHolds) {
    if (!disk.IsMounted()) GTEST_SKIP() << Testing::SmallDisk::NotMounted;
    TakeLook(GetParam());
    Play(
        "include steps/sign_in.scenario\nserver grant Key 300\nrestart\nwait view HomeView\nwait gone SceneLoaderView");
    const auto takeOffTheBonnet = [&] {
        Play(
            "tap Customise\nwait view CarUpgradeView\ntap \"Hub Parts\"\nwait view CarVisualCustomizationView\n"
            "wait probe ui.blocked == false\ntap Hood\nwait view CarVisualPartView\nwait probe ui.blocked == false\n"
            "tap NoPart\nwait probe ui.blocked == false\nexpect garage.part.Hood == \"none\"\ntap Back\n"
            "wait view CarVisualCustomizationView");
    };
    const auto backHome = [&] {
        Play("wait gone ToastMessageView\ntap Back\nwait view CarUpgradeView\ntap Back\nwait view HomeView");
    };
    disk.FillUpTo(0);
    takeOffTheBonnet();
    Play(fmt::format("wait text \"{}\"\nexpect fits", Localized("Car Part Not Saved Out Of Space")));
    Play("expect garage.part.Hood == \"stock\"");
    backHome();
    // With room again, the same change is kept.
    disk.Empty();
    takeOffTheBonnet();
    Play("wait 1\nexpect garage.part.Hood == \"none\"\nwait probe ui.spinner == false");
    backHome();

    // An officer of the rank that may drive undercover, in a police car of his own.
    Play(
        "play career Police\ntap Cars\ntap dawria\ntap BuyWithKey\ntap Continue\nwait view CarSelectionView\n"
        "wait probe garage.car == car-dawria");
    Asset<CareerData>()->Progression().currentRank = 10;
    Play("tap Customise\nwait view CarUpgradeView\nwait probe ui.blocked == false\nwait shown SecretPolice");
    const CarConfiguration& car = *Asset<CarConfigurationData>()->Value();
    disk.FillUpTo(0);
    Play("tap \"Police Undercover\"");
    Play(fmt::format("wait text \"{}\"\nexpect fits", Localized("Undercover Not Saved Out Of Space")));
    Play("wait probe ui.spinner == false");
    EXPECT_FALSE(car.secretPoliceEnable);
    Play("wait gone ToastMessageView");
    disk.Empty();
    Play("tap \"Police Undercover\"\nwait probe ui.spinner == false\nwait 1");
    EXPECT_TRUE(car.secretPoliceEnable);
}

TEST_P(OutOfSpaceTest, APartThatTheServerHasNoRoomToSellOrToFitIsToldAndTheCarKeepsItsEarlierOne) {
    if (!disk.IsMounted()) GTEST_SKIP() << Testing::SmallDisk::NotMounted;
    TakeLook(GetParam());
    Play(
        "include steps/sign_in.scenario\nwait gone SceneLoaderView\nwait view HomeView\ntap Customise\n"
        "wait view CarUpgradeView\ntap \"Hub Parts\"\nwait view CarVisualCustomizationView\n"
        "wait probe ui.blocked == false\ntap Spoiler\nwait view CarVisualPartView\nwait gone ProcessingView\n"
        "wait probe ui.blocked == false\ntap part-spoiler-ducktail\nwait probe ui.blocked == false");
    // Full to the last block: not even the purchase is taken.
    disk.FillUpTo(0);
    Play("tap BuyWithCoins");
    // Its words stay, where a general failure's took their place at once.
    Play(fmt::format("wait text \"{0}\"\nwait probe ui.spinner == false\nwait 0.3\nexpect ui.texts contains \"{0}\"",
                     Localized("Server Out Of Space")));
    Play("expect fits\nexpect coins == 2000\nwait shown BuyWithCoins\nwait gone ToastMessageView");

    // Room for what the player buys and for nothing else: the part is his, and the car cannot wear it yet.
    disk.Empty();
    disk.FillUpTo(4 << 20);
    Play("tap BuyWithCoins");
    Play(fmt::format("wait text \"{}\"\nexpect fits", Localized("Car Part Not Saved Out Of Space")));
    Play("wait probe coins == 1500\nwait hidden BuyWithCoins\nwait gone ToastMessageView");
    Play("tap Back\nwait view CarVisualCustomizationView\nwait probe ui.blocked == false");
    Play("expect garage.part.Spoiler == \"stock\"");
}

TEST_P(OutOfSpaceTest, ADesignThatTheServerHasNoRoomForIsToldAsTheCarGoesOnline) {
    if (!disk.IsMounted()) GTEST_SKIP() << Testing::SmallDisk::NotMounted;
    TakeLook(GetParam());
    Play("include steps/sign_in.scenario\nwait gone SceneLoaderView\nplay career Drifter\nwait view HomeView");
    // A free star on the right door, stored as the player leaves the editor.
    Play(
        "tap Customise\nwait view CarUpgradeView\ntap \"Car Decal\"\nwait view CarDecalView\n"
        "wait probe ui.blocked == false\ntap AddDecal\ntap \"Decal Category Shapes\"\ntap \"Decal Star\"\nwait 0.5\n"
        "tap PlaceDecal\nwait probe decal.layers.Right == 1\ntap Back\nwait view CarUpgradeView\n"
        "wait probe decal.unpaid == 0\nwait 1\nexpect decal.layers.Right == 1\nexpect decal.garage_cover > 0\n"
        "tap Back\nwait view HomeView");
    disk.FillUpTo(0);
    Play("include steps/quick_join.scenario");
    Play(fmt::format("wait text \"{}\"\nexpect fits", Localized("Decal Upload Out Of Space")));
}

TEST_P(OutOfSpaceTest, ADesignThatTheServerHasNoRoomToSaveIsToldAndTheCarKeepsItsEarlierOne) {
    if (!disk.IsMounted()) GTEST_SKIP() << Testing::SmallDisk::NotMounted;
    TakeLook(GetParam());
    Play("include steps/sign_in.scenario\nwait gone SceneLoaderView\nplay career Drifter\nwait view HomeView");
    // A free star on the right door, which the editor stores as the player leaves it: with no room, where it said
    // nothing of it in the player's words.
    Play(
        "tap Customise\nwait view CarUpgradeView\ntap \"Car Decal\"\nwait view CarDecalView\n"
        "wait probe ui.blocked == false\ntap AddDecal\ntap \"Decal Category Shapes\"\ntap \"Decal Star\"\nwait 0.5\n"
        "tap PlaceDecal\nwait probe decal.layers.Right == 1\nwait probe decal.garage_cover > 0");
    disk.FillUpTo(0);
    Play("tap Back\nwait view CarUpgradeView");
    Play(fmt::format("wait text \"{}\"\nexpect fits", Localized("Decal Design Not Saved Out Of Space")));
    const Ref<CarConfiguration> car = Asset<CarConfigurationData>()->Value();
    ASSERT_TRUE(car);
    EXPECT_FALSE(car->selectedDecals.HasAnyLayer()) << "the car keeps the design that the server holds";
    // The star comes off the garage car at once, where it stayed until the next start.
    Play("wait probe decal.layers == 0\nwait probe decal.garage_cover <= 0\nwait gone ToastMessageView");

    // Going online, nothing is uploaded, so the player is not told a second time of a design that his car lacks.
    Play("tap Back\nwait view HomeView\ninclude steps/quick_join.scenario");
    Play(fmt::format("wait log \"No Decal Applied so not uploading texture\"\nwait 2\nexpect ui.texts lacks \"{}\"",
                     Localized("Decal Upload Out Of Space")));
}

TEST_P(OutOfSpaceTest, ANewGuestWithNoRoomOnThePhoneForHimIsToldThatThePhoneIsFullAndSignsInOnceThereIsRoom) {
    if (!disk.IsMounted()) GTEST_SKIP() << Testing::SmallDisk::NotMounted;
    TakeLook(GetParam());
    // Room to start, but less than the services hold back for one player's records of value.
    disk.FillUpTo(4 << 20);
    Play("wait view LoginView\nwait 0.5\ntap Guest");
    Play(fmt::format("wait text \"{}\"\nwait text \"{}\"\nexpect fits", Localized("Phone Full Title"),
                     Localized("Phone Full Sign In Message")));
    for (const char* other : {"Account login failed! Please try again", "Server Out Of Space"})
        Play(fmt::format("expect ui.texts lacks \"{}\"", Localized(other)));

    // Once he has made room, the same tap signs him in.
    Play(fmt::format("tap \"{}\"\nwait gone MessageView", Localized("Okay")));
    disk.Empty();
    Play("tap Guest\nwait probe game.initialized\nwait view HomeView");
}

TEST_P(OutOfSpaceTest, ARoundsMissionProgressThatTheServerHasNoRoomForIsHeldOnThePhoneAndSentAgain) {
    if (!disk.IsMounted()) GTEST_SKIP() << Testing::SmallDisk::NotMounted;
    TakeLook(GetParam());
    Play("include steps/sign_in.scenario\nwait gone SceneLoaderView\nplay career Drifter\nwait view HomeView");
    // Less than the half MiB that the services keep for what the player buys: the round's coins are kept, its
    // missions' progress is not. The phone has room.
    disk.FillUpTo(256 << 10);
    const int coins = GetDriver().ReadProbe("coins").get<int>();
    const int counted = DriveARoundOfThreeDrifts();
    EXPECT_TRUE(Showed("Mission Progress Held Out Of Space"));
    EXPECT_FALSE(Showed("Server Out Of Space")) << "a refusal that does not say what was not kept";
    Play(fmt::format("wait probe coins > {}", coins));

    // The next start shows what the phone held, and sends it again; with room, the server keeps it.
    Restart();
    Play(fmt::format("wait view HomeView\nexpect missions.drift_points == {}", counted));
    Play("wait gone ToastMessageView");
    disk.Empty();
    Play("wait 45");
    EXPECT_THAT(Preferences::KeysStartingWith("MissionProgressHeld."), testing::IsEmpty());
    Restart();
    Play(fmt::format("wait view HomeView\nexpect missions.drift_points == {}", counted));
}

/// A small phone, the whole of the game's data folder: emptied, it has room for the services' reserve and a player.
class PhoneFullTest : public Testing::GameTest {
protected:
    Testing::SmallDisk disk{48 << 20, options.dataFolder / "phone"};
};

TEST_F(PhoneFullTest, AGameThatCannotDrawSaysThatThePhoneIsFullAndStartsOnceThereIsRoom) {
    if (!disk.IsMounted()) GTEST_SKIP() << Testing::SmallDisk::NotMounted;
    options.dataFolder = disk.Path();
    for (const uint64_t left : {uint64_t{60} << 10, uint64_t{0}}) {
        disk.FillUpTo(left);
        try {
            Play("wait 0.1");
            ADD_FAILURE() << "a phone with " << left << " bytes free started";
        } catch (const std::runtime_error& refusal) {
            EXPECT_THAT(refusal.what(), testing::StartsWith("The phone is full: free some space in ")) << left;
        }
    }
    disk.Empty();
    Play("include steps/sign_in.scenario\nwait view HomeView");
}

TEST_F(PhoneFullTest, DamagedSettingsThatAStartOnAFullPhoneMeetsAreToldAtTheFirstStartThatGoesOn) {
    if (!disk.IsMounted()) GTEST_SKIP() << Testing::SmallDisk::NotMounted;
    options.dataFolder = disk.Path();
    // The log of a second start, which writes little.
    Play("include steps/sign_in.scenario\nwait view HomeView");
    Restart();
    Play("wait view HomeView\nplay career Drifter\nwait 2\nserver cut damaged preferences");
    Stop();
    Testing::LeaveWhatThePowerCutLeft(disk.Path());
    // Room for the log to be set aside, though not for a start; and then not even for that.
    for (const std::uint64_t left : {std::uint64_t{500} << 10, std::uint64_t{60} << 10}) {
        disk.FillUpTo(left);
        EXPECT_THROW(Play("wait 0.1"), std::runtime_error) << "a full phone started";
        EXPECT_FALSE(std::filesystem::exists(disk.Path() / "preferences.db-wal.damaged"))
            << "set aside by a start that could tell nobody, with " << left << " bytes free";
        disk.Empty();
    }
    Play(fmt::format("wait text \"{}\"", Localized("Saved Progress Damaged")));
    EXPECT_TRUE(std::filesystem::exists(disk.Path() / "preferences.db-wal.damaged"));
}

/// A phone with 1 MiB left, whose services hold back their reserve for what the player buys.
class AlmostFullPhoneTest : public DrivingTest, public testing::WithParamInterface<Testing::Look> {
protected:
    AlmostFullPhoneTest() { options.dataFolder = phone.Path(); }

    /// Whether the general words for a refusal for want of room show at some moment of the next `seconds`.
    bool ToldOutOfSpaceWithin(double seconds) {
        for (double waited = 0; waited < seconds; waited += 0.25) {
            Play("wait 0.25");
            if (GetDriver().ReadProbe("ui.texts").dump().find(Localized("Server Out Of Space")) != std::string::npos)
                return true;
        }
        return false;
    }

    Testing::SmallDisk phone{160 << 20, options.dataFolder / "phone"};
};

TEST_P(AlmostFullPhoneTest, ARefusalOfWhatThePlayerDidNotDoIsNotShownAndOneOfWhatHeDidIs) {
    if (!phone.IsMounted()) GTEST_SKIP() << Testing::SmallDisk::NotMounted;
    TakeLook(GetParam());
    Play("include steps/sign_in.scenario\nwait gone SceneLoaderView\nwait view HomeView");
    phone.FillUpTo(1 << 20);

    // At the start the game sends its own telemetry, which the server has no room for; the player did nothing.
    Restart();
    Play("wait log \"Failed to send event, caching: The server is out of space\"");
    EXPECT_FALSE(ToldOutOfSpaceWithin(8)) << "a refusal of the game's own telemetry was shown to the player";
    Play("wait view HomeView");

    // What the player saves himself is still refused in words.
    Asset<BackendUpdatePlayerDataEvent>()->Raise({.updateValue = {{"GarageLayout", std::string(2000, 'x')}}});
    EXPECT_TRUE(ToldOutOfSpaceWithin(2));
    Play("expect fits");
}

TEST_P(AlmostFullPhoneTest, ARoundsMissionProgressIsKeptAsItsCoinsAre) {
    if (!phone.IsMounted()) GTEST_SKIP() << Testing::SmallDisk::NotMounted;
    TakeLook(GetParam());
    Play("include steps/sign_in.scenario\nwait gone SceneLoaderView\nplay career Drifter\nwait view HomeView");
    // The control, on a roomy phone, plays the same round (RoundsMissionProgressOnARoomyPhone).
    phone.FillUpTo(1 << 20);
    const int coins = GetDriver().ReadProbe("coins").get<int>();
    const int counted = DriveARoundOfThreeDrifts();
    Play(fmt::format("wait probe coins > {}", coins));
    phone.Empty();
    Restart();
    Play(fmt::format("wait view HomeView\nexpect missions.drift_points == {}", counted));
}

TEST_P(AlmostFullPhoneTest, AMissionsProgressThatNeitherTheServerNorThePhoneHasRoomForIsToldAndSentOnceThereIsRoom) {
    if (!phone.IsMounted()) GTEST_SKIP() << Testing::SmallDisk::NotMounted;
    TakeLook(GetParam());
    Play("include steps/sign_in.scenario\nwait gone SceneLoaderView\nplay career Drifter\nwait view HomeView");
    Play("play start\nwait gone SceneLoaderView\nwait probe car.driven");
    // Full to the last block as the drift ends.
    phone.FillUpTo(0);
    Play("car place 0 -900 0\ninclude steps/key_drift.scenario\nkey Left up\nkey Up up");
    Play(fmt::format("wait text \"{}\"\nexpect fits", Localized("Mission Progress Not Kept Out Of Space")));
    const int counted = GetDriver().ReadProbe("missions.drift_points").get<int>();
    EXPECT_GT(counted, 0);
    // Once the player has made room, the game sends it again as it plays.
    phone.Empty();
    Play(
        "wait 45\nkey Escape\ntap Quit\nwait view GamePlayResultView\ntap BackToGarage\nwait probe game.state == "
        "Garage");
    Restart();
    Play(fmt::format("wait view HomeView\nexpect missions.drift_points == {}", counted));
}

TEST_P(AlmostFullPhoneTest, RoundsMissionProgressOnARoomyPhone) {
    if (!phone.IsMounted()) GTEST_SKIP() << Testing::SmallDisk::NotMounted;
    TakeLook(GetParam());
    Play("include steps/sign_in.scenario\nwait gone SceneLoaderView\nplay career Drifter\nwait view HomeView");
    const int counted = DriveARoundOfThreeDrifts();
    Restart();
    Play(fmt::format("wait view HomeView\nexpect missions.drift_points == {}", counted));
}

TEST_P(AlmostFullPhoneTest, ASignInThatFindsThePhoneFullLeavesAPlayerWhoHasPlayedHisOwnAndSignsHimInOnceThereIsRoom) {
    if (!phone.IsMounted()) GTEST_SKIP() << Testing::SmallDisk::NotMounted;
    TakeLook(GetParam());
    Play("include steps/sign_in.scenario\nwait gone SceneLoaderView\nplay career Drifter\nwait view HomeView");
    const int coins = GetDriver().ReadProbe("coins").get<int>();
    // The control: with room, a start signs him in to his home screen.
    Restart();
    Play("wait view HomeView\nwait gone SceneLoaderView");

    // The start had room; by the time it signs him in there is none.
    Restart();
    phone.FillUpTo(0);
    Play(fmt::format("wait text \"{}\"\nwait text \"{}\"\nwait 1\nexpect fits", Localized("Phone Full Title"),
                     Localized("Phone Full Sign In Message")));
    for (const char* newPlayers : {"Login Welcome", "Play As Guest"})
        Play(fmt::format("expect ui.texts lacks \"{}\"", Localized(newPlayers)));

    // Once he has made room, he tries again and is the drifter that he was.
    phone.Empty();
    Play(fmt::format("tap \"{}\"\nwait view HomeView\nwait gone SceneLoaderView", Localized("Phone Full Try Again")));
    Play(fmt::format("expect coins == {}\nexpect career == Drifter", coins));
}

TEST_P(AlmostFullPhoneTest, TheGamesOwnRecordsOnAFullPhoneWaitForRoomWithoutAWordToThePlayer) {
    if (!phone.IsMounted()) GTEST_SKIP() << Testing::SmallDisk::NotMounted;
    TakeLook(GetParam());
    Play("include steps/sign_in.scenario\nwait gone SceneLoaderView\nwait view HomeView");
    phone.FillUpTo(0);
    // Three days on, the reminder to come back is due: shown, and marked so in the phone's notifications.
    Play("clock +73h\nwait log \"Notification shown\"\nwait log \"The notifications hold until the game closes\"");
    EXPECT_FALSE(ToldOutOfSpaceWithin(2));
    Play("expect fits");
}

/// A phone in a region where ads need consent, which is full by the time the player answers its own questions. With
/// room, the answers are kept for the next start (AdConsentTest, PermissionsTest).
class FullPhoneAnswersTest : public Testing::GameTest, public testing::WithParamInterface<Testing::Look> {
protected:
    FullPhoneAnswersTest() : m_Culture(Device::Info().cultureName) {
        options.dataFolder = phone.Path();
        TakeLook(GetParam());
        options.language = std::string(GetParam().language) + "_DE";
    }
    ~FullPhoneAnswersTest() override { Device::Info().cultureName = m_Culture; }

    Testing::SmallDisk phone{160 << 20, options.dataFolder / "phone"};

private:
    std::string m_Culture;
};

TEST_P(FullPhoneAnswersTest, AnAnswerThatThePhoneHasNoRoomToSaveHoldsForTheRunAndIsToldSo) {
    if (!phone.IsMounted()) GTEST_SKIP() << Testing::SmallDisk::NotMounted;
    Play("wait shown AdConsentSheet");
    phone.FillUpTo(0);
    Play("tap \"Ad Consent Decline\"\nwait shown AdConsentNotSavedSheet");
    Play(fmt::format("wait text \"{}\"\nexpect fits", Localized("Ad Choice Not Saved Out Of Space")));
    Play("tap \"Phone Done\"\nwait hidden AdConsentNotSavedSheet\nexpect consent.done == true");
    Play("expect consent.allowed == false");

    // A refusal for good holds for the run: it is not asked again.
    const std::string microphone = "android.permission.RECORD_AUDIO";
    Permissions::Request(microphone, {});
    Play("wait shown PermissionSheet\ntap \"Phone Never\"\nwait shown PermissionNotSavedSheet");
    Play(fmt::format("wait text \"{}\"\nexpect fits", Localized("Permission Not Saved Out Of Space")));
    Play("tap \"Phone Done\"\nwait hidden PermissionNotSavedSheet");
    Permissions::Request(microphone, {});
    Play("wait 0.5\nwait hidden PermissionSheet");

    // As told, the next start asks again.
    phone.Empty();
    Restart();
    Play("wait shown AdConsentSheet");
}

/// Saved progress whose pages the disk has damaged after the player had played.
class DamagedProgressTest : public Testing::GameTest {};

TEST_F(DamagedProgressTest, AGameThatCannotDrawNamesTheDamagedFileAndLeavesItAsItIs) {
    Play("include steps/sign_in.scenario\nwait view HomeView");
    Stop();
    const std::filesystem::path file = options.dataFolder / LocalServices::ServicesFolderName / "backend.db";
    std::string damaged = Files::Read(file).value();
    ASSERT_GT(damaged.size(), 100u);
    // The header's page size, where 1 stands for 65,536.
    const size_t sizeField = size_t{static_cast<uint8_t>(damaged[16])} << 8 | static_cast<uint8_t>(damaged[17]);
    const size_t pageBytes = sizeField == 1 ? 65536 : sizeField;
    ASSERT_GE(damaged.size(), 2 * pageBytes);
    std::fill_n(damaged.begin() + static_cast<std::ptrdiff_t>(pageBytes), pageBytes, '\xa5');
    Files::WriteAtomically(file, damaged);
    try {
        Restart();
        ADD_FAILURE() << "a damaged " << file << " was served";
    } catch (const std::runtime_error& refusal) {
        EXPECT_THAT(refusal.what(), testing::HasSubstr(file.string() + " is damaged"));
    }
    EXPECT_EQ(Files::Read(file), damaged);
    EXPECT_THAT(Files::Read(options.dataFolder / "velkor.log").value_or(""),
                testing::HasSubstr("The saved progress in " + file.string() + " is damaged"));
}

INSTANTIATE_TEST_SUITE_P(Looks, AlmostFullPhoneTest,
                         testing::Values(Testing::Look{1280, 720, "en"}, Testing::Look{2400, 1080, "ar"}),
                         [](const auto& info) {
                             return fmt::format("{}_{}x{}", info.param.language, info.param.width, info.param.height);
                         });

INSTANTIATE_TEST_SUITE_P(Looks, FullPhoneAnswersTest,
                         testing::Values(Testing::Look{1280, 720, "en"}, Testing::Look{2400, 1080, "ar"}),
                         [](const auto& info) {
                             return fmt::format("{}_{}x{}", info.param.language, info.param.width, info.param.height);
                         });

INSTANTIATE_TEST_SUITE_P(Looks, OutOfSpaceTest,
                         testing::Values(Testing::Look{1280, 720, "en"}, Testing::Look{2400, 1080, "ar"}),
                         [](const auto& info) {
                             return fmt::format("{}_{}x{}", info.param.language, info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace NORV::Velkor
