/*
 * Pulses the hidden cards in turn until one is picked, then claims the reward and presents the car
 * that the answer names. A car that is not yet selected is requested first, and its showcase waits
 * for the spawn. A refused claim shows the message and returns to the home view.
 */
#include "ui/screens/garage/choose_car_view.h"

#include "car/garage/data/car_data_assets.h"
#include "platform/scene/time.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

constexpr float PulseAlpha = 0.35f;

}  // namespace

Routine ChooseCarView::AnimateIdle() {
    for (const Ref<CanvasGroup>& group : revealCanvasGroups) group->SetAlpha(0);
    // The index moves on before the glow comes up, so four cards light in the order 1, 2, 3, 0.
    // The list must not be empty, as its size is the divisor.
    for (size_t current = 0;;) {
        co_await Seconds(delay);
        // Started as a routine of its own, so one card fades out while the next fades in.
        StartRoutine(DoFade(revealCanvasGroups[current], 0));
        current = (current + 1) % revealCanvasGroups.size();
        StartRoutine(DoFade(revealCanvasGroups[current], PulseAlpha));
        revealCanvasGroups[current]->Object().SetAsLastSibling();
    }
}

Routine ChooseCarView::DoFade(Ref<CanvasGroup> canvas, float toAlpha) {
    const float from = canvas->Alpha();
    for (float progress = 0; progress < 1;) {
        co_await NextFrame();
        // With a duration of 0.5, a frame of 0.05 seconds adds 0.1; the clamp below keeps the last
        // frame from overshooting.
        progress += Time::Delta() / duration;
        canvas->SetAlpha(Lerp(from, toAlpha, revealEaseCurve.Evaluate(Clamp01(progress))));
    }
}

void ChooseCarView::OnTabSelected() {
    for (const Ref<SceneObject>& item : selectedRevealItems) item->SetActive(true);
    buttonTween->PlayTweenIn();
    // The fades have to stop before the glows are cleared, or they would go on writing their own
    // alpha.
    StopAllRoutines();
    for (const Ref<CanvasGroup>& group : revealCanvasGroups) group->SetAlpha(0);
}

void ChooseCarView::OnConfirmClick() {
    Asset(Events::Processing)->Raise(true);
    // The request carries the reward action, or null without data, but not which card was picked.
    Asset<CareerOnBoardingEventCollection>()->onCareerOnBoardingActionClaimed.Raise(
        {.actionReward = ViewData() ? ViewData()->onBoardingRewardAction : nullptr,
         .responseAction = {this, &ChooseCarView::OnClaimed}});
}

void ChooseCarView::OnClaimed(bool isSuccess, const std::string& carIdOrErrorMessage) {
    Asset(Events::Processing)->Raise(false);
    if (!isSuccess) {
        GlobalUI()->ShowToastMessageView(carIdOrErrorMessage, MessageType::Error);
        ContextUIManager()->ShowView<HomeView>();
        return Hide(false, false);
    }
    const std::string& carId = carIdOrErrorMessage;
    m_RandomCarConfig = Asset<CarContainer>()->GetCar(carId);
    if (!m_RandomCarConfig) return Log::Error("Car Id not found in Car Container. Car Id: {}", carId);
    if (carId == Asset(CarPreferences::SelectedCarId)->Value()) return ShowShowcase();

    // Listening starts before the request, so a spawn that completes during it is not missed.
    Asset(Events::GarageCarSpawnComplete)->AddListener(this, &ChooseCarView::OnCarSpawnComplete);
    Asset(Events::CarSelectionRequest)->Raise(carId);
}

void ChooseCarView::OnCarSpawnComplete() {
    // Listens for one spawn only, so later cars do not open the showcase again.
    Asset(Events::GarageCarSpawnComplete)->RemoveListener(this, &ChooseCarView::OnCarSpawnComplete);
    ShowShowcase();
}

void ChooseCarView::ShowShowcase() {
    // The callback holds the manager instead of this view, which hides below and is set to be
    // destroyed on hiding, well before the showcase closes.
    const Ref<UIManager> garage = ContextUIManager();
    garage->ShowView<CarShowcaseView>({}, {garage, [garage] { garage->ShowView<HomeView>(); }},
                                      CarShowcaseViewData{.carConfiguration = m_RandomCarConfig});
    Hide(false, false);
}

}  // namespace NORV::Velkor
