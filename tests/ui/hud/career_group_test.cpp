// The career group of the HUD: the police's stop and its countdown, and what is left behind when play ends.

#include "core/data/game_state.h"
#include "core/data/scriptable_timer.h"
#include "core/data/variables.h"
#include "economy/data/inventory.h"
#include "gameplay/career/abilities/police_stop_ability.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/career/data/jail_mini_game.h"
#include "gameplay/career/data/wanted_system_data.h"
#include "gameplay/career/police_ability_controller.h"
#include "gameplay/doors/data/door_events.h"
#include "online/data/wanted_system_events.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/scene/application.h"
#include "services/data/ad_events.h"
#include "support/game_fixture.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/hud/career/ask_for_id_camera_ui_item.h"
#include "ui/screens/hud/career/game_play_career_group.h"
#include "ui/screens/hud/career/three_d_button_animator.h"
#include "ui/screens/hud/game_play_car_group.h"
#include "ui/screens/hud/game_play_view.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

// The id under which the tests look the countdown up in the timer manager. It has to equal the id
// the career group starts its countdown under; otherwise the checks that no such timer is left
// would pass without proving anything.
constexpr char TimerId[] = "CareerInteractionTimer";

// Tests of the police side of the group. Offers and answers are raised straight on the police
// career's callbacks, so no server or second player is needed, and a test can take the place of
// whoever answers a stop.
class CareerGroupTest : public Testing::GameTest {
protected:
    /// Solo play as a police officer, with the career group shown as in career play, and `stops` of 3 left.
    GamePlayCareerGroup& PlayAsPolice(int stops) {
        Play("include steps/police_solo_play.scenario");
        auto game = std::make_shared<GameStopAbilityData>();
        // The allowance's upper figure: with two stops left the counter reads "2/3".
        game->maxSubStackOfStop = 3;
        game->currencyId = Constant::CoinItemId;
        // The price matters only once the allowance is used up: PlayAsPolice(0) leads to an offer
        // of 50 coins, PlayAsPolice(1) to a free one.
        game->currencyAmount = 50;
        auto own = std::make_shared<PlayerStopAbilityData>();
        own->allowedStops = stops;
        // In place of those that the career started with.
        Asset<CareerData>()->Value().abilities.clear();
        Asset<CareerData>()->Value().abilities.push_back(std::make_shared<PoliceStopAbility>(game, own));
        // The kind of countdown is set by hand because the tests raise the offer themselves. It
        // has to be in place before the offer, whose message is expected to be the stop's.
        Police().currentInteractionTimerType = InteractionTimerType::StopDrifterTimer;
        Asset<GameStateScriptableData>()->SetGamePlayMode(GamePlayMode::CareerMode);
        GamePlayView& hud = *ViewManagerOf(ViewLayer::Gameplay)->GetView<GamePlayView>();
        hud.gamePlayCareerGroup->Object().SetActive(true);
        return *hud.gamePlayCareerGroup;
    }

    // Looks the progression up afresh on each call. It is dereferenced unchecked, so call it only
    // once the scenario has made the player a police officer, as PlayAsPolice does.
    static PoliceCareerProgression& Police() {
        return *Asset<CareerData>()->GetPlayerProgression<PoliceCareerProgression>();
    }
    // The number of waits still open, not a flag. A test that expects 0 therefore also catches a
    // spinner hidden once too often, if that takes the count below zero.
    static int Spinners() { return GlobalUI()->ProcessingCount(); }
};

TEST_F(CareerGroupTest, AStopOfferCountsTheAllowanceAndDrainsItsBarWithTheSeconds) {
    GamePlayCareerGroup& group = PlayAsPolice(2);
    Police().onNotifyPoliceAboutCanStopDrifter("Rashid", 15);
    Play("wait 0.1");
    EXPECT_EQ(group.abilityCounterText->GetText(), "2/3");
    EXPECT_TRUE(group.careerInteractionButton->IsInteractable());
    EXPECT_EQ(group.timerMessage->GetText(), Localized("Stop Drifter Message"));
    EXPECT_EQ(group.timerText->GetText(), LocalizedDynamic("Seconds", 14));
    EXPECT_GT(group.timerSlider->FillAmount(), 0.95f);

    Play("wait 7.4");
    EXPECT_EQ(group.timerText->GetText(), LocalizedDynamic("Seconds", 7));
    EXPECT_NEAR(group.timerSlider->FillAmount(), 0.5f, 0.03f);
    // This makes 15.1 s in all, just past the end, when the panel must be gone.
    Play("wait 7.6");
    EXPECT_FALSE(group.timerParent->IsActive());
}

