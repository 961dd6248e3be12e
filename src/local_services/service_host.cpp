/*
 * Runs the local services as one host around a single database, one set of secrets and one title.
 * Constructing it opens these, lays the operator's title changes over the title data and starts
 * the HTTP server; the chat, realtime, room and voice servers start when asked for. Those last
 * three reach the back-end and the database through callbacks that hold a reference to the shared
 * parts, while chat is given the host's URL and secrets. Each of the four starts settles a port,
 * brings the server up, and then writes the port it reports into the title data, where games look
 * for it.
 */
#include "local_services/service_host.h"

#include <sys/resource.h>

#include "backend/data/player_tag_data.h"
#include "core/data/user_ban_data.h"
#include "gameplay/career/data/career_type.h"
#include "gameplay/career/data/jail_functions.h"
#include "local_services/accounts/account_service.h"
#include "local_services/ads/house_ad_service.h"
#include "local_services/backend/backend_server.h"
#include "local_services/backend/play_bounds.h"
#include "local_services/backend/play_sessions.h"
#include "local_services/backend/player.h"
#include "local_services/chat_server_process.h"
#include "local_services/functions/career_functions.h"
#include "local_services/functions/challenge_functions.h"
#include "local_services/functions/jail_functions.h"
#include "local_services/functions/moderation_functions.h"
#include "local_services/functions/wanted_functions.h"
#include "local_services/realtime/realtime_host.h"
#include "local_services/rooms/room_host.h"
#include "local_services/storage/database.h"
#include "local_services/uploads/picture_service.h"
#include "local_services/voice/voice_host.h"
#include "local_services/voice/voice_whereabouts.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "social/data/voice_wire.h"

