// The challenge screens of play: sending one, answering one, and the live standings.

#include "backend/data/backend_player.h"
#include "backend/data/remote_settings.h"
#include "gameplay/missions/data/challenge_events.h"
#include "online/data/selected_map_type_data.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/scene/scene.h"
#include "support/game_fixture.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/hud/challenge/challenge_popup_views.h"
#include "ui/screens/hud/challenge/challenge_result_views.h"
#include "ui/screens/hud/challenge/challenge_stats.h"
#include "ui/screens/hud/multiplayer/multiplayer_views.h"

namespace NORV::Velkor {
namespace {

// Starts each test in play with the HUD up, as the challenge screens are shown on the gameplay
// layer. Tests then raise the events or show the views themselves in place of other players.
class ChallengeScreensTest : public Testing::GameTest {
protected:
    void SetUp() override { Play("include steps/play.scenario\nwait view GamePlayView"); }
    static Ref<UIManager> Gameplay() { return ViewManagerOf(ViewLayer::Gameplay); }
};

// Fractions are dropped, not rounded: 125.7 s is 125 whole seconds, or 2 minutes and 5. A time
// below zero reads as zero.
TEST(ChallengeScreens, WriteTimesInMinutesAndSeconds) {
    EXPECT_EQ(ChallengeTimeText(125.7), "02:05");
    EXPECT_EQ(ChallengeTimeText(90), "01:30");
    EXPECT_EQ(ChallengeTimeText(-3), "00:00");
    EXPECT_FALSE(IsTabletScreen(2400, 1080, 405));
    EXPECT_TRUE(IsTabletScreen(2560, 1600, 300));
    // A zero as the third argument must still give an answer, so it cannot simply be used as a
    // divisor.
    EXPECT_TRUE(IsTabletScreen(1280, 800, 0));
}

TEST_F(ChallengeScreensTest, TheSendPopupOffersTheEnabledTypesAndKeepsToTheDailyLimit) {
    auto& settings = Asset<RemoteSettingsData>()->remoteSettings.gameSettings.challengeSettings;
    // Emptied first, so that the types set below are the only ones with settings, whatever the
    // game had loaded.
    settings = {};
    settings[ChallengeModeType::StreetRace] = {.enabled = true, .dailyPlayLimit = 2};
    settings[ChallengeModeType::ClimbingChallenge] = {.enabled = true, .dailyPlayLimit = 2};
    settings[ChallengeModeType::DriftPoint] = {.enabled = true, .dailyPlayLimit = 2};
    settings[ChallengeModeType::RandomPoint] = {.enabled = false, .dailyPlayLimit = 2};
    Asset<SelectedMapTypeData>()->SetSelectedMap(GameplayMapType::CityMap);
    // Two of two street races are used up. The other types have no entry, which has to count as
    // none played.
    Asset<ChallengeCountersData>()->Value() = {{ChallengeModeType::StreetRace, 2}};
    std::vector<ChallengePlayerArgs> sent;
    Owner listener;
    Asset<ChallengePlayerEvent>()->AddListener(&listener,
                                               [&](const ChallengePlayerArgs& args) { sent.push_back(args); });

    Asset(Events::ChallengePlayerTypeText)->Raise("rashid");
    Play("wait view SendChallengePopupView");
    const SendChallengePopupView& view = *Gameplay()->GetView<SendChallengePopupView>();
    // The buttons are looked up with at(), so a type without a button fails the test instead of
    // quietly adding an entry.
    const auto shown = [&](ChallengeModeType type) { return view.mappingOfButtons.at(type)->Object().IsActiveSelf(); };
    const auto lined = [&](ChallengeModeType type) {
        return view.mappingOfButtons.at(type)->lineImage->IsActiveSelf();
    };
    EXPECT_TRUE(shown(ChallengeModeType::StreetRace));
    // A type whose limit is reached is still offered, and is refused only when tapped.
    EXPECT_TRUE(lined(ChallengeModeType::StreetRace));
    EXPECT_FALSE(shown(ChallengeModeType::ClimbingChallenge)) << "nobody climbs in the city";
    EXPECT_TRUE(shown(ChallengeModeType::DriftPoint));
    // The line belongs to the types shown, not to the full list: the disabled random point comes
    // after this one but must not give it a separator.
    EXPECT_FALSE(lined(ChallengeModeType::DriftPoint)) << "the last type has no separator";
    EXPECT_FALSE(shown(ChallengeModeType::RandomPoint));

    // The limit is told by a toast while the popup stays open for another choice. The extra half
    // second lets a wrongful closing or sending show itself.
    Play("tap ChallengeStreetRace\nwait view ToastMessageView\nwait 0.5");
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(Gameplay()->IsShowing(TypeId::Of<SendChallengePopupView>()));
    Play("tap ChallengeDriftPoint\nwait gone SendChallengePopupView");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].playerId, "rashid");
    EXPECT_EQ(sent[0].challengeModeType, ChallengeModeType::DriftPoint);
    // A challenge sent from the popup has to wait for the other player's answer.
    EXPECT_FALSE(sent[0].autoStartChallenge);
}

