/*
 * Paints hits into a damage texture with a brush shader and adds up their impulses to set how
 * cracked the windscreen looks. In CarBodyDent, Initialize makes the brush and the texture, Damage
 * and Repair paint and change the sum, and Show then hands both results to the car's material
 * controller. CarDentController sets up its own material copies in OnStart and writes to those
 * directly. Both paint through BrushPass.
 */
#include "car/damage/car_body_dent.h"

#include "car/garage/presentation/car_material_controller.h"
#include "platform/render/graphics.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace NORV::Velkor {
namespace {

constexpr int DamageMapSize = 256;
// With the default glassImpactRange of 0 to 15, the 19th hit reaches the top: 19 * 0.8 = 15.2.
constexpr float FixedGlassImpulse = 0.8f;

void BrushPass(const RenderTexturePtr& map, const MaterialPtr& brush, Vector2 coordinate, bool isRepair) {
    // The map is empty until it has been created. A CarDentController hit before OnStart ends
    // here, ahead of the brush, which is empty then too.
    if (!map) return;
    brush->SetVector("_Coordinate", {coordinate, 0, 0});
    brush->SetFloat("_RepairFlag", isRepair ? 1 : 0);
    // The brush pass reads the old picture while it writes the new one, so it needs a copy as its
    // source.
    const RenderTexturePtr before = Graphics::Temporary(map->Width(), map->Height());
    Graphics::Blit(map, before);
    Graphics::Blit(before, map, brush);
}

}  // namespace

void CarBodyDent::Initialize(CarProperties& hub) {
    m_CarProperties = &hub;
    m_CarDentMaterial = Materials::CarDent();
    m_PaintTexture = RenderTexture::Create(DamageMapSize, DamageMapSize);
    // Has the shader compiled now rather than in the middle of the first crash.
    Paint(0, {}, true);
}

void CarBodyDent::Paint(float impulse, Vector2 coordinate, bool isRepair) {
    // There is no brush if Initialize was never called, as when body dents are switched off.
    if (!m_CarDentMaterial) return;
    // Impulse 4.5 in the default range of 1 to 8 gives 0.5, hence brush size 32.5 and intensity 3.
    // The brush range is passed with its ends swapped because a smaller value paints a larger
    // dent.
    const float hardness = InverseLerp(bodyImpulseRange.x, bodyImpulseRange.y, impulse);
    m_CarDentMaterial->SetFloat("_BrushSize", Lerp(bodyDentBrushSizeRange.y, bodyDentBrushSizeRange.x, hardness));
    m_CarDentMaterial->SetFloat("_Intensity", Lerp(bodyDentIntensityRange.x, bodyDentIntensityRange.y, hardness));
    BrushPass(m_PaintTexture, m_CarDentMaterial, coordinate, isRepair);
}

void CarBodyDent::Damage(float impulse, Vector2 coordinate) {
    Paint(impulse, coordinate, false);
    m_WindShieldImpulse += impulse;
    Show();
}

void CarBodyDent::Repair() {
    Paint(0, {}, true);
    m_WindShieldImpulse = 0;
    Show();
}

void CarBodyDent::Show() {
    // The hub is unset before Initialize and may have no material controller; the paint and the
    // sum are kept either way.
    const auto materials = m_CarProperties ? m_CarProperties->Part<CarMaterialController>() : nullptr;
    if (!materials) return;
    materials->SetDamageTexture(m_PaintTexture);
    if (materials->WindShieldMaterial())
        materials->WindShieldMaterial()->SetFloat("_WindShieldDamage", WindShieldDamage());
}

// Swaps the copy in for the shared material on all renderers below, inactive ones included, so
// that painting this model leaves others with the same material alone.
MaterialPtr CarDentController::Instantiate(const MaterialPtr& shared) {
    const MaterialPtr instance = shared->Copy();
    instance->name = shared->name + "_Instance";
    for (const Ref<MeshRenderer>& renderer : GetComponentsInChildren<MeshRenderer>(Search::IncludeInactive)) {
        std::ranges::replace(renderer->materials, shared, instance);
    }
    return instance;
}

void CarDentController::OnStart() {
    m_CarDentMaterial = Materials::CarDent();
    m_PaintTexture = RenderTexture::Create(DamageMapSize, DamageMapSize);
    // Starts from the dirt map the material already has, so the model keeps its look until the
    // first hit.
    if (const TexturePtr start = bodyMaterial->GetTexture("_DirtMap")) Graphics::Blit(start, m_PaintTexture);
    Instantiate(bodyMaterial)->SetTexture("_DirtMap", m_PaintTexture);
    m_WindShieldMaterialInstance = Instantiate(windShieldMaterial);
}

void CarDentController::Damage(Vector2 coordinate) {
    BrushPass(m_PaintTexture, m_CarDentMaterial, coordinate, false);
    m_WindShieldImpulse += FixedGlassImpulse;
    ShowWindShield();
}

void CarDentController::Repair() {
    BrushPass(m_PaintTexture, m_CarDentMaterial, {}, true);
    m_WindShieldImpulse = 0;
    ShowWindShield();
}

void CarDentController::ShowWindShield() {
    if (!m_WindShieldMaterialInstance) return;
    m_WindShieldMaterialInstance->SetFloat("_WindShieldDamage",
                                           InverseLerp(glassImpactRange.x, glassImpactRange.y, m_WindShieldImpulse));
}

}  // namespace NORV::Velkor