namespace NORV::LocalServices {

namespace {

// Calls the back-end's handler directly, with the request that a server would post and the server
// secret as its bearer, so ticket checks need no connection and follow the same path as calls from
// outside. A status other than 200 and an expired ticket both come back as nothing, so callers
// cannot tell the two apart.
std::optional<std::string> PlayerOfTicket(BackendServer& backend, const std::string& serverSecret,
                                          const std::string& ticket) {
    // It goes into JSON, and a real one is plain ASCII.
    if (!std::ranges::all_of(ticket, [](unsigned char letter) { return std::isgraph(letter); })) return std::nullopt;
    const HttpAnswer answer = backend.Handle({.rest = AuthenticateTicketRequest::Operation,
                                              .body = ToJson(AuthenticateTicketRequest{ticket}),
                                              .bearer = serverSecret,
                                              .baseUrl = "http://localhost"});
    if (answer.status != 200) return std::nullopt;
    const auto result = FromJson<TicketResult>(answer.body);
    return result.IsExpired ? std::nullopt : std::optional(result.Account.PlayerId);
}

/// The top speed of the fastest car that the player holds, with the best engine of its kind that he holds and its
/// nitro. A gift that has not been claimed is not his car yet. An account that holds no car, its default inventory
/// never granted, drives what a new player is given, and no faster; 0 only when new players are given no car.
double FastestHeldCar(const Player& player, const TitleContent& title) {
    // Engines may come after the cars they belong to in the inventory, so both are gathered first
    // and matched by segment only at the end.
    std::map<std::string, double> engineKmhBySegment;
    std::vector<std::pair<double, std::string>> cars;
    const auto hold = [&](const CatalogItem* item, bool isCar) {
        // Skips items that the catalogue does not know, and those whose properties are no object,
        // since the reads by name below need one.
        if (!item || !item->DisplayProperties.is_object()) return;
        const Json& properties = item->DisplayProperties;
        const std::string segment = properties.value("segmentType", "");
        if (item->ContentType == "CarEngine") {
            // The entry starts at 0 and keeps the largest value: engines of 10 and 25 km/h in one
            // segment leave 25, whatever their order.
            double& best = engineKmhBySegment[segment];
            best = std::max(best, properties.value("upgradeSpeedKmh", 0.0));
        } else if (item->ContentType == "Car" && isCar) {
            cars.emplace_back(properties.value("defaultSpeed", 0.0), segment);
        }
    };
    for (const InventoryItem& stack : player.Items()) {
        // A stack without an amount counts as one, and a stack of 0 as none. The gift test holds
        // back cars alone: an engine in such a stack is still counted.
        if (stack.Amount.value_or(1) > 0) hold(title.FindItem(stack.Id), !stack.StackId.starts_with("gift_donation"));
    }
    // The engines gathered above stay in the map, so a player who holds an engine but no car has
    // it counted for the starting car of the same segment.
    if (cars.empty()) {
        for (const StartingItem& item : title.NewPlayer().items) hold(title.FindItem(item.Id), true);
    }
    double fastest = 0;
    // Each car is rated with the best engine of its own segment; where there is none, the map's
    // new entry gives 0. The fastest is picked after that, because a slower car with a better
    // engine can come out ahead.
    for (const auto& [kmh, segment] : cars)
        fastest = std::max(fastest, PlayBounds::TopMetresPerSecond(kmh, engineKmhBySegment[segment]));
    return fastest;
}

/// Its own pictures' addresses completed with `ownAddress`, the back-end's address with a closing slash.
std::optional<PlayerRecord> RecordOfPlayer(Database& database, const TitleContent& title, const std::string& id,
                                           const std::string& ownAddress) {
    std::optional<PlayerRecord> record;
    // The record leaves through the captured variable, which stays empty when the player is not
    // found. All that it is made of is read inside this one transaction, so the name, tag and cars
    // belong together.
    database.Transact([&] {
        const std::optional<Player> player = Player::Find(Realm{database, title, Clock::UtcNow()}, id);
        if (!player) return;
        const Velkor::PlayerTagData tag = player->TagData();
        const auto career = static_cast<Velkor::CareerType>(tag.careerType);
        // The rank follows the current career: a police player with police rank 4 and drifter rank
        // 7 gets 4, and any career other than these two gets 0. The whole tag goes along as JSON.
        record = {.playerId = id,
                  .displayName = player->Account().DisplayName,
                  .careerType = EnumName(career),
                  .careerRank = career == Velkor::CareerType::Police    ? tag.policeRank
                                : career == Velkor::CareerType::Drifter ? tag.drifterRank
                                                                        : 0,
                  .tagData = ToJson(tag),
                  .avatarUrl = ReplaceAll(player->Profile().AvatarUrl, OwnAddress, ownAddress),
                  .carMetresPerSecond = FastestHeldCar(*player, title)};
    });
    return record;
}

// An unknown player counts as not banned, so a caller that must refuse strangers has to check for
// the player separately.
bool IsBannedFrom(Database& database, const TitleContent& title, const std::string& id, Velkor::ModuleBanType type) {
    bool isBanned = false;
    database.Transact([&] {
        const std::optional<Player> player = Player::Find(Realm{database, title, Clock::UtcNow()}, id);
        isBanned = player && std::ranges::count(ActiveBanTypes(*player, Clock::UtcNow()), EnumName(type)) > 0;
    });
    return isBanned;
}

// Unlike IsBannedFrom, this tells an unknown player (nothing) from one who is not banned. A banned
// player still gets a record, with the flag set, and what follows from it is left to the voice
// relay.
std::optional<VoicePlayer> VoiceRecordOfPlayer(Database& database, const TitleContent& title, const std::string& id) {
    std::optional<VoicePlayer> record;
    database.Transact([&] {
        const std::optional<Player> player = Player::Find(Realm{database, title, Clock::UtcNow()}, id);
        if (!player) return;
        const std::vector<std::string> bans = ActiveBanTypes(*player, Clock::UtcNow());
        record = {.displayName = player->Account().DisplayName,
                  .isVoiceBanned = std::ranges::count(bans, EnumName(Velkor::ModuleBanType::VoiceChatBan)) > 0};
    });
    return record;
}

/// Systems start most programs with a soft limit of open files far below the hard one that they may raise it to
/// (1,024 of 524,288, say), and each player's connection is one: the services take what they may, so that the crowd
/// it takes to hold every socket is that much larger.
void RaiseOpenFilesLimit() {
    rlimit files{};
    // Nothing to do when the limit cannot be read or the soft limit already equals the hard one.
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur >= files.rlim_max) return;
    files.rlim_cur = files.rlim_max;
    // The hard limit is passed back as it was read; raising the soft one up to it needs no
    // privilege. A failure costs capacity only, so the start goes on with a warning.
    if (setrlimit(RLIMIT_NOFILE, &files) != 0)
        Log::Warning("The services keep their limit of open files: it could not be raised to {}", files.rlim_max);
}

/// Where the chat server keeps its settings, log and store.
constexpr char ChatFolderName[] = "chat";
/// The title data's entry that names the room service's place.
constexpr char RoomTitleKey[] = "RoomServiceConfig";

/// A folder that holds what the services keep beside their database, but not the database itself, has lost every
/// account: started afresh, it would hand out new ones beside the old secrets, uploads and mail without a word.
const std::filesystem::path& RequireDatabaseOfFolder(const std::filesystem::path& folder) {
    const std::filesystem::path database = folder / "backend.db";
    std::error_code error;
    // The last test is needed: on failure file_size returns the largest value of its type, which
    // is above 0, and only `error` shows that the size is not real.
    if (std::filesystem::is_regular_file(database, error) && std::filesystem::file_size(database, error) > 0 && !error)
        return folder;
    // Reached when the database is missing or empty. A folder with none of these is a first start
    // and passes; one with, say, only "uploads" is refused, and the message names the first entry
    // found in this order.
    for (const char* kept : {"secrets.json", "mailbox", "uploads", ChatFolderName}) {
        if (!std::filesystem::exists(folder / kept, error)) continue;
        throw DatabaseError(
            fmt::format("{} holds the services' {} but its backend.db is missing or empty; the folder is "
                        "left as it is: restore backend.db from a copy, or start in another folder",
                        folder.string(), kept));
    }
    return folder;
}

/// A server saw the player's game at play from `joined` to `left`: his stay in a game or a room.
void RecordPlay(Database& database, const std::string& playerId, DateTime joined, DateTime left) {
    // Only a full disk is absorbed here; any other exception still reaches the caller.
    try {
        database.Transact([&] { PlaySessions::Witness(database, playerId, joined, left); });
    } catch (const DiskFullError& error) {
        // Called as the player leaves, whose leave must go on: on a full disk his stay goes unpaid, and the services
        // stay up, where the exception ended them.
        Log::Warning("The stay of {} from {} to {} is not kept: {}", playerId, joined.ToIso8601(), left.ToIso8601(),
                     error.what());
    }
}

/// The port that the operator's changes of the title entry `key` name for its server, within it at `version`, or at
/// its top for none: that of the last change that names one.
std::optional<int> ChangedPort(const ServiceOptions& options, std::string_view key, const char* version) {
    // Later changes win, but only if they name a port: with 5000, then 6000, then a change without
    // a port, the result is 6000.
    std::optional<int> port;
    for (const auto& [changed, patch] : options.titleChanges) {
        if (changed != key) continue;
        const Json* entry = &patch;
        // With a version, the port sits one level down, under that version's name. A patch that
        // lacks the version gives a null entry, which the next line skips.
        if (version) entry = patch.is_object() && patch.contains(version) ? &patch.at(version) : nullptr;
        if (!entry || !entry->is_object() || !entry->contains("port")) continue;
        const Json& named = entry->at("port");
        // Text such as "5000" and fractions are refused, not converted. The value is read as 64
        // bits so that 70000 or a negative number is caught before it is narrowed. 0 is refused as
        // well, because to PortToListenOn it means that no port was given.
        if (!named.is_number_integer() || named.get<int64_t>() < 1 || named.get<int64_t>() > 0xFFFF)
            throw std::invalid_argument(
                fmt::format("--title {} names the port {}, which is no port from 1 to 65535", key, named.dump()));
        port = named.get<int>();
    }
    return port;
}

/// Where a server listens: on the port given for it by `option`, or else on the one that the operator's change of its
/// title entry names, or else on a free one (0). Throws where the two name different ports: the games would be told
/// the one, and the server would listen on the other.
int PortToListenOn(const ServiceOptions& options, std::string_view server, std::string_view option, int given,
                   std::string_view key, const char* version = nullptr) {
    const std::optional<int> changed = ChangedPort(options, key, version);
    if (changed && given != 0 && *changed != given)
        throw std::invalid_argument(fmt::format(
            "{} would listen on the port {} that {} gives, and --title {} names the port {} for it: give the port "
            "once, or the same port to both",
            server, given, option, key, *changed));
    // With 5000 given and no change, 5000; with 0 given and a change to 6000, 6000; with neither,
    // 0, and the server picks a free port that its caller then reads back from it.
    return given != 0 ? given : changed.value_or(0);
}

}  // namespace

