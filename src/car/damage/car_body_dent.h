#pragma once

#include "car/car_properties.h"
#include "platform/render/render_types.h"

namespace NORV::Velkor {

/// Paints scrapes into the car's damage map, and cracks the windscreen as the hits add up.
class CarBodyDent {
public:
    static constexpr float MinimumDentCollisionImpulse = 0.02f;

    /// From the lightest hit to the hardest. A smaller brush value paints a larger dent.
    Vector2 bodyImpulseRange{1, 8};
    Vector2 bodyDentBrushSizeRange{5, 60};
    Vector2 bodyDentIntensityRange{1, 5};
    /// The sum of impulses from a whole windscreen to a shattered one.
    Vector2 glassImpactRange{0, 50};

    void Initialize(CarProperties& hub);
    void Damage(float impulse, Vector2 coordinate);
    void Repair();
    float WindShieldDamage() const { return InverseLerp(glassImpactRange.x, glassImpactRange.y, m_WindShieldImpulse); }

private:
    void Paint(float impulse, Vector2 coordinate, bool isRepair);
    void Show();

    Ref<CarProperties> m_CarProperties;
    MaterialPtr m_CarDentMaterial;
    RenderTexturePtr m_PaintTexture;
    float m_WindShieldImpulse = 0;
};

/// The same for a model that stands in a scene without a hub. Every hit counts alike.
class CarDentController : public Component {
public:
    /// The shared ones; the renderers under this object get copies.
    MaterialPtr bodyMaterial;
    MaterialPtr windShieldMaterial;
    Vector2 glassImpactRange{0, 15};

    void Damage(Vector2 coordinate);
    void Repair();

private:
    void OnStart() override;
    MaterialPtr Instantiate(const MaterialPtr& shared);
    void ShowWindShield();

    MaterialPtr m_CarDentMaterial;
    MaterialPtr m_WindShieldMaterialInstance;
    RenderTexturePtr m_PaintTexture;
    float m_WindShieldImpulse = 0;
};

}  // namespace NORV::Velkor