// Each popup hides itself after a delay. An answer has to cancel that delay, or it would go on
// running and close the next popup early.
TEST_F(ChallengeScreensTest, AnAnsweredChallengeLeavesNoDelayBehindToCloseTheNextOne) {
    IncomingChallengeArgs challenge{.challengeModeType = ChallengeModeType::StreetRace};
    challenge.onlineUserModel.playerName = "Rashid";
    Asset<IncomingChallengeEvent>()->Raise(challenge);
    Play("wait view IncomingChallengeView\nwait 1\ntap DeclineChallenge\nwait gone IncomingChallengeView\nwait 1");
    Asset<IncomingChallengeEvent>()->Raise(challenge);
    // The first popup's delay would have run out in this time.
    const float delay = Gameplay()->GetView<IncomingChallengeView>()->delayBeforeHide;
    // The first popup opened at least 2 s before this one, so its delay would end 2 s or more
    // before this one's. Waiting until 1 s before the end therefore passes the old delay but not
    // the new one.
    Play(fmt::format("wait view IncomingChallengeView\nwait {}", delay - 1));
    EXPECT_TRUE(Gameplay()->GetView<IncomingChallengeView>()->IsOpen());
    // The second popup, left unanswered, still has to close by its own delay.
    Play("wait gone IncomingChallengeView");
}

TEST_F(ChallengeScreensTest, TheVersusCardLoopsItsMusicUntilItHides) {
    // Made in the persistent scene, which does not go away with the views, so the test destroys it
    // by hand at the end.
    const Ref<ChallengeMode> challenge = Scenes::Persistent()->CreateObject("Race")->AddComponent<ChallengeMode>();
    challenge->challengeParticipantsData = ChallengeParticipantsData{.ownCarName = "Nasma GT"};
    Gameplay()->ShowView<MatchMakingView>(MatchMakingViewData{.challengeMode = challenge});
    // Longer than one round of the tune.
    Play("wait view MatchMakingView\nwait 4");
    // The reference is taken before hiding, because the view may be destroyed once it is gone;
    // hence the check of the card before its sound is asked about.
    const Ref<MatchMakingView> card = Gameplay()->GetView<MatchMakingView>();
    EXPECT_TRUE(card->matchingBGMAudioEvent.IsPlaying());
    Gameplay()->HideView<MatchMakingView>();
    Play("wait gone MatchMakingView");
    if (card) EXPECT_FALSE(card->matchingBGMAudioEvent.IsPlaying());
    challenge->Object().DestroyNow();
}

TEST_F(ChallengeScreensTest, AWinLingersInItsSlowPassesBeforeTheDetailsEveryTime) {
    const Ref<ChallengeMode> challenge = Scenes::Persistent()->CreateObject("Race")->AddComponent<ChallengeMode>();
    // Run twice with the same challenge, since a pass left finished by the first win could make
    // the second go straight to the details.
    for (int win = 0; win < 2; ++win) {
        SCOPED_TRACE(win);
        // Set anew for each win, as closing the details clears these results from the challenge.
        challenge->challengeParticipantsData = ChallengeParticipantsData{.challengeCompleteTime = 125.7};
        Gameplay()->ShowView<ResultWinnerView>(ResultWinnerViewData{.challengeMode = challenge});
        Play("wait view ResultWinnerView\nwait 2");
        EXPECT_TRUE(Gameplay()->IsShowing(TypeId::Of<ResultWinnerView>())) << "still drifting";
        EXPECT_FALSE(Gameplay()->IsShowing(TypeId::Of<ResultDetailsView>()));
        Play("wait view ResultDetailsView\nwait gone ResultWinnerView\ntap TapToContinue\nwait gone ResultDetailsView");
    }
    challenge->Object().DestroyNow();
}