// Fields are built in the order of their declaration, whatever the order of the initialiser list,
// and destroyed in reverse. Later ones take references to earlier ones, so moving a field can hand
// out a reference to something not yet built or already gone.
struct ServiceHost::Parts {
    // The folder check is part of the database's own initialiser, so it throws before the database
    // is opened or any secret is written.
    Parts(const ServiceOptions& options, const std::filesystem::path& mailbox)
        : database(RequireDatabaseOfFolder(options.dataFolder) / "backend.db"),
          secrets(ServiceSecrets::LoadOrCreate(options.dataFolder / "secrets.json")),
          store(options.dataFolder, options.store),
          backend(database, store, secrets, options.contentFolder),
          accounts(database, store, secrets, mailbox),
          pictures(backend.Title(), store, secrets, options.dataFolder / "uploads",
                   options.contentFolder / "pictures") {
        // The handlers and callbacks set in this constructor capture `this`, so a Parts must stay
        // at one address; the host keeps it behind a unique_ptr. Routes are in place before the
        // HTTP server starts, which the host does after the constructor has finished.
        http.Post("/api/", [this](const HttpCall& call) { return backend.Handle(call); });
        http.Post("/account/", [this](const HttpCall& call) { return accounts.Handle(call); });
        // Password hashing is slow and takes much memory by design; with workers of its own, a
        // rush of sign-ins does not use up those that answer the other routes.
        http.GiveOwnWorkers("/account/", AccountService::HashingWorkers);
        // The chat server's calls, which its players' sign-ins wait for.
        http.TrustBearer(secrets.serverSecret, options.dataFolder / "door");
        pictures.AddRoutes(http);
        houseAds.AddRoutes(http);
        // The account service holds no reference to the back-end, so the host joins them here: a
        // password reset also revokes the account there.
        accounts.onPasswordReset = [this](const std::string& accountId) { backend.RevokeAccount(accountId); };
        pictures.playerOfTicket = [this](const std::string& ticket) {
            return PlayerOfTicket(backend, secrets.serverSecret, ticket);
        };
        pictures.HoldStoredUploads([this](const std::string& playerId) { return backend.AddressOfPlayer(playerId); });
        // Parties are known to the back-end, games and rooms to their own servers. This feeds the
        // first into `whereabouts`; the callbacks of StartRealtime and StartRooms feed the other
        // two.
        backend.partyObserver = [this](const std::string& partyId, const std::vector<std::string>& members) {
            whereabouts.SetParty(partyId, members);
        };
    }

