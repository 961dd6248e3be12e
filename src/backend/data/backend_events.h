#pragma once
/// The sign-in's outcome, and the requests that features make of the back-end services.

#include "core/data/scriptable_event.h"
#include "platform/backend_client/operations.h"

namespace NORV::Velkor {

/// Once for each completed sign-in, with the result that `BackendPlayerScriptableData` then holds.
class BackendLoginScriptableEvent : public ScriptableEvent<LoginResult> {};

/// A sign-in has failed, for any reason but a ban.
class BackendErrorScriptableEvent : public ScriptableEvent<BackendError> {};

/// Exactly one of the two is present.
using UpdateUserDataAction = Action<const UpdateUserDataResult*, const BackendError*>;

struct BackendUpdatePlayerData {
    TextMap updateValue;
    UpdateUserDataAction action;
    /// The caller tells a refusal for want of room in its own words, so the general ones are not shown.
    bool isUnprompted = false;
};

/// Writes entries of the player's user data.
class BackendUpdatePlayerDataEvent : public ScriptableEvent<BackendUpdatePlayerData> {};

class BackendUpdatePlayerStatisticsEvent : public ScriptableEvent<std::vector<StatisticUpdate>> {};

struct GetStatisticsArgs {
    std::vector<std::string> statisticsNames;
    /// Null on failure.
    Action<const StatisticsResult*> resultCallback;
};

class GetStatisticsEvent : public ScriptableEvent<GetStatisticsArgs> {};

/// The ids of cars' characters that have just been granted.
class BackendAddCharacterEvent : public ScriptableEvent<std::vector<std::string>> {};

/// Loads the selected car's saved data and parts, then calls back.
class GetCarCharacterDataEvent : public ActionEvent<> {};

/// The answer to a request for another player's name.
struct OtherUserName {
    /// The id that the request asked for.
    std::string playerId;
    /// Empty for a player who chose none, and when the look-up failed.
    std::string name;
    /// False when the back-end did not answer with a name: the name is not known, rather than blank.
    bool isFound = false;
};

class OtherUserNameScriptableEvent : public ScriptableEvent<OtherUserName> {};

namespace Constant {
/// The user-data key of the challenges started today.
inline constexpr const char* ChallengeCounters = "ChallengeCounters";
}  // namespace Constant

namespace Events {
/// The back-end refused a purchase for too little of a currency: the balances are read from it afresh, since they
/// may have been spent elsewhere, as on another phone.
inline constexpr AssetKey<SimpleScriptableEvent> RereadBalances{"RereadBalances"};
/// The id of the character whose data has been read.
inline constexpr AssetKey<StringScriptableEvent> CharacterDataUpdated{"CharacterDataUpdated"};
/// A player's id; the answer names the player it is for, as answers may come for an earlier request.
inline constexpr AssetKey<StringScriptableEvent> GetOtherUserNameRequest{"GetOtherUserNameRequest"};
inline constexpr AssetKey<OtherUserNameScriptableEvent> GetOtherUserNameResponse{"GetOtherUserNameResponse"};
/// The name of a statistic that has changed in the login result.
inline constexpr AssetKey<StringScriptableEvent> StatisticUpdated{"StatisticUpdated"};
inline constexpr AssetKey<IntScriptableEvent> UpdateDonationStatistic{"UpdateDonationStatistic"};
}  // namespace Events

}  // namespace NORV::Velkor
