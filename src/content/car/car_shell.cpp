/*
 * Assembles a car's scene objects from its roster entry. The constructor works out the layout, the
 * collision mesh and the running gear once; Build is const and hangs objects made from them under
 * the root it is given, so one shell can serve several roots. Build creates the hub first, and its
 * helpers then leave in it references to the pieces, locators and colliders they make. The use
 * decides between garage and driven wheels and whether there are inner colliders. CabinOf turns a
 * design into cabin measurements, from which the interior camera is also placed.
 */
#include "content/car/car_shell.h"

#include "car/data/car_layers.h"
#include "car/decals/decal_upgrade.h"
#include "car/garage/presentation/car_contact_shadow.h"
#include "car/garage/presentation/car_light_controller.h"
#include "car/garage/presentation/car_lod.h"
#include "car/garage/presentation/garage_wheels.h"
#include "car/garage/upgrades/car_tuning_upgrade.h"
#include "car/garage/upgrades/paint_upgrades.h"
#include "car/garage/upgrades/performance_upgrades.h"
#include "car/garage/upgrades/suspension.h"
#include "car/garage/upgrades/visual_part_components.h"
#include "car/garage/upgrades/visual_part_upgrade.h"
#include "content/car/car_materials.h"
#include "content/car/car_pieces.h"
#include "online/room_service/network_car_visibility_config.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/material.h"
#include "platform/vehicle/vehicle_wheel.h"

