/*
 * Lays out the standard regions of a full screen and paints what lies behind them. The constructor
 * prepares the root as a padded column, into which TitleBar, Body and Footer add rows, while
 * Backdrop, Scrim and EdgeShade lie over the whole area. Dialog puts a scrim of its own under a
 * centred panel. The dusk picture is computed in code, once, and shared by the backdrops.
 */
#include "platform/render/texture_painter.h"
#include "ui/framework/kit/parts.h"

namespace NORV::Velkor::Kit {

using namespace Parts;

namespace {

/// A scrim reaches this far past the screen, so that it still covers it while its view slides or shrinks.
constexpr float ScrimBleed = 480;
constexpr float ShadeShare = 0.24f;

// Lengths are shares of the picture's height, measured from its bottom edge. The colour runs from
// crest to foot with depth.
struct Dune {
    float height, swell, phase;
    Color crest, foot;
};

Color DuskSky(Vector2 uv) {
    static const LinearGradient sky{{{0.12f, Color::Hex(0x57322C)},
                                     {0.3f, Color::Hex(0x31243A)},
                                     {0.55f, Color::Hex(0x191C30)},
                                     {1, Color::Hex(0x0C0F18)}}};
    // The glow is strongest, at 0.55, around (0.78, 0.17). The farthest dune's crest is at about
    // 0.199 there, so the centre of the glow sits just behind it.
    const float fromSun = Length((uv - Vector2(0.78f, 0.17f)) * Vector2(1.3f, 1.5f));
    return Lerp(sky.At(uv.y), Color::Hex(0xD9772E), 0.55f * std::exp(-fromSun * 4.5f));
}

Color DuskAt(Vector2 uv, float pixel) {
    // Ordered from far to near: each dune is painted over the ones before it, so the lower and
    // darker ones have to come last.
    static constexpr std::array<Dune, 3> Dunes = {{
        {0.2f, 0.03f, 0.6f, Color::Hex(0x402A30), Color::Hex(0x281E2B)},
        {0.135f, 0.038f, 2.9f, Color::Hex(0x2A1F2A), Color::Hex(0x191622)},
        {0.06f, 0.04f, 4.6f, Color::Hex(0x191621), Color::Hex(0x0E1018)},
    }};
    Color color = DuskSky(uv);
    for (const Dune& dune : Dunes) {
        const float wave = uv.x * 7 + dune.phase;
        const float crest =
            dune.height + dune.swell * (std::sin(wave + 0.5f * std::sin(wave)) + 0.3f * std::sin(wave * 2.3f));
        const float depth = crest - uv.y;
        // The edge blends in over the height of pixel, which softens the crest, and the foot
        // colour is reached at a depth of 1/9. Both factors pass 1 further down, so this counts on
        // Lerp stopping at its second colour.
        if (depth > 0) color = Lerp(color, Lerp(dune.crest, dune.foot, depth * 9), depth / pixel);
    }
    return color;
}

/// Dunes under a darkening sky, subdued enough for any text to read over it.
const SpritePtr& DuskPicture() {
    // Shading every pixel is slow, so it happens on the first call and the sprite is kept from
    // then on.
    static const SpritePtr picture = [] {
        constexpr int Width = 768, Height = 432;
        TexturePainter painter(Width, Height);
        painter.Shade([](Vector2 uv, Color) {
            // A little grain hides the steps of so dark a gradient.
            const float grain =
                (Repeat(52.98f * Repeat(uv.x * Width * 0.0671f + uv.y * Height * 0.00584f, 1), 1) - 0.5f) / 255;
            // The edge of a dune is 1.5 pixel rows high, about 0.0035 of the picture.
            const Color color = DuskAt(uv, 1.5f / Height);
            return Color{color.r + grain, color.g + grain, color.b + grain};
        });
        return painter.ToSprite();
    }();
    return picture;
}

}  // namespace

Screen::Screen(SceneObject& root) : Box(root) {
    // A root that brings its own layout keeps its size, spacing and padding, and is only wrapped.
    if (root.GetComponent<Layout>()) return;
    Rectangle().Stretch();
    WithLine(root, LinearLayout::Direction::Column, Space::Roomy).Pad(Space::Edge);
}

Piece<Image> Screen::Backdrop() const {
    // Reaches 2 units past each edge, so that no gap shows along the border.
    const Piece<Image> backdrop = Paint(Overlay(Padding::All(-HairLine)).Named("Backdrop"), Colors::White, 0);
    backdrop->SetSprite(DuskPicture());
    backdrop->SetRaycastTarget(true);
    return backdrop;
}

Piece<Image> Screen::Scrim(Action<> onTap) const {
    const Box box = onTap ? Box(TouchArea(onTap)) : Overlay();
    // Stretching comes after the choice of box, so a tappable scrim and a plain one cover the same
    // area, 480 units beyond each side.
    box.Named("Scrim").Rectangle().Stretch(Padding::All(-ScrimBleed));
    const Piece<Image> scrim = Paint(box, Color::Hex(0x07090E, 0.72f), 0);
    // Needed without onTap as well: the scrim then swallows touches meant for what lies beneath.
    scrim->SetRaycastTarget(true);
    return scrim;
}

Box Screen::EdgeShade() const {
    const Box shade = Overlay(Padding::All(-HairLine)).Named("EdgeShade");
    // White at zero alpha rather than Colors::Clear, so that only the alpha changes along the
    // gradients.
    const Color clear = Colors::White.WithAlpha(0);
    const Piece<Image> top = Paint(shade.Child("Top"), Palette::Ink.WithAlpha(0.75f), 0);
    // Anchors count from the bottom: the top band spans 0.76 to 1 of the height, the bottom one 0
    // to 0.24.
    top.Rectangle().SetAnchors({0, 1 - ShadeShare}, {1, 1});
    top->SetGradient(LinearGradient::Down(Colors::White, clear));
    const Piece<Image> bottom = Paint(shade.Child("Bottom"), Palette::Ink.WithAlpha(0.75f), 0);
    bottom.Rectangle().SetAnchors({0, 0}, {1, ShadeShare});
    bottom->SetGradient(LinearGradient::Down(clear, Colors::White));
    return shade;
}

Piece<Text> Screen::TitleBar(Key key, Action<> onBack) const {
    const Box bar = Row(Space::Roomy).Named("TitleBar").Height(TouchTarget);
    if (onBack) bar.IconButton("arrow_back", onBack).Named("Back");
    // The piece pairs the whole bar with the title's text, so layout calls reach the row and text
    // calls the title.
    return {bar, *bar.Title(key).Grow().Shadowed()};
}

Box Screen::Body() const {
    return Row(Space::Roomy).Named("Body").Grow().AlignItems(Align::Stretch);
}

Box Screen::Footer() const {
    return Row().Named("Footer").Justify(Align::End).MinHeight(TouchTarget);
}

Piece<Text> Screen::Dialog(Key titleKey, Action<> onClose, float width) const {
    // The scrim is added before the panel so that it lies behind it. It gets no action, so a tap
    // beside the dialog does not close it.
    Scrim();
    const auto panel = Centre().Panel().Named("Dialog").Width(width).Pad(Space::Edge, 40).Spacing(Space::Roomy);
    panel->SetColor(Palette::Panel.WithAlpha(0.97f));
    const Piece<Image> crown = Paint(panel.Child("Crown").Pinned(Anchor::Top).Sized(160, 5), Palette::Accent, Round);
    crown->SetShadow({Palette::Accent.WithAlpha(0.45f), {}, 22});

    const Box header = panel.Row().Named("Header").AlignSelf(Align::Stretch);
    const Piece<Text> title = header.Heading(titleKey).Grow().Centred();
    if (onClose) {
        // Padding both sides keeps the title centred and clear of the button. A button 88 wide,
        // pinned 24 from the panel's edge, ends at 112, while the title's room starts at 48 + 72 =
        // 120.
        header.Pad(TouchTarget - Space::Normal, 0);
        panel.IconButton("close", onClose).Named("Close").Pinned(Anchor::TopEnd, Vector2(Space::Roomy));
    }
    return {panel, *title};
}

}  // namespace NORV::Velkor::Kit
