// A player who has not chosen a name: every screen that shows other players calls them a guest driver, whole.

#include "apps/game_host.h"
#include "backend/data/backend_player.h"
#include "core/data/game_state.h"
#include "core/data/player_config.h"
#include "gameplay/missions/data/challenge_events.h"
#include "gameplay/tutorial/steps/message_steps.h"
#include "local_services/backend/backend_server.h"
#include "local_services/backend/player.h"
#include "local_services/service_host.h"
#include "online/data/online_player_data.h"
#include "platform/canvas/input_field.h"
#include "platform/canvas/scroll_view.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/scene/scene.h"
#include "realtime/client/network_client_controller.h"
#include "social/data/banned_users_data.h"
#include "social/data/profile_events.h"
#include "support/game_fixture.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/chat/global_chat.h"
#include "ui/screens/hud/challenge/challenge_popup_views.h"
#include "ui/screens/hud/challenge/challenge_stats.h"
#include "ui/screens/hud/chase/activity_feed.h"
#include "ui/screens/hud/multiplayer/multiplayer_views.h"
#include "ui/screens/hud/players/game_server_in_game_player_view.h"
#include "ui/screens/hud/players/in_game_players_view.h"
#include "ui/screens/moderation/ban_view.h"
#include "ui/screens/progression/leaderboard.h"
#include "ui/screens/tutorial/tutorial_view.h"
#include "ui/shell/main_ui_manager.h"

