#pragma once

/// Small components that set the real cameras up, and that hand the chase view to cut sequences.

#include "camera_character/data/camera_data.h"

namespace NORV {
class FreeLookCamera;
class VirtualCamera;
}  // namespace NORV

namespace NORV::Velkor {

struct CameraLayerCullingConfig {
    std::string layerName;
    /// 0 is the camera's far plane.
    float cullDistance = 0;
};

/// Gives a camera a drawing distance for each layer listed.
class CameraLayerCullingController : public Component {
public:
    Ref<Camera> targetCamera;
    std::vector<CameraLayerCullingConfig> layerCullingConfigs;

protected:
    void OnEnable() override;
};

enum class BlurImageSourceGameStateType { GlobalUi = 0, MainUi = 1, GameplayUi = 2 };

/// On a camera. An overlay camera joins the stack of each scene's base camera; a blur source beside it is published.
class CameraStackingHelper : public Component {
public:
    BlurImageSourceGameStateType sourceGameStateType = BlurImageSourceGameStateType::GlobalUi;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void OnRegisterCameraOverlay(Ref<Camera> overlay);

    Asset<RegisterCameraOverlayScriptableEvent> m_RegisterCameraOverlayEvent;
};

class CutSceneCameraDataProvider : public Component {
public:
    Ref<FreeLookCamera> gameplayCamera;

protected:
    void OnCreate() override;
};

/// Keeps a cut sequence's camera where the chase camera is, so that a blend from it starts without a jump.
class CopyCameraRigCameraToVirtualCamera : public Component {
public:
    Ref<VirtualCamera> targetCamera;

private:
    void OnFrame() override;
};

}  // namespace NORV::Velkor
