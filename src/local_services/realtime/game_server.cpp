#include "local_services/realtime/game_server.h"

namespace NORV::LocalServices {
namespace {

constexpr size_t MaxBans = 1000;

}  // namespace

GameServer::Session::Session(const ServerContext& context, const Roster& players, const std::string& environment)
    : Session(context, players, context.rules.MapOf(environment), ChallengeSitesOf(environment),
              CarStartsOf(environment)) {}

GameServer::Session::Session(const ServerContext& context, const Roster& players, const MapRules& map,
                             std::vector<ChallengeSite> challengeSites, std::vector<Vector2> carStarts)
    : views(context, players, ViewRelay::Place::Game, std::move(carStarts)),
      wanted(context, players, views, cameras, map),
      prisons(context, players, views, timers, wanted, map.prisons),
      timers(context, players, views, map.prisons),
      cameras(context, players, views, map.speedCameras),
      challenges(context, players, views, std::move(challengeSites)) {}

GameServer::GameServer(const ServerContext& context, GameStore& store, Game game)
    : m_Context(context), m_Store(store), m_Game(std::move(game)), m_Players(context) {}

bool GameServer::Edit(const std::function<void(Game&)>& change) {
    Game changed = m_Game;
    change(changed);
    if (!m_Store.Save(changed, m_Context.ClockAhead())) return false;
    m_Game = std::move(changed);
    return true;
}

// Players

const char* GameServer::RefusalOf(const Connection& player) const {
    if (m_Game.IsBanned(player.player.playerId.ToString(), m_Context.now)) return ServerCode::PlayerBanned;
    // A player who comes back on a new connection takes the place of his old one here.
    const int others = m_Players.Count() - (m_Players.Find(player.PlayerId()) ? 1 : 0);
    return others >= m_Game.maxPlayers ? ServerCode::GameFull : nullptr;
}

void GameServer::Admit(Connection& player) {
    if (const char* refusal = RefusalOf(player)) return player.Refuse(refusal);
    if (!m_Session) {
        m_Session.emplace(m_Context, m_Players, m_Game.environment);
    }

    m_Players.Add(player);
    if (m_Context.recordWhereabouts) m_Context.recordWhereabouts(std::string(player.PlayerId()), m_Game.id, true);
    player.Approve({player.actorId, m_Game.mode, m_Game.environment, static_cast<uint8_t>(m_Players.Count())});
    SendPlayerDetails(player);
    for (const Connection* other : m_Players) {
        if (other != &player) other->Send(Rt::OnNetworkPlayerConnectedRpc{player.actorId, player.player});
    }
    m_Session->views.OnJoined(player);
    m_Session->cameras.OnJoined(player);
    m_Session->challenges.OnJoined(player);
    // If the game is about to end, the next tick says so again.
    m_AnnouncedExpiry.reset();
}

void GameServer::SendPlayerDetails(const Connection& newcomer) const {
    Rt::NetworkPlayerDetailsRpc details;
    for (const Connection* player : m_Players) {
        const std::string entry = static_cast<char>(player->actorId) + Rt::Encode(player->player);
        if (details.entries.Count() + entry.size() > details.entries.Capacity)
            newcomer.Send(std::exchange(details, {}));
        details.entries.Append(entry);
    }
    newcomer.Send(details);
}

void GameServer::OnLeft(const Connection& player) {
    m_Players.Remove(player);
    if (m_Context.recordWhereabouts) m_Context.recordWhereabouts(std::string(player.PlayerId()), m_Game.id, false);
    if (m_Context.recordPlay)
        m_Context.recordPlay(std::string(player.PlayerId()), m_Context.utcNow - player.InGameFor(), m_Context.utcNow);
    // What the server saw of a chase stands when its last player goes too: a frozen drifter left alone is settled as
    // one who left, or as one sent off when somebody else removed him.
    if (m_Players.Count() == 0) {
        m_Session->wanted.OnLeft(player, ClosingBy());
        return m_Session.reset();
    }
    // The services go first, so that the others can still put a name to what they hear of the leaver. One whom his
    // game sent off did not leave his stop: nobody may charge him for it, and its officer, in a game of his own, could
    // otherwise remove each drifter he stops to charge it. An arrest that the server saw is the exception: the officer
    // would have jailed the drifter, so whoever sends the drifter off, his going is a leave and the officer's to
    // charge. The closing of a game settled those before anybody went.
    if (!player.IsRemoved() || (!m_IsClosing && m_Session->timers.IsArrested(player.actorId))) RecordDeparture(player);
    m_Session->wanted.OnLeft(player, ClosingBy());
    m_Session->timers.OnLeft(player);
    m_Session->prisons.OnLeft(player);
    m_Session->views.OnLeft(player);
    m_Players.Broadcast(Rt::OnNetworkPlayerDisConnectedRpc{player.actorId});
    // After the departure, so that the one who stays still holds the slot in which the leaver's absence wins it.
    m_Session->challenges.OnLeft(player);
}

void GameServer::RecordDeparture(const Connection& leaver) const {
    if (!m_Context.recordActivity) return;
    for (const uint8_t partnerId : m_Session->timers.InvestigationPartnersOf(leaver.actorId)) {
        if (const Connection* partner = m_Players.Find(partnerId))
            m_Context.recordActivity(std::string(leaver.PlayerId()), "LosePlayerLeftTheGame",
                                     std::string(partner->PlayerId()), "");
    }
}

void GameServer::Receive(Connection& from, const Rt::Frame& frame) {
    const auto offer = [&](auto&... services) { return (services.Receive(from, frame) || ...); };
    Session& session = *m_Session;
    if (session.timers.HoldsBack(from, frame) || ChallengeSlots::HoldsBack(frame)) return;
    if (session.views.Receive(from, frame)) {
        // A ram reported while his link or the drifter's was dark is judged as soon as the server sees his car again.
        session.wanted.OnHeard(from);
        return;
    }
    if (offer(session.wanted, session.prisons, session.timers, session.cameras, session.challenges)) return;
    Route(*this, from, frame, &GameServer::OnGetProperties, &GameServer::OnUpdateProperties,
          &GameServer::OnPlayerProperties, &GameServer::OnKick, &GameServer::OnBan, &GameServer::OnUnBan);
}

void GameServer::OnPlayerProperties(Connection& from, const Rt::UpdatePlayerCustomPropertiesRpc& request) {
    // Outside a room, a client takes this record only for itself. Players who come later get the new properties;
    // properties too many to be packed with the record's are refused, and the answer holds those it still has.
    (void)from.SetProperties(request.customPlayerPropertiesData);
    from.Send(Rt::UpdatePlayerCustomPropertiesRpc{from.player.playerId, from.player.extraData});
}

void GameServer::Tick(double seconds) {
    if (!m_Session) return;
    m_Session->wanted.Tick(seconds);
    m_Session->timers.Tick();
    m_Session->challenges.Tick();
    m_Session->cameras.Tick();
    m_Session->views.SendSnapshots();
    if (m_Context.now.AddSeconds(m_Context.rules.expiryWarningSeconds) >= m_Game.expiry) AnnounceExpiry();
}

std::optional<std::string> GameServer::ClosingBy() const {
    if (m_AnnouncedExpiry != m_Game.expiry ||
        m_Context.now.AddSeconds(m_Context.rules.expiryWarningSeconds) < m_Game.expiry)
        return std::nullopt;
    return m_Game.ownerId;
}

void GameServer::AnnounceExpiry() {
    if (std::exchange(m_AnnouncedExpiry, m_Game.expiry) == m_Game.expiry) return;
    const uint32_t secondsLeft = std::max(0, CeilToInt((m_Game.expiry - m_Context.now).TotalSeconds()));
    m_Players.Broadcast(Rt::ServerShutdownNotificationRpc{"This game is closing.", secondsLeft});
}

void GameServer::ShutDown(std::string_view message) {
    if (m_AnnouncedExpiry != m_Game.expiry) m_Players.Broadcast(Rt::ServerShutdownNotificationRpc{message, 0});
    // Nobody left: an owner who closes his game in the middle of a race wins and charges nobody. A drifter whom the
    // server saw arrested in a stop is the exception, settled here while his officer is still in the game to name. So
    // is every chase, settled while all its officers are still there, as the drifter sent off that the closing makes
    // him (see `WantedChase`): the closing is the owner's doing, whether he closes the game or let it run out.
    if (m_Session && !std::exchange(m_IsClosing, true)) {
        for (const Connection* player : m_Players) {
            if (m_Session->timers.IsArrested(player->actorId)) RecordDeparture(*player);
        }
        m_Session->wanted.OnClosing(m_Game.ownerId);
    }
    for (Connection* player : m_Players) {
        player->MarkRemoved(m_Game.ownerId);
        player->Refuse(ServerCode::GameClosed);
    }
}

// Properties

void GameServer::OnGetProperties(Connection& from, const Rt::GetCurrentGameProperties&) {
    from.Send(Rt::CurrentGamePropertiesResponseRpc{m_Game.ownerId, m_Game.properties, ServerCode::Success});
}

void GameServer::OnUpdateProperties(Connection& from, const Rt::UpdateCurrentGamePropertiesRpc& request) {
    const char* code = ChangeProperties(from.PlayerId(), request.propertiesToChange, request.keysToRemove);
    from.Send(Rt::CurrentGamePropertiesResponseRpc{m_Game.ownerId, m_Game.properties, code});
}

const char* GameServer::ChangeProperties(std::string_view by, const Rt::PropertyDictionary& changes,
                                         const Rt::RemovedKeyList& removedKeys) {
    // A game without an owner belongs to its players.
    const bool mayChange = m_Game.ownerId.empty() ? m_Players.Find(by) != nullptr : m_Game.MayManage(by);
    const bool namesLeaders = changes.ContainsKey(Rt::LeadersProperty) || removedKeys.Contains(Rt::LeadersProperty);
    if (!mayChange || (namesLeaders && !m_Game.IsOwner(by))) return ServerCode::NotAllowed;
    // Every player hears each change, and an owned game stores it: one player's flood of them would reach all.
    if (!m_PropertyChanges.Take(std::string(by), m_Context.Seconds())) return ServerCode::TooManyAttempts;

    Rt::PropertyDictionary properties = m_Game.properties;
    Rt::GamePropertiesChangedBroadcastRpc notice;
    for (const Rt::FixedString32Bytes& key : removedKeys) {
        if (properties.Remove(key)) notice.removedKeys.Add(key);
    }
    for (const auto& [key, value] : changes) {
        if (removedKeys.Contains(key)) continue;
        if (!properties.TrySet(key, value)) return ServerCode::TooManyProperties;
        notice.changedProperties.Add(key, value);
    }
    if (notice.changedProperties.IsEmpty() && notice.removedKeys.IsEmpty()) return ServerCode::Success;
    if (!Edit([&](Game& game) { game.properties = properties; })) return ServerCode::GameFull;
    m_Players.Broadcast(notice);
    return ServerCode::Success;
}

// Kicks and bans

/// The owner removes anyone else; a leader only those who are neither the owner nor leaders.
bool GameServer::MayRemove(std::string_view by, std::string_view playerId) const {
    if (playerId == by || m_Game.IsOwner(playerId)) return false;
    return m_Game.IsOwner(by) || (m_Game.IsLeader(by) && !m_Game.IsLeader(playerId));
}

void GameServer::OnKick(Connection& from, const Rt::KickPlayerFromGameRpc& request) {
    from.Send(Rt::KickPlayerFromGameResponseRpc{request.playerId, Kick(from.PlayerId(), request.playerId.View())});
}

const char* GameServer::Kick(std::string_view by, std::string_view playerId) {
    if (!MayRemove(by, playerId)) return ServerCode::NotAllowed;
    Connection* player = m_Players.Find(playerId);
    if (!player) return ServerCode::PlayerNotFound;
    player->MarkRemoved(by);
    player->Refuse(ServerCode::PlayerKicked);
    return ServerCode::Success;
}

void GameServer::OnBan(Connection& from, const Rt::BanPlayerInGameRpc& request) {
    from.Send(Rt::BanPlayerInGameResponseRpc{
        Ban(from.PlayerId(), request.banPlayerId.ToString(), request.banDurationInSeconds)});
}

const char* GameServer::Ban(std::string_view by, const std::string& playerId, uint32_t seconds) {
    if (!MayRemove(by, playerId)) return ServerCode::NotAllowed;
    std::erase_if(m_Game.bans, [this](const auto& ban) { return ban.second <= m_Context.now; });
    if (m_Game.bans.size() >= MaxBans) return ServerCode::TooManyBans;
    const bool banned = Edit([&](Game& game) {
        game.bans[playerId] = seconds > 0 ? m_Context.now.AddSeconds(seconds) : DateTime::MaxValue();
    });
    if (!banned) return ServerCode::GameFull;
    if (Connection* player = m_Players.Find(playerId)) {
        player->MarkRemoved(by);
        player->Refuse(ServerCode::PlayerBanned);
    }
    return ServerCode::Success;
}

void GameServer::OnUnBan(Connection& from, const Rt::UnBanPlayerInGameRpc& request) {
    if (!m_Game.MayManage(from.PlayerId())) return from.Send(Rt::UnBanPlayerInGameResponseRpc{ServerCode::NotAllowed});
    Edit([&](Game& game) { game.bans.erase(request.banPlayerId.ToString()); });
    from.Send(Rt::UnBanPlayerInGameResponseRpc{ServerCode::Success});
}

}  // namespace NORV::LocalServices
