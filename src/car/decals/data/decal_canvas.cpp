/*
 * Maps each camera side to its rectangle of the decal texture, its rectangle of the canvas and the
 * turn between the two. `ToTexture` combines these tables, and the canvas size is derived from the
 * texture region, so a change to one table must be matched in the others. All of it is stateless.
 */
#include "car/decals/data/decal_canvas.h"

namespace NORV::Velkor::DecalCanvas {

Rect TextureRegion(DecalCameraMode side) {
    switch (side) {
        case DecalCameraMode::Left:
            return {0, 0, 1, 0.25f};
        case DecalCameraMode::Right:
            return {0, 0.25f, 1, 0.25f};
        case DecalCameraMode::Top:
            return {0, 0.5f, 1, 0.25f};
        case DecalCameraMode::Hood:
            return {0, 0.75f, 0.5f, 0.25f};
        case DecalCameraMode::Back:
            break;
    }
    // `Back` leaves the switch to end here, so that every path returns a rectangle.
    return {0.5f, 0.75f, 0.5f, 0.25f};
}

Vector2 CanvasCentre(DecalCameraMode side) {
    switch (side) {
        case DecalCameraMode::Left:
            return {0, 2};
        case DecalCameraMode::Right:
            return {0, -2};
        case DecalCameraMode::Top:
            return {0, 6};
        case DecalCameraMode::Hood:
            return {-10, 0};
        case DecalCameraMode::Back:
            break;
    }
    return {10, 0};
}

glm::mat2 CanvasToTextureTurn(DecalCameraMode side) {
    // Columns are where the canvas's x and y axes go.
    switch (side) {
        case DecalCameraMode::Right:
            return {1, 0, 0, 1};
        case DecalCameraMode::Left:
        case DecalCameraMode::Top:
            return {-1, 0, 0, -1};
        case DecalCameraMode::Hood:
            // Canvas x runs up the texture and canvas y runs towards its left; `Back` is the exact
            // opposite.
            return {0, 1, -1, 0};
        case DecalCameraMode::Back:
            break;
    }
    return {0, -1, 1, 0};
}

Vector2 CanvasSize(DecalCameraMode side) {
    // `Left` covers 1 by 0.25 of the texture, so 8 by 2 units; `Hood` covers 4 by 2, swapped below
    // to 2 by 4.
    const Vector2 across = TextureRegion(side).Size() * UnitsAcross;
    const bool isQuarterTurned = side == DecalCameraMode::Hood || side == DecalCameraMode::Back;
    return isQuarterTurned ? Vector2{across.y, across.x} : across;
}

Vector2 ToTexture(DecalCameraMode side, Vector2 canvasPoint) {
    // For `Left`, the point (1, 2) is (1, 0) from the centre, turned to (-1, 0) and divided by 8,
    // which gives (0.375, 0.125). Nothing is clamped: a point outside the side's rectangle lands
    // outside its region.
    const Vector2 offset = CanvasToTextureTurn(side) * (canvasPoint - CanvasCentre(side)) / UnitsAcross;
    return TextureRegion(side).Center() + offset;
}

int SortingLayerOf(DecalCameraMode side) {
    switch (side) {
        case DecalCameraMode::Left:
            return PaintLayerLeft;
        case DecalCameraMode::Right:
            return PaintLayerRight;
        default:
            return PaintLayerTop;
    }
}

const char* SortingLayerName(int sortingLayer) {
    switch (sortingLayer) {
        case PaintLayerLeft:
            return "PaintLayerLeft";
        case PaintLayerRight:
            return "PaintLayerRight";
        case PaintLayerTop:
            return "PaintLayerTop";
        default:
            return "Default";
    }
}

}  // namespace NORV::Velkor::DecalCanvas
