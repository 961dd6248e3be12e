/*
 * Drives the lobby's room list, join, room setup and leader picker screens against a fake game
 * server session. The fixture replaces the session's event listeners with ones that store each
 * request, and a test answers by raising the response event inside it. This lets a test choose the
 * order of answers, withhold one or send a refusal. The spinner count then shows whether a screen
 * is still waiting. The last test uses the plain game fixture instead and measures the setup
 * screen's layout.
 */
#include "backend/data/remote_settings.h"
#include "core/data/player_config.h"
#include "online/data/game_server_events.h"
#include "online/data/game_server_rooms.h"
#include "platform/canvas/input_field.h"
#include "platform/canvas/scroll_view.h"
#include "platform/localization/localization.h"
#include "support/game_fixture.h"
#include "ui/framework/kit/widgets.h"
#include "ui/framework/widgets/tab_group_handler.h"
#include "ui/screens/lobby/add_leaders_view.h"
#include "ui/screens/lobby/game_server_room_join_view.h"
#include "ui/screens/lobby/game_server_room_list_view.h"
#include "ui/screens/lobby/game_server_room_setup_view.h"
#include "ui/shell/global_ui_manager.h"
#include "ui/shell/main_ui_manager.h"
#include "ui/shell/message_views.h"

namespace NORV::Velkor {
namespace {

using RealtimeMultiplayer::GameRoomBasicData;

// Builds a public room with one player of eight unless told otherwise. An empty owner stands for a
// room nobody owns, and a test that needs a password room sets the type to Private afterwards.
GameRoomBasicData Room(std::string id, std::string name, std::string owner = "", bool isLeader = false,
                       uint8_t players = 1, uint8_t limit = 8) {
    GameRoomBasicData room;
    room.gameId = id;
    room.gameName = name;
    room.ownerPlayerId = owner;
    room.isImLeader = isLeader;
    room.playerCount = players;
    room.maxPlayers = limit;
    room.gameMode = "DriftersAndPolice";
    room.environment = "HighwayDefault";
    room.gameRoomType = "Public";
    return room;
}

/// Stands in for the session: keeps each request so that a test answers it when it likes.
class LobbyTest : public Testing::GameTest {
protected:
    void SetUp() override {
        Play("include steps/sign_in.scenario\nwait view HomeView\nwait gone SceneLoaderView");
        Asset<GameServerEventCollection> events;
        // These stand in for the session manager's answers.
        for (BaseEvent* request : std::initializer_list<BaseEvent*>{
                 &events->ConnectToMasterServer, &events->GetOwnRoom, &events->GetRoomList, &events->GetGamePlayers,
                 &events->JoinRoom, &events->CreateRoom, &events->UpdateRoom, &events->DeleteRoom}) {
            // The program's own listeners must go first, or they would handle the same requests
            // beside the fake ones. DeleteRoom is cleared too but gets no new listener, so such a
            // request stays unanswered.
            request->RemoveListeners();
        }
        // Connecting is the one request answered on the spot, so no test has to deal with it.
        events->ConnectToMasterServer.AddListener(&m_Owner, [](ConnectToMasterServerEventArg request) {
            request.OnConnectToMasterServerResponse->Raise(true);
        });
        // Only the latest request is kept here: a second one arriving before the answer replaces
        // the first. Player requests are collected in a list instead, because their number and
        // order are tested.
        events->GetOwnRoom.AddListener(&m_Owner, [this](const GetOwnRoomEventArg& request) { ownRoom = request; });
        events->GetRoomList.AddListener(&m_Owner, [this](const GetRoomListEventArg& request) {
            ++roomListRequests;
            roomList = request;
        });
        events->GetGamePlayers.AddListener(
            &m_Owner, [this](const GetGamePlayersEventArg& request) { players.push_back(request); });
        events->JoinRoom.AddListener(&m_Owner, [this](const JoinRoomEventArg& request) { join = request; });
        events->CreateRoom.AddListener(&m_Owner, [this](const CreateRoomEventArg& request) { create = request; });
        events->UpdateRoom.AddListener(&m_Owner, [this](const UpdateRoomEventArg& request) { update = request; });
    }

