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
    for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = {255, 255, 255, letters.coverage[i]};
    return picture;
}

// Labels

void WorldLabel::OnCreate() {
    m_Renderer = Object().GetComponent<SpriteRenderer>();
    if (!m_Renderer) m_Renderer = Object().AddComponent<SpriteRenderer>();
}

void WorldLabel::SetText(std::string_view text) {
    if (m_HasPainted && text == m_Text) return;
    m_Text = text;
    Repaint();
}

void WorldLabel::Repaint() {
    m_HasPainted = true;
    if (!m_Renderer) return;
    const Bitmap panel = Paint(m_Text, box, look);
    if (panel.IsEmpty()) {
        m_Renderer->sprite = nullptr;
        return;
    }
    m_Renderer->sprite = Sprite::Create(Texture::Create(panel, TextureSettings::Mipmapped()), {0.5f, 0.5f},
                                        std::max(look.pixelsPerMetre, 1.0f));
}

Bitmap WorldLabel::Paint(std::string_view text, Vector2 box, const WorldLabelLook& look) {
    const int width = static_cast<int>(std::lround(box.x * look.pixelsPerMetre));
    const int height = static_cast<int>(std::lround(box.y * look.pixelsPerMetre));
    if (width <= 0 || height <= 0) return {};
    TexturePainter panel(width, height);
    const Rect whole{0, 0, float(width), float(height)};
    if (look.plateColor.a > 0) panel.Box(whole, look.plateColor, look.cornerPixels);
    if (look.borderPixels > 0) panel.Frame(whole, look.borderPixels, look.borderColor, look.cornerPixels);
    if (text.empty()) return panel.Finish();

    TextStyle style = look.style;
    // A name that mixes scripts reads in the direction of the game's language, as on the interface.
    style.prefersRightToLeft = Canvas::IsRightToLeft();
    const Bitmap letters = TextPicture(text, style);
    if (letters.IsEmpty()) return panel.Finish();
    const Vector2 room = glm::max(Vector2(width, height) - 2.0f * look.paddingPixels, Vector2(1));
    // Smaller to fit, never larger: an enlarged raster would blur.
    const float scale = std::min({1.0f, room.x / letters.width, room.y / letters.height});
    const Vector2 size = Vector2(letters.width, letters.height) * scale;
    panel.Stamp(letters, {(width - size.x) / 2, (height - size.y) / 2, size.x, size.y}, look.textColor);
    return panel.Finish();
}

// Pictures

void WorldPicture::OnCreate() {
    const Ref<SceneObject> child = Object().CreateChild("Picture");
    m_Renderer = child->AddComponent<SpriteRenderer>();
}

void WorldPicture::SetSprite(SpritePtr sprite) {
    m_Sprite = std::move(sprite);
    if (!m_Renderer) return;
    m_Renderer->sprite = m_Sprite;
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
