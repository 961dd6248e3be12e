#pragma once

#include "world/recording/recordings.h"

namespace NORV::Velkor {

class ParticlesGroup;

/// The tyre effects of one wheel of a ghost car.
class VelkorWheelFxProvider {
public:
    void UpdateWheelFx(float slip, int groundIndex);

    /// By ground index.
    std::vector<Ref<ParticlesGroup>> wheelFxContainers;

private:
    float m_FinalSlip = 0;
};

/// Marks a car's model for vehicle logs.
class VehicleGhostRig : public RecordedRig {
public:
    SceneObject& Root() const override { return vehicleRoot ? *vehicleRoot : Object(); }
    std::vector<Ref<SceneObject>> Parts() const override { return extraTransforms; }

    /// Appends the parts that have the usual names of a car's moving pieces.
    void AutoCollectExtraTransforms();
    void UpdateWheelEffects(const FramePair<VehicleFrame>& frames);

    Ref<SceneObject> vehicleRoot;
    std::vector<Ref<SceneObject>> extraTransforms;
    /// In wheel order.
    std::vector<VelkorWheelFxProvider> wheelFxReferences;
};

/// Marks any hierarchy for transform recordings.
class TransformReplayRig : public RecordedRig {
public:
    std::vector<Ref<SceneObject>> Parts() const override;

    std::vector<Ref<SceneObject>> extraTransforms;
    /// With an empty list, everything active below the rig takes part.
    bool autoCollectChildrenIfListEmpty = false;
};

}  // namespace NORV::Velkor
