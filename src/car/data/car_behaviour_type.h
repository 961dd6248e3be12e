#pragma once

// Drive modes: how a car handles for a drifter, and for the police.

#include <functional>
#include <memory>

#include "platform/base/json.h"
#include "platform/scene/data_asset.h"

namespace NORV::Velkor {

class ICarBehaviour;

/// One car's own settings for a mode.
struct ICarBehaviourSettings {
    virtual ~ICarBehaviourSettings() = default;
};

/// A mode's settings for all cars.
struct ICarBehaviourSharedSettings {
    virtual ~ICarBehaviourSharedSettings() = default;
};

class CarBehaviourType : public DataAsset {
public:
    int behaviourId = 0;
    /// Also the name of its handling preset.
    std::string behaviourName;
    std::function<std::shared_ptr<ICarBehaviour>()> carBehaviour;
    std::shared_ptr<ICarBehaviourSharedSettings> carBehaviourSharedSettings;
};

namespace CarBehaviourTypes {
inline constexpr AssetKey<CarBehaviourType> Drift{"Drift"};
inline constexpr AssetKey<CarBehaviourType> Arcade{"Arcade"};
}  // namespace CarBehaviourTypes

/// For the drift mode: how far, in metres, the centre of mass moves outwards in a slide and upwards with speed.
struct DefaultArabDriftSettings : ICarBehaviourSettings {
    float horizontalComMultiplier = 0.25f;
    float verticalComMultiplier = 0.1f;
};
DECLARE_JSON(DefaultArabDriftSettings);

}  // namespace NORV::Velkor
