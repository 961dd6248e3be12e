// What the car screens ask of the garage, as script lines, and a camera that walks round the car.

#include "car/car_properties.h"
#include "car/garage/data/car_data_assets.h"
#include "car/garage/data/car_events.h"
#include "car/garage/data/car_rental.h"
#include "car/garage/data/car_saved_data.h"
#include "car/garage/presentation/car_lod.h"
#include "car/garage/presentation/car_lod_parts.h"
#include "car/garage/presentation/police_car_controller.h"
#include "core/data/player_actor_data.h"
#include "driver/driver.h"
#include "platform/camera_rig/camera_brain.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_walk.h"
#include "platform/canvas/graphic.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "probes/probes.h"
#include "ui/screens/garage/car_selection_handler.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

// Looks up garageCar afresh on each call, so a probe registered once follows the car when another
// takes its place. It must only be called while garageCar is set.
CarProperties& ShownCar() {
    return *Asset<PlayerActorData>()->Value().garageCar;
}

// The shown car counts as complete once the first piece of its main body has a model and that
// model is on the default layer. The part list must hold a main body with at least one piece, as
// at throws when the entry is absent.
bool IsComplete(const CarProperties& car) {
    const Ref<SceneObject> body = car.visualPartLodComponents.at(CarVisualPartType::MainBody).front()->Model();
    return body && body->Layer() == Layers::Default;
}

// Turns a word of a script line into an enum value. An unknown word fails the scenario and is
// quoted in the failure, so a misspelt name can't pass as some default value.
template <class E>
E Named(const std::string& name) {
    const std::optional<E> value = ParseEnum<E>(name);
    if (!value) throw ScenarioFailure("unknown name " + name);
    return *value;
}

void LookAtCar(float yaw, float pitch) {
    constexpr char Name[] = "Walk-round camera";
    // The camera is found again by its name, so repeated looks move one camera and don't pile up
    // new ones.
    Ref<SceneObject> object = Scenes::FindObject(Name);
    if (!object) object = SceneObject::Create(Name);
    Camera& camera = *object->GetOrAddComponent<Camera>();
    camera.fieldOfView = 26;
    camera.depth = 100;
    const Vector3 size = ShownCar().Settings().cameraProperties.carDimensions;
    const Vector3 target = ShownCar().Object().Position() + Axis::Up * size.y * 0.45f;
    // Distance grows with the car's length and height, so cars of different sizes fill the view
    // alike. A car 1.5 high and 4.5 long is viewed from 4.5 + 1.9 * 1.5 = 7.35 away, aimed 0.675
    // above its position. The angles turn about the world's axes, not the car's own, so yaw 0
    // looks at the same side only while the car keeps its heading.
    object->SetPosition(target + Euler(-pitch, yaw, 0) * Axis::Forward * (size.z + 1.9f * size.y));
    object->LookAt(target);
    for (const Ref<Canvas>& canvas : Scenes::FindAll<Canvas>()) canvas->SetEnabled(false);
}

