/*
 * Switches a car between its own look, the marked police look and the secret one. OnStart applies
 * the look that the car's data asks for and repeats this whenever that data is updated; OnDestroy
 * undoes it. Paint, livery, decals and window tint go through the car's CarMaterialController,
 * while the light set is a separate instance that is loaded asynchronously. The steps run
 * repeatedly with an unchanged mode, so each must bear being applied twice.
 */
#include "car/garage/presentation/police_car_controller.h"

#include "car/garage/presentation/car_lod.h"
#include "car/garage/presentation/car_look.h"
#include "car/garage/presentation/car_material_controller.h"
#include "car/garage/upgrades/visual_part_components.h"
#include "platform/render/texture.h"

namespace NORV::Velkor {

void PoliceCarController::AddTo(CarProperties& car) {
    if (!car.GetComponent<PoliceCarController>()) car.Object().AddComponent<PoliceCarController>();
}

// The car's own career decides, and the player's counts only if the car has none: a car of another
// career stays a civilian one even for a police player.
bool PoliceCarController::IsNeeded(const CarConfiguration& car, CareerType career) {
    return (car.carCareerType == CareerType::None ? career : car.carCareerType) == CareerType::Police;
}

bool PoliceCarController::IsSecretPoliceEnabled() const {
    return CarLook(Hub()).IsSecretPolice();
}

void PoliceCarController::OnStart() {
    const Ref<CarProperties> car = GetComponent<CarProperties>();
    // Without car properties nothing has been registered or painted, and OnDestroy has nothing to
    // undo.
    if (!car) return SetEnabled(false);

    car->RegisterPart(*this);
    car->state.isPolice = true;
    ApplyLook(!IsSecretPoliceEnabled());
    ApplyWindshield(!IsSecretPoliceEnabled());
    LoadLightSet();
    // The paint upgrades have just put a member's own colours back, and the mode may have changed.
    car->carDataUpdatedAction.Add(this, [this] {
        ToggleSecretPolice(IsSecretPoliceEnabled());
        ApplyWindshield(!IsSecretPoliceEnabled());
    });
}

void PoliceCarController::OnDestroy() {
    // The whole car may be going.
    if (!m_CarProperties || !Hub().Part<CarMaterialController>() || !Hub().carConfiguration) return;

    // Undoes OnStart: the light set goes, and ApplyLook(false) brings back the member's paint,
    // decals and roof part and lets go of the livery.
    Hub().state.isPolice = false;
    ReleaseLightSet();
    ApplyLook(false);
    ApplyWindshield(false);
}

void PoliceCarController::ToggleSecretPolice(bool isSecret) {
    // Only the owner's configuration is written. It comes before ApplyLook, which reads the car's
    // look again.
    if (Hub().IsMine()) Hub().carConfiguration->ToggleSecretPoliceState(isSecret);
    ApplyLook(!isSecret);
    // The old set must go first, because LoadLightSet overwrites the handle through which it is
    // released.
    ReleaseLightSet();
    LoadLightSet();
}

void PoliceCarController::ApplyLook(bool isMarked) {
    const CarPaintPreset policePaint{.mainPaintColor = Constant::PoliceMainColor,
                                     .dirtPaintColor = Constant::PoliceDirtColor};
    SetPoliceTexture(isMarked);
    Hub().Part<CarMaterialController>()->SetMaterialColor(isMarked ? policePaint : CarLook(Hub()).BodyPaint());
    ShowDecals(!isMarked);

    const auto roof = Hub().visualPartUpgradeComponents.find(CarVisualPartType::RoofPart);
    // The roof part is only deactivated, so it can return without being loaded again. A car may
    // have no entry for it, or a null one.
    if (roof != Hub().visualPartUpgradeComponents.end() && roof->second) roof->second->Object().SetActive(!isMarked);
}

void PoliceCarController::ApplyWindshield(bool isMarked) {
    Hub().Part<CarMaterialController>()->SetWindshieldColor(
        isMarked ? WindShieldPaintData{Constant::PoliceWindshieldColor} : CarLook(Hub()).WindShieldPaint());
}

void PoliceCarController::ShowDecals(bool areShown) {
    Hub().state.decalAndPaintEnabled = areShown;
    CarMaterialController& materials = *Hub().Part<CarMaterialController>();
    // Only a texture that is present is remembered. Hiding twice therefore keeps the first one
    // instead of replacing it with null, and a decal applied in the meantime takes its place.
    // Showing decals that are already visible stores them and puts them straight back.
    if (materials.DecalTexture()) m_HiddenBodyDecals = materials.DecalTexture();
    if (materials.WindowDecalTexture()) m_HiddenWindowDecals = materials.WindowDecalTexture();
    materials.SetDecalTexture(areShown ? std::exchange(m_HiddenBodyDecals, nullptr) : nullptr);
    materials.SetWindowTexture(areShown ? std::exchange(m_HiddenWindowDecals, nullptr) : nullptr);
}

void PoliceCarController::SetPoliceTexture(bool isShown) {
    const Ref<CarMaterialController> materials = Hub().Part<CarMaterialController>();
    if (!isShown) {
        // Taken off the material before the handle that keeps it loaded is released.
        materials->SetPoliceTexture(nullptr);
        return m_PoliceLiveryTextureHandle.Release();
    }
    // A valid handle means that the livery is loading or loaded, so repeated updates do not
    // request it again.
    if (m_PoliceLiveryTextureHandle.IsValid()) return;

    m_PoliceLiveryTextureHandle =
        Catalogue::LoadAsync<Texture>(this, Hub().carConfiguration->policeLiveryTextureAssetRef);
    m_PoliceLiveryTextureHandle.OnCompleted({materials, [materials](const AssetHandle<Texture>& load) {
                                                 if (load.Succeeded()) materials->SetPoliceTexture(load.Result());
                                             }});
}

void PoliceCarController::LoadLightSet() {
    const CarConfiguration& car = *Hub().carConfiguration;
    const bool isSecret = IsSecretPoliceEnabled();
    const AssetReference& lightSet = isSecret ? car.policeSecretLightTemplateAssetRef : car.policeLightTemplateAssetRef;
    const Ref<SceneObject> locator = isSecret ? Hub().policeSecretLightLocator : Hub().policeLightLocator;
    // Without a template or a place to hang it, the car simply has no light set.
    if (!lightSet.IsSet() || !locator) return;

    m_LightSetLoad = Catalogue::InstantiateAsync(this, lightSet, locator);
    m_LightSetLoad.OnCompleted({this, [this, locator] {
                                    // Null when the instance could not be made.
                                    if (!LightSet()) return;
                                    LightSet()->SetLayerRecursively(locator->Layer());
                                    // So that the light bar is dented with the roof.
                                    if (const auto parts = LightSet()->GetComponent<CarPartLodInitializer>())
                                        parts->Initialize(Hub());
                                }});
}

void PoliceCarController::ReleaseLightSet() {
    // The parts let go of the car while their object still exists; the instance is released after
    // that.
    if (const auto parts = LightSet() ? LightSet()->GetComponent<CarPartLodInitializer>() : nullptr) parts->Release();
    // The member is emptied before the old handle is released.
    std::exchange(m_LightSetLoad, {}).Release();
}

}  // namespace NORV::Velkor
