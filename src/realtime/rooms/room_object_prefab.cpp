/*
 * Makes scene objects from a list of template names and translates between a name and its place in
 * that list.
 */
#include "realtime/rooms/room_object_prefab.h"

#include "platform/scene/catalogue.h"
#include "realtime/rooms/norv_network_view.h"

namespace NORV::RealtimeMultiplayer {

Ref<SceneObject> ResourceRoomPrefab::Instantiate(uint8_t id, Vector3 position, Quaternion rotation) const {
    // An id past the end gives nothing and no log. This comes before the test for 0, so an empty
    // list is silent even for id 0.
    if (id >= prefabNames.size()) return {};
    if (id == 0) {
        Log::Error("[NORVRealtime] prefabId is 0, this means scene view. Please check prefab id.");
        return {};
    }
    const Ref<SceneObject> copy = InstantiateInactive(prefabNames[id], {position, rotation});
    // A failed copy and a usable one both leave here. Only a copy without the view goes on, and it
    // must be destroyed before the return.
    if (!copy || copy->GetComponent<NorvNetworkView>()) return copy;
    Log::Error(
        "Specified Resource prefab does not have NorvNetworkView component. "
        "Please add NorvNetworkView component to prefab: {0}",
        prefabNames[id]);
    copy->DestroyNow();
    return {};
}

int ResourceRoomPrefab::GetIndexOfPrefab(std::string_view name) const {
    const auto found = std::ranges::find(prefabNames, name);
    // The first match wins when a name is listed twice.
    return found == prefabNames.end() ? -1 : found - prefabNames.begin();
}

std::string ResourceRoomPrefab::GetPrefabName(int index) const {
    return index >= 0 && index < std::ssize(prefabNames) ? prefabNames[index] : "";
}

}  // namespace NORV::RealtimeMultiplayer
