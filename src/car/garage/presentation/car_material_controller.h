#pragma once

#include "car/car_properties.h"
#include "car/garage/data/car_paint.h"
#include "platform/render/render_types.h"

namespace NORV {
class MeshRenderer;
}

namespace NORV::Velkor {

using MeshRenderers = std::vector<Ref<MeshRenderer>>;

/// Owns a car's copies of the paint materials. Every change of paint, decal, dent or livery is written into these, and
/// never into the shared ones. A copy is named after its original, with "_Instance" appended.
class CarMaterialController : public Component, public CarComponent {
public:
    void SetMaterialColor(const CarPaintPreset& paint);
    void SetWindshieldColor(const WindShieldPaintData& tint);
    /// Null takes a texture off.
    void SetDecalTexture(TexturePtr texture);
    void SetWindowTexture(TexturePtr texture);
    void SetDamageTexture(RenderTexturePtr texture);
    void SetPoliceTexture(TexturePtr texture);

    /// Makes a part match the body: each of its materials with the body's shader follows the body's paint.
    void AddMeshRenders(const MeshRenderers& renderers);
    void RemoveMeshRenders(const MeshRenderers& renderers);
    /// Takes over the maps that belong to a model of the body. Either material may be null.
    void MapNewMaterialTextures(const MaterialPtr& body, const MaterialPtr& windShield);
    /// Puts the three copies in place of their originals.
    void SwapInInstances(MeshRenderer& renderer) const;

    const MaterialPtr& BodyMaterial() const { return m_BodyMaterialInstance; }
    const MaterialPtr& BodyMaterialLow() const { return m_LowQualityBodyMaterialInstance; }
    const MaterialPtr& WindShieldMaterial() const { return m_WindShieldMaterialInstance; }
    const RenderTexturePtr& DamageTexture() const { return m_DamageTexture; }
    const TexturePtr& DecalTexture() const { return m_DecalTexture; }
    const TexturePtr& WindowDecalTexture() const { return m_WindowDecalTexture; }

    MeshRenderers meshRenderers;
    MaterialPtr bodyMaterial;
    MaterialPtr lowQualityBodyMaterial;
    MaterialPtr windShieldMaterial;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    int ExecutionOrder() const override { return -100; }

private:
    MaterialPtr InstanceFor(const MaterialPtr& material);
    void MatchPartsToBody();

    MaterialPtr m_BodyMaterialInstance;
    MaterialPtr m_LowQualityBodyMaterialInstance;
    MaterialPtr m_WindShieldMaterialInstance;
    RenderTexturePtr m_DamageTexture;
    TexturePtr m_DecalTexture;
    TexturePtr m_WindowDecalTexture;
    /// The copies of the parts' own paint materials, by original.
    std::map<MaterialPtr, MaterialPtr> m_MaterialInstances;
};

}  // namespace NORV::Velkor
