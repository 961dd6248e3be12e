/*
 * Prepares cameras when they are created or enabled, and passes the gameplay camera to cut
 * sequences through shared data. Overlay cameras announce themselves by an event that base cameras
 * answer by adding them to their stack. The provider stores the chase camera at creation, and the
 * copying component reads it in each frame.
 */
#include "camera_character/camera/camera_helpers.h"

#include "core/data/game_state.h"
#include "core/data/ui_assets.h"
#include "platform/camera_rig/free_look_camera.h"
#include "platform/canvas/canvas.h"
#include "platform/render/camera.h"
#include "world/data/cut_scene_data.h"

namespace NORV::Velkor {

void CameraLayerCullingController::OnEnable() {
    // Cleared first, so that layers not listed fall back to 0, the far plane.
    targetCamera->layerCullDistances = {};
    for (const auto& [layerName, distance] : layerCullingConfigs)
        targetCamera->layerCullDistances.at(Layers::Named(layerName)) = distance;
}

void CameraStackingHelper::OnCreate() {
    const Ref<Camera> camera = GetComponent<Camera>();
    if (!camera->isOverlay) {
        m_RegisterCameraOverlayEvent->AddListener(this, &CameraStackingHelper::OnRegisterCameraOverlay);
        return;
    }
    const auto askToBeDrawn = [this, camera] { m_RegisterCameraOverlayEvent->Raise(camera); };
    // Asks again at each game state event, since a base camera created later has not heard the
    // first request.
    Asset<GameStateScriptableEvent>()->AddListener(this, askToBeDrawn);
    askToBeDrawn();
}

void CameraStackingHelper::OnEnable() {
    // The order must match the values of BlurImageSourceGameStateType, which index this array.
    constexpr std::array Slots{&BlurImageSourceData::globalUiCamera, &BlurImageSourceData::mainUiCamera,
                               &BlurImageSourceData::gameplayUiCamera};
    if (const auto source = GetComponent<BlurImageSource>()) {
        Asset<BlurImageSourcesScriptableData>()->Value().*Slots.at(static_cast<size_t>(sourceGameStateType)) = source;
    }
}

void CameraStackingHelper::OnRegisterCameraOverlay(Ref<Camera> overlay) {
    std::vector<Ref<Camera>>& stack = GetComponent<Camera>()->stack;
    // Overlays ask repeatedly, so one already in the stack is not added twice.
    if (std::ranges::find(stack, overlay) == stack.end()) stack.push_back(overlay);
}

void CutSceneCameraDataProvider::OnCreate() {
    Asset<GameplayCutSceneScriptableData>()->Value().gameplayCarCamera = gameplayCamera;
}

void CopyCameraRigCameraToVirtualCamera::OnFrame() {
    const Ref<FreeLookCamera> source = Asset<GameplayCutSceneScriptableData>()->Value().gameplayCarCamera;
    if (!source) return;
    Object().SetPose(source->Object().Position(), source->Object().Rotation());
    targetCamera->lens.fieldOfView = source->lens.fieldOfView;
}

}  // namespace NORV::Velkor
