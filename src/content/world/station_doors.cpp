/*
 * Puts three working doors on the police station, each from a DoorPlan. AddStationDoors works out
 * the places from the yard's size, and AddDoor makes a fixed object with a trigger, a moving leaf
 * from AddLeaf and a Door that holds the leaf's mechanism. The plan's slides flag must suit both
 * halves: it picks the leaf's pivot as well as the mechanism that moves it.
 */
#include "content/world/station_doors.h"

#include "core/data/audio_events.h"
#include "gameplay/doors/door.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/renderer.h"

namespace NORV::Velkor {
namespace {

constexpr Color GateSteel{0.32f, 0.36f, 0.42f, 1};
constexpr Color DoorBlue{0.12f, 0.22f, 0.45f, 1};
constexpr Color BarSteel{0.55f, 0.57f, 0.6f, 1};

struct DoorPlan {
    int id;
    DoorType type;
    const char* name;
    /// Of the doorway's floor, in the station's space.
    Vector3 position;
    /// Width, height and thickness of the moving leaf.
    Vector3 leaf;
    /// How deep the trigger reaches to either side.
    float reach;
    bool slides;
};

/// A leaf whose pivot is at its hinge when it swings and at its middle when it slides.
Ref<SceneObject> AddLeaf(SceneObject& door, const DoorPlan& plan, const WorldArt& art, Color color) {
    const Ref<SceneObject> leaf = door.CreateChild("Leaf");
    // The pivot and the box shift by opposite amounts, so a closed leaf fills the doorway either
    // way. The front door, 1.3 wide, has its pivot at -0.65 and its box at +0.65 from there.
    const float offset = plan.slides ? 0 : plan.leaf.x / 2;
    leaf->SetLocalPosition({plan.slides ? 0 : -plan.leaf.x / 2, 0, 0});
    MeshBuilder look;
    look.SetColor(color).Box({offset, plan.leaf.y / 2, 0}, plan.leaf, 0.02f);
    if (plan.id == StationDoorIds::JailDoor) {
        look.SetColor(BarSteel);
        // Nine bars from -0.6 to 0.6 for a leaf 1.4 wide. They are laid out around x = 0 without
        // the offset, which fits because the jail door slides and has its pivot in the middle.
        for (float x = -plan.leaf.x / 2 + 0.1f; x < plan.leaf.x / 2; x += 0.15f) {
            look.Box({x, plan.leaf.y / 2, plan.leaf.z}, {0.04f, plan.leaf.y, 0.04f});
        }
    }
    AddMesh(*leaf, look.Build(plan.name), art.structure);
    // The solid collider is a child of the leaf, so it moves along with it. AddDoor looks it up by
    // this name.
    const Ref<SceneObject> blocker = leaf->CreateChild("Blocker");
    blocker->AddComponent<BoxCollider>(plan.leaf, Vector3(offset, plan.leaf.y / 2, 0));
    return leaf;
}

void AddDoor(SceneObject& station, const DoorPlan& plan, const WorldArt& art, Color color) {
    const Ref<SceneObject> object = station.CreateChild(plan.name);
    object->SetLocalPosition(plan.position);
    // The trigger stays in the doorway while the leaf moves. It is half a metre wider than the
    // leaf on either side; for the gate that makes 9 wide and 12 deep.
    object
        ->AddComponent<BoxCollider>(Vector3(plan.leaf.x + 1, plan.leaf.y, 2 * plan.reach),
                                    Vector3(0, plan.leaf.y / 2, 0))
        ->SetTrigger(true);

    const Ref<SceneObject> leaf = AddLeaf(*object, plan, art, color);
    const Ref<Door> door = object->AddComponent<Door>();
    door->doorId = plan.id;
    door->doorType = plan.type;
    door->doorColliders = {leaf->Find("Blocker")->GetComponent<BoxCollider>()};
    door->doorSound.eventReference = GameSounds::JailSlideGate;
    if (plan.slides) {
        const Ref<DoorSlideMechanism> slide = object->AddComponent<DoorSlideMechanism>();
        slide->doorTransform = leaf;
        slide->axis = DoorAxis::X;
        // Stops 0.2 short of the full width, so the end of an open leaf still shows in the
        // doorway: the gate travels 7.8 of its 8.
        slide->slideDistance = plan.leaf.x - 0.2f;
        door->doors = {slide};
    } else {
        const Ref<DoorRotateMechanism> swing = object->AddComponent<DoorRotateMechanism>();
        swing->doorTransform = leaf;
        swing->invert = true;
        door->doors = {swing};
    }
}

}  // namespace

void AddStationDoors(SceneObject& station, Vector2 yardSize, const WorldArt& art) {
    // The station's origin is the middle of the yard, and yardSize.y is its depth along z. A yard
    // of 40 by 40 has the gate at z = 20 and the jail door at (10, 0, -10).
    const float front = yardSize.y / 2;
    // Wide enough for a car, at the yard's front edge.
    AddDoor(
        station,
        {StationDoorIds::VehicleGate, DoorType::PoliceOnly, "StationGate", {0, 0, front}, {8, 2.6f, 0.25f}, 6, true},
        art, GateSteel);
    AddDoor(station,
            {StationDoorIds::FrontDoor,
             DoorType::PoliceAndDrifter,
             "StationFrontDoor",
             {-yardSize.x / 4, 0, 4},
             {1.3f, 2.2f, 0.08f},
             2,
             false},
            art, DoorBlue);
    // AddStationPrison works out this same position by itself to place the cells and points, so a
    // change here has to be made there too.
    AddDoor(station,
            {StationDoorIds::JailDoor,
             DoorType::PoliceOnly,
             "JailDoor",
             {yardSize.x / 4, 0, -front / 2},
             {1.4f, 2.3f, 0.06f},
             1.5f,
             true},
            art, GateSteel);
}

}  // namespace NORV::Velkor
