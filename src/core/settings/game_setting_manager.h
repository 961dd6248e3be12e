#pragma once

#include <optional>

#include "core/base/manager.h"
#include "core/data/game_settings.h"

namespace NORV {
struct LoginResult;
}

namespace NORV::Velkor {

/// Loads the player's settings at sign-in, applies them, and saves them to the account when they change. It also
/// carries out the deletion of the account.
class GameSettingManager : public VelkorManager {
public:
    void UpdateUserGameSetting();

protected:
    void OnManagerCreate() override;
    void AddListeners() override;

private:
    /// The one that the device rules give this machine, unless the game was started with another.
    GraphicQuality NewPlayersQuality() const;
    GameSettingConfig& Settings() const { return m_Settings->Value(); }
    bool IsOldVersion() const { return Settings().version < m_Defaults->Value().version; }
    GraphicPreset PresetOf(GraphicQuality quality) const;
    GameSettingConfig GetDefaultGameSettings() const;
    /// Nothing when the text is not a record at all. A member that is missing or broken keeps its default.
    std::optional<GameSettingConfig> ReadPlayerSettings(const std::string& text) const;

    void OnBackendLogin(const LoginResult& login);
    void ImplementGameSettings();
    void ApplyGameGraphics();
    void ApplyGraphicQuality(GraphicQuality quality);
    void ApplyGamePlaySettings();
    void ApplyGameControlSettings();
    void ApplySoundSettings();
    void OnGameStateChangeEvent();
    Routine WaitAndSetGraphicsSettings();
    void UpdateUserDataResponse(const UpdateUserDataResult* result, const BackendError* error);

    void RequestToDeletePlayerAccount(const RequestToDeletePlayerAccountArgs& request);
    void DeletePlayerAccount(const Action<bool>& onDone);

    Asset<GameSettingScriptableData> m_Settings;
    Asset<DefaultGameSettingsScriptableData> m_Defaults;
    /// What was last applied or saved, against which changes are found.
    std::optional<GameSettingConfig> m_LastSettings;
};

}  // namespace NORV::Velkor