namespace NORV::Velkor {
namespace {

// The order is the index into the suspension's wheels and the order in which the hub's wheel
// colliders are appended. The letters are read too: the first picks the axle and the last the
// side, so "RL" stands at negative z and negative x.
constexpr std::array WheelNames{"FL", "FR", "RL", "RR"};
/// A stock tyre's wall stands this far outside the body's widest line; the arches flare over it.
constexpr float TirePoke = 0.006f;
constexpr float BodyFriction = 0.15f;
// In degrees. The cabin layout and the steering locator share it, so that both describe the same
// wheel.
constexpr float SteeringWheelTilt = 20;

// The pose is relative to the parent; left out, it puts the child exactly on the parent.
Ref<SceneObject> AddChild(SceneObject& parent, std::string name, Vector3 position = {}, Vector3 eulerAngles = {}) {
    const Ref<SceneObject> child = parent.CreateChild(std::move(name));
    child->SetLocalPose(position, Euler(eulerAngles));
    return child;
}

void AddControllers(SceneObject& root) {
    CarMaterialController& materials = *root.AddComponent<CarMaterialController>();
    materials.bodyMaterial = CarMaterials::Get().body;
    materials.lowQualityBodyMaterial = CarMaterials::Get().lowQualityBody;
    materials.windShieldMaterial = CarMaterials::Get().windShield;
    root.AddComponent<CarLightController>();
    root.AddComponent<CarLodController>();

    VisualUpgradeController& looks = *root.AddComponent<VisualUpgradeController>();
    looks.Add<BodyPaintUpgrade>();
    looks.Add<WindshieldPaintUpgrade>();
    looks.Add<DecalUpgrade>();
    looks.Add<VisualPartUpgrade>();
    looks.Add<CarTuningUpgrade>();
    PerformanceUpgradeController& performance = *root.AddComponent<PerformanceUpgradeController>();
    performance.Add<EnginePerformanceUpgrade>();
    performance.Add<GearPerformanceUpgrade>();
}

// Files the piece in the hub under its type. A type holds a list because the four rims share one
// entry, while a body part adds a single piece to its own.
void AddPiece(CarProperties& hub, SceneObject& object, CarVisualPartType type) {
    const Ref<CarLodComponent> piece = object.AddComponent<CarLodComponent>();
    piece->visualPartType = type;
    // Rims hang under the wheel models, not at a body part's pivot, so they are the one type left
    // out of this.
    piece->positionBasedOnDetachablePart = type != CarVisualPartType::Rim;
    hub.visualPartLodComponents[type].push_back(piece);
}

/// One of the running gear's meshes, which are modelled for the right side. Only a car nearby shows them.
Ref<SceneObject> AddGear(SceneObject& parent, const CarPieceModel& gear, const char* name, float side,
                         float rimDiameter) {
    // In the same unit as the tyre settings' rim diameter: a 19 rim leaves the gear at its
    // modelled size, a 20 one enlarges it by about 5%.
    constexpr float ModelledForRimDiameter = 19;
    constexpr float VisibleDistance = 14;
    // The name must be one of the gear's meshes, because the found entry is used straight away
    // without a check for the end of the list.
    const Ref<MeshRenderer> renderer = AddCarMesh(parent, *std::ranges::find(gear.meshes, name, &CarMesh::name));
    renderer->maxDistance = VisibleDistance;
    // The left side gets a half turn instead of a negative scale, which would reverse the winding
    // of the triangles.
    renderer->Object().SetLocalEulerAngles({0, side < 0 ? 180 : 0, 0});
    renderer->Object().SetLocalScale(Vector3{rimDiameter / ModelledForRimDiameter});
    return renderer->ObjectRef();
}

}  // namespace

// The seat, steering and mirror anchors must exist in the layout; the rear seat is the optional
// one.
CabinLayout CabinOf(const CarDesign& design) {
    const CarLayout layout(design);
    // Flips the seats' x, so that a seat anchor at 0.4 gives a hip at -0.4. The steering anchor is
    // taken as it stands.
    const Vector3 toLeft{-1, 1, 1};
    CabinLayout cabin{.driverHip = layout.anchors.at("seat") * toLeft,
                      .wheelCenter = layout.anchors.at("steering"),
                      .wheelTilt = SteeringWheelTilt,
                      .floorHeight = layout.floorHeight,
                      .sillHeight = layout.anchors.at("mirror").y + 0.02f,
                      .halfWidth = layout.cabinHalfWidth + 0.05f,
                      .roofHeight = design.cabin.height};
    // The sides lean inwards by the tumblehome for each metre above the sill. With a half width of
    // 0.7, a tumblehome of 0.3, a roof at 1.3 and a sill at 0.9 this gives 0.7 - 0.3 * 0.4 = 0.58.
    // It needs the roof and sill heights filled in above.
    cabin.roofHalfWidth = layout.cabinHalfWidth - design.cabin.tumblehome * (cabin.roofHeight - cabin.sillHeight);
    // Without a rear seat the rear hip keeps its default.
    if (layout.anchors.contains("rearSeat")) cabin.rearHip = layout.anchors.at("rearSeat") * toLeft;
    return cabin;
}

// Design() reads m_Entry, so m_Entry must stay declared before the other members, which are
// initialised in the order of their declaration. The shell keeps a pointer into the roster, whose
// entry must outlive it.
CarShell::CarShell(const std::string& carId)
    : m_Entry(&CarRoster::Get().Find(carId)),
      m_Layout(Design()),
      m_Collider(CollisionMesh::Create(*GenerateCarCollider(Design()))),
      m_RunningGear(GenerateFitting("running-gear")) {}

CarProperties& CarShell::Build(SceneObject& root, Use use) const {
    CarProperties& hub = *root.AddComponent<CarProperties>();
    // Must come before AddWheels, which takes the tyre sizes and the suspension travel from this
    // configuration.
    hub.carConfiguration = Asset<CarContainer>()->GetCar(m_Entry->id);
    // Rises steeply at first and then flattens: the first fifth of the range already covers 0.42
    // of the output.
    hub.SettingsToFill().gearRatioCurve = AnimationCurve::Smooth({{0, 0}, {0.2f, 0.42f}, {0.5f, 0.78f}, {1, 1}});
    root.AddComponent<RigidBody>(m_Entry->weight);
    AddControllers(root);

    const Ref<SceneObject> collider = root.CreateChild("EXT_Collider");
    collider->SetLayer(Layers::Named(CarLayers::Vehicle));
    hub.mainCollider = collider->AddComponent<MeshCollider>(m_Collider);
    // Made anew for each car, so that a change to one car's friction leaves the others alone.
    hub.mainCollider->material = std::make_shared<PhysicsMaterial>(PhysicsMaterial{.friction = BodyFriction});

    AddPieces(hub);
    AddLocators(hub);
    AddWheels(hub, use);
    if (use == Use::Play) AddInnerColliders(hub);
    AddContactShadow(root);
    return hub;
}

/// Boxes well inside the outer collider, so that they change neither how the car drives nor what it meets: the
/// chassis, the doors and the loose parts, which the car's components switch and tag one by one. A remote car keeps
/// only the outer one.
void CarShell::AddInnerColliders(CarProperties& hub) const {
    SceneObject& root = hub.Object();
    const Bounds& body = m_Layout.bounds;
    const auto box = [&](std::string name, Vector3 center, Vector3 size) {
        const Ref<SceneObject> object = AddChild(root, std::move(name), center);
        object->SetLayer(Layers::Named(CarLayers::Vehicle));
        return object->AddComponent<BoxCollider>(size);
    };
    const Vector3 size = body.Size();
    // A body of 1.8 by 1.4 by 4.5 gets a chassis box of 1.08 by 0.42 by 2.925.
    hub.chassisCollider = box("Chassis", body.center, size * Vector3(0.6f, 0.3f, 0.65f));
    for (const float side : {-1.f, 1.f}) {
        // On a body 2 wide the door's centre is 0.6 from the middle and its outer face 0.65, well
        // short of the side at 1. The left door comes first in the list.
        const Vector3 door = body.center + Axis::Right * (side * size.x * 0.3f);
        hub.doorColliders.push_back(
            box(side < 0 ? "Door_Left" : "Door_Right", door, size * Vector3(0.05f, 0.25f, 0.3f)));
    }
    for (const CarVisualPartType type : {CarVisualPartType::Hood, CarVisualPartType::FrontBumper,
                                         CarVisualPartType::RearBumper, CarVisualPartType::BackPart}) {
        // Half way from the middle of the body to the part.
        const Vector3 place = Lerp(body.center, PiecePivot(Design(), type), 0.5f);
        hub.partsColliders.push_back(box(std::string(EnumName(type)) + "_Collider", place, Vector3(0.2f)));
    }
}

void CarShell::AddPieces(CarProperties& hub) const {
    for (const CarVisualPartType type : EnumValues<CarVisualPartType>()) {
        // AddWheels makes the rims, one for each wheel.
        if (type == CarVisualPartType::Rim) continue;
        // The object is named after its enumerator, so renaming an enumerator also renames the
        // object that others may look up.
        const Ref<SceneObject> object = AddChild(hub.Object(), EnumName(type), PiecePivot(Design(), type));
        AddPiece(hub, *object, type);
        hub.visualPartUpgradeComponents[type] = object->AddComponent<VisualPartUpgradeComponent>();
        hub.visualPartUpgradeComponents[type]->visualPartType = type;
    }
}

void CarShell::AddLocators(CarProperties& hub) const {
    SceneObject& root = hub.Object();
    const CarAnchors& anchors = m_Layout.anchors;
    const Bounds& bounds = m_Layout.bounds;
    hub.steeringWheelLocator = AddChild(root, "Steering_Locator", anchors.at("steering"), {SteeringWheelTilt, 0, 0});
    hub.policeLightLocator = AddChild(root, "PoliceLight_Locator", anchors.at("roof") + Axis::Forward * 0.15f);
    hub.policeSecretLightLocator = AddChild(root, "PoliceSecretLight_Locator",
                                            anchors.at("nose") + Vector3{0, Design().frontPlateRise + 0.13f, 0.005f});

    for (const float side : {-1.f, 1.f}) {
        // At 70% of the half width: a half width of 0.9 puts the lights at 0.63 either side.
        const float x = side * bounds.extents.x * 0.7f;
        hub.carLightLocators[CarLightType::Main].push_back(
            AddChild(root, "Headlight_Locator", {x, Design().hull.noseHeight - 0.05f, bounds.Max().z - 0.1f}));
        // The half turn makes the brake lights face backwards.
        hub.carLightLocators[CarLightType::Brake].push_back(AddChild(
            root, "Brakelight_Locator", {x, Design().hull.tailHeight - 0.1f, bounds.Min().z + 0.08f}, {0, 180, 0}));
    }

    hub.SettingsToFill().cameraProperties.carDimensions = bounds.Size();
    hub.SettingsToFill().cameraProperties.cameraTarget = AddChild(root, "CameraTarget", bounds.center);
    hub.SettingsToFill().cameraProperties.interiorCameraPoint =
        AddChild(root, "InteriorCamera", DriverEyePoint(CabinOf(Design())));
    // Comes last, once the dimensions, the target and the interior point it works with are filled
    // in.
    hub.ConfigureCameraProperties();
}

void CarShell::AddWheels(CarProperties& hub, Use use) const {
    SceneObject& root = hub.Object();
    const CarTireSettings& tires = hub.carConfiguration->defaultTireSettings;
    // Puts the tyre's outer wall TirePoke outside the hull and steps back half a tyre, whose width
    // is in inches. A hull 1.9 wide with a 10 inch tyre gives 0.95 + 0.006 - 0.127 = 0.829.
    const float halfTrack = Design().hull.width / 2 + TirePoke - tires.tireWidth / InchesPerMetre / 2;
    // The front value serves all four wheels.
    const float travel = hub.carConfiguration->defaultTuneSettings.frontSuspensionDistance;
    Suspension& suspension = *root.AddComponent<Suspension>();
    hub.discCaliperHub = root.CreateChild("Brakes");

    for (size_t i = 0; i < WheelNames.size(); ++i) {
        const std::string name = WheelNames[i];
        const float side = name.ends_with('L') ? -1 : 1;
        // The axle stands one tyre radius up, so that the tyre touches the ground at the root's
        // height.
        const Vector3 axle{side * halfTrack, tires.Radius(),
                           (name.starts_with('F') ? 1 : -1) * Design().hull.wheelbase / 2};

        // The mount is raised by half the travel, so that a wheel hanging halfway down its
        // suspension is at the axle. With a travel of 0.2 the mount is 0.1 above it.
        const Ref<SceneObject> mount = AddChild(root, "WheelCollider_" + name, axle + Axis::Up * travel / 2.f);
        const Ref<WheelCollider> collider = hub.wheelColliders.emplace_back(mount->AddComponent<WheelCollider>());
        collider->radius = tires.Radius();
        collider->suspensionDistance = travel;
        const Ref<SceneObject> model = AddChild(root, "Wheel_" + name, axle);
        // The left rim's half turn sits on a child, so that the model itself keeps an unturned
        // pose for the wheel component that is given it.
        AddPiece(hub, *AddChild(*model, "WHL_" + name, {}, {0, side < 0 ? 180 : 0, 0}), CarVisualPartType::Rim);

        SuspensionWheelData& rig = suspension.wheels[i];
        // Camber, hub and spin are nested in that order, so that each inherits the motion of the
        // one before. The strut hangs from the hub and so stays out of the spin.
        rig.wheelCamberTransform = AddChild(root, "Suspension_" + name, axle);
        rig.wheelHubTransform = rig.wheelCamberTransform->CreateChild("Hub");
        rig.wheelSpinTransform = rig.wheelHubTransform->CreateChild("Spin");
        AddGear(*rig.wheelHubTransform, m_RunningGear, "Strut", side, tires.rimDiameter);
        const Ref<SceneObject> brake = AddChild(*hub.discCaliperHub, "Brake_" + name, axle);
        AddGear(*brake, m_RunningGear, "Caliper", side, tires.rimDiameter);

        if (use == Use::Garage) {
            rig.garageWheelCollider = mount->AddComponent<GarageWheelCollider>();
            rig.garageWheelCollider->wheelCollider = collider;
            rig.garageWheelCollider->wheelTransform = model;
            const Ref<DiscCaliperHub> follower = brake->AddComponent<DiscCaliperHub>();
            follower->wheelCollider = collider;
            // In the garage the disc belongs to the brake, and its follower is handed the disc to
            // move.
            follower->discTransform = AddGear(*brake, m_RunningGear, "Disc", side, tires.rimDiameter);
        } else {
            rig.vehicleWheelCollider = mount->AddComponent<VehicleWheel>();
            rig.vehicleWheelCollider->collider = collider;
            rig.vehicleWheelCollider->model = model;
            const Ref<DiscCaliper> follower = brake->AddComponent<DiscCaliper>();
            follower->wheelCollider = collider;
            follower->wheelTransform = model;
            // On a driven car the disc hangs from the spin node and turns with it, while the
            // caliper stays under the brake.
            AddGear(*rig.wheelSpinTransform, m_RunningGear, "Disc", side, tires.rimDiameter);
        }
    }
}

void CarShell::AddContactShadow(SceneObject& root) const {
    // Created at the first call and shared by the cars built afterwards.
    static const MaterialPtr material = Materials::Unlit({0, 0, 0, 0.8f}, Textures::SoftBox(), BlendMode::Alpha);
    const Vector3 size = m_Layout.bounds.Size();
    const Ref<SceneObject> shadow = AddChild(root, "Shadow", {0, 0, m_Layout.bounds.center.z}, {90, 0, 0});
    // The quad is tipped flat by the 90 degrees above, so its local y runs along the car and takes
    // the length. A body 1.8 by 4.5 gets a shadow of 2.52 by 5.4.
    shadow->SetLocalScale({size.x * 1.4f, size.z * 1.2f, 1});
    AddMesh(*shadow, Mesh::Quad(), material);
    shadow->AddComponent<CarContactShadow>();
    // Another player's car far off is too small on screen for its shadow to ground it.
    constexpr int32_t ShadowVisibleDistance = 150;
    SceneObjectVisibilityConfig& shadowVisibility =
        root.AddComponent<NetworkCarVisibilityConfig>()->Add<SceneObjectVisibilityConfig>();
    shadowVisibility.distanceToCamera = ShadowVisibleDistance;
    shadowVisibility.targets = {shadow};
}

}  // namespace NORV::Velkor