    /// Made before the secrets, so that a first start stopped between the two leaves no secrets without a database.
    Database database;
    ServiceSecrets secrets;
    StoreBound store;
    BackendServer backend;
    AccountService accounts;
    PictureService pictures;
    /// Where each player is, by the servers that hold the games, rooms and parties; the voice relay reads it.
    Whereabouts whereabouts;
    HouseAdService houseAds{Files::AssetsFolder()};
    /// After the services, so that it stops before they go.
    HttpHost http;
    // Empty until the matching Start method fills them. Their callbacks use the fields above, so
    // they are declared after them and are destroyed before them.
    std::optional<RealtimeHost> realtime;
    std::optional<RoomHost> rooms;
    std::optional<VoiceHost> voice;
    /// It tells the back-end that it stops, so it goes first of all.
    std::optional<ChatServerProcess> chat;
};

// m_RealtimePort keeps the port as the operator gave it, since Start replaces m_Options.port with
// the one the HTTP server got. With 0 given, HTTP may get 49200 while the realtime servers still
// ask for a free port of their own. It reads m_Options, which must therefore be initialised first.
ServiceHost::ServiceHost(ServiceOptions options) : m_Options(std::move(options)), m_RealtimePort(m_Options.port) {
    // Must come before Parts is made, which reads its content from this folder.
    if (m_Options.contentFolder.empty()) m_Options.contentFolder = Files::AssetsFolder() / "backend";
    RaiseOpenFilesLimit();
    // Damaged logs have to be set aside while nothing has the stores open, so this runs before
    // Parts opens the database and before any StartChat.
    if (m_Options.isKeepingLogsBeforeDamage) KeepLogsBeforeDamage();
    m_Parts = std::make_unique<Parts>(m_Options, MailboxFolder());
    // The operator's changes go in before Start, so that the first request already sees them.
    for (const auto& [key, patch] : m_Options.titleChanges) Backend().PatchTitleData(key, patch, false);
    Start();
}

