#pragma once

#include <map>

#include "core/data/game_settings.h"
#include "ui/framework/views/base_view.h"

namespace NORV::Velkor {

class CommonGamePlayGroup;
class GamePlayCarGroup;
class GamePlayCareerGroup;
class GamePlayCharacterGroup;
class GameplayXPProgressHandler;
class VehicleDrive;
class VehicleHangout;

/// Asks for the banner of play, and takes it away.
void ShowGameplayBanner();
void HideGameplayBanner();

/// The root of the HUD. It shows the car group while the player drives and the on-foot group otherwise.
class GamePlayView final : public BaseView {
public:
    Ref<CommonGamePlayGroup> commonGamePlayGroup;
    Ref<GamePlayCarGroup> gamePlayCarItemGroup;
    Ref<GamePlayCharacterGroup> gamePlayCharacterItemGroup;
    /// Shown in career play only.
    Ref<GamePlayCareerGroup> gamePlayCareerGroup;
    Ref<GameplayXPProgressHandler> xpProgress;
    Ref<SceneObject> miniMap;
    /// Of the button that gets in and out: the first shows while driving, the second on foot.
    Ref<SceneObject> carInIcon, carOutIcon;
    std::map<GameMeterType, Ref<SceneObject>> meterTypes;

    /// Hides the HUD, and stops the car, until it is shown again.
    void Pause();
    bool IsGamePaused() const { return m_IsGamePaused; }

    void OnEnterOrExitFromCar();
    void ManageControlGroups(bool isCharacterControls);
    void ManageEnterExitIcons(bool isShown);
    void DisableAllControls();
    void OnDroneControlView();

    /// Empty until the player's character exists.
    Ref<VehicleDrive> GetVehicleDrive() const { return m_VehicleDrive; }
    Ref<VehicleHangout> GetVehicleHangOut() const { return m_VehicleHangOut; }
    bool IsDriving() const;
    bool IsPassenger() const;

protected:
    /// Showing the HUD again also ends the pause.
    void OnViewShown() override;
    void OnViewCreate() override;

private:
    void OnEnable() override;
    void SetAbilityOfPlayer();
    void ApplyGamePlaySettings();
    void OnCutSequenceMessage(const std::string& message);
    void ShowGroupFor(bool isDriving);
    void Resume();

    Ref<VehicleDrive> m_VehicleDrive;
    Ref<VehicleHangout> m_VehicleHangOut;
    bool m_IsGamePaused = false;
    bool m_ShowBannerAds = true;
    bool m_IsGamePlayViewShownOnce = false;
};

}  // namespace NORV::Velkor
