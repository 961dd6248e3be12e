/*
 * Places props and line points along a spline, settles them on the ground, and edits the knots of
 * splines. Spawned props are kept in a list, which the export helper later walks to correct their
 * heights and rotations. The exporter runs those corrections for the helpers below it before it
 * measures the props. Ground is found by one shared downward ray.
 */
#include "world/splines/spline_tools.h"

#include "platform/base/random.h"
#include "platform/physics/physics.h"
#include "platform/render/line_renderer.h"
#include "platform/spline/spline.h"

namespace NORV::Velkor {
namespace {

constexpr float PropSearchDepth = 1000;
constexpr float LineSearchDepth = 100;
constexpr std::string_view NothingAssigned = "SplineContainer or propPrefab is not assigned.";

// The ray starts 10 above the point, so that ground slightly higher than the point is still found.
// That height counts towards the depth: a depth of 100 reaches 90 below the point.
std::optional<RayHit> GroundUnder(Vector3 point, float depth, LayerMask ground) {
    constexpr float SearchStart = 10;
    return Physics::Raycast(point + Axis::Up * SearchStart, Axis::Down, depth, {ground});
}

Vector3 RandomWithin(Vector3 min, Vector3 max) {
    return {Random::Range(min.x, max.x), Random::Range(min.y, max.y), Random::Range(min.z, max.z)};
}

}  // namespace

void SplinePropSpawner::ClearInstances() {
    // The list is emptied before the first object is destroyed, so it holds no dying instances
    // meanwhile. Entries that are already gone are skipped.
    for (const Ref<SceneObject>& instance : std::exchange(instances, {})) {
        if (instance) instance->DestroyNow();
    }
}

void SplinePropSpawner::SpawnPropsAlongSpline() {
    if (!splineContainer || propPrefabs.empty()) return Log::Warning(NothingAssigned);
    ClearInstances();
    for (int i = 0; i < numberOfProps; ++i) {
        // Both ends of the range get a prop: five props from 0 to 1 stand at 0, 0.25, 0.5, 0.75
        // and 1. The lower bound of 1 avoids dividing by zero for a single prop, which stands at
        // the start offset.
        const SplinePoint point =
            splineContainer->Evaluate(Lerp(startOffset, endOffset, float(i) / std::max(numberOfProps - 1, 1)));
        Vector3 position = point.position + positionOffset;
        if (randomPositionOffset) position += RandomWithin(-randomPositionRange, randomPositionRange);
        const AssetReference& prefab = Random::Shared().Pick(propPrefabs);
        // The offset is multiplied on the right, so it turns the prop about its own axes after it
        // faces along the spline.
        Quaternion rotation = LookRotation(point.tangent) * Euler(rotationOffset);
        if (randomRotation) rotation *= Euler(RandomWithin({}, Vector3(360)));
        instances.push_back(Instantiate(prefab, {position, rotation, ObjectRef()}));
    }
}

void SplinePropSpawnerExportHelper::SetToSurfacePositions() {
    for (const Ref<SceneObject>& instance : splineSpawner->instances) {
        if (const auto ground = GroundUnder(instance->Position(), PropSearchDepth, groundLayer))
            instance->SetPosition(ground->point + positionOffset);
    }
}

void SplinePropSpawnerExportHelper::SetToSurfaceRotations() {
    for (const Ref<SceneObject>& instance : splineSpawner->instances) {
        const auto ground = GroundUnder(instance->Position(), PropSearchDepth, groundLayer);
        if (!ground) continue;
        if (rotateToWorldYp) {
            // Multiplying by the up axis keeps the heading and drops the tilt, so angles of 10,
            // 90, 5 become 0, 90, 0 before the random part is added.
            instance->SetEulerAngles(instance->EulerAngles() * Axis::Up +
                                     RandomWithin(-rotationYupRandomness, rotationYupRandomness));
        } else {
            // The forward direction is tilted by the same turn that brings the prop's up onto the
            // ground normal, so the prop leans with the slope but keeps its heading.
            instance->SetRotation(
                LookRotation(FromToRotation(instance->Up(), ground->normal) * instance->Forward(), ground->normal));
        }
    }
}

Ref<SceneObject> SplineObjectExporter::ExportSplineObjects() {
    Bounds around;
    for (const Ref<SplinePropSpawnerExportHelper>& helper : GetComponentsInChildren<SplinePropSpawnerExportHelper>()) {
        // Corrections come before the bounds are gathered, so that the centre is that of the
        // settled props.
        if (fixPositionOnExport) helper->SetToSurfacePositions();
        if (fixRotationOnExport) helper->SetToSurfaceRotations();
        for (const Ref<Renderer>& renderer : helper->GetComponentsInChildren<Renderer>())
            around.Encapsulate(renderer->WorldBounds());
    }
    const Ref<SceneObject> exported = SceneObject::Create(Object().Name() + " Objects");
    exported->SetPosition(around.center);
    return exported;
}

void SplineObjectExporter::SetSplineToWorldZero() {
    const Ref<SplineContainer> spline = splineContainer ? splineContainer : GetComponent<SplineContainer>();
    if (!spline) return;
    std::vector<Vector3> knots = spline->Knots();
    // The knots must take on the container's position before it is zeroed. A knot at x = 1 in a
    // container at x = 5 becomes 6.
    for (Vector3& knot : knots) knot += spline->Object().Position();
    spline->Object().SetPosition({});
    spline->SetKnots(std::move(knots), spline->IsClosed());
}

void SplineObjectExporter::DebugLength() const {
    Log::Info("Spline length : {0}", splineContainer->Length());
}

void CreateSplineFromTransforms(std::span<const Ref<SceneObject>> points, SplineContainer& container, bool closed) {
    if (points.empty()) return;
    std::vector<Vector3> knots;
    for (const Ref<SceneObject>& point : points) {
        // Knots are stored relative to the container, so world positions are converted. Empty
        // references are left out.
        if (point) knots.push_back(container.Object().InverseTransformPoint(point->Position()));
    }
    container.SetKnots(std::move(knots), closed);
}

void SplineLineRenderer::SetLineRendererPoints() {
    if (!splineContainer) return Log::Warning(NothingAssigned);
    if (splineContainer->Knots().empty() || !lineRenderer) return Log::Error("Spline or LineRenderer is not assigned.");
    if (spacing <= 0) return Log::Error("The spacing of {} must be above 0.", Object().Name());
    const float length = splineContainer->Length();
    const float start = length * Clamp01(startOffset);
    // The end never falls before the start: on a length of 10, offsets of 0.8 and 0.2 both give 8,
    // and the line gets a single point.
    const float end = Clamp(length * endOffset, start, length);
    // The allowance keeps a last point that falls exactly on the end.
    const int steps = FloorToInt((end - start) / spacing + 1e-3f);

    lineRenderer->useWorldSpace = true;
    lineRenderer->points.clear();
    // Runs once more than the number of steps, to include the start. A stretch of 10 with a
    // spacing of 3 gives points at 0, 3, 6 and 9.
    for (int step = 0; step <= steps; ++step) {
        const Vector3 point = splineContainer->Evaluate((start + step * spacing) / length).position;
        const auto ground = alignToSurface ? GroundUnder(point, LineSearchDepth, groundLayer) : std::nullopt;
        // Where no ground is found, the point stays on the spline and is not raised.
        lineRenderer->points.push_back(ground ? ground->point + Axis::Up * groundUpOffset : point);
    }
}

}  // namespace NORV::Velkor
