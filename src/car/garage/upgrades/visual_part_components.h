#pragma once
/// The two ends of a part that is mounted as one object: what it brings along, and where it goes.

#include "car/garage/presentation/car_light_controller.h"

namespace NORV::Velkor {

/// On a part's model: its meshes, lamps and exhaust pipes, gathered by their names.
class VisualPartComponent : public Component {
public:
    // For the model's builder.
    void GetAllChildMeshRenderers();
    void GetAllExhaustLocators();
    /// Also switches the lamps off.
    void GetAllEmissiveLight();

    MeshRenderers meshRenderers;
    std::vector<Ref<SceneObject>> carExhaustPoints;
    CarLightMeshes carLightMeshRenderers;
};

/// A place on the car where a part is mounted.
class VisualPartUpgradeComponent : public Component {
public:
    /// Mounts a whole part in place of the one mounted before.
    void LoadVisualPart(const AssetReference& part);
    void ReleaseAssets();

    CarVisualPartType visualPartType = CarVisualPartType::MainBody;
    Multicast<CarVisualPartType, Ref<SceneObject>> partLoadedEvent;

private:
    AssetReference m_LoadedPart;
    InstanceHandle m_OperationHandle;
};

}  // namespace NORV::Velkor
