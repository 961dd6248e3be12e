/*
 * Plays the garage against the local server and checks that what is bought, fitted, tuned or
 * rented ends up the same in the game, on the car and in the player's stored data. Requests go out
 * as events with a callback, and Ask turns the callback into a value that the test can check.
 * Return restarts the game, so what is read after it has come from the server and not from memory.
 * Several tests stop the server or spoil its data in between, to see that the game keeps its last
 * good state.
 */
#include "camera_character/data/character_configuration.h"
#include "car/garage/data/car_functions.h"
#include "car/garage/data/car_saved_data.h"
#include "car/garage/garage_fixture.h"
#include "car/garage/presentation/car_lod_parts.h"
#include "core/data/car_spawn_point_controller.h"
#include "core/data/game_state.h"
#include "core/data/player_config.h"
#include "core/data/scriptable_timer.h"
#include "economy/data/economy_events.h"
#include "local_services/backend/player.h"
#include "platform/base/text.h"
#include "platform/scene/scene.h"
#include "social/data/chat_events.h"
#include "ui/data/ui_events.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using enum CarVisualPartType;

class GarageManagers : public GarageTest {
protected:
    static Ref<CarConfiguration> Car(const std::string& carId) { return Asset<CarContainer>()->GetCar(carId); }

    // Loads the data for that place first and then buys, in the order a screen would. The result
    // is false for a refused purchase, and also for one that was paid for but could not be saved
    // as fitted.
    bool BuyPart(CarVisualPartType type, const std::string& itemId) {
        Ask([&](Action<bool> done) {
            Asset<GetCarVisualPartDataEvent>()->Raise({type, {ApplicationOwner(), [done] { done(true); }}});
        });
        return Ask([&](Action<bool> done) {
            Asset<PurchaseCarVisualPartEvent>()->Raise(
                {itemId, CurrencyType::Coin, type, {ApplicationOwner(), [done](bool isBought, const std::string&) {
                                                        done(isBought);
                                                    }}});
        });
    }

    EngineUpgradedEventEventArg Upgrade(const EngineUpgradeRequestEventArg& request) {
        // Starts listening before the request is raised, so an answer that comes at once is not
        // missed.
        const Heard answers(*Asset<EngineUpgradedScriptableEvent>());
        Asset<EngineUpgradeRequestScriptableEvent>()->Raise(request);
        WaitUntil([&] { return !answers.empty(); });
        Settle();
        return answers.front();
    }

    // Fetches the plates, buys or applies one, and then has the applied plate put on the car,
    // which is a step of its own. To take a plate off, pass an empty id and true.
    bool ApplyPlate(const std::string& plateId, bool remove = false) {
        const Asset<LicensePlateContainer> plates;
        EXPECT_TRUE(Ask([&](Action<bool> done) { plates->fetchLicensePlates(done); }));
        const bool isApplied = Ask([&](Action<bool> done) {
            plates->purchaseOrApplyLicensePlate({plateId, CurrencyType::Key, remove, done});
        });
        plates->generateAppliedLicensePlateToCar();
        Settle();
        return isApplied;
    }

    static std::vector<float> PlateShown() {
        const auto plate = Shown().GetComponentInChildren<LicensePlateVisualController>();
        // A car without a plate gives an empty list, so callers need not tell a missing plate from
        // a blank one.
        return plate ? plate->LicensePlateCharacters() : std::vector<float>{};
    }
};

// Goes through the whole roster, so a car added to the catalogue with an incomplete entry fails
// here under its own id.
TEST_F(GarageManagers, EveryCarHasItsCatalogueFigures) {
    Enter();
    for (const Ref<CarConfiguration>& car : Asset<CarContainer>()->CarConfigurations()) {
        EXPECT_TRUE(Asset<CarContainer>()->GetManufacturerIcon(car->realCarManufacturer)) << car->carId;
        EXPECT_FALSE(car->fakeCarName.empty()) << car->carId;
        EXPECT_EQ(car->purchasePrices.size(), 2) << car->carId;
        // The ratios and the gear count are separate figures in the catalogue and have to agree.
        EXPECT_EQ(car->gearRatios.size(), car->defaultGearCount) << car->carId;
        EXPECT_EQ(car->defaultBrakeTorque, car->defaultTuneSettings.brakeTorque) << car->carId;
        // A new player owns car-nasma and no other.
        EXPECT_EQ(car->isCarPurchased, car->carId == "car-nasma");
    }
    EXPECT_EQ(Car("car-shihab")->rarity, ItemRarity::Mythic);
}

