#pragma once

#include "core/data/scriptable_data.h"

namespace NORV {
class CameraBrain;
class CharacterLocomotion;
class SceneObject;
class VehicleCamera;
}  // namespace NORV

namespace NORV::Velkor {

class CarProperties;

/// The live objects of the local player. The garage's and the play session's managers set them as they spawn them.
struct ActorData {
    Ref<CarProperties> garageCar;
    Ref<CarProperties> gameplayCar;
    Ref<SceneObject> garageCharacter;
    Ref<CharacterLocomotion> gameplayCharacter;
    Ref<CameraBrain> cameraRigBrain;
    Ref<VehicleCamera> gameplayCarCamera;
    Ref<SceneObject> gameplayCharacterCamera;
};

class PlayerActorData : public BaseScriptableData<ActorData> {};

}  // namespace NORV::Velkor
