/*
 * Runs the kit's composite widgets and makes sprites out of font icons. LocalizedLabel remembers
 * the text it wrote last and follows the language as long as that text still stands. Spin and
 * SwitchKnob move by unscaled time, so they go on while the game is paused. StarRow and PriceTag
 * change only when their setters are called.
 */
#include "ui/framework/kit/widgets.h"

#include <map>

#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "platform/canvas/text/text_raster.h"
#include "platform/localization/localization.h"
#include "platform/render/texture.h"
#include "ui/framework/kit/style.h"

namespace NORV::Velkor::Kit {
namespace {

constexpr int IconPixels = 128;
constexpr float KnobSeconds = 0.12f;
constexpr Color SwitchOffColor = Color::Hex(0x333D50);

SpritePtr DrawIconSprite(std::string_view name, Color color) {
    if (!FontLibrary::Shared().HasIcon(name)) Log::Missing("icon", name);
    const TextBitmap drawn = RasterizeText(name, {.family = FontFamily::Icons, .size = IconPixels, .richText = false});
    const auto byte = [](float fraction) { return static_cast<uint8_t>(RoundToInt(Clamp01(fraction) * 255)); };
    // Every pixel gets the icon's colour with zero alpha, so that filtering and mipmaps blend no
    // foreign colour into the edges. Only the alpha is filled in below.
    Bitmap bitmap(IconPixels, IconPixels, {byte(color.r), byte(color.g), byte(color.b), 0});
    // Cuts the middle out of the drawn text: a width of 160 gives left 16 and keeps columns 16 to
    // 143. A negative left skips the loop and the sprite stays transparent.
    const int left = (drawn.width - IconPixels) / 2, bottom = (drawn.height - IconPixels) / 2;
    for (int y = 0; y < IconPixels && left >= 0; ++y) {
        for (int x = 0; x < IconPixels; ++x) {
            // Coverage runs from 0 to 255: 128 at a colour alpha of 0.5 gives 0.251, stored as 64.
            bitmap.At(x, y).a = byte(drawn.coverage[(bottom + y) * drawn.width + left + x] * color.a / 255);
        }
    }
    const SpritePtr sprite = Sprite::Create(Texture::Create(std::move(bitmap), TextureSettings::Mipmapped()));
    sprite->name = name;
    return sprite;
}

}  // namespace

SpritePtr IconSprite(std::string_view name, Color color) {
    static std::map<std::string, SpritePtr> sprites;
    // The reference points into the map, so a sprite drawn below is stored at once.
    SpritePtr& sprite = sprites[color.ToHex(true).append(name)];
    if (!sprite) sprite = DrawIconSprite(name, color);
    return sprite;
}

void LocalizedLabel::SetKey(std::string_view key) {
    m_Key = key;
    m_Shown = Localized(key);
    GetComponent<Text>()->SetText(m_Shown);
}

void LocalizedLabel::OnCreate() {
    Localization::LanguageChanged().Add(this, &LocalizedLabel::OnLanguageChanged);
    OnLanguageChanged();
}

void LocalizedLabel::OnLanguageChanged() {
    // A text that differs from m_Shown was written by someone else and is left alone. The key is
    // copied because SetKey overwrites m_Key while it reads its argument.
    if (GetComponent<Text>()->GetText() == m_Shown) SetKey(std::string(m_Key));
}

void StarRow::SetLit(int count) {
    for (int index = 0; index < std::ssize(stars); ++index) {
        // With five stars, a count of 3 lights indices 0 to 2. A count above the number of stars
        // lights them all, and 0 none.
        stars[index]->SetColor(index < count ? Palette::Accent : Colors::White.WithAlpha(0.18f));
    }
}

void PriceTag::SetPrice(const SpritePtr& currency, int64_t price) {
    icon->SetSprite(currency);
    icon->Object().SetActive(currency != nullptr);
    amount->SetText(FormatText("{0:N0}", price));
}

void Spin::OnFrame() {
    RectTransform& rectangle = RectTransform::Of(Object());
    rectangle.SetRotation(rectangle.Rotation() + degreesPerSecond * Time::UnscaledDelta());
}

void SwitchKnob::OnEnable() {
    // Jumps straight to the toggle's state, so that a switch does not slide when its view opens.
    if (toggle) Show(toggle->IsOn());
}

void SwitchKnob::OnFrame() {
    // The toggle's state counts as 0 or 1. A full slide takes 0.12 seconds, so a frame of 0.03
    // seconds moves the knob by 0.25.
    Show(MoveTowards(m_Position, toggle->IsOn(), Time::UnscaledDelta() / KnobSeconds));
}

void SwitchKnob::Show(float position) {
    m_Position = position;
    // Both anchors share one point, so the knob moves along the track without being resized.
    RectTransform::Of(Object()).SetAnchors({position, 0.5f}, {position, 0.5f});
    track->SetColor(Lerp(SwitchOffColor, Palette::Accent, position));
}

}  // namespace NORV::Velkor::Kit
