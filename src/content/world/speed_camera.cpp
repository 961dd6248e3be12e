/*
 * Assembles the roadside speed camera and registers it as a catalogue template. BuildSpeedCamera
 * puts a rigid body and the gameplay item on the root, then hangs two children below it: the
 * visible camera with its solid collider, and the repair zone with its trigger and ground marking.
 * The item is handed references to these parts, so it can work on them without searching. Both
 * meshes are made anew for each object built.
 */
#include "content/world/speed_camera.h"

#include "car/data/car_layers.h"
#include "gameplay/speed_cameras/speed_game_play_camera_item.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/renderer.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {
namespace {

constexpr float PoleHeight = 4.2f;
constexpr Vector3 HousingSize{0.55f, 0.5f, 0.8f};
/// The side of the square in which a police player stands to mend it, in metres.
constexpr float RepairZoneSide = 8;

constexpr Color PoleGrey{0.58f, 0.6f, 0.62f, 1};
constexpr Color HousingYellow{0.96f, 0.72f, 0.12f, 1};
constexpr Color LensBlack{0.05f, 0.06f, 0.08f, 1};
constexpr Color StripeWhite{0.95f, 0.95f, 0.92f, 1};

MeshPtr CameraMesh() {
    MeshBuilder look;
    look.SetColor(PoleGrey)
        .Box({0, 0.06f, 0}, {0.7f, 0.12f, 0.7f}, 0.02f)
        .Cylinder({0, 0.1f, 0}, {0, PoleHeight, 0}, 0.09f, 0.07f, 12);
    // The housing rests on the pole's end: its middle is at 4.2 + 0.25 = 4.45. The parts below are
    // placed from this point and move with it.
    const Vector3 housing{0, PoleHeight + HousingSize.y / 2, 0.1f};
    look.SetColor(HousingYellow).Box(housing, HousingSize, 0.05f);
    // The stripe is 0.01 wider than the housing, so it shows by 0.005 on either side, and 0.1
    // shorter, so it stays hidden at the front and back.
    look.SetColor(StripeWhite)
        .Box(housing + Vector3(0, 0, 0.005f), {HousingSize.x + 0.01f, 0.08f, HousingSize.z - 0.1f});
    // It watches the traffic coming towards it.
    look.SetColor(LensBlack).Cylinder(housing + Vector3(0, 0.05f, HousingSize.z / 2),
                                      housing + Vector3(0, 0.05f, HousingSize.z / 2 + 0.08f), 0.14f, 0.12f, 16);
    // The hood reaches 0.62 in front of the housing's middle and the lens ends at 0.48, which
    // leaves 0.14 of cover above the glass.
    look.SetColor(HousingYellow).Box(housing + Vector3(0, HousingSize.y / 2 + 0.03f, 0.12f), {0.65f, 0.05f, 1}, 0.01f);
    return look.Build("Speed Camera");
}

MeshPtr ZoneMesh() {
    MeshBuilder ring;
    const float half = RepairZoneSide / 2;
    ring.SetColor(Color::Hex(0x2F80FF, 0.22f)).Box({0, 0.03f, 0}, {RepairZoneSide, 0.02f, RepairZoneSide});
    ring.SetColor(Color::Hex(0x2F80FF, 0.9f));
    // The border strips reach higher than the tinted square, 0.065 against 0.04, so they stay
    // visible on top of it.
    for (const float side : {-half, half}) {
        ring.Box({side, 0.05f, 0}, {0.12f, 0.03f, RepairZoneSide});
        ring.Box({0, 0.05f, side}, {RepairZoneSide, 0.03f, 0.12f});
    }
    return ring.Build("Speed Camera Repair Zone");
}

void BuildSpeedCamera(SceneObject& object) {
    const Ref<RigidBody> body = object.AddComponent<RigidBody>(60.0f);
    // Low, so that it stands up by itself and tips over only to a car.
    body->SetCenterOfMass({0, 0.4f, 0});
    body->interpolate = false;
    body->angularDamping = 0.4f;

    const Ref<SpeedGamePlayCameraItem> item = object.AddComponent<SpeedGamePlayCameraItem>();
    item->itemRigidbody = body;
    item->groundMask = Layers::Mask({CarLayers::Ground});
    item->normalMaterial = Materials::Lit({.smoothness = 0.3f});
    item->brokenMaterial = Materials::Lit({.color = {0.24f, 0.2f, 0.18f, 1}});

    const Ref<SceneObject> camera = object.CreateChild("CameraBody");
    // The item's normal material must be set before this line, as the mesh starts out with it.
    item->cameraBody = AddMesh(*camera, CameraMesh(), item->normalMaterial);
    // One box from the ground to the housing's top, 4.7 high, stands in for pole and housing. Its
    // z range of -0.4 to 0.5 ends level with the housing's front.
    item->cameraBodyBoxCollider = camera->AddComponent<BoxCollider>(
        Vector3(0.7f, PoleHeight + HousingSize.y, 0.9f), Vector3(0, (PoleHeight + HousingSize.y) / 2, 0.05f));

    const Ref<SceneObject> zone = object.CreateChild("RepairZone");
    // The trigger covers the same 8 by 8 square that ZoneMesh draws. It sits on the zone and not
    // on the indicator, so hiding the marking doesn't switch the trigger off.
    zone->AddComponent<BoxCollider>(Vector3(RepairZoneSide, 3, RepairZoneSide), Vector3(0, 1.5f, 0))->SetTrigger(true);
    item->rangeIndicator = zone->CreateChild("RangeIndicator");
    AddMesh(*item->rangeIndicator, ZoneMesh(), Materials::Flat());
    item->rangeIndicator->SetActive(false);
}

}  // namespace

void RegisterSpeedCamera() {
    Catalogue::RegisterTemplate(SpeedCameraKey, BuildSpeedCamera);
}

}  // namespace NORV::Velkor