TEST_F(GarageManagers, ACarBoughtWithCoinsWaitsAndIsNotSelected) {
    Enter({"Coin 10000"});
    const Heard spinner(*Asset(Events::Processing));
    // From 10000 coins 2000 are left, so the car costs 8000. Waiting for the balance makes sure
    // that the purchase has gone through before the spinner is checked.
    Play("garage show car-turath\ngarage buy car-turath Coin\nwait probe coins == 2000\nwait 0.3");
    EXPECT_EQ(spinner, (std::vector{true, false}));
    EXPECT_EQ(Selected().carId, "car-nasma");

    Return();
    // The car is paid for but still on its way, so showing it does not select it, even after a
    // restart.
    Play("garage show car-turath\nexpect garage.selected == car-nasma");
    EXPECT_TRUE(Asset<ScriptableTimerManager>()->HasTimer("car-turath"));
    // Three minutes are enough for the delivery to end, and the car can be selected after the next
    // start.
    Play("clock +3m");
    Return();
    Play("garage show car-turath\nexpect garage.selected == car-turath");
}

TEST_F(GarageManagers, ADuplicateAnswerMarksTheCarThatWasAskedFor) {
    Enter();
    // The grant reaches the server alone, so the game still offers car-turath and the server
    // answers that it is already owned. The request for car-layl goes out before that answer is
    // back, and the answer must not be credited to it.
    Play("server grant car-turath 1\ngarage buy car-turath Key\ngarage buy car-layl Key\nwait 0.3");
    EXPECT_TRUE(Car("car-turath")->isCarPurchased);
    EXPECT_FALSE(Car("car-layl")->isCarPurchased);
    ExpectInStepWithServer();
}

TEST_F(GarageManagers, PartsTintAndTuneAreKeptForEachCar) {
    // A second car is needed to show that fittings belong to one car and do not follow the player
    // to the next.
    Enter({"car-saham 1"});
    Play("garage show car-saham");
    EXPECT_TRUE(BuyPart(Spoiler, "part-spoiler-ducktail"));
    EXPECT_TRUE(BuyPart(Rim, "rim-star"));
    Asset<WindshieldPaintUpdatedScriptableEvent>()->Raise({{Colors::Blue}});
    // The colour and the news that the windshield has changed are two events; the colour has to be
    // in place when the second one asks for the save.
    Asset<PaintUpdatedEvent>()->Raise({.windshieldPaintUpdated = true});
    // Written straight into the configuration, as a slider would leave it, and then saved by the
    // call below.
    Selected().customizedTuneSettings.camber = 5;
    std::string message;
    Ask([&](Action<bool> done) {
        Asset<BackendCharacterData>()->carTuneSettingsUpdated(
            true, {ApplicationOwner(), [&, done](bool isSaved, const std::string& text) {
                       message = text;
                       done(isSaved);
                   }});
    });
    EXPECT_EQ(message, "TUNING APPLIED SUCCESSFULLY!");
    ExpectInStepWithServer();

    // From here on the values come from the stored record, so one that was never saved would be
    // missing.
    Return();
    EXPECT_EQ(Selected().carId, "car-saham");
    EXPECT_TRUE(Contains(PartShown(Spoiler), "part-spoiler-ducktail"));
    EXPECT_TRUE(Contains(PartShown(Rim), "rim-star"));
    EXPECT_EQ(Selected().windShieldPaint.mainPaintColor, Colors::Blue);
    EXPECT_EQ(Selected().customizedTuneSettings.camber, 5);
    EXPECT_EQ(Asset(CarPreferences::CarTuningCounter)->Value(), 1);

    Play("garage show car-nasma");
    // The camber of 5 stays with car-saham; this car was never tuned.
    EXPECT_EQ(Selected().customizedTuneSettings.camber, 0);
    EXPECT_TRUE(Contains(PartShown(Rim), "rim-twin"));
    EXPECT_FALSE(BuyPart(Rim, "rim-star")) << "rims are shared";
    EXPECT_TRUE(BuyPart(Spoiler, "part-spoiler-ducktail")) << "other parts are not";
}

