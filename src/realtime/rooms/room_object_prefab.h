#pragma once

#include "platform/scene/component.h"

namespace NORV::RealtimeMultiplayer {

/// The templates that have a network view. A template's id is its place in the list; 0 stands for the scene's views.
struct ResourceRoomPrefab {
    /// An inactive copy, or nothing.
    Ref<SceneObject> Instantiate(uint8_t id, Vector3 position, Quaternion rotation) const;
    /// -1 when it is not listed.
    int GetIndexOfPrefab(std::string_view name) const;
    /// Empty outside the list.
    std::string GetPrefabName(int index) const;

    /// Keys of the catalogue.
    std::vector<std::string> prefabNames;
};

}  // namespace NORV::RealtimeMultiplayer
