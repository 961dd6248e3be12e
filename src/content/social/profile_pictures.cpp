#include "content/social/profile_pictures.h"

#include "core/data/ui_assets.h"
#include "platform/render/texture_painter.h"
#include "social/data/profile_badge_data.h"
#include "social/data/profile_cosmetics.h"
#include "ui/framework/kit/style.h"

namespace NORV::Velkor {
namespace {

namespace Palette = Kit::Palette;

SpritePtr PaintDefaultFrame(const std::string&) {
    return TexturePainter(192, 192).Ring({96, 96}, 90, 8, Palette::Accent).ToSprite();
}

SpritePtr PaintDefaultBackground(const std::string&) {
    return TexturePainter(64, 64).VerticalGradient({0, 0, 64, 64}, Palette::Ink, Palette::Raised).ToSprite();
}

void PaintMedals(ProfileBadgeData& data) {
    const OrderedMap<std::string, const char*> icons = {{Constant::PlayerSpenderBadge, "local_mall"},
                                                        {Constant::EngineMasterBadge, "build"},
                                                        {Constant::ProDrifterBadge, "whatshot"}};
    const OrderedMap<TierType, uint32_t> metals = {{TierType::Iron, 0x7C8594},     {TierType::Bronze, 0xC07A45},
                                                   {TierType::Silver, 0xD3D9E3},   {TierType::Gold, 0xFFC53D},
                                                   {TierType::Platinum, 0x8FE3D3}, {TierType::Diamond, 0x6FB7FF},
                                                   {TierType::Master, 0xC77DFF}};
    for (const auto& [badge, icon] : icons) {
        for (const auto& [tier, metal] : metals)
            data.spriteMapping[badge][tier] = Kit::IconSprite(icon, Color::Hex(metal));
    }
}

void PaintIcons(IconCollectionData& icons) {
    using enum IconCollectionType;
    icons.Initialize({{DefaultProfile, Kit::IconSprite("account_circle", Palette::Muted)},
                      {DefaultCharacter, Kit::IconSprite("person", Palette::Muted)},
                      {ActivityIconPolice, Kit::IconSprite("security", Palette::Police)},
                      {ActivityIconDrifter, Kit::IconSprite("whatshot", Palette::Drifter)},
                      {ActivityIconArrest, Kit::IconSprite("lock", Palette::Police)},
                      {ActivityIconStopped, Kit::IconSprite("pan_tool", Palette::Accent)},
                      {ActivityIconReleaseFromJail, Kit::IconSprite("lock_open", Palette::Good)},
                      {ActivityIconCameraBroken, Kit::IconSprite("videocam_off", Palette::Bad)},
                      {ActivityIconCameraRepair, Kit::IconSprite("videocam", Palette::Good)}});
}

}  // namespace

void RegisterProfilePictures() {
    Catalogue::RegisterAsset<Sprite>(ProfileFrameData::DefaultImage, PaintDefaultFrame);
    Catalogue::RegisterAsset<Sprite>(ProfileBackgroundData::DefaultImage, PaintDefaultBackground);
    DataAssets::Define<ProfileBadgeData>(PaintMedals);
    DataAssets::Define<IconCollectionData>(PaintIcons);
}

}  // namespace NORV::Velkor