TEST_F(GarageManagers, APaidPartIsOwnedEvenWhenFittingItCannotBeSaved) {
    Enter();
    // No character with this id exists on the server, so the payment goes through and the save of
    // the fitted part that follows it fails.
    Selected().characterId = "nobody's";
    EXPECT_FALSE(BuyPart(Hood, "part-hood-vented"));
    EXPECT_TRUE(Selected().GetVisualPartByItemId("part-hood-vented")->isPartPurchased);
    // The game must not show as fitted what the server has not stored.
    EXPECT_TRUE(Selected().selectedVisualPartItems.empty());
    ExpectInStepWithServer();
}

TEST_F(GarageManagers, PartDataAnswersOnceThoughAnItemIsUnknownOrTheServerIsDown) {
    Enter();
    // An id that the catalogue does not know must not hold up the answer for the other hoods.
    Selected().visualUpgradeParts[Hood].front()->partItemId = "withdrawn";
    int answers = 0;
    const auto request = [&] {
        Asset<GetCarVisualPartDataEvent>()->Raise({Hood, {ApplicationOwner(), [&] { ++answers; }}});
        Settle();
    };
    Play("server down");
    request();
    // The request is answered even with the server down, but the data stays marked as not loaded,
    // so asking again later can still succeed.
    EXPECT_FALSE(Selected().isVisualPartDataLoaded);
    Play("server up");
    request();
    EXPECT_TRUE(Selected().isVisualPartDataLoaded);
    // One answer for each request: none would leave a screen waiting, and two would run its
    // callback again.
    EXPECT_EQ(answers, 2);
}

TEST_F(GarageManagers, AFailedPaintSaveLeavesTheRecordAsItWas) {
    Enter();
    Play("server down\ngarage paint 00FF00\nwait log \"paint was not saved\"");
    // The colour was shown on the car before the save failed, so the record is checked apart from
    // the looks.
    EXPECT_FALSE(Asset<BackendCharacterData>()->Value().at(Selected().characterId).bodyPaint);
    // With none kept, the car wears its factory paint again.
    Play("expect garage.paint == B3141E");
}

TEST_F(GarageManagers, BrokenSavedDataLeavesTheCarWithItsDefaults) {
    Enter();
    const std::string characterId = Selected().characterId;
    // Writes past the game into the server's store: a paint that is cut short, a hood that no
    // longer exists and a rim that does.
    OnServer([&](LocalServices::Player& player) {
        player.SetCharacterData(characterId, CarDataKeys::BodyPaint, "[1");
        player.SetCharacterData(characterId, CarDataKeys::SelectedVisualUpgrades,
                                R"({"Hood": "gone", "Rim": "rim-mesh"})");
    });
    Return();
    Play("expect garage.paint == B3141E");
    // The unknown hood falls back to the stock one, and the sound rim next to it is still fitted.
    EXPECT_TRUE(Contains(PartShown(Hood), "plain"));
    EXPECT_TRUE(Contains(PartShown(Rim), "rim-mesh"));
}

TEST_F(GarageManagers, ALevelUpUnlocksEveryCarAmongItsRewards) {
    Enter();
    LevelUpdateArg levelUp;
    // Two cars in one level-up, so that stopping after the first reward would show.
    for (const char* carId : {"car-layl", "car-rimal"})
        levelUp.rewards.emplace_back(CatalogItem{.Id = carId, .ContentType = "Car"}, std::vector<Inventory>{});
    Asset<LevelUpdateScriptableEvent>()->Raise(levelUp);
    EXPECT_TRUE(Car("car-layl")->isCarPurchased && Car("car-rimal")->isCarPurchased);
}

TEST_F(GarageManagers, AnEngineUpgradeServesItsSegmentAndIsAnnounced) {
    // Sets the level from which upgrades are announced to 1, so the very first upgrade is posted
    // to the channel.
    Enter({}, ParseJson(R"({"RemoteSettings": {"gameSettings": {"minEngineLevelToStream": 1}}})"));
    UserCarEngineConfig& engines = Asset<UserCarEnginesData>()->Value();
    // Leaves the sedan out of the counters, so the upgrade has to add the entry and not just raise
    // one.
    engines.maxEngineCounters = {{"SUV", 0}};
    const Heard posts(*Asset<SendChannelMessageScriptableEvent>());

    EXPECT_EQ(Upgrade({Selected().carSegment}).upgradedCarEngine->engineLevel, 1);
    Play("expect engine_tokens == 8");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.front().channelName, "Global");
    EXPECT_EQ(Selected().currentEngineLevel, 1);
    // A segment without engines gets an answer with no engine in it, and the caller is not left
    // waiting.
    EXPECT_FALSE(Upgrade({Asset(CarSegments::None).Get()}).upgradedCarEngine);

    Return();
    const UserCarEngineConfig& stored = Asset<UserCarEnginesData>()->Value();
    // The engine belongs to the segment: car-layl is of the same one and gains from the upgrade,
    // while car-kathib is of another and stays at 0.
    EXPECT_EQ(stored.CurrentEngine(Car("car-layl")->carSegment)->engineLevel, 1);
    EXPECT_EQ(stored.CurrentEngine(Car("car-kathib")->carSegment)->engineLevel, 0);
    EXPECT_EQ(stored.maxEngineCounters.at("Sedan"), 1);
}