// Defined here, where Parts is a complete type, as the unique_ptr needs that to delete it.
ServiceHost::~ServiceHost() = default;

// Called once a server is up and its port is known. The operator's changes were already applied at
// construction, but the server's entry has just been laid over them, so those for this key are
// applied again, in their given order.
void ServiceHost::NameInTitle(const std::string& key, const Json& entry) {
    Backend().PatchTitleData(key, entry, false);
    // The operator's own, laid over it: the port that it names is the one listened on.
    for (const auto& [changed, patch] : m_Options.titleChanges) {
        if (changed == key) Backend().PatchTitleData(key, patch, false);
    }
}

// Covers the back-end's database and the chat server's store alike. A file for which nothing was
// set aside is passed over; the others are logged and remembered in m_KeptLogs.
void ServiceHost::KeepLogsBeforeDamage() {
    for (const std::filesystem::path& file :
         {m_Options.dataFolder / "backend.db", m_Options.dataFolder / ChatFolderName / Chat::Server::StoreFileName}) {
        const std::optional<KeptLog> kept = KeepLogBeforeDamage(file);
        if (!kept) continue;
        Log::Warning(
            "The damaged log of {} is set aside whole as {}; the services start with the {} of its {} bytes "
            "that hold every commit before the damage.",
            file.string(), kept->setAside.string(), kept->keptBytes, kept->wholeBytes);
        m_KeptLogs.push_back(*kept);
    }
}

std::string ServiceHost::Url() const {
    // The wildcard address is for listening on all interfaces and is no destination to connect to,
    // so the URL names the loopback address in its place. The port is the real one only after
    // Start has stored it.
    const std::string host = m_Options.address == "0.0.0.0" ? "127.0.0.1" : m_Options.address;
    return "http://" + host + ":" + std::to_string(m_Options.port);
}

const std::filesystem::path& ServiceHost::ServersDoor() const {
    return m_Parts->http.ServersDoor();
}

// Uses m_Options alone, because the constructor calls it before m_Parts exists.
std::filesystem::path ServiceHost::MailboxFolder() const {
    return m_Options.dataFolder / "mailbox";
}

const ServiceSecrets& ServiceHost::Secrets() const {
    return m_Parts->secrets;
}

BackendServer& ServiceHost::Backend() {
    return m_Parts->backend;
}

StoreBound& ServiceHost::Store() {
    return m_Parts->store;
}

HouseAdService& ServiceHost::HouseAds() {
    return m_Parts->houseAds;
}

// A second call returns the running server and reads no settings again; the other Start methods
// for servers do the same.
ChatServerProcess& ServiceHost::StartChat() {
    if (m_Parts->chat) return *m_Parts->chat;
    // Url() is copied into the settings here, so the HTTP server must have its final port by now;
    // the constructor has seen to that.
    const Chat::Server::ChatServerSettings settings{.listenAddress = m_Options.address,
                                                    .serverSecret = Secrets().client.ChatSecret,
                                                    .monitoringSecret = Secrets().chatMonitoringSecret,
                                                    .monitoringPort = m_Options.chatMonitoringPort,
                                                    .backendUrl = Url(),
                                                    .backendSocket = ServersDoor(),
                                                    .titleSecret = Secrets().serverSecret,
                                                    .clientSilenceSeconds = GameSilenceSeconds(),
                                                    .storeReserveBytes = m_Options.store.reserveBytes,
                                                    .storeCrowdedBytes = m_Options.store.crowdedBytes};
    constexpr char TitleKey[] = "NorvChatServerConfig";
    // The chat entry is divided by server version, so the version goes along to find the
    // operator's port. The room and voice entries have theirs at the top.
    const int port = PortToListenOn(m_Options, "The chat server", "--chat-port", m_Options.chatPort, TitleKey,
                                    settings.serverVersion.c_str());
    ChatServerProcess& chat =
        m_Parts->chat.emplace(m_Options.dataFolder / ChatFolderName, settings, static_cast<uint16_t>(port));
    // Without an address, games look for it where they have found the back-end.
    NameInTitle(TitleKey, {{settings.serverVersion, {{"address", ""}, {"port", chat.Port()}}}});
    return chat;
}

