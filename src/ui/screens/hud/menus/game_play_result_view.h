#pragma once

#include "ui/framework/views/velkor_base_view.h"

namespace NORV {
class Button;
class DateTime;
class Image;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

/// Closes a period of play. It only reads: the coins are credited by the mission claim, back in the garage.
class GamePlayResultView final : public VelkorBaseView {
public:
    Ref<Text> currentLevel, xp, gainedGameXp;
    Ref<Image> xpSlider;
    Ref<Text> numberOfDriftPoints, yourGamePlayTime;
    Ref<Text> coinCredits, coinDoubleCredits, rewardMultiplier, totalRewards;
    Ref<Button> getNowButton;

    Ref<SceneObject> falconObjectParent, falconImageTween;
    Ref<Text> timerText;
    Ref<Image> falconProgressSlider;

    void OnBackToGarage();
    void OnGetRewardButton();

protected:
    void OnViewShown() override;
    /// Shows the falcon's celebration when this play's drift points reach the event's target.
    void OnViewShowOver() override;

private:
    void ShowLevel();
    void ShowPlayFigures();
    void ShowRewardDetails();
    void ManageFalcon();
    Routine UpdateTimer(DateTime end);
    Routine GiveAdsReward();

    RoutineHandle m_Countdown;
    int m_DoubleGainedCoin = 0;
};

}  // namespace NORV::Velkor
