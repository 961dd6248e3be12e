#pragma once

// Text and pictures that stand in the world, on signs, gates and screens, rather than on the interface.
//
// A WorldLabel paints its text onto a panel of its own, shaped as the interface shapes text (Arabic joined and read
// right to left), and shows the panel as a flat sprite. A WorldPicture shows a picture fitted into a box. Both lie in
// their object's xy plane, centred on it, and read the right way round from the side that the object's forward (+z)
// points away from: give the object the heading of whoever should read it.
//
//     const Ref<WorldLabel> name = gate.CreateChild("Name")->AddComponent<WorldLabel>();
//     name->box = {4, 0.8f};
//     name->SetText("Rashid");
//
// The panel is painted again only when the text or the look changes: on the main thread, at a cost that grows with
// its pixels, so a label that changes every frame (a clock) should stay small.

#include <string>

#include "platform/canvas/text/text_layout.h"
#include "platform/render/image.h"
#include "platform/render/render_types.h"
#include "platform/scene/component.h"

namespace NORV {
class SpriteRenderer;
}

namespace NORV::Velkor {

/// The text's coverage as a white picture, which stamping then tints.
Bitmap TextPicture(std::string_view text, const TextStyle& style);

/// How a label's panel looks. Pixels are those of the painted panel.
struct WorldLabelLook {
    /// `size` is the text's height in pixels.
    TextStyle style{.family = FontFamily::Heading, .size = 72, .bold = true, .richText = false};
    Color textColor = Color::Hex(0xF4F1EA);
    /// Fully clear for text without a panel.
    Color plateColor = Color::Hex(0x10131A).WithAlpha(0.85f);
    /// A line around the panel, drawn inwards; none when 0.
    float borderPixels = 0;
    Color borderColor = Color::Hex(0xFFB020);
    float cornerPixels = 24;
    /// Pixels kept clear between the panel's edge and the text.
    Vector2 paddingPixels{32, 16};
    /// How many pixels of the panel make a metre.
    float pixelsPerMetre = 128;

    bool operator==(const WorldLabelLook&) const = default;
};

class WorldLabel final : public Component {
public:
    /// Metres: the panel's size. Text that would not fit is made smaller, never larger.
    Vector2 box{4, 1};
    WorldLabelLook look;

    void SetText(std::string_view text);
    const std::string& GetText() const { return m_Text; }
    /// After `box` or `look` changed.
    void Repaint();

    /// The painted panel: the text fitted into `box` on its plate. Exposed for tests.
    static Bitmap Paint(std::string_view text, Vector2 box, const WorldLabelLook& look);

protected:
    void OnCreate() override;

private:
    static Bitmap PaintPlate(Vector2 box, const WorldLabelLook& look);
    static void WriteText(Bitmap& panel, std::string_view text, const WorldLabelLook& look);

    Ref<SpriteRenderer> m_Renderer;
    std::string m_Text;
    bool m_HasPainted = false;
    Bitmap m_Plate;
    Vector2 m_PlateBox{0};
    WorldLabelLook m_PlateLook;
};

class WorldPicture final : public Component {
public:
    /// Metres: the picture is made as large as fits inside, keeping its shape.
    Vector2 box{1, 1};
    Color tint{1, 1, 1, 1};

    void SetSprite(SpritePtr sprite);
    const SpritePtr& Sprite() const { return m_Sprite; }

protected:
    void OnCreate() override;

private:
    /// A child, scaled so that the sprite fits the box.
    Ref<SpriteRenderer> m_Renderer;
    SpritePtr m_Sprite;
};

}  // namespace NORV::Velkor