RealtimeHost& ServiceHost::StartRealtime() {
    if (m_Parts->realtime) return *m_Parts->realtime;
    // These callbacks capture the Parts by reference, not the host. That holds because the
    // realtime host is itself a field of Parts and is destroyed before those it uses.
    const auto checkTicket = [&parts = *m_Parts](const std::string& ticket) {
        return PlayerOfTicket(parts.backend, parts.secrets.serverSecret, ticket);
    };
    // The address is worked out once, when the servers start, and kept in the callback by value.
    const auto findPlayer = [&parts = *m_Parts, ownAddress = Url() + "/"](const std::string& playerId) {
        return RecordOfPlayer(parts.database, parts.backend.Title(), playerId, ownAddress);
    };
    const auto recordChase = [&parts = *m_Parts](const ChaseOutcome& outcome) {
        SettleChase(parts.database, parts.backend.Title(), outcome);
    };
    const auto recordJailing = [&parts = *m_Parts](const Jailing& jailing) {
        RecordJailing(
            parts.database, parts.backend.Title(), jailing.policeId,
            {.drifterId = jailing.drifterId, .isRealIdShown = jailing.isRealIdShown, .riskPoints = jailing.riskPoints});
    };
    const auto takeBribe = [&parts = *m_Parts](const std::string& drifterId) {
        return TakeBribe(parts.database, parts.backend.Title(), drifterId);
    };
    const auto isServingSentence = [&parts = *m_Parts](const std::string& drifterId) {
        return IsServingSentence(parts.database, parts.backend.Title(), drifterId);
    };
    const auto heldUntil = [&parts = *m_Parts](const std::string& drifterId) {
        return HeldUntil(parts.database, parts.backend.Title(), drifterId);
    };
    const auto recordChallengeWin = [&parts = *m_Parts](const std::string& winnerId, const std::string& loserId,
                                                        uint8_t challengeType) {
        RecordChallengeWin(parts.database, parts.backend.Title(), winnerId, loserId, challengeType);
    };
    const auto countChallengePlay = [&parts = *m_Parts](const std::string& challengerId,
                                                        const std::string& challengedId, uint8_t challengeType) {
        return CountChallengePlay(parts.database, parts.backend.Title(), challengerId, challengedId, challengeType);
    };
    // One callback reports both directions, told apart by `isIn`. Leaving names the game as well
    // as the player.
    const auto recordWhereabouts = [&parts = *m_Parts](const std::string& playerId, const std::string& gameId,
                                                       bool isIn) {
        if (isIn) return parts.whereabouts.EnterGame(playerId, gameId);
        parts.whereabouts.LeaveGame(playerId, gameId);
    };
    const auto recordActivity = [&parts = *m_Parts](const std::string& playerId, const std::string& activity,
                                                    const std::string& witnessId, const std::string& partnerId) {
        RecordCareerActivity(parts.database, parts.backend.Title(), playerId, activity, witnessId, partnerId);
    };
    const auto recordPlay = [&parts = *m_Parts](const std::string& playerId, DateTime joined, DateTime left) {
        RecordPlay(parts.database, playerId, joined, left);
    };
    // The title's rules come first and the operator's options are laid over them. An option of 0
    // leaves the title's value: with 0 for the hand-off and 20 for the kept place, only the kept
    // place changes.
    RealtimeRules rules = RealtimeRules::Load(Backend().Title());
    rules.timeoutSeconds = GameSilenceSeconds();
    if (m_Options.handOffSeconds > 0) rules.handOffSeconds = m_Options.handOffSeconds;
    if (m_Options.keptPlaceSeconds > 0) rules.keptPlaceSeconds = m_Options.keptPlaceSeconds;
    // Takes m_RealtimePort, not m_Options.port, which by now holds what the HTTP server got. A
    // given port of 7000 is asked for by both; a given 0 lets each find its own.
    const int port = PortToListenOn(m_Options, "The master and game servers", "--port", m_RealtimePort,
                                    Rt::MasterServerTitleKey, Rt::ServerVersion);
    RealtimeHost& realtime = m_Parts->realtime.emplace(
        m_Options.address, static_cast<uint16_t>(port),
        RealtimeSettings{.rules = std::move(rules),
                         .secretKey = Secrets().client.RealtimeSecret,
                         .master = {.passwordKey = Secrets().gamePasswordKey,
                                    .testGame = {.id = m_Options.testGameId,
                                                 .mode = m_Options.testGameMode,
                                                 .environment = m_Options.testGameEnvironment}},
                         .checkTicket = checkTicket,
                         .findPlayer = findPlayer,
                         .database = &m_Parts->database,
                         .store = &m_Parts->store,
                         .recordChase = recordChase,
                         .recordJailing = recordJailing,
                         .takeBribe = takeBribe,
                         .isServingSentence = isServingSentence,
                         .heldUntil = heldUntil,
                         .recordChallengeWin = recordChallengeWin,
                         .countChallengePlay = countChallengePlay,
                         .recordWhereabouts = recordWhereabouts,
                         .recordActivity = recordActivity,
                         .recordPlay = recordPlay});
    // The port is read from the running host because `port` may be 0. This entry is divided by
    // version like the chat server's, but calls its address "ip".
    NameInTitle(Rt::MasterServerTitleKey, {{Rt::ServerVersion, {{"ip", ""}, {"port", realtime.Port()}}}});
    return realtime;
}

