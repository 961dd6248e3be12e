/*
 * Declares the manager that owns the local player's name and avatar. Requests arrive as events,
 * and the private methods are mostly the later steps of asynchronous calls, so they run in the
 * order of their answers.
 */
#pragma once

#include "backend/data/backend_events.h"
#include "backend/data/cloud_function.h"
#include "core/base/manager.h"
#include "core/data/game_state.h"
#include "social/data/profile_events.h"

namespace NORV::Velkor {

class BackendPlayerScriptableData;
class PlayerConfigScriptableData;

/// Fills the player's profile from the login, renames the player and uploads their picture.
class PlayerProfileManager : public VelkorManager {
public:
    /// What follows the gallery's pick. The answer is raised on `PlayerProfileUpdatedEvent`.
    void UploadFile(bool isLoaded, const std::string& extension, const std::string& bytes);

protected:
    void AddListeners() override;
    void Initialize() override;

private:
    void OnBackendLogin(const LoginResult& login);
    void OnGameStateChanged(GameState state);
    // Use this for any change of name, since it keeps the config and the cached login profile
    // equal.
    void SetPlayerName(const std::string& name);

    void UpdatePlayerName(const std::string& name);
    void UpdatePlayerNameResponse(const FunctionAnswer<UpdatePlayerNameResult>& answer);

    void OnUploadPlayerProfile();
    // The next three run in this order after an upload, each when the one before has succeeded.
    void UpdatePlayerAvatarUrl(bool isUploaded, const std::string& address);
    void PlayerAvatarUrlResponse(bool isStored, const std::string& address);
    void OnPictureRefreshed(bool isRefreshed, const std::string& contentId, RemoteContentPtr picture);
    void RaiseProfileUpdatedEvent(bool isSuccess, std::string message, RemoteContentPtr picture = nullptr);

    Asset<PlayerConfigScriptableData> m_Player;
    Asset<BackendPlayerScriptableData> m_BackendPlayer;
    Asset<BackendLoginScriptableEvent> m_Login;
    Asset<GameStateScriptableEvent> m_GameStateChange;
    // Both request events have general types; the key given here selects which event is listened
    // to.
    Asset<StringScriptableEvent> m_RenameRequest{Events::RequestToUpdatePlayerName};
    Asset<SimpleScriptableEvent> m_UploadRequest{Events::UploadPlayerProfilePicture};
};

}  // namespace NORV::Velkor