    // Answers the pending request for the player's own room, either with a room of this id or,
    // given nullopt, with a failure and no room. A request must be pending, since the slot is
    // dereferenced unchecked.
    void AnswerOwnRoom(std::optional<std::string> gameId) {
        // The config is changed before the answer is raised, so a screen that reads it during the
        // response finds the same room as in the response.
        PlayerConfig& player = Asset<PlayerConfigScriptableData>()->Value();
        if (gameId) {
            player.ownGameServerRoom = std::make_shared<OwnGameServerRoom>();
            player.ownGameServerRoom->gameServerRoom.gameId = *gameId;
        } else {
            player.ownGameServerRoom.reset();
        }
        // The slot is emptied before the answer goes out. A new request made during the response
        // is therefore kept, and a later check of the slot cannot mistake the answered request for
        // a new one.
        std::exchange(ownRoom, {})
            ->OnGetOwnRoomResponse->Raise(
                {.isSuccess = gameId.has_value(), .ownGameServerRoom = player.ownGameServerRoom});
    }
    // Answers the pending listing in the same way, so a test must first open the list or wait for
    // its next refresh.
    void AnswerRooms(std::vector<GameRoomBasicData> rooms) {
        std::exchange(roomList, {})
            ->OnGetRoomListResponse->Raise(
                {.isGotRoomList = true,
                 .listGamesResponseRpc = std::make_shared<const std::vector<GameRoomBasicData>>(std::move(rooms))});
    }
    static GameServerRoomListView& List() { return *MainUI()->GetView<GameServerRoomListView>(); }
    // Gives the ids in the order shown, after sorting, dropping and searching, so that one
    // comparison covers all three.
    static std::vector<std::string> ShownIds() {
        std::vector<std::string> ids;
        for (const GameRoomBasicData& room : List().gameServerRoomListHandler->ShownRooms())
            ids.push_back(room.gameId.ToString());
        return ids;
    }
    void OpenList() {
        // The short wait gives the view time to send its first requests, which the tests then
        // answer.
        MainUI()->ShowView<GameServerRoomListView>();
        Play("wait 0.5");
    }

    std::optional<GetOwnRoomEventArg> ownRoom;
    std::optional<GetRoomListEventArg> roomList;
    std::vector<GetGamePlayersEventArg> players;
    std::optional<JoinRoomEventArg> join;
    std::optional<CreateRoomEventArg> create;
    std::optional<UpdateRoomEventArg> update;
    // Grows for the whole test and is not reset when a listing is answered.
    int roomListRequests = 0;

    // Owns the callback handed to the leader picker, apart from the owner of the fake session's
    // listeners.
    Owner m_Chooser;

private:
    Owner m_Owner;
};

TEST_F(LobbyTest, RoomsAreListedLeadersFirstThenOwnedOnceEachAndTheOwnRoomApart) {
    OpenList();
    ASSERT_TRUE(ownRoom && roomList);
    EXPECT_EQ(GlobalUI()->ProcessingCount(), 1);
    // Six entries cover the rules at once: the one without an id is dropped, the second b is
    // dropped as a repeat, and mine goes to its own row. What remains is the leader's room c, then
    // the owned b, then the ownerless a.
    AnswerRooms({Room("a", "Open Road"), Room("b", "Falcons", "owner1"), Room("", "Nameless"),
                 Room("c", "Leaders Club", "owner2", true), Room("b", "Falcons again", "owner1"),
                 Room("mine", "Mine", "me")});
    // The listing has come but the own room has not, and a single spinner covers both.
    EXPECT_EQ(GlobalUI()->ProcessingCount(), 1) << "the list waits for the own room";
    AnswerOwnRoom("mine");
    Play("wait 0.2");
    EXPECT_EQ(GlobalUI()->ProcessingCount(), 0);
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_TRUE(List().ownGameServerRoomItem->Object().IsActive());
    EXPECT_EQ(List().createOrEditRoomImage->Name(), "edit");
    Play("wait text \"Edit\"\nexpect fits\nshot /tmp/lobby/rooms.png");

    // The search ignores case: FAL finds Falcons.
    List().gameServerRoomListHandler->roomSearchInput->SetText("FAL");
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"b"}));
    List().gameServerRoomListHandler->roomSearchInput->SetText("");

    // The own room has run out since: the next listing without it gives the create button back.
    Play("wait 10.5");
    // The first request came with the opening and the second with the refresh, which falls within
    // the 10.5 seconds. Nothing answers for the own room this time, so the listing alone takes the
    // row away.
    ASSERT_EQ(roomListRequests, 2);
    AnswerRooms({Room("a", "Open Road")});
    EXPECT_FALSE(List().ownGameServerRoomItem->Object().IsActive());
    EXPECT_EQ(List().createOrEditRoomImage->Name(), "add");
}

