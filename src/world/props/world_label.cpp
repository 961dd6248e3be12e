/*
 * Paints text into bitmaps and shows them, or ready sprites, on flat renderers in the world. A
 * label first paints its plate, which it keeps, then writes the text onto a copy and makes a
 * sprite of the result. A picture is scaled and shifted on a child object until it sits in the
 * middle of its box.
 */
#include "world/props/world_label.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas/canvas.h"
#include "platform/canvas/text/text_raster.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture_painter.h"
#include "platform/scene/scene.h"

namespace NORV::Velkor {

Bitmap TextPicture(std::string_view text, const TextStyle& style) {
    const TextBitmap letters = RasterizeText(text, style);
    Bitmap picture(letters.width, letters.height);
    // White throughout, with the shape of the letters in the alpha alone, so a tint gives exactly
    // its own colour.
    for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = {255, 255, 255, letters.coverage[i]};
    return picture;
}

// Labels

void WorldLabel::OnCreate() {
    m_Renderer = Object().GetComponent<SpriteRenderer>();
    if (!m_Renderer) m_Renderer = Object().AddComponent<SpriteRenderer>();
}

void WorldLabel::SetText(std::string_view text) {
    // The flag lets a first, empty text through: it equals the initial m_Text, but the plate still
    // has to be painted.
    if (m_HasPainted && text == m_Text) return;
    m_Text = text;
    Repaint();
}

void WorldLabel::Repaint() {
    m_HasPainted = true;
    if (!m_Renderer) return;
    // The plate is the same for every text, so a clock that ticks paints only its digits.
    if (m_Plate.IsEmpty() || m_PlateBox != box || !(m_PlateLook == look)) {
        m_Plate = PaintPlate(box, look);
        m_PlateBox = box;
        m_PlateLook = look;
    }
    // A copy, because WriteText draws into it and the kept plate must stay free of letters.
    Bitmap panel = m_Plate;
    WriteText(panel, m_Text, look);
    // Happens when the box rounds to no pixels in width or height. The old sprite is taken away
    // rather than left showing.
    if (panel.IsEmpty()) {
        m_Renderer->sprite = nullptr;
        return;
    }
    m_Renderer->sprite = Sprite::Create(Texture::Create(std::move(panel), TextureSettings::Mipmapped()), {0.5f, 0.5f},
                                        std::max(look.pixelsPerMetre, 1.0f));
}

Bitmap WorldLabel::Paint(std::string_view text, Vector2 box, const WorldLabelLook& look) {
    Bitmap panel = PaintPlate(box, look);
    WriteText(panel, text, look);
    return panel;
}

Bitmap WorldLabel::PaintPlate(Vector2 box, const WorldLabelLook& look) {
    // A box of 4 by 1 metres at 128 pixels per metre gives a panel of 512 by 128.
    const int width = static_cast<int>(std::lround(box.x * look.pixelsPerMetre));
    const int height = static_cast<int>(std::lround(box.y * look.pixelsPerMetre));
    if (width <= 0 || height <= 0) return {};
    TexturePainter panel(width, height);
    const Rect whole{0, 0, float(width), float(height)};
    if (look.plateColor.a > 0) panel.Box(whole, look.plateColor, look.cornerPixels);
    if (look.borderPixels > 0) panel.Frame(whole, look.borderPixels, look.borderColor, look.cornerPixels);
    return panel.Finish();
}

void WorldLabel::WriteText(Bitmap& panel, std::string_view text, const WorldLabelLook& look) {
    if (panel.IsEmpty() || text.empty()) return;
    TextStyle style = look.style;
    // A name that mixes scripts reads in the direction of the game's language, as on the interface.
    style.prefersRightToLeft = Canvas::IsRightToLeft();
    const TextBitmap letters = RasterizeText(text, style);
    if (letters.width <= 0 || letters.height <= 0) return;
    // At least one pixel each way, so that padding wider than the panel cannot make the scale zero
    // or negative. A panel of 512 by 128 with padding 32 and 16 leaves 448 by 96; text of 896 by
    // 90 then gets scale 0.5.
    const Vector2 room = glm::max(Vector2(panel.width, panel.height) - 2.0f * look.paddingPixels, Vector2(1));
    // Smaller to fit, never larger: an enlarged raster would blur.
    const float scale = std::min({1.0f, room.x / letters.width, room.y / letters.height});
    if (scale < 1) {
        Bitmap white(letters.width, letters.height);
        for (size_t i = 0; i < white.pixels.size(); ++i) white.pixels[i] = {255, 255, 255, letters.coverage[i]};
        const Vector2 size = Vector2(letters.width, letters.height) * scale;
        TexturePainter painter(std::move(panel));
        painter.Stamp(white,
                      {(painter.Pixels().width - size.x) / 2, (painter.Pixels().height - size.y) / 2, size.x, size.y},
                      look.textColor);
        panel = painter.Finish();
        return;
    }
    // At its own size the text lands on whole pixels and is blended straight in.
    const int left = (panel.width - letters.width) / 2, bottom = (panel.height - letters.height) / 2;
    const Color ink = look.textColor;
    for (int y = 0; y < letters.height; ++y) {
        for (int x = 0; x < letters.width; ++x) {
            const uint8_t cover = letters.coverage[static_cast<size_t>(y) * letters.width + x];
            if (cover == 0) continue;
            Color32& pixel = panel.At(left + x, bottom + y);
            const float top = ink.a * (cover / 255.0f);
            // A clear pixel has no colour to mix with. Taking it here also keeps the division
            // below from meeting an alpha of zero.
            if (pixel.a == 0) {
                pixel = ToColor32({ink.r, ink.g, ink.b, top});
                continue;
            }
            const Color under = ToColor(pixel);
            // Ink over plate, with colours not multiplied by alpha. Ink at 0.5 on a plate at 0.85
            // gives alpha 0.5 + 0.85 * 0.5 = 0.925, and the ink's share of the colour is 0.5 /
            // 0.925, about 0.54.
            const float alpha = top + under.a * (1 - top);
            const float share = top / alpha;
            pixel = ToColor32({glm::mix(under.r, ink.r, share), glm::mix(under.g, ink.g, share),
                               glm::mix(under.b, ink.b, share), alpha});
        }
    }
}

// Pictures

void WorldPicture::OnCreate() {
    // On a child, so that fitting the picture does not scale or move the label's own object.
    const Ref<SceneObject> child = Object().CreateChild("Picture");
    m_Renderer = child->AddComponent<SpriteRenderer>();
}

void WorldPicture::SetSprite(SpritePtr sprite) {
    m_Sprite = std::move(sprite);
    if (!m_Renderer) return;
    m_Renderer->sprite = m_Sprite;
    // Tint and box are read here alone, so a change to either shows at the next SetSprite.
    m_Renderer->color = tint;
    if (!m_Sprite) return;
    const Vector2 size = m_Sprite->Size();
    if (size.x <= 0 || size.y <= 0) return;
    const float scale = std::min(box.x / size.x, box.y / size.y);
    // The picture's own pivot would put it off the middle of the box.
    const Vector2 offset = (m_Sprite->pivot - Vector2(0.5f)) * size * scale;
    m_Renderer->Object().SetLocalPosition({offset.x, offset.y, 0});
    m_Renderer->Object().SetLocalScale(Vector3(scale, scale, 1));
}

}  // namespace NORV::Velkor
