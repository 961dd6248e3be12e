/*
 * Gives the meshes of a car their materials, from one set that is made on first use and then
 * shared. AddCarMesh turns a part into a child object with a renderer and looks up a material for
 * each of its surfaces by the surface's number. The part's name matters too: it helps to decide
 * which glow material a lamp gets, and only a part without a name casts a shadow.
 */
#include "content/car/car_materials.h"

#include "platform/render/material.h"

namespace NORV::Velkor {
namespace {

MaterialPtr Named(MaterialPtr material, std::string name) {
    material->name = std::move(name);
    return material;
}

MaterialPtr Glow(float brightness) {
    return Materials::Lit(
        {.color = {0.3f, 0.3f, 0.3f}, .smoothness = 0.9f, .emission = {brightness, brightness, brightness}});
}

// A part that mixes Glow with another surface, or has no name, is not a switched lamp and gets the
// weaker glow.
bool IsLight(const CarMesh& part) {
    return !part.name.empty() && part.surfaces == std::vector{CarSurface::Glow};
}

}  // namespace

const CarMaterials& CarMaterials::Get() {
    static const CarMaterials materials{
        .body = Named(Materials::CarPaint(Colors::White), "Car_Body_Mat"),
        .lowQualityBody = Named(Materials::CarPaintLow(Colors::White), "CarBodyLow"),
        .windShield = Named(Materials::CarGlass(), "CarWindShield"),
        .matte = Materials::Lit(),
        .gloss = Materials::Lit({.smoothness = 0.9f}),
        .metal = Materials::Lit({.smoothness = 0.72f, .metallic = 0.5f}),
        .glow = Glow(1.25f),
        .lamp = Glow(3.2f),
    };
    return materials;
}

Ref<MeshRenderer> AddCarMesh(SceneObject& parent, const CarMesh& part, bool hasLowQualityPaint) {
    const CarMaterials& materials = CarMaterials::Get();
    // The entries follow the order of CarSurface, whose value is the index below, so a new surface
    // needs its material at the same place.
    const std::array<MaterialPtr, CarSurfaceCount> bySurface{
        hasLowQualityPaint ? materials.lowQualityBody : materials.body,
        materials.windShield,
        materials.matte,
        materials.gloss,
        materials.metal,
        IsLight(part) ? materials.lamp : materials.glow};

    const Ref<SceneObject> object = parent.CreateChild(part.name.empty() ? "Mesh" : part.name);
    object->SetLocalPose(part.pose.position, part.pose.rotation);
    const Ref<MeshRenderer> renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = part.mesh;
    renderer->castShadows = part.name.empty();
    for (const CarSurface surface : part.surfaces)
        renderer->materials.push_back(bySurface.at(static_cast<size_t>(surface)));
    return renderer;
}

}  // namespace NORV::Velkor
