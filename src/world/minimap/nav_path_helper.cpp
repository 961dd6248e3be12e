/*
 * Finds a route over the navigation mesh, simplifies it on a worker and publishes it in the shared
 * path data. Events on that data choose a target or place a pin, then start or stop tracking; a
 * target has to be set before tracking can start. While tracking, each frame either waits for the
 * running job or checks for arrival and movement. Path finding itself happens on the calling
 * thread, and only the finished job's results are moved into the shared data.
 */
#include "world/minimap/nav_path_helper.h"

#include "core/data/player_actor_data.h"
#include "platform/base/plane_geometry.h"
#include "platform/character/character_locomotion.h"
#include "platform/navigation/nav_mesh.h"
#include "world/minimap/minimap_static_item.h"

namespace NORV::Velkor {
namespace {

constexpr float OnMeshRadius = 5;
constexpr int WideningSteps = 5;

/// Appends the corners worth keeping of those strictly between the first and the last (Ramer-Douglas-Peucker).
void AppendInnerCorners(std::span<const Vector3> corners, float epsilon, std::vector<Vector3>& kept) {
    size_t farthest = 0;
    float greatest = 0;
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
        // Heights are ignored when measuring, but the corners that are kept retain theirs.
        const float distance =
            DistanceToSegment(OnGround(corners[i]), OnGround(corners.front()), OnGround(corners.back()));
        if (distance <= greatest) continue;
        greatest = distance;
        farthest = i;
    }
    // With an epsilon of 2.5, a corner 3 away from the line is kept and one 2 away is dropped,
    // along with all others between the same ends. A farthest of 0 means that no corner lies off
    // the line.
    if (farthest == 0 || greatest <= epsilon) return;
    // Both halves include the farthest corner as an end, and ends are not appended, so pushing it
    // between the two calls adds it once and in order.
    AppendInnerCorners(corners.first(farthest + 1), epsilon, kept);
    kept.push_back(corners[farthest]);
    AppendInnerCorners(corners.subspan(farthest), epsilon, kept);
}

}  // namespace

void ProcessPathJob::Execute() {
    if (startPos) resultWorldPath.push_back(*startPos);
    // The ends are added here because the recursion leaves them out. If only B is dropped from A,
    // B, C and the player is off the mesh, the route is startPos, A, C.
    if (corners.size() >= 2) {
        resultWorldPath.push_back(corners.front());
        AppendInnerCorners(corners, epsilon, resultWorldPath);
        resultWorldPath.push_back(corners.back());
    }
    if (endPos) resultWorldPath.push_back(*endPos);
    for (const Vector3& point : resultWorldPath) resultUiPath.push_back(OnGround(point));
}

void NavPathHelper::OnEnable() {
    m_PathData->OnSetTarget.Add(this, &NavPathHelper::OnTargetChosen);
    m_PathData->OnStartTracking.Add(this, &NavPathHelper::StartTracking);
    m_PathData->OnStopTracking.Add(this, &NavPathHelper::StopTracking);
    m_PathData->OnSetTargetPosition.Add(this, &NavPathHelper::SetTargetMarker);
    m_PathData->OnRemoveRedundantPathPoints.Add(this, &NavPathHelper::OnRemoveRedundantPathPoints);
}

void NavPathHelper::OnDisable() {
    m_PathData->OnSetTarget.RemoveAll(this);
    m_PathData->OnStartTracking.RemoveAll(this);
    m_PathData->OnStopTracking.RemoveAll(this);
    m_PathData->OnSetTargetPosition.RemoveAll(this);
    m_PathData->OnRemoveRedundantPathPoints.RemoveAll(this);
}

void NavPathHelper::SetTarget(Ref<SceneObject> player, MiniMapItemPtr target) {
    m_PlayerTransform = player;
    m_TargetItem = std::move(target);
}

void NavPathHelper::OnTargetChosen(Ref<SceneObject> player, MiniMapItemPtr target) {
    // A pin placed on the map goes once something else becomes the target.
    if (m_CurrentMarkerInstance) {
        const auto* pin = m_CurrentMarkerInstance->GetComponent<MiniMapStaticItem>().Get();
        // A pin that is itself the new target stays. Discarding has to come before SetTarget,
        // since it also clears the target item.
        if (!pin || pin->miniMapItemData != target) DiscardMarker();
    }
    SetTarget(std::move(player), std::move(target));
}