TEST_F(LobbyTest, ALostAnswerEndsTheWaitAndTheNextListingAsksAgain) {
    OpenList();
    // Neither request is answered. The wait is longer than the time the screen allows for an
    // answer, so the spinner must have ended by itself.
    Play("wait 16");
    EXPECT_EQ(GlobalUI()->ProcessingCount(), 0) << "the spinner does not wait for ever";
    // Refreshes may already have happened during the long wait, so the later counts are compared
    // with this one instead of a fixed number.
    const int asked = roomListRequests;
    Play("wait 10.5");
    EXPECT_EQ(roomListRequests, asked + 1) << "the refresh is not held back by the lost answer";
    // Hiding the view first makes the next opening a new showing. Its request must come within the
    // half second that OpenList waits, well before a refresh would be due.
    MainUI()->GetView<GameServerRoomListView>()->Hide(false, false);
    OpenList();
    EXPECT_EQ(roomListRequests, asked + 2) << "a new showing asks at once";
}

TEST_F(LobbyTest, PlayersOfOneRoomAreFetchedAtATimeAndTheSelectedRoomFollows) {
    OpenList();
    AnswerOwnRoom(std::nullopt);
    AnswerRooms({Room("a", "Alpha"), Room("b", "Beta")});
    // Selects a room by its place in the shown list, where Alpha is 0 and Beta is 1.
    const auto select = [&](int index) {
        List().gameServerRoomListHandler->SetRoomDetails(List().gameServerRoomListHandler->ShownRooms()[index]);
    };
    select(0);
    select(1);
    ASSERT_EQ(players.size(), 1u) << "Beta waits for Alpha's answer";
    // Alpha's answer arrives while Beta is selected. It must release Beta's request, yet leave the
    // player list empty.
    players[0].OnGetGamePlayersResponse->Raise({.isGotGamePlayers = true, .playersInRoom = {{"p1", "Alpha One"}}});
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[1].gameId, "b");
    EXPECT_TRUE(List().PlayerItems().empty()) << "Alpha's players are not shown as Beta's";
    players[1].OnGetGamePlayersResponse->Raise(
        {.isGotGamePlayers = true, .playersInRoom = {{"p2", "Beta One"}, {"p3", "Beta Two"}}});
    EXPECT_EQ(List().PlayerItems().size(), 2u);

    // Going back to Alpha shows its one player from the earlier answer, and the number of requests
    // stays at 2.
    select(0);
    EXPECT_EQ(players.size(), 2u) << "Alpha's answer is still fresh";
    EXPECT_EQ(List().PlayerItems().size(), 1u);
}

TEST_F(LobbyTest, APasswordRoomAsksForThePasswordAndNamesTheRefusal) {
    OpenList();
    AnswerOwnRoom(std::nullopt);
    GameRoomBasicData secret = Room("s", "Secret Garden", "owner1");
    secret.gameRoomType = "Private";
    // The open room is listed full, with 8 of 8 players, so the row to join from is the password
    // room's.
    AnswerRooms({secret, Room("open", "Open Road", "", false, 8, 8)});
    Play("wait 0.2\nexpect fits");
    EXPECT_FALSE(List().gameServerRoomListHandler->ShownRooms().empty());

    Play(
        "tap Join\nwait view GameServerRoomJoinView\nwait text \"Secret Garden\"\ntap JoinRoom\n"
        "wait text \"Enter Password message\"\ntap \"Okay\"");
    EXPECT_FALSE(join) << "a blank password is refused here";
    Play("tap RoomPassword\ntype \"  sesame \"\ntap JoinRoom\nexpect fits");
    ASSERT_TRUE(join);
    // The spaces around the typed password are cut off before it is sent.
    EXPECT_EQ(join->password, "sesame");
    EXPECT_EQ(join->gameId, "s");
    // The error code decides the message, and JoinRoom being shown again afterwards means the
    // player can try another password.
    std::exchange(join, {})->OnJoinRoomResponse->Raise({.errorCode = "INVALID_PASSWORD"});
    Play("wait text \"Wrong Password\"\nwait text \"Oops\"\ntap \"Okay\"\nwait shown JoinRoom");
    EXPECT_EQ(GlobalUI()->ProcessingCount(), 0);

    // An open room is joined from its row; one that filled up meanwhile says so.
    Play("tap Close\nwait gone GameServerRoomJoinView\nwait 10.5");
    // The 10.5 seconds let a refresh send a new request for this to answer. The room now has 3 of
    // 8 players, so its row offers Join, and the refusal below comes from the server alone.
    AnswerRooms({Room("open", "Open Road", "", false, 3, 8)});
    Play("wait 0.2\ntap Join");
    ASSERT_TRUE(join);
    EXPECT_EQ(join->password, "");
    std::exchange(join, {})->OnJoinRoomResponse->Raise({.errorCode = "GAME_FULL"});
    Play("wait text \"Room Full\"");
    EXPECT_EQ(GlobalUI()->ProcessingCount(), 0);
}