/// The boxes on the screen, in pixels, of what an object draws for the main camera, one for each renderer in sight.
/// A skinned mesh's bounds leave room for every pose, so its box is taken round its bones instead, and a hand's
/// breadth beyond them.
std::vector<Rect> ScreenBoxes(SceneObject& object) {
    constexpr float BeyondBones = 0.12f;
    const Camera& camera = *Camera::Main();
    const Vector3 eye = camera.Object().Position();
    std::vector<Rect> boxes;
    for (const Ref<Renderer>& renderer : object.GetComponentsInChildren<Renderer>()) {
        const Bounds bounds = renderer->WorldBounds();
        // Range is measured from the nearest point of the bounds, not the centre, so a large
        // object counts by its near side and an eye inside the bounds gives distance 0.
        if (!renderer->IsActiveAndEnabled() || renderer->shadowsOnly ||
            !renderer->IsInRange(camera, Distance(bounds.ClosestPoint(eye), eye)))
            continue;
        std::vector<Vector3> points;
        // A skinned mesh without bones falls through to the corners of its bounds, like a plain
        // one.
        if (const auto skinned = renderer.As<SkinnedMeshRenderer>(); skinned && !skinned->bones.empty()) {
            for (const Ref<SceneObject>& bone : skinned->bones) {
                if (!bone) continue;
                // Padding runs along the camera's right and up, the directions that widen a box on
                // the screen. Each bone gives four points, so even a single bone makes a box with
                // an area.
                for (const Vector3& side : {camera.Object().Right(), camera.Object().Up()}) {
                    points.push_back(bone->Position() + side * BeyondBones);
                    points.push_back(bone->Position() - side * BeyondBones);
                }
            }
        } else {
            for (int corner = 0; corner < 8; ++corner) {
                // Each bit of the corner number picks the side on one axis: corner 5 is binary 101
                // and gives (1, -1, 1).
                const Vector3 sign{corner & 1 ? 1.f : -1.f, corner & 2 ? 1.f : -1.f, corner & 4 ? 1.f : -1.f};
                points.push_back(bounds.center + bounds.extents * sign);
            }
        }
        // The limits start inside out, so the first point sets both. If no point is in front of
        // the camera they stay that way, and the size test below drops the box.
        Vector2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
        for (const Vector3& world : points) {
            const Vector3 point = camera.WorldToScreenPoint(world);
            // A point behind the camera has no meaningful place on the screen and would stretch
            // the box wrongly.
            if (point.z <= 0) continue;
            low = glm::min(low, Vector2(point));
            high = glm::max(high, Vector2(point));
        }
        if (high.x > low.x && high.y > low.y) boxes.push_back(Rect::FromCorners(low, high));
    }
    return boxes;
}

/// Percent of the screen's box of a part's pieces that the character's boxes overlap, from either side; -1 while
/// nothing of the part is in sight.
int PercentUnderCharacter(CarVisualPartType type) {
    const auto pieces = ShownCar().visualPartLodComponents.find(type);
    const Ref<SceneObject> character = Asset<PlayerActorData>()->Value().garageCharacter;
    if (pieces == ShownCar().visualPartLodComponents.end() || !Camera::Main()) return -1;
    std::vector<Rect> part;
    for (const Ref<CarLodComponent>& piece : pieces->second)
        std::ranges::copy(ScreenBoxes(piece->Object()), back_inserter(part));
    // A missing or inactive character covers nothing, so the result is then 0 for a part in sight,
    // not -1.
    const std::vector<Rect> covers = character && character->IsActive() ? ScreenBoxes(*character) : std::vector<Rect>{};
    float area = 0, covered = 0;
    for (const Rect& box : part) {
        area += box.width * box.height;
        // Only the largest overlap counts for each box, since the character's own boxes lie over
        // each other and their sum could pass 100 percent. A box of 100 by 50 with overlaps of
        // 2000 and 1500 adds 2000 to the covered area, which is 40 percent.
        float most = 0;
        for (const Rect& cover : covers) {
            const Vector2 low = glm::max(box.Min(), cover.Min()), high = glm::min(box.Max(), cover.Max());
            if (high.x > low.x && high.y > low.y) most = std::max(most, (high.x - low.x) * (high.y - low.y));
        }
        covered += most;
    }
    return area > 0 ? int(std::round(100 * covered / area)) : -1;
}

