/*
 * Plays the garage's screens through scripted taps against the local back-end: buying, renting and
 * claiming cars, fitting plates, the police career and the cameras. A test enters the game,
 * optionally with grants and title data, and lands on the home screen. Scripts then switch the
 * server off and on or move the clock, while probes read which car, plate, balance or camera the
 * game holds. Failed requests have to end in a passing message with the input free again, and
 * several of the successful paths finish by comparing the phone with the server.
 */
#include <gmock/gmock.h>

#include "backend/data/cloud_function.h"
#include "car/garage/data/car_rental.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/career/data/career_functions.h"
#include "local_services/backend/player.h"
#include "platform/canvas/canvas_walk.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "support/frames.h"
#include "support/progression_fixture.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/garage/car_details.h"
#include "ui/screens/garage/car_rent_stages.h"
#include "ui/screens/garage/car_rent_view.h"
#include "ui/screens/garage/car_selection_purchase_button.h"
#include "ui/screens/garage/garage_camera_manager.h"
#include "ui/screens/garage/garage_views.h"
#include "ui/shell/global_ui_manager.h"
#include "ui/shell/message_views.h"

namespace NORV::Velkor {
// These two are used here only as the argument of TypeId::Of, so a declaration is enough. It has
// to stand in this namespace, or the names would denote other types.
class CarDecalView;
class RewardView;
}  // namespace NORV::Velkor

namespace NORV::Testing {
namespace {

using namespace Velkor;

// The tests call Enter themselves, because what the account holds and what the title data says
// differ from test to test. A look, where one is taken, is set before Enter, so that the game
// comes up in that size and language.
class GarageScreensTest : public ProgressionTest {
protected:
    /// Ends on the home screen. The day's rental car is the Turath.
    void Enter(const std::string& serverLines = {}, const Json& titleData = Json::object()) {
        SignIn(titleData);
        // The lines change the account on the server behind the running game; the restart makes
        // the game load it again.
        if (!serverLines.empty()) Play(serverLines + "\nrestart");
        Play("wait view HomeView\nwait gone SceneLoaderView");
    }

