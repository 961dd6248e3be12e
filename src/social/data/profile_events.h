#pragma once
/// How the profile screens change the player's name, picture and public tag, and the functions behind that.

#include "backend/data/cloud_function.h"
#include "backend/data/function_records.h"
#include "backend/data/remote_content.h"
#include "core/data/preference_data.h"

namespace NORV::Velkor {

namespace Constant {
inline constexpr const char* FunctionUpdatePlayerName = "Update Player Name";
inline constexpr const char* FunctionFixPlayerTagData = "Fix Player Tag Data";
inline constexpr const char* TitleUpdatePlayerNameConfig = "UpdatePlayerNameConfig";
inline constexpr const char* PlayerNameChangedCount = "PlayerNameChangedCount";
/// Stands for the name of a player who has none; also a string key.
inline constexpr const char* UnnamedPlayer = "Enter Your Name";
/// Read-only data, in Unix seconds.
inline constexpr const char* LevelUpdatedTime = "LevelUpdatedTime";
/// The upload service's folder of players' own pictures, and the size that such a picture must stay below.
inline constexpr const char* ProfileAvatarFilePath = "Velkor/Users/ProfileAvatars";
inline constexpr size_t ProfileAvatarMaxBytes = 3 * 1024 * 1024;
/// The avatar id of a player who shows an uploaded picture.
inline constexpr int UploadedAvatarId = -1;
}  // namespace Constant

inline constexpr AssetKey<IntPreferenceData> TotalNumberOfGamePlay{"TotalNumberOfGamePlay"};

struct UpdatePlayerNameResponseArgs {
    bool isSuccess = false;
    /// The new name, or else a string key.
    std::string message;
};

class UpdatePlayerNameResponseEvent : public ScriptableEvent<UpdatePlayerNameResponseArgs> {};

struct PlayerProfileUpdatedArgs {
    /// The player whose picture it is.
    std::string contentProfileId;
    bool isSuccess = false;
    /// A string key, on success too.
    std::string errorMessage;
    RemoteContentPtr remoteContentConfig;
};

/// After every attempt to upload a picture.
class PlayerProfileUpdatedEvent : public ScriptableEvent<PlayerProfileUpdatedArgs> {};

/// A call that changes the player's tag data, for `ProfileTagManager` to queue. Unless it is to run at once, it waits a
/// little for others to go with it.
struct PlayerTagDataRequest {
    CloudFunctionRequest request;
    bool executeInstantly = false;
};
class RequestToUpdatePlayerTagDataEvent : public ScriptableEvent<PlayerTagDataRequest> {};

namespace Events {
inline constexpr AssetKey<StringScriptableEvent> RequestToUpdatePlayerName{"RequestToUpdatePlayerName"};
inline constexpr AssetKey<SimpleScriptableEvent> UploadPlayerProfilePicture{"UploadPlayerProfilePicture"};
/// Equips the chat bubble of this tag id.
inline constexpr AssetKey<StringScriptableEvent> UpdateChatBubble{"UpdateChatBubble"};
inline constexpr AssetKey<IntScriptableEvent> UpdateProfileAvatarId{"UpdateProfileAvatarId"};
inline constexpr AssetKey<BoolScriptableEvent> AvatarIdUpdateResponse{"AvatarIdUpdateResponse"};
}  // namespace Events

/// The server keeps its own count of renames, and prices by that.
struct UpdatePlayerNameRequest : BackendCommonFunctionRequest {
    int numberOfTimeNameChanged = 0;
    std::string updatedDisplayName;
    bool stepsIncomplete = false;
};
DECLARE_JSON(UpdatePlayerNameRequest);

struct UpdatePlayerNameResult : UpdatedCurrencyResult {
    std::string updatedDisplayName;
    int numberOfTimeNameChanged = 0;
};
DECLARE_JSON(UpdatePlayerNameResult);

/// The server makes the same repair from its own copy of the tags.
struct FixPlayerTagDataRequest : BackendCommonFunctionRequest {
    std::vector<std::string> deleteTagData;
    std::string newTagDataFullKey;
};
DECLARE_JSON(FixPlayerTagDataRequest);

struct FixPlayerTagDataResult : BackendCommonFunctionResult {};
DECLARE_JSON(FixPlayerTagDataResult);

/// Of each tag that has one, the part from "ProfileData={" to the last closing brace.
std::vector<std::string> ProfileTagParts(const std::vector<std::string>& tags);

}  // namespace NORV::Velkor
