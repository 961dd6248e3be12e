#include "content/social/profile_pictures.h"

#include "core/data/ui_assets.h"
#include "platform/render/texture_painter.h"
#include "social/data/profile_avatar_data.h"
#include "social/data/profile_badge_data.h"
#include "social/data/profile_cosmetics.h"
#include "social/data/social_media_link_data.h"
#include "ui/framework/kit/style.h"

namespace NORV::Velkor {
namespace {

namespace Palette = Kit::Palette;

constexpr char FirstAvatar[] = "Profile/Avatar1";

SpritePtr PaintDefaultFrame(const std::string&) {
    return TexturePainter(192, 192).Ring({96, 96}, 90, 8, Palette::Accent).ToSprite();
}

SpritePtr PaintDefaultBackground(const std::string&) {
    return TexturePainter(64, 64).VerticalGradient({0, 0, 64, 64}, Palette::Ink, Palette::Raised).ToSprite();
}

/// A driver in sunglasses and a checked shemagh.
SpritePtr PaintFirstAvatar(const std::string&) {
    constexpr Color Cloth = Color::Hex(0xD8413C), Skin = Color::Hex(0xD9A070), Thobe = Color::Hex(0xF4F1EA);
    const std::array<Vector2, 4> drape = {{{62, 160}, {194, 160}, {222, 20}, {34, 20}}};
    TexturePainter shemagh(256, 256);
    shemagh.Circle({128, 156}, 66, Cloth).Polygon(drape, Cloth).Shade([&](Vector2 uv, Color present) {
        const bool isThread = Repeat((uv.x + uv.y) * 13, 1) < 0.24f || Repeat((uv.x - uv.y) * 13, 1) < 0.24f;
        return Lerp(Cloth, Thobe, isThread ? 0.6f : 0).WithAlpha(present.a);
    });

    TexturePainter painter(256, 256);
    painter.VerticalGradient({0, 0, 256, 256}, Color::Hex(0xFFB865), Color::Hex(0x4A3470));
    painter.Stamp(shemagh.Pixels(), {0, 0, 256, 256}).Box({72, -40, 112, 108}, Thobe, 36);
    painter.Box({110, 56, 36, 50}, Color::Hex(0xBF8556), 14).Box({86, 76, 84, 104}, Skin, 40);
    painter.Box({70, 186, 116, 14}, Palette::Ink, 7).Line({92, 146}, {164, 146}, 5, Palette::Ink);
    painter.Box({92, 126, 32, 23}, Palette::Ink, 9).Box({132, 126, 32, 23}, Palette::Ink, 9);
    painter.Line({114, 106}, {142, 106}, 7, Color::Hex(0x3A2A22)).Box({119, 78, 18, 14}, Color::Hex(0x3A2A22), 6);
    return Sprite::Create(painter.ToTexture(TextureSettings::Mipmapped()));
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

void PaintSocialIcons(SocialMediaLinkData& data) {
    const OrderedMap<std::string, const char*> icons = {{"instagram", "photo_camera"},
                                                        {"tiktok", "music_note"},
                                                        {"youtube", "smart_display"},
                                                        {"twitter", "tag"},
                                                        {"snapchat", "chat_bubble"}};
    for (const auto& [domain, icon] : icons) data.spriteMapping[domain] = Kit::IconSprite(icon, Palette::Text);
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
    Catalogue::RegisterAsset<Sprite>(FirstAvatar, PaintFirstAvatar);
    DataAssets::Define<ProfileAvatarData>(
        [](ProfileAvatarData& data) { data.Initialize({{ProfileAvatarData::FirstAvatarId, {FirstAvatar}}}); });
    DataAssets::Define<ProfileBadgeData>(PaintMedals);
    DataAssets::Define<IconCollectionData>(PaintIcons);
    DataAssets::Define<SocialMediaLinkData>(PaintSocialIcons);
}

}  // namespace NORV::Velkor