namespace NORV::Velkor {
namespace {

/// How another game reports a player who skipped the name step: with no name, or with its name field's hint.
const std::string UnnamedForms[] = {"", Constant::UnnamedPlayer};

/// The text shows the guest name among its words, and all of them: a player's name gives way to "…" rather than spill
/// over, so it is measured as if it could not.
void ExpectGuestWhole(Text& text, const std::string& screen) {
    // Names the screen and the text's path in each failure, since one test checks many texts
    // through this function.
    SCOPED_TRACE(screen + ", " + text.Object().Path());
    EXPECT_TRUE(text.Object().IsActive());
    // Searches for the name rather than comparing the whole text, because some texts are sentences
    // around it. The name is looked up in the current language, so the check holds in Arabic too.
    EXPECT_NE(text.GetText().find(Localized("Guest Driver")), std::string::npos) << text.GetText();
    // The setting stays on the text afterwards, which is harmless to later checks here, as they
    // set it again.
    text.SetOverflow(TextOverflow::Overflow);
    EXPECT_FALSE(text.Overflows()) << "\"" << text.GetText() << "\" is cut";
}

using Testing::Look;

// Puts the player into a running game in one look, that is a window size and a language. Its
// helpers show a view of the gameplay layer and hand back the texts in which a guest's name should
// stand.
class GuestNamesInPlay : public Testing::GameTest, public testing::WithParamInterface<Look> {
protected:
    void SetUp() override {
        // Taken before the game is played, so that the views are built at this size and in this
        // language.
        TakeLook(GetParam());
        Play("include steps/play.scenario\nwait view GamePlayView");
        Asset<GameStateScriptableData>()->SetGamePlayMode(GamePlayMode::CareerMode);
    }
    static Ref<UIManager> Gameplay() { return ViewManagerOf(ViewLayer::Gameplay); }
    template <class View>
    View& Shown() {
        // The view must have been shown or triggered already. Half a second lets it fill in its
        // texts before the reference is handed out.
        Play("wait 0.5");
        return *Gameplay()->GetView<View>();
    }
    /// The name in the first row of a list of players, shown for the moment.
    template <class View, class Item>
    std::vector<Ref<Text>> FirstListed() {
        // The view is hidden again so that it does not lie over the next screen. No frame is run
        // between hiding it and the caller's check, which still expects the text to be active.
        Gameplay()->ShowView<View>();
        const RecyclingList& list = *Shown<View>().gamePlayersHandler->template GetComponent<RecyclingList>();
        std::vector<Ref<Text>> names{list.CellAt(0)->template GetComponent<Item>()->playerName};
        Gameplay()->HideView<View>();
        return names;
    }
    /// Two guests in the game: one on the game server, both in the room's list of players.
    static void Arrive(const std::string& name) {
        // Both actors go into both tables, under different keys: actor 2 is "GUEST2" among the
        // players and 2 on the server. A second call writes over the same entries, so the new name
        // replaces the one before.
        auto& players = Asset<GamePlayNetworkPlayerData>()->Value();
        auto& server = RealtimeMultiplayer::NetworkClientController::Instance()->GetNetworkDataHelper().networkPlayers;
        for (const uint8_t actor : {2, 3}) {
            const std::string id = "GUEST" + std::to_string(actor);
            players[id] = {.userId = id, .playerName = name};
            server[actor].actorId = actor;
            server[actor].playerId = id;
            server[actor].nickName = name;
        }
        // Raised once, after both guests are complete, so that listeners do not see a half-filled
        // list.
        Asset<GamePlayNetworkPlayerData>()->onDictionaryUpdate.Invoke();
    }
};

TEST_P(GuestNamesInPlay, EveryScreenOfPlayNamesAGuestWhole) {
    Gameplay()->ShowView<MultiplayerGamePlayView>();
    Play("wait view MultiplayerGamePlayView");
    // One challenge serves the versus card, the standings and the end of the race, so its state
    // carries over from one entry of the table to the next.
    const Ref<ChallengeMode> challenge = Scenes::Persistent()->CreateObject("Race")->AddComponent<ChallengeMode>();

    using Screen = std::function<std::vector<Ref<Text>>(const std::string& name)>;
    // Each entry brings up one screen and returns the texts to check. The order matters: an entry
    // first clears away what the one before left open. Entries that ignore the name depend on
    // Arrive having stored it.
    const std::pair<const char*, Screen> screens[] = {
        {"the room's list of players",
         [&](const std::string&) { return FirstListed<InGamePlayersView, InGamePlayersItem>(); }},
        {"the game server's list of players",
         [&](const std::string&) { return FirstListed<GameServerInGamePlayerView, GameServerInGamePlayersItem>(); }},
        {"a challenge's invitation",
         [&](const std::string& name) {
             // Carries the name itself, so this screen does not depend on the table of players.
             IncomingChallengeArgs invitation{.challengeModeType = ChallengeModeType::StreetRace};
             invitation.onlineUserModel = {.userId = "GUEST2", .playerName = name};
             Asset<IncomingChallengeEvent>()->Raise(invitation);
             IncomingChallengeView& view = Shown<IncomingChallengeView>();
             // "No challenges from … for five minutes"
             return std::vector<Ref<Text>>{view.playerNameText, view.ignoreText};
         }},
        {"the versus card",
         [&](const std::string& name) {
             // Guests take both seats, so that both halves of the card are checked. The data is
             // set before the view is shown, because the view is given only the challenge.
             challenge->challengeParticipantsData =
                 ChallengeParticipantsData{.ownUserModel = {.userId = "GUEST2", .playerName = name},
                                           .opponentUserModel = {.userId = "GUEST3", .playerName = name},
                                           .ownCarName = "Nasma",
                                           .opponentCarName = "Nasma"};
             Gameplay()->ShowView<MatchMakingView>(MatchMakingViewData{.challengeMode = challenge});
             MatchMakingView& view = Shown<MatchMakingView>();
             std::vector<Ref<Text>> names{view.playerOneNameText, view.playerTwoNameText};
             return names;
         }},
        {"the standings",
         [&](const std::string& name) {
             // The versus card of the entry before would still be open.
             Gameplay()->HideView<MatchMakingView>();
             challenge->challengeMaxTime = challenge->remainingTimeInChallenge = 90;
             // Two rows with different points, both under the guest's name. They are filled in
             // before the events below, which pass on the challenge but no rows.
             challenge->challengeStats = {{.playerName = name, .driftPoints = 1200},
                                          {.playerName = name, .driftPoints = 800}};
             Asset<GamePlayChallengeStartEvent>()->Raise(challenge);
             challenge->onCountDownOverAndDataInitialized.Invoke();
             Play("wait 0.5");
             // Looked up only after the wait, when the events have had time to bring up the
             // standings.
             const ChallengeStats& stats = *Scenes::FindFirst<ChallengeStats>();
             std::vector<Ref<Text>> names;
             for (const Ref<ChallengeStatItem>& row : stats.Items()) names.push_back(row->playerNameText);
             return names;
         }},
        {"two other players' challenge",
         [&](const std::string& name) {
             // Ends the race that the standings began, so that the next view speaks of a challenge
             // between others.
             Asset<GamePlayChallengeCompleteEvent>()->Raise({.isWinner = false, .challengeMode = challenge});
             Gameplay()->ShowView<OtherPlayerChallengeStartedView>(
                 OtherPlayerChallengeStartedViewData{.challengeStartedViewArgs = {name, name}});
             OtherPlayerChallengeStartedView& view = Shown<OtherPlayerChallengeStartedView>();
             return std::vector<Ref<Text>>{view.opponentNameOne, view.opponentNameTwo};
         }},
        {"the activity feed",
         [&](const std::string&) {
             Gameplay()->HideView<OtherPlayerChallengeStartedView>();
             // The cards of the name before have gone.
             Play("wait 3");
             // The activity carries actor numbers and careers but no names, so the feed has to
             // find the names of 2 and 3 among the guests that Arrive stored.
             auto duo = std::make_shared<GamePlayDuoIconActivity>();
             duo->sourcePlayer = {2, int(CareerType::Police)};
             duo->targetPlayer = {3, int(CareerType::Drifter)};
             duo->iconId = int(IconCollectionType::ActivityIconArrest);
             const Asset<GamePlayActivityEventCollection> feed;
             feed->OnReceiveActivityRpc.Raise(duo);
             feed->OnReceiveActivityRpc.Raise(MakeSinglePlayerActivity(2, CareerType::Drifter, "ATV_Drifter_Free"));
             Play("wait 0.5");
             std::vector<Ref<Text>> names;
             // Inactive cards are passed over: they are not on the screen, and the check would
             // fail on them.
             for (const Ref<DuoIconActivityUiItem>& card : Scenes::FindAll<DuoIconActivityUiItem>()) {
                 if (card->Object().IsActive())
                     names.insert(names.end(), {card->sourcePlayerText, card->targetPlayerText});
             }
             for (const Ref<PlayerTextActivityUiItem>& card : Scenes::FindAll<PlayerTextActivityUiItem>())
                 if (card->Object().IsActive()) names.push_back(card->playerText);
             // Two names on the card for a pair and one on the card for a single player. A card
             // left from the name before would raise the count, and a missing one would lower it.
             EXPECT_EQ(names.size(), 3u);
             return names;
         }},
    };
    for (const std::string& name : UnnamedForms) {
        // The quotes make the empty name visible in a failure's trace.
        SCOPED_TRACE("named \"" + name + "\"");
        // Comes before the screens, since the lists and the feed read the name from the stored
        // players.
        Arrive(name);
        for (const auto& [screen, show] : screens) {
            for (const Ref<Text>& text : show(name)) {
                // Stops at a missing text, which the next line would dereference.
                ASSERT_TRUE(text) << screen;
                ExpectGuestWhole(*text, screen);
            }
        }
    }
    // The object is in the persistent scene, so the test removes it itself, and at once rather
    // than at the end of a frame.
    challenge->Object().DestroyNow();
}

// A wide window (16:9) and a narrower one (4:3), each in English and in Arabic, because the room
// for a name and its length both change.
INSTANTIATE_TEST_SUITE_P(Sizes, GuestNamesInPlay,
                         testing::Values(Look{1280, 720, "en"}, Look{1280, 720, "ar"}, Look{1440, 1080, "en"},
                                         Look{1440, 1080, "ar"}));

// Signs in and waits until the loader has gone, so that the taps of the tests reach the home view.
// The player has not chosen a name, which the chat test checks before it relies on it.
class GuestNamesAtHome : public Testing::GameTest {
protected:
    void SetUp() override { Play("include steps/sign_in.scenario\nwait view HomeView\nwait gone SceneLoaderView"); }
};

TEST_F(GuestNamesAtHome, TheLeaderboardNamesGuestsWhole) {
    // Players who never chose a name, as the back-end keeps them.
    GetDriver().Game().Services()->Backend().Arrange([&](const LocalServices::Realm& realm) {
        // Four players with 1001 to 1004 points, so that at least one of them ranks below the
        // podium's three places. They are created before the leaderboard is opened, which then
        // loads them.
        for (int index = 1; index <= 4; ++index)
            LocalServices::Player::Create(realm).SetStatistic("Total Drift Points", 1000 + index);
    });
    // Opening the board and changing its tab each load from the back-end, so each is followed by a
    // wait of its own.
    Play(
        "tap Leaderboard\nwait view LeaderboardView\nwait gone ProcessingView\n"
        "tap \"Leaderboard Total Drift\"\nwait gone ProcessingView\nwait 0.5");
    LeaderboardView& view = *MainUI()->GetView<LeaderboardView>();
    ExpectGuestWhole(*view.leaderboardContentHandler->topLeaderboardPlayer[0]->playerName, "the podium");
    for (const Ref<LeaderboardContentItem>& row :
         view.leaderboardContentHandler->GetComponentsInChildren<LeaderboardContentItem>()) {
        // Rows can be inactive or have no player yet, so the config is tested before its rank is
        // read. Ranks 1 to 3 belong to the podium.
        if (row->Object().IsActive() && row->leaderboardPlayerConfig && row->leaderboardPlayerConfig->rank > 3)
            ExpectGuestWhole(*row->playerName, "a row below the podium");
    }
    for (const std::string& name : UnnamedForms) {
        // Filled in directly rather than by a tap on a row, so that both forms of a missing name
        // are tried, whichever of them the back-end returns.
        view.leaderboardProfileDetails->SetProfileDetails(
            {.rank = 2, .playerName = name, .playerScore = 1002, .backendID = "DDDDDDDDDDDDDDDD"}, "DrifterRank",
            false);
        Play("wait 0.5");
        ExpectGuestWhole(*view.leaderboardProfileDetails->playerNameText, "a player's details");
    }
}

TEST_F(GuestNamesAtHome, TheBanListNamesABannedGuestWhole) {
    std::string guest;
    // Creates an account without naming it and keeps only its id. Arrange has finished its work
    // when it returns, so `guest` is set from here on.
    GetDriver().Game().Services()->Backend().Arrange(
        [&](const LocalServices::Realm& realm) { guest = LocalServices::Player::Create(realm).Id(); });
    ViewManagerOf(ViewLayer::Global)->ShowView<BanView>(BanViewData{.banViewType = BanViewType::BanDetails});
    Play("wait view BanView\nwait gone ProcessingView");
    // The search includes inactive objects because the details need not be on show before a player
    // is picked. Init below fills them in without a tap.
    BanPlayerDetails& details = *ViewManagerOf(ViewLayer::Global)
                                     ->GetView<BanView>()
                                     ->GetComponentInChildren<BanPlayerDetails>(Search::IncludeInactive);
    // A ban with one module, the chat's, and no name: the details have to find the name from the
    // id.
    const auto record = [](const std::string& id) {
        return BanData{.PlayerId = id, .moduleBanStatusList = {{.moduleBanType = "ChatBan", .reason = "spam"}}};
    };
    // Asked of the back-end, which holds no name for the guest.
    details.Init(record(guest));
    // The answer comes some frames after Init, and until then the text is empty.
    WaitUntil([&] { return !details.nameText->GetText().empty(); });
    Play("wait 0.5");
    ExpectGuestWhole(*details.nameText, "a banned guest's details");
    // Named earlier by the back-end, or by a game that fills in its name field's hint.
    for (const std::string& name : UnnamedForms) {
        // With the name already stored under this id, Init can show it without asking the
        // back-end, so the check follows at once with no wait.
        Asset<BannedUsersData>()->nameDetails["GUEST2"] = name;
        details.Init(record("GUEST2"));
        ExpectGuestWhole(*details.nameText, "a banned guest's details, named \"" + name + "\"");
    }
}

// Texts that speak of a player among other words: the tutorial's praise of the player, and the chat's notice of a ban.
TEST_F(GuestNamesAtHome, SentencesAboutAPlayerNameAGuestAsTheGuestName) {
    // The event below is given this step's address, so the step is declared here, where it
    // outlives each showing of the view.
    AppreciationMessageStep praise;
    praise.Configure(ParseJson(R"({"message": "Tutorial Drift Well Done"})"));
    // These entries return strings rather than texts, since only the wording is checked here and
    // not the fit. The two about bans put the guest in one role and a named player in the other,
    // so a guest name that is found can only come from the role under test.
    const std::pair<const char*, std::function<std::string(const std::string&)>> sentences[] = {
        {"the tutorial's praise",
         [&](const std::string& name) {
             // The praise is about the player of this game, so the name goes into their own
             // config.
             Asset<PlayerConfigScriptableData>()->Value().playerName = name;
             Asset<ShowTutorialViewEvent>()->Raise({.tutorialStep = &praise});
             Play("wait view TutorialView\nwait 0.5");
             const TutorialView& view = *MainUI()->GetView<TutorialView>();
             const std::string text =
                 view.tutorialStepViews.at(TypeId::Of<AppreciationMessageStep>()).message->GetText();
             // The text has been copied by now, so the view may go. It must be gone before the
             // next round, whose wait would otherwise be met by the old view.
             Asset(Events::HideTutorialView)->Raise();
             Play("wait gone TutorialView");
             return text;
         }},
        {"a banned guest",
         [](const std::string& name) { return PlayerBanMessage({.bannedPlayerName = name, .adminName = "Sara"}); }},
        {"a guest who bans",
         [](const std::string& name) { return PlayerBanMessage({.bannedPlayerName = "Sara", .adminName = name}); }},
    };
    for (const std::string& name : UnnamedForms) {
        for (const auto& [sentence, show] : sentences) {
            const std::string text = show(name);
            EXPECT_NE(text.find(Localized("Guest Driver")), std::string::npos) << sentence << ": " << text;
            // Finding the guest name is not enough: the name field's hint could still stand
            // elsewhere in the same sentence.
            EXPECT_EQ(text.find(Constant::UnnamedPlayer), std::string::npos) << sentence << ": " << text;
        }
    }
}

TEST_F(GuestNamesAtHome, TheChatShowsTheGuestsOwnLineUnderTheGuestName) {
    // A player with a chosen name would make the rest of the test meaningless, so it stops here if
    // there is one.
    ASSERT_EQ(Asset<PlayerConfigScriptableData>()->Value().playerName, Constant::UnnamedPlayer);
    // Waits for the log to report the channel as joined, so that the message is not sent before
    // there is a channel to take it.
    Play("tap ChatTicker\nwait view ChatView\nwait log \"Channel Joined : Global\"");
    GlobalChatTabView& tab = *Scenes::FindFirst<GlobalChatTabView>();
    tab.messageText->SetText("salam from a guest");
    tab.OnSendChatMessage();
    // Finds the line by its words, as other messages may be in the list. The cast gives null for
    // messages of other kinds, which are skipped, and an empty reference means that the line is
    // not there yet.
    const auto ownLine = [] {
        for (const Ref<FillGlobalChatItem>& line : Scenes::FindAll<FillGlobalChatItem>()) {
            const auto* text = dynamic_cast<const ChannelTextMessage*>(line->ChatMessage().get());
            if (line->Object().IsActive() && text && text->message == "salam from a guest") return line;
        }
        return Ref<FillGlobalChatItem>();
    };
    WaitUntil([&] { return bool(ownLine()); });
    Play("wait 0.5");
    // Looks the line up again rather than keep it from the wait, since the list may have moved it
    // to another item in the meantime.
    ExpectGuestWhole(*ownLine()->playerName, "the guest's own line");
}

}  // namespace
}  // namespace NORV::Velkor