void NavPathHelper::DiscardMarker() {
    if (!m_CurrentMarkerInstance) return;
    std::exchange(m_CurrentMarkerInstance, {})->DestroyNow();
    m_TargetItem.reset();
}

void NavPathHelper::SetTargetMarker(Vector3 position) {
    DiscardMarker();
    // The previous pin is gone by now even if no new one is wanted.
    if (!m_PathData->Value().requireEndTargetMarker) return;
    m_CurrentMarkerInstance = Instantiate(markerObject, {position, Quaternion(), ObjectRef()});
    const auto& character = Asset<PlayerActorData>()->Value().gameplayCharacter;
    // Without a character the player is null, and StartTracking then does nothing.
    SetTarget(character ? character->ObjectRef() : nullptr,
              m_CurrentMarkerInstance->GetComponent<MiniMapStaticItem>()->miniMapItemData);
}

void NavPathHelper::StartTracking() {
    if (!m_PlayerTransform || !m_TargetItem) return;
    m_IsTracking = true;
    ForceUpdatePath();
}

void NavPathHelper::StopTracking() {
    // With no player, tracking cannot start again until a target is chosen anew.
    m_PlayerTransform = {};
    m_IsTracking = false;
    if (m_CurrentMarkerInstance) std::exchange(m_CurrentMarkerInstance, {})->Destroy();
    // OnFrame publishes a finished job without looking at m_IsTracking, so a job kept here would
    // bring the route back after it was cleared.
    m_RunningJob.reset();
    m_PathData->Value().Clear();
    m_PathData->NotifyPathUpdated();
}

void NavPathHelper::OnRemoveRedundantPathPoints() {
    // A pin that was placed but never tracked is removed; one being tracked stays.
    if (!m_IsTracking) DiscardMarker();
}

void NavPathHelper::OnFrame() {
    // One job is awaited at a time, so arrival and movement are not checked until it has been
    // published.
    if (m_RunningJob) {
        if (m_PathJobHandle.IsDone()) Publish();
        return;
    }
    if (!m_IsTracking || !m_PlayerTransform || !m_TargetItem) return;
    const Vector3 player = m_PlayerTransform->Position();
    const Vector3 target = m_TargetItem->GetPosition();
    if (Distance(player, target) <= autoStopDistance && m_TargetItem->autoStopNavigationPath) return StopTracking();
    const float moved = std::max(Distance(player, m_LastPlayerPos), Distance(target, m_LastTargetPos));
    // Both thresholds must be met: with the defaults, a player who has moved 3 after 0.3 s waits
    // until 0.5 s have passed.
    if (Time::Now() - m_LastUpdateTime >= updateTimeThreshold && moved >= updateDistanceThreshold) ForceUpdatePath();
}

Vector3 NavPathHelper::NearestOnMesh(Vector3 point, std::optional<Vector3>& offMesh) const {
    if (const auto close = Navigation::SamplePosition(point, OnMeshRadius)) return *close;
    offMesh = point;
    // The radius grows from 50 to 250 in steps of 50 by default. If nothing is found, the point
    // itself is used.
    for (int step = 1; step <= WideningSteps; ++step) {
        if (const auto found = Navigation::SamplePosition(point, maxNavSearch * step)) return *found;
    }
    return point;
}

void NavPathHelper::ForceUpdatePath() {
    // These are recorded even if no path is found, so a failed search is not repeated on every
    // frame.
    m_LastUpdateTime = Time::Now();
    m_LastPlayerPos = m_PlayerTransform->Position();
    m_LastTargetPos = m_TargetItem->GetPosition();

    const auto job = std::make_shared<ProcessPathJob>();
    job->epsilon = epsilon;
    job->corners = Navigation::FindPath(NearestOnMesh(m_LastPlayerPos, job->startPos),
                                        NearestOnMesh(m_LastTargetPos, job->endPos));
    // The route published last stays in place when there is no path.
    if (job->corners.empty()) return;
    m_RunningJob = job;
    m_PathJobHandle = Jobs::Run([job] { job->Execute(); });
}

void NavPathHelper::Publish() {
    // Emptying m_RunningJob lets the next frame look for movement again.
    const std::shared_ptr<ProcessPathJob> job = std::exchange(m_RunningJob, nullptr);
    // Both forms of the route are replaced before listeners are told, so they match point for
    // point.
    m_PathData->Value().rawPath = std::move(job->resultWorldPath);
    m_PathData->Value().uiPath = std::move(job->resultUiPath);
    m_PathData->NotifyPathUpdated();
}

}  // namespace NORV::Velkor
