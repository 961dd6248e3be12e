#pragma once

#include "gameplay/career/data/career_data.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/screens/career/career_views.h"
#include "ui/screens/career/rank_ladder.h"

namespace NORV::Velkor {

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

    using VelkorDataView::Show;
    void Show(const CareerDisplayViewData& data) override;
    void OnSelectButton();
    void OnBack();

private:
    void OnCareerChanged(bool isSuccess, const std::string& message);

    Asset<CareerData> m_CareerData;
    CareerType m_CareerType = CareerType::None;
};

/// Where the player stands on their career's ladder.
class CareerProgressView final : public VelkorDataView<CareerProgressViewData> {
public:
    Ref<CareerProgressHandler> careerProgressHandler;
    Ref<Text> viewTitleText, titleText;
    Ref<Image> iconImage;
    Ref<SceneObject> switchButton;

    using VelkorDataView::Show;
    void Show(const CareerProgressViewData& data) override;
    void ShowCareerSelectionView();
    void OnBack();

private:
    void OnCreate() override;

    Asset<CareerData> m_CareerData;
};

/// The frame in which the career tutorial shows the screens of its steps.
class CareerOnBoardingView final : public VelkorDataView<CareerOnBoardingViewData> {
public:
    /// By the step's exact class.
    OrderedMap<TypeId, Ref<VelkorBaseView>> tutorialStepViews;

    using VelkorDataView::Show;
    void Show(const CareerOnBoardingViewData& data) override;

private:
    void OnCreate() override;
    void CompletedTutorialStep(TutorialStep& step);
    void AllTutorialCompleted() { Hide(false, false); }
};

}  // namespace NORV::Velkor
