#pragma once

#include "backend/backend_manager.h"
#include "backend/data/backend_events.h"

namespace NORV::Velkor {

/// Writes what the player owns outright: user data, the first display name and the avatar's address. Writes are not
/// queued or merged.
class PlayerDataService : public BackendService {
public:
    /// `isUnprompted`: see `BackendUpdatePlayerData`.
    void UpdateData(TextMap entries, UpdateUserDataAction action = {}, bool isUnprompted = false);
    /// The text is the name as the back-end took it, or the error's message.
    void UpdatePlayerName(const std::string& name, Action<bool, const std::string&> action);
    /// The text is the address, or empty on failure.
    void UpdateUserAvatarUrl(const std::string& address, Action<bool, const std::string&> action);

protected:
    void AddListeners() override;

private:
    void UpdatePlayerData(const BackendUpdatePlayerData& update) {
        UpdateData(update.updateValue, update.action, update.isUnprompted);
    }
    void GetOtherPlayerName(const std::string& playerId);
    void OnDayCompleteEvent();
};

}  // namespace NORV::Velkor