// Chat, realtime, rooms and voice all take their silence limit from here, so they give up on a
// silent game after the same time. An option of 12 gives 12; 0 gives what the title data says at
// the moment of the call.
double ServiceHost::GameSilenceSeconds() {
    return m_Options.gameTimeoutSeconds > 0 ? m_Options.gameTimeoutSeconds
                                            : RealtimeRules::Load(Backend().Title()).timeoutSeconds;
}

// Destroys the servers, so references returned by StartRealtime end here. A later StartRealtime
// builds new ones and writes their port into the title again.
void ServiceHost::StopRealtime() {
    m_Parts->realtime.reset();
}

RoomHost& ServiceHost::StartRooms() {
    if (m_Parts->rooms) return *m_Parts->rooms;
    const auto checkTicket = [&parts = *m_Parts](const std::string& ticket) {
        return PlayerOfTicket(parts.backend, parts.secrets.serverSecret, ticket);
    };
    const auto recordChallengeWin = [&parts = *m_Parts](const std::string& winnerId, const std::string& loserId,
                                                        uint8_t challengeType) {
        RecordChallengeWin(parts.database, parts.backend.Title(), winnerId, loserId, challengeType);
    };
    const auto countChallengePlay = [&parts = *m_Parts](const std::string& challengerId,
                                                        const std::string& challengedId, uint8_t challengeType) {
        return CountChallengePlay(parts.database, parts.backend.Title(), challengerId, challengedId, challengeType);
    };
    // A room is known by its region and name together, so both are passed on entering and on
    // leaving.
    const auto recordWhereabouts = [&parts = *m_Parts](const std::string& playerId, const std::string& region,
                                                       const std::string& room, bool isIn) {
        if (isIn) return parts.whereabouts.EnterRoom(playerId, region, room);
        parts.whereabouts.LeaveRoom(playerId, region, room);
    };
    // Reads the database on each call, so a ban given or ended while the player is in a room
    // counts from the next check.
    const auto isChatBanned = [&parts = *m_Parts](const std::string& playerId) {
        return IsBannedFrom(parts.database, parts.backend.Title(), playerId, Velkor::ModuleBanType::ChatBan);
    };
    const auto findPlayer = [&parts = *m_Parts,
                             ownAddress = Url() + "/"](const std::string& playerId) -> std::optional<RoomPlayerRecord> {
        // Rooms need only the name, tag and picture, so the shared record is built and the career
        // and car speed are dropped.
        const std::optional<PlayerRecord> record =
            RecordOfPlayer(parts.database, parts.backend.Title(), playerId, ownAddress);
        if (!record) return std::nullopt;
        return RoomPlayerRecord{record->displayName, record->tagData, record->avatarUrl};
    };
    const int port = PortToListenOn(m_Options, "The room service", "--room-port", m_Options.roomPort, RoomTitleKey);
    // The port is passed as 16 bits; PortToListenOn has checked only the operator's title change
    // against that range.
    RoomHost& rooms = m_Parts->rooms.emplace(
        m_Options.address, static_cast<uint16_t>(port),
        RoomServiceSettings{
            .silenceSeconds = GameSilenceSeconds(),
            .undercoverRank = RealtimeRules::Load(Backend().Title()).undercoverRank,
            .checkTicket = checkTicket,
            .recordChallengeWin = recordChallengeWin,
            .countChallengePlay = countChallengePlay,
            .isChatBanned = isChatBanned,
            .findPlayer = findPlayer,
            .recordWhereabouts = recordWhereabouts,
            .recordPlay = [&parts = *m_Parts](const std::string& playerId, DateTime joined, DateTime left) {
                RecordPlay(parts.database, playerId, joined, left);
            }});
    // Without an address, games look for it where they have found the back-end.
    NameInTitle(RoomTitleKey, {{"address", ""}, {"port", rooms.Port()}});
    return rooms;
}

