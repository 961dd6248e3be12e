/*
 * Draws each node of the onboarding path from its step's completed and claimed flags, and carries
 * a claim from the button press to its end. A press either opens the career selection or raises
 * the claim event and waits for OnClaimed, which leads to an error toast, a plain redraw or the
 * showcase of the car received. ManageStateOfItem is where a step becomes visuals, so enabling,
 * step changes and a successful claim all come back to it. The info popup remembers its item's
 * position, because its arrow is placed only once the entrance tween has finished.
 */
#include "ui/screens/progression/career_path.h"

#include "car/garage/data/car_data_assets.h"
#include "car/garage/data/car_events.h"
#include "core/base/localization_util.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/tutorial/steps/career_steps.h"
#include "platform/canvas/rect_transform.h"
#include "platform/tween/transform_tweens.h"
#include "ui/framework/views/ui_manager.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/career/career_views.h"
#include "ui/screens/home/home_views.h"
#include "ui/screens/tutorial/tutorial_views.h"
#include "ui/shell/global_ui_manager.h"
#include "ui/shell/main_ui_manager.h"

namespace NORV::Velkor {
namespace {

// Multiplied into the graphics of a step that is not claimable; alpha stays at 1, so they darken
// without turning see-through.
constexpr Color Dimmed{0.5f, 0.5f, 0.5f, 1};

const std::vector<CareerOnBoardingStep>& Steps() {
    return Asset<CareerOnBoardingRewardScriptableData>()->Value().gameOnBoardingConfig.onBoardingActions;
}

/// While the tutorial waits for the first car, the garage goes back to it rather than to the home screen. Whether
/// the claim went through or not: the tutorial must not wait for a car that is not coming.
bool HandBackToTheTutorial() {
    if (!IsTutorialStepActive<WaitForClaimingRandomCarStep>()) return false;
    Asset<TutorialEvents>()->ChooseYourCar();
    return true;
}

/// Across the screen, in its pixels, keeping its height.
void MoveAcrossTo(SceneObject& object, float screenX) {
    RectTransform& rectangle = RectTransform::Of(object);
    rectangle.SetWorldPosition({screenX, rectangle.WorldPosition().y});
}

}  // namespace

void CareerPopupInfo::OnCreate() {
    // The end of the exit tween deactivates the popup and the end of the entrance tween places the
    // arrow, so OnBack and InitializeItem need only start a tween.
    uiTweenPreset->outTween.onCompleteEvent.Add(this, &CareerPopupInfo::OutTweenComplete);
    uiTweenPreset->inTween.onCompleteEvent.Add(this, &CareerPopupInfo::SetupArrowPosition);
}

void CareerPopupInfo::InitializeItem(float itemPositionX, float itemHeight,
                                     const CareerOnBoardingRewardAction& onBoardingAction) {
    // Kept because SetupArrowPosition runs later, from the tween's end, when the argument is gone.
    m_ItemPosition = itemPositionX;
    m_ItemHeight = itemHeight;
    MoveAcrossTo(*popupRect, itemPositionX);
    titleText->SetText(Localize::GetLocalize(onBoardingAction.titleLocalize));
    descriptionText->SetText(Localize::GetLocalize(onBoardingAction.descriptionLocalize));
    SetUpHeight();
    uiTweenPreset->PlayTweenIn();
}

void CareerPopupInfo::SetUpHeight() {
    // Only the content is held within the clamp points; the popup's rectangle and the arrow follow
    // the item itself. With clamp points at 200 and 900 and an item at 950, the content stops at
    // 900 and the arrow still goes to 950.
    MoveAcrossTo(*content, GetProfileContentPosition(m_ItemPosition));
}

float CareerPopupInfo::GetProfileContentPosition(float itemPositionX) const {
    // The two change sides in Arabic.
    const float a = RectTransform::Of(*clampPointBottom).WorldPosition().x;
    const float b = RectTransform::Of(*clampPointTop).WorldPosition().x;
    // std::clamp requires its lower bound not to exceed the upper, hence the sorting of the two
    // positions.
    return std::clamp(itemPositionX, std::min(a, b), std::max(a, b));
}

void CareerPopupInfo::SetupArrowPosition() {
    MoveAcrossTo(*arrow, m_ItemPosition);
    arrow->SetActive(true);
}

void CareerPopupInfo::OnBack() {
    uiTweenPreset->PlayTweenOut();
}

void CareerProgressPath::OnDisable() {
    Asset<CareerOnBoardingRewardScriptableData>()->onStepsChanged.RemoveAll(this);
}

void CareerProgressPath::OnEnable() {
    // While the reward picture is tweening a claim is under way, and a redraw would enable the
    // button again. StopClaiming redraws once the answer is in, so the skipped change is not lost.
    Asset<CareerOnBoardingRewardScriptableData>()->onStepsChanged.Add(this, [this] {
        if (onBoardingAction && !Tweens::IsTweening(rewardImage->ObjectRef())) ManageStateOfItem(onBoardingAction);
    });
    // Steps are matched by their dynamic class, and the node then holds the very pointer stored in
    // the list. ManageStateOfItem relies on that, since it looks the step up by pointer. Without a
    // match the node keeps the step it had.
    for (const CareerOnBoardingStep& step : Steps()) {
        if (onBoardingAction && TypeId::OfObject(*step) == TypeId::OfObject(*onBoardingAction)) {
            onBoardingAction = step;
            break;
        }
    }
    if (!onBoardingAction) return;
    stepTitle->SetText(Localize::GetLocalize(onBoardingAction->titleLocalize));
    // The picture is requested once and kept over later enables. The step icon stays until the
    // sprite arrives, and for good when the step has no rewards.
    if (!onBoardingAction->rewards.empty() && !m_RewardPicture) {
        m_RewardPicture =
            m_Inventory->GetInventoryInformation(onBoardingAction->rewards.front().Id, ImageType::Thumbnail);
        m_RewardPicture->GetInventoryImage({this, [this](SpritePtr sprite) {
                                                rewardImage->SetSprite(sprite);
                                                rewardImage->Object().SetActive(true);
                                                stepIcon->Object().SetActive(false);
                                            }});
    }
    ManageStateOfItem(onBoardingAction);
}

void CareerProgressPath::ManageStateOfItem(const CareerOnBoardingStep& rewardAction) {
    const auto& steps = Steps();
    // A step missing from the list, like the last one, has no next step; `next` is then the step
    // itself, so the bar below follows the node's own completion.
    const auto found = std::ranges::find(steps, rewardAction);
    const size_t position = found == steps.end() ? 0 : static_cast<size_t>(found - steps.begin());
    const bool hasNext = found != steps.end() && position + 1 < steps.size();
    const CareerOnBoardingRewardAction* next = hasNext ? steps[position + 1].get() : rewardAction.get();
    claimedProgress->Object().SetActive(next->isCompleted);
    // The bar plays its fill only while the next step is completed and unclaimed. Once that step
    // is claimed, or when this node is the last and completed, the bar is put straight into its
    // final state.
    if (hasNext && next->isCompleted && !next->isClaimed) {
        claimedProgress->SetStateOut();
        claimedProgress->PlayTweenIn();
    } else if (next->isCompleted) {
        claimedProgress->SetStateIn();
    }

    // A step is in one of three looks: claimable shows in full colour, not yet completed is
    // dimmed, and claimed is dimmed and grey as well.
    const bool isClaimable = rewardAction->isCompleted && !rewardAction->isClaimed;
    const bool isClaimed = rewardAction->isClaimed;
    // The stand keeps its own colour, dimmed with the reward while the step is not ready.
    podiumImage->SetGreyscale(isClaimed);
    for (Graphic* graphic : {static_cast<Graphic*>(&*rewardImage), &*stepIcon}) {
        graphic->SetColor(isClaimable ? Colors::White : Dimmed);
        graphic->SetGreyscale(isClaimed);
    }
    // The career choice is open until a career is chosen, and its button leads to the choice.
    const bool isChoice =
        dynamic_cast<const SecondCareerOnBoardingAction*>(rewardAction.get()) && !rewardAction->isCompleted;
    claimButton->Object().SetActive(isClaimable || isChoice);
    // Undoes the lock that OnRewardButtonClicked sets while a claim is waiting for its answer.
    claimButton->SetInteractable(true);
    if (claimButton->label) claimButton->label->SetText(Localized(isChoice ? "Path Choose" : "Claim"));
    claimedReward->SetActive(isClaimable || isClaimed);
    claimedBG->SetActive(isClaimable);
}

void CareerProgressPath::OnRewardButtonClicked() {
    // The same test as `isChoice` in ManageStateOfItem, so the button does what its label says.
    // Once the career is chosen the step is completed, and a press claims it like any other.
    if (dynamic_cast<const SecondCareerOnBoardingAction*>(onBoardingAction.get()) && !onBoardingAction->isCompleted) {
        // The career is chosen on its own screen; the step completes with the choice.
        MainUI()->ShowView<CareerSelectionView>();
        Asset<CareerData>()->onPlayerCareerInitialized.Add(this, &CareerProgressPath::OnPlayerCareerInitialized);
        if (const auto view = GetComponentInParent<ProgressPathView>()) view->Hide(false, false);
        return;
    }
    rewardImage->Object().SetLocalScale(Vector3(1));
    // The picture rises by 50 over 0.35, and the punch is delayed by the same 0.35 so that it
    // starts when the rise ends. It repeats for as long as the claim is pending; StopClaiming
    // kills it.
    Tweens::LocalMove(rewardImage->ObjectRef(), rewardImage->Object().LocalPosition() + Vector3(0, 50, 0), 0.35f)
        .SetEase(Ease::OutCubic);
    Tweens::Punch(
        rewardImage->ObjectRef(), [image = rewardImage] { return image->Object().LocalEulerAngles(); },
        [image = rewardImage](const Vector3& angles) { image->Object().SetLocalEulerAngles(angles); }, {15, 0, 10},
        0.8f, 8, 0.8f)
        .SetDelay(0.35f)
        .SetEase(Ease::OutQuad)
        .SetLoops(-1);
    // Keeps a second press from raising the claim again before OnClaimed is called.
    claimButton->SetInteractable(false);
    Asset<CareerOnBoardingEventCollection>()->onCareerOnBoardingActionClaimed.Raise(
        {.actionReward = onBoardingAction, .responseAction = {this, &CareerProgressPath::OnClaimed}});
}

// Ends the waiting animation of a claim. The tweens must be killed before the rotation is reset,
// or the punch would turn the picture again.
void CareerProgressPath::StopClaiming() {
    Tweens::KillAll(rewardImage->ObjectRef());
    rewardImage->Object().SetLocalEulerAngles(Vector3(0));
    ManageStateOfItem(onBoardingAction);
}

// The string's meaning depends on the outcome: on failure it is the message to show, on success
// the id of the car received, or empty when there is none.
void CareerProgressPath::OnClaimed(bool isSuccess, const std::string& carIdOrMessage) {
    if (!isSuccess) {
        GlobalUI()->ShowToastMessageView(carIdOrMessage, MessageType::Error);
        if (const auto view = GetComponentInParent<ProgressPathView>()) view->Hide(false, false);
        MainUI()->ShowView<HomeView>();
        HandBackToTheTutorial();
        return;
    }
    // A step whose reward holds no car is done here.
    if (carIdOrMessage.empty()) {
        StopClaiming();
        HandBackToTheTutorial();
        return;
    }
    m_RandomCarConfig = Asset<CarContainer>()->GetCar(carIdOrMessage);
    if (!m_RandomCarConfig) return Log::Error("Car Id not found in Car Container. Car Id: {}", carIdOrMessage);
    StopClaiming();
    const Asset<StringPreferenceData> selected{CarPreferences::SelectedCarId};
    // A car that is already selected needs no selection request, so there is no spawn to wait for
    // and the showcase opens at once.
    if (selected->Value() == carIdOrMessage) return ShowShowcase();
    m_ListenerRegistered = true;
    Log::Info("Adding Listener for car spawn complete event.");
    // The listener goes on before the request is raised, so a spawn that completes during the
    // raise is not missed.
    Asset(Events::GarageCarSpawnComplete)->AddListener(this, &CareerProgressPath::OnCarSpawnComplete);
    Asset(Events::CarSelectionRequest)->Raise(carIdOrMessage);
}

void CareerProgressPath::OnCarSpawnComplete() {
    Log::Info("Car Spawn Complete Event Received in Choose Car View.");
    m_ListenerRegistered = false;
    // Listens for one spawn only; otherwise each later car change in the garage would open the
    // showcase again.
    Asset(Events::GarageCarSpawnComplete)->RemoveListener(this, &CareerProgressPath::OnCarSpawnComplete);
    ShowShowcase();
}

void CareerProgressPath::ShowShowcase() {
    const Ref<UIManager> garage = MainUI();
    garage->ShowView<CarShowcaseView>({}, {this, &CareerProgressPath::OnShowcaseClosed},
                                      CarShowcaseViewData{.carConfiguration = m_RandomCarConfig});
    if (const auto view = GetComponentInParent<ProgressPathView>()) view->Hide(false, false);
}

void CareerProgressPath::OnShowcaseClosed() {
    // The tutorial takes precedence: the home screen opens only when no step is waiting for the
    // first car.
    if (!HandBackToTheTutorial()) MainUI()->ShowView<HomeView>();
}

void CareerProgressPath::OnPlayerCareerInitialized(CareerType) {
    Asset<CareerData>()->onPlayerCareerInitialized.RemoveAll(this);
}

void CareerProgressPath::SetInfoPopup() {
    // The popup needs a step to read its texts from. It is activated before InitializeItem starts
    // its entrance tween, as the last exit tween left it inactive.
    if (!careerPopupInfo || !onBoardingAction) return;
    careerPopupInfo->Object().SetActive(true);
    careerPopupInfo->InitializeItem(RectTransform::Of(*infoButton).WorldRect().Center().x, 0, *onBoardingAction);
}

void ProgressPathView::OnBack() {
    Hide(false, false);
    ContextUIManager()->ShowView<HomeView>();
}

}  // namespace NORV::Velkor
