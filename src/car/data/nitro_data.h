#pragma once

#include "core/data/scriptable_data.h"
#include "core/data/scriptable_event.h"
#include "platform/base/json.h"

namespace NORV::Velkor {

struct NitroDataConfig {
    // From assets/tuning/nitro.json
    int nitroUseSpeed = 0;          ///< km/h that the car must exceed.
    int increaseSpeedRatio = 0;     ///< Percent added to the top speed.
    int returnToMainSpeedTime = 0;  ///< Seconds.
    int coolDownTime = 0;           ///< Seconds.

    // Written by the nitro manager
    bool enableNitroSystem = false;
    int availableNitroCount = 0;
    bool isOutOfNitro = false;

    // Written by the player's car
    bool canUseNitro = false;
    bool isNitroCooldown = false;
    /// The tank during a boost, then the cool-down.
    float nitroCooldownProgress = 0;
};
DECLARE_JSON(NitroDataConfig);

class NitroData : public BaseScriptableData<NitroDataConfig> {
public:
    Multicast<> updateNitroData;
    /// With the number of items left.
    Multicast<int> onConsumedNitro;

private:
    void OnLoad() override;
};

namespace Events {
/// With the number of items that a boost has used.
inline constexpr AssetKey<IntScriptableEvent> ConsumeNitro{"ConsumeNitro"};
}  // namespace Events

}  // namespace NORV::Velkor
