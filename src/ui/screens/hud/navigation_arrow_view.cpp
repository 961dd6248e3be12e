#include "ui/screens/hud/navigation_arrow_view.h"

#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/vehicle_drive.h"
#include "camera_character/data/character_events.h"
#include "car/car_properties.h"
#include "core/data/player_actor_data.h"
#include "gameplay/career/data/career_data.h"
#include "platform/base/text_format.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/text.h"
#include "platform/render/camera.h"
#include "platform/render/window.h"
#include "ui/framework/tweens/ui_tween_preset.h"

namespace NORV::Velkor {
namespace {

/// From the followed point to the arrow, in canvas units.
constexpr float NormalArrowOffset = 130;
constexpr float CarArrowOffset = 150;
/// These are metres.
constexpr float WaypointReachThreshold = 15;
constexpr float ArrowScaleDistance = 20;
constexpr float FadeDistance = 10;
constexpr float AimHeight = 10;
constexpr float MarkerHeight = 2;
/// A waypoint counts as passed once the player is this far round to its front.
constexpr float PassedAlignment = 0.1f;
constexpr float ArrowRotationSpeed = 5;
/// The arrow follows the player on the screen only until the camera has settled, so that it does not jitter.
constexpr int ScreenPositionUpdateFrames = 60;

}  // namespace

void NavigationArrowView::OnCreate() {
    const Asset<CareerData> career;
    career->updateNavigationArrow.Add(this, &NavigationArrowView::OnNavigationWaypointsUpdated);
    career->stopNavigationArrow.Add(this, &NavigationArrowView::OnNavigationStopped);
    Asset(Events::DriveStatusChanged)->AddListener(this, &NavigationArrowView::OnDriveStatusChanged);
}

void NavigationArrowView::OnDestroy() {
    if (m_TargetArrowTransform) m_TargetArrowTransform->Destroy();
}

void NavigationArrowView::OnNavigationWaypointsUpdated(Ref<SceneObject> player,
                                                       const std::vector<Ref<SceneObject>>& waypoints,
                                                       bool showTargetArrow) {
    if (waypoints.empty()) return Log::Error("No waypoints provided for navigation.");
    m_TargetTransforms = waypoints;
    m_CurrentTargetIndex = 0;
    if (!m_TargetArrowTransform) targetArrow(*(m_TargetArrowTransform = SceneObject::Create("NavigationTarget")));
    m_TargetArrowTransform->SetPosition(waypoints.back()->Position() + Axis::Up * MarkerHeight);
    m_TargetArrowTransform->SetActive(showTargetArrow);

    m_PlayerTransform = m_OriginalPlayerTransform = player;
    const Ref<CharacterLocomotion> character = Asset<PlayerActorData>()->Value().gameplayCharacter;
    OnDriveStatusChanged(character && character->IsAbilityActive<VehicleDrive>());
    arrowMainTween->PlayTweenIn();
}

void NavigationArrowView::OnDriveStatusChanged(bool isEnteringVehicle) {
    if (!m_PlayerTransform) return;
    const Ref<CarProperties> car = Asset<PlayerActorData>()->Value().gameplayCar;
    m_PlayerTransform = isEnteringVehicle && car ? car->ObjectRef() : m_OriginalPlayerTransform;
    directionParentRectTransform->SetAnchoredPosition({0, isEnteringVehicle ? CarArrowOffset : NormalArrowOffset});
    m_FramesToSample = ScreenPositionUpdateFrames;
}

void NavigationArrowView::OnNavigationStopped() {
    m_PlayerTransform = nullptr;
    arrowMainTween->PlayTweenOut();
    if (m_TargetArrowTransform) m_TargetArrowTransform->SetActive(false);
}

void NavigationArrowView::OnFrame() {
    if (!m_PlayerTransform) return;
    const Ref<Camera> camera = Camera::Main();
    if (!camera || !m_TargetTransforms.back() || !m_TargetTransforms[m_CurrentTargetIndex]) return;

    const Vector3 position = m_PlayerTransform->Position();
    if (m_FramesToSample > 0) {
        --m_FramesToSample;
        arrowRectTransform->SetWorldPosition(camera->WorldToScreenPoint(position));
    }
    const float distance = Distance(position, m_TargetTransforms.back()->Position());
    distanceText->SetText(FormatText("{0} m", RoundToInt(distance)));
    PointAtWaypoint(*camera, position);
    AdvanceWaypoint(position);
    arrowCanvasGroup->SetAlpha(Lerp(0.5f, 1, distance / FadeDistance));
    Pulse(distance < ArrowScaleDistance);
}

void NavigationArrowView::AdvanceWaypoint(Vector3 position) {
    if (m_CurrentTargetIndex + 1 >= m_TargetTransforms.size()) return;
    const SceneObject& waypoint = *m_TargetTransforms[m_CurrentTargetIndex];
    const Vector3 beyond = position - waypoint.Position();
    if (Length(beyond) < WaypointReachThreshold || Dot(Normalized(beyond), waypoint.Forward()) > PassedAlignment)
        ++m_CurrentTargetIndex;
}

void NavigationArrowView::PointAtWaypoint(const Camera& camera, Vector3 position) {
    const Vector3 aim = m_TargetTransforms[m_CurrentTargetIndex]->Position() + Axis::Up * AimHeight;
    const Vector3 inView = camera.WorldToViewportPoint(aim);
    const Vector2 target =
        inView.z < 0 ? Vector2((1 - inView.x) * Screen::Width(), 0) : Vector2(camera.WorldToScreenPoint(aim));
    const float angle = SignedAngle(Vector2(0, 1), target - Vector2(camera.WorldToScreenPoint(position)));

    arrowRectTransform->SetRotation(
        LerpAngle(arrowRectTransform->Rotation(), angle, Time::Delta() * ArrowRotationSpeed));
    distanceText->Rectangle().SetRotation(-arrowRectTransform->Rotation());
    const auto range = std::ranges::find_if(directionAngleColorRange, [off = std::abs(angle)](const ColorRange& each) {
        return off >= each.from && off < each.to;
    });
    if (range == directionAngleColorRange.end()) return;
    directionRadarImage->SetColor(range->color);
    directionArrowImage->SetColor(range->color);
}

void NavigationArrowView::Pulse(bool isNear) {
    if (isNear == m_ArrowScaleTween.IsActive()) return;
    m_ArrowScaleTween.Kill();
    arrowImageRectTransform->SetScale(1);
    if (!isNear) return;
    m_ArrowScaleTween = Tweens::Scale(arrowImageRectTransform->ObjectRef(), 1.15f, 0.5f)
                            .SetEase(Ease::OutElastic)
                            .SetLoops(EndlessLoops, LoopType::Yoyo);
}

}  // namespace NORV::Velkor