/// Percent of what an object shows on the screen that lies under something of the interface that is drawn there,
/// such as a panel, a card or a text; shades and backdrops across the whole screen aside. -1 while nothing of it is in
/// sight.
int PercentUnderInterface(const Ref<SceneObject>& object) {
    constexpr float FaintestAlpha = 0.05f;
    constexpr int Samples = 48;
    if (!object || !object->IsActive() || !Camera::Main()) return -1;
    const std::vector<Rect> boxes = ScreenBoxes(*object);
    const Rect screen = Rect::FromCorners({}, Canvas::ScreenSize() * Canvas::ScaleFactor());
    std::vector<PlacedGraphic> graphics;
    CanvasWalk::Collect(graphics);
    // Spanning either the width or the height, to within 2 pixels, is enough to count as a
    // backdrop, so a full-width bar is left out too. Graphics whose transform has no inverse must
    // go here, because drawnAt dereferences the inverse unchecked.
    std::erase_if(graphics, [&](const PlacedGraphic& placed) {
        const Rect rect = placed.ScreenRect();
        const bool isBackdrop = rect.width >= screen.width - 2 || rect.height >= screen.height - 2;
        return isBackdrop || placed.state.alpha * placed.graphic->Alpha() < FaintestAlpha ||
               !placed.state.toScreen.Inverted();
    });
    // The clip is tested at the screen point, but the graphic's shape is tested in its own space,
    // hence the inverse transform.
    const auto drawnAt = [&](Vector2 point) {
        return std::ranges::any_of(graphics, [point](const PlacedGraphic& placed) {
            return placed.state.ClipContains(point) &&
                   placed.graphic->Covers(placed.state.toScreen.Inverted()->Point(point), placed.state.rect);
        });
    };
    int shown = 0, covered = 0;
    for (const Rect& box : boxes) {
        for (int row = 0; row < Samples; ++row) {
            for (int column = 0; column < Samples; ++column) {
                // Samples sit at the centres of a 48 by 48 grid: in a box 96 pixels wide they fall
                // at 1, 3, 5 and so on to 95. Every box gets 2304 samples whatever its size, so a
                // small piece wholly on the screen weighs as much as a large one.
                const Vector2 point = box.Min() + box.Size() * Vector2(column + 0.5f, row + 0.5f) / float(Samples);
                // Points off the screen count neither as shown nor as covered.
                if (!screen.Contains(point)) continue;
                ++shown;
                covered += drawnAt(point);
            }
        }
    }
    // Integer division rounds down, so 2303 of 2304 gives 99, and 100 means that every sample
    // shown was covered.
    return shown == 0 ? -1 : covered * 100 / shown;
}

/// Percent of the character's bones that the car on show hides from the main camera, or that stand within half a
/// metre of its outline there, as one who stands against the boot does; -1 while there is no character.
int PercentAgainstCar(const Ref<SceneObject>& character) {
    constexpr float HalfAMetre = 0.5f;
    if (!character || !character->IsActive() || !Camera::Main()) return -1;
    const Vector3 eye = Camera::Main()->Object().Position();
    // Placements are brought up to date before the casts, which test against the colliders'
    // positions.
    Physics::SyncPlacements();
    int bones = 0, against = 0;
    for (const Ref<SkinnedMeshRenderer>& skin : character->GetComponentsInChildren<SkinnedMeshRenderer>()) {
        // A bone that several skins share counts once for each of them.
        for (const Ref<SceneObject>& bone : skin->bones) {
            if (!bone) continue;
            ++bones;
            const Vector3 way = bone->Position() - eye;
            // A ball of half a metre travels from the eye and stops at the bone, so it meets a car
            // in between or close beside the line of sight. The character is ignored, or its own
            // colliders would end the cast first.
            const auto hit =
                Physics::SphereCast(eye, HalfAMetre, glm::normalize(way), glm::length(way), {.ignore = character});
            against += hit && hit->collider && hit->collider->Object().IsChildOf(ShownCar().ObjectRef());
        }
    }
    return bones == 0 ? -1 : against * 100 / bones;
}

