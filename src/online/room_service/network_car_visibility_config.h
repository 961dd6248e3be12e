#pragma once

// The optional looks of a car that only pay off near the camera: pieces switched off and materials swapped with
// distance. A car's template lists them on its root, in the order they run:
//
//     auto& config = *root.AddComponent<NetworkCarVisibilityConfig>();
//     auto& mirrors = config.Add<SceneObjectVisibilityConfig>();
//     mirrors.distanceToCamera = 40;
//     mirrors.targets = {leftMirror, rightMirror};
//
// NetworkCarVisibilityController passes each registered car's distance from the camera as it checks the car.

#include <memory>
#include <vector>

#include "platform/base/delegate.h"
#include "platform/base/ordered_map.h"
#include "platform/scene/component.h"

namespace NORV {
class Renderer;
}

namespace NORV::Velkor {

class CarVisibilityConfig {
public:
    virtual ~CarVisibilityConfig() = default;
    /// `distance` in metres across the ground.
    virtual void VisibilityCheck(float distance) = 0;
};

/// Shows its targets only closer than `distanceToCamera`.
class SceneObjectVisibilityConfig : public CarVisibilityConfig {
public:
    /// Metres.
    int32_t distanceToCamera = 0;
    std::vector<Ref<SceneObject>> targets;

    void VisibilityCheck(float distance) override;
};

/// Hands its renderers to the action of the first band, in stored order, whose distance lies beyond the car's; each
/// action runs only as its band is entered. Beyond every band the renderers keep what they have.
class MaterialSwitchVisibilityConfig : public CarVisibilityConfig {
public:
    using SwitchAction = Action<const std::vector<Ref<Renderer>>&>;

    std::vector<Ref<Renderer>> renderers;
    /// Metres to the action that dresses the renderers up to there.
    OrderedMap<int32_t, SwitchAction> distanceMaterialMap;

    void VisibilityCheck(float distance) override;
    /// The band in force, or -1 before the first.
    int CurrentElementIndex() const { return m_CurrentElementIndex; }

private:
    int m_CurrentElementIndex = -1;
};

class NetworkCarVisibilityConfig : public Component {
public:
    std::vector<std::unique_ptr<CarVisibilityConfig>> carVisibilityConfigs;

    template <class Config>
    Config& Add() {
        carVisibilityConfigs.push_back(std::make_unique<Config>());
        return static_cast<Config&>(*carVisibilityConfigs.back());
    }

    /// Every config in list order.
    void PassVisibilityCheck(float distance);
};

}  // namespace NORV::Velkor
