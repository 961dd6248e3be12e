/*
 * Keeps the switches apart from the renderers they drive: a change of switch is stored first and
 * then written to all lamps. Both sides blink from one shared phase, advanced in OnFrame.
 */
#include "car/garage/presentation/car_light_controller.h"

#include "platform/render/renderer.h"

namespace NORV::Velkor {

void CarLightController::Switch(bool& state, bool isOn) {
    if (std::exchange(state, isOn) != isOn) ApplySwitches();
}

void CarLightController::SetHazardIndicatorOn(bool isOn) {
    m_HazardIndicatorOn = isOn;
    m_LeftIndicatorOn = m_RightIndicatorOn = false;
    ApplySwitches();
}

void CarLightController::AddLights(const CarLightMeshes& lights) {
    for (const auto& [type, renderers] : lights)
        m_Lamps[type].insert(m_Lamps[type].end(), renderers.begin(), renderers.end());
    // Gives renderers that have just been added the present state of the switches.
    ApplySwitches();
}

void CarLightController::RemoveLights(const CarLightMeshes& lights) {
    for (const auto& [type, renderers] : lights) {
        // Also drops renderers that have been destroyed.
        std::erase_if(m_Lamps[type],
                      [&](const Ref<MeshRenderer>& each) { return !each || std::ranges::count(renderers, each) > 0; });
    }
}

void CarLightController::ApplySwitches() {
    Show(CarLightType::Main, m_MainLightOn);
    Show(CarLightType::Brake, m_BrakeLightOn);
    Show(CarLightType::Reverse, m_ReverseLightOn);
    Show(CarLightType::LeftIndicator, m_IsIndicatorLit && (m_LeftIndicatorOn || m_HazardIndicatorOn));
    Show(CarLightType::RightIndicator, m_IsIndicatorLit && (m_RightIndicatorOn || m_HazardIndicatorOn));
}

void CarLightController::Show(CarLightType type, bool isLit) {
    for (const Ref<MeshRenderer>& renderer : m_Lamps[type]) {
        if (renderer) renderer->SetEnabled(isLit);
    }
}

void CarLightController::OnFrame() {
    // The phase stops with the last indicator and goes on from there next time.
    if (!m_LeftIndicatorOn && !m_RightIndicatorOn && !m_HazardIndicatorOn) return;

    m_IndicatorTime += Time::Delta();
    // Lit for half of each sine period: at 8 rad/s, about 0.39 s on and 0.39 s off.
    const bool isLit = std::sin(m_IndicatorTime * indicatorSpeed) > 0;
    if (isLit == m_IsIndicatorLit) return;
    Switch(m_IsIndicatorLit, isLit);
    onIndicatorTickAction.Invoke(isLit);
}

}  // namespace NORV::Velkor