TEST_F(CareerGroupTest, TheCountdownKeepsToRealTimeThroughFramesLongerThanTheLoopSteps) {
    GamePlayCareerGroup& group = PlayAsPolice(2);
    Police().onNotifyPoliceAboutCanStopDrifter("Rashid", 15);
    Play("wait 0.1");
    // A busy phone's frames, each of which the loop steps by a third of a second at most.
    const auto busyFrames = [](int count, double seconds) {
        for (int frame = 0; frame < count; ++frame) Application::RunFrame(seconds);
    };
    // Ten frames of 0.6 s and the first 0.1 s make 6.1 s, which leaves 8.9 of 15. A countdown fed
    // by the loop's steps would have lost only about 3.4 s and would still show 11.
    busyFrames(10, 0.6);
    EXPECT_EQ(group.timerText->GetText(), LocalizedDynamic("Seconds", 8));
    EXPECT_NEAR(group.timerSlider->FillAmount(), 8.9f / 15, 0.03f);
    // Nine more seconds bring the real time to 15.1 s, while the loop's steps would add up to less
    // than 7.
    busyFrames(10, 0.9);
    EXPECT_FALSE(group.timerParent->IsActive());
    // Asked apart from the panel, since a hidden panel alone would not show that the countdown
    // behind it has ended.
    EXPECT_FALSE(group.IsInteractionTimerRunning());
}

// The seconds go on while the HUD is paused. Up to the first check 5.1 + 1 + 0.6 = 6.7 s pass, so
// 8.3 are left and the text says 8; a countdown that stood still for the paused second would say
// 9.
TEST_F(CareerGroupTest, TheCountdownComesBackWithTheSecondsAndTheBarThatAreLeftWhenTheHudIsShownAgain) {
    GamePlayCareerGroup& group = PlayAsPolice(2);
    Police().onNotifyPoliceAboutCanStopDrifter("Rashid", 15);
    Play("wait 5.1");
    GamePlayView& hud = *ViewManagerOf(ViewLayer::Gameplay)->GetView<GamePlayView>();
    hud.Pause();
    Play("wait 1");
    ViewManagerOf(ViewLayer::Gameplay)->ShowView<GamePlayView>();
    Play("wait 0.6");
    ASSERT_TRUE(group.timerParent->IsActive());
    EXPECT_EQ(group.timerText->GetText(), LocalizedDynamic("Seconds", 8));
    EXPECT_NEAR(group.timerSlider->FillAmount(), 8.3f / 15, 0.04f);
    // Now 10.7 s are gone and 4.3 left, so the countdown that came back also keeps running at the
    // right pace, and does not merely show the right value once.
    Play("wait 4");
    EXPECT_EQ(group.timerText->GetText(), LocalizedDynamic("Seconds", 4));
    EXPECT_NEAR(group.timerSlider->FillAmount(), 4.3f / 15, 0.04f);
    // 15.3 s in all: the countdown shown again must also end by itself and hide its panel.
    Play("wait 4.6");
    EXPECT_FALSE(group.timerParent->IsActive());
}

// With no listener on the request, no answer can ever come. The group has to notice this at the
// tap itself: spinner and panel are checked right after it, with no wait between.
TEST_F(CareerGroupTest, AStopThatNobodyAnswersIsRefusedInsteadOfSpinningForEver) {
    GamePlayCareerGroup& group = PlayAsPolice(1);
    // As when the police controller is not there to take the request.
    Police().onStopDrifter.Clear();
    Police().onNotifyPoliceAboutCanStopDrifter("Rashid", 15);
    Play("wait 0.1\ntap CareerInteraction");
    EXPECT_EQ(Spinners(), 0);
    EXPECT_FALSE(group.timerParent->IsActive());
    Play("wait text \"That didn't work. Please try again.\"");
}

