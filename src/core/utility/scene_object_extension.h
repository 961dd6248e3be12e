#pragma once

/// Searches and measures over a tree of scene objects.

#include <string_view>
#include <vector>

#include "platform/scene/component.h"

namespace NORV {
class Camera;
}

namespace NORV::Velkor {

enum class NameMatch { Whole, Part, PartIgnoringCase };

/// The match nearest to the parent, which is itself the first candidate.
Ref<SceneObject> FindDeepChild(SceneObject& parent, std::string_view name, NameMatch match = NameMatch::Whole);
/// Every match, parents before their children.
std::vector<Ref<SceneObject>> DeepFindAll(SceneObject& parent, std::string_view name,
                                          NameMatch match = NameMatch::Part);

struct BoundingSphere {
    Vector3 center;
    float radius = 0;
};

/// Around the renderers of the object and of its active descendants; a point at the object when there are none.
BoundingSphere FindObjectBounds(const SceneObject& object);

/// `position`, raised to where the object would stand `offsetPercentage` screen heights above the top of the picture.
Vector3 GetPositionAtScreenHeight(const SceneObject& object, Vector3 position, float offsetPercentage,
                                  const Camera& camera);

}  // namespace NORV::Velkor
