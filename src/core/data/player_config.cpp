/*
 * Passes the player's name, id and play totals straight to the preferences, one key for each,
 * without touching the fields of the record. The developer check compares the backend id with the
 * remote list and keeps the answer in the preferences for when that list is empty.
 */
#include "core/data/player_config.h"

#include "backend/data/backend_player.h"
#include "backend/data/remote_settings.h"
#include "platform/base/preferences.h"

namespace NORV::Velkor {

std::string PlayerConfig::PlayerName() {
    return Preferences::GetString(PlayerNameKey);
}
void PlayerConfig::SetPlayerName(std::string_view name) {
    Preferences::SetString(PlayerNameKey, name);
}
std::string PlayerConfig::PlayerBackendID() {
    return Preferences::GetString(PlayerBackendIDKey);
}
void PlayerConfig::SetPlayerBackendID(std::string_view id) {
    Preferences::SetString(PlayerBackendIDKey, id);
}
uint32_t PlayerConfig::TotalOfflinePlaySinceLastLevelUpdate() {
    return Preferences::GetUInt(TotalOfflinePlayKey);
}
void PlayerConfig::SetTotalOfflinePlaySinceLastLevelUpdate(uint32_t total) {
    Preferences::SetUInt(TotalOfflinePlayKey, total);
}
uint32_t PlayerConfig::TotalOnlinePlaySinceLastLevelUpdate() {
    return Preferences::GetUInt(TotalOnlinePlayKey);
}
void PlayerConfig::SetTotalOnlinePlaySinceLastLevelUpdate(uint32_t total) {
    Preferences::SetUInt(TotalOnlinePlayKey, total);
}

bool PlayerConfigScriptableData::IsDeveloper() const {
    const auto& developers = Asset<RemoteSettingsData>()->remoteSettings.gameSettings.DeveloperBackendIDList;
    // Only the presence of the key counts here, not its value, which is why a negative answer
    // below deletes it instead of storing false. Example: a listed player gets the key; with an
    // empty list the answer stays true; a later list without that id removes the key.
    if (developers.empty()) return Preferences::HasKey(DeveloperPreferenceKey);

    const bool isListed =
        std::ranges::find(developers, Asset<BackendPlayerScriptableData>()->BackendId()) != developers.end();
    isListed ? Preferences::SetBool(DeveloperPreferenceKey, true) : Preferences::DeleteKey(DeveloperPreferenceKey);
    return isListed;
}

}  // namespace NORV::Velkor
