/*
 * Turns an outfit and a level of detail into skinned meshes with their materials, then hangs such
 * a set on a scene object. Making the model touches no scene object, so it can be done ahead and
 * its meshes shared by several figures. Attaching builds the skeleton first, because each renderer
 * takes the same list of bones.
 */
#include "content/camera_character/character_model.h"

#include "camera_character/character/character_visual_controller.h"
#include "content/camera_character/figure_parts.h"
#include "content/career/career_badges.h"
#include "platform/animation/animator.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/texture_painter.h"

namespace NORV::Velkor {
namespace {

constexpr std::array DetailByLevel{1.0f, 0.65f, 0.42f, 0.3f};

MaterialPtr HeadClothMaterial(const Outfit& outfit) {
    if (outfit.headwear != Headwear::Shemagh) return Materials::Lit({.color = outfit.headwearColor, .twoSided = true});
    constexpr int Pixels = 32;
    constexpr float ChecksPerMetre = 50;
    constexpr Color Cotton = Color::Hex(0xF1EEE8);
    TexturePainter weave(Pixels, Pixels);
    // One tile is one check. The middle and both centre lines are dyed and the corners stay
    // cotton: uv (0, 0.5) has a smaller distance of 0 and is dyed, so the lines run on into the
    // next tile.
    weave.Shade([&](Vector2 uv, Color) {
        const Vector2 fromMiddle = glm::abs(uv - 0.5f);
        const bool isDyed = fromMiddle.x + fromMiddle.y < 0.42f || std::min(fromMiddle.x, fromMiddle.y) < 0.09f;
        return isDyed ? outfit.headwearColor : Cotton;
    });
    const MaterialPtr material =
        Materials::Lit({.texture = weave.ToTexture(TextureSettings::Tiling()), .twoSided = true});
    material->SetTextureScale("_BaseMap", Vector2(ChecksPerMetre));
    return material;
}

Ref<SkinnedMeshRenderer> AddPart(SceneObject& object, const CharacterModel::Part& part,
                                 const std::vector<Ref<SceneObject>>& bones) {
    if (!part.mesh) return {};
    const auto renderer = object.CreateChild(part.mesh->name)->AddComponent<SkinnedMeshRenderer>();
    renderer->mesh = part.mesh;
    renderer->materials = part.materials;
    renderer->bones = bones;
    return renderer;
}

}  // namespace

TexturePtr PaintChestBadge(int rank) {
    return PaintCareerBadge(CareerType::Police, rank)->texture;
}

CharacterModel MakeCharacterModel(const Outfit& outfit, LodLevel level) {
    // The level's own parts, on surfaces no finer than the graphics quality allows.
    const int meshedLevel = std::max(static_cast<int>(level), GraphicsSettings().FinestModelLevel());
    // A higher level is coarser: level 0 under a quality limit of 1 is meshed with 0.65. A level
    // above 3 makes at() throw.
    const float detail = DetailByLevel.at(static_cast<size_t>(meshedLevel));
    // Two-sided, since sleeves and hems are open.
    const MaterialPtr plain = Materials::Lit({.twoSided = true});
    FigureMesher figure(detail);
    AddTrunkAndLegs(figure, outfit);
    AddArms(figure, outfit);
    AddHead(figure, outfit);
    CharacterModel model{.body = {figure.Build(outfit.id + "_Body"), {plain}}};
    // Materials are matched to submeshes by slot, so a figure with a head cloth needs this further
    // entry.
    if (model.body.mesh->subMeshes.size() > HeadClothSlot) model.body.materials.push_back(HeadClothMaterial(outfit));

    // Tests the requested level, not the meshed one, so low quality still gets its arms. They
    // repeat the arms in the body.
    if (level == LodLevel::Main) {
        FigureMesher arms(detail);
        AddArms(arms, outfit);
        model.arms = {arms.Build(outfit.id + "_Hands"), {plain}};
    }
    if (outfit.policeRank > 0 && level <= LodLevel::Level1) {
        FigureMesher badge(detail);
        AddBadge(badge);
        model.badge = {badge.Build(outfit.id + "_Badge"),
                       {Materials::Lit({.texture = PaintChestBadge(outfit.policeRank), .cutoff = 0.5f})}};
    }
    return model;
}

CharacterLODData& AddCharacterModel(SceneObject& object, const CharacterModel& model) {
    object.AddComponent<Animator>()->avatar = StandardAvatar();
    const std::vector<Ref<SceneObject>> bones = BuildSkeleton(object);
    AddPart(object, model.body, bones);
    AddPart(object, model.arms, bones);
    CharacterLODData& data = *object.AddComponent<CharacterLODData>();
    data.otherMeshRenderers = {AddPart(object, model.badge, bones)};
    // Comes after the animator and the renderers exist. The display driver reads its animator,
    // body and hands from the returned data, and none of these is assigned here.
    data.GetData();
    return data;
}

}  // namespace NORV::Velkor
