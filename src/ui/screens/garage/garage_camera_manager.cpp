/*
 * Chooses which garage camera is active and keeps the camera targets on the parts of the current
 * car. The locator helper places its targets when a car spawns and moves one when a part is
 * fitted. The manager switches cameras by the name of the view or by the side of the decal,
 * remembering the selected configuration, and picks the mirrored camera for languages written from
 * right to left. The last component turns impulse events into camera shakes.
 */
#include "ui/screens/garage/garage_camera_manager.h"

#include "car/garage/presentation/car_lod.h"
#include "core/utility/scene_object_extension.h"
#include "platform/localization/localization.h"
#include "platform/tween/transform_tweens.h"

namespace NORV::Velkor {
namespace {

// Compared with the name of the requested view's type, so these strings must change along with
// those names.
constexpr char CharacterViewName[] = "CharacterCustomizationView";
constexpr char DecalViewName[] = "CarDecalView";
/// A newly fitted part has arrived by then.
constexpr float PartArrivalSeconds = 0.25f;
constexpr float LocatorMoveSeconds = 0.2f;
constexpr float HardestImpulseSpeed = 5;

}  // namespace

void UiCarPartCameraLocatorHelper::OnCreate() {
    Asset(Events::GarageCarSpawnComplete)->AddListener(this, &UiCarPartCameraLocatorHelper::OnCarSpawnCompleteEvent);
    Asset<ApplyVisualsOnCarEvent>()->AddListener(this, &UiCarPartCameraLocatorHelper::OnApplyVisualPart);
}

// Gives the object of the part's first piece, or nothing if there is no car, no entry for the type
// or an empty list of pieces.
Ref<SceneObject> UiCarPartCameraLocatorHelper::PartOf(CarVisualPartType type) const {
    if (!m_CarProperties) return {};
    const auto pieces = m_CarProperties->visualPartLodComponents.find(type);
    if (pieces == m_CarProperties->visualPartLodComponents.end() || pieces->second.empty()) return {};
    return pieces->second.front()->ObjectRef();
}

void UiCarPartCameraLocatorHelper::OnCarSpawnCompleteEvent(Ref<SceneObject> car) {
    // A move or a wait begun for the previous car must not shift the locators of this one.
    m_PositionTween.Kill();
    StopAllRoutines();
    m_CarProperties = car->GetComponent<CarProperties>();
    for (const auto& [type, locator] : cameraLocators) {
        // A locator whose part the car lacks stays where it was.
        if (const Ref<SceneObject> part = PartOf(type))
            locator->SetPose(FindObjectBounds(*part).center, part->Rotation());
    }
}

void UiCarPartCameraLocatorHelper::OnApplyVisualPart(const ApplyVisualsOnCarArgs& args) {
    m_PositionTween.Kill();
    // Types without a locator are dropped here, which is what lets the routine use at without a
    // check.
    if (cameraLocators.contains(args.carVisualPartType)) StartRoutine(WaitAndSetCameraLocator(args.carVisualPartType));
}

Routine UiCarPartCameraLocatorHelper::WaitAndSetCameraLocator(CarVisualPartType type) {
    co_await Seconds(PartArrivalSeconds);
    // Looked up only after the wait, so it finds the piece fitted by then, and the routine ends if
    // there is none.
    const Ref<SceneObject> part = PartOf(type);
    if (!part) co_return;
    const Ref<SceneObject> locator = cameraLocators.at(type);
    m_PositionTween = Tweens::Move(locator, FindObjectBounds(*part).center, LocatorMoveSeconds).SetEase(Ease::OutSine);
    // The rotation changes at once, while the position glides for 0.2 seconds.
    locator->SetRotation(part->Rotation());
}

void ViewBasedCameraConfig::ToggleCamera(bool state, bool isRtlView) const {
    // Without a mirrored camera, the left-to-right one serves both reading directions.
    const bool isMirrored = isRtlView && rtlCamera;
    ltrCamera->SetActive(state && !isMirrored);
    if (rtlCamera) rtlCamera->SetActive(state && isMirrored);
}

void GarageCameraManager::OnManagerCreate() {
    // Must come first, because choosing a camera reads the reading direction that this sets.
    OnSelectedLocaleChanged();
    // The cameras start out active, so that they hear of every car that comes into the showroom.
    SetViewCamera({});
}

void GarageCameraManager::AddListeners() {
    Asset<SetViewVirtualCameraEvent>()->AddListener(this, &GarageCameraManager::SetViewCamera);
    Asset<SetDecalCameraEvent>()->AddListener(this, &GarageCameraManager::SetDecalCamera);
    Asset(Events::SetViewDefaultCamera)->AddListener(this, &GarageCameraManager::SetDefaultCamera);
    Localization::LanguageChanged().Add(this, &GarageCameraManager::OnSelectedLocaleChanged);
}

void GarageCameraManager::RemoveListeners() {
    Asset<SetViewVirtualCameraEvent>()->RemoveListener(this, &GarageCameraManager::SetViewCamera);
    Asset<SetDecalCameraEvent>()->RemoveListener(this, &GarageCameraManager::SetDecalCamera);
    Asset(Events::SetViewDefaultCamera)->RemoveListener(this, &GarageCameraManager::SetDefaultCamera);
    Localization::LanguageChanged().RemoveAll(this);
}

void GarageCameraManager::OnSelectedLocaleChanged() {
    // Only the flag changes here; the cameras take it up at the next switch.
    m_IsRtlView = Localization::IsRightToLeft();
}

void GarageCameraManager::SetViewCamera(const SetVirtualCamera& request) {
    const std::string& viewName = request.type.Name();
    // Views on this list leave the cameras, and the remembered selection, as they are.
    if (std::ranges::count(ignoreCameraChangeViewList, viewName) > 0) return;

    characterCamera->SetActive(viewName == CharacterViewName);
    const auto match = viewBasedCameraConfig.find(viewName);
    // Points into the manager's own configurations, so these must not be moved or removed while
    // one is selected.
    m_SelectedCameraConfig = match == viewBasedCameraConfig.end() ? &defaultCameraConfig : &match->second;

    // Compares addresses, so only the selected configuration itself is switched on, even if
    // another has equal contents.
    const auto toggle = [this](const ViewBasedCameraConfig& config) {
        config.ToggleCamera(&config == m_SelectedCameraConfig, m_IsRtlView);
    };
    for (const auto& [name, config] : viewBasedCameraConfig) toggle(config);
    toggle(defaultCameraConfig);
    // The decal cameras are left as SetDecalCamera set them. For other views none of them can be
    // the selected one, so the loop below switches them all off.
    if (viewName == DecalViewName) return;
    for (const auto& [side, config] : decalCameraConfigs) toggle(config);
}

void GarageCameraManager::SetDecalCamera(const SetDecalCameraArgs& request) {
    if (request.isSetDefault) return Select(&defaultCameraConfig);
    const auto match = decalCameraConfigs.find(request.decalCameraMode);
    // A mode without a configuration selects null: the previous camera goes off and none comes on
    // in its place.
    Select(match == decalCameraConfigs.end() ? nullptr : &match->second);
}

void GarageCameraManager::Select(const ViewBasedCameraConfig* config) {
    // Switching off before on means that selecting the same configuration again leaves it active.
    // Both of its cameras go off, so a language change in between leaves none behind.
    if (m_SelectedCameraConfig) m_SelectedCameraConfig->ToggleCamera(false, m_IsRtlView);
    m_SelectedCameraConfig = config;
    if (config) config->ToggleCamera(true, m_IsRtlView);
}

void UiCameraCameraRigImpulse::OnCreate() {
    Asset<UiCameraRigCameraImpulseEvent>()->AddListener(
        this, &UiCameraCameraRigImpulse::GenerateImpulseAtPositionWithVelocity);
}

void UiCameraCameraRigImpulse::GenerateImpulseAtPositionWithVelocity(const UiCameraCameraRigImpulseData& impulse) {
    // Speeds of 5 and above count as 1. With a duration range of 0.2 to 0.6, a speed of 2.5 gives
    // a hardness of 0.5 and a duration of 0.4.
    const float hardness = Clamp01(Length(impulse.velocity) / HardestImpulseSpeed);
    impulseDefinition.duration = Lerp(minMaxRangeOfDuration.x, minMaxRangeOfDuration.y, hardness);
    impulseDefinition.Emit(impulse.position, impulse.velocity);
}

}  // namespace NORV::Velkor