TEST_F(LobbyTest, TheOwnerOfAPasswordRoomJoinsItFromHisRowWithoutBeingAsked) {
    OpenList();
    // Ownership is given in both ways: the room carries the player's own backend id, and the own
    // room answer names it.
    GameRoomBasicData mine = Room("mine", "Dunes", Asset<PlayerConfigScriptableData>()->Value().playerBackendId);
    GameRoomBasicData theirs = Room("theirs", "Secret Garden", "owner1");
    mine.gameRoomType = theirs.gameRoomType = "Private";
    AnswerRooms({theirs, mine});
    AnswerOwnRoom("mine");
    Play("wait shown OwnRoom\ntap OwnRoom/Join");
    ASSERT_TRUE(join) << "the owner was asked for the password";
    EXPECT_EQ(join->gameId, "mine");
    // The password goes out empty although the room is Private, and the join view must not have
    // opened.
    EXPECT_EQ(join->password, "");
    EXPECT_FALSE(MainUI()->IsShowing<GameServerRoomJoinView>());
    std::exchange(join, {})->OnJoinRoomResponse->Raise({.isJoinedRoom = true});
    EXPECT_EQ(GlobalUI()->ProcessingCount(), 0);

    // Another owner's password room still asks for its password.
    Play("tap Rooms/Join\nwait view GameServerRoomJoinView\nwait text \"Secret Garden\"");
    // The slot was emptied by the answer above, so a request here could only come from the second
    // tap.
    EXPECT_FALSE(join);
}

class RoomSetupTest : public LobbyTest {
protected:
    static GameServerRoomSetupView& Screen() { return *MainUI()->GetView<GameServerRoomSetupView>(); }
    // Shows the setup screen and checks that it has asked for the own room. The caller must answer
    // next: nullopt leads to creating a room, an existing room to editing it. A failed assertion
    // ends only this helper, not the test that called it.
    void OpenScreen() {
        MainUI()->ShowView<GameServerRoomSetupView>();
        Play("wait 0.5");
        ASSERT_TRUE(ownRoom);
    }
};

TEST_F(RoomSetupTest, ARefusedRoomSaysSoAndTheTypedPasswordIsSentTrimmed) {
    OpenScreen();
    AnswerOwnRoom(std::nullopt);
    EXPECT_EQ(GlobalUI()->ProcessingCount(), 0);
    // The name is checked before the password, so each missing entry gets its own message and no
    // request is sent.
    Play("tap MakeRoom\nwait text \"Please enter room name\"");
    // Markup is removed and a run of spaces is cut to two: the four spaces here become the two in
    // the name sent.
    Screen().roomNameInputField->SetText("<b>Sand</b>    Kings");
    // Tab 1 is the choice that requires a password.
    Screen().roomType->OnSelectTab(1);
    Play("tap MakeRoom\nwait text \"Enter Password message\"");
    EXPECT_FALSE(create);
    Screen().roomPasswordInputField->SetText("  open sesame ");
    Play("expect fits\ntap MakeRoom");
    ASSERT_TRUE(create);
    EXPECT_EQ(create->roomName, "Sand  Kings");
    EXPECT_EQ(create->roomPassword, "open sesame");
    EXPECT_EQ(create->environment, "CityMap");
    // A refusal without an error code gets the general message, and MakeRoom comes back for
    // another try.
    std::exchange(create, {})->OnCreateRoomResponse->Raise({.isCreatedRoom = false});
    Play("wait text \"Room Creation Failed\"\ntap \"Okay\"\nwait shown MakeRoom");
}

