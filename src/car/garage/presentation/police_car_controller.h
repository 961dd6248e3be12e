#pragma once

#include "car/car_properties.h"
#include "car/garage/data/car_configuration.h"
#include "platform/render/render_types.h"

namespace NORV::Velkor {

/// Makes its car a police car for as long as it exists. A marked car has livery, white paint and a light bar, and
/// neither decals nor roof part; a secret one keeps its own look and has hidden lights.
class PoliceCarController : public Component, public CarComponent {
public:
    /// Gives the car a controller, unless it has one.
    static void AddTo(CarProperties& car);
    /// Whether a car of that kind is a police car for a player of that career.
    static bool IsNeeded(const CarConfiguration& car, CareerType career);

    void ToggleSecretPolice(bool isSecret);
    void SetPoliceTexture(bool isShown);
    bool IsSecretPoliceEnabled() const;
    /// The light bar or the hidden lights, once they have arrived.
    Ref<SceneObject> LightSet() const { return m_LightSetLoad.Result(); }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void ApplyLook(bool isMarked);
    void ApplyWindshield(bool isMarked);
    void ShowDecals(bool areShown);
    void LoadLightSet();
    void ReleaseLightSet();

    AssetHandle<Texture> m_PoliceLiveryTextureHandle;
    InstanceHandle m_LightSetLoad;
    /// The decals that the livery has taken the place of.
    TexturePtr m_HiddenBodyDecals;
    TexturePtr m_HiddenWindowDecals;
};

}  // namespace NORV::Velkor
