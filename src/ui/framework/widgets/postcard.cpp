/*
 * Builds large tappable cards with a title and a description over a picture. AddPostcardRow makes
 * the row that AddPostcard fills, one card a call. The picture loads by itself and fades in on
 * arrival, so the card is returned without waiting for it.
 */
#include "ui/framework/widgets/postcard.h"

#include "platform/canvas/canvas_tweens.h"
#include "platform/canvas/text/text_layout.h"
#include "platform/scene/catalogue.h"
#include "ui/framework/tweens/ui_tween_preset.h"

namespace NORV::Velkor {
namespace {

constexpr Vector2 LargestPostcard{820, 800};
constexpr float PictureFadeSeconds = 0.2f;
constexpr int DescriptionLines = 2;

void FadeInWhenLoaded(Ref<Image> image, const char* picture) {
    const auto show = [image](const AssetHandle<Sprite>& load) {
        image->SetSprite(load.Result());
        Tweens::Fade(Ref<Graphic>(image), 1, PictureFadeSeconds);
    };
    // Hidden before the load is requested; in the other order, a picture that arrived at once
    // would be made transparent again.
    image->SetAlpha(0);
    Catalogue::LoadAsync<Sprite>(&*image, picture).OnCompleted({image, show});
}

}  // namespace

Kit::Box AddPostcardRow(Kit::Screen screen) {
    return screen.Row(Kit::Space::Edge).Grow().Justify(Align::Centre);
}

Kit::Piece<Button> AddPostcard(Kit::Box row, const char* picture, PostcardText text, Action<> onTap) {
    const auto card = row.CardButton(onTap).Named(std::string(text.title)).Grow().Pad(Kit::Space::Edge);
    // The card grows with its row, but no wider than LargestPostcard.x, so a few cards on a wide
    // screen do not stretch further.
    card.MaxWidth(LargestPostcard.x).Height(LargestPostcard.y).Spacing(Kit::Space::Tight).Centred().Justify(Align::End);

    const Ref<Image> image = card.Overlay().Named("Picture").Add<Image>();
    image->SetFit(ImageFit::Cover);
    image->SetCornerRadius(Kit::CornerRadius);
    image->SetGradient({{{0.55f, Colors::White}, {1, Color::Hex(0x404050)}}, -90});
    FadeInWhenLoaded(image, picture);

    card.Title(text.title).Shadowed();
    // Two lines are kept for every description, so that a title over one that wraps stands level with its neighbours'.
    const auto words = card.Paragraph(text.description).AlignSelf(Align::Stretch).Shadowed();
    words->SetAlignment(Align::Centre, Align::Start);
    // Size and line spacing are read from the paragraph just made, so the reserved room follows
    // its style. At size 30 and spacing 1 it is 2 * 30 = 60 times LineHeight.
    words.MinHeight(DescriptionLines * ShapedText::LineHeight * words->Style().lineSpacing * words->FontSize());
    const Ref<ItemHoverTween> hover = card.Add<ItemHoverTween>();
    hover->hoverOffset = 1.02f;
    hover->settings.duration = PictureFadeSeconds;
    return card;
}

}  // namespace NORV::Velkor
