#pragma once
/// The part controllers that give a model its paint, lamps, wheel size and plates.

#include "car/garage/data/car_tuning.h"
#include "car/garage/data/license_plates.h"
#include "car/garage/presentation/car_light_controller.h"
#include "car/garage/presentation/car_lod.h"

namespace NORV::Velkor {

class CarLodMaterialController : public CarPartLodControllerBase {
public:
    void Initialize(CarProperties& car) override;
    void Release() override;

    MeshRenderers meshRenderers;
    /// For a model of the body, whose own two materials bring the maps that the car is to use.
    bool enableMaterialMapping = false;
    MaterialPtr bodyMaterial;
    MaterialPtr windShieldMaterial;
};

class CarLodLightController : public CarPartLodControllerBase {
public:
    void Initialize(CarProperties& car) override;

    CarLightMeshes carLightMeshConfig;

protected:
    void OnDestroy() override;
};

/// Sizes one wheel through its blend shapes. All values are inches.
class CarLodWheelController : public CarPartLodControllerBase {
public:
    void Initialize(CarProperties& car) override;
    void Release() override;

    void UpdateMorphData(const CarTireSettings& tires);
    void UpdateWheelWidth(float width);
    void UpdateRimDiameter(float diameter);
    void UpdateTireProfile(float outerDiameter);

    Ref<MeshRenderer> tireRenderer;
    Ref<MeshRenderer> rimRenderer;
};

/// Draws the characters of one plate.
class LicensePlateVisualController : public Component {
public:
    /// The size of the shader's array; further characters are cut off.
    static constexpr size_t MaxCharacters = 8;
    /// The glyphs of the atlas, ten to a row.
    static const std::u32string& AtlasCharacters();

    void SetLicensePlate(const std::vector<std::string>& characters);
    /// Positions in the atlas.
    const std::vector<float>& LicensePlateCharacters() const { return m_LicensePlateCharacters; }

    MeshRenderers licensePlateRenderers;

private:
    std::vector<float> m_LicensePlateCharacters;
};

class CarLodLicensePlateController : public CarPartLodControllerBase {
public:
    void Initialize(CarProperties& car) override;
    void Release() override;

    std::map<LicensePlateType, std::vector<Ref<SceneObject>>> licensePlateLocators;

private:
    void ShowPlate(const CarPlatePtr& plate);
    void LoadPlates();
    void MountPlates(LicensePlateType type, const ObjectTemplate& blank);
    void ReleasePlates();

    Asset<LicensePlateContainer> m_LicensePlateContainer;
    CarPlatePtr m_CurrentLicensePlateConfig;
    std::vector<TemplateHandle> m_AssetHandles;
    std::vector<Ref<LicensePlateVisualController>> m_LicensePlates;
};

}  // namespace NORV::Velkor