// The commands keep a reference to the driver, which must outlive them.
void AddGarageCommands(Driver& driver) {
    driver.AddCommand("garage show", [&driver](const Words& words) {
        Asset(Events::CarSelectionRequest)->Raise(words.Text(0));
        // The garage.car probe stays blank until the body is complete, so this waits for the model
        // as well as for the right id.
        driver.WaitUntil([&] { return driver.ReadProbe("garage.car") == words.Text(0); }, "the car");
        driver.Step(2);
    });
    driver.AddCommand("garage buy", [](const Words& words) {
        // The script names the car first and the currency second, the reverse of the event's
        // order.
        Asset<RequestPurchaseCarScriptableEvent>()->Raise({Named<CurrencyType>(words.Text(1)), words.Text(0)});
    });
    driver.AddCommand("garage paint", [](const Words& words) {
        // The colour is written without its hash: FF0000 is parsed as #FF0000. It is raised before
        // the notice that the body paint has changed.
        Asset<BodyPaintUpdatedScriptableEvent>()->Raise(
            {{.mainPaintColor = Color::Parse("#" + words.Text(0)).value()}});
        Asset<PaintUpdatedEvent>()->Raise({.bodyPaintUpdated = true});
    });
    driver.AddCommand("garage try", [&driver](const Words& words) {
        // The words are the part's type, then its item id. The id equal to RemovedPartId asks for
        // the part to be taken off.
        const VisualPartPtr part = ShownCar().carConfiguration->GetVisualPartByItemId(words.Text(1));
        Asset<ApplyVisualsOnCarEvent>()->Raise({.carVisualPartType = Named<CarVisualPartType>(words.Text(0)),
                                                .visualPartUpgradeConfig = part,
                                                .isRemovePart = words.Text(1) == RemovedPartId});
        driver.Step(3);
    });
    driver.AddCommand("garage plate", [](const Words& words) {
        // The steps are chained through callbacks: fetch the plates, then buy or apply the one
        // asked for, then put it on the car. The id is copied into the callback so that it doesn't
        // depend on the words still existing when the reply comes.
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
    // This reads the chosen configuration, while garage.car reads the car that stands there, so
    // the two can differ during a change.
    driver.AddProbe("garage.selected", [] { return Asset<CarConfigurationData>()->Value()->carId; });
    driver.AddProbe("garage.rental", [] { return Asset<CarRentalConfigData>()->GetCurrentRentCar(); });
    driver.AddProbe("garage.rental_selected", [] {
        // With no rental the id is empty, and the answer is false without comparing.
        const std::string rental = Asset<CarRentalConfigData>()->GetCurrentRentCar();
        return !rental.empty() && Asset<CarConfigurationData>()->Value()->carId == rental;
    });
    driver.AddProbe("garage.owned", [] {
        // Starting from an array makes a player without cars read as an empty list.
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
    // Reads the colour from the body's material, so it tells what is drawn and not what was asked
    // for.
    driver.AddProbe("garage.paint",
                    [] { return ShownCar().Part<CarMaterialController>()->BodyMaterial()->MainColor().ToHex(); });
    driver.AddProbe("garage.steer", [] { return ShownCar().wheelColliders.front()->steerAngle; });
    driver.AddProbe("garage.police", [] { return ShownCar().state.isPolice; });
    driver.AddProbe("garage.plates",
                    [] { return ShownCar().GetComponentsInChildren<LicensePlateVisualController>().size(); });
    // A player should see the car on show and the character beside it clear of the screen's panels.
    driver.AddProbe("garage.car_behind", [] { return PercentUnderInterface(ShownCar().ObjectRef()); });
    driver.AddProbe("garage.character_behind",
                    [] { return PercentUnderInterface(Asset<PlayerActorData>()->Value().garageCharacter); });
    driver.AddProbe("garage.character_against_car",
                    [] { return PercentAgainstCar(Asset<PlayerActorData>()->Value().garageCharacter); });
    // The part that the player chooses stands clear of the character.
    for (const CarVisualPartType type : EnumValues<CarVisualPartType>())
        driver.AddProbe("garage.under_character." + EnumName(type), [type] { return PercentUnderCharacter(type); });
}

}  // namespace NORV::Testing
