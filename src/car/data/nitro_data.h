#pragma once

#include "core/data/scriptable_data.h"
#include "core/data/scriptable_event.h"
#include "platform/base/json.h"

namespace NORV::Velkor {

/// The rules of a boost, read from assets/tuning/nitro.json. Nothing writes them at run time.
struct NitroTuning {
    int nitroUseSpeed = 0;          ///< km/h that the car must exceed.
    int increaseSpeedRatio = 0;     ///< Percent added to the top speed.
    int returnToMainSpeedTime = 0;  ///< Seconds.
    int coolDownTime = 0;           ///< Seconds.
};
DECLARE_JSON(NitroTuning);

/// Where the player's nitro stands. Never in JSON.
struct NitroState {
    // Written by NitroManager, from the remote settings and the inventory
    bool enableNitroSystem = false;
    int availableNitroCount = 0;
    bool isOutOfNitro = false;

    // Written by the player's car (NitroController)
    bool canUseNitro = false;
    bool isNitroCooldown = false;
    /// The tank during a boost, then the cool-down, from 0 to 1.
    float nitroCooldownProgress = 0;
};

class NitroData : public BaseScriptableData<NitroState> {
public:
    const NitroTuning& Tuning() const { return m_Tuning; }

    Multicast<> updateNitroData;
    /// With the number of items left.
    Multicast<int> onConsumedNitro;

private:
    void OnLoad() override;

    NitroTuning m_Tuning;
};

namespace Events {
/// With the number of items that a boost has used.
inline constexpr AssetKey<IntScriptableEvent> ConsumeNitro{"ConsumeNitro"};
}  // namespace Events

}  // namespace NORV::Velkor