TEST_F(CareerGroupTest, AStopAnswerLostOnTheWayHidesTheSpinnerAfterAWhile) {
    GamePlayCareerGroup& group = PlayAsPolice(1);
    Owner server;
    Action<bool, uint16_t> held;
    Police().onStopDrifter.Clear();
    // Takes the request but keeps its answer callback, so that the test decides when, if at all,
    // the answer arrives.
    Police().onStopDrifter.Add(&server, [&](bool, const Action<bool, uint16_t>& answer) { held = answer; });
    // Thirty seconds rather than fifteen: after 0.1 + 1 + 12 s about 17 are still left, so the
    // spinner cannot have gone merely because the offer ran out.
    Police().onNotifyPoliceAboutCanStopDrifter("Rashid", 30);
    Play("wait 0.1\ntap CareerInteraction\nwait 1");
    // Shows that the request did reach the listener; without this, the spinner could be waiting on
    // something else.
    EXPECT_TRUE(held);
    EXPECT_EQ(Spinners(), 1);
    Play("wait 12");
    EXPECT_EQ(Spinners(), 0);
    // An answer that comes after all still moves on to the next step, and leaves the count alone.
    held(true, 20);
    Play("wait 1.5");
    EXPECT_EQ(Spinners(), 0);
    EXPECT_EQ(group.timerMessage->GetText(), Localized("Ask for ID Message"));
}

// Both steps use the same timer id, so the ask for ID can start only when the stop's countdown has
// let go of it. The group must carry the answer over that gap.
TEST_F(CareerGroupTest, TheAnswerToAStopReplacesTheRunningCountdownWithTheAskForId) {
    GamePlayCareerGroup& group = PlayAsPolice(1);
    Owner server;
    Police().onStopDrifter.Clear();
    // Answers from within the request itself, so the spinner's start and end fall in the same
    // call. The count must come out at 0 even then.
    Police().onStopDrifter.Add(&server, [](bool forced, const Action<bool, uint16_t>& answer) {
        // One stop is still allowed, so this one is free; a forced stop is one that is paid for.
        EXPECT_FALSE(forced);
        answer(true, 20);
    });
    Police().onNotifyPoliceAboutCanStopDrifter("Rashid", 15);
    Play("wait 2\ntap CareerInteraction");
    EXPECT_EQ(Spinners(), 0);
    // The old countdown goes first, at its next second, and only then does the new one start.
    Play("wait 1.2");
    ASSERT_TRUE(group.IsInteractionTimerRunning());
    EXPECT_EQ(group.timerMessage->GetText(), Localized("Ask for ID Message"));
    // Close to the 20 seconds the answer carried. The old countdown of 15, about 3 s in, would
    // have some 12 left, so the tolerance is tight enough to tell the two apart.
    EXPECT_NEAR(Asset<ScriptableTimerManager>()->GetTimer(TimerId).GetTimeSpan().TotalSeconds(), 20, 1.01);
    EXPECT_TRUE(group.IsTimerPanelCounting());
}

// Between the answer and the old countdown's next second, the new countdown is only pending. An
// end of the chase in that gap has to cancel the pending one as well as the running one.
TEST_F(CareerGroupTest, AStopThatComesAsTheCountdownIsHandedOverLeavesNoCountdownBehind) {
    GamePlayCareerGroup& group = PlayAsPolice(1);
    Owner server;
    Police().onStopDrifter.Clear();
    Police().onStopDrifter.Add(&server, [](bool, const Action<bool, uint16_t>& answer) { answer(true, 20); });
    Police().onNotifyPoliceAboutCanStopDrifter("Rashid", 15);
    Play("wait 2\ntap CareerInteraction");
    // The old countdown goes at its next second; the chase ends before that, as a bribe or a let-go may end it.
    Police().onStopTimer();
    // Longer than the second at which the hand-over was due, so a pending countdown that had not
    // been cancelled would have started by now.
    Play("wait 1.5");
    EXPECT_FALSE(group.IsInteractionTimerRunning());
    // The manager is asked too: the group could report no countdown while the timer still held its
    // id.
    EXPECT_FALSE(Asset<ScriptableTimerManager>()->HasTimer(TimerId));
    EXPECT_FALSE(group.timerParent->IsActive());
}

