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

/// The points, the multiplier and the hold bar of the drift under way. When the drift ends it says for a moment
/// whether its points were kept or taken back, so that what the HUD shows is what the missions and the reward count.
class DriftPointCollectionPopup final : public VelkorBaseView {
public:
    Ref<Text> pointText, multiplierText;
    /// Hidden during a drift; "Drift Kept" or "Drift Cancelled" after it.
    Ref<Text> outcomeText;
    Ref<Image> driftSlider;
    Ref<DriftPointsUiVfxController> vfxController;

protected:
    void OnViewCreate() override;

private:
    void OnDisable() override;
    void OnFrame() override;
    void OnDriftStart();
    void OnDriftLost();
    void OnDriftCanceled();
    void EndDrift(bool isKept);
    void SetData();

    Asset<DriftDataVariable> m_DriftData;
    Asset<CarTelemetryData> m_Telemetry;
    bool m_IsDrifting = false;
    Tween m_HideTween;
};

}  // namespace NORV::Velkor
