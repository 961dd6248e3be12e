#pragma once

#include "social/data/party_service.h"
#include "ui/framework/kit/kit.h"
#include "ui/framework/views/velkor_base_view.h"

namespace NORV::Velkor {

class BaseProfileModel;
class HomePanel;
struct UpdatePlayerNameResponseArgs;

/// The screen that the player sees in the garage between everything else.
class HomeView final : public VelkorBaseView {
public:
    Ref<Text> playerName, currentLevel, xp;
    Ref<Image> xpSlider;
    Ref<BaseProfileModel> playerProfileModel;
    Ref<Button> playButton;
    /// Made way for the party stage, whose layer brings its own way back.
    Ref<SceneObject> garageButtons;
    /// Only for the live-operations team.
    Ref<SceneObject> banListButton;
    std::vector<Ref<HomePanel>> panels;

    /// The first press opens the party stage, and the second leads into play.
    void OnStartButton();
    void OnCareerClick();
    void OnRentClick();
    void OnSelectCar();
    void OnUpgradeCar();
    void OnStore();
    void OnSpinWheel();
    /// The outfits of the player's career; a player without one chooses a career first.
    void OnWardrobe();
    void OnSeasonPass();
    void OnMysteryBoxClick();
    void OnFalconClick();
    void OnEngineUpgrade();
    void OnFriends();
    void OnMissionsClick();
    void OnDailyLoginClick();
    void OnBanList();
    void OnReceivedGifts();
    void OnCareerPathClick();
    void OnLeaderboardClick();
    void OnProfile();

protected:
    void OnViewShown() override;
    void OnViewHidden() override;
    void OnViewShowOver() override;
    void OnViewCreate() override;

private:
    void OnUpdatePlayerXp(int updatedXp);
    void UpdatePlayerName(const UpdatePlayerNameResponseArgs& result);
    void JoinMiniChannel();
    void SetStartButtonState(bool isInParty);
    void SetPlayButton();
    void PartyUpdateAction();
    PartyService& Party() const { return m_PartyServiceData->Service(); }

    Asset<PartyServiceData> m_PartyServiceData;
    /// The party stage. It outlasts hiding.
    bool m_IsInParty = false;
};

/// 0 when there is no whole.
float ShareOf(int part, int whole);
/// Fills the bar, and writes "350 / 1200".
void ShowProgress(Image& bar, Text& label, int reached, int target);

}  // namespace NORV::Velkor