// With no stops left, the button's counter gives way to the price, and its picture to the icon of
// the currency to be paid.
TEST_F(CareerGroupTest, AForcedStopShowsThePriceInItsCurrency) {
    GamePlayCareerGroup& group = PlayAsPolice(0);
    Police().onNotifyPoliceAboutCanStopDrifter("Rashid", 15);
    Play("wait 0.1");
    // The amount and the currency's name are joined by a no-break space, so the label cannot wrap
    // between them. An ordinary space here would fail the comparison.
    EXPECT_EQ(group.abilityCounterText->GetText(), "50\u00A0coins");
    EXPECT_EQ(group.careerInteractionHighlightedImage->GetSprite(), group.currencyIcons[CurrencyType::Coin]);
}

TEST_F(CareerGroupTest, LeavingPlayMidCountdownFreesTheTimerForTheNextGame) {
    PlayAsPolice(1);
    // Thirty seconds, so that the timer is far from its end when play is left and cannot disappear
    // by running out.
    Police().onNotifyPoliceAboutCanStopDrifter("Rashid", 30);
    Play("wait 1");
    ASSERT_TRUE(Asset<ScriptableTimerManager>()->HasTimer(TimerId));
    Play("play leave\nwait 1.5");
    EXPECT_FALSE(Asset<ScriptableTimerManager>()->HasTimer(TimerId));
    const DateTime now = DateTime::UtcNow();
    // The absence of the old timer is not enough: the next game has to be able to start one under
    // the same id and find it running.
    EXPECT_TRUE(Asset<ScriptableTimerManager>()->StartTimer(TimerId, now, now.AddSeconds(5)).IsRunning());
}

// The allowance is looked at first: with 2 stops left the offer is free, though a currency is
// named. With none left the currency decides. An empty id gives an offer that cannot be pressed,
// while an id that is not a known currency still gives one that can be pressed and is paid for.
TEST(CareerGroupRules, TheOfferedStopFollowsTheAllowanceAndThePrice) {
    const struct {
        int allowed;
        std::string currencyId;
        StopOffer::Kind kind;
        bool forced, pressable;
    } cases[] = {
        {2, Constant::CoinItemId, StopOffer::Kind::Free, false, true},
        {0, "", StopOffer::Kind::Unpriced, false, false},
        {0, Constant::KeyItemId, StopOffer::Kind::Priced, true, true},
        {0, Constant::CoinItemId, StopOffer::Kind::Priced, true, true},
        {0, "not-a-currency", StopOffer::Kind::OtherCurrency, true, true},
    };
    for (const auto& each : cases) {
        const StopOffer offer = OfferStop(each.allowed, each.currencyId, 50);
        EXPECT_EQ(offer.kind, each.kind) << each.currencyId;
        EXPECT_EQ(offer.IsForced(), each.forced) << each.currencyId;
        EXPECT_EQ(offer.IsPressable(), each.pressable) << each.currencyId;
    }
    // The table compares only the kind, so the currency that a priced offer carries is checked
    // here.
    EXPECT_EQ(OfferStop(0, Constant::KeyItemId, 50).currency, CurrencyType::Key);
}

// The marker stays 500 from either end: on a side of 1920 it is held between 500 and 1420, and 900
// is left as it is. On a side of 720 those bounds would be 500 and 220, so the middle, 360, is
// taken wherever the target lies.
TEST(CareerGroupRules, TheAskForIdMarkerKeepsToTheMiddleOfAShortSide) {
    EXPECT_EQ(AskForIdMarkerAxis(100, 1920), 500);
    EXPECT_EQ(AskForIdMarkerAxis(1800, 1920), 1420);
    EXPECT_EQ(AskForIdMarkerAxis(900, 1920), 900);
    // Below twice the margin the two bounds cross.
    EXPECT_EQ(AskForIdMarkerAxis(100, 720), 360);
    EXPECT_EQ(AskForIdMarkerAxis(700, 720), 360);

    // Full up to the second argument, gone from the third, and linear between: at 7 between 4 and
    // 10 it is (10 - 7) / (10 - 4) = 0.5.
    EXPECT_EQ(AskForIdMarkerAlpha(3, 4, 10), 1);
    EXPECT_FLOAT_EQ(AskForIdMarkerAlpha(7, 4, 10), 0.5f);
    EXPECT_EQ(AskForIdMarkerAlpha(12, 4, 10), 0);
    // Equal bounds leave no range to fade over, so the result must not come from a division by
    // their difference.
    EXPECT_EQ(AskForIdMarkerAlpha(5, 4, 4), 0);
}

