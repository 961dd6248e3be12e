#include "ui/screens/hud/navigation_arrow_view.h"

#include <set>

#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/vehicle_drive.h"
#include "camera_character/data/character_events.h"
#include "car/car_properties.h"
#include "core/data/player_actor_data.h"
#include "gameplay/career/data/career_data.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_walk.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/render/camera.h"
#include "platform/render/window.h"
#include "ui/framework/kit/style.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/views/base_view.h"
#include "ui/shell/message_views.h"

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
/// The HUD's controls come and go (the microphone once voice has joined), so they are looked for this often.
constexpr int ControlsRefreshFrames = 15;
/// How fast the arrow settles back down once a control no longer needs it lifted, per second.
constexpr float LiftSettleRate = 6;

/// The controls of the screens that lie under play, on the screen now: not those of a popup over it, which hides
/// them, nor a tap-anywhere as large as a quarter of the screen.
std::vector<Rect> HudControls(Ref<SceneObject> arrow) {
    std::vector<PlacedGraphic> graphics;
    CanvasWalk::Collect(graphics);
    const Vector2 screen = Canvas::ScreenSize() * Canvas::ScaleFactor();
    const std::set<const BaseView*> popups = PopupsWithScrims(graphics);
    std::vector<Rect> controls;
    for (const PlacedGraphic& placed : graphics) {
        if (placed.state.alpha < 0.05f || placed.graphic->Object().IsChildOf(arrow)) continue;
        if (!placed.graphic->GetComponent<Selectable>()) continue;
        const Ref<BaseView> view = placed.graphic->GetComponentInParent<BaseView>();
        if (view && popups.contains(view.Get())) continue;
        const Rect rect = placed.ScreenRect();
        if (rect.width * rect.height > screen.x * screen.y / 4) continue;
        controls.push_back(rect);
    }
    return controls;
}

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
        m_FollowedPoint = camera->WorldToScreenPoint(position);
    }
    const float distance = Distance(position, m_TargetTransforms.back()->Position());
    distanceText->SetText(Localized("Hud Metres Away", RoundToInt(distance)));
    PointAtWaypoint(*camera, position);
    KeepClearOfControls();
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

void NavigationArrowView::KeepClearOfControls() {
    if (--m_FramesToControls <= 0) {
        m_Controls = HudControls(ObjectRef());
        m_FramesToControls = ControlsRefreshFrames;
    }
    // Measured where the arrow would stand unlifted, as it now points.
    arrowRectTransform->SetWorldPosition(m_FollowedPoint);
    const float margin = Kit::Space::Tight * Canvas::ScaleFactor();
    float lift = 0;
    for (RectTransform* part :
         {&directionRadarImage->Rectangle(), arrowImageRectTransform.Get(), &distanceText->Rectangle()}) {
        const Rect drawn = part->WorldRect();
        for (const Rect& control : m_Controls) {
            // Only the controls below: the arrow rises clear of them, and never toward the top row's.
            if (control.Center().y >= m_FollowedPoint.y) continue;
            if (drawn.Max().x + margin <= control.x || drawn.x - margin >= control.Max().x) continue;
            lift = std::max(lift, control.Max().y + margin - drawn.y);
        }
    }
    // Up at once, so that it never lies over a control; down gently, so that it does not jump as it turns.
    m_Lift = lift >= m_Lift ? lift : Lerp(m_Lift, lift, std::min(1.0f, Time::Delta() * LiftSettleRate));
    arrowRectTransform->SetWorldPosition(m_FollowedPoint + Vector2(0, m_Lift));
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
