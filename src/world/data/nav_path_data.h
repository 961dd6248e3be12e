#pragma once

/// The route that the minimap shows. Screens ask for it here, and NavPathHelper works it out.

#include "world/data/minimap_items.h"

namespace NORV::Velkor {

struct NavigationPathDataWrapper {
    void Clear() {
        rawPath.clear();
        uiPath.clear();
    }

    std::vector<Vector3> rawPath;
    /// The same points as (x, z).
    std::vector<Vector2> uiPath;
    /// A placed target gets a marker object.
    bool requireEndTargetMarker = true;
};

class NavPathData : public BaseScriptableData<NavigationPathDataWrapper> {
public:
    void SetTarget(Ref<SceneObject> player, MiniMapItemPtr target, bool requireEndTargetMarker) {
        Value().requireEndTargetMarker = requireEndTargetMarker;
        OnSetTarget(player, std::move(target));
    }
    void RequestPlaceTargetMarker(Vector3 position) {
        Value().requireEndTargetMarker = true;
        OnSetTargetPosition(position);
    }
    void StartTrackingMarker() { OnStartTracking(); }
    void StopTracking() { OnStopTracking(); }
    void NotifyPathUpdated() { OnPathUpdated(); }
    void ShowNavigationRectButtons() { OnShowNavigationRectButtons(); }
    void RemoveRedundantPathPoints() { OnRemoveRedundantPathPoints(); }

    Multicast<> OnStartTracking;
    Multicast<> OnStopTracking;
    Multicast<> OnPathUpdated;
    Multicast<Vector3> OnSetTargetPosition;
    Multicast<Ref<SceneObject>, MiniMapItemPtr> OnSetTarget;
    Multicast<> OnShowNavigationRectButtons;
    Multicast<> OnRemoveRedundantPathPoints;
};

}  // namespace NORV::Velkor
