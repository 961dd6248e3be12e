// The player's character and the camera that frames it.

#include "camera_character/abilities/emote.h"
#include "camera_character/abilities/vehicle_drive.h"
#include "camera_character/abilities/vehicle_hangout.h"
#include "camera_character/camera/camera_controller.h"
#include "camera_character/character/driving_rig.h"
#include "car/car_properties.h"
#include "core/data/player_actor_data.h"
#include "driver/driver.h"
#include "gameplay/career/data/career_data.h"
#include "platform/camera_rig/free_look_camera.h"
#include "platform/character/character_locomotion.h"
#include "platform/render/camera.h"
#include "probes/probes.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

const ActorData& Player() {
    return Asset<PlayerActorData>()->Value();
}

CharacterLocomotion& Character() {
    return *Player().gameplayCharacter;
}

CameraController& Cameras() {
    return *Scenes::FindFirst<CameraController>();
}

FreeLookCamera& ChaseRig() {
    return *Scenes::FindObject("Chase Rig")->GetComponent<FreeLookCamera>();
}

}  // namespace

void AddCharacterProbes(Driver& driver) {
    driver.AddCommand("character emote",
                      [](const Words& words) { Asset(Events::PlayCharacterEmote)->Raise(words.Text(0)); });
    // Solo play has no other car to ride in, so this takes the passenger's seat of the player's own.
    driver.AddCommand("character ride", [](const Words&) {
        Character().GetAbility<VehicleHangout>()->StartVehicleHangout(
            Player().gameplayCar->GetComponent<IVehicleSource>(), false);
    });
    // The player's character, on foot, walks up to the driver's door of its own car.
    driver.AddCommand("character return", [&driver](const Words&) {
        const SceneObject& car = Player().gameplayCar->Object();
        Character().SetPosition(car.Position() - car.Right() * 2.0f + Axis::Up * 0.1f);
        driver.Step(2);
    });
    driver.AddCommand("character pose",
                      [](const Words&) { Character().GetAbility<VehicleHangout>()->ToggleHangoutPoseState(); });

    // DEGREES HEIGHT: the chase rig's two axes.
    driver.AddCommand("camera turn", [](const Words& words) {
        ChaseRig().horizontal.value = static_cast<float>(words.Number(0));
        ChaseRig().vertical.value = static_cast<float>(words.Number(1));
    });
    driver.AddCommand("character guide", [](const Words& words) {
        const Ref<SceneObject> waypoint = SceneObject::Create("Waypoint");
        waypoint->SetPosition(Character().Object().Position() + Vector3(words.Number(0), 0, words.Number(1)));
        Asset<CareerData>()->updateNavigationArrow(Character().ObjectRef(), {waypoint}, true);
    });

    driver.AddProbe("camera.system", [] { return EnumName(Cameras().ActiveCameraSystem()); });
    driver.AddProbe("camera.index", [] { return Cameras().ActiveCameraIndex(); });
    driver.AddProbe("camera.orbit", [] { return ChaseRig().horizontal.value; });
    // Degrees between the way the main camera looks and the way the player's car faces, seen from above: 0 behind it.
    driver.AddProbe("camera.off_behind", [] {
        const auto flat = [](Vector3 forward) { return std::atan2(forward.x, forward.z) * RadToDeg; };
        return std::abs(
            DeltaAngle(flat(Camera::Main()->Object().Forward()), flat(Player().gameplayCar->Object().Forward())));
    });
    driver.AddProbe("character.speed", [] { return Length(Character().Velocity()); });
    driver.AddProbe("character.grounded", [] { return Character().IsGrounded(); });
    driver.AddProbe("character.emote", [] { return Character().GetAbility<Emote>()->EmoteId(); });
    driver.AddProbe("character.wheel",
                    [] { return Character().GetAbility<VehicleDrive>()->DrivingRigController()->SteerAngle(); });
    // To the right of the car's middle.
    driver.AddProbe("character.side", [] {
        return Player().gameplayCar->Object().InverseTransformPoint(Character().Object().Position()).x;
    });
}

}  // namespace NORV::Testing