TEST_F(GarageManagers, SpentFailStacksAreGoneAndLevelTenShowsItsEngine) {
    SignIn();
    // Swaps the starting engine for one of level 9, so a single upgrade reaches level ten. This is
    // done before the restart that loads the inventory.
    OnServer([](LocalServices::Player& player) { player.RemoveItem(*player.FindItem("engine-sedan-0")); });
    Play("server grant engine-sedan-9 1\nserver grant engine-failed-stack 50\nserver grant EngineToken 40");
    Return();
    EXPECT_TRUE(Contains(PartShown(Engine), "engine-tuned"));
    EXPECT_TRUE(Contains(PartShown(Hood), "plain"));

    EXPECT_TRUE(Upgrade({.carSegment = Selected().carSegment, .failedStackEnabled = true}).isUpgradeSuccess);
    // Fifty stacks were granted and spent on the attempt, and the game's own count has to drop
    // with the server's.
    EXPECT_EQ(Asset<PlayerConfigScriptableData>()->Value().failStacks, 0);
    EXPECT_TRUE(Contains(PartShown(Engine), "engine-blown"));
    // At level ten the hood comes off so that the engine can be seen.
    EXPECT_EQ(PartShown(Hood), "Cars/Empty");

    Asset(Events::HideVxEngine)->Raise(true);
    Return();
    // Hiding the engine brings the hood back and lasts over a restart, but changes the looks
    // alone: the level below is still 10.
    EXPECT_TRUE(Contains(PartShown(Hood), "plain"));
    EXPECT_EQ(Selected().currentEngineLevel, 10);
}

TEST_F(GarageManagers, TheRentalLadderEndsInTheDaysCarWhichGoesBackInTime) {
    Enter();
    const Asset<CarRentalConfigData> rentals;
    // Owns the callbacks of the rental requests, so it has to outlive the waits below.
    Owner asker;
    const auto ask = [&](int stage, Action<bool> done) {
        rentals->requestToUpdateStage(stage, {&asker, [done](bool isDone, const std::string&) { done(isDone); }});
    };
    // The ladder has no fixed length here; it ends at the first stage that does not exist.
    for (int stage = 0; rentals->GetCarRentStage(stage); ++stage) {
        EXPECT_TRUE(Ask([&](Action<bool> done) {
            // An ad stage needs an ad ready before it is asked for, and the ad has to be watched
            // while the request is open, as the answer comes after it. Both happen before Ask
            // starts to wait.
            if (rentals->GetCarRentStage(stage)->requiresAd) Play("wait probe ads.rewarded_ready == true");
            ask(stage, done);
            if (rentals->GetCarRentStage(stage)->requiresAd) Play("include steps/watch_ad.scenario");
        })) << stage;
    }
    // A stage that has been passed cannot be claimed again.
    EXPECT_FALSE(Ask([&](Action<bool> done) { ask(1, done); }));
    // It is a Sunday.
    Play("garage show car-turath\nexpect garage.selected == car-turath");
    // The car can be selected while it is rented, but that does not make it bought.
    EXPECT_FALSE(rentals->CheckIfCarIsAlreadyPurchased());

    // An hour more than a day, so the rental has run out while the game was still open.
    Play("clock +25h\nwait 2");
    Asset<GameStateScriptableEvent>()->Raise(GameState::Garage);
    // The rented car is still there after 0.9 seconds and the player's own is back by 1.3, so the
    // change comes shortly after entering the garage and not at once.
    Play("wait 0.9\nexpect garage.car == car-turath\nwait 0.4\nexpect garage.car == car-nasma");
    EXPECT_FALSE(Car("car-turath")->isCarPurchased);

    // Selects the expired car by hand, as a stored choice from the day before would, and the next
    // start has to fall back to an owned one.
    SelectCar("car-turath");
    Return();
    EXPECT_EQ(Selected().carId, "car-nasma");
    EXPECT_EQ(Asset(CarPreferences::SelectedCarIndex)->Value(), 0);
    EXPECT_TRUE(Asset<CarRentalConfigData>()->GetAvailableRentalCars().contains("car-turath"));
    // The ladder starts again from its first stage, and the car above is on offer once more.
    EXPECT_EQ(Asset<CarRentalConfigData>()->Value().playerCarRentalProgress.currentStage, 0);
}