class RoomRefusalTest : public RoomSetupTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        // The language has to be set before the base SetUp, which starts playing the sign-in
        // steps.
        options.language = GetParam();
        RoomSetupTest::SetUp();
    }
    // Tries to create a room, refuses it with the given code and returns the message shown. It
    // closes the message and waits for MakeRoom, so one test can call it several times.
    std::string RefusalFor(const std::string& errorCode) {
        Screen().roomNameInputField->SetText("Sand Kings");
        Play("tap MakeRoom");
        EXPECT_TRUE(create);
        // An ASSERT cannot be used in a function that returns a value, so a missing request is
        // reported above and leaves here with an empty text.
        if (!create) return {};
        std::exchange(create, {})->OnCreateRoomResponse->Raise({.errorCode = errorCode});
        Play("wait view MessageView");
        // The text is read before Okay closes the message.
        const std::string details = GlobalUI()->GetView<MessageView>()->detailsText->GetText();
        Play("tap \"Okay\"\nwait shown MakeRoom");
        return details;
    }
};

// A server with no room left for the game says so in the player's language; other refusals keep their words.
TEST_P(RoomRefusalTest, AServerWithNoRoomForTheGameSaysNothingWasMade) {
    OpenScreen();
    AnswerOwnRoom(std::nullopt);
    EXPECT_EQ(RefusalFor("GAME_FULL"), Localized("Server Cannot Take Room"));
    // The comparison above would also hold if both sides were the bare key, so this makes sure
    // that the language really has a translation.
    EXPECT_NE(Localized("Server Cannot Take Room"), "Server Cannot Take Room") << "a string of its own";
    EXPECT_EQ(RefusalFor("ALREADY_OWNS_GAME"), Localized("Room Creation Failed"));
    EXPECT_EQ(GlobalUI()->ProcessingCount(), 0);
}

// Runs the refusal test once in each language.
INSTANTIATE_TEST_SUITE_P(Languages, RoomRefusalTest, testing::Values("en", "ar"));

TEST_F(RoomSetupTest, AnEditKeepsLeadersWhoseProfilesDidNotArriveAndCleansTheName) {
    Asset<RemoteSettingsData>()->remoteSettings.gameSettings.maxRoomLeaders = 3;
    OpenScreen();
    PlayerConfig& player = Asset<PlayerConfigScriptableData>()->Value();
    player.ownGameServerRoom = std::make_shared<OwnGameServerRoom>();
    OwnGameServerRoom& own = *player.ownGameServerRoom;
    own.gameServerRoom.gameId = "mine";
    own.gameServerRoom.gameName = "Old Name";
    own.gameServerRoom.gameMode = "DriftersAndPolice";
    own.gameServerRoom.environment = "HighwayDefault";
    // The room names two leaders, but only L1 has a profile below. L2 is known by its id alone,
    // which is the case under test.
    own.gameServerRoom.customRoomProperty.Add(LeadersPropertyKey, "L1,L2");
    own.isChallengeEnable = true;
    own.assignedLeaderProfiles = {{.friendBackendId = "L1", .friendName = "Leila"}};
    // Raised by hand because AnswerOwnRoom would replace the room prepared above with one that has
    // only an id.
    std::exchange(ownRoom, {})
        ->OnGetOwnRoomResponse->Raise({.isSuccess = true, .ownGameServerRoom = player.ownGameServerRoom});
    EXPECT_EQ(GlobalUI()->ProcessingCount(), 1) << "the leaders' profiles are still coming";
    // Reports that fetching the profiles failed. The screen must stop waiting and still fill both
    // slots, L2 included.
    own.onLeaderProfilesFetched(false, {});
    EXPECT_EQ(GlobalUI()->ProcessingCount(), 0);

    ASSERT_TRUE(Screen().IsEditMode());
    ASSERT_EQ(Screen().LeaderSlots().size(), 2u);
    EXPECT_FALSE(Screen().updateRoomButton->IsInteractable()) << "nothing differs yet";
    // The changed name is what enables the update button. Its three spaces are cut to two, as when
    // a room is created.
    Screen().roomNameInputField->SetText("<i>New</i>   Name");
    EXPECT_TRUE(Screen().updateRoomButton->IsInteractable());
    Play("expect fits\ntap UpdateRoom");
    ASSERT_TRUE(update);
    EXPECT_EQ(update->roomName, "New  Name");
    // The update must carry both ids, or saving a new name would also remove L2 from the room's
    // leaders.
    std::vector<std::string> ids;
    for (const FriendProfile& leader : update->assignedLeaderProfiles) ids.push_back(leader.friendBackendId);
    EXPECT_EQ(ids, (std::vector<std::string>{"L1", "L2"}));
}