// Resetting an empty optional does nothing, so this may be called when the rooms were never
// started.
void ServiceHost::StopRooms() {
    m_Parts->rooms.reset();
}

VoiceHost& ServiceHost::StartVoice() {
    if (m_Parts->voice) return *m_Parts->voice;
    const auto checkTicket = [&parts = *m_Parts](const std::string& ticket) {
        return PlayerOfTicket(parts.backend, parts.secrets.serverSecret, ticket);
    };
    const auto findPlayer = [&parts = *m_Parts](const std::string& playerId) {
        return VoiceRecordOfPlayer(parts.database, parts.backend.Title(), playerId);
    };
    // Answers from what the game and room servers and the back-end's parties have reported so far.
    // If the realtime servers or the rooms are not running, nobody is newly entered into a game or
    // a room.
    const auto isInPlaceOf = [&parts = *m_Parts](const std::string& playerId, const std::string& channel) {
        return parts.whereabouts.IsIn(playerId, channel);
    };
    const int port =
        PortToListenOn(m_Options, "The voice relay", "--voice-port", m_Options.voicePort, Velkor::VoiceWire::TitleKey);
    // The relay gets no database of its own: tickets, bans and places all reach it through these
    // three callbacks.
    VoiceHost& voice = m_Parts->voice.emplace(m_Options.address, static_cast<uint16_t>(port),
                                              VoiceRelaySettings{.checkTicket = checkTicket,
                                                                 .findPlayer = findPlayer,
                                                                 .isInPlaceOf = isInPlaceOf,
                                                                 .silenceSeconds = GameSilenceSeconds()});
    // Without an address, games look for it where they have found the back-end.
    NameInTitle(Velkor::VoiceWire::TitleKey, {{"address", ""}, {"port", voice.Port()}});
    return voice;
}

void ServiceHost::StopVoice() {
    m_Parts->voice.reset();
}

void ServiceHost::CheckOpenFiles() const {
    m_Parts->http.CheckOpenFiles();
}

// Stops the HTTP server alone. The other servers and the database stay as they are until their own
// Stop method or the destructor, and Start can bring HTTP back.
void ServiceHost::Stop() {
    m_Parts->http.Stop();
}

void ServiceHost::Start() {
    if (m_Parts->http.IsRunning()) return;
    // Keeps the port that was obtained: if 0 was asked and 49200 came back, Url() names 49200, and
    // a Start after a Stop asks for 49200 again, so addresses already handed out stay right.
    m_Options.port = m_Parts->http.Start(m_Options.address, m_Options.port);
}

}  // namespace NORV::LocalServices