// A tap and the timeout both lead to the same closing, which asks for the room check. The tap has
// to cancel the timeout, or the check would be asked for twice.
TEST_F(ChallengeScreensTest, TheDetailsCloseOnceWhetherTappedOrTimedOut) {
    const Ref<ChallengeMode> challenge = Scenes::Persistent()->CreateObject("Race")->AddComponent<ChallengeMode>();
    challenge->challengeParticipantsData = ChallengeParticipantsData{.challengeCompleteTime = 125.7};
    int roomChecks = 0;
    Owner listener;
    Asset<CheckForChallengeRoomCompletionEvent>()->AddListener(&listener, [&] { ++roomChecks; });

    Gameplay()->ShowView<ResultDetailsView>(ResultDetailsViewData{.challengeMode = challenge});
    Play("wait view ResultDetailsView\nwait text \"02:05\"\nwait shown TapToContinue\ntap TapToContinue");
    const float delay = Gameplay()->GetView<ResultDetailsView>()->delayBeforeHide;
    // Waits a full delay and a second more after the tap's closing, so a timeout that was still
    // pending would have raised its second check by now.
    Play(fmt::format("wait gone ResultDetailsView\nwait {}", delay + 1));
    EXPECT_EQ(roomChecks, 1);
    EXPECT_FALSE(challenge->challengeParticipantsData) << "the results have been read";

    // The results were cleared by the first closing, so this also shows that the details open and
    // time out without any.
    Gameplay()->ShowView<ResultDetailsView>(ResultDetailsViewData{.challengeMode = challenge});
    Play("wait view ResultDetailsView\nwait gone ResultDetailsView\nwait 1");
    EXPECT_EQ(roomChecks, 2);
    challenge->Object().DestroyNow();
}

// The own row is known by the player's id: here the player and the one below are both guests without a name.
TEST_F(ChallengeScreensTest, TheStandingsShowEachPlayersProgressAndTheOwnRowInYellow) {
    Gameplay()->ShowView<MultiplayerGamePlayView>();
    Play("wait view MultiplayerGamePlayView");
    const Ref<ChallengeMode> challenge = Scenes::Persistent()->CreateObject("Race")->AddComponent<ChallengeMode>();
    // The own row is given the id the backend knows the player by, not a made-up one, because that
    // is what the standings compare with.
    const std::string me = Asset<BackendPlayerScriptableData>()->BackendId();
    challenge->challengeMaxTime = 90;
    challenge->remainingTimeInChallenge = 75;
    // The third row leaves showProgress unset, so it is shown by its drift points instead of a
    // progress bar.
    challenge->challengeStats = {
        {.playerId = "RASHID", .playerName = "Rashid", .distanceCovered = 0.6f, .showProgress = true},
        {.playerId = me, .playerName = "", .distanceCovered = 0.4f, .showProgress = true},
        {.playerId = "GUEST", .playerName = "", .driftPoints = 1200}};
    Asset<GamePlayChallengeStartEvent>()->Raise(challenge);
    // Follows the start event, which hands the standings their challenge. The panel fills its rows
    // at this signal, so raising it first would find nobody listening.
    challenge->onCountDownOverAndDataInitialized.Invoke();
    const ChallengeStats& stats = *Scenes::FindFirst<ChallengeStats>();
    // Before the first refresh the clock shows the full 90 s, without a label; 0.3 s later it
    // shows the 75 s that remain, inside the localized text.
    EXPECT_EQ(stats.timerText->GetText(), "01:30");
    // Asserted, not merely expected, because the rows are indexed below.
    ASSERT_EQ(stats.Items().size(), 3);
    Play("wait 0.3");
    EXPECT_EQ(stats.timerText->GetText(), LocalizedDynamic("Time", "01:15"));
    EXPECT_EQ(stats.Items()[0]->rankText->GetText(), "1");
    EXPECT_EQ(stats.Items()[0]->playerNameText->GetColor(), Colors::White);
    EXPECT_EQ(stats.Items()[1]->playerNameText->GetColor(), OwnStandingColor);
    EXPECT_EQ(stats.Items()[2]->playerNameText->GetText(), stats.Items()[1]->playerNameText->GetText());
    EXPECT_EQ(stats.Items()[2]->playerNameText->GetColor(), Colors::White);
    EXPECT_FLOAT_EQ(stats.Items()[1]->progress->FillAmount(), 0.4f);
    EXPECT_FALSE(stats.Items()[2]->progressChallengeItem->IsActiveSelf());
    EXPECT_EQ(stats.Items()[2]->driftPoints->GetText(), "1200");

    Asset<GamePlayChallengeCompleteEvent>()->Raise({.isWinner = false, .challengeMode = challenge});
    EXPECT_FALSE(stats.panel->IsActiveSelf());
    // The rows are put away themselves, not only hidden with the panel, so that the next challenge
    // does not open with old standings.
    EXPECT_FALSE(stats.Items()[0]->Object().IsActiveSelf());
    challenge->Object().DestroyNow();
}

}  // namespace
}  // namespace NORV::Velkor
