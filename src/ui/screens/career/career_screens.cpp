#include "ui/screens/career/career_screens.h"

#include "core/data/audio_events.h"
#include "gameplay/tutorial/data/tutorial.h"
#include "platform/localization/localization.h"
#include "platform/scene/catalogue.h"
#include "ui/framework/themes/career_theme_handler.h"
#include "ui/screens/home/home_views.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

/// What the display and the progress screen have in common.
void PresentCareer(CareerType career, const VelkorBaseView& view, Image& icon, Text& rankingTitle) {
    for (const Ref<CareerThemeHandler>& theme : view.careerThemeHandlers) theme->Init(career);
    if (career == CareerType::None) return;
    icon.SetSprite(Catalogue::Load<Sprite>(Asset<CareerData>()->Value().careerIcons[career]));
    rankingTitle.SetText(Localized(career == CareerType::Police ? "Police Ranking" : "Drifter Ranking"));
}

}  // namespace

const char* CareerProgressKey(CareerType career) {
    if (career == CareerType::None) return "Career Progress";
    return career == CareerType::Police ? "Police Career Progress" : "Drifter Career Progress";
}

void CareerSelectionView::OnEnable() {
    drifterSelectTween->SetStateOut();
    policeSelectTween->SetStateOut();
}

void CareerSelectionView::Pick(CareerType career, UITweenPreset& selectTween) {
    if (m_CareerData->GetActiveCareerType() == career) {
        ContextUIManager()->ShowView<CareerProgressView>(CareerProgressViewData{.careerType = career});
    } else {
        ContextUIManager()->ShowView<CareerDisplayView>(CareerDisplayViewData{.careerType = career});
    }
    selectTween.PlayTweenIn();
    Hide(false, false);
}

void CareerSelectionView::OnBack() {
    if (m_CareerData->GetActiveCareerType() == CareerType::None) {
        return GlobalUI()->ShowToastMessageView("Select Career Message", MessageType::Error);
    }
    Hide(false, false);
    ContextUIManager()->ShowView<HomeView>();
}

void CareerDisplayView::Show(const CareerDisplayViewData& data) {
    VelkorDataView::Show(data);
    m_CareerType = data.careerType;
    PresentCareer(m_CareerType, *this, *iconImage, *titleText);
    titleDescription->SetText(
        Localized(m_CareerType == CareerType::Drifter ? "Drifter Career Description" : "Police career Description"));
    selectCareer->SetActive(m_CareerType != m_CareerData->GetActiveCareerType());
    careerDisplayHandler->InitData(m_CareerType);
}

void CareerDisplayView::OnSelectButton() {
    Asset(Events::Processing)->Raise(true);
    if (!m_CareerData->onCareerSelection) return OnCareerChanged(false, "Failed");
    m_CareerData->onCareerSelection.Invoke(m_CareerType, {this, &CareerDisplayView::OnCareerChanged});
}

void CareerDisplayView::OnCareerChanged(bool isSuccess, const std::string& message) {
    Asset(Events::Processing)->Raise(false);
    Log::Info("{0} Career Selected {1}", m_CareerType, isSuccess);
    if (!isSuccess) return GlobalUI()->ShowToastMessageView(message, MessageType::Error);
    ContextUIManager()->ShowView<HomeView>();
    Hide(false, false);
}

void CareerDisplayView::OnBack() {
    Hide(false, false);
    ContextUIManager()->ShowView<CareerSelectionView>();
}

void CareerProgressView::OnCreate() {
    VelkorDataView::OnCreate();
    m_CareerData->onCareerRankChange.Add(this, [this](int rank, bool) {
        if (IsOpen()) careerProgressHandler->ReInitItemsAfterPromotion(rank);
    });
    m_CareerData->onCareerXpChange.Add(this, [this](int, bool) {
        if (IsOpen()) careerProgressHandler->OnCareerMissionClaimed();
    });
}

void CareerProgressView::Show(const CareerProgressViewData& data) {
    VelkorDataView::Show(data);
    Asset(Events::ChangeGameMusic)->Raise(GameMusicType::CareerProgress);
    viewTitleText->SetText(Localized(CareerProgressKey(data.careerType)));
    PresentCareer(data.careerType, *this, *iconImage, *titleText);
    careerProgressHandler->InitData(data.careerType);
    switchButton->SetActive(data.careerType != CareerType::None &&
                            data.careerType == m_CareerData->GetActiveCareerType());
}

void CareerProgressView::ShowCareerSelectionView() {
    Hide(false, false);
    ContextUIManager()->ShowView<CareerSelectionView>();
}

void CareerProgressView::OnBack() {
    if (m_CareerData->GetActiveCareerType() == CareerType::None) return ShowCareerSelectionView();
    Hide(false, false);
    ContextUIManager()->ShowView<HomeView>();
}

void CareerOnBoardingView::OnCreate() {
    VelkorDataView::OnCreate();
    const Asset<TutorialEvents> tutorial;
    tutorial->CompletedTutorialStep.Add(this, &CareerOnBoardingView::CompletedTutorialStep);
    tutorial->AllTutorialCompleted.Add(this, &CareerOnBoardingView::AllTutorialCompleted);
}

void CareerOnBoardingView::Show(const CareerOnBoardingViewData& data) {
    VelkorDataView::Show(data);
    if (!data.tutorialStep) return;
    if (const auto view = tutorialStepViews.ValueOr(data.tutorialStep->GetType(), {})) view->Show();
}

void CareerOnBoardingView::CompletedTutorialStep(TutorialStep& step) {
    const Ref<VelkorBaseView> view = tutorialStepViews.ValueOr(step.GetType(), {});
    if (view && view->Object().IsActive()) view->Hide(false, false);
}

}  // namespace NORV::Velkor
