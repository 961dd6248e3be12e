#pragma once

#include "car/data/car_sounds.h"
#include "core/data/sound_assets.h"
#include "platform/scene/component.h"

namespace NORV::Velkor {

class CarLodDamageController;

/// On a police car's light bar: its flashing lamps, its siren and its horn, each switched on its own.
class PoliceSiren : public Component {
public:
    /// A lamp is lit while its object is active. Any may be empty.
    Ref<SceneObject> leftWhiteFlasher, rightWhiteFlasher;
    Ref<SceneObject> leftRedFlasher, rightRedFlasher;
    Ref<SceneObject> outerBlueFlasher, innerBlueFlasher;
    Ref<CarLodDamageController> carLodDamageController;
    SoundEvent policeSirenEvent{CarSounds::Siren};
    SoundEvent policeSirenBurstEvent{CarSounds::SirenBurst};

    bool IsFlasherActive() const { return m_IsFlasherActive; }
    bool IsSirenActive() const { return m_IsSirenActive; }
    bool IsHornActive() const { return m_IsHornActive; }

    /// Not on an inactive object.
    void StartPoliceFlasher();
    void StopPoliceFlasher();
    void StartPoliceSiren();
    void StopPoliceSiren();
    void StartPoliceHorn();
    /// It dies away for a moment, and cannot be started again until then.
    void StopPoliceHorn();

private:
    struct Pattern {
        int blinks;
        float interval, pause, initialDelay;
    };

    void OnDisable() override { StopPoliceFlasher(); }
    Routine ActivateFlasher(Ref<SceneObject> lamp, Pattern pattern);

    bool m_IsFlasherActive = false;
    bool m_IsSirenActive = false;
    bool m_IsHornActive = false;
    RoutineHandle m_HornStop;
};

}  // namespace NORV::Velkor
