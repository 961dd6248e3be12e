#pragma once

// How the garage frames the car for each screen. The view manager announces every screen that it shows, so the
// screens need know nothing of it. The cameras themselves are described in assets/tuning/garage_cameras.json.

#include <map>

#include "car/garage/data/car_events.h"
#include "core/base/manager.h"
#include "platform/camera_rig/camera_brain.h"
#include "platform/tween/tween.h"
#include "ui/data/garage_events.h"
#include "ui/data/ui_events.h"

namespace NORV::Velkor {

using CarPartLocators = std::map<CarVisualPartType, Ref<SceneObject>>;

/// Keeps a locator on the middle of each part of the car on show, for cameras to look at.
class UiCarPartCameraLocatorHelper final : public Component {
public:
    CarPartLocators cameraLocators;

private:
    void OnCreate() override;
    void OnCarSpawnCompleteEvent(Ref<SceneObject> car);
    void OnApplyVisualPart(const ApplyVisualsOnCarArgs& args);
    Routine WaitAndSetCameraLocator(CarVisualPartType type);
    /// Empty unless the car has that part.
    Ref<SceneObject> PartOf(CarVisualPartType type) const;

    Ref<CarProperties> m_CarProperties;
    Tween m_PositionTween;
};

struct ViewBasedCameraConfig {
    void ToggleCamera(bool state, bool isRtlView) const;

    Ref<SceneObject> ltrCamera;
    /// Empty when the one camera serves both languages.
    Ref<SceneObject> rtlCamera;
};

class GarageCameraManager final : public VelkorManager {
public:
    Ref<SceneObject> characterCamera;
    /// By the name of a view's class, or of a part's configuration class.
    std::map<std::string, ViewBasedCameraConfig> viewBasedCameraConfig;
    std::map<DecalCameraMode, ViewBasedCameraConfig> decalCameraConfigs;
    /// The views that leave the cameras as they are.
    std::vector<std::string> ignoreCameraChangeViewList;
    ViewBasedCameraConfig defaultCameraConfig;
    Ref<UiCarPartCameraLocatorHelper> carPartCameraLocatorHelper;

    Ref<UiCarPartCameraLocatorHelper> CarPartCameraLocatorHelper() const { return carPartCameraLocatorHelper; }

protected:
    void OnManagerCreate() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void SetViewCamera(const SetVirtualCamera& request);
    void SetDecalCamera(const SetDecalCameraArgs& request);
    void SetDefaultCamera() { SetDecalCamera({.isSetDefault = true}); }
    void OnSelectedLocaleChanged();
    void Select(const ViewBasedCameraConfig* config);

    bool m_IsRtlView = false;
    const ViewBasedCameraConfig* m_SelectedCameraConfig = nullptr;
};

/// Shakes the garage's picture on request.
class UiCameraCameraRigImpulse final : public Component {
public:
    ImpulseDefinition impulseDefinition;
    /// Seconds, for the gentlest knock and for the hardest.
    Vector2 minMaxRangeOfDuration{0.2f, 5};

    void GenerateImpulseAtPositionWithVelocity(const UiCameraCameraRigImpulseData& impulse);

private:
    void OnCreate() override;
};

}  // namespace NORV::Velkor
