#pragma once
/// What the back-end tells about players. Member names are the JSON keys; lists and maps are never absent.

#include "platform/backend_client/items.h"

namespace NORV {

enum class BackendErrorCode {
    Unknown = 1,
    /// No answer came: the services are unreachable or silent.
    ConnectionError = 2,
    InternalError = 3,
    InvalidParams = 1000,
    AccountNotFound = 1001,
    AccountBanned = 1002,
    NotSignedIn = 2001,
    InvalidTicket = 2002,
    ExpiredTicket = 2003,
    NotAuthorized = 2004,
    InvalidCredential = 2005,
    CredentialAlreadyLinked = 2006,
    UnknownOperation = 2007,
    RequestTooLarge = 2008,
    FunctionNotFound = 2009,
    CharacterNotFound = 2010,
    ItemNotFound = 2011,
    WrongPrice = 2012,
    InsufficientFunds = 2013,
    NameNotAvailable = 2014,
    DataLimitExceeded = 2015,
    AlreadyFriends = 2016,
    /// The caller's address or player has done that too often lately; the message says when to try again.
    TooManyRequests = 2017,
    /// The server has no room to keep what the call would add; nothing of it was written.
    OutOfSpace = 2018,
};
BOOST_DESCRIBE_ENUM(BackendErrorCode, Unknown, ConnectionError, InternalError, InvalidParams, AccountNotFound,
                    AccountBanned, NotSignedIn, InvalidTicket, ExpiredTicket, NotAuthorized, InvalidCredential,
                    CredentialAlreadyLinked, UnknownOperation, RequestTooLarge, FunctionNotFound, CharacterNotFound,
                    ItemNotFound, WrongPrice, InsufficientFunds, NameNotAvailable, DataLimitExceeded, AlreadyFriends,
                    TooManyRequests, OutOfSpace)

struct BackendError {
    BackendErrorCode Code = BackendErrorCode::Unknown;
    std::string CodeName;
    std::string Message;
    OrderedMap<std::string, std::vector<std::string>> Details;

    static BackendError Make(BackendErrorCode code, std::string message);
};
DECLARE_JSON(BackendError);

/// Whether other players may read an entry of read-only data.
enum class DataPermission { Private = 0, Public = 1 };

struct DataRecord {
    std::string Value;
    DataPermission Permission = DataPermission::Private;
};
DECLARE_JSON(DataRecord);

using DataRecords = OrderedMap<std::string, DataRecord>;
using TextMap = OrderedMap<std::string, std::string>;

struct StatisticValue {
    std::string Name;
    int Value = 0;
    /// Counts the periods of a statistic that resets; 0 for the others.
    int Version = 0;
};
DECLARE_JSON(StatisticValue);

struct StatisticUpdate {
    std::string StatisticName;
    int Value = 0;
    std::optional<int> Version;
};
DECLARE_JSON(StatisticUpdate);

struct PlayerLocation {
    std::string CountryCode;
    std::string ContinentCode;
};
DECLARE_JSON(PlayerLocation);

/// What every player may see of another.
struct PlayerProfile {
    std::string PlayerId;
    std::string DisplayName;
    std::string AvatarUrl;
    std::vector<std::string> Tags;
    std::vector<StatisticValue> Statistics;
    std::vector<PlayerLocation> Locations;
    DateTime Created;
};
DECLARE_JSON(PlayerProfile);

struct AccountInfo {
    std::string PlayerId;
    std::string DisplayName;
    DateTime Created;
    DateTime FirstLogin;
};
DECLARE_JSON(AccountInfo);

/// The holder of one owned car's saved data.
struct CharacterInfo {
    std::string Id;
    std::string Name;
    std::string Type;
};
DECLARE_JSON(CharacterInfo);

struct PlayerSegment {
    std::string Id;
    std::string Name;
    std::string TestParent;
};
DECLARE_JSON(PlayerSegment);

struct FriendInfo {
    std::string PlayerId;
    std::string DisplayName;
    std::vector<std::string> Tags;
    std::optional<PlayerProfile> Profile;
};
DECLARE_JSON(FriendInfo);

struct LeaderboardEntry {
    /// Counted from 0.
    int Position = 0;
    int Value = 0;
    PlayerProfile Profile;
};
DECLARE_JSON(LeaderboardEntry);

/// Everything that the game starts from.
struct LoginResult {
    std::string PlayerId;
    std::string SessionTicket;
    std::string EntityId;
    bool NewlyCreated = false;
    std::optional<DateTime> LastLoginTime;
    std::optional<PlayerProfile> Profile;
    AccountInfo Account;
    std::vector<StatisticValue> Statistics;
    TextMap TitleData;
    DataRecords UserData;
    DataRecords ReadOnlyData;
    std::vector<CharacterInfo> Characters;
    /// Balances by catalogue id.
    OrderedMap<std::string, int> Currencies;
};
DECLARE_JSON(LoginResult);

}  // namespace NORV
