/*
 * Fills the shared player config from the login answer, counts the games entered since the last
 * level, and runs two server round trips: renaming the player and replacing their picture. Each
 * round trip ends in an event that carries success or failure. The picture passes from the gallery
 * to the upload, then to storing its address, then to refreshing the content; each step starts in
 * the callback of the one before, and a failure ends the chain with a failed
 * PlayerProfileUpdatedEvent. Name and avatar address live both in the player config and in the
 * cached login profile, and the two copies are written together.
 */
#include "social/profile/player_profile_manager.h"

#include "backend/backend_manager.h"
#include "backend/content/device_gallery_util.h"
#include "backend/data/backend_player.h"
#include "backend/data/login_payload.h"
#include "backend/services/player_data_service.h"
#include "core/data/player_config.h"
#include "core/data/title_configs.h"
#include "core/data/variables.h"
#include "economy/data/economy_events.h"
#include "platform/base/text.h"
#include "social/data/bad_word_data.h"

namespace NORV::Velkor {
namespace {

constexpr const char* UploadFailed = "Failed to Upload image";
constexpr const char* UploadSucceeded = "Successfully profile uploaded";

}  // namespace

void PlayerProfileManager::AddListeners() {
    m_Login->AddListener(this, &PlayerProfileManager::OnBackendLogin);
    m_GameStateChange->AddListener(this, &PlayerProfileManager::OnGameStateChanged);
    m_RenameRequest->AddListener(this, &PlayerProfileManager::UpdatePlayerName);
    m_UploadRequest->AddListener(this, &PlayerProfileManager::OnUploadPlayerProfile);
}

void PlayerProfileManager::Initialize() {
    Asset(TotalNumberOfGamePlay)->Initialize();
}

void PlayerProfileManager::OnBackendLogin(const LoginResult& login) {
    PlayerConfig& player = m_Player->Value();
    const PlayerProfile profile = login.Profile.value_or(PlayerProfile());
    // A login without a profile gives a blank name here, so it ends in the same placeholder as a
    // profile whose name is blank.
    SetPlayerName(IsBlank(profile.DisplayName) ? Constant::UnnamedPlayer : profile.DisplayName);
    // Without a profile there are no tags to parse, and the tag record held so far stays as it is.
    if (login.Profile) player.playerTagData = PlayerTagData::ParseTagData(profile.Tags);
    player.playerBackendId = login.PlayerId;
    player.profileAvatarUrl = profile.AvatarUrl;

    // A default DateTime means that no first login is known. Without this test the age would be
    // counted from that default date; with it, such an account has age 0.
    const bool hasFirstLogin = login.Account.FirstLogin != DateTime();
    player.accountAgeInDays =
        hasFirstLogin ? (Asset<DateTimeVariable>()->Value() - login.Account.FirstLogin).Days() : 0;
    player.numberOfTimeNameChanged = ReadPlayerData<int>(login.UserData, Constant::PlayerNameChangedCount).value_or(0);
    // Stored as Unix seconds. A player without a stored time is treated as having levelled up at
    // this login.
    const auto levelUpSeconds = ReadPlayerData<int64_t>(login.ReadOnlyData, Constant::LevelUpdatedTime);
    player.lastLevelUpdateDateTime = levelUpSeconds ? DateTime::FromUnixSeconds(*levelUpSeconds) : DateTime::UtcNow();

    Asset<UpdatePlayerNameConfigData>()->SetValue(
        ReadTitleData<UpdatePlayerNameConfig>(login, Constant::TitleUpdatePlayerNameConfig)
            .value_or(UpdatePlayerNameConfig()));
    Asset<BadWordData>()->Initialize(ReadTitleData<BadWordsConfig>(login, "BadWordsData").value_or(BadWordsConfig()));
}

void PlayerProfileManager::SetPlayerName(const std::string& name) {
    m_Player->Value().playerName = name;
    // The cached profile is optional; it is updated when there is one and not created here.
    if (auto& profile = m_BackendPlayer->Login().Profile) profile->DisplayName = name;
}

void PlayerProfileManager::OnGameStateChanged(GameState state) {
    if (state != GameState::Gameplay) return;
    // The mode is read when the state changes, so it must be set before Gameplay is announced.
    // Whatever is not Multiplayer counts as offline: with counts of 3 online and 5 offline,
    // entering a multiplayer game gives 4 and 5.
    if (Asset<GameStateScriptableData>()->Value().gamePlayState == GamePlayState::Multiplayer) {
        PlayerConfig::SetTotalOnlinePlaySinceLastLevelUpdate(PlayerConfig::TotalOnlinePlaySinceLastLevelUpdate() + 1);
    } else {
        PlayerConfig::SetTotalOfflinePlaySinceLastLevelUpdate(PlayerConfig::TotalOfflinePlaySinceLastLevelUpdate() + 1);
    }
}

void PlayerProfileManager::UpdatePlayerName(const std::string& name) {
    const PlayerConfig& player = m_Player->Value();
    // The config still holds the old name and count while the request is under way; they change
    // when the answer succeeds.
    const UpdatePlayerNameRequest request{.numberOfTimeNameChanged = player.numberOfTimeNameChanged,
                                          .updatedDisplayName = name,
                                          .stepsIncomplete = !player.isTutorialCompleted};
    CallWrapped<UpdatePlayerNameResult>(Constant::FunctionUpdatePlayerName, request,
                                        {this, &PlayerProfileManager::UpdatePlayerNameResponse});
}

void PlayerProfileManager::UpdatePlayerNameResponse(const FunctionAnswer<UpdatePlayerNameResult>& answer) {
    const Asset<UpdatePlayerNameResponseEvent> response;
    if (!answer.Succeeded()) return response->Raise({false, answer.Message()});

    // Name and count come from the answer, not from the request, so the config follows what the
    // server accepted.
    SetPlayerName(answer.result.updatedDisplayName);
    m_Player->Value().numberOfTimeNameChanged = answer.result.numberOfTimeNameChanged;
    // An answer without currency leaves the inventory alone. Otherwise the overwrite is raised
    // before the response event.
    if (!answer.result.updatedCurrency.empty()) {
        Asset<ExecuteGameInventoryOperationEvent>()->Overwrite(Cast(answer.result.updatedCurrency), GetType().Name());
    }
    response->Raise({true, answer.result.updatedDisplayName});
}

void PlayerProfileManager::OnUploadPlayerProfile() {
    const auto onPicked = [this](bool isLoaded, PermissionCallbackType, const std::string& extension,
                                 const std::string& bytes) { UploadFile(isLoaded, extension, bytes); };
    DeviceGalleryUtil::LoadImageFromGallerySupportGif({this, onPicked});
}

void PlayerProfileManager::UploadFile(bool isLoaded, const std::string& extension, const std::string& bytes) {
    if (!isLoaded) {
        // When the pick failed, the extension doubles as the reason: one special value marks an
        // unsupported kind of image, and anything else gets the general message.
        const bool isUnknownKind = extension == DeviceGalleryUtil::UnknownImageExtensions;
        return RaiseProfileUpdatedEvent(false,
                                        isUnknownKind ? "Unknown Image Extensions Message" : "Common Error Message");
    }
    // The limit applies to gifs alone, and a gif of exactly the maximum size is already refused.
    if (extension == "gif" && bytes.size() >= Constant::ProfileAvatarMaxBytes)
        return RaiseProfileUpdatedEvent(false, "Image Size is too big");

    Asset<UploadRemoteContentFileEvent>()->Raise({m_BackendPlayer->BackendId(),
                                                  Constant::ProfileAvatarFilePath,
                                                  extension,
                                                  bytes,
                                                  {this, &PlayerProfileManager::UpdatePlayerAvatarUrl}});
}

void PlayerProfileManager::UpdatePlayerAvatarUrl(bool isUploaded, const std::string& address) {
    if (!isUploaded) return RaiseProfileUpdatedEvent(false, UploadFailed);
    // The address is captured by value because the callback can run after this function has
    // returned.
    const auto onStored = [this, address](bool isStored, const std::string&) {
        PlayerAvatarUrlResponse(isStored, address);
    };
    GetManager<BackendManager>()->GetService<PlayerDataService>()->UpdateUserAvatarUrl(address, {this, onStored});
}

void PlayerProfileManager::PlayerAvatarUrlResponse(bool isStored, const std::string& address) {
    if (!isStored) return RaiseProfileUpdatedEvent(false, UploadFailed);

    // Both copies take the new address before the avatar event is raised, so a listener that reads
    // it there finds the new one.
    m_Player->Value().profileAvatarUrl = address;
    if (auto& profile = m_BackendPlayer->Login().Profile) profile->AvatarUrl = address;
    // Only now, so that a failed upload leaves the player's old avatar in place.
    Asset(Events::UpdateProfileAvatarId)->Raise(Constant::UploadedAvatarId);

    // The refresh is an optional hook. Without it the upload counts as done, and the event carries
    // no picture.
    const auto& refresh = Asset<RemoteContentConfigData>()->updateRemoteContentEvent;
    if (!refresh) return RaiseProfileUpdatedEvent(true, UploadSucceeded);
    refresh(m_BackendPlayer->BackendId(), address, {this, &PlayerProfileManager::OnPictureRefreshed});
}

// The address is already stored at this point, so a failure here concerns the refresh and does not
// bring the old avatar back.
void PlayerProfileManager::OnPictureRefreshed(bool isRefreshed, const std::string&, RemoteContentPtr picture) {
    if (!isRefreshed) Log::Error("Error on updateRemoteContentEvent.");
    RaiseProfileUpdatedEvent(isRefreshed, isRefreshed ? UploadSucceeded : "Something went wrong", std::move(picture));
}

void PlayerProfileManager::RaiseProfileUpdatedEvent(bool isSuccess, std::string message, RemoteContentPtr picture) {
    Asset<PlayerProfileUpdatedEvent>()->Raise(
        {m_BackendPlayer->BackendId(), isSuccess, std::move(message), std::move(picture)});
}

}  // namespace NORV::Velkor
