// What the car screens ask of the garage, as script lines, and a camera that walks round the car.

#include "car/car_properties.h"
#include "car/garage/data/car_data_assets.h"
#include "car/garage/data/car_events.h"
#include "car/garage/data/car_saved_data.h"
#include "car/garage/presentation/car_lod_parts.h"
#include "car/garage/presentation/police_car_controller.h"
#include "core/data/player_actor_data.h"
#include "driver/driver.h"
#include "platform/camera_rig/camera_brain.h"
#include "platform/canvas/canvas.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "probes/probes.h"
#include "ui/screens/garage/car_selection_handler.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

CarProperties& ShownCar() {
    return *Asset<PlayerActorData>()->Value().garageCar;
}

bool IsComplete(const CarProperties& car) {
    const Ref<SceneObject> body = car.visualPartLodComponents.at(CarVisualPartType::MainBody).front()->Model();
    return body && body->Layer() == Layers::Default;
}

template <class E>
E Named(const std::string& name) {
    const std::optional<E> value = ParseEnum<E>(name);
    if (!value) throw ScenarioFailure("unknown name " + name);
    return *value;
}

void LookAtCar(float yaw, float pitch) {
    constexpr char Name[] = "Walk-round camera";
    Ref<SceneObject> object = Scenes::FindObject(Name);
    if (!object) object = SceneObject::Create(Name);
    Camera& camera = *object->GetOrAddComponent<Camera>();
    camera.fieldOfView = 26;
    camera.depth = 100;
    const Vector3 size = ShownCar().Settings().cameraProperties.carDimensions;
    const Vector3 target = ShownCar().Object().Position() + Axis::Up * size.y * 0.45f;
    object->SetPosition(target + Euler(-pitch, yaw, 0) * Axis::Forward * (size.z + 1.9f * size.y));
    object->LookAt(target);
    for (const Ref<Canvas>& canvas : Scenes::FindAll<Canvas>()) canvas->SetEnabled(false);
}

void AddGarageCommands(Driver& driver) {
    driver.AddCommand("garage show", [&driver](const Words& words) {
        Asset(Events::CarSelectionRequest)->Raise(words.Text(0));
        driver.WaitUntil([&] { return driver.ReadProbe("garage.car") == words.Text(0); }, "the car");
        driver.Step(2);
    });
    driver.AddCommand("garage buy", [](const Words& words) {
        Asset<RequestPurchaseCarScriptableEvent>()->Raise({Named<CurrencyType>(words.Text(1)), words.Text(0)});
    });
    driver.AddCommand("garage paint", [](const Words& words) {
        Asset<BodyPaintUpdatedScriptableEvent>()->Raise(
            {{.mainPaintColor = Color::Parse("#" + words.Text(0)).value()}});
        Asset<PaintUpdatedEvent>()->Raise({.bodyPaintUpdated = true});
    });
    driver.AddCommand("garage try", [&driver](const Words& words) {
        const VisualPartPtr part = ShownCar().carConfiguration->GetVisualPartByItemId(words.Text(1));
        Asset<ApplyVisualsOnCarEvent>()->Raise({.carVisualPartType = Named<CarVisualPartType>(words.Text(0)),
                                                .visualPartUpgradeConfig = part,
                                                .isRemovePart = words.Text(1) == RemovedPartId});
        driver.Step(3);
    });
    driver.AddCommand("garage plate", [](const Words& words) {
        Asset<LicensePlateContainer>()->fetchLicensePlates.Invoke(
            {ApplicationOwner(), [id = words.Text(0)] {
                 Asset<LicensePlateContainer>()->purchaseOrApplyLicensePlate.Invoke(
                     {.plateId = id,
                      .responseAction = {ApplicationOwner(),
                                         [] { Asset<LicensePlateContainer>()->generateAppliedLicensePlateToCar(); }}});
             }});
    });
    driver.AddCommand("garage look", [](const Words& words) { LookAtCar(words.Number(0), words.Number(1)); });
}

}  // namespace

void AddGarageProbes(Driver& driver) {
    AddGarageCommands(driver);
    driver.AddProbe("garage.car", [] { return IsComplete(ShownCar()) ? ShownCar().carConfiguration->carId : ""; });
    driver.AddProbe("garage.selected", [] { return Asset<CarConfigurationData>()->Value()->carId; });
    driver.AddProbe("garage.owned", [] {
        Driver::Value ids = Driver::Value::array();
        for (const Ref<CarConfiguration>& car : Asset<CarContainer>()->CarConfigurations()) {
            if (car->isCarPurchased) ids.push_back(car->carId);
        }
        return ids;
    });
    driver.AddProbe("garage.listed", [] {
        std::string names;
        for (const Ref<CarConfiguration>& car : Scenes::FindFirst<CarSelectionHandler>()->ShownCars()) {
            names += (names.empty() ? "" : " ") + car->friendlyId;
        }
        return names;
    });
    driver.AddProbe("garage.camera",
                    [] { return Camera::Main()->GetComponent<CameraBrain>()->ActiveCamera()->Object().Name(); });
    driver.AddProbe("garage.plate", [] {
        const CarPlatePtr& plate = ShownCar().carConfiguration->licensePlateInfo;
        return plate ? plate->itemId : "none";
    });
    driver.AddProbe("garage.paint",
                    [] { return ShownCar().Part<CarMaterialController>()->BodyMaterial()->MainColor().ToHex(); });
    driver.AddProbe("garage.steer", [] { return ShownCar().wheelColliders.front()->steerAngle; });
    driver.AddProbe("garage.police", [] { return ShownCar().state.isPolice; });
    driver.AddProbe("garage.plates",
                    [] { return ShownCar().GetComponentsInChildren<LicensePlateVisualController>().size(); });
}

}  // namespace NORV::Testing
