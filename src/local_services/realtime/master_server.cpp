#include "local_services/realtime/master_server.h"

#include "platform/base/confusables.h"
#include "platform/base/crypto.h"
#include "platform/net/address_key.h"
#include "realtime/rpc/payloads.h"

namespace NORV::LocalServices {
namespace {

/// The owned games kept for the players of one address together (an IPv6 one by its /64), as many as its players
/// signed in at once, so that guests made there over the days that a game lasts cannot pile up games that every tick
/// runs. Its players still each make a game: the address's oldest empty ones make way.
constexpr int MostOwnedGamesPerAddress = 64;
/// The places of a listing that one address's owned games take ahead of other addresses' games, of the 70 or so that
/// fit in it; the rest of them come after all others.
constexpr int MostListedGamesPerAddress = 8;

bool IsSuccess(std::string_view code) {
    return code == ServerCode::Success;
}

bool Passes(const Rt::FixedString32Bytes& filter, const std::string& value) {
    return filter == Rt::AnyGame || filter == value;
}

/// A room that its owner has deleted is gone from the owner's sight at once, and another may be made.
bool IsOwnRoom(const GameServer& server, std::string_view playerId) {
    return !server.IsDeleted() && server.Settings().IsOwner(playerId);
}

bool IsListed(const GameServer& server, const Rt::ListGamesRpc& request) {
    // Games of quick play are listed too, with no owner, so that friends can find one another's.
    const Game& game = server.Settings();
    return Passes(request.gameMode, game.mode) && Passes(request.environment, game.environment) &&
           Passes(request.gameRoomType, game.roomType) && (request.includePasswordProtected || !game.HasPassword()) &&
           (request.includeFullGames || server.Players().Count() < game.maxPlayers);
}

Rt::GameRoomBasicData Describe(const GameServer& server, std::string_view readerId) {
    const Game& game = server.Settings();
    return {.gameId = game.id,
            .gameName = game.name,
            .playerCount = static_cast<uint8_t>(server.Players().Count()),
            .maxPlayers = static_cast<uint8_t>(game.maxPlayers),
            .gameMode = game.mode,
            .environment = game.environment,
            .gameRoomType = game.roomType,
            .ownerPlayerId = game.ownerId,
            .isImLeader = game.IsLeader(readerId)};
}

/// A police player has no place in a game for drifters only, whatever his client lets him ask.
bool IsForDriftersOnly(std::string_view mode) {
    return mode == "Drifters";
}

const char* CheckOwner(const GameServer* server, const Connection& player) {
    if (!server) return ServerCode::GameNotFound;
    return server->Settings().IsOwner(player.PlayerId()) ? ServerCode::Success : ServerCode::NotAllowed;
}

}  // namespace

MasterServer::MasterServer(const ServerContext& context, HandOffs& handOffs, MasterSettings settings,
                           Database* database, StoreBound* store)
    : m_Context(context), m_HandOffs(handOffs), m_Settings(std::move(settings)), m_Store(database, store) {
    for (Game& game : m_Store.LoadAll(m_Context.ClockAhead())) AddGame(std::move(game));
    const TestGame& test = m_Settings.testGame;
    if (!test.id.empty()) {
        // Not kept in the store, and never listed: it lasts as long as the server.
        AddGame({.id = test.id,
                 .name = "Test game",
                 .mode = test.mode,
                 .environment = test.environment,
                 .roomType = Rt::GameRoomType::Private,
                 .maxPlayers = m_Context.rules.maxPlayersPerGame});
    }
}

bool MasterServer::Receive(Connection& from, const Rt::Frame& frame) {
    using Self = MasterServer;
    return Route(*this, from, frame, &Self::OnList, &Self::OnCreate, &Self::OnJoin, &Self::OnStart, &Self::OnGet,
                 &Self::OnEdit, &Self::OnDelete, &Self::OnUpdateExpiry, &Self::OnGetProperties,
                 &Self::OnUpdateProperties, &Self::OnListPlayers, &Self::OnKick, &Self::OnBan, &Self::OnUnBan);
}

// The games

void MasterServer::Tick(double seconds) {
    StoreOnClockSet();
    for (const auto& server : m_Games) {
        server->Tick(seconds);
        if (server->Settings().expiry <= m_Context.now) server->ShutDown("This game is closing.");
    }
    for (const auto& server : m_Games) {
        if (!IsOver(*server)) continue;
        m_Store.Remove(server->Settings());
        m_PasswordGuesses.erase(server->Settings().id);
    }
    std::erase_if(m_Games, [this](const auto& server) { return IsOver(*server); });
}

void MasterServer::StoreOnClockSet() {
    // The two clocks part by no more than the wall clock's small corrections between its settings.
    constexpr TimeSpan SetBy = TimeSpan::FromSeconds(1);
    const TimeSpan ahead = m_Context.ClockAhead();
    const TimeSpan moved = ahead - m_StoredClockAhead;
    if (moved < SetBy && -moved < SetBy) return;
    m_StoredClockAhead = ahead;
    for (const auto& server : m_Games) m_Store.Save(server->Settings(), ahead);
}

void MasterServer::ShutDown() {
    for (const auto& server : m_Games) server->ShutDown("The server is stopping.");
}

bool MasterServer::IsOver(const GameServer& server) const {
    const Game& game = server.Settings();
    if (server.Players().Count() > 0 || game.id == m_Settings.testGame.id) return false;
    if (game.expiry <= m_Context.now) return true;
    // A game of quick play, and one that its owner deleted, which plays on only for those inside, are nobody's once
    // nobody is in them or on his way: an owner who makes and deletes game after game keeps none of them.
    return (game.ownerId.empty() || server.IsDeleted()) && !m_HandOffs.IsAwaited(game.id);
}

GameServer* MasterServer::FirstGame(const std::function<bool(const GameServer&)>& matches) const {
    for (const auto& server : m_Games) {
        if (m_Context.now < server->Settings().expiry && matches(*server)) return server.get();
    }
    return nullptr;
}

GameServer* MasterServer::FindGame(std::string_view gameId) const {
    return FirstGame([&](const GameServer& server) { return server.Settings().id == gameId; });
}

GameServer& MasterServer::AddGame(Game game) {
    return *m_Games.emplace_back(std::make_unique<GameServer>(m_Context, m_Store, std::move(game)));
}

std::string MasterServer::DigestOf(const Game& game, std::string_view password) const {
    return Crypto::ToHex(Crypto::HmacSha256(m_Settings.passwordKey, game.id + std::string(password)));
}

void MasterServer::SetAccess(Game& game, std::string_view roomType, std::string_view password) const {
    using namespace Rt::GameRoomType;
    game.roomType = !roomType.empty() ? roomType : password.empty() ? Public : Private;
    if (game.roomType != Private && game.roomType != PrivateSubscription && password.empty())
        game.passwordDigest.clear();
    if (!password.empty()) game.passwordDigest = DigestOf(game, password);
}

DateTime MasterServer::ExpiryAfter(uint32_t seconds) const {
    const DateTime latest = m_Context.now.AddDays(m_Context.rules.gameLifetimeDays);
    return seconds == 0 ? latest : std::min(latest, m_Context.now.AddSeconds(seconds));
}

// Entering

bool MasterServer::HasPlaceFor(const GameServer& server, const Connection& player) const {
    const Game& game = server.Settings();
    return server.Players().Count() + m_HandOffs.PlacesKept(game.id, player.PlayerId()) < game.maxPlayers;
}

Rt::CreateOrJoinGameResponseRpc MasterServer::HandOn(const Connection& player, const Game& game, bool isCreateGame) {
    const std::string secret = m_HandOffs.Expect(player, game.id);
    return {isCreateGame, game.id, m_Settings.gameAddress, m_Settings.gamePort, game.mode, game.environment, secret};
}

void MasterServer::OnCreate(Connection& from, const Rt::CreateGameRpc& request) {
    if (FirstGame([&](const GameServer& server) { return IsOwnRoom(server, from.PlayerId()); })) {
        return from.Send(Rt::CreateGameFailedResponseRpc{ServerCode::AlreadyOwnsGame});
    }
    // Every player's lobby lists it as it is written.
    if (!request.gameName.IsEmpty() && !IsShowableName(request.gameName.View()))
        return from.Send(Rt::CreateGameFailedResponseRpc{ServerCode::InvalidRequest});
    const RealtimeRules& rules = m_Context.rules;
    Game game{.id = Crypto::NewGuid(),
              .ownerId = from.player.playerId.ToString(),
              .name = request.gameName.ToString(),
              .mode = request.gameMode.ToString(),
              .environment = request.environment.ToString(),
              .maxPlayers = std::min<int>(request.maxPlayers > 0 ? request.maxPlayers : rules.defaultPlayersPerGame,
                                          rules.maxPlayersPerGame),
              .expiry = ExpiryAfter(request.expiresAfterSeconds),
              .properties = request.customRoomProperty};
    game.ownerAddress = AddressKey(from.address);
    SetAccess(game, request.gameRoomType.View(), request.gamePassword.View());
    // A game that the disk's bound leaves no room for is refused as a full server refuses one.
    if (!m_Store.Save(game, m_Context.ClockAhead()))
        return from.Send(Rt::CreateGameFailedResponseRpc{ServerCode::GameFull});
    from.Send(HandOn(from, AddGame(std::move(game)).Settings(), true));
    EndSurplusGamesOf(AddressKey(from.address));
}

void MasterServer::EndSurplusGamesOf(const std::string& address) {
    int kept = 0;
    for (auto server = m_Games.rbegin(); server != m_Games.rend(); ++server) {
        const Game& game = (*server)->Settings();
        if (game.ownerAddress != address || game.expiry <= m_Context.now) continue;
        if (++kept <= MostOwnedGamesPerAddress) continue;
        if ((*server)->Players().Count() > 0 || m_HandOffs.IsAwaited(game.id)) continue;
        (*server)->Edit([&](Game& ended) { ended.expiry = m_Context.now; });
    }
}

const char* MasterServer::CheckEntry(const GameServer* server, const Connection& player, std::string_view password) {
    if (!server) return ServerCode::GameNotFound;
    const Game& game = server->Settings();
    if (game.IsBanned(player.player.playerId.ToString(), m_Context.now)) return ServerCode::PlayerBanned;
    if (IsForDriftersOnly(game.mode) && player.IsPolice()) return ServerCode::NotAllowed;
    if (game.HasPassword() && !game.IsOwner(player.PlayerId())) {
        const char* code = CheckPassword(game, player, password);
        if (!IsSuccess(code)) return code;
    }
    return HasPlaceFor(*server, player) ? ServerCode::Success : ServerCode::GameFull;
}

const char* MasterServer::CheckPassword(const Game& game, const Connection& player, std::string_view password) {
    // Each player's wrong tries, and everyone's together, wait ever longer, so that a short password is never run
    // through by one account or by many.
    PasswordGuesses& guesses = m_PasswordGuesses[game.id];
    const std::string guesser = player.player.playerId.ToString();
    const double now = m_Context.Seconds();
    if (guesses.WaitLeft(guesser, now) > 0) return ServerCode::TooManyAttempts;
    if (!Crypto::SecretsEqual(DigestOf(game, password), game.passwordDigest)) {
        guesses.CountWrong(guesser, now);
        return ServerCode::InvalidPassword;
    }
    guesses.CountRight(guesser);
    return ServerCode::Success;
}

void MasterServer::OnJoin(Connection& from, const Rt::JoinGameRpc& request) {
    const GameServer* server = FindGame(request.gameId.View());
    const char* code = CheckEntry(server, from, request.gamePassword.View());
    if (!IsSuccess(code)) return from.Send(Rt::JoinGameFailedResponseRpc{code});
    from.Send(HandOn(from, server->Settings(), false));
}

void MasterServer::OnStart(Connection& from, const Rt::StartGameRpc& request) {
    if (IsForDriftersOnly(request.gameMode.View()) && from.IsPolice()) {
        return from.Send(Rt::StartGameFailedResponseRpc{ServerCode::NotAllowed});
    }
    GameServer* server = FirstGame([&](const GameServer& candidate) {
        const Game& game = candidate.Settings();
        return game.ownerId.empty() && game.id != m_Settings.testGame.id && request.gameMode == game.mode &&
               request.environment == game.environment && HasPlaceFor(candidate, from);
    });
    if (!server) {
        server = &AddGame({.id = Crypto::NewGuid(),
                           .mode = request.gameMode.ToString(),
                           .environment = request.environment.ToString(),
                           .roomType = Rt::GameRoomType::Public,
                           .maxPlayers = m_Context.rules.defaultPlayersPerGame});
    }
    const Rt::CreateOrJoinGameResponseRpc way = HandOn(from, server->Settings(), false);
    from.Send(Rt::StartGameResponseRpc{way.gameId, way.serverIp, way.serverPort, way.gameMode, way.environment,
                                       way.handOffSecret});
}

// Reading

void MasterServer::SendListing(const Connection& to, const auto& listing) {
    const std::string bytes = Rt::Encode(listing, Rt::CustomizedRpcConfig::MaxPayloadSize);
    for (const auto& fragment : Rt::SplitLargePayload(++m_LastListingId, listing.PayloadType, bytes)) to.Send(fragment);
}

bool MasterServer::MayList(const Connection& from, std::string_view what) {
    // A listing walks every game on the one thread that they all share: a game's lobby asks for one every 10 seconds,
    // and for a room's players as its player taps one, so a flood of asks is refused beyond that pace.
    return m_ListingPace.Take(std::string(from.PlayerId()) + "\n" + std::string(what), m_Context.Seconds());
}

void MasterServer::OnList(Connection& from, const Rt::ListGamesRpc& request) {
    if (!MayList(from, "games")) return from.Send(Rt::ListGamesFailedResponseRpc{ServerCode::TooManyAttempts});
    std::vector<const GameServer*> listed;
    for (const auto& server : m_Games) {
        const bool isTest = server->Settings().id == m_Settings.testGame.id;
        if (!isTest && !server->IsDeleted() && m_Context.now < server->Settings().expiry && IsListed(*server, request))
            listed.push_back(server.get());
    }
    // If not all of them fit, it is the empty ones that are left out.
    std::ranges::stable_sort(listed, std::greater(),
                             [](const GameServer* server) { return server->Players().Count(); });
    // And one address's owned games beyond its share come after everyone else's, so that its many leave room for them.
    std::vector<const GameServer*> ahead, after;
    std::map<std::string_view, int> sharesTaken;
    for (const GameServer* server : listed) {
        const std::string& address = server->Settings().ownerAddress;
        (address.empty() || ++sharesTaken[address] <= MostListedGamesPerAddress ? ahead : after).push_back(server);
    }
    ahead.insert(ahead.end(), after.begin(), after.end());

    Rt::ListGameRoomsResponse listing;
    size_t bytes = Rt::Encode(listing).size();
    for (const GameServer* server : ahead) {
        const Rt::GameRoomBasicData game = Describe(*server, from.PlayerId());
        bytes += Rt::Encode(game).size();
        if (bytes > Rt::CustomizedRpcConfig::MaxPayloadSize) break;
        listing.games.push_back(game);
    }
    SendListing(from, listing);
}

void MasterServer::OnListPlayers(Connection& from, const Rt::ListGamePlayersRpc& request) {
    if (!MayList(from, "players"))
        return SendListing(from, Rt::ListGamePlayersAdvancedResponse{ServerCode::TooManyAttempts});
    const GameServer* server = FindGame(request.gameId.View());
    if (!server) return SendListing(from, Rt::ListGamePlayersAdvancedResponse{ServerCode::GameNotFound});
    Rt::ListGamePlayersAdvancedResponse listing{ServerCode::Success, server->Settings().ownerId};
    listing.leadersIds.AddAll(server->Settings().Leaders());
    for (const Connection* player : server->Players()) {
        if (listing.playersNames.Add(player->player.nickName.View())) listing.playersIds.Add(player->player.playerId);
    }
    SendListing(from, listing);
}

void MasterServer::OnGet(Connection& from, const Rt::GetGameRpc& request) {
    const GameServer* server =
        FirstGame([&](const GameServer& each) { return IsOwnRoom(each, request.ownerId.View()); });
    if (!server) return from.Send(Rt::GetGameResponseFailedRpc{ServerCode::GameNotFound});
    const Rt::GameRoomBasicData game = Describe(*server, from.PlayerId());
    from.Send(Rt::GetGameResponseRpc{game.gameId, game.gameMode, game.environment, game.gameRoomType, game.gameName,
                                     game.playerCount, game.maxPlayers, server->Settings().properties});
}

void MasterServer::OnGetProperties(Connection& from, const Rt::GetGamePropertiesRpc& request) {
    const GameServer* server = FindGame(request.gameId.View());
    if (!server) return from.Send(Rt::GamePropertiesResponseRpc{.errorCode = ServerCode::GameNotFound});
    from.Send(Rt::GamePropertiesResponseRpc{server->Settings().properties, ServerCode::Success});
}

// Managing. Rights come from the connection, never from the owner id that a record names.

void MasterServer::OnEdit(Connection& from, const Rt::EditGameRpc& request) {
    const char* code = EditGame(from, request);
    from.Send(Rt::EditGameResponseRpc{IsSuccess(code), code});
}

const char* MasterServer::EditGame(const Connection& from, const Rt::EditGameRpc& request) {
    GameServer* server = FindGame(request.gameId.View());
    const char* code = CheckOwner(server, from);
    if (IsSuccess(code) && !request.gameName.IsEmpty() && !IsShowableName(request.gameName.View()))
        code = ServerCode::InvalidRequest;
    if (IsSuccess(code))
        code = server->ChangeProperties(from.PlayerId(), request.customRoomProperty, request.removeKeys);
    if (!IsSuccess(code)) return code;
    const bool edited = server->Edit([&](Game& game) {
        if (!request.gameName.IsEmpty()) game.name = request.gameName.View();
        if (request.expiresAfterSeconds > 0) game.expiry = ExpiryAfter(request.expiresAfterSeconds);
        if (request.gameRoomType.IsEmpty() && request.gamePassword.IsEmpty()) return;
        SetAccess(game, request.gameRoomType.View(), request.gamePassword.View());
    });
    if (!edited) return ServerCode::GameFull;
    // Guesses at the old password tell nothing of a new one.
    if (!request.gamePassword.IsEmpty()) m_PasswordGuesses.erase(server->Settings().id);
    return code;
}

const char* MasterServer::SetExpiry(const Connection& from, std::string_view gameId, DateTime expiry) {
    GameServer* server = FindGame(gameId);
    const char* code = CheckOwner(server, from);
    if (IsSuccess(code) && !server->Edit([&](Game& game) { game.expiry = expiry; })) return ServerCode::GameFull;
    return code;
}

void MasterServer::OnDelete(Connection& from, const Rt::DeleteGameRpc& request) {
    GameServer* server = FindGame(request.gameId.View());
    const DateTime asked = m_Context.now.AddSeconds(request.autoDeleteAfterSeconds);
    const char* code =
        SetExpiry(from, request.gameId.View(), server ? std::min(asked, server->Settings().expiry) : asked);
    if (IsSuccess(code)) {
        server->MarkDeleted();
        server->AnnounceExpiry();
    }
    from.Send(Rt::DeleteGameRpcResponse{IsSuccess(code), code});
}

void MasterServer::OnUpdateExpiry(Connection& from, const Rt::UpdateGameExpiryRpc& request) {
    const char* code = SetExpiry(from, request.gameId.View(), ExpiryAfter(request.expiresAfterSeconds));
    from.Send(Rt::UpdateGameExpiryResponseRpc{IsSuccess(code), code});
}

void MasterServer::OnUpdateProperties(Connection& from, const Rt::UpdateGamePropertiesRpc& request) {
    GameServer* server = FindGame(request.gameId.View());
    from.Send(Rt::UpdateGamePropertiesResponseRpc{
        server ? server->ChangeProperties(from.PlayerId(), request.propertiesToChange, request.keysToRemove)
               : ServerCode::GameNotFound});
}

void MasterServer::OnKick(Connection& from, const Rt::KickPlayerFromGameRpc& request) {
    if (GameServer* server = FindGame(request.gameId.View())) return server->OnKick(from, request);
    from.Send(Rt::KickPlayerFromGameResponseRpc{request.playerId, ServerCode::GameNotFound});
}

void MasterServer::OnBan(Connection& from, const Rt::BanPlayerInGameRpc& request) {
    if (GameServer* server = FindGame(request.gameId.View())) return server->OnBan(from, request);
    from.Send(Rt::BanPlayerInGameResponseRpc{ServerCode::GameNotFound});
}

void MasterServer::OnUnBan(Connection& from, const Rt::UnBanPlayerInGameRpc& request) {
    if (GameServer* server = FindGame(request.gameId.View())) return server->OnUnBan(from, request);
    from.Send(Rt::UnBanPlayerInGameResponseRpc{ServerCode::GameNotFound});
}

}  // namespace NORV::LocalServices