// Each part is padded to two digits, and its letter is set smaller by markup within the text.
TEST(CareerGroupRules, TheJailClockShowsTheHoursOfTheDay) {
    const TimeSpan left = TimeSpan::FromHours(1) + TimeSpan::FromMinutes(5) + TimeSpan::FromSeconds(9);
    EXPECT_EQ(JailClock(left), "01 <size=70%>H</size> : 05 <size=70%>M</size> : 09 <size=70%>S</size>");
    // The hours are those within the day, not the total: 25 hours are one day and 1 hour, and read
    // "01".
    EXPECT_EQ(JailClock(TimeSpan::FromHours(25)).substr(0, 2), "01");
}

}  // namespace
}  // namespace NORV::Velkor

namespace NORV::Velkor {
namespace {

// The drifter's side of the same group, which needs a career start of its own instead of the
// police scenario.
class DrifterGroupTest : public Testing::GameTest {
protected:
    // Signs in, chooses the drifter's career and starts play. The loader is waited out twice,
    // after sign-in and after the start, because both bring it up; the HUD is fetched only when
    // its view is there.
    GamePlayCareerGroup& PlayAsDrifter() {
        Play(R"(include steps/sign_in.scenario
                wait gone SceneLoaderView
                play career Drifter
                play start
                wait gone SceneLoaderView
                wait view GamePlayView)");
        Asset<GameStateScriptableData>()->SetGamePlayMode(GamePlayMode::CareerMode);
        GamePlayView& hud = *ViewManagerOf(ViewLayer::Gameplay)->GetView<GamePlayView>();
        hud.gamePlayCareerGroup->Object().SetActive(true);
        return *hud.gamePlayCareerGroup;
    }
    static DrifterCareerProgression& Drifter() {
        return *Asset<CareerData>()->GetPlayerProgression<DrifterCareerProgression>();
    }
};

TEST_F(DrifterGroupTest, AJailedDrifterCountsDownTheSentenceAndMayLeaveOnlyByTheDoorHeStandsAt) {
    GamePlayCareerGroup& group = PlayAsDrifter();
    // The sentence starts at the game's own clock variable rather than the system's time, so that
    // the expected texts do not depend on a difference between the two.
    const DateTime now = Asset<DateTimeVariable>()->Value();
    const TimeSpan sentence = TimeSpan::FromHours(1) + TimeSpan::FromMinutes(5) + TimeSpan::FromSeconds(9);
    ScriptableTimerManager& timers = *Asset<ScriptableTimerManager>();
    // The sign-in may have left a jail timer already, and the sentence must start under a free id.
    if (timers.HasTimer(GamePlayCareerGroup::JailTimerId)) timers.DisposeTimer(GamePlayCareerGroup::JailTimerId);
    timers.StartTimer(GamePlayCareerGroup::JailTimerId, now, now + sentence);
    // Raised after the timer has started, so that the group finds the sentence running when it is
    // told of the arrest.
    Drifter().onPlayerArreseted(DrifterArrestRecord{}, 3);
    Play("wait 0.1");
    EXPECT_TRUE(group.jailTimerParent->IsActive());
    EXPECT_EQ(group.jailTimerText->GetText(), JailClock(sentence));
    Play("wait 2");
    // 2.1 s after the arrest the clock has ticked twice: from 01:05:09 to 01:05:07.
    EXPECT_EQ(group.jailTimerText->GetText(), JailClock(sentence - TimeSpan::FromSeconds(2)));

    std::vector<OpenDrifterCellDoorArg> orders;
    Owner doors;
    GamePlayDoorEventCollection& events = *Asset<GamePlayDoorEventCollection>();
    events.OpenDrifterCellDoor.AddListener(&doors,
                                           [&](const OpenDrifterCellDoorArg& order) { orders.push_back(order); });
    events.OnDoorInteraction.Raise({.targetedDoor = {5, DoorType::DrifterOnly}});
    EXPECT_TRUE(group.prisonCellWatchAdAnimator->Object().IsActiveSelf());
    // He stands at door 5, so leaving door 6 concerns another door: no order may go out, and door
    // 5 stays the one he can open.
    events.OnDoorInteraction.Raise({.targetedDoor = {6, DoorType::DrifterOnly}, .isTriggerExit = true});
    EXPECT_TRUE(orders.empty());
    // A reward while he stands at the door opens it; one that comes after he has left opens nothing.
    Action<bool, bool, const std::string&> answer;
    // The ad's response is kept rather than given at once, so that the reward can be made to
    // arrive before or after he leaves the door.
    Asset<ShowRewardedAdsEvent>()->AddListener(&doors, [&](const ShowRewardedAdsArgs& ad) { answer = ad.adResponse; });
    group.OpenCellDoor();
    ASSERT_TRUE(answer);
    answer(true, true, {});
    ASSERT_FALSE(orders.empty());
    EXPECT_FALSE(orders.back().isDoorClosed);
    EXPECT_EQ(orders.back().doorId, 5);
    // The count is noted so that what follows is measured against it: leaving adds exactly one
    // order, the closing, and the late reward adds none.
    const size_t opened = orders.size();
    events.OnDoorInteraction.Raise({.targetedDoor = {5, DoorType::DrifterOnly}, .isTriggerExit = true});
    ASSERT_EQ(orders.size(), opened + 1);
    EXPECT_TRUE(orders.back().isDoorClosed);
    answer(true, true, {});
    EXPECT_EQ(orders.size(), opened + 1);
}

/// A frozen drifter's driving controls are gone for as long as the officer takes to decide: a notice tells him that
/// the police stopped him, long after the toast of the freeze, and goes however the freeze ends.
TEST_F(DrifterGroupTest, AFrozenDrifterIsToldHeIsStoppedUntilTheFreezeEnds) {
    GamePlayCareerGroup& group = PlayAsDrifter();
    WantedSystemEventCollection& wanted = *Asset<WantedSystemEventCollection>();
    // Each way out of the freeze is told by a different event, so each needs its own listener in
    // the group. They are kept as functions because each may be raised only after its own freeze.
    // All run in one game, so a notice that failed to return after an earlier end would show as
    // well.
    const std::vector<std::pair<const char*, std::function<void()>>> ends{
        {"nobody arrests him", [&] { wanted.OnWantedDrifterReleased.Raise(); }},
        {"he is let go", [] { Drifter().onUnfreezeDrifter(); }},
        {"he is seated in the police car", [] { Drifter().drifterSitInCar(); }},
        {"he is escorted to jail", [] { Drifter().onEscortDrifterToJail(true, DrifterArrestRecord{}); }},
        {"the game sends him off",
         [] {
             Asset<WantedSystemData>()->Value().drifterConfig.currentHitPoint = {30, 1};
             ClearLocalDrifterStars();
         }},
    };
    for (const auto& [end, raise] : ends) {
        wanted.OnWantedDrifterBusted.Raise();
        Play("wait 4");
        EXPECT_FALSE(group.gamePlayView->gamePlayCarItemGroup->Object().IsActiveSelf()) << end;
        EXPECT_TRUE(group.frozenNotice->IsActive()) << end;
        Play("wait text \"Frozen By Police Notice\"");
        raise();
        // Checked at once, with no frame between, and on the notice's own flag, so that a hidden
        // parent cannot pass for a notice that was put away.
        EXPECT_FALSE(group.frozenNotice->IsActiveSelf()) << end;
    }
}

// The price is answered but nobody takes the deduction, so it is the second step of the purchase
// that gets no reply. The spinner has to go within the same call, and the player has to be told.
TEST_F(DrifterGroupTest, ALockGameThatNobodyChargesForIsRefusedAndTheSpinnerGoes) {
    GamePlayCareerGroup& group = PlayAsDrifter();
    MiniGameConfigData& config = *Asset<MiniGameConfigData>();
    Owner prison;
    config.getCurrencyPrice = {&prison, [](const Action<const InventoryItem&>& answer) {
                                   answer(InventoryItem{.Id = Constant::CoinItemId, .Amount = 10});
                               }};
    config.deductCurrencyAction = {};
    group.PlayMiniGame();
    EXPECT_EQ(GlobalUI()->ProcessingCount(), 0);
    Play("wait text \"Something went wrong. Please try again.\"");
}

}  // namespace
}  // namespace NORV::Velkor