TEST_F(RoomSetupTest, TheLeadersPickerLeavesOutTheChosenAndASearchFindsOtherEntries) {
    // One friend for each case: F1 is already chosen, F2 is free to choose, and F3 is still
    // pending. Without a search only F2 is offered.
    Asset<FriendsData>()->Value() = {
        {.friendBackendId = "F1",
         .friendName = "Faris",
         .friendType = FriendType::Friend,
         .friendPresenceType = PlayerStatus::Offline},
        {.friendBackendId = "F2",
         .friendName = "Fahad",
         .friendType = FriendType::Friend,
         .friendPresenceType = PlayerStatus::Online},
        {.friendBackendId = "F3", .friendName = "Noura", .friendType = FriendType::Pending}};
    std::vector<FriendProfile> chosen;
    // The leader to leave out is given by id only, so the match cannot depend on the name or other
    // fields.
    MainUI()->ShowView<AddLeadersView>(AddLeadersData{
        .ignoreLeaders = std::vector<FriendProfile>{{.friendBackendId = "F1"}},
        .onLeaderAssigned = {&m_Chooser, [&](const FriendProfile& profile) { chosen.push_back(profile); }}});
    Play("wait 0.5\nexpect fits");
    AddLeadersContentHandler& picker = *MainUI()->GetView<AddLeadersView>()->addLeadersContentHandler;
    ASSERT_EQ(picker.CurrentItems().size(), 1u);
    EXPECT_EQ(picker.CurrentItems()[0].friendBackendId, "F2");

    picker.OnSearch("nou");
    ASSERT_EQ(picker.CurrentItems().size(), 1u) << "a pending friend is found by a search";
    // The first tap on SelectLeader comes with no candidate picked and only brings up a message.
    // The second, after a pick, calls back once and closes the picker.
    Play("tap SelectLeader\nwait text \"Select Leader\"\ntap Candidate\ntap SelectLeader\nwait hidden SelectLeader");
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].friendBackendId, "F3");
}

using RoomSetupLocksTest = Testing::GameTest;

/// A drifter may not open the room to the police nor turn its chases on: those choices are dimmed, and their padlocks
/// stand clear of every label, in both languages.
TEST_F(RoomSetupLocksTest, APadlockStandsClearOfTheLabelsOfTheChoiceItLocks) {
    for (const char* language : {"en", "ar"}) {
        // The options are set before the program starts or restarts, so that each pass is laid out
        // in its own language and at this size.
        options.language = language;
        options.width = 1280;
        options.height = 720;
        // The first pass signs in and chooses the drifter. The second only restarts and relies on
        // both having been kept.
        if (language == std::string("en")) {
            Play(
                "include steps/sign_in.scenario\nwait view HomeView\nwait gone SceneLoaderView\n"
                "include steps/choose_drifter.scenario");
        } else {
            Restart();
            Play("wait view HomeView\nwait gone SceneLoaderView");
        }
        Play("open view GameServerRoomSetupView\nwait view GameServerRoomSetupView\nwait 1");
        // Fetched anew in each pass, because the restart comes between them.
        const GameServerRoomSetupView& screen = *MainUI()->GetView<GameServerRoomSetupView>();
        for (const Ref<SceneObject>& veil : {screen.policeLockIcon, screen.wantedSystemLockIcon}) {
            ASSERT_TRUE(veil->IsActive()) << language << " " << veil->Path();
            const std::vector<Ref<Icon>> padlocks = veil->GetComponentsInChildren<Icon>();
            // Without any padlock the loops below would check nothing and the test would pass.
            ASSERT_FALSE(padlocks.empty()) << language;
            // The veil covers one choice, so the tabs whose labels matter are found under its
            // parent.
            for (const Ref<Kit::TabButton>& tab : veil->Parent()->GetComponentsInChildren<Kit::TabButton>()) {
                // Label and padlock sit under different parents, so both are measured in world
                // space, where their rectangles can be compared.
                const Rect label = RectTransform::Of(tab->label->Object()).WorldRect();
                for (const Ref<Icon>& padlock : padlocks) {
                    EXPECT_FALSE(RectTransform::Of(padlock->Object()).WorldRect().Overlaps(label))
                        << language << " " << tab->Object().Path();
                }
            }
        }
    }
}

}  // namespace
}  // namespace NORV::Velkor
