#pragma once

// How a player's networked car is built from its template, the same on both network stacks. Whose car it is is set
// before any of its components is created; a remote car gets the puppet that follows the stream, its far model and no
// body dents, and only the owner's car can be driven. What each stack does next (where the car stands, who learns of
// it) stays with the stack.

#include "car/data/car_basics.h"
#include "platform/base/math.h"
#include "platform/base/owner.h"

#include <memory>

namespace NORV {
class ObjectTemplate;
class SceneObject;
class VehicleController;
}  // namespace NORV

namespace NORV::Velkor {

class CarProperties;
class INetworkViewDetails;
struct UserCustomProperties;

namespace NetworkPlayerCar {

/// A built, active car. All empty when its template had no vehicle.
struct Built {
    Ref<SceneObject> car;
    Ref<VehicleController> controller;
    Ref<CarProperties> properties;
};

/// Builds the car at the pose into the scene of `owner` (the network object that owns it) and turns it on. A template
/// with no vehicle is logged and the half-built car destroyed.
Built Build(const ObjectTemplate& carTemplate, const SceneObject& owner, const Pose& pose, CarControl control,
            std::shared_ptr<const UserCustomProperties> properties, Ref<INetworkViewDetails> view);

/// Forgets the addresses of decals uploaded before, and uploads the selected car's body and window decals again when
/// it has any, for the other players of a game that starts to fetch.
void UploadSelectedCarDecals();

/// Lets whoever sits in the car outlive it: other players' puppets are taken out, and the local character stops
/// riding along. Called before the car goes.
void ReleaseRiders(SceneObject& car);

}  // namespace NetworkPlayerCar

}  // namespace NORV::Velkor
