/*
 * Gives a car its own copies of the shared materials, so that painting it leaves other cars alone.
 * OnCreate copies the body, windshield and low-quality body materials, and renderers are switched
 * to these copies by name. Other materials with the body's shader get copies in
 * m_MaterialInstances. The body instance is the master: setters write to it, and MatchPartsToBody
 * passes the shared properties on to those further copies.
 */
#include "car/garage/presentation/car_material_controller.h"

#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace NORV::Velkor {
namespace {

// Does two jobs: it pairs an original with its instance by name, and it marks materials that must
// not be copied again.
constexpr char InstanceSuffix[] = "_Instance";

MaterialPtr MakeInstance(const MaterialPtr& original) {
    MaterialPtr instance = original->Copy();
    instance->name = original->name + InstanceSuffix;
    return instance;
}

void SetSurface(Material& material, const CarPaintPreset& paint) {
    material.SetMainColor(paint.mainPaintColor);
    material.SetFloat("_Smoothness", Clamp01(paint.paintMaterial.glossiness));
    material.SetFloat("_Metallic", Clamp01(paint.paintMaterial.metallic));
}

}  // namespace

void CarMaterialController::OnCreate() {
    m_BodyMaterialInstance = MakeInstance(bodyMaterial);
    m_WindShieldMaterialInstance = MakeInstance(windShieldMaterial);
    m_LowQualityBodyMaterialInstance = MakeInstance(lowQualityBodyMaterial);
    // The instances have to exist by now, as the swap compares names with theirs.
    for (const Ref<MeshRenderer>& renderer : meshRenderers) SwapInInstances(*renderer);
}

void CarMaterialController::OnDestroy() {
    if (m_DamageTexture) m_DamageTexture->Release();
}

void CarMaterialController::SwapInInstances(MeshRenderer& renderer) const {
    for (MaterialPtr& material : renderer.materials) {
        for (const MaterialPtr& instance :
             {m_BodyMaterialInstance, m_LowQualityBodyMaterialInstance, m_WindShieldMaterialInstance}) {
            // "Paint" matches the instance "Paint_Instance". A material already swapped would need
            // "Paint_Instance_Instance", so a second pass over the same renderer changes nothing.
            if (material->name + InstanceSuffix == instance->name) material = instance;
        }
    }
}

void CarMaterialController::SetMaterialColor(const CarPaintPreset& paint) {
    Material& body = *m_BodyMaterialInstance;
    SetSurface(body, paint);
    body.SetColor("_FresnelColor2", paint.midPaintColor);
    body.SetColor("_FresnelColor", paint.endPaintColor);
    body.SetColor("_DirtColor", paint.dirtPaintColor);
    body.SetFloat("_FresnelGap", paint.gap);
    body.SetFloat("_FresnelIntensity", paint.intensity);
    MatchPartsToBody();
    // The low-quality body takes only the main colour, smoothness and metallic, without the
    // fresnel and dirt settings.
    SetSurface(*m_LowQualityBodyMaterialInstance, paint);
}

// Has to run after every change to a property listed here and after new parts are added; otherwise
// the parts keep an old look beside the body.
void CarMaterialController::MatchPartsToBody() {
    const Material& body = *m_BodyMaterialInstance;
    for (const auto& [original, instance] : m_MaterialInstances) {
        for (const PropertyId color : {"_BaseColor", "_FresnelColor", "_FresnelColor2", "_DirtColor"}) {
            instance->SetColor(color, body.GetColor(color));
        }
        for (const PropertyId number :
             {"_FresnelGap", "_FresnelIntensity", "_Smoothness", "_Metallic", "_DecalMapEnable"}) {
            instance->SetFloat(number, body.GetFloat(number));
        }
        for (const PropertyId map : {"_BaseMap", "_DecalMap", "_DirtMap"})
            instance->SetTexture(map, body.GetTexture(map));
    }
}

void CarMaterialController::SetWindshieldColor(const WindShieldPaintData& tint) {
    m_WindShieldMaterialInstance->SetMainColor(tint.mainPaintColor);
}

