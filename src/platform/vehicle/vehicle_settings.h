#pragma once

// What all cars share. Reach each through Asset<T>.

#include <vector>

#include "platform/physics/collider.h"
#include "platform/scene/data_asset.h"
#include "platform/vehicle/handling.h"
#include "platform/vehicle/vehicle_inputs.h"

namespace NORV {

enum class SpeedUnits { Kmh, Mph };
enum class MobileControllerKind { TouchScreen, Gyro, SteeringWheel, Joystick };

class VehicleSettings : public DataAsset {
public:
    /// For displays only: the cars always report km/h.
    SpeedUnits units = SpeedUnits::Kmh;
    float InDisplayUnits(float kmh) const { return units == SpeedUnits::Mph ? kmh * 0.62f : kmh; }
    bool automaticGearbox = true;
    /// A car that lies on its roof is set upright.
    bool autoReset = true;
    bool useSkidMarks = true;

    bool useMobileControls = false;
    MobileControllerKind mobileController = MobileControllerKind::TouchScreen;
    float gyroSensitivity = 1.5f;
    bool isGyroInUse = false;
    /// The on-screen controls write this in every frame. The player's car reads and clears it, so a control that
    /// vanishes while it is held does not stick.
    VehicleInputs mobileInputs;

    /// From assets/tuning/handling_presets.json. A change reaches the cars when the preset is next selected.
    std::vector<HandlingPreset> presets;

    /// -1 when there is none of that name.
    int PresetIndex(std::string_view name) const;
    HandlingPreset* FindPreset(std::string_view name);
    void SelectPreset(int index);
    /// Null until one is selected.
    const HandlingPreset* SelectedPreset() const { return m_Selected < 0 ? nullptr : &presets.at(m_Selected); }
    /// Grows with every selection.
    int SelectionCount() const { return m_SelectionCount; }

private:
    void OnLoad() override;

    int m_Selected = -1;
    int m_SelectionCount = 0;
};

struct GroundMaterial {
    /// Of its physics material.
    std::string name;
    float forwardStiffness = 1;
    float sidewaysStiffness = 1;
    float rollingResistance = 0.012f;  ///< Share of the weight.
    float slip = 0.25f;                ///< A tyre marks the ground above this total slip.
    Color skidColor{0.03f, 0.03f, 0.03f, 0.6f};
    /// The catalogue key of what a sliding tyre throws up.
    std::string particleTemplate;
};
DECLARE_JSON(GroundMaterial);

/// The kinds of ground of the present scene; a wheel's `groundIndex` points into it.
class GroundMaterials : public DataAsset {
public:
    std::vector<GroundMaterial> entries;

    /// Plain asphalt for an index that the table lacks.
    const GroundMaterial& At(int index) const;
    /// The first entry named like the collider's material, or -1.
    int IndexOf(const Collider& collider) const;
};

}  // namespace NORV
