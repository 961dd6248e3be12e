/*
 * Gives the staging steps their lookups of cars, characters and recorded drives, and the loan of a
 * car and a character for one play. The lookups answer a miss with null or nullopt, which callers
 * have to test. A loan is written into shared data, the car as an override and the character over
 * the player's selection; two flags record what is out, so that a return touches only what was
 * lent.
 */
#include "gameplay/tutorial/steps/play_support.h"

#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/data/character_configuration.h"
#include "car/car_properties.h"
#include "car/damage/car_damage_controller.h"
#include "car/garage/data/car_configuration.h"
#include "car/garage/data/car_data_assets.h"
#include "car/garage/presentation/police_car_controller.h"
#include "core/data/player_actor_data.h"
#include "platform/animation/animator.h"
#include "platform/base/files.h"
#include "platform/base/log.h"

namespace NORV::Velkor::TutorialPlay {

bool IsGroundBelow(Vector3 point) {
    return FindGroundBelow(point).has_value();
}

std::optional<VehicleClip> LoadRecordedDrive(const std::string& fileName) {
    // No name means that no recording is wanted, so nothing is logged, unlike for a named file
    // that is missing.
    if (fileName.empty()) return std::nullopt;
    const std::optional<std::string> text = Files::Read(Files::AssetsFolder() / "recordings" / (fileName + ".json"));
    if (!text) {
        Log::Error("There is no recorded drive called {0}.", fileName);
        return std::nullopt;
    }
    return FromJson<VehicleClip>(*text);
}

std::optional<RecordedPose> StartPose(const std::optional<VehicleClip>& clip) {
    // Takes a missing clip too, so the result of LoadRecordedDrive can be passed straight in.
    if (!clip || clip->transforms.empty()) return std::nullopt;
    return clip->transforms.front();
}

bool RemovePoliceController(CarProperties& car) {
    const Ref<PoliceCarController> police = car.Part<PoliceCarController>();
    if (!police) return false;
    police->Destroy();
    return true;
}

void StripCar(CarProperties& car, bool removePoliceController) {
    if (const Ref<CarDamageController> damage = car.Part<CarDamageController>())
        damage->RemoveDamageComponent<CarWheelDamage>();
    if (removePoliceController) RemovePoliceController(car);
}

Ref<CarConfiguration> FindCar(const std::string& carId) {
    const Ref<CarConfiguration> car = carId.empty() ? nullptr : Asset<CarContainer>()->GetCar(carId);
    if (!car) Log::Error("The tutorial car {0} is not in the car list; the player's own is driven.", carId);
    return car;
}

Ref<CharacterConfiguration> FindCharacter(const std::string& characterId) {
    // Asks for drifters only, and is silent on a miss, where FindCar logs an error.
    return characterId.empty()
               ? nullptr
               : Asset<CharacterContainer>()->FindCharacterByCharacterId(characterId, CareerType::Drifter);
}

Ref<SceneObject> HeadOf(const CharacterLocomotionController& character) {
    const Ref<Animator> animator = character.GetAnimator();
    const Ref<SceneObject> head = animator ? animator->GetBoneTransform(HumanBone::Head) : nullptr;
    return head ? head : character.ObjectRef();
}

Ref<CharacterLocomotionController> PlayerCharacter() {
    const Ref<CharacterLocomotion> character = Asset<PlayerActorData>()->Value().gameplayCharacter;
    return character ? character->GetComponent<CharacterLocomotionController>() : nullptr;
}

Quaternion RotationOf(Vector3 eulerDegrees) {
    return Euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z);
}

LentCarAndCharacter::~LentCarAndCharacter() {
    ReturnAll();
}

void LentCarAndCharacter::Lend(Ref<CarConfiguration> car, Ref<CharacterConfiguration> character) {
    // A second loan on top of the first would save the lent character as the player's own and lose
    // the real one.
    ReturnAll();
    if (car) {
        Asset<PlayCarOverrideData>()->SetValue(car);
        m_IsCarLent = true;
    }
    if (character) {
        Ref<CharacterConfiguration>& worn = Asset<SelectedCharacterData>()->Value().characterConfiguration;
        // The reference reaches into the shared data: the lent character goes in and the player's
        // own comes out in one step.
        m_OwnCharacter = std::exchange(worn, character);
        m_IsCharacterLent = true;
    }
}

void LentCarAndCharacter::ReturnCar() {
    if (std::exchange(m_IsCarLent, false)) Asset<PlayCarOverrideData>()->SetValue(nullptr);
}

void LentCarAndCharacter::ReturnCharacter() {
    // The flag decides, not the saved pointer, which may rightly be null if no character was
    // selected.
    if (!std::exchange(m_IsCharacterLent, false)) return;
    Asset<SelectedCharacterData>()->Value().characterConfiguration = std::exchange(m_OwnCharacter, nullptr);
}

void LentCarAndCharacter::ReturnAll() {
    ReturnCar();
    ReturnCharacter();
}

}  // namespace NORV::Velkor::TutorialPlay
