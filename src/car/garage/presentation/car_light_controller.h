#pragma once

#include "car/garage/data/visual_parts.h"
#include "car/garage/presentation/car_material_controller.h"

namespace NORV::Velkor {

using CarLightMeshes = std::map<CarLightType, MeshRenderers>;

/// Switches a car's lamps, each of which is a set of renderers that is shown or hidden. The renderers come and go with
/// the car's models; the switches stay as they are.
class CarLightController : public Component, public CarComponent {
public:
    bool MainLightOn() const { return m_MainLightOn; }
    bool BrakeLightOn() const { return m_BrakeLightOn; }
    bool ReverseLightOn() const { return m_ReverseLightOn; }
    bool LeftIndicatorOn() const { return m_LeftIndicatorOn; }
    bool RightIndicatorOn() const { return m_RightIndicatorOn; }
    bool HazardIndicatorOn() const { return m_HazardIndicatorOn; }
    void SetMainLightOn(bool isOn) { Switch(m_MainLightOn, isOn); }
    void SetBrakeLightOn(bool isOn) { Switch(m_BrakeLightOn, isOn); }
    void SetReverseLightOn(bool isOn) { Switch(m_ReverseLightOn, isOn); }
    void SetLeftIndicatorOn(bool isOn) { Switch(m_LeftIndicatorOn, isOn); }
    void SetRightIndicatorOn(bool isOn) { Switch(m_RightIndicatorOn, isOn); }
    /// Also switches a single indicator off.
    void SetHazardIndicatorOn(bool isOn);

    /// High beams and external lights are never switched.
    void AddLights(const CarLightMeshes& lights);
    void RemoveLights(const CarLightMeshes& lights);

    float indicatorSpeed = 8;  ///< rad/s
    /// The blinking lamps have come on, or gone off.
    Multicast<bool> onIndicatorTickAction;

private:
    void OnFrame() override;
    void Switch(bool& state, bool isOn);
    void ApplySwitches();
    void Show(CarLightType type, bool isLit);

    CarLightMeshes m_Lamps;
    bool m_MainLightOn = false;
    bool m_BrakeLightOn = false;
    bool m_ReverseLightOn = false;
    bool m_LeftIndicatorOn = false;
    bool m_RightIndicatorOn = false;
    bool m_HazardIndicatorOn = false;
    /// Runs only while a side blinks.
    float m_IndicatorTime = 0;
    bool m_IsIndicatorLit = false;
};

}  // namespace NORV::Velkor