void CarMaterialController::SetDecalTexture(TexturePtr texture) {
    m_DecalTexture = std::move(texture);
    m_BodyMaterialInstance->SetTexture("_DecalMap", m_DecalTexture);
    // A null texture takes the decal off: the map is cleared and the switch goes to 0.
    m_BodyMaterialInstance->SetFloat("_DecalMapEnable", m_DecalTexture ? 1 : 0);
    MatchPartsToBody();
}

void CarMaterialController::SetWindowTexture(TexturePtr texture) {
    m_WindowDecalTexture = std::move(texture);
    m_WindShieldMaterialInstance->SetTexture("_DecalTexture", m_WindowDecalTexture);
}

void CarMaterialController::SetDamageTexture(RenderTexturePtr texture) {
    m_DamageTexture = std::move(texture);
    m_BodyMaterialInstance->SetTexture("_DirtMap", m_DamageTexture);
    MatchPartsToBody();
}

void CarMaterialController::SetPoliceTexture(TexturePtr texture) {
    // Null ends the police look: the switch goes to 0 and both body maps are cleared. The
    // low-quality material takes its map under another property name.
    m_WindShieldMaterialInstance->SetFloat("_ENABLE_COP_TEXTURE", texture ? 1 : 0);
    m_BodyMaterialInstance->SetTexture("_BaseMap", texture);
    m_LowQualityBodyMaterialInstance->SetTexture("_MainTex", texture);
    MatchPartsToBody();
}

void CarMaterialController::MapNewMaterialTextures(const MaterialPtr& body, const MaterialPtr& windShield) {
    const auto mapOf = [](const MaterialPtr& material, PropertyId map) {
        // A missing material yields null, which clears the map on the car's instance instead of
        // leaving that of an earlier model.
        return material ? material->GetTexture(map) : nullptr;
    };
    m_BodyMaterialInstance->SetTexture("_DirtBumpMap", mapOf(body, "_DirtBumpMap"));
    m_BodyMaterialInstance->SetTexture("_OcclusionMap", mapOf(body, "_OcclusionMap"));
    // The windshield's occlusion map is taken from the body material, too; only its main texture
    // comes from the windshield's own.
    m_WindShieldMaterialInstance->SetTexture("_OcclusionMap", mapOf(body, "_OcclusionMap"));
    m_WindShieldMaterialInstance->SetTexture("_MainTex", mapOf(windShield, "_MainTex"));
}

MaterialPtr CarMaterialController::InstanceFor(const MaterialPtr& material) {
    // Materials with another shader stay shared. Those already ending in the suffix are instances,
    // so adding a renderer twice makes no copy of a copy.
    if (material->shaderName != bodyMaterial->shaderName || material->name.ends_with(InstanceSuffix)) return material;

    // Looked up by the material object, not its name. The first use inserts an empty entry that is
    // filled below, and later renderers with the same material share that instance.
    MaterialPtr& instance = m_MaterialInstances[material];
    if (!instance) {
        Log::Info("Creating New Material Item. {}", material->name);
        instance = MakeInstance(material);
    }
    return instance;
}

void CarMaterialController::AddMeshRenders(const MeshRenderers& renderers) {
    for (const Ref<MeshRenderer>& renderer : renderers) {
        meshRenderers.push_back(renderer);
        // Must come before InstanceFor. The swapped materials then carry the suffix and are left
        // alone; the other way round, the body material would get a separate copy here.
        SwapInInstances(*renderer);
        for (MaterialPtr& material : renderer->materials) material = InstanceFor(material);
    }
    // Once for the whole batch: instances just made still have their original's colours and maps
    // until now.
    MatchPartsToBody();
}

void CarMaterialController::RemoveMeshRenders(const MeshRenderers& renderers) {
    // Renderers that were destroyed in the meantime are dropped along with the given ones.
    std::erase_if(meshRenderers,
                  [&](const Ref<MeshRenderer>& each) { return !each || std::ranges::count(renderers, each) > 0; });
    // Relies on the list having been trimmed first, or the departing renderers would still count
    // as users. An instance that a remaining renderer shows is kept.
    std::erase_if(m_MaterialInstances, [this](const auto& entry) {
        return std::ranges::none_of(meshRenderers, [&](const Ref<MeshRenderer>& renderer) {
            return std::ranges::count(renderer->materials, entry.second) > 0;
        });
    });
}

}  // namespace NORV::Velkor
