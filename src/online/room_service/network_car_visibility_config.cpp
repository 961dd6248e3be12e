/*
 * Applies one camera distance to a car's listed looks, toggling objects or swapping materials.
 */
#include "online/room_service/network_car_visibility_config.h"

namespace NORV::Velkor {

void SceneObjectVisibilityConfig::VisibilityCheck(float distance) {
    // Strictly closer: with a limit of 40, a car at exactly 40 is hidden.
    const bool isShown = distance < static_cast<float>(distanceToCamera);
    for (const Ref<SceneObject>& target : targets) {
        if (target) target->SetActive(isShown);
    }
}

void MaterialSwitchVisibilityConfig::VisibilityCheck(float distance) {
    int index = 0;
    for (const auto& [bandEnd, action] : distanceMaterialMap) {
        if (static_cast<float>(bandEnd) > distance) {
            // Stores the new band and compares the old one. With bands 20 and 50, moving from 10
            // to 30 runs the second action once.
            if (std::exchange(m_CurrentElementIndex, index) != index) action(renderers);
            return;
        }
        ++index;
    }
}

void NetworkCarVisibilityConfig::PassVisibilityCheck(float distance) {
    for (const auto& config : carVisibilityConfigs) config->VisibilityCheck(distance);
}

}  // namespace NORV::Velkor
