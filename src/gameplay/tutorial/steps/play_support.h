#pragma once
/// What the steps that stage play have in common: the tutorial car and character lent for one play, recorded drives,
/// the ground test and the stripping of a car.

#include <optional>
#include <string>

#include "platform/vehicle/vehicle_recorder.h"

namespace NORV::Velkor {

class CarConfiguration;
class CarProperties;
class CharacterConfiguration;
class CharacterLocomotionController;

namespace TutorialPlay {

/// A 50 m ray straight down onto the ground layer: the world has streamed in under the point.
bool IsGroundBelow(Vector3 point);
/// The recording of a car's drive under assets/recordings/, without its extension; nothing when there is none.
std::optional<VehicleClip> LoadRecordedDrive(const std::string& fileName);
/// The first pose of a recording; nothing for an empty one.
std::optional<RecordedPose> StartPose(const std::optional<VehicleClip>& clip);
/// The car loses no wheels; it also loses its police lights and siren when `removePoliceController`.
void StripCar(CarProperties& car, bool removePoliceController);
/// Whether a police controller was there to destroy.
bool RemovePoliceController(CarProperties& car);
/// The catalogue's car of that id; null, with an error logged, when it has none.
Ref<CarConfiguration> FindCar(const std::string& carId);
/// The character catalogue's configuration of that id; null when it has none.
Ref<CharacterConfiguration> FindCharacter(const std::string& characterId);

/// Where the arrow starts: the character's head, or the character itself when it has no skeleton.
Ref<SceneObject> HeadOf(const CharacterLocomotionController& character);
/// The player's character in play; null between characters.
Ref<CharacterLocomotionController> PlayerCharacter();
/// Euler angles in degrees, as the tutorial list writes them.
Quaternion RotationOf(Vector3 eulerDegrees);

/// A car and a character lent for the next solo play. Nothing is stored: the player's choices stay as they are, and
/// whatever happens, each is taken back once, on the spawn, the skip or the end of the step.
class LentCarAndCharacter {
public:
    ~LentCarAndCharacter();

    void Lend(Ref<CarConfiguration> car, Ref<CharacterConfiguration> character);
    void ReturnCar();
    void ReturnCharacter();
    void ReturnAll();

private:
    bool m_IsCarLent = false;
    bool m_IsCharacterLent = false;
    Ref<CharacterConfiguration> m_OwnCharacter;
};

}  // namespace TutorialPlay
}  // namespace NORV::Velkor
