/*
 * Ties the keys and data types of the profile screens to functions that paint or fill them, so
 * that the built-in pictures need almost no image files. RegisterProfilePictures is the way in: it
 * hands the catalogue a painter for each default picture and avatar, and DataAssets a filler for
 * each collection. An avatar's picture and its config meet only through the key that AvatarKey
 * makes. Medals and most icons are font-like symbols tinted from the kit's palette or a table of
 * metals, while the starting character is read from a picture file.
 */
#include "content/social/profile_pictures.h"

#include "camera_character/data/character_configuration.h"
#include "core/data/ui_assets.h"
#include "platform/base/files.h"
#include "platform/render/texture.h"
#include "platform/render/texture_painter.h"
#include "social/data/profile_avatar_data.h"
#include "social/data/profile_badge_data.h"
#include "social/data/profile_cosmetics.h"
#include "social/data/social_media_link_data.h"
#include "ui/framework/kit/style.h"

namespace NORV::Velkor {
namespace {

namespace Palette = Kit::Palette;

// The unnamed argument is unused; it is there because the catalogue's painters take a string.
SpritePtr PaintDefaultFrame(const std::string&) {
    return TexturePainter(192, 192).Ring({96, 96}, 90, 8, Palette::Accent).ToSprite();
}

SpritePtr PaintDefaultBackground(const std::string&) {
    return TexturePainter(64, 64).VerticalGradient({0, 0, 64, 64}, Palette::Ink, Palette::Raised).ToSprite();
}

/// What tells one built-in driver from another.
struct AvatarLook {
    // Colours are written as 0xRRGGBB and unpacked by Color::Hex in PaintAvatar.
    uint32_t cloth, skin, skyTop, skyBottom;
    // The two flags come last and have defaults, so a row may leave them out. A driver with
    // sunglasses and a plain cloth has to spell out both: true, false.
    bool hasSunglasses = true;
    /// A checked headcloth; else a plain one.
    bool isChecked = true;
};

// A row's place decides the avatar's id, FirstAvatarId plus its index. A new driver belongs at the
// end: a row put in the middle would shift the id of every driver after it.
constexpr AvatarLook AvatarLooks[] = {
    {0xD8413C, 0xD9A070, 0xFFB865, 0x4A3470},
    {0xF4F1EA, 0xC68A5A, 0x7FD1FF, 0x1E3A6E, false, false},
    {0x2F80FF, 0xE0B088, 0x9BE3C4, 0x1B4D45, true, false},
    {0x35C27A, 0xB97A4E, 0xFFD9A0, 0x7A2E1E, false},
    {0x1B202B, 0xD49A6A, 0xFF7A59, 0x2A1848},
    {0xFFB020, 0xA86F45, 0xC9B6FF, 0x2E2A6E, false, false},
    {0xC77DFF, 0xDDA77A, 0xFFE08A, 0x8A3A22},
    {0xE5484D, 0xBF8556, 0x98A4B8, 0x222A38, true, false},
};

/// A driver in a shemagh, sunglasses or not, under a sky of its own.
SpritePtr PaintAvatar(const AvatarLook& look) {
    const Color cloth = Color::Hex(look.cloth), skin = Color::Hex(look.skin), thobe = Color::Hex(0xF4F1EA);
    const Color shade = Lerp(skin, Palette::Ink, 0.2f), hair = Color::Hex(0x3A2A22);
    const std::array<Vector2, 4> drape = {{{62, 160}, {194, 160}, {222, 20}, {34, 20}}};
    // The cloth gets a canvas of its own, because Shade runs over a whole canvas and would
    // otherwise draw the check across the sky as well.
    TexturePainter shemagh(256, 256);
    shemagh.Circle({128, 156}, 66, cloth).Polygon(drape, cloth);
    if (look.isChecked) {
        shemagh.Shade([&](Vector2 uv, Color present) {
            // Two sets of diagonal bands, one along each direction. Along a row of pixels each set
            // repeats every 256 / 13, about 20 pixels, and 24% of that, about 5 pixels, is thread.
            const bool isThread = Repeat((uv.x + uv.y) * 13, 1) < 0.24f || Repeat((uv.x - uv.y) * 13, 1) < 0.24f;
            // The colour is mixed afresh but the alpha is the one already there, so the canvas
            // stays clear outside the cloth and its edges stay soft.
            return Lerp(cloth, thobe, isThread ? 0.6f : 0).WithAlpha(present.a);
        });
    }

    TexturePainter painter(256, 256);
    painter.VerticalGradient({0, 0, 256, 256}, Color::Hex(look.skyTop), Color::Hex(look.skyBottom));
    // Later shapes cover earlier ones, so the order is the layering: sky, cloth, robe, neck, face,
    // headband. The robe's box starts 40 pixels outside the canvas, which hides its rounded
    // corners on that side. The boxes are centred on x = 128; a change of width needs a matching
    // change of x.
    painter.Stamp(shemagh.Pixels(), {0, 0, 256, 256}).Box({72, -40, 112, 108}, thobe, 36);
    painter.Box({110, 56, 36, 50}, shade, 14).Box({86, 76, 84, 104}, skin, 40);
    painter.Box({70, 186, 116, 14}, Palette::Ink, 7);
    if (look.hasSunglasses) {
        // The bar spans both lenses, from 92 to 164, and so bridges the gap between them. The
        // lenses are centred on x = 108 and 148, where the other branch puts the eyes.
        painter.Line({92, 146}, {164, 146}, 5, Palette::Ink);
        painter.Box({92, 126, 32, 23}, Palette::Ink, 9).Box({132, 126, 32, 23}, Palette::Ink, 9);
    } else {
        painter.Circle({108, 136}, 6, Palette::Ink).Circle({148, 136}, 6, Palette::Ink);
        painter.Line({96, 152}, {118, 154}, 4, hair).Line({138, 154}, {160, 152}, 4, hair);
    }
    painter.Line({114, 106}, {142, 106}, 7, hair).Box({119, 78, 18, 14}, hair, 6);
    // With mipmaps the 256-pixel picture stays smooth when it is drawn much smaller.
    return Sprite::Create(painter.ToTexture(TextureSettings::Mipmapped()));
}

// Registration and config both call this, so the two cannot drift apart in spelling.
std::string AvatarKey(int avatarId) {
    return "Profile/Avatar" + std::to_string(avatarId);
}

void PaintMedals(ProfileBadgeData& data) {
    const OrderedMap<std::string, const char*> icons = {{Constant::PlayerSpenderBadge, "local_mall"},
                                                        {Constant::EngineMasterBadge, "build"},
                                                        {Constant::ProDrifterBadge, "whatshot"}};
    const OrderedMap<TierType, uint32_t> metals = {{TierType::Iron, 0x7C8594},     {TierType::Bronze, 0xC07A45},
                                                   {TierType::Silver, 0xD3D9E3},   {TierType::Gold, 0xFFC53D},
                                                   {TierType::Platinum, 0x8FE3D3}, {TierType::Diamond, 0x6FB7FF},
                                                   {TierType::Master, 0xC77DFF}};
    // The badge picks the symbol and the tier picks the colour, which makes 3 * 7 = 21 sprites. A
    // tier left out of `metals` gets no entry for any badge.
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
    // The keys are bare lower-case names, without "www" or ".com", and a lookup has to use the
    // same form.
    for (const auto& [domain, icon] : icons) data.spriteMapping[domain] = Kit::IconSprite(icon, Palette::Text);
}

/// The outfit that every player starts in, as the catalogue pictures it; a plain figure where the picture is missing.
SpritePtr DefaultCharacterPicture() {
    const auto bytes =
        Files::Read(Files::AssetsFolder() / "backend/pictures/characters" / (std::string(DefaultCharacterId) + ".png"));
    // Decode is given a view into `bytes`, not a copy, so `bytes` has to stay alive through the
    // call. An absent file skips decoding and gives null.
    const TexturePtr picture = bytes ? Texture::Decode({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()},
                                                       TextureSettings::Mipmapped())
                                     : nullptr;
    // A null from Decode ends in the same plain figure as an absent file, so the caller gets a
    // sprite in either case.
    return picture ? Sprite::Create(picture) : Kit::IconSprite("person", Palette::Muted);
}

void PaintIcons(IconCollectionData& icons) {
    using enum IconCollectionType;
    // Colours carry meaning here: events of one side take that side's colour, while Good and Bad
    // mark a release or repair and a broken camera. DefaultCharacterPicture reads its file while
    // this list is being built.
    icons.Initialize({{DefaultProfile, Kit::IconSprite("account_circle", Palette::Muted)},
                      {DefaultCharacter, DefaultCharacterPicture()},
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
    OrderedMap<int, ProfileAvatarConfig> avatars;
    for (int index = 0; index < int(std::size(AvatarLooks)); ++index) {
        const int avatarId = ProfileAvatarData::FirstAvatarId + index;
        const AvatarLook look = AvatarLooks[index];
        // The look is captured by value, because the painter outlives this pass of the loop and a
        // reference to the local would dangle.
        Catalogue::RegisterAsset<Sprite>(AvatarKey(avatarId), [look](const std::string&) { return PaintAvatar(look); });
        avatars[avatarId] = {AvatarKey(avatarId)};
    }
    // The filler keeps its own copy of the map, since the local one is gone when this function
    // returns.
    DataAssets::Define<ProfileAvatarData>([avatars](ProfileAvatarData& data) { data.Initialize(avatars); });
    DataAssets::Define<ProfileBadgeData>(PaintMedals);
    DataAssets::Define<IconCollectionData>(PaintIcons);
    DataAssets::Define<SocialMediaLinkData>(PaintSocialIcons);
    // Called from here so that one call to RegisterProfilePictures brings in the cosmetics' looks
    // too.
    RegisterCosmeticLooks();
}

}  // namespace NORV::Velkor
