#include "local_services/backend/backend_server.h"

#include "car/garage/data/car_saved_data.h"
#include "core/data/game_settings.h"
#include "economy/data/spin_wheel_functions.h"
#include "gameplay/missions/data/mission_data.h"
#include "local_services/backend/earnings_governor.h"
#include "local_services/backend/party_fellows.h"
#include "local_services/backend/play_sessions.h"
#include "local_services/functions/career_functions.h"
#include "local_services/functions/challenge_functions.h"
#include "local_services/functions/jail_functions.h"
#include "local_services/functions/moderation_functions.h"
#include "local_services/functions/register_functions.h"
#include "local_services/storage/database.h"
#include "local_services/storage/store_bound.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "social/data/profile_events.h"

#include <algorithm>
#include <set>

namespace NORV::LocalServices {
namespace {

constexpr int TicketLifetimeDays = 14;
constexpr std::size_t MaxCallBytes = 1 << 20;
constexpr std::size_t MaxCredentialBytes = 4096;
constexpr std::size_t MaxTelemetryBatch = 200;
constexpr std::size_t MaxBanQueries = 500;
constexpr std::size_t MaxPartyMembers = 64;
constexpr std::size_t MaxEventBytes = 10'000;
/// Events kept for everyone. Beyond them the writer who holds the most gives up his oldest, so that one caller's flood
/// pushes out only his own and never what the others wrote.
constexpr int KeptEvents = 20'000;
/// Writers other than players: the game servers, and each address whose games write with the telemetry key.
constexpr std::string_view ServersWriter = "servers";
constexpr std::string_view AddressWriter = "address ";
constexpr int MaxUnitsPerPurchase = 1000;
constexpr std::string_view AccountConnection = "NorvUsers";
/// Sign-ins linked to one player: each kind a few times over, as phones and stores change, but not a row for each call.
constexpr int MaxCredentialsPerPlayer = 32;
/// New players from one address: as many at once as 40 players behind one router starting together, then one a minute,
/// so that free guests can't fill the disk with their data and uploads.
constexpr RateLimit NewPlayersPerAddress{.burst = 40, .perSecond = 1.0 / 60};
/// What a new guest's rows come to on the disk once his default inventory is granted, as measured.
constexpr std::uint64_t NewPlayerBytes = 37 << 10;
/// What the players of one address add to their data together: the shares of sixteen players at once, then 64 MiB
/// more each hour, as for their uploads, so that guests made one a minute can't each fill a share of their own.
constexpr RateLimit DataBytesPerAddress{.burst = 64 << 20, .perSecond = (64 << 20) / 3600.0};

/// What a priced purchase or a reward writes among the data that the game writes too: the server's own, so that no
/// generic write can set what the function would have charged or counted. A car's design is what "Purchase Decal"
/// charges against; the day's spins and the count of renames are mirrors of the server's records, which the game shows.
const std::set<std::string_view> ServerCharacterKeys = {Velkor::CarDataKeys::DecalLayers,
                                                        Velkor::CarDataKeys::WindowDecalLayers};
const std::set<std::string_view> ServerUserKeys = {Velkor::Constant::UserDataSpinWheel,
                                                   Velkor::Constant::PlayerNameChangedCount};

/// A player's record of play that his game keeps in his data: his missions' progress, of value to him as his coins are.
/// His career and abilities are written by functions, as his wallet is.
bool IsRecordOfPlay(const std::string& key) {
    using Missions = Velkor::MissionScriptableData;
    return key == Missions::DailyMission || key == Missions::CareerKey(Velkor::CareerType::Drifter) ||
           key == Missions::CareerKey(Velkor::CareerType::Police);
}

/// What the keys of a player's record of play among `keys` hold of his data, in bytes.
std::int64_t RecordOfPlayBytes(const Player& player, const std::set<std::string>& keys) {
    std::int64_t bytes = 0;
    for (const std::string& key : keys) {
        if (const auto value = player.Data(DataKind::User, key))
            bytes += static_cast<std::int64_t>(key.size() + value->size());
    }
    return bytes;
}

void RequireWritable(const std::set<std::string_view>& serverKeys, const std::string& key) {
    if (serverKeys.contains(key)) throw Refusal(BackendErrorCode::NotAuthorized, "Only the server writes " + key);
}

DateTime OpenFirstDay(Database& database) {
    std::int64_t ticks = 0;
    database.Transact([&] {
        CreateBackendSchema(database);
        database.Run("INSERT OR IGNORE INTO title VALUES ('first day', ?)", Clock::UtcNow().Date().Ticks());
        ticks = *database.Integer("SELECT value FROM title WHERE key = 'first day'");
    });
    return DateTime(ticks);
}

/// Counts against each address what its players keep, as it was counted when they were made and wrote it: each one's
/// rows as a new guest, and what his game saved of his own data and his cars'. A player counts against the address
/// that made him, wherever his saves came from since.
void HoldStoredPlayers(Database& database, StoreBound& store) {
    for (Rows row = database.Query(
             "SELECT address, count(*), sum((SELECT coalesce(sum(length(CAST(key AS BLOB)) + "
             "length(CAST(value AS BLOB))), 0) FROM player_data WHERE player = players.id AND kind = ?) + "
             "(SELECT coalesce(sum(length(CAST(data.key AS BLOB)) + length(CAST(data.value AS BLOB))), 0) FROM "
             "character_data AS data JOIN characters ON characters.id = data.character WHERE characters.player = "
             "players.id)) FROM players WHERE address IS NOT NULL GROUP BY address",
             static_cast<int>(DataKind::User));
         row.Next();) {
        store.Hold(row.Text(0), static_cast<std::uint64_t>(row.Integer(1)) * NewPlayerBytes +
                                    static_cast<std::uint64_t>(row.Integer(2)));
    }
}

HttpAnswer ErrorAnswer(const BackendError& error) {
    const auto status = [&] {
        switch (error.Code) {
            case BackendErrorCode::NotSignedIn:
            case BackendErrorCode::InvalidTicket:
            case BackendErrorCode::ExpiredTicket:
                return 401;
            case BackendErrorCode::NotAuthorized:
            case BackendErrorCode::AccountBanned:
                return 403;
            case BackendErrorCode::UnknownOperation:
                return 404;
            case BackendErrorCode::RequestTooLarge:
                return 413;
            case BackendErrorCode::TooManyRequests:
                return 429;
            case BackendErrorCode::InternalError:
                return 500;
            case BackendErrorCode::OutOfSpace:
                return 507;
            default:
                return 400;
        }
    }();
    return {status, ToJson(error)};
}

/// What a game sends must have the names, spelt exactly, and the types that the protocol gives: a member spelt
/// otherwise is an unknown one.
const JsonReadOptions StrictReading{.strictTypes = true, .exactKeys = true};

/// Whether a token or ticket of the subject that was issued at `issued` has been revoked since. One issued later than
/// now was issued while the clock was ahead, so its date tells nothing of whether a revocation came after it: any
/// revocation ends it, at the cost of one sign-in, so that a reset back on the right clock ends what a thief holds.
bool IsRevoked(Database& database, const std::string& subject, DateTime issued, DateTime now) {
    const auto before = database.Integer("SELECT before FROM revocations WHERE subject = ?", subject);
    return before && (issued.Ticks() < *before || issued > now);
}

std::string CredentialSubjectDigest(CredentialKind kind, const std::string& subject) {
    return Digest(std::to_string(static_cast<int>(kind)) + ":" + subject);
}

void RefuseIfBanned(const Realm& realm, const std::string& playerId) {
    Rows row = realm.database.Query("SELECT ban_reason, ban_end FROM players WHERE id = ?", playerId);
    if (!row.Next() || row.IsNull(0) || (!row.IsNull(1) && row.Integer(1) <= realm.now.Ticks())) return;
    Refusal refusal(BackendErrorCode::AccountBanned, "The account is banned");
    const std::string end = row.IsNull(1) ? "Indefinite" : DateTime(row.Integer(1)).ToIso8601();
    refusal.error.Details[row.Text(0) + ":" + playerId] = {end};
    throw refusal;
}

struct Event {
    std::string name;
    Json body;
};

/// What keeping events does when the disk's bound has no room for them: a call that writes nothing else is refused;
/// one that writes them beside what it is for, as a script's record of its run, drops them and goes on, since
/// telemetry is the first thing that a full disk gives up and never costs a purchase.
enum class WhenNoRoom { Refuse, Drop };

/// Keeps `events` under `writer`'s name (a player's id, or one of the writers above), and the player's id with
/// them when they are his. Beyond the events kept for everyone, in number or in the bytes that the disk's bound gives
/// telemetry, the writer who holds the most bytes gives up his oldest.
void RecordEvents(const Realm& realm, StoreBound& store, const std::string& writer, std::optional<std::string> playerId,
                  const std::vector<Event>& events, WhenNoRoom whenNoRoom) {
    Database& database = realm.database;
    std::vector<std::string> texts;
    std::int64_t bytes = 0;
    for (const Event& event : events) {
        std::string& text = texts.emplace_back(JsonText(event.body));
        Require(!event.name.empty() && event.name.size() + text.size() <= MaxEventBytes,
                "An event has no name or is too large");
        bytes += static_cast<std::int64_t>(event.name.size() + text.size());
    }
    if (store.TakeTelemetry(static_cast<std::uint64_t>(bytes)) != StoreVerdict::Taken) {
        if (whenNoRoom == WhenNoRoom::Drop) return;
        throw Refusal(BackendErrorCode::OutOfSpace, StoreRefusalMessage(StoreVerdict::Full));
    }
    for (std::size_t at = 0; at < events.size(); ++at) {
        database.Run("INSERT INTO events (time, player, name, body, writer) VALUES (?, ?, ?, ?, ?)", realm.now.Ticks(),
                     playerId, events[at].name, texts[at], writer);
    }
    database.Run(
        "INSERT INTO event_writers (writer, count, bytes) VALUES (?1, ?2, ?3) "
        "ON CONFLICT DO UPDATE SET count = count + ?2, bytes = bytes + ?3",
        writer, static_cast<int64_t>(events.size()), bytes);
    std::int64_t keptCount = database.Integer("SELECT count(*) FROM events").value_or(0);
    std::int64_t keptBytes = database.Integer("SELECT coalesce(sum(bytes), 0) FROM event_writers").value_or(0);
    const auto mostBytes = static_cast<std::int64_t>(store.TelemetryBytes());
    while (keptCount > KeptEvents || keptBytes > mostBytes) {
        const std::optional<std::string> most =
            database.Text("SELECT writer FROM event_writers ORDER BY bytes DESC LIMIT 1");
        if (!most) break;
        std::optional<std::pair<std::int64_t, std::int64_t>> oldest;
        {
            Rows row = database.Query(
                "SELECT position, length(CAST(name AS BLOB)) + length(CAST(body AS BLOB)) FROM events "
                "WHERE writer = ? ORDER BY position LIMIT 1",
                *most);
            if (row.Next()) oldest.emplace(row.Integer(0), row.Integer(1));
        }
        if (!oldest) {
            // A writer counted without events of his holds nothing.
            keptBytes -= database.Integer("SELECT bytes FROM event_writers WHERE writer = ?", *most).value_or(0);
            database.Run("DELETE FROM event_writers WHERE writer = ?", *most);
            continue;
        }
        const auto [position, given] = *oldest;
        database.Run("DELETE FROM events WHERE position = ?", position);
        database.Run("UPDATE event_writers SET count = count - 1, bytes = max(0, bytes - ?) WHERE writer = ?", given,
                     *most);
        database.Run("DELETE FROM event_writers WHERE writer = ? AND count <= 0", *most);
        --keptCount;
        keptBytes -= given;
    }
}

DataRecords Pick(const DataRecords& records, const std::vector<std::string>& keys, bool isOwner = true) {
    DataRecords picked;
    for (const auto& [key, record] : records) {
        if (std::ranges::count(keys, key) > 0 && (isOwner || record.Permission == DataPermission::Public))
            picked[key] = record;
    }
    return picked;
}

bool IsSamePrice(const CatalogPrice& price, const std::vector<PriceAmount>& offered) {
    // An option of several currencies is never offered in part.
    return std::ranges::equal(price.Amounts, offered, [](const PriceAmount& asked, const PriceAmount& given) {
        return asked.ItemId == given.ItemId && asked.Amount == given.Amount;
    });
}

bool IsSoldInAStore(const TitleContent& title, const std::string& itemId) {
    return std::ranges::any_of(title.Data("Stores"), [&](const Json& storeId) {
        const CatalogItem* store = storeId.is_string() ? title.FindItem(storeId) : nullptr;
        return store && std::ranges::count(store->ItemReferences, itemId, &ItemReference::Id) > 0;
    });
}

PurchaseItemResult Purchase(const Realm& realm, Player player, const PurchaseItemRequest& request) {
    const TitleContent& title = realm.title;
    const CatalogItem& item = title.Item(request.ItemId);
    Require(request.Amount >= 1 && request.Amount <= MaxUnitsPerPurchase, "The amount is out of range");
    // Cars, engines and parts have prices too, but rules of their own, which their cloud functions apply.
    if (!IsSoldInAStore(title, item.Id)) throw Refusal(BackendErrorCode::ItemNotFound, "No store sells that item");
    if (std::ranges::none_of(item.PriceOptions,
                             [&](const auto& price) { return IsSamePrice(price, request.PriceAmounts); }))
        throw Refusal(BackendErrorCode::WrongPrice, "That is not the item's price");
    if (IsPromotionalOffer(title, item.Id)) {
        Require(request.Amount == 1, "An offer is bought one at a time");
        SellPromotionalOffer(realm, player, item.Id, realm.now);
    }
    const std::string proof = SmartOfferProof(title, item.Id);
    if (!proof.empty()) {
        Require(request.Amount == 1, "An offer is bought one at a time");
        SellSmartOffer(realm, player, item.Id);
    }
    for (const PriceAmount& price : request.PriceAmounts) {
        const std::int64_t total = std::int64_t{price.Amount} * request.Amount;
        Require(total <= std::numeric_limits<int>::max(), "The amount is out of range");
        player.Take(price.ItemId, static_cast<int>(total));
    }
    // The rest of a personal offer's bundle is granted by its own function, once the purchase is proven.
    if (!proof.empty()) return {player.Grant(proof)};
    return {player.Grant(item.Id, request.Amount)};
}

}  // namespace

struct BackendServer::Call {
    Realm realm;
    const std::string& bearer;
    const ServiceSecrets& secrets;
    /// Where the call comes from; empty inside the process.
    std::string address;
    /// Whether the call writes: a game that calls is a game at play, and its session goes on.
    bool isWriting = false;