TEST_F(GarageManagers, APlateShowsItsCharactersReplacesAnotherAndComesOff) {
    Enter();
    // With no plate on the car there is nothing to take off, so the request fails.
    EXPECT_FALSE(ApplyPlate("", true));
    EXPECT_TRUE(ApplyPlate("plate-sa-free"));
    EXPECT_EQ(PlateShown(), (std::vector<float>{1, 4, 2, 5, 36, 31, 21}));

    EXPECT_TRUE(ApplyPlate("plate-sa-arabic"));
    // A car carries one plate, so applying the second has to release the first, and the server
    // must agree.
    EXPECT_EQ(Asset<LicensePlateContainer>()->Value().at("plate-sa-free")->appliedCarFriendlyId, "");
    ExpectInStepWithServer();
    Return();
    EXPECT_EQ(PlateShown(), (std::vector<float>{57, 53, 52, 51, 36, 85, 67}));

    EXPECT_TRUE(ApplyPlate("", true));
    EXPECT_TRUE(PlateShown().empty());
}

// The car is asked for and its place destroyed with no frame in between, so the load is sure to
// end with nowhere to put it.
TEST_F(GarageManagers, ACarThatLoadsOnceTheShowroomHasGoneIsLeftUnplaced) {
    Enter();
    // A game that goes back into play by itself can leave the showroom while the car that it shows is still loading.
    Asset(Events::CarSelectionRequest)->Raise("car-turath");
    Scenes::FindFirst<CarSpawnPointController>()->Object().DestroyNow();
    // The car's load then ends without a fault, as the wait would fail on one.
    Play("wait 1");
}

TEST_F(GarageManagers, ABoughtCharacterIsWornUntilThePoliceOutfitTakesOver) {
    Enter({"Key 5000"});
    // Looked up afresh at each call, as a restart or a change of career can replace the
    // configuration.
    const auto worn = [] { return Asset<SelectedCharacterData>()->Value().characterConfiguration; };
    const auto buy = [&](const char* itemId) {
        return Ask([&](Action<bool> done) {
            Asset<CharacterPurchaseRequestEvent>()->Raise({itemId, CurrencyType::Key, done});
        });
    };
    // An unknown item is refused and does not leave the request unanswered.
    EXPECT_FALSE(buy("nobody"));
    EXPECT_TRUE(buy("character-street"));
    EXPECT_EQ(worn()->characterId, "character-street");
    ExpectInStepWithServer();

    Return();
    EXPECT_EQ(worn()->characterId, "character-street");
    EXPECT_TRUE(worn()->isPurchased && worn()->isEquipped);
    ChooseCareer(CareerType::Police);
    // Joining the police changes what is worn without a purchase, and the outfit comes from a
    // separate set.
    EXPECT_EQ(worn(), Asset<CharacterContainer>()->policeConfigurations.begin()->second);
}

TEST_F(GarageManagers, TheCharacterStrollsOffForTheCarScreensAndComesBack) {
    // The event carries just a type id, so empty types with the views' names are enough to
    // announce them.
    struct CarSelectionView {};
    struct HomeView {};
    Enter();
    const auto distance = [] {
        return Distance(Asset<PlayerActorData>()->Value().garageCharacter->Position(),
                        Scenes::FindObject("BesideCar")->Position());
    };
    // The character has to be standing beside the car first, or the walk away would prove nothing.
    WaitUntil([&] { return distance() < 0.4f; });
    Asset<UIViewShownEvent>()->Raise(TypeId::Of<CarSelectionView>());
    // Ten times the distance that counts as being there, so a small shift on the spot cannot pass
    // for leaving.
    WaitUntil([&] { return distance() > 4; });
    Asset<UIViewShownEvent>()->Raise(TypeId::Of<HomeView>());
    WaitUntil([&] { return distance() < 0.4f; });
}

}  // namespace
}  // namespace NORV::Testing
