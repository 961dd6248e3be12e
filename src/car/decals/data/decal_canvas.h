#pragma once
/// Where the five sides of a car lie, in its decal textures and on the flat paint canvas that the decals are placed on.
///
/// Each side has a rectangle of the texture, which shows the car from that side, upright and not mirrored, and a
/// rectangle of the canvas, turned so that a drag on the screen moves a decal the way that side's garage camera sees
/// it: `Left` and `Top` are turned half round, `Hood` and `Back` a quarter. `Left` and `Right` lie either side of the
/// canvas origin, so negating y takes a point to the same place on the other side of the car.

#include "car/decals/data/decal_layer.h"
#include "platform/base/math.h"

namespace NORV::Velkor::DecalCanvas {

/// In the texture's coordinates, 0 to 1 from the lower left.
Rect TextureRegion(DecalCameraMode side);
/// In canvas units.
Vector2 CanvasCentre(DecalCameraMode side);
/// The canvas rectangle's width and height; for `Hood` and `Back` the texture's width lies along the canvas's y.
Vector2 CanvasSize(DecalCameraMode side);
/// A canvas point as a texture coordinate, for the side whose rectangle it is in.
Vector2 ToTexture(DecalCameraMode side, Vector2 canvasPoint);
/// How the canvas's axes turn on their way into the texture.
glm::mat2 CanvasToTextureTurn(DecalCameraMode side);

/// Texture widths per canvas unit.
inline constexpr float UnitsAcross = 8;

/// The three sorting layers of the canvas; `Hood` and `Back` share the layer of `Top`.
inline constexpr int PaintLayerLeft = 101;
inline constexpr int PaintLayerRight = 102;
inline constexpr int PaintLayerTop = 103;
int SortingLayerOf(DecalCameraMode side);
/// "PaintLayerLeft" and so on.
const char* SortingLayerName(int sortingLayer);
/// The order of a cursor, above every placed decal.
inline constexpr int CursorOrder = 999;

/// The object layer of everything that the canvas draws.
inline constexpr char PaintSystemLayer[] = "PaintSystem";

}  // namespace NORV::Velkor::DecalCanvas
