/*
 * Turns events and direct calls into back-end requests for user data, names and avatar addresses,
 * and holds no state of its own. Each request carries callbacks that report to the caller's
 * action, raise a response event or update an asset once the answer arrives. User data entries go
 * through `UpdateData`, including the challenge counters that are reset at the end of a day.
 * Another player's name is asked for by one event and answered by a second one.
 */
#include "backend/services/player_data_service.h"

#include <optional>

#include "core/data/scene_flow.h"
#include "gameplay/missions/data/challenge_data.h"
#include "platform/backend_client/backend_client.h"

namespace NORV::Velkor {
namespace {

/// Nothing when the script's answer holds no name.
std::optional<std::string> ReadDisplayName(const Json& result) {
    if (!result.is_object()) {
        Log::Error("Unexpected result format.");
        return std::nullopt;
    }
    // Indexing a const Json object with an absent key is undefined, so this check has to stay
    // ahead of the lookup below.
    if (!result.contains("displayName")) {
        Log::Warning("Display Name not found in the result.");
        return std::nullopt;
    }
    // A name that is present but not text, such as null, counts as found and empty: the response
    // then has `isFound` true and `name` "".
    const Json& value = result["displayName"];
    const std::string name = value.is_string() ? value.get<std::string>() : "";
    Log::Info("Display Name: " + name);
    return name;
}

}  // namespace

void PlayerDataService::AddListeners() {
    Asset<BackendUpdatePlayerDataEvent>()->AddListener(this, &PlayerDataService::UpdatePlayerData);
    Asset(Events::GetOtherUserNameRequest)->AddListener(this, &PlayerDataService::GetOtherPlayerName);
    Asset(Events::DayComplete)->AddListener(this, &PlayerDataService::OnDayCompleteEvent);
}

// Folds both outcomes into one action: it gets the result and null on success, or null and the
// error on failure. The pointers refer to the callback's argument, so an action that needs the
// data later must copy it.
void PlayerDataService::UpdateData(TextMap entries, UpdateUserDataAction action, bool isUnprompted) {
    BackendClient::Instance().Send(UpdateUserDataRequest{std::move(entries)},
                                   {this, [action](const UpdateUserDataResult& result) { action(&result, nullptr); }},
                                   {this, [action](const BackendError& error) { action(nullptr, &error); }},
                                   isUnprompted);
}

void PlayerDataService::UpdatePlayerName(const std::string& name, Action<bool, const std::string&> action) {
    const auto onResult = [action](const DisplayNameResult& result) { action(true, result.DisplayName); };
    const auto onError = [action](const BackendError& error) {
        Log::Error(error.Message);
        action(false, error.Message);
    };
    BackendClient::Instance().Send(UpdateDisplayNameRequest{name}, {this, onResult}, {this, onError});
}

void PlayerDataService::UpdateUserAvatarUrl(const std::string& address, Action<bool, const std::string&> action) {
    // The answer itself is not read. The address is captured so that the action can be given what
    // was sent.
    BackendClient::Instance().Send(UpdateAvatarUrlRequest{address},
                                   {this, [action, address] { action(true, address); }},
                                   {this, [action] { action(false, ""); }});
}

void PlayerDataService::GetOtherPlayerName(const std::string& playerId) {
    // All requests share one response event, so the id is captured and sent back with the name. A
    // listener needs it to tell which request was answered.
    const auto onResult = [playerId](const ExecuteScriptResult& result) {
        const std::optional<std::string> name = ReadDisplayName(result.FunctionResult);
        Asset(Events::GetOtherUserNameResponse)
            ->Raise({.playerId = playerId, .name = name.value_or(""), .isFound = name.has_value()});
    };
    const auto onError = [playerId](const BackendError& error) {
        Asset(Events::GetOtherUserNameResponse)->Raise({.playerId = playerId});
        Log::Error(error.Message);
    };
    const ExecuteScriptRequest request{"GetPlayerData", {{"backendId", playerId}}, true};
    BackendClient::Instance().Send(request, {this, onResult}, {this, onError});
}

void PlayerDataService::OnDayCompleteEvent() {
    OrderedMap<ChallengeModeType, int> counters;
    // An explicit zero for each mode makes the stored entry complete, instead of leaving out modes
    // that were not played.
    for (const ChallengeModeType mode : EnumValues<ChallengeModeType>()) counters[mode] = 0;
    Log::Info("Resetting challenge counters on day complete event");
    // The counters are captured by value because the answer comes after this method has returned.
    // The asset changes only once the back-end has accepted the reset, so after an error it still
    // shows the old counters.
    const auto onAnswer = [counters](const UpdateUserDataResult*, const BackendError* error) {
        if (error) return Log::Error("Error in updating user challenge data : " + error->Message);
        Asset<ChallengeCountersData>()->SetValue(counters);
    };
    UpdateData({{Constant::ChallengeCounters, ToJson(counters)}}, {this, onAnswer});
}

}  // namespace NORV::Velkor
