/*
 * Gives realtime tests players with back-end accounts, and takes them to the lobby on the master
 * server and on to a game. A player must be in the lobby before it makes, joins or lists games;
 * each of these sends a request and then takes the typed reply from `lobby`. The answer to making
 * or joining a game goes into `Enter`, which moves the client to the game server. The fixture owns
 * the log, the services and the players, and its `gameId` decides whether the next player hosts or
 * joins.
 */
#include "realtime/online_fixture.h"

#include "backend/data/player_tag_data.h"
#include "gameplay/career/data/career_type.h"
#include "gameplay/career/data/jail_functions.h"
#include "local_services/backend/player.h"
#include "local_services/realtime/realtime_host.h"

namespace NORV::RealtimeMultiplayer {

OnlinePlayer::OnlinePlayer(Testing::TestServices& services, std::string nickName, std::string career)
    : account(services) {
    // The servers take name and career from the back-end, whatever the client says.
    account.Arrange([&](LocalServices::Player& player) {
        try {
            player.SetDisplayName(nickName);
        } catch (const LocalServices::Refusal&) {
            // Another player of the test has it.
        }
        Velkor::PlayerTagData tag = player.TagData();
        // A career text that names no `CareerType` is stored as None, while the client's own
        // properties still carry the text as given.
        tag.careerType = static_cast<int>(ParseEnum<Velkor::CareerType>(career).value_or(Velkor::CareerType::None));
        player.SetTagData(tag);
    });
    identity.playerId = account.Id();
    identity.nickName = std::move(nickName);
    identity.customProperties = {{"careerType", std::move(career)}, {"careerRank", "0"}};
    ticket = account.login.SessionTicket;
    (*this)->masterServerConnectionConfig.connectionRequest.secretKey = services.Secrets().client.RealtimeSecret;
}

void OnlinePlayer::StartConnecting() {
    (*this)->Connect(identity, ticket, ServerConnection::MasterServer);
}

void OnlinePlayer::ConnectToLobby() {
    StartConnecting();
    Await([this] { return IsIn(ClientState::ConnectedToMasterServer); });
}

CreateOrJoinGameResponseRpc OnlinePlayer::Create(CreateGameRpc request) {
    request.environment = "HighwayDefault";
    Lobby().CreateGameRoom(request);
    return lobby.Next<CreateOrJoinGameResponseRpc>();
}

void OnlinePlayer::Enter(CreateOrJoinGameResponseRpc answer) {
    // The lobby may have been reached through a relay's port, and then the game's traffic has to
    // pass the relay too.
    answer.serverPort = (*this)->masterServerConnectionConfig.serverPort;
    (*this)->OnCreateOrJoinGameResponse(answer);
    // Being connected is not enough: the registry must list the player as well before a test acts
    // in the room.
    Await([this] { return IsIn(ClientState::ConnectedToGameServer) && Registry().IsPlayerInRoom(ActorId()); });
}

void OnlinePlayer::Join(const FixedString64Bytes& gameId, std::string_view password) {
    Lobby().JoinGame(gameId.View(), password);
    Enter(lobby.Next<CreateOrJoinGameResponseRpc>());
}

std::string OnlinePlayer::JoinFailure(const FixedString64Bytes& gameId, std::string_view password) {
    Lobby().JoinGame(gameId.View(), password);
    return lobby.Next<JoinGameFailedResponseRpc>().errorCode.ToString();
}

std::vector<GameRoomBasicData> OnlinePlayer::List() {
    Lobby().ListGames(AnyGame, AnyGame, AnyGame, true, true);
    return lobby.Next<ListGameRoomsResponse>().games;
}

Velkor::ArrestDrifterResult OnlinePlayer::ArrestAtBackEnd(const OnlinePlayer& drifter, bool hasToPay) {
    return account.Wrapped<Velkor::ArrestDrifterResult>(
        Velkor::Constant::FunctionArrestDrifter,
        Velkor::ArrestDrifterRequest{
            .hasToPay = hasToPay, .drifterBackendId = drifter.account.Id(), .policeBackendId = account.Id()});
}

void OnlinePlayer::Settle() {
    // The frames send what is still queued, so that the request goes out behind it and its answer
    // marks the end.
    Testing::RunFrames();
    Game().GetCurrentGameProperties();
    game.Next<CurrentGamePropertiesResponseRpc>();
}

// The log is declared before the services, and so captures their start; `port` comes after them
// because it needs them running.
OnlineTest::OnlineTest(LocalServices::ServiceOptions options)
    : services(std::move(options)), port(services.StartRealtime().Port()) {
    Log::SetConsoleEnabled(false);
}

OnlineTest::~OnlineTest() {
    // Checked before the players go, so that what the teardown logs does not count.
    EXPECT_THAT(log.Exceptions(), testing::IsEmpty());
    // The servers would wait for them to hear the farewell.
    for (OnlinePlayer& player : m_Players) player->Object().DestroyNow();
    Testing::RunFrames();
    Log::SetConsoleEnabled(true);
}

OnlinePlayer& OnlineTest::NewPlayer(std::string nickName, std::string career) {
    // A deque leaves references to earlier players valid when it grows, and tests hold such
    // references.
    OnlinePlayer& player = m_Players.emplace_back(services, std::move(nickName), std::move(career));
    player->masterServerConnectionConfig.serverPort = port;
    return player;
}

OnlinePlayer& OnlineTest::InLobby(std::string nickName, std::string career) {
    OnlinePlayer& player = NewPlayer(std::move(nickName), std::move(career));
    player.ConnectToLobby();
    return player;
}

OnlinePlayer& OnlineTest::InGame(std::string nickName, std::string career) {
    OnlinePlayer& player = InLobby(std::move(nickName), std::move(career));
    if (!gameId.IsEmpty()) {
        player.Join(gameId);
        return player;
    }
    Host(player);
    return player;
}

void OnlineTest::Host(OnlinePlayer& player, CreateGameRpc request) {
    const CreateOrJoinGameResponseRpc answer = player.Create(std::move(request));
    gameId = answer.gameId;
    player.Enter(answer);
}

// `count` is a total since the capture began, so a text that was logged earlier ends the wait at
// once.
void OnlineTest::AwaitLog(std::string_view text, int count, std::source_location caller) {
    Await([&] { return log.Count(text) >= count; }, caller);
}

}  // namespace NORV::RealtimeMultiplayer
