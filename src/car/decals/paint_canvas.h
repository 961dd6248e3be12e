#pragma once
/// The garage's paint canvas: the flat scene on which decals are placed, and the camera that draws it into a car's
/// decal texture.
///
/// Every sprite renderer under the camera's `scene` is drawn into the side whose sorting layer it is on, through that
/// side's turn (decal_canvas.h), clipped to the side's rectangle, in sorting order. Text decals are sprite renderers
/// whose picture is their text. The camera draws on the processor, so the texture holds the same picture with a
/// window and without. With a window, and a render texture as the target, the graphics card lays the decals, with
/// the same sums as the processor; without, the processor does.

#include "platform/render/sprite_raster.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"

namespace NORV::Velkor {

/// A line of text, shaped and drawn into its own sprite; `color` tints it.
class DecalTextRenderer : public SpriteRenderer {
public:
    const std::string& Text() const { return m_Text; }
    void SetText(std::string text);
    bool IsBold() const { return m_Bold; }
    bool IsItalic() const { return m_Italic; }
    bool IsUnderline() const { return m_Underline; }
    float LineSpacing() const { return m_LineSpacing; }
    float CharacterSpacing() const { return m_CharacterSpacing; }
    void SetStyle(bool bold, bool italic, bool underline);
    void SetSpacing(float lineSpacing, float characterSpacing);
    /// Kufi lettering when set, else the plain face.
    void SetHeadingFace(bool isHeading);

    /// Text height in canvas units at a scale of 1.
    static constexpr float LineHeight = 2;

private:
    void Rebuild();

    std::string m_Text;
    bool m_Bold = false, m_Italic = false, m_Underline = false, m_IsHeading = false;
    float m_LineSpacing = 0, m_CharacterSpacing = 0;
};

/// The car's own stripes, under every decal of the body.
class PaintStripeImage : public Component {
public:
    TexturePtr texture;
};

class DecalCanvasCamera : public Component {
public:
    /// Draws `scene` into `targetTexture` now, also while disabled.
    void Render();
    /// Clear, transparent black.
    void ClearTarget();

    /// The canvas's own space is this object's: a layer's position is where it lies in it.
    Ref<SceneObject> scene;
    TexturePtr targetTexture;
    /// Drawn first, over the whole texture, while its object is active.
    Ref<PaintStripeImage> stripe;
    Vector2 ToCanvas(const SceneObject& object) const;
    Vector3 FromCanvas(Vector2 point) const;
    /// How many times it has drawn, for tests.
    int RenderCount() const { return m_RenderCount; }

protected:
    /// While enabled it draws every frame, so a cursor shows on the car at once.
    void OnLateFrame() override;

private:
    /// A picture and where it is laid; the item's own picture is left unset.
    struct CanvasLayer {
        TexturePtr texture;
        SpriteRasterItem item;
    };
    /// The target, when the graphics card draws into it.
    RenderTexturePtr OnCard() const;
    /// Lays the layers over `under`, or over what the canvas holds, into the canvas.
    static void LayOnCard(const RenderTexturePtr& canvas, const std::vector<CanvasLayer>& layers,
                          RenderTexturePtr under = nullptr);

    int m_RenderCount = 0;
    /// The placed decals as last drawn, and what they looked like then.
    Bitmap m_Placed;
    std::vector<uintptr_t> m_PlacedLook;
    RenderTexturePtr m_PlacedCard;
    std::vector<uintptr_t> m_PlacedCardLook;
};

/// The side length of the decal textures at the present quality: finer above `Low`.
int DecalTextureSize();

}  // namespace NORV::Velkor