    /// The player whom the ticket names.
    Player Caller() const {
        if (bearer.empty()) throw Refusal(BackendErrorCode::NotSignedIn, "The call needs a session ticket");
        const std::optional<SignedToken> ticket = SignedToken::Read(bearer, secrets.ticketKey);
        const std::optional<Player> player = ticket ? Player::Find(realm, ticket->subject) : std::nullopt;
        if (!player) throw Refusal(BackendErrorCode::InvalidTicket, "The session ticket is not valid");
        if (ticket->expiry <= realm.now)
            throw Refusal(BackendErrorCode::ExpiredTicket, "The session ticket has expired");
        if (IsRevoked(realm.database, "player " + player->Id(), ticket->expiry.AddDays(-TicketLifetimeDays), realm.now))
            throw Refusal(BackendErrorCode::InvalidTicket, "The session ticket has been revoked");
        RefuseIfBanned(realm, player->Id());
        if (isWriting) PlaySessions::Witness(realm, player->Id());
        return *player;
    }

    bool IsServer() const { return Crypto::SecretsEqual(bearer, secrets.serverSecret); }

    void RequireServer() const {
        if (!Crypto::SecretsEqual(bearer, secrets.serverSecret))
            throw Refusal(BackendErrorCode::NotAuthorized, "The call needs the server secret");
    }
};

BackendServer::BackendServer(Database& database, StoreBound& store, const ServiceSecrets& secrets,
                             const std::filesystem::path& contentFolder)
    : m_Database(database),
      m_Store(store),
      m_Secrets(secrets),
      m_Title(contentFolder, OpenFirstDay(database)),
      m_NewPlayers(NewPlayersPerAddress),
      m_DataBytes(DataBytesPerAddress) {
    m_Title.PatchData("RemoteSettings", {{"apiSettings", {{"bearerToken", secrets.imageDataToken}}}});
    database.Transact([&] {
        for (Rows row = database.Query("SELECT key, patch FROM title_patches ORDER BY rowid"); row.Next();)
            m_Title.PatchData(row.Text(0), Json::parse(row.Text(1)));
        HoldStoredPlayers(database, store);
        HoldStoredRelations(database, store);
    });
    RegisterFunctions(m_Functions);
    AddAccountOperations();
    AddDataOperations();
    AddEconomyOperations();
    AddSocialOperations();
    AddServerOperations();
}

HttpAnswer BackendServer::Handle(const HttpCall& http) {
    try {
        const auto operation = m_Operations.find(http.rest);
        if (operation == m_Operations.end())
            throw Refusal(BackendErrorCode::UnknownOperation, "There is no such operation");
        if (http.body.size() > MaxCallBytes)
            throw Refusal(BackendErrorCode::RequestTooLarge, "The request is too large");

        const std::string ownAddress = http.baseUrl + "/";
        const Json body = ParseClientJson(ReplaceAll(http.body, ownAddress, OwnAddress));
        Require(body.is_object(), "The request is not a JSON object");
        const Step step = operation->second.prepare(body);
        std::function<Json()> answer;
        const auto run = [&] {
            Call call{{m_Database, m_Title, Clock::UtcNow()},
                      http.bearer,
                      m_Secrets,
                      http.address,
                      operation->second.scope == Operation::Scope::Write};
            answer = step(call);
        };
        switch (operation->second.scope) {
            case Operation::Scope::Write:
                m_Database.Transact(run);
                break;
            case Operation::Scope::Read: {
                const std::shared_lock title(m_TitleChanges);
                m_Database.Read(run);
                break;
            }
            case Operation::Scope::Own:
                run();
                break;
        }
        return {.body = ReplaceAll(JsonText(answer()), OwnAddress, ownAddress)};
    } catch (const Refusal& refusal) {
        return ErrorAnswer(refusal.error);
    } catch (const JsonError& error) {
        return ErrorAnswer(BackendError::Make(BackendErrorCode::InvalidParams, error.what()));
    } catch (const DiskFullError& error) {
        Log::Error("The back-end's disk is full: {}", error.what());
        return ErrorAnswer(BackendError::Make(BackendErrorCode::OutOfSpace, StoreRefusalMessage(StoreVerdict::Full)));
    } catch (const OutOfFilesError& error) {
        // As the services answer a connection that they have no socket for: the call is sound, and soon taken.
        Log::Warning("The back-end is out of files: {}", error.what());
        constexpr int ServiceUnavailable = 503;
        return {ServiceUnavailable,
                ToJson(BackendError::Make(BackendErrorCode::TooManyRequests, "The services are busy; try again soon"))};
    } catch (const std::exception& error) {
        Log::Exception(error);
        return ErrorAnswer(BackendError::Make(BackendErrorCode::InternalError, "The back-end could not do that"));
    }
}

void BackendServer::Arrange(const std::function<void(const Realm&)>& work) {
    m_Database.Transact([&] { work({m_Database, m_Title, Clock::UtcNow()}); });
}

void BackendServer::PatchTitleData(const std::string& key, const Json& patch, bool isKept) {
    m_Database.Transact([&] {
        if (isKept) m_Database.Run("INSERT INTO title_patches VALUES (?, ?)", key, patch.dump());
        const std::unique_lock title(m_TitleChanges);
        m_Title.PatchData(key, patch);
    });
}

std::string BackendServer::LatestPlayerId() {
    std::string id;
    m_Database.Transact(
        [&] { id = m_Database.Text("SELECT value FROM title WHERE key = 'latest player'").value_or(""); });
    return id;
}

template <class Request, class Handler>
void BackendServer::Add(Handler handler) {
    // The request is read and the answer made outside the database, which a large one would hold for as long.
    m_Operations[Request::Operation].prepare = [handler](const Json& body) -> Step {
        auto request = std::make_shared<const Request>(FromJsonTree<Request>(body, StrictReading));
        return [handler, request](Call& call) -> std::function<Json()> {
            if constexpr (std::is_same_v<typename Request::Result, EmptyResult>) {
                handler(call, *request);
                return [] { return Json::object(); };
            } else {
                auto result = std::make_shared<const typename Request::Result>(handler(call, *request));
                return [result] { return ToJsonTree(*result); };
            }
        };
    };
}

template <class Request, class Handler>
void BackendServer::AddRead(Handler handler) {
    Add<Request>(handler);
    m_Operations[Request::Operation].scope = Operation::Scope::Read;
}

template <class Request, class Handler>
void BackendServer::AddOwn(Handler handler) {
    Add<Request>(handler);
    m_Operations[Request::Operation].scope = Operation::Scope::Own;
}

std::string BackendServer::CredentialDigest(const Credential& credential, DateTime now) const {
    Require(!credential.Value.empty() && credential.Value.size() <= MaxCredentialBytes,
            "The credential is empty or too long");
    std::string subject = credential.Value;
    if (credential.Kind == CredentialKind::OpenId) {
        const std::optional<SignedToken> token = SignedToken::Read(credential.Value, m_Secrets.accountTokenKey);
        if (credential.Connection != AccountConnection || !token || token->expiry <= now ||
            IsRevoked(m_Database, "account " + token->subject, token->expiry.AddDays(-AccountTokenLifetimeDays), now))
            throw Refusal(BackendErrorCode::InvalidCredential, "The identity token is not valid");
        subject = token->subject;
    }
    return CredentialSubjectDigest(credential.Kind, subject);
}

std::optional<std::string> BackendServer::AddressOfPlayer(const std::string& playerId) {
    std::optional<std::string> address;
    m_Database.Read([&] { address = m_Database.Text("SELECT address FROM players WHERE id = ?", playerId); });
    return address;
}

void BackendServer::RevokeAccount(const std::string& accountId) {
    m_Database.Transact([&] {
        const int64_t now = Clock::UtcNow().Ticks();
        m_Database.Run("INSERT OR REPLACE INTO revocations VALUES (?, ?)", "account " + accountId, now);
        const std::optional<std::string> playerId =
            m_Database.Text("SELECT player FROM credentials WHERE digest = ?",
                            CredentialSubjectDigest(CredentialKind::OpenId, accountId));
        if (playerId) m_Database.Run("INSERT OR REPLACE INTO revocations VALUES (?, ?)", "player " + *playerId, now);
    });
}

LoginResult BackendServer::SignIn(const Realm& realm, const SignInRequest& request, const std::string& address) {
    Database& database = realm.database;
    std::string playerId;
    bool isNew = false;
    std::optional<std::int64_t> lastLogin;
    database.Transact([&] {
        const std::string digest = CredentialDigest(request.Identity, realm.now);
        const std::optional<std::string> knownId =
            database.Text("SELECT player FROM credentials WHERE digest = ?", digest);
        if (!knownId && !request.CreateAccount) throw Refusal(BackendErrorCode::AccountNotFound, "Account not found");
        if (!knownId && !m_NewPlayers.Take(address)) {
            throw Refusal(BackendErrorCode::TooManyRequests,
                          fmt::format("Too many new players from this network; try again in {} s",
                                      m_NewPlayers.SecondsUntil(address)));
        }
        // A new player's rows count against the disk's bound of his address, as his data will.
        if (const StoreVerdict verdict = knownId ? StoreVerdict::Taken : m_Store.Take(address, NewPlayerBytes);
            verdict != StoreVerdict::Taken)
            throw Refusal(BackendErrorCode::OutOfSpace, StoreRefusalMessage(verdict));
        Player player = knownId ? Player::Get(realm, *knownId) : Player::Create(realm, address);
        if (!knownId) database.Run("INSERT INTO credentials VALUES (?, ?)", digest, player.Id());
        RefuseIfBanned(realm, player.Id());
        // An account made on a clock ahead of time was made now: its first sign-in opens the windows that count from it
        // (the mystery box), and his game counts his days from it.
        database.Run("UPDATE players SET created = ? WHERE id = ? AND created > ?", realm.now.Ticks(), player.Id(),
                     realm.now.Ticks());
        // His game counts his jail down from the record that it reads after signing in.
        HoldSentenceToNow(player, realm.title, realm.now);
        // And its career's switch and refills.
        HoldCareersToNow(realm, player);
        // And its personal offers from the list that it reads.
        HoldSmartOffersToNow(realm, player);
        HoldCarsToNow(realm, player);
        OfferReturnedRentalCars(realm, player);
        StartSeasonPoints(realm, player);
        TakeOverOldWinsOwed(player);
        PlaySessions::Witness(realm, player.Id());
        Player payee = player;
        EarningsGovernor::PayOwed(realm, payee);
        playerId = player.Id();
        isNew = !knownId;
        lastLogin = database.Integer("SELECT last_login FROM players WHERE id = ?", player.Id());
        database.Run("UPDATE players SET last_login = ? WHERE id = ?", realm.now.Ticks(), player.Id());
        database.Run("INSERT OR REPLACE INTO title VALUES ('latest player', ?)", player.Id());
    });

    LoginResult result;
    result.PlayerId = playerId;
    result.SessionTicket = SignedToken{playerId, realm.now.AddDays(TicketLifetimeDays)}.Write(m_Secrets.ticketKey);
    result.NewlyCreated = isNew;
    if (lastLogin) result.LastLoginTime = DateTime(*lastLogin);
    const std::shared_lock title(m_TitleChanges);
    database.Read([&] {
        const Player player = Player::Get(realm, playerId);
        result.EntityId = player.EntityId();
        result.Profile = player.Profile();
        result.Account = player.Account();
        result.Statistics = result.Profile->Statistics;
        for (const std::string& key : request.TitleDataKeys) {
            if (const Json& value = m_Title.Data(key); !value.is_null() && !result.TitleData.contains(key))
                result.TitleData[key] = value.is_string() ? value.get<std::string>() : value.dump();
        }
        result.UserData = player.AllData(DataKind::User);
        result.ReadOnlyData = Pick(player.AllData(DataKind::ReadOnly), request.ReadOnlyDataKeys);
        result.Characters = player.Characters();
        for (const InventoryItem& item : player.Items()) {
            if (item.Type == "currency" && item.StackId == DefaultStack) result.Currencies[item.Id] = *item.Amount;
        }
    });
    return result;
}

void BackendServer::AddAccountOperations() {
    AddRead<GetClientSettingsRequest>([this](Call&, const auto&) { return m_Secrets.client; });
    AddOwn<SignInRequest>(
        [this](Call& call, const SignInRequest& request) { return SignIn(call.realm, request, call.address); });
    Add<LinkAccountRequest>([this](Call& call, const LinkAccountRequest& request) {
        const Player player = call.Caller();
        const std::string digest = CredentialDigest(request.Identity, call.realm.now);
        if (!m_Database.Integer("SELECT 1 FROM credentials WHERE digest = ?", digest) &&
            *m_Database.Integer("SELECT count(*) FROM credentials WHERE player = ?", player.Id()) >=
                MaxCredentialsPerPlayer)
            throw Refusal(BackendErrorCode::DataLimitExceeded, "The account has as many sign-ins as it may");
        m_Database.Run("INSERT OR IGNORE INTO credentials VALUES (?, ?)", digest, player.Id());
        if (m_Database.Text("SELECT player FROM credentials WHERE digest = ?", digest) != player.Id())
            throw Refusal(BackendErrorCode::CredentialAlreadyLinked, "That sign-in belongs to another account");
    });
    AddRead<GetSegmentsRequest>([](Call& call, const auto&) { return call.Caller().Segments(); });
    Add<UpdateDisplayNameRequest>([](Call& call, const UpdateDisplayNameRequest& request) {
        Player player = call.Caller();
        // Later changes have a price, which "Update Player Name" charges.
        if (!player.Account().DisplayName.empty())
            throw Refusal(BackendErrorCode::NotAuthorized, "The account already has a name");
        return player.SetDisplayName(request.DisplayName);
    });
    Add<UpdateAvatarUrlRequest>(
        [](Call& call, const UpdateAvatarUrlRequest& request) { call.Caller().SetAvatarUrl(request.AvatarUrl); });
    Add<RegisterPushTokenRequest>([this](Call& call, const RegisterPushTokenRequest& request) {
        const Player player = call.Caller();
        Require(!request.Token.empty() && request.Token.size() <= MaxCredentialBytes, "The token is empty or too long");
        m_Database.Run("UPDATE players SET push_token = ? WHERE id = ?", request.Token, player.Id());
    });
}

void BackendServer::CountGrowth(const Call& call, std::int64_t grownBytes, std::int64_t recordOfPlayBytes) {
    // The call is one transaction: refused, it writes nothing.
    if (grownBytes < 0) return m_Store.GiveBack(call.address, static_cast<std::uint64_t>(-grownBytes));
    const double bytes = static_cast<double>(grownBytes);
    if (grownBytes == 0) return;
    if (!m_DataBytes.Take(call.address, bytes)) {
        throw Refusal(BackendErrorCode::TooManyRequests,
                      fmt::format("Too much new data from this network; try again in {} s",
                                  m_DataBytes.SecondsUntil(call.address, bytes)));
    }
    // What the record of play grew by may take its share of the reserve; the rest of the growth may not.
    const std::int64_t recordBytes = std::clamp<std::int64_t>(recordOfPlayBytes, 0, grownBytes);
    const std::int64_t otherBytes = grownBytes - recordBytes;
    if (const StoreVerdict verdict = m_Store.Take(call.address, static_cast<std::uint64_t>(otherBytes));
        verdict != StoreVerdict::Taken)
        throw Refusal(BackendErrorCode::OutOfSpace, StoreRefusalMessage(verdict));
    if (const StoreVerdict verdict = m_Store.TakeRecordOfPlay(call.address, static_cast<std::uint64_t>(recordBytes));
        verdict != StoreVerdict::Taken) {
        m_Store.GiveBack(call.address, static_cast<std::uint64_t>(otherBytes));
        throw Refusal(BackendErrorCode::OutOfSpace, StoreRefusalMessage(verdict));
    }
}

void BackendServer::AddDataOperations() {
    Add<UpdateUserDataRequest>([this](Call& call, const UpdateUserDataRequest& request) {
        Player player = call.Caller();
        for (const std::string& key : request.KeysToRemove) RequireWritable(ServerUserKeys, key);
        for (const auto& [key, value] : request.Data) RequireWritable(ServerUserKeys, key);
        std::set<std::string> records;
        for (const std::string& key : request.KeysToRemove)
            if (IsRecordOfPlay(key)) records.insert(key);
        for (const auto& [key, value] : request.Data)
            if (IsRecordOfPlay(key)) records.insert(key);
        const std::int64_t recordsBefore = RecordOfPlayBytes(player, records);
        const std::int64_t before = player.StoredBytes();
        for (const std::string& key : request.KeysToRemove) player.RemoveData(DataKind::User, key);
        for (const auto& [key, value] : request.Data) player.SetData(DataKind::User, key, value);
        if (request.Data.contains(Velkor::Constant::PlayerRequestToDelete)) {
            NoteDeletionRequest(call.realm, player, true);
        } else if (std::ranges::count(request.KeysToRemove, Velkor::Constant::PlayerRequestToDelete) > 0) {
            NoteDeletionRequest(call.realm, player, false);
        }
        CountGrowth(call, player.StoredBytes() - before, RecordOfPlayBytes(player, records) - recordsBefore);
        return request.Data;
    });
    AddRead<GetReadOnlyDataRequest>([](Call& call, const GetReadOnlyDataRequest& request) {
        const Player caller = call.Caller();
        const Player owner = request.PlayerId.empty() ? caller : Player::Get(call.realm, request.PlayerId);
        return Pick(owner.AllData(DataKind::ReadOnly), request.Keys, owner.Id() == caller.Id());
    });
    AddRead<GetCharacterDataRequest>([](Call& call, const GetCharacterDataRequest& request) {
        return CharacterDataResult{request.CharacterId,
                                   Pick(call.Caller().CharacterData(request.CharacterId), request.Keys)};
    });
    Add<UpdateCharacterDataRequest>([this](Call& call, const UpdateCharacterDataRequest& request) {
        Player player = call.Caller();
        for (const auto& [key, value] : request.Data) RequireWritable(ServerCharacterKeys, key);
        const std::int64_t before = player.StoredBytes();
        for (const auto& [key, value] : request.Data) player.SetCharacterData(request.CharacterId, key, value);
        CountGrowth(call, player.StoredBytes() - before);
    });
    Add<WriteTelemetryRequest>([this](Call& call, const WriteTelemetryRequest& request) {
        const bool hasKey = Crypto::SecretsEqual(request.TelemetryKey, m_Secrets.client.TelemetryKey);
        const auto playerId = hasKey ? std::nullopt : std::optional(call.Caller().Id());
        Require(request.Events.size() <= MaxTelemetryBatch, "The batch holds too many events");
        std::vector<Event> events;
        for (const TelemetryEvent& event : request.Events)
            events.push_back({event.Namespace + "." + event.Name, event.Payload});
        RecordEvents(call.realm, m_Store, playerId.value_or(std::string(AddressWriter) + call.address), playerId,
                     events, WhenNoRoom::Refuse);
    });
}

void BackendServer::AddEconomyOperations() {
    AddRead<GetCatalogItemsRequest>([this](Call& call, const GetCatalogItemsRequest& request) {
        call.Caller();
        Require(request.Ids.size() <= MaxItemsPerCall, "One call takes at most 50 ids");
        std::vector<CatalogItem> items;
        for (const std::string& id : request.Ids) {
            if (const CatalogItem* item = m_Title.FindItem(id)) items.push_back(*item);
        }
        return items;
    });
    AddRead<GetInventoryRequest>(
        [](Call& call, const GetInventoryRequest& request) { return call.Caller().Page(request); });
    Add<PurchaseItemRequest>(
        [](Call& call, const PurchaseItemRequest& request) { return Purchase(call.realm, call.Caller(), request); });
    Add<ExecuteFunctionRequest>([this](Call& call, const ExecuteFunctionRequest& request) {
        FunctionCall function{call.realm, call.Caller()};
        function.storeReceiptKey = m_Secrets.client.StoreReceiptKey;
        function.address = call.address;
        function.store = &m_Store;
        if (functionObserver) functionObserver(request);
        return ExecuteFunctionResult{request.FunctionName,
                                     m_Functions.Execute(function, request, m_Secrets.client.SecurityKey)};
    });
    Add<ExecuteScriptRequest>([this](Call& call, const ExecuteScriptRequest& request) {
        FunctionCall script{call.realm, call.Caller()};
        script.address = call.address;
        script.store = &m_Store;
        if (request.RecordEvent) {
            RecordEvents(call.realm, m_Store, script.player.Id(), script.player.Id(), {{"script", request.ScriptName}},
                         WhenNoRoom::Drop);
        }
        return m_Functions.Execute(script, request);
    });
}

void BackendServer::AddSocialOperations() {
    AddRead<GetFriendsRequest>([this](Call& call, const auto&) {
        std::vector<FriendInfo> friends;
        Rows row =
            m_Database.Query("SELECT friend, tag FROM friends WHERE player = ? ORDER BY rowid", call.Caller().Id());
        while (row.Next()) {
            const PlayerProfile profile = Player::Get(call.realm, row.Text(0)).Profile();
            friends.push_back({profile.PlayerId, profile.DisplayName, {row.Text(1)}, profile});
        }
        return friends;
    });
    AddRead<GetProfileRequest>([](Call& call, const GetProfileRequest& request) {
        // The chat server asks whether a receiver exists.
        if (!call.IsServer()) call.Caller();
        return Player::Get(call.realm, request.PlayerId).Profile();
    });
    AddRead<FindPlayerRequest>([](Call& call, const FindPlayerRequest& request) {
        call.Caller();
        if (const std::optional<Player> player = Player::FindByName(call.realm, request.DisplayName))
            return player->Id();
        throw Refusal(BackendErrorCode::AccountNotFound, "Account not found");
    });
    AddRead<GetStatisticsRequest>([](Call& call, const GetStatisticsRequest& request) {
        std::vector<StatisticValue> statistics = call.Caller().Statistics();
        std::erase_if(statistics,
                      [&](const auto& statistic) { return std::ranges::count(request.Names, statistic.Name) == 0; });
        return statistics;
    });
    Add<ReportStatisticsRequest>([](Call& call, const ReportStatisticsRequest& request) {
        ReportStatistics(call.realm, call.Caller(), request.Statistics);
    });
    AddRead<GetLeaderboardRequest>([](Call& call, const GetLeaderboardRequest& request) {
        call.Caller();
        return Leaderboard(call.realm, request.StatisticName, request.StartPosition, request.MaxResults);
    });
}

void BackendServer::AddServerOperations() {
    AddRead<AuthenticateTicketRequest>([this](Call& call, const AuthenticateTicketRequest& request) {
        call.RequireServer();
        try {
            return TicketResult{.Account = Call{call.realm, request.SessionTicket, m_Secrets}.Caller().Account()};
        } catch (const Refusal& refusal) {
            if (refusal.error.Code != BackendErrorCode::ExpiredTicket) throw;
            return TicketResult{.IsExpired = true};
        }
    });
    AddRead<GetModuleBansRequest>([](Call& call, const GetModuleBansRequest& request) {
        call.RequireServer();
        Require(request.PlayerIds.size() <= MaxBanQueries, "One call asks about 500 players at most");
        ModuleBansResult result;
        for (const std::string& id : request.PlayerIds) {
            const std::optional<Player> player = Player::Find(call.realm, id);
            std::vector<std::string> types =
                player ? ActiveBanTypes(*player, call.realm.now) : std::vector<std::string>();
            if (!types.empty()) result.Bans[id] = std::move(types);
        }
        return result;
    });
    Add<SetPartyMembersRequest>([this](Call& call, const SetPartyMembersRequest& request) {
        call.RequireServer();
        Require(!request.PartyId.empty() && request.PlayerIds.size() <= MaxPartyMembers, "Not a party");
        RecordPartyFellows(m_Database, call.realm.now, request.PlayerIds);
        if (partyObserver) partyObserver(request.PartyId, request.PlayerIds);
    });
    AddRead<GetCloseRelationsRequest>([](Call& call, const GetCloseRelationsRequest& request) {
        call.RequireServer();
        return CloseRelationsResult{CloseRelationsOf(call.realm.database, call.realm.now, request.PlayerId)};
    });
    Add<WriteTitleEventRequest>([this](Call& call, const WriteTitleEventRequest& request) {
        call.RequireServer();
        RecordEvents(call.realm, m_Store, std::string(ServersWriter), std::nullopt, {{request.Name, request.Body}},
                     WhenNoRoom::Refuse);
    });
    AddRead<GetTitleDataRequest>([this](Call& call, const GetTitleDataRequest& request) {
        call.RequireServer();
        TitleDataResult result;
        for (const std::string& key : request.Keys) {
            if (const Json& value = m_Title.Data(key); !value.is_null())
                result.Data[key] = value.is_string() ? value.get<std::string>() : value.dump();
        }
        return result;
    });
}

}  // namespace NORV::LocalServices
