/*
 * Adds sound, motion, analytics and click effects to pointer input. A press on the camera area is
 * judged on release as a tap or a drag, and the click handler acts on that verdict. Events carry
 * the results to the rest of the game, so these components do not call its systems for camera or
 * car directly.
 */
#include "ui/framework/widgets/button_emitters.h"

#include "camera_character/data/camera_data.h"
#include "car/car_properties.h"
#include "core/data/game_state.h"
#include "platform/audio/audio.h"
#include "platform/canvas/canvas_particles.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "services/data/analytics_log_event.h"
#include "ui/data/ui_events.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/views/base_view.h"

namespace NORV::Velkor {

void GenericTweenAnimationUtility::PlayButtonPressAnimation(SceneObject& target, Tween& slot, float targetScale) {
    constexpr float DipSeconds = 0.075f;
    slot.Kill();
    // A press during a running dip would otherwise start from a half-shrunk scale and return to
    // that. The two yoyo loops go down and back, 0.15 seconds in all.
    target.SetLocalScale(Vector3(1));
    slot = Tweens::Scale(&target, targetScale, DipSeconds).SetLoops(2, LoopType::Yoyo).SetEase(Ease::OutSine);
}

void ButtonAnalyticsEventEmitter::LogButtonEvent() const {
    // Without a view there is no screen name to report.
    if (!parentView) return;
    Asset<AnalyticsLogEvent>()->Log("button_tap",
                                    {{"button_name", Object().Name()}, {"screen_name", parentView->GetType().Name()}});
}

void ButtonFxEmitter::OnEnable() {
    // A press plays the preset's out tween, so the button is put back in its in state whenever it
    // is enabled.
    if (buttonTween) buttonTween->SetStateIn();
}

void ButtonFxEmitter::OnPointerDown(const PointerEvent&) {
    if (!buttonUiAudioEvent.empty()) Audio::PlayOneShot(buttonUiAudioEvent);
    if (buttonTween) buttonTween->PlayTweenOut();
    if (!playButtonClickTween) return;
    GenericTweenAnimationUtility::PlayButtonPressAnimation(animationTargetRect ? *animationTargetRect : Object(),
                                                           m_Tween, targetTweenScale);
}

void CameraTouchToggleHelper::OnPointerDown(const PointerEvent&) {
    Asset(Events::CameraTouchToggle)->Raise(true);
    m_PointerDownTime = Time::Now();
    m_IsValidTap = true;
}

void CameraTouchToggleHelper::OnPointerUp(const PointerEvent& event) {
    Asset(Events::CameraTouchToggle)->Raise(false);
    // A tap must be both short and nearly still; a quick swipe fails on distance and a long hold
    // on time.
    m_IsValidTap =
        Time::Now() - m_PointerDownTime <= maxTapTime && Distance(event.position, event.pressPosition) <= maxMovement;
    if (!m_IsValidTap) Asset(Events::CheckForCarDrag)->Raise();
}

void CameraTouchToggleHelper::OnPointerClick(const PointerEvent& event) {
    constexpr float Reach = 30;
    // Relies on OnPointerUp having run for this press, since OnPointerDown sets the flag to true
    // beforehand.
    if (!m_IsValidTap) return Log::Info("Ignored click: was a drag or long press.");
    const Ref<Camera> camera = Camera::Main();
    if (!shouldCheckForTap || !camera) return;

    const Ray ray = camera->ScreenPointToRay(event.position);
    const auto hit = Physics::Raycast(ray.origin, ray.direction, Reach);
    if (!hit) return;
    Log::Info("Tapped on: {}", hit->collider->Object().Name());
    // Searches upwards from the collider, which may sit on a part below the object with the car's
    // properties. A car under another control is ignored.
    const Ref<CarProperties> car = hit->collider->GetComponentInParent<CarProperties>();
    if (car && car->Settings().carControl == CarControl::Mine) Asset(Events::ClickOnCar)->Raise();
}

void UiClickFX::OnCreate() {
    m_ClickAction.performed.Add(this, &UiClickFX::OnClick);
}

void UiClickFX::OnClick() {
    constexpr int SparkCount = 5;
    // No sparks appear during gameplay.
    if (Asset<GameStateScriptableData>()->Value().gameState == GameState::Gameplay) return;
    const Vector2 position = ReadControl("<Pointer>/position");
    // Clicks on the interface are left out, as is a position of exactly zero.
    if (position == Vector2(0) || Pointers::IsOverInterface(position)) return;
    const Vector2 point = RectTransform::Of(Object()).ScreenToLocal(position);
    // `clickParticleSystems` must hold at least two systems: the first emits five particles at the
    // point, the second a single one.
    clickParticleSystems[0]->Emit(SparkCount, point);
    clickParticleSystems[1]->Emit(1, point);
}

}  // namespace NORV::Velkor
