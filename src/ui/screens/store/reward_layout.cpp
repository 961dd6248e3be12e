/*
 * Builds the object trees of the reward card, the reward popup and the layer of flying icons, and
 * hands their parts to the fields that the views animate later. Nothing moves here: the card only
 * gets its start and end offsets and rotations, which RewardItem tweens between. BuildRewardView
 * wraps BuildRewardCard in a template, and RewardView copies that template once per reward.
 */
#include "platform/canvas/canvas.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/views/view_registry.h"
#include "ui/framework/widgets/currency_binder.h"
#include "ui/framework/widgets/top_bar_view.h"
#include "ui/screens/store/reward_view.h"

namespace NORV::Velkor {
namespace {

using namespace Kit;

// The offsets and the picture area derive from this size: a card comes from {390, -340} and leaves
// towards {0, 408}.
constexpr Vector2 CardSize{260, 340};
constexpr float GlowSpread = 28;
constexpr int FlyingIcons = 6;

Ref<CanvasGroup> Group(Box box) {
    return box.Object().GetOrAddComponent<CanvasGroup>();
}

}  // namespace

void BuildRewardCard(Box cell) {
    cell.Sized(CardSize.x, CardSize.y);
    RewardItem& item = *cell.Add<RewardItem>();
    // Offsets count from the card's resting place, since ShowItem moves it from here to zero.
    item.startOffset = {CardSize.x * 1.5f, -CardSize.y};
    item.startRotation = -25;
    item.endOffset = {0, CardSize.y * 1.2f};
    item.endRotation = 12;

    // Only this inner part flies. The cell around it keeps its size and place in the row, so
    // moving cards don't push their neighbours about.
    const Box flight = cell.Overlay().Named("Flight");
    item.tweenRectTransform = &flight.Rectangle();
    item.tweenCanvasGroup = Group(flight);

    // The negative padding lets the glow reach out past the card's edges.
    const auto glow = flight.Overlay(Padding::All(-Space::Tight)).Named("Glow");
    const Ref<Image> halo = glow.Add<Image>();
    halo->SetColor(Palette::Accent.WithAlpha(0.5f));
    halo->SetCornerRadius(CornerRadius);
    halo->SetShadow({Palette::Accent.WithAlpha(0.6f), {}, GlowSpread});
    item.glowImageCanvasGroup = Group(glow);

    const auto card = flight.Card().Pad(Space::Normal).Spacing(Space::Tight).Centred();
    card.Rectangle().Stretch();
    // Icon and spinner share this square; Initialize shows the spinner until the picture arrives,
    // then swaps them.
    const Box stage = card.Child("Stage").Sized(CardSize.x - Space::Wide * 2, CardSize.x - Space::Wide * 2);
    item.rewardIcon = stage.Picture(Size::Huge).Pinned(Anchor::Centre);
    item.rewardIcon->Object().GetComponent<RectTransform>()->Stretch();
    item.engineProcessing = stage.Spinner().Pinned(Anchor::Centre);
    const auto name = card.Strong().Lines(2).Centred();
    item.rewardName = name;
    item.textProcessing = card.Spinner(Size::Tiny);
    const auto amount = card.Pill();
    item.rewardCount = amount.Heading().Tinted(Palette::Accent);
    // The whole pill is kept as well as its text, so that a count of zero hides both.
    item.rewardCountParent = amount;

    const auto cover = flight.Overlay().Named("Cover");
    const Ref<Image> dim = cover.Add<Image>();
    dim->SetColor(Palette::Ink.WithAlpha(0.7f));
    dim->SetCornerRadius(CornerRadius);
    item.disableItemBackgroundCanvasGroup = Group(cover);
}

void BuildRewardView(RewardView& view, Screen screen) {
    screen.Scrim();
    const Box middle = screen.Centre().Spacing(Space::Wide);
    const Box counters = middle.Row(Space::Normal).Centred();
    for (const CurrencyType currency :
         {CurrencyType::Coin, CurrencyType::Key, CurrencyType::EngineToken, CurrencyType::DecalToken}) {
        view.currencyBinders[currency] = AddCurrencyCounter(counters, currency);
    }

    view.title = middle.Title().Centred().Shadowed().Named("RewardTitle");
    // The extra height matches the edge padding given to the content below, which leaves a full
    // card height between.
    const auto row = middle.ScrollAcross(Space::Roomy)
                         .Height(CardSize.y + Space::Edge * 2)
                         .MaxWidth(Measure::Wide)
                         .Grow(0)
                         .AlignSelf(Align::Centre);
    view.itemScrollRect = row;
    const Box content(row.Content());
    content.Pad(Space::Edge, Space::Edge);
    view.itemParent = &row.Content();
    view.rewardItem = &content.Template("Reward", BuildRewardCard).Object();

    // Under the cards rather than at the foot of the screen, where the bottom buttons of the screen beneath show
    // through the scrim.
    const auto button =
        middle.TextButton("Reward Tap To Continue", {&view, &RewardView::OnBack}).Named("Continue").Centred();
    view.tapButton = AddSlidingPanel(button.Object());
}

void BuildRewardVFXView(RewardVFXView& view, Screen screen) {
    const Box layer = screen.Overlay().Named("Flights");
    // Each icon stays hidden until AnimateItem activates it. RewardVFXView derives its closing
    // time from the number of icons, so a higher count also keeps that view open longer.
    for (int k = 0; k < FlyingIcons; ++k) {
        const auto icon = layer.Picture(Size::Small).Named("Flying").Hidden();
        const Ref<RewardVFXItem> item = icon.Add<RewardVFXItem>();
        item->itemImage = icon;
        item->animatedRectTransform = &icon.Rectangle();
        item->canvasGroup = Group(icon);
        view.rewardVfxItems.push_back(item);
    }
}

}  // namespace NORV::Velkor
