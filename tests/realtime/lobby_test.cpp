/*
 * Drives a realtime server through connected test players and checks its answers on listing, quick
 * play, ownership, passwords, kicks, bans, expiry and properties. A player asks through Lobby() or
 * Game() and takes the typed answer with Next from the inbox of the same name. Requests of
 * different players travel on different connections, so a test takes an answer or awaits a state
 * or log line before another player relies on it. The fixture's gameId and port are shared state:
 * they tell players entering later which game and server to go to. Time limits are passed with
 * Skip, in seconds.
 */
#include "realtime/online_fixture.h"

#include "local_services/realtime/realtime_host.h"
#include "platform/base/files.h"

namespace NORV::RealtimeMultiplayer {
namespace {

using namespace testing;
using enum ClientState;
using LobbyTest = OnlineTest;

TEST_F(LobbyTest, ListsGamesByTheFilters) {
    OnlinePlayer& reader = InLobby("Reader");
    OnlinePlayer& owner = InLobby();
    // The request names the reader as owner, yet the list below shows the sender's id: the owner
    // is whoever asks. By entering, he fills the only seat, 1 of 1, which gives the GAME_FULL
    // answer and a full game for the filters.
    owner.Enter(owner.Create({.ownerId = reader.Id(),
                              .gameMode = "Drifters",
                              .gameName = "Dunes",
                              .maxPlayers = 1,
                              .customRoomProperty = PropertyDictionary::From({{"Leaders", "x, " + reader.Id()}})}));
    // The password alone makes this game Private in the list, as no room type is given. Nobody
    // enters it, so it shows 0 players.
    InLobby().Create({.gameMode = "DriftersAndPolice", .gamePassword = "sand", .gameName = "Locked"});

    const std::vector<GameRoomBasicData> games = reader.List();
    ASSERT_THAT(games, SizeIs(2));
    EXPECT_THAT(games[0], FieldsAre(_, "Dunes", 1, 1, "Drifters", "HighwayDefault", "Public", owner.Id(), true));
    EXPECT_THAT(games[1], FieldsAre(_, "Locked", 0, 32, "DriftersAndPolice", _, "Private", _, false));
    EXPECT_TRUE(log.Contains("OnListGameRoomsResponse: RoomsCount =2"));
    EXPECT_EQ(reader.JoinFailure(games[0].gameId), "GAME_FULL");
    EXPECT_EQ(reader.JoinFailure("none"), "GAME_NOT_FOUND");

    // Each row narrows one filter and leaves the others open. "Drifters" has to match the whole
    // mode, or Locked with its "DriftersAndPolice" would come too. Neither game is on CityMap, and
    // that empty list must still arrive as an answer. The fifth value set to false leaves out
    // Locked, the sixth leaves out Dunes.
    const std::pair<ListGamesRpc, std::vector<std::string>> filters[] = {
        {{0, "Drifters", "Any", "Any", true, true}, {"Dunes"}},
        {{0, "Any", "CityMap", "Any", true, true}, {}},
        {{0, "Any", "Any", "Private", true, true}, {"Locked"}},
        {{0, "Any", "Any", "Any", false, true}, {"Dunes"}},
        {{0, "Any", "Any", "Any", true, false}, {"Locked"}}};
    for (const auto& [request, expected] : filters) {
        reader.Lobby().ListGames(request);
        std::vector<std::string> names;
        for (const auto& game : reader.lobby.Next<ListGameRoomsResponse>().games)
            names.push_back(game.gameName.ToString());
        EXPECT_EQ(names, expected);
    }

    reader.Lobby().ListGamePlayers(games[0].gameId.View());
    // The Leaders text, "x, " and the reader's id, comes back split at the comma and without the
    // space. Both entries stay although neither is in the game; the list of players after it holds
    // the owner alone.
    EXPECT_THAT(
        reader.lobby.Next<ListGamePlayersAdvancedResponse>(),
        FieldsAre("SUCCESS", owner.Id(), ElementsAre("x", reader.Id()), ElementsAre(owner.Id()), ElementsAre("Nick")));
}

TEST_F(LobbyTest, ALongListArrivesWholeAndInOrder) {
    // Number 7 gives a name of 59 characters, number 17 one of 60. As text "10" would sort before
    // "2", so the order checked at the end is that of creation, not of names.
    const auto nameOf = [](int number) { return std::to_string(number) + std::string(58, '-'); };
    // Every game gets a new player, because an owner can have only one game at a time.
    for (int number = 0; number < 18; ++number) InLobby().Create({.gameName = nameOf(number)});
    const std::vector<GameRoomBasicData> games = InLobby().List();
    ASSERT_THAT(games, SizeIs(18));
    // Guards the test itself: with a shorter answer, its whole arrival would say nothing about
    // long lists.
    EXPECT_GT(Encode(ListGameRoomsResponse{games}).size(), 2 * 1150);
    for (int number = 0; number < 18; ++number) EXPECT_EQ(games[number].gameName, nameOf(number));
}

TEST_F(LobbyTest, QuickPlayBringsTheSameWishesTogether) {
    OnlinePlayer* players[] = {&InLobby(), &InLobby(), &InLobby()};
    // All three ask before any answer is read, so the second wish can reach the server while the
    // first player is still on his way into the game, and it must lead to that same game.
    for (OnlinePlayer* player : players)
        player->Lobby().StartGame("Drifters", player == players[2] ? "CityMap" : "HighwayLite");
    std::vector<FixedString64Bytes> gameIds;
    for (OnlinePlayer* player : players) {
        gameIds.push_back(player->lobby.Next<StartGameResponseRpc>().gameId);
        Await([&] { return player->IsIn(ConnectedToGameServer); });
    }
    EXPECT_THAT(gameIds, ElementsAre(_, gameIds[0], Ne(gameIds[0])));
    // Waits until the first player knows of both, so that the list read next can show 2 players.
    Await([&] { return players[0]->Registry().networkPlayers.size() == 2; });
    // They are listed, as games without an owner.
    EXPECT_THAT(InLobby().List(),
                UnorderedElementsAre(FieldsAre(gameIds[0], "", 2, 32, "Drifters", "HighwayLite", "Public", "", false),
                                     FieldsAre(gameIds[2], "", 1, _, _, "CityMap", _, "", false)));

    // Nobody can make itself a leader of such a game, and it ends with its last player.
    players[2]->Game().UpdateGameProperties({{"Leaders", players[2]->Id()}});
    EXPECT_EQ(players[2]->game.Next<CurrentGamePropertiesResponseRpc>().statusCode, "NOT_ALLOWED");
    (*players[2])->LeaveGame();
    Await([&] { return players[2]->IsIn(ConnectedToMasterServer); });
    // The game may close a moment after its last player has left, so the question is repeated
    // until the answer is GAME_NOT_FOUND. Each round takes its own answer before the next one
    // asks.
    Await([&] {
        players[2]->Lobby().GetGameProperties(gameIds[2].View());
        return players[2]->lobby.Next<GamePropertiesResponseRpc>().errorCode == "GAME_NOT_FOUND";
    });
}

TEST_F(LobbyTest, OnlyTheOwnerEditsAndDeletes) {
    OnlinePlayer& owner = InLobby();
    OnlinePlayer& guest = InLobby();
    gameId =
        owner.Create({.gamePassword = "sand", .customRoomProperty = PropertyDictionary::From({{"old", "1"}})}).gameId;
    owner->CreateNewGame("Drifters", "CityMap", "");
    EXPECT_EQ(owner.lobby.Next<CreateGameFailedResponseRpc>().errorCode, "ALREADY_OWNS_GAME");

    // The guest puts the owner's id into each request and is refused all the same: the sender
    // decides, not the id in the message.
    guest.Lobby().EditGame(owner.Id(), gameId.View(), "Mine", "", "Public", 0, {}, {});
    guest.Lobby().DeleteGame(owner.Id(), gameId.View(), 0);
    guest.Lobby().UpdateGameExpiry(owner.Id(), gameId.View(), 1);
    EXPECT_FALSE(guest.lobby.Next<EditGameResponseRpc>().success);
    EXPECT_FALSE(guest.lobby.Next<DeleteGameRpcResponse>().success);
    EXPECT_FALSE(guest.lobby.Next<UpdateGameExpiryResponseRpc>().success);

    // The empty password keeps the old one, as "sand" still opens the game below. The last two
    // arguments are the properties to set and the keys to remove: {old: 1} with new set to 2 and
    // old removed leaves {new: 2}.
    owner.Lobby().EditGame(owner.Id(), gameId.View(), "Renamed", "", "Private", 0, {{"new", "2"}}, {"old"});
    AwaitLog("OnEditGameResponseRpc: Success");
    owner.Lobby().GetGame(owner.Id());
    const auto edited = owner.lobby.Next<GetGameResponseRpc>();
    EXPECT_EQ(edited.gameName, "Renamed");
    EXPECT_THAT(edited.customRoomProperty, ElementsAre(Pair("new", "2")));
    EXPECT_EQ(guest.JoinFailure(gameId, "wrong"), "INVALID_PASSWORD");
    guest.Join(gameId, "sand");

    owner.Lobby().DeleteGame(owner.Id(), gameId.View(), 600);
    AwaitLog("OnDeleteGameResponse: Success");
    AwaitLog("Server shutting down in 600s. Message: ");
    // Gone from the lists and from its owner's hands at once, while the guest plays on in it until it closes.
    EXPECT_THAT(owner.List(), IsEmpty());
    owner.Lobby().GetGame(owner.Id());
    EXPECT_EQ(owner.lobby.Next<GetGameResponseFailedRpc>().errorCode, "GAME_NOT_FOUND");
    // Passes the 600 seconds given to DeleteGame, after which the guest loses his connection. The
    // list is read once more then, since the closing must not bring the game back.
    Skip(600);
    Await([&] { return guest.IsIn(DisConnected); });
    EXPECT_THAT(owner.List(), IsEmpty());
}

TEST_F(LobbyTest, OwnedGamesOutliveARestartUntilTheyExpire) {
    OnlinePlayer& owner = InLobby();
    // He is not connected until after the restart: a ban needs only his id, not his presence.
    OnlinePlayer& banned = NewPlayer();
    // "z" is put before "a" so that the order can be checked after the restart; a store that
    // sorted its keys would give them back the other way round.
    gameId = owner
                 .Create({.gamePassword = "sesame-seed",
                          .customRoomProperty = PropertyDictionary::From({{"z", "1"}, {"a", "2"}}),
                          .expiresAfterSeconds = 3600})
                 .gameId;
    owner.Lobby().BanPlayer(banned.Id(), gameId.View(), 60);
    // Taking the answer makes sure that the server has handled the ban before it is stopped.
    owner.lobby.Next<BanPlayerInGameResponseRpc>();
    owner->DisConnect();
    Await([&] { return owner.IsIn(DisConnected); });

    services.StopRealtime();
    // The restarted server may listen on another port. This player was set up with the old one, so
    // his own configuration has to change along with the fixture's port.
    port = banned->masterServerConnectionConfig.serverPort = services.StartRealtime().Port();
    // The password must not be readable on disk, nor in the -wal file, where the latest writes may
    // still be. A file that yields nothing counts as empty.
    for (const char* file : {"backend.db", "backend.db-wal"}) {
        EXPECT_THAT(Files::Read(services.Path() / file).value_or(""), Not(HasSubstr("sesame-seed")));
    }
    banned.ConnectToLobby();
    banned.Lobby().GetGame(owner.Id());
    EXPECT_THAT(banned.lobby.Next<GetGameResponseRpc>().customRoomProperty,
                ElementsAre(Pair("z", "1"), Pair("a", "2")));
    EXPECT_EQ(banned.JoinFailure(gameId, "sesame-seed"), "PLAYER_BANNED");
    Skip(61);
    // The wrong password is deliberate: INVALID_PASSWORD shows that the ban of 60 seconds has
    // ended, and keeps him out, so the game can then expire with nobody in it.
    EXPECT_EQ(banned.JoinFailure(gameId, ""), "INVALID_PASSWORD");
    Skip(3600);
    EXPECT_EQ(banned.JoinFailure(gameId, "sesame-seed"), "GAME_NOT_FOUND");
}

TEST_F(LobbyTest, AGameDeletedWhileSomebodyPlaysInItStaysDeletedOverARestart) {
    OnlinePlayer& owner = InLobby();
    OnlinePlayer& guest = InLobby();
    OnlinePlayer& reader = NewPlayer();
    gameId = owner.Create({}).gameId;
    guest.Join(gameId, "");
    owner.Lobby().DeleteGame(owner.Id(), gameId.View(), 600);
    // The server has accepted the deletion by now, and it is stopped long before the 600 seconds
    // are over, so the game is still open with the guest in it.
    AwaitLog("OnDeleteGameResponse: Success");

    services.StopRealtime();
    port = reader->masterServerConnectionConfig.serverPort = services.StartRealtime().Port();
    reader.ConnectToLobby();
    // Not its owner's again, nor listed, though it had time left.
    reader.Lobby().GetGame(owner.Id());
    EXPECT_EQ(reader.lobby.Next<GetGameResponseFailedRpc>().errorCode, "GAME_NOT_FOUND");
    EXPECT_THAT(reader.List(), IsEmpty());
}

// The wall clock is set a year ahead, or back, while an owned game of an hour is kept with bans of a minute and of ten
// in it: each lasts its own time while the server runs, and after a restart the game and the longer ban what they had
// left. A clock set ahead ended all of them at once; one set back kept them a year, and a restart read them as dates
// written before the clock was set.
TEST_F(LobbyTest, AGameAndItsBansLastTheirOwnTimeThoughTheClockIsSetAYearAheadOrBack) {
    // Each round has players and a game of its own; the second runs on the server that the first
    // one restarted.
    for (const double days : {365.0, -365.0}) {
        OnlinePlayer& owner = InLobby();
        OnlinePlayer& banned = InLobby();
        OnlinePlayer& longer = NewPlayer();
        gameId = owner.Create({.gamePassword = "sesame-seed", .expiresAfterSeconds = 3600}).gameId;
        for (const auto& [player, seconds] : {std::pair{&banned, 60}, std::pair{&longer, 600}}) {
            owner.Lobby().BanPlayer(player->Id(), gameId.View(), seconds);
            owner.lobby.Next<BanPlayerInGameResponseRpc>();
        }
        SetTheClock(days);
        Skip(1);
        EXPECT_EQ(banned.JoinFailure(gameId, "sesame-seed"), "PLAYER_BANNED") << days;
        Skip(60);
        EXPECT_EQ(banned.JoinFailure(gameId, ""), "INVALID_PASSWORD") << days;

        services.StopRealtime();
        port = services.StartRealtime().Port();
        // Signed in on the clock as it was set.
        longer.account.SignInAgain();
        // The player keeps his ticket apart from the account, so the new one has to be copied over
        // before he connects.
        longer.ticket = longer.account.login.SessionTicket;
        longer->masterServerConnectionConfig.serverPort = port;
        longer.ConnectToLobby();
        EXPECT_EQ(longer.JoinFailure(gameId, "sesame-seed"), "PLAYER_BANNED") << days;
        // 1 + 60 seconds went by before the restart, so the ban of 600 has 539 left and 540 end
        // it. After 601 seconds the game of 3600 has 2999 left, and the 3000 below end that.
        Skip(540);
        EXPECT_EQ(longer.JoinFailure(gameId, ""), "INVALID_PASSWORD") << days;
        Skip(3000);
        EXPECT_EQ(longer.JoinFailure(gameId, ""), "GAME_NOT_FOUND") << days;
    }
}

TEST_F(LobbyTest, OwnerAndLeadersKickAndBan) {
    OnlinePlayer& owner = InLobby();
    gameId = owner.Create().gameId;
    OnlinePlayer& leader = InGame();
    OnlinePlayer& guest = InGame();
    const auto kickInPlay = [](OnlinePlayer& by, OnlinePlayer& whom) {
        by.Game().KickPlayer(whom.Id());
        return by.game.Next<KickPlayerFromGameResponseRpc>().responseCode;
    };
    // Taking the list of disconnections empties it, so each removal is checked by itself and must
    // have caused exactly one. The guest then returns to the lobby, ready for the next Join.
    const auto awaitRemoval = [&](const char* cause) {
        Await([&] { return guest.IsIn(DisConnected); });
        EXPECT_THAT(std::exchange(guest.disconnections, {}),
                    ElementsAre(Pair(DisconnectReason::ClosedByRemote, cause)));
        guest.ConnectToLobby();
    };
    EXPECT_EQ(kickInPlay(leader, guest), "NOT_ALLOWED");

    // The owner created the game without entering it, so he kicks from the lobby and has to name
    // the game; a kick in play names only the player.
    owner.Lobby().KickPlayer(guest.Id(), gameId.View());
    EXPECT_EQ(owner.lobby.Next<KickPlayerFromGameResponseRpc>().responseCode, "SUCCESS");
    awaitRemoval("PLAYER_KICKED");

    owner.Lobby().EditGame("", gameId.View(), "", "", "", 0, {{"Leaders", leader.Id()}}, {});
    // The edit came on the owner's connection and the kicks below go on the leader's. Without this
    // wait a kick could overtake the edit and be refused.
    leader.game.Next<GamePropertiesChangedBroadcastRpc>();
    guest.Join(gameId);
    EXPECT_EQ(kickInPlay(leader, owner), "NOT_ALLOWED");
    EXPECT_EQ(kickInPlay(leader, guest), "SUCCESS");
    awaitRemoval("PLAYER_KICKED");
    // An answer comes back only where the request was made: the leader asked in play and the owner
    // from the lobby, so these two inboxes hold none.
    EXPECT_EQ(leader.lobby.Count<KickPlayerFromGameResponseRpc>() + owner.game.Count<KickPlayerFromGameResponseRpc>(),
              0);

    guest.Join(gameId);
    leader.Game().BanPlayer(guest.Id(), 3600);
    EXPECT_EQ(leader.game.Next<BanPlayerInGameResponseRpc>().responseCode, "SUCCESS");
    awaitRemoval("PLAYER_BANNED");
    guest.Lobby().UnBanPlayer(guest.Id(), gameId.View());
    EXPECT_EQ(guest.lobby.Next<UnBanPlayerInGameResponseRpc>().responseCode, "NOT_ALLOWED");
    EXPECT_EQ(guest.JoinFailure(gameId), "PLAYER_BANNED");
    owner.Lobby().UnBanPlayer(guest.Id(), gameId.View());
    owner.lobby.Next<UnBanPlayerInGameResponseRpc>();
    guest.Join(gameId);
}

TEST_F(LobbyTest, WrongPasswordsWaitEverLongerForTheGuesserAndForEveryGuesserButNotForTheOwnerOrAFriend) {
    gameId = InLobby().Create({.gamePassword = "4821"}).gameId;
    // One guesser: five wrong tries are free, the sixth waits 30 seconds, right or wrong.
    OnlinePlayer& guesser = InLobby();
    // The tries are 0000 to 0005, never the password. The sixth is still judged wrong and starts
    // the wait, so the next one is refused although it is right.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(guesser.JoinFailure(gameId, fmt::format("{:04}", i)), "INVALID_PASSWORD");
    EXPECT_EQ(guesser.JoinFailure(gameId, "4821"), "TOO_MANY_ATTEMPTS");
    Skip(31);
    guesser.Join(gameId, "4821");

    // Throwaway accounts, each within its own free tries: ten wrong ones are free, then every one of them waits, but a
    // friend who was told the password is not locked out by them.
    OnlinePlayer& owner = InLobby();
    // The whole answer is kept, not just the id, because Enter needs it later.
    const CreateOrJoinGameResponseRpc locked = owner.Create({.gamePassword = "4821"});
    std::vector<OnlinePlayer*> throwaways;
    // One wrong try each, 0000 to 0010. The eleventh goes past the ten free ones and makes even
    // the first account wait, which has failed only once itself.
    for (int i = 0; i < 11; ++i) {
        throwaways.push_back(&InLobby());
        EXPECT_EQ(throwaways.back()->JoinFailure(locked.gameId, fmt::format("{:04}", i)), "INVALID_PASSWORD");
    }
    EXPECT_EQ(throwaways.front()->JoinFailure(locked.gameId, "4821"), "TOO_MANY_ATTEMPTS");
    EXPECT_EQ(InLobby().JoinFailure(locked.gameId, "0011"), "INVALID_PASSWORD") << "a new account has one try";
    InLobby().Join(locked.gameId, "4821");
    owner.Enter(locked);
    // The twelfth wrong try raised the wait from 30 to 60 seconds: after 31 it still runs, after
    // 62 it is over. A try refused during the wait does not lengthen it, or the last Join would
    // fail.
    Skip(31);
    EXPECT_EQ(throwaways.front()->JoinFailure(locked.gameId, "4821"), "TOO_MANY_ATTEMPTS") << "the twelfth doubled it";
    Skip(31);
    throwaways.front()->Join(locked.gameId, "4821");
}

TEST_F(LobbyTest, TheOwnerGoesBackIntoHisPasswordGameWithoutItAndAStrangerStillNeedsIt) {
    OnlinePlayer& owner = InLobby("Falcon");
    Host(owner, {.gamePassword = "sesame", .gameRoomType = "Private", .gameName = "Dunes"});
    owner->LeaveGame();
    Await([&] { return owner.IsIn(ConnectedToMasterServer); });

    // Strangers: a second account under the owner's shown name, with nothing, the owner's id or his name for a
    // password. Only the password lets one in.
    OnlinePlayer& stranger = InLobby("Falcon");
    // Three wrong tries stay within the five free ones; with more, the right password below could
    // meet TOO_MANY_ATTEMPTS.
    for (const std::string& password : {std::string(), owner.Id(), std::string("Falcon")}) {
        EXPECT_EQ(stranger.JoinFailure(gameId, password), "INVALID_PASSWORD") << password;
    }
    stranger.Join(gameId, "sesame");

    // The owner needs none, on a new connection too, and is back with his rights.
    owner->DisConnect();
    Await([&] { return owner.IsIn(DisConnected); });
    owner.ConnectToLobby();
    owner.Join(gameId);
    owner.Game().KickPlayer(stranger.Id());
    EXPECT_EQ(owner.game.Next<KickPlayerFromGameResponseRpc>().responseCode, "SUCCESS");
    Await([&] { return stranger.IsIn(DisConnected); });
}

TEST_F(LobbyTest, APoliceOfficerCannotEnterAGameForDriftersOnly) {
    gameId = InLobby().Create({.gameMode = "Drifters"}).gameId;
    OnlinePlayer& police = InLobby("Officer", "Police");
    EXPECT_EQ(police.JoinFailure(gameId), "NOT_ALLOWED");
    police.Lobby().StartGame("Drifters", "HighwayLite");
    EXPECT_EQ(police.lobby.Next<StartGameFailedResponseRpc>().errorCode, "NOT_ALLOWED");
    // The same officer gets into a game for both sides, so the refusals above come from the mode.
    police.Join(InLobby().Create({.gameMode = "DriftersAndPolice"}).gameId);
}

TEST_F(LobbyTest, ALeaderRemovesOnlyPlainPlayers) {
    OnlinePlayer& owner = InLobby();
    gameId = owner.Create().gameId;
    OnlinePlayer& leader = InGame();
    OnlinePlayer& other = InGame();
    // Here the two ids have no space after the comma; the list is read either way.
    owner.Lobby().EditGame("", gameId.View(), "", "", "", 0, {{"Leaders", leader.Id() + "," + other.Id()}}, {});
    EXPECT_TRUE(owner.lobby.Next<EditGameResponseRpc>().success);
    leader.Game().KickPlayer(other.Id());
    EXPECT_EQ(leader.game.Next<KickPlayerFromGameResponseRpc>().responseCode, "NOT_ALLOWED");
    leader.Game().BanPlayer(other.Id(), 60);
    EXPECT_EQ(leader.game.Next<BanPlayerInGameResponseRpc>().responseCode, "NOT_ALLOWED");
    other.Game().KickPlayer(leader.Id());
    EXPECT_EQ(other.game.Next<KickPlayerFromGameResponseRpc>().responseCode, "NOT_ALLOWED");
    // The refused kick and ban must leave him in play, and the owner's kick below needs him there.
    EXPECT_TRUE(other.IsIn(ConnectedToGameServer));

    owner.Lobby().KickPlayer(other.Id(), gameId.View());
    EXPECT_EQ(owner.lobby.Next<KickPlayerFromGameResponseRpc>().responseCode, "SUCCESS");
    Await([&] { return other.IsIn(DisConnected); });
}

TEST_F(LobbyTest, APropertyChangedInPlayReachesEveryPlayer) {
    // No game was set before, so the first player to come in owns the one that the second enters.
    OnlinePlayer& owner = InGame();
    OnlinePlayer& guest = InGame();
    guest.Game().UpdateGameProperties({{"IsChallenge", "False"}});
    EXPECT_EQ(guest.game.Next<CurrentGamePropertiesResponseRpc>().statusCode, "NOT_ALLOWED");

    owner.Game().UpdateGameProperties({{"IsChallenge", "True"}});
    EXPECT_THAT(owner.game.Next<CurrentGamePropertiesResponseRpc>(),
                FieldsAre(owner.Id(), ElementsAre(Pair("IsChallenge", "True")), "SUCCESS"));
    EXPECT_EQ(guest.game.Next<GamePropertiesChangedBroadcastRpc>().changedProperties["IsChallenge"], "True");
    // The line is awaited twice, since the owner who made the change receives the broadcast like
    // the guest.
    AwaitLog("Game properties changed broadcast received. Changed1 properties, Removed 0 keys.", 2);
}

TEST_F(LobbyTest, APlayersFloodOfPropertyChangesReachesTheOthersAtThePaceOfTaps) {
    OnlinePlayer& owner = InGame();
    OnlinePlayer& guest = InGame();
    for (int change = 0; change < 300; ++change) owner.Game().UpdateGameProperties({{"Flood", std::to_string(change)}});
    std::vector<std::string> codes;
    // Refused changes are answered too, so exactly 300 answers can be taken, 10 + 290.
    for (int change = 0; change < 300; ++change)
        codes.push_back(owner.game.Next<CurrentGamePropertiesResponseRpc>().statusCode.ToString());
    EXPECT_EQ(std::ranges::count(codes, "SUCCESS"), 10);
    EXPECT_EQ(std::ranges::count(codes, "TOO_MANY_ATTEMPTS"), 290);
    // Lets what is still under way arrive, so that the count would also show a refused change that
    // was passed on.
    guest.Settle();
    EXPECT_EQ(guest.game.Count<GamePropertiesChangedBroadcastRpc>(), 10u);
    // A person's next change, a second later, goes.
    Skip(1);
    owner.Game().UpdateGameProperties({{"Flood", "last"}});
    EXPECT_EQ(owner.game.Next<CurrentGamePropertiesResponseRpc>().statusCode, "SUCCESS");
}

}  // namespace
}  // namespace NORV::RealtimeMultiplayer
