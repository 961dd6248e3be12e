#pragma once

#include <vector>

#include "platform/base/ordered_map.h"
#include "platform/scene/component.h"

namespace NORV::Velkor {

/// Where cars are put in a garage or a world. Its users find it by type.
class CarSpawnPointController : public Component {
public:
    Ref<SceneObject> playerCarTransform;
    /// Where drifters start.
    std::vector<Ref<SceneObject>> opponentCarTransforms;
    std::vector<Ref<SceneObject>> policeCarTransforms;
    /// For each size of party, one place for each member.
    OrderedMap<int, std::vector<Ref<SceneObject>>> partyCarsTransforms;
};

}  // namespace NORV::Velkor