    // The order matters: the message comes, the spinner goes, the input is freed, and the message
    // leaves by itself. Waiting for it to leave also keeps a second call from being satisfied by
    // the first refusal's message.
    void ExpectRefusalMessage() {
        Play(R"(wait view ToastMessageView
                wait gone ProcessingView
                wait probe ui.blocked == false
                wait gone ToastMessageView)");
    }
};

// Worked in doubles, 1 - 700.0 / 1000 comes out slightly above 0.3, and its ceiling in percent
// would be 31 instead of 30. A true fraction does round up: 999 of 1000 is 0.1 percent off and
// gives 1.
TEST(CarPriceTest, TheDiscountIsTheExactCeiling) {
    // The edges: a price at or above the base gives 0, a base of zero gives 0 rather than a
    // division by it, and a base of two thousand million would overflow a 32-bit int if multiplied
    // by 100.
    const std::array<int, 3> cases[] = {{750, 1000, 25}, {700, 1000, 30}, {850, 1000, 15}, {999, 1000, 1},
                                        {1000, 1000, 0}, {1200, 1000, 0}, {5, 0, 0},       {0, 2'000'000'000, 100}};
    for (const auto& [price, basePrice, percentage] : cases) {
        EXPECT_EQ(DiscountPercentage(price, basePrice), percentage) << price << " of " << basePrice;
    }
}

TEST_F(GarageScreensTest, OneKeyShortLeadsToTheStoreAndPutsTheOwnCarBack) {
    // A new account holds 60 keys, so the grant makes 749. The refused purchase has to leave that
    // number as it is and bring the player's own car back on display.
    Enter("server grant Key 689");
    Play(R"(tap Cars
            tap saham
            tap BuyWithKey
            wait text "Oops"
            wait probe garage.car == car-nasma
            expect keys == 749)");
    // Set up after the refusal and before the tap, so it hears just the views that the tap opens.
    // The store has to open exactly once.
    Heard<TypeId> shown(*Asset<UIViewShownEvent>());
    Play("tap Okay\nwait 0.1");
    EXPECT_EQ(std::ranges::count(shown, "ShopView", &TypeId::Name), 1);
}

TEST_F(GarageScreensTest, APurchaseOrClaimThatFailsEndsInAMessage) {
    Enter("server grant Key 100");
    Play("tap Cars\ntap turath\nserver down\ntap BuyWithKey");
    ExpectRefusalMessage();

    Play("server up");
    // Taken on the server alone: the phone still counts 160 keys and sends the purchase, and it is
    // the back-end, holding 60, that refuses.
    OnServer([](LocalServices::Player& player) { player.Take(Constant::KeyItemId, 100); });
    Play("tap BuyWithKey");
    ExpectRefusalMessage();
    // Refused for too few keys, the phone reads its balances afresh and shows what the back-end holds.
    Play("wait probe keys == 60\nexpect garage.selected == car-nasma");

    // A claim fails here in several ways: the ad is skipped, then the ad is watched but the server
    // is down, and last the request itself goes nowhere.
    Play("tap Rent\nwait probe ads.rewarded_ready == true\ntap Stage1\ninclude steps/skip_ad.scenario");
    ExpectRefusalMessage();
    Play("wait probe ads.rewarded_ready == true\nserver down\ntap Stage1\ninclude steps/watch_ad.scenario");
    ExpectRefusalMessage();
    // With its listeners cleared, the event has nobody to carry out the request; the claim must
    // still end in a message and not wait for ever.
    Asset<CarRentalConfigData>()->requestToUpdateStage.Clear();
    Play("tap Stage1");
    ExpectRefusalMessage();
    // None of the failed claims may have marked the stage as done.
    Play("wait hidden Stage1/Done");
}

TEST_F(GarageScreensTest, AStageWhoseScreenGoesBeforeItsAnswerTakesItsSpinnerAlong) {
    Enter();
    Play("tap Rent\nwait probe ads.rewarded_ready == true\ntap Stage1\nwait shown HouseAd");
    // As when play, started meanwhile, takes the garage's screens away while the ad plays.
    const Ref<CarRentView> rent = ViewManagerOf(ViewLayer::Main)->GetView<CarRentView>();
    ASSERT_TRUE(rent);
    // Destroyed at once, not hidden, while the ad still runs. The reward is then earned with no
    // rent view left to receive it, and the spinner and the input block must go all the same.
    rent->Object().DestroyNow();
    Play(R"(wait text "Ad Reward Earned"
            tap AdClose
            wait gone HouseAd
            wait gone ProcessingView
            expect ui.blocked == false)");
}

// Arabic says "500 عملة" and "رمزا محرك", not "500 عملات" and "2 رموز محرك".
TEST_F(GarageScreensTest, ARentalStageCountsItsRewardAsTheLanguageDoes) {
    TakeLook({1280, 720, "ar"});
    Enter();
    Play("tap Rent\nwait view CarRentView\nwait 0.5");
    const Ref<CarRentView> rent = ViewManagerOf(ViewLayer::Main)->GetView<CarRentView>();
    ASSERT_TRUE(rent);
    const auto reward = [&](const char* stage) {
        // A stage that is not found gives an empty text, so the comparison fails with a message
        // instead of reading through null.
        const Ref<SceneObject> item = rent->Object().FindDescendant(stage);
        return item ? item->GetComponent<CarRentStageItem>()->rewardText->GetText() : std::string();
    };
    // The no-break space keeps the number and its unit on one line.
    EXPECT_EQ(reward("Stage2"), "500\u00A0عملة");
    // The dual form itself says two, so no digit stands before it.
    EXPECT_EQ(reward("Stage4"), "رمزا محرك");
}

class RentalToastTest : public GarageScreensTest, public testing::WithParamInterface<Look> {};

// The toast of a stage's ad left early comes while the stages show: once the spinner has gone it is drawn over none of
// the stages' numbers and cards, nor over the clock of the offer.
TEST_P(RentalToastTest, TheAdClosedToastLeavesTheStagesAndTheClockClear) {
    TakeLook(GetParam());
    Enter();
    // The spinner of the ad's answer fades out first.
    Play(R"(tap Rent
            wait probe ads.rewarded_ready == true
            tap Stage1
            include steps/skip_ad.scenario
            wait gone ProcessingView
            wait 0.25)");
    const Ref<CarRentView> rent = ViewManagerOf(ViewLayer::Main)->GetView<CarRentView>();
    ASSERT_TRUE(rent);
    std::vector<Ref<SceneObject>> shown{rent->timerText->Object().Parent()};
    // A stage that is not found leaves a null entry here, which the check in the loop passes over.
    for (int stage = 1; stage <= 6; ++stage)
        shown.push_back(rent->Object().FindDescendant(fmt::format("Stage{}", stage)));
    std::vector<PlacedGraphic> graphics;
    std::set<std::string> covered;
    int framesWithToast = 0;
    // Looks at frame after frame, since an overlap could last only for a part of the toast's stay.
    for (int frame = 1; frame <= 60; ++frame) {
        RunFrames();
        const Ref<ToastMessageView> toast = GlobalUI()->GetView<ToastMessageView>();
        if (!toast || !toast->IsOpen()) continue;
        CanvasWalk::Collect(graphics);
        // A graphic that is fully transparent neither covers nor is covered.
        const auto drawn = [](const PlacedGraphic& placed) { return placed.state.alpha > 0; };
        const auto self = std::ranges::find_if(graphics, [&](const PlacedGraphic& placed) {
            return placed.graphic == toast->messageBackground.Get() && drawn(placed);
        });
        // The view can be open before its background is drawn; such a frame says nothing and is
        // not counted.
        if (self == graphics.end()) continue;
        ++framesWithToast;
        for (const PlacedGraphic& placed : graphics) {
            if (!drawn(placed)) continue;
            for (const Ref<SceneObject>& part : shown) {
                // Counts a graphic that belongs to one of the parts and whose box on the screen
                // meets the toast's. The set keeps each path once, however many frames it is
                // covered in.
                if (part && placed.graphic->Object().IsChildOf(part) &&
                    placed.ScreenRect().Overlaps(self->ScreenRect()))
                    covered.insert(placed.graphic->Object().Path());
            }
        }
    }
    // Without this, a toast that never came would leave the set empty and the test would pass.
    EXPECT_GT(framesWithToast, 0) << "the toast came";
    EXPECT_EQ(GlobalUI()->GetView<ToastMessageView>()->messageText->GetText(), Localized("Ad Closed Early"));
    EXPECT_THAT(covered, testing::IsEmpty()) << "drawn under the toast";
}

INSTANTIATE_TEST_SUITE_P(Sizes, RentalToastTest,
                         testing::Values(Look{1280, 720, "en"}, Look{1280, 720, "ar"}, Look{2400, 1080, "en"},
                                         Look{2400, 1080, "ar"}, Look{1440, 1080, "en"}, Look{1440, 1080, "ar"}));

// A car bought with coins arrives only after a while. Until then it shows a timer, offers no
// customising and does not become the selected car.
TEST_F(GarageScreensTest, ACarBoughtWithCoinsIsDrivenOnlyOnceItHasArrived) {
    Enter("server grant Coin 8000");
    Play(R"(tap Cars
            tap turath
            tap BuyWithCoin
            wait shown NewCar
            tap Continue
            wait shown UnlockTimer
            tap Back
            wait view HomeView
            wait 4)");
    // The showcase's own delay has run out meanwhile, and must not have brought the list back.
    EXPECT_FALSE(ViewManagerOf(ViewLayer::Main)->IsShowing<CarSelectionView>());

    // The car on display and the selected one are separate: the turath is looked at while the
    // nasma stays selected. Once the wait has outlasted the timer, going back from the list
    // selects the turath.
    Play(R"(tap Cars
            tap turath
            wait probe garage.car == car-turath
            wait hidden Customise
            expect garage.selected == car-nasma
            wait 100
            wait hidden UnlockTimer
            wait shown Customise
            tap Back
            wait probe garage.selected == car-turath)");
    ExpectInStepWithServer();
}

TEST_F(GarageScreensTest, TheListFollowsACareerChosenAfterItWasFirstShown) {
    Enter("server grant Key 300");
    // The list is opened once before any career is chosen, so that it has a state which could go
    // stale. At this point the police car shows a notice and no price in keys.
    Play(R"(tap Cars
            tap Filter
            tap "Garage Career Police"
            tap Close
            tap dawria
            wait shown CareerNotice
            wait hidden BuyWithKey
            tap Back
            wait view HomeView)");
    // Asserted, because the rest of the test needs the career.
    ASSERT_TRUE(ChooseCareer(CareerType::Police).isSuccess);
    Play(R"(tap Cars
            tap dawria
            wait hidden CareerNotice
            wait hidden Customise
            tap BuyWithKey
            tap Continue
            tap Customise
            wait view CarUpgradeView
            wait hidden SecretPolice
            tap "Hub Paint"
            wait text "Secret Police Member"
            tap Back
            wait view CarSelectionView)");

    // The rank is set straight on the phone's data instead of being earned through play.
    Asset<CareerData>()->Progression().currentRank = 10;
    Play("tap Customise\nserver down\ntap \"Police Undercover\"");
    ExpectRefusalMessage();
    // A refused change must leave the flag off. The reference stays bound to the same
    // configuration and is read again once the server is back.
    const CarConfiguration& car = *Asset<CarConfigurationData>()->Value();
    EXPECT_FALSE(car.secretPoliceEnable);
    Play("server up\ntap \"Police Undercover\"\nwait 1\ntap \"Police Undercover\"\nwait 1");
    EXPECT_TRUE(car.secretPoliceEnable);
}

TEST_F(GarageScreensTest, ARentedCarShowsItsWholeHoursAndIsThenSoldAtTheShownDiscount) {
    // One unlocked stage is the whole progression, so a single tap on it completes the offer and
    // rents out the car.
    const Json onlyTheCar = {{"stages", Json::array({{{"unlock", true}}})}};
    Enter("server grant Key 100",
          {{"CarRentalConfig", {{"rentalDurationHours", 26}, {"rentalProgression", onlyTheCar}}}});
    // Half an hour into a rental of 26 hours, a little under 25 and a half are left: the hours run
    // past 24 without turning into days. After 26 hours more the rental is over and the car is for
    // sale. The account's 60 keys and the 100 granted, less the 113 shown, leave 47.
    Play(R"(tap Rent
            tap Stage1
            wait text "All Stages Completed"
            clock +30m
            restart
            wait gone SceneLoaderView
            tap Cars
            tap turath
            wait text "25H : 29M"
            clock +26h
            restart
            wait gone SceneLoaderView
            tap Cars
            tap turath
            wait text "113"
            tap BuyWithKey
            wait view CarShowcaseView
            expect keys == 47)");
    ExpectInStepWithServer();
}

TEST_F(GarageScreensTest, APlateStaysOnlyOnceTheServerHasFittedIt) {
    Enter();
    // Starts by waiting for the parts screen, because it is also called just after Back, while the
    // plates screen may still be closing.
    const auto openPlates = [&] {
        Play(R"(wait view CarVisualCustomizationView
                tap "License Plate")");
    };
    Play("tap Customise\ntap \"Hub Parts\"");
    openPlates();
    // Tapping a plate already puts it on the car as a preview, hence a count of 2 before anything
    // is bought.
    Play(R"(tap "Button - plate-sa-arabic"
            wait probe garage.plates == 2
            server down
            tap BuyWithCoin)");
    ExpectRefusalMessage();
    // The refusal takes the preview off and no coins are spent. A free plate is fitted by Back
    // alone, and with the server still down that is refused too.
    Play(R"(expect garage.plates == 0
            expect coins == 2000
            tap "Button - plate-sa-free"
            tap Back)");
    ExpectRefusalMessage();
    Play("expect garage.plates == 0\nserver up");

    openPlates();
    // The plate's name is waited for, not just expected, since it holds only once the server has
    // answered; removing a plate goes the same way.
    Play(R"(tap "Button - plate-sa-free"
            tap Back
            wait probe garage.plate == plate-sa-free)");
    openPlates();
    Play(R"(tap "Button - Remove Plate"
            tap Back
            wait probe garage.plate == none)");
    openPlates();
    // This plate costs more than the 2000 coins held. Leaving through the message must also drop
    // the preview.
    Play(R"(tap "Button - plate-sa-saqr"
            tap BuyWithCoin
            wait text "Not Enough Coins Message"
            tap "Drive Now"
            wait gone LicensePlateView
            expect garage.plates == 0)");
    ExpectInStepWithServer();
}

TEST_F(GarageScreensTest, PlatesThatCannotBeListedLeadBackWithTheInputFree) {
    // An empty list in the title data leaves nothing to show, so the plates screen has to close by
    // itself after the message. The tap on Back that follows works only if the input was freed.
    Enter({}, {{"LicensePlates", {{"availablePlates", Json::array()}}}});
    Play("tap Customise\ntap \"Hub Parts\"\ntap \"License Plate\"");
    ExpectRefusalMessage();
    Play("wait gone LicensePlateView\ntap Back\nwait view CarUpgradeView");
}

TEST_F(GarageScreensTest, TheMysteryCarIsGrantedOnceAndPresented) {
    const std::string type = "FirstCareerOnBoardingAction, MainGame";
    // The second hidden car is the second reward in this list, so the car presented later has to
    // be the rimal.
    const Json path = {{"randomRewards", {{{"Id", "car-nasma"}, {"Amount", 1}}, {{"Id", "car-rimal"}, {"Amount", 1}}}},
                       {"onBoardingActions", Json::array({{{"type", type}}})}};
    Enter({}, {{"CareerOnBoardingActions", path}});
    const auto pickACar = [&] {
        // Read anew on each call, as the game is restarted between the two picks.
        const auto& steps = Asset<CareerOnBoardingRewardScriptableData>()->Value().gameOnBoardingConfig;
        ViewManagerOf(ViewLayer::Main)->HideView<HomeView>();
        ViewManagerOf(ViewLayer::Main)
            ->ShowView<ChooseCarView>(ChooseCarViewData{.onBoardingRewardAction = steps.onBoardingActions.at(0)});
        Play("wait view ChooseCarView\nwait hidden Confirm\ntap HiddenCar2\nexpect fits\ntap Confirm");
    };
    // The welcome step is open from the start, so its car can be picked at once, and only once.
    pickACar();
    Play("wait view CarShowcaseView\nexpect garage.selected == car-rimal\nwait view HomeView");
    // After the restart the refusal of the second pick cannot rest on what the running game
    // remembered of the first.
    Play("restart\nwait view HomeView\nwait gone SceneLoaderView");

    pickACar();
    ExpectRefusalMessage();
    Play("wait view HomeView");
}

TEST_F(GarageScreensTest, TheCameraFollowsScreensPartsAndDecalSides) {
    Enter();
    // Raises the event that asks for a view's camera, lets a moment pass for the change, and
    // returns the name of the camera then in use.
    const auto cameraFor = [&](TypeId type) {
        Asset<SetViewVirtualCameraEvent>()->Raise({type});
        Play("wait 0.1");
        return GetDriver().ReadProbe("garage.camera");
    };
    EXPECT_EQ(cameraFor(TypeId::Of<VisualPartHoodConfig>()), "VisualPartHoodConfig");
    // RewardView brings no change: the camera of the hood stays.
    EXPECT_EQ(cameraFor(TypeId::Of<RewardView>()), "VisualPartHoodConfig");
    EXPECT_EQ(cameraFor(TypeId::Of<CarRentView>()), "Home Orbit");

    Asset<SetDecalCameraEvent>()->Raise({DecalCameraMode::Top});
    Play("wait probe garage.camera == \"Decal Top\"");
    // Asking for the decal screen must keep the side chosen just before; moving on to the upgrade
    // screen has to switch that side's camera off.
    cameraFor(TypeId::Of<CarDecalView>());
    const GarageCameraManager& cameras = *GetManager<GarageCameraManager>();
    EXPECT_TRUE(cameras.decalCameraConfigs.at(DecalCameraMode::Top).ltrCamera->IsActive());
    EXPECT_EQ(cameraFor(TypeId::Of<CarUpgradeView>()), "CarUpgradeView");
    EXPECT_FALSE(cameras.decalCameraConfigs.at(DecalCameraMode::Top).ltrCamera->IsActive());

    const CarPartLocators& locators = cameras.CarPartCameraLocatorHelper()->cameraLocators;
    // The sign of z tells the front of the car from its rear. Locators left at the origin, or
    // swapped with each other, would fail these bounds.
    EXPECT_GT(locators.at(CarVisualPartType::FrontBumper)->Position().z, 1.5f);
    EXPECT_LT(locators.at(CarVisualPartType::Spoiler)->Position().z, -1.5f);
}

}  // namespace
}  // namespace NORV::Testing
