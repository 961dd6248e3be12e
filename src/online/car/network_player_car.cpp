/*
 * Builds a player's networked car, sends out the selected car's decals and frees the riders before
 * a car goes. The three functions share no state. In Build the order matters: the car is filled in
 * while inactive, then turned on, and only then are a remote car's dents switched off.
 */
#include "online/car/network_player_car.h"

#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/vehicle_hangout.h"
#include "car/car_properties.h"
#include "car/damage/car_body_damage.h"
#include "car/damage/car_damage_controller.h"
#include "car/decals/data/car_decal_data.h"
#include "car/decals/data/car_decal_events.h"
#include "car/garage/data/car_configuration.h"
#include "car/garage/data/car_data_assets.h"
#include "car/garage/presentation/car_lod.h"
#include "online/car/npc_car_controller.h"
#include "online/character/npc_character_controller.h"
#include "online/data/network_view_details.h"
#include "online/data/user_custom_properties.h"
#include "platform/scene/catalogue.h"
#include "platform/vehicle/vehicle_controller.h"

namespace NORV::Velkor::NetworkPlayerCar {

Built Build(const ObjectTemplate& carTemplate, const SceneObject& owner, const Pose& pose, CarControl control,
            std::shared_ptr<const UserCustomProperties> properties, Ref<INetworkViewDetails> view) {
    const bool isMine = control == CarControl::Mine;
    const Ref<SceneObject> car = carTemplate.Build({pose.position, pose.rotation});
    if (const Ref<Scene> scene = owner.GetScene()) car->MoveToScene(scene);
    Built built{car, car->GetComponent<VehicleController>(), car->GetComponent<CarProperties>()};
    // The caller gets an empty Built in this case, so it has to test the result before using the
    // car.
    if (!built.controller || !built.properties) {
        Log::Error("The car template {0} has no vehicle", carTemplate.Name());
        car->DestroyNow();
        return {};
    }
    // Everything from here to SetActive must stay above it, because the components read whose car
    // this is when they are created.
    CarSettings& settings = built.properties->SettingsToFill();
    settings.carControl = control;
    settings.userCustomProperties = std::move(properties);
    settings.networkViewDetails = std::move(view);
    if (const auto lod = car->GetComponent<CarLodController>()) {
        // Chosen before the car is turned on, so that a remote car starts from its far model
        // instead of the full one.
        lod->defaultLodToLoad = isMine ? CarLodLevel::Main : CarLodLevel::Level3;
    }
    if (!isMine) car->AddComponent<NpcCarController>();
    built.controller->canControl = isMine;
    built.controller->engine.isRunning = true;
    car->SetActive(true);
    if (!isMine) {
        if (const auto damage = built.properties->Part<CarDamageController>()) {
            if (const auto body = damage->GetCarDamage<CarBodyDamage>()) body->enableBodyDent = false;
        }
    }
    return built;
}

void UploadSelectedCarDecals() {
    CarDecalData& decals = *Asset<CarDecalData>();
    // Both links are cleared even when nothing is uploaded below, so a car without decals does not
    // keep the links of an earlier one.
    decals.uploadedTextureLink.clear();
    decals.uploadedWindowTextureLink.clear();
    const Ref<CarConfiguration> car =
        Asset<CarContainer>()->GetCarByIndex(Asset(CarPreferences::SelectedCarIndex)->Value());
    CarDecalEventCollection& events = *Asset<CarDecalEventCollection>();
    if (decals.IsBodyTextureShared(car.Get())) {
        Log::Info("Uploading Car Body Decal Texture");
        events.UploadDecalTexture.Raise(false);
    } else {
        Log::Info("No Decal Applied so not uploading texture");
    }
    // Judged apart from the body, so a car may upload both textures, either one or none.
    if (decals.IsAnyWindowDecalApplied()) {
        Log::Info("Uploading Window Texture");
        events.UploadWindowDecalTexture.Raise(false);
    } else {
        Log::Info("No Window Decal Applied so not uploading window texture");
    }
}

void ReleaseRiders(SceneObject& car) {
    for (const Ref<NpcCharacterController>& passenger :
         car.GetComponentsInChildren<NpcCharacterController>(Search::IncludeInactive)) {
        // An empty parent takes the puppet out of the car's hierarchy, so it is not destroyed with
        // the car. The search includes inactive objects because a hidden passenger would go the
        // same way.
        passenger->Object().SetParent({});
    }
    for (const Ref<CharacterLocomotionController>& character :
         car.GetComponentsInChildren<CharacterLocomotionController>(Search::IncludeInactive)) {
        // The local character is let go through its riding ability, not by changing its parent
        // here. A character without that ability is left as it is.
        if (const Ref<VehicleHangout> hangout = character->GetAbility<VehicleHangout>()) hangout->StopAbility(true);
    }
}

}  // namespace NORV::Velkor::NetworkPlayerCar
