#pragma once

#include <span>

#include "platform/base/jobs.h"
#include "world/data/nav_path_data.h"

namespace NORV::Velkor {

/// Turns the corners of a path into the route that is shown. It runs on a worker.
struct ProcessPathJob {
    void Execute();

    std::vector<Vector3> corners;
    /// Corners no further than this from the simplified line are dropped.
    float epsilon = 0;
    /// Set where the player or the target stands off the navigation mesh.
    std::optional<Vector3> startPos;
    std::optional<Vector3> endPos;

    std::vector<Vector3> resultWorldPath;
    std::vector<Vector2> resultUiPath;
};

/// Keeps NavPathData's route running from the player to the target, until the player arrives.
class NavPathHelper : public Component {
public:
    /// Carries a MiniMapStaticItem.
    AssetReference markerObject;
    float updateDistanceThreshold = 2;
    float updateTimeThreshold = 0.5f;
    float autoStopDistance = 15;
    float epsilon = 2.5f;
    /// The step by which the search for the mesh widens.
    float maxNavSearch = 50;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { m_PathData->Value().Clear(); }

private:
    void OnFrame() override;
    void SetTarget(Ref<SceneObject> player, MiniMapItemPtr target);
    void SetTargetMarker(Vector3 position);
    void StartTracking();
    void StopTracking();
    void OnRemoveRedundantPathPoints();
    void OnTargetChosen(Ref<SceneObject> player, MiniMapItemPtr target);
    void DiscardMarker();
    void ForceUpdatePath();
    /// The point itself is also stored in `offMesh` when the mesh is not close by.
    Vector3 NearestOnMesh(Vector3 point, std::optional<Vector3>& offMesh) const;
    void Publish();

    Asset<NavPathData> m_PathData;
    Ref<SceneObject> m_PlayerTransform;
    MiniMapItemPtr m_TargetItem;
    bool m_IsTracking = false;
    Vector3 m_LastPlayerPos;
    Vector3 m_LastTargetPos;
    double m_LastUpdateTime = 0;
    Ref<SceneObject> m_CurrentMarkerInstance;
    /// Shared with the worker, so that dropping it needs no waiting.
    std::shared_ptr<ProcessPathJob> m_RunningJob;
    Job m_PathJobHandle;
};

}  // namespace NORV::Velkor
