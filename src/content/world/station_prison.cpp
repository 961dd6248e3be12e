/*
 * Builds the jail behind the station and tells the prison controller where everything is.
 * AddStationPrison starts from the jail door's place, sets the cell block behind it, creates the
 * marker points and fills in one record per cell. AddCellBlock and that last loop both centre the
 * row on the block, and this is what puts the prisoners between the walls. Points that are scene
 * objects stay in local space, while the release point and the cell records are world positions.
 */
#include "content/world/station_prison.h"

#include "car/data/car_layers.h"
#include "gameplay/career/game_play_prison_controller.h"
#include "platform/physics/collider.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/renderer.h"

namespace NORV::Velkor {
namespace {

constexpr Color CellWall{0.78f, 0.72f, 0.62f, 1};
constexpr Color CellFloor{0.42f, 0.4f, 0.38f, 1};
constexpr Color BarSteel{0.55f, 0.57f, 0.6f, 1};
constexpr Color PoliceBlue = Color::Hex(0x2F80FF, 0.55f);

/// Thirteen cells for the wanted chase's catches, and cell 0, where an escort's route ends.
constexpr int CellCount = 14;
constexpr float CellWidth = 2.5f;
constexpr float CellDepth = 3;
constexpr float CellHeight = 2.8f;
/// How far behind the jail door the cells' bars stand.
constexpr float CellsBehindDoor = 7;
constexpr float ParkingSpacing = 4.5f;

/// A soft column of light over a point.
void AddBeam(SceneObject& object, Color color, float height) {
    const Ref<LineRenderer> line = object.CreateChild("Beam")->AddComponent<LineRenderer>();
    // The points are relative to the beam's own object, so the light follows the point it marks.
    line->useWorldSpace = false;
    line->points = {Vector3(0), Axis::Up * (height * 0.6f), Axis::Up * height};
    line->startColor = color;
    // The same colour with no alpha, so the column fades out towards its top.
    line->endColor = Color(color.r, color.g, color.b, 0);
    line->startWidth = 1.2f;
    line->endWidth = 0.6f;
    line->SetMaterial(Materials::Flat());
}

Ref<SceneObject> AddPoint(SceneObject& parent, const char* name, Vector3 local, bool shown) {
    const Ref<SceneObject> point = parent.CreateChild(name);
    point->SetLocalPosition(local);
    AddBeam(*point, PoliceBlue, 4);
    // Switches the whole point, beam included. A point that should stay active without its light
    // has to switch off the Beam child instead.
    point->SetActive(shown);
    return point;
}

/// Floor, walls and bars of the row, with colliders that keep a prisoner in.
void AddCellBlock(SceneObject& block, const WorldArt& art) {
    // The block's origin is the middle of the row of bars, with the cells reaching back to -z.
    // Fourteen cells of 2.5 make a row 35 long, from -17.5 to 17.5.
    const float length = CellCount * CellWidth;
    MeshBuilder look;
    look.SetColor(CellFloor).Box({0, 0.05f, -CellDepth / 2}, {length + 0.4f, 0.1f, CellDepth + 0.4f});
    look.SetColor(CellWall).Box({0, CellHeight / 2, -CellDepth}, {length + 0.4f, CellHeight, 0.2f});
    look.Box({0, CellHeight + 0.1f, -CellDepth / 2}, {length + 0.4f, 0.2f, CellDepth + 0.4f});
    block.AddComponent<BoxCollider>(Vector3(length + 0.4f, CellHeight, 0.2f), Vector3(0, CellHeight / 2, -CellDepth));
    // One wall more than there are cells, since neighbours share one and both ends need theirs: 15
    // for 14 cells.
    for (int wall = 0; wall <= CellCount; ++wall) {
        const float x = -length / 2 + wall * CellWidth;
        look.SetColor(CellWall).Box({x, CellHeight / 2, -CellDepth / 2}, {0.15f, CellHeight, CellDepth});
        block.CreateChild("Wall")->AddComponent<BoxCollider>(Vector3(0.15f, CellHeight, CellDepth),
                                                             Vector3(x, CellHeight / 2, -CellDepth / 2));
    }
    look.SetColor(BarSteel);
    for (float x = -length / 2 + 0.12f; x < length / 2; x += 0.16f) {
        look.Box({x, CellHeight / 2, 0}, {0.04f, CellHeight, 0.04f});
    }
    look.Box({0, CellHeight - 0.1f, 0}, {length, 0.08f, 0.08f}).Box({0, 1, 0}, {length, 0.06f, 0.06f});
    // A single box closes the whole front, where the drawn bars have gaps of 0.12 between them.
    block.CreateChild("Bars")->AddComponent<BoxCollider>(Vector3(length, CellHeight, 0.1f),
                                                         Vector3(0, CellHeight / 2, 0));
    AddMesh(block, look.Build("JailCells"), art.structure);
}

}  // namespace

void BuildJailEnterPoint(SceneObject& object) {
    AddBeam(object, PoliceBlue, 3);
}

void AddStationPrison(SceneObject& station, Vector2 yardSize, const WorldArt& art) {
    const float front = yardSize.y / 2;
    // Must match the jail door's position in AddStationDoors.
    const Vector3 door{yardSize.x / 4, 0, -front / 2};
    // The prison gets no position of its own, so its children's local positions are also positions
    // in the station's space. The loop below relies on this when it passes the block's position to
    // station.TransformPoint.
    const Ref<SceneObject> prison = station.CreateChild("Prison");
    const Ref<SceneObject> block = prison->CreateChild("Cells");
    // Has to come before the points and cell records, which read the block's position back.
    block->SetLocalPosition(door - Vector3(0, 0, CellsBehindDoor));
    AddCellBlock(*block, art);

    const Ref<GamePlayPrisonController> controller = prison->AddComponent<GamePlayPrisonController>();
    controller->prisonId = 0;
    controller->jailEnterPoint = JailEnterPointKey;
    controller->jailPointParent = prison->CreateChild("Entrances");
    controller->groundMask = Layers::Mask({CarLayers::Ground});
    controller->prisonArrestPoint = AddPoint(*prison, "ArrestPoint", {door.x, 0, door.z + 14}, false);
    controller->prisonJailPoint = AddPoint(*prison, "JailPoint", door, false);
    controller->playMiniGamePoint = AddPoint(*prison, "MiniGamePoint", block->LocalPosition() - Vector3(0, 0, 1), true);
    // The mini-game point and the waypoints are active but unlit: only their beams are switched
    // off.
    controller->playMiniGamePoint->Find("Beam")->SetActive(false);
    // Listed from 3 in front of the jail door to 3 behind it, so that the path leads through the
    // doorway.
    controller->waypointsForJailCell = {AddPoint(*prison, "Waypoint", {door.x, 0, door.z + 3}, true),
                                        AddPoint(*prison, "Waypoint", {door.x, 0, door.z - 3}, true)};
    for (const Ref<SceneObject>& waypoint : controller->waypointsForJailCell) waypoint->Find("Beam")->SetActive(false);
    // In world space, 8 beyond the yard's front edge. It is worked out once, so the station must
    // already stand in its final place, and the same goes for the cell records.
    controller->drifterReleasePoint = station.TransformPoint({0, 0, front + 8});

    const Quaternion facing = station.Rotation();
    for (int cell = 0; cell < CellCount; ++cell) {
        // Counting from the middle, (CellCount - 1) / 2 = 6.5, puts cell 0 at -16.25, halfway
        // between its walls at -17.5 and -15. The division must stay in floating point, or the row
        // would shift by half a cell.
        const float x = block->LocalPosition().x + (cell - (CellCount - 1) / 2.0f) * CellWidth;
        const float z = block->LocalPosition().z;
        const float parkingX = door.x + (cell - (CellCount - 1) / 2.0f) * ParkingSpacing;
        // The map's key and cellSlotKey are the same number and must fit in a uint8_t, which
        // allows for 256 cells. The player stands at 0.1, the top of the cell's floor, and faces
        // the bars along the station's +z.
        controller->prisonCellPoints[static_cast<uint8_t>(cell)] = {
            .cellSlotKey = static_cast<uint8_t>(cell),
            .jailEnterPoint = station.TransformPoint({x, 0, z + 1.2f}),
            .playerPosition = station.TransformPoint({x, 0.1f, z - CellDepth / 2}),
            .playerRotation = facing,
            .carPosition = station.TransformPoint({parkingX, 3, door.z + 22}),
            .carRotation = facing};
    }
}

}  // namespace NORV::Velkor
