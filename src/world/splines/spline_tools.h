#pragma once

/// Tools that lay things along splines. They act only when told to.

#include <span>

#include "platform/scene/catalogue.h"
#include "platform/scene/layers.h"

namespace NORV {
class LineRenderer;
class SplineContainer;
}  // namespace NORV

namespace NORV::Velkor {

class SplinePropSpawner : public Component {
public:
    /// Replaces the earlier instances.
    void SpawnPropsAlongSpline();
    void ClearInstances();

    Ref<SplineContainer> splineContainer;
    /// Of the first and the last prop, as shares of the length.
    float startOffset = 0;
    float endOffset = 1;
    int numberOfProps = 10;
    std::vector<AssetReference> propPrefabs;
    Vector3 positionOffset;
    Vector3 rotationOffset;
    bool randomRotation = false;
    bool randomPositionOffset = false;
    /// Each way.
    Vector3 randomPositionRange;
    std::vector<Ref<SceneObject>> instances;
};

/// Sets a spawner's props down on the ground.
class SplinePropSpawnerExportHelper : public Component {
public:
    void RegenerateInstances() { splineSpawner->SpawnPropsAlongSpline(); }
    void SetToSurfacePositions();
    void SetToSurfaceRotations();

    Ref<SplinePropSpawner> splineSpawner;
    LayerMask groundLayer = 0;
    Vector3 positionOffset;
    /// Keeps props upright, give or take `rotationYupRandomness` degrees, instead of tilting them with the ground.
    bool rotateToWorldYp = false;
    Vector3 rotationYupRandomness;
};

class SplineObjectExporter : public Component {
public:
    /// Runs the helpers under this object, and makes an object in the middle of what they placed and the origin.
    Ref<SceneObject> ExportSplineObjects();
    /// Moves the spline's object to the origin, leaving the curve where it is.
    void SetSplineToWorldZero();
    void DebugLength() const;

    bool fixPositionOnExport = false;
    bool fixRotationOnExport = false;
    Ref<SplineContainer> splineContainer;
};

/// Empty points are skipped.
void CreateSplineFromTransforms(std::span<const Ref<SceneObject>> points, SplineContainer& container, bool closed);

class SplineLineRenderer : public Component {
public:
    void SetLineRendererPoints();

    Ref<SplineContainer> splineContainer;
    float startOffset = 0;
    float endOffset = 1;
    Ref<LineRenderer> lineRenderer;
    /// Metres between points.
    float spacing = 1;
    bool alignToSurface = false;
    float groundUpOffset = 0;
    LayerMask groundLayer = 0;
};

}  // namespace NORV::Velkor
