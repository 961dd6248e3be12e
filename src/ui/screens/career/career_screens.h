#pragma once

#include "core/data/scriptable_timer.h"
#include "gameplay/career/data/career_data.h"
#include "platform/canvas/controls.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/screens/career/career_views.h"
#include "ui/screens/career/rank_ladder.h"

namespace NORV::Velkor {

class CareerMissionHandler;
class TabGroupHandler;

/// Drifter or police. A player without a career cannot leave it without one.
class CareerSelectionView final : public VelkorBaseView {
public:
    Ref<UITweenPreset> drifterSelectTween, policeSelectTween;

    void OnDrifterCareer() { Pick(CareerType::Drifter, *drifterSelectTween); }
    void OnPoliceCareer() { Pick(CareerType::Police, *policeSelectTween); }
    void OnBack();

private:
    void OnEnable() override;
    void Pick(CareerType career, UITweenPreset& selectTween);

    Asset<CareerData> m_CareerData;
};

/// Presents a career, and lets the player take it up.
class CareerDisplayView final : public VelkorDataView<CareerDisplayViewData> {
public:
    Ref<CareerDisplayHandler> careerDisplayHandler;
    Ref<Text> titleText, titleDescription;
    Ref<Image> iconImage;
    Ref<SceneObject> selectCareer;

    void OnSelectButton();
    void OnBack();

protected:
    void OnDataShown(const CareerDisplayViewData& data) override;

private:
    void OnCareerChanged(bool isSuccess, const std::string& message);

    Asset<CareerData> m_CareerData;
    CareerType m_CareerType = CareerType::None;
};

/// Where the player stands on their career's ladder, the missions that earn its experience, and, for the player's own
/// career, the promotion: asked for once the experience is there, then waited for or shortened for currency.
class CareerProgressView final : public VelkorDataView<CareerProgressViewData> {
public:
    static constexpr int MissionsTab = 0;
    static constexpr int RanksTab = 1;

    Ref<CareerProgressHandler> careerProgressHandler;
    Ref<CareerMissionHandler> careerMissionHandler;
    Ref<Text> viewTitleText, titleText;
    Ref<Image> iconImage;
    Ref<SceneObject> switchButton;
    Ref<SceneObject> promotionButton, reduceTimerButton, promotionDetailParent;
    Ref<Text> timerText, resetMissionTimerText, payAmountToReduceTimeText, amountTextOfReduceTimeButton;
    Ref<Image> currencyIconInReduceTimeButton;
    /// Behind the rank ladder, for drifters only.
    Ref<Image> drifterCareerRankBG;
    /// Takes the share of the wait that a payment removes.
    std::string reduceTimeText = "Reduce Time Offer";
    Ref<TabGroupHandler> tabGroupHandler;
    std::vector<Ref<Button>> tabButtons;
    /// By tab index; each page's tween ends in `OnTabAnimationComplete`.
    std::vector<Ref<SceneObject>> tabPages;
    std::vector<Ref<UITweenPreset>> tabTweens;

    void ShowCareerSelectionView();
    void OnBack();
    void OnRequestForPromotion();
    void ReduceTimer();
    void OnTabChange(int index);
    void OnTabAnimationComplete();

    /// The experience of the player's own career reaches the next rank's requirement. False at the top rank.
    bool HasEnoughXPForPromotion() const;
    /// The price of a cut of the time that `timer` has left.
    double GetAmount(const ScriptableTimer& timer) const;

protected:
    void OnDataShown(const CareerProgressViewData& data) override;
    void OnViewCreate() override;
    void OnViewHidden() override;

private:
    void ManagePromotionElements();
    void OnCareerRankUp(int currentLevelOfPlayer, bool isRankUp);
    Routine StartPromotionTimer();
    Routine CountDownToDayEnd(DateTime expiry);

    Asset<CareerData> m_CareerData;
    Asset<ScriptableTimerManager> m_Timers;
    CareerType m_CareerType = CareerType::None;
    std::string m_CurrentCurrencyId;
    float m_CurrentReduceTimeInPercentage = 0;
    float m_CurrentRatePerMinute = 0;
    double m_CurrentAmountToReduceTime = 0;
    RoutineHandle m_PromotionCountdown, m_DayCountdown;
};

/// The frame in which the career tutorial shows the screens of its steps.
class CareerOnBoardingView final : public VelkorDataView<CareerOnBoardingViewData> {
public:
    /// By the step's exact class.
    OrderedMap<TypeId, Ref<VelkorBaseView>> tutorialStepViews;

protected:
    void OnDataShown(const CareerOnBoardingViewData& data) override;
    void OnViewCreate() override;

private:
    void CompletedTutorialStep(TutorialStep& step);
    void AllTutorialCompleted() { Hide(false, false); }
};

/// The promotion's wait as the career screen shows it: " 02 <size=70%>H</size> : 05 <size=70%>M</size> : 09 ...".
std::string FormatPromotionWait(TimeSpan left);

}  // namespace NORV::Velkor
