#pragma once
/// The back-end's operations. Each request names its `Operation` (the last part of `POST /api/<Operation>`) and its
/// `Result`. docs/protocols.md gives the rules behind them.

#include "platform/backend_client/records.h"

namespace NORV {

struct EmptyResult {};
DECLARE_JSON(EmptyResult);

/// What every copy of the game needs in order to talk to these services. None of it proves who a player is.
struct ClientSettings {
    /// The key of wrapped function arguments, 32 bytes in Base64.
    std::string SecurityKey;
    std::string AccountApiToken;
    std::string UploadToken;
    std::string TelemetryKey;
    /// What the chat server expects of every client.
    std::string ChatSecret;
    /// The key with which a request to the master server is shuffled.
    std::string RealtimeSecret;
    /// The key with which the desktop form of the phone's store signs its receipts.
    std::string StoreReceiptKey;
};
DECLARE_JSON(ClientSettings);

/// The desktop store's signature of a purchase: which product, which transaction, and when it was bought, in ticks of
/// the store's clock. The back-end checks it with the same key. Hexadecimal text.
std::string StoreReceiptSignature(std::string_view key, std::string_view productId, std::string_view transactionId,
                                  int64_t purchaseTime);

struct GetClientSettingsRequest {
    static constexpr const char* Operation = "GetClientSettings";
    using Result = ClientSettings;
};
DECLARE_JSON(GetClientSettingsRequest);

enum class CredentialKind { AndroidDevice, IosDevice, CustomId, OpenId, GooglePlay, GameCenter, Apple };
BOOST_DESCRIBE_ENUM(CredentialKind, AndroidDevice, IosDevice, CustomId, OpenId, GooglePlay, GameCenter, Apple)

struct Credential {
    CredentialKind Kind = CredentialKind::AndroidDevice;
    std::string Value;
    /// For `OpenId`: the connection that vouches for the token.
    std::string Connection;
};
DECLARE_JSON(Credential);

struct SignInRequest {
    static constexpr const char* Operation = "SignIn";
    using Result = LoginResult;
    Credential Identity;
    bool CreateAccount = true;
    std::vector<std::string> TitleDataKeys;
    std::vector<std::string> ReadOnlyDataKeys;
};
DECLARE_JSON(SignInRequest);

/// A credential that belongs to another account is refused, never moved.
struct LinkAccountRequest {
    static constexpr const char* Operation = "LinkAccount";
    using Result = EmptyResult;
    Credential Identity;
};
DECLARE_JSON(LinkAccountRequest);

struct SegmentsResult {
    std::vector<PlayerSegment> Segments;
};
DECLARE_JSON(SegmentsResult);

struct GetSegmentsRequest {
    static constexpr const char* Operation = "GetSegments";
    using Result = SegmentsResult;
};
DECLARE_JSON(GetSegmentsRequest);

struct UpdateUserDataResult {
    /// The entries as they were sent.
    TextMap Data;
};
DECLARE_JSON(UpdateUserDataResult);

struct UpdateUserDataRequest {
    static constexpr const char* Operation = "UpdateUserData";
    using Result = UpdateUserDataResult;
    TextMap Data;
    std::vector<std::string> KeysToRemove;
};
DECLARE_JSON(UpdateUserDataRequest);

struct DataResult {
    DataRecords Data;
};
DECLARE_JSON(DataResult);

/// Of another player, only the public entries come back.
struct GetReadOnlyDataRequest {
    static constexpr const char* Operation = "GetReadOnlyData";
    using Result = DataResult;
    /// Empty for the caller.
    std::string PlayerId;
    std::vector<std::string> Keys;
};
DECLARE_JSON(GetReadOnlyDataRequest);

struct DisplayNameResult {
    std::string DisplayName;
};
DECLARE_JSON(DisplayNameResult);

struct UpdateDisplayNameRequest {
    static constexpr const char* Operation = "UpdateDisplayName";
    using Result = DisplayNameResult;
    std::string DisplayName;
};
DECLARE_JSON(UpdateDisplayNameRequest);

struct UpdateAvatarUrlRequest {
    static constexpr const char* Operation = "UpdateAvatarUrl";
    using Result = EmptyResult;
    std::string AvatarUrl;
};
DECLARE_JSON(UpdateAvatarUrlRequest);

struct ExecuteFunctionResult {
    std::string FunctionName;
    Json FunctionResult;
};
DECLARE_JSON(ExecuteFunctionResult);

struct ExecuteFunctionRequest {
    static constexpr const char* Operation = "ExecuteFunction";
    using Result = ExecuteFunctionResult;
    std::string FunctionName;
    Json Parameter;
};
DECLARE_JSON(ExecuteFunctionRequest);

struct ScriptError {
    std::string Error;
    std::string Message;
};
DECLARE_JSON(ScriptError);

struct ScriptLog {
    std::string Message;
    Json Data;
};
DECLARE_JSON(ScriptLog);

/// A script that refuses its work still answers: with `Error` set, and having changed nothing.
struct ExecuteScriptResult {
    Json FunctionResult;
    std::optional<ScriptError> Error;
    std::vector<ScriptLog> Logs;
};
DECLARE_JSON(ExecuteScriptResult);

struct ExecuteScriptRequest {
    static constexpr const char* Operation = "ExecuteScript";
    using Result = ExecuteScriptResult;
    std::string ScriptName;
    Json Argument;
    /// Also writes the call to the title's event log.
    bool RecordEvent = false;
};
DECLARE_JSON(ExecuteScriptRequest);

struct CatalogItemsResult {
    std::vector<CatalogItem> Items;
};
DECLARE_JSON(CatalogItemsResult);

/// At most `MaxItemsPerCall` ids. Unknown ones are left out of the answer.
struct GetCatalogItemsRequest {
    static constexpr const char* Operation = "GetCatalogItems";
    using Result = CatalogItemsResult;
    std::vector<std::string> Ids;
};
DECLARE_JSON(GetCatalogItemsRequest);

struct InventoryPage {
    std::vector<InventoryItem> Items;
    /// Empty on the last page.
    std::string ContinuationToken;
};
DECLARE_JSON(InventoryPage);

struct GetInventoryRequest {
    static constexpr const char* Operation = "GetInventory";
    using Result = InventoryPage;
    std::string CollectionId = DefaultCollection;
    std::string ContinuationToken;
    int Count = MaxItemsPerCall;
    /// When set, only the stacks of this item.
    std::string ItemId;
};
DECLARE_JSON(GetInventoryRequest);

struct PurchaseItemResult {
    /// What was added, with a bundle unpacked.
    std::vector<InventoryItem> Granted;
};
DECLARE_JSON(PurchaseItemResult);

/// `PriceAmounts` is the price of one unit, and must be one of the item's own.
struct PurchaseItemRequest {
    static constexpr const char* Operation = "PurchaseItem";
    using Result = PurchaseItemResult;
    std::string ItemId;
    int Amount = 1;
    std::vector<PriceAmount> PriceAmounts;
};
DECLARE_JSON(PurchaseItemRequest);

struct CharacterDataResult {
    std::string CharacterId;
    DataRecords Data;
};
DECLARE_JSON(CharacterDataResult);

struct GetCharacterDataRequest {
    static constexpr const char* Operation = "GetCharacterData";
    using Result = CharacterDataResult;
    std::string CharacterId;
    std::vector<std::string> Keys;
};
DECLARE_JSON(GetCharacterDataRequest);

struct UpdateCharacterDataRequest {
    static constexpr const char* Operation = "UpdateCharacterData";
    using Result = EmptyResult;
    std::string CharacterId;
    TextMap Data;
};
DECLARE_JSON(UpdateCharacterDataRequest);

struct FriendsResult {
    std::vector<FriendInfo> Friends;
};
DECLARE_JSON(FriendsResult);

struct GetFriendsRequest {
    static constexpr const char* Operation = "GetFriends";
    using Result = FriendsResult;
};
DECLARE_JSON(GetFriendsRequest);

struct GetProfileRequest {
    static constexpr const char* Operation = "GetProfile";
    using Result = PlayerProfile;
    std::string PlayerId;
};
DECLARE_JSON(GetProfileRequest);

struct FindPlayerResult {
    std::string PlayerId;
};
DECLARE_JSON(FindPlayerResult);

struct FindPlayerRequest {
    static constexpr const char* Operation = "FindPlayer";
    using Result = FindPlayerResult;
    std::string DisplayName;
};
DECLARE_JSON(FindPlayerRequest);

struct StatisticsResult {
    std::vector<StatisticValue> Statistics;
};
DECLARE_JSON(StatisticsResult);

struct GetStatisticsRequest {
    static constexpr const char* Operation = "GetStatistics";
    using Result = StatisticsResult;
    std::vector<std::string> Names;
};
DECLARE_JSON(GetStatisticsRequest);

/// Only for statistics that the title lets players report.
struct ReportStatisticsRequest {
    static constexpr const char* Operation = "ReportStatistics";
    using Result = EmptyResult;
    std::vector<StatisticUpdate> Statistics;
};
DECLARE_JSON(ReportStatisticsRequest);

struct LeaderboardResult {
    std::vector<LeaderboardEntry> Entries;
};
DECLARE_JSON(LeaderboardResult);

struct GetLeaderboardRequest {
    static constexpr const char* Operation = "GetLeaderboard";
    using Result = LeaderboardResult;
    std::string StatisticName;
    int StartPosition = 0;
    int MaxResults = 25;
};
DECLARE_JSON(GetLeaderboardRequest);

struct TelemetryEvent {
    std::string Namespace;
    std::string Name;
    Json Payload;
};
DECLARE_JSON(TelemetryEvent);

/// Signed in, or with `ClientSettings::TelemetryKey` before sign-in.
struct WriteTelemetryRequest {
    static constexpr const char* Operation = "WriteTelemetry";
    using Result = EmptyResult;
    /// The game sends these of its own accord; the player did nothing that a refusal of them would concern.
    static constexpr bool IsUnprompted = true;
    std::vector<TelemetryEvent> Events;
    std::string TelemetryKey;
};
DECLARE_JSON(WriteTelemetryRequest);

struct RegisterPushTokenRequest {
    static constexpr const char* Operation = "RegisterPushToken";
    using Result = EmptyResult;
    std::string Token;
};
DECLARE_JSON(RegisterPushTokenRequest);

struct TicketResult {
    bool IsExpired = false;
    AccountInfo Account;
};
DECLARE_JSON(TicketResult);

/// For servers only: it needs the server secret.
struct AuthenticateTicketRequest {
    static constexpr const char* Operation = "AuthenticateTicket";
    using Result = TicketResult;
    std::string SessionTicket;
};
DECLARE_JSON(AuthenticateTicketRequest);

/// For servers only: it needs the server secret.
struct WriteTitleEventRequest {
    static constexpr const char* Operation = "WriteTitleEvent";
    using Result = EmptyResult;
    std::string Name;
    Json Body;
};
DECLARE_JSON(WriteTitleEventRequest);

struct TitleDataResult {
    /// Only the keys that exist.
    TextMap Data;
};
DECLARE_JSON(TitleDataResult);

/// For servers only: it needs the server secret.
struct GetTitleDataRequest {
    static constexpr const char* Operation = "GetTitleData";
    using Result = TitleDataResult;
    std::vector<std::string> Keys;
};
DECLARE_JSON(GetTitleDataRequest);

struct ModuleBansResult {
    /// For each player asked about who is banned now from a feature, the features' names ("ChatBan", "VoiceChatBan").
    OrderedMap<std::string, std::vector<std::string>> Bans;
};
DECLARE_JSON(ModuleBansResult);

/// For servers only: the bans that hold now, by the back-end's clock, of at most 500 players.
struct GetModuleBansRequest {
    static constexpr const char* Operation = "GetModuleBans";
    using Result = ModuleBansResult;
    std::vector<std::string> PlayerIds;
};
DECLARE_JSON(GetModuleBansRequest);

/// For servers only: the chat server tells the other servers who is in a party, all members each time; an empty list
/// ends it.
struct SetPartyMembersRequest {
    static constexpr const char* Operation = "SetPartyMembers";
    using Result = EmptyResult;
    std::string PartyId;
    std::vector<std::string> PlayerIds;
};
DECLARE_JSON(SetPartyMembersRequest);

struct CloseRelationsResult {
    std::vector<std::string> PlayerIds;
};
DECLARE_JSON(CloseRelationsResult);

/// For servers only: the player's friends and those who were in a party with him in the last week, as the chat
/// server's own reports of its parties tell it.
struct GetCloseRelationsRequest {
    static constexpr const char* Operation = "GetCloseRelations";
    using Result = CloseRelationsResult;
    std::string PlayerId;
};
DECLARE_JSON(GetCloseRelationsRequest);

}  // namespace NORV
