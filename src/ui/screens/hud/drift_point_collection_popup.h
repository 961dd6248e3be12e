#pragma once

#include "car/data/drift_data.h"
#include "car/garage/data/car_telemetry.h"
#include "platform/tween/tween.h"
#include "ui/framework/views/velkor_base_view.h"

namespace NORV {
class Image;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class VfxGroup;

/// Shakes the points harder, and drives their effects, as they grow.
class DriftPointsUiVfxController final : public Component {
public:
    Ref<SceneObject> shakeRect;
    Ref<VfxGroup> vfxGroup;

    void UpdateVfx();
    void DisableVfx();

private:
    void UpdateShake(int strength);
    void ResetShake();

    Asset<DriftDataVariable> m_DriftData;
    Asset<CarTelemetryData> m_Telemetry;
    Tween m_ShakeTween;
    int m_LastShakeIntensity = 0;
};

/// The points, the multiplier and the hold bar of the drift under way.
class DriftPointCollectionPopup final : public VelkorBaseView {
public:
    Ref<Text> pointText, multiplierText;
    Ref<Image> driftSlider;
    Ref<DriftPointsUiVfxController> vfxController;

private:
    void OnCreate() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnDriftStart();
    void OnDriftEnd();
    void SetData();

    Asset<DriftDataVariable> m_DriftData;
    Asset<CarTelemetryData> m_Telemetry;
    bool m_IsDrifting = false;
};

}  // namespace NORV::Velkor
