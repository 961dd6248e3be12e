#pragma once

// A sandbox without the game's start-up or sign-in: one car and one on-foot character, registered with the cameras in
// the player's actor data, and the character seated in the car as its driver.

#include "platform/scene/catalogue.h"
#include "platform/scene/component.h"

namespace NORV {
class CameraBrain;
class VehicleCamera;
}  // namespace NORV

namespace NORV::Velkor {

class CarCharacterDriveSource;
class CarProperties;
class CharacterConfiguration;
class CharacterLocomotionController;

namespace SandboxTest {

class CharacterTest : public Component {
public:
    AssetReference carTemplate;
    Ref<SceneObject> carSpawnPoint;
    AssetReference characterTemplate;
    Ref<CharacterConfiguration> characterConfiguration;
    Ref<SceneObject> characterSpawnPoint;
    Ref<VehicleCamera> carCameraController;
    Ref<SceneObject> characterCameraController;
    Ref<CameraBrain> cameraBrain;

    Ref<CarProperties> SpawnedCar() const { return m_Car; }
    Ref<CharacterLocomotionController> SpawnedCharacter() const { return m_Character; }

    /// Where the car goes: on the ground under the point, when there is ground within 100 m.
    static Pose CarPose(const ObjectTemplate& car, const Pose& spawnPoint);

protected:
    void OnStart() override;

private:
    Routine Begin();
    Routine SpawnCar();
    Routine SpawnCharacter();

    TemplateHandle m_CarLoad;
    Ref<CarProperties> m_Car;
    Ref<CarCharacterDriveSource> m_DriveSource;
    Ref<CharacterLocomotionController> m_Character;
};

}  // namespace SandboxTest
}  // namespace NORV::Velkor
