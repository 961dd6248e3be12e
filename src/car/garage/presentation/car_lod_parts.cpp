/*
 * Joins a model's renderers, lamps, wheels and plates to the controllers that live on the car.
 * Initialize registers the model's pieces there, and Release or OnDestroy takes them back. Wheels
 * and plates also read their present state through CarLook, so a model that arrives late matches
 * the car. Plates need a second load: the blanks for a country and category are fetched
 * asynchronously and mounted at the model's locators when they arrive.
 */
#include "car/garage/presentation/car_lod_parts.h"

#include "car/garage/presentation/car_look.h"
#include "car/garage/upgrades/car_tuning_upgrade.h"
#include "platform/base/text.h"
#include "platform/render/renderer.h"

namespace NORV::Velkor {
namespace {

// The values of both enums are passed as blend shape indices, so their order has to be that of the
// shapes in the tyre and rim meshes.
enum TireShape { TireOuterDiameter, TireRimDiameter, TireWidth, TireRoundness, TireInflateSides };
enum RimShape { RimDiameter, RimWidth };
/// Inches by which the rim stands proud of the tyre.
constexpr float RimLip = 0.1f;

// Null when the car, its upgrade controller or the tuning upgrade is missing, so callers test the
// result.
CarTuningUpgrade* TuningOf(const Ref<CarProperties>& car) {
    const auto upgrades = car ? car->Part<VisualUpgradeController>() : nullptr;
    return upgrades ? upgrades->GetVisualComponent<CarTuningUpgrade>() : nullptr;
}

}  // namespace

void CarLodMaterialController::Initialize(CarProperties& car) {
    CarPartLodControllerBase::Initialize(car);
    const Ref<CarMaterialController> materials = car.Part<CarMaterialController>();
    // Registered renderers also get instances for further materials with the body's shader. The
    // mapped ones below are only swapped to the car's three main instances and never registered,
    // which is why Release passes over them.
    if (!enableMaterialMapping) return materials->AddMeshRenders(meshRenderers);

    materials->MapNewMaterialTextures(bodyMaterial, windShieldMaterial);
    for (const Ref<MeshRenderer>& renderer : meshRenderers) materials->SwapInInstances(*renderer);
}

void CarLodMaterialController::Release() {
    const auto materials = m_CarProperties ? m_CarProperties->Part<CarMaterialController>() : nullptr;
    if (materials && !enableMaterialMapping) materials->RemoveMeshRenders(meshRenderers);
}

void CarLodLightController::Initialize(CarProperties& car) {
    CarPartLodControllerBase::Initialize(car);
    if (const auto lights = car.Part<CarLightController>()) lights->AddLights(carLightMeshConfig);
}

// The lamps are withdrawn on destruction, not in Release. The car is empty here if Initialize
// never ran.
void CarLodLightController::OnDestroy() {
    if (const auto lights = m_CarProperties ? m_CarProperties->Part<CarLightController>() : nullptr) {
        lights->RemoveLights(carLightMeshConfig);
    }
}

void CarLodWheelController::Initialize(CarProperties& car) {
    CarPartLodControllerBase::Initialize(car);
    // Sized from the car's look first, so the wheel is right even on a car that has no tuning
    // upgrade to register with.
    UpdateMorphData(CarLook(car).Tires());
    if (CarTuningUpgrade* tuning = TuningOf(m_CarProperties)) tuning->AddGeneratedWheel(this);
}

void CarLodWheelController::Release() {
    if (CarTuningUpgrade* tuning = TuningOf(m_CarProperties)) tuning->RemoveGeneratedWheel(this);
}

void CarLodWheelController::UpdateMorphData(const CarTireSettings& tires) {
    UpdateTireProfile(tires.tireOuterDiameter);
    UpdateRimDiameter(tires.rimDiameter);
    UpdateWheelWidth(tires.tireWidth);
    tireRenderer->SetBlendShapeWeight(TireRoundness, tires.tireRoundness);
    tireRenderer->SetBlendShapeWeight(TireInflateSides, tires.tireInflateSides);
}

void CarLodWheelController::UpdateWheelWidth(float width) {
    tireRenderer->SetBlendShapeWeight(TireWidth, width);
    // A tyre 8 inches wide gets a rim of 8.1.
    rimRenderer->SetBlendShapeWeight(RimWidth, width + RimLip);
}

void CarLodWheelController::UpdateRimDiameter(float diameter) {
    // Tyre and rim take the same diameter, so that the tyre's inner edge stays on the rim.
    tireRenderer->SetBlendShapeWeight(TireRimDiameter, diameter);
    rimRenderer->SetBlendShapeWeight(RimDiameter, diameter);
}

void CarLodWheelController::UpdateTireProfile(float outerDiameter) {
    tireRenderer->SetBlendShapeWeight(TireOuterDiameter, outerDiameter);
}

const std::u32string& LicensePlateVisualController::AtlasCharacters() {
    // The blanks keep the rows of ten aligned: 36 Latin glyphs and 14 blanks fill five rows, so
    // the Arabic digits start at 50 and the letters at 60. The last 12 blanks round the atlas up
    // to 100. Inserting a glyph shifts the position of all that follow.
    static const std::u32string characters = U"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" + std::u32string(14, U' ') +
                                             U"٠١٢٣٤٥٦٧٨٩"
                                             U"ابتثجحخدذرزسشصضطظعغفقكلمنهوي" +
                                             std::u32string(12, U' ');
    return characters;
}

void LicensePlateVisualController::SetLicensePlate(const std::vector<std::string>& characters) {
    m_LicensePlateCharacters.clear();
    for (const std::string& character : std::span(characters).first(std::min(characters.size(), MaxCharacters))) {
        const std::u32string letter = ToUtf32(character);
        // Compared as whole code points, since an Arabic letter takes several bytes in UTF-8. An
        // empty string, or one of several code points, counts as not found.
        const size_t position = letter.size() == 1 ? AtlasCharacters().find(letter) : std::u32string::npos;
        if (position == std::u32string::npos)
            Log::Error("[Plate Setup] Character '{0}' not found in atlas string.", character);
        // An unknown character is drawn as the glyph at position 0, the digit 0, so that those
        // after it keep their places. "A" becomes 10.
        m_LicensePlateCharacters.push_back(position == std::u32string::npos ? 0 : position);
    }
    for (const Ref<MeshRenderer>& renderer : licensePlateRenderers) {
        renderer->Properties().SetFloatArray("_CustomFloatArray", m_LicensePlateCharacters);
        renderer->Properties().SetFloat("_CharacterCount", m_LicensePlateCharacters.size());
    }
}

void CarLodLicensePlateController::Initialize(CarProperties& car) {
    CarPartLodControllerBase::Initialize(car);
    ShowPlate(CarLook(car).Plate());
    if (car.IsMine()) {
        // The player's own plate follows the container's event, which brings the new plate along.
        // Another player's is read again from the published data whenever that is updated.
        m_LicensePlateContainer->generateLicensePlate.Add(this, &CarLodLicensePlateController::ShowPlate);
    } else {
        car.carDataUpdatedAction.Add(this, [this] { ShowPlate(CarLook(*m_CarProperties).Plate()); });
    }
}

void CarLodLicensePlateController::Release() {
    m_LicensePlateContainer->generateLicensePlate.RemoveAll(this);
    ReleasePlates();
}

void CarLodLicensePlateController::ShowPlate(const CarPlatePtr& plate) {
    // A missing plate and one without characters are both stored as null, so the rest of the class
    // has a single case for no plate.
    const CarPlatePtr shown =
        std::exchange(m_CurrentLicensePlateConfig, plate && !plate->plateChars.empty() ? plate : nullptr);
    if (!m_CurrentLicensePlateConfig) return ReleasePlates();

    // The same country and category use the same blanks, so only the characters change. If those
    // blanks are still loading, the loop finds nothing mounted, and MountPlates later picks up the
    // new characters from the stored plate.
    if (shown && shown->countryCode == plate->countryCode && shown->plateCategory == plate->plateCategory) {
        for (const auto& mounted : m_LicensePlates) mounted->SetLicensePlate(plate->plateChars);
        return;
    }
    ReleasePlates();
    LoadPlates();
}

void CarLodLicensePlateController::LoadPlates() {
    const CarPlateConfig& plate = *m_CurrentLicensePlateConfig;
    const LicensePlate* blanks = m_LicensePlateContainer->GetLicensePlateOfType(plate.countryCode, plate.plateCategory);
    if (!blanks) return;

    for (const auto& [type, locators] : licensePlateLocators) {
        const AssetReference blank = blanks->GetPlateOfType(type);
        if (!blank.IsSet()) continue;
        // The handle is kept so that ReleasePlates can give the template back, whether or not its
        // load has finished.
        m_AssetHandles.push_back(Catalogue::LoadAsync<ObjectTemplate>(this, blank));
        m_AssetHandles.back().OnCompleted({this, [this, type](const TemplateHandle& load) {
                                               if (load.Succeeded()) MountPlates(type, *load.Result());
                                           }});
    }
}

void CarLodLicensePlateController::MountPlates(LicensePlateType type, const ObjectTemplate& blank) {
    // The type comes from a key of this same map, so at() finds it.
    for (const Ref<SceneObject>& locator : licensePlateLocators.at(type)) {
        const Ref<SceneObject> plate = blank.Instantiate(locator);
        // On the locator's layer, the plate is seen by the same cameras as the place it hangs on.
        plate->SetLayerRecursively(locator->Layer());
        m_LicensePlates.push_back(plate->GetComponent<LicensePlateVisualController>());
        m_LicensePlates.back()->SetLicensePlate(m_CurrentLicensePlateConfig->plateChars);
    }
}

void CarLodLicensePlateController::ReleasePlates() {
    // The plates go before the templates they were made from. A plate may already have been
    // destroyed along with the model, hence the test.
    for (const auto& plate : std::exchange(m_LicensePlates, {})) {
        if (plate) plate->Object().Destroy();
    }
    for (const TemplateHandle& load : std::exchange(m_AssetHandles, {})) load.Release();
}

}  // namespace NORV::Velkor
