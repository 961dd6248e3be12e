#include "platform/canvas/canvas.h"
#include "platform/canvas/text.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/views/view_registry.h"
#include "ui/framework/widgets/top_bar_view.h"
#include "ui/screens/store/celebration_views.h"
#include "ui/screens/store/reward_view.h"

namespace NORV::Velkor {
namespace {

using namespace Kit;

/// Room above and below the cards for their glow.
constexpr float CardRowMargin = 36;
constexpr float CardRowHeight = 340 + CardRowMargin * 2;
constexpr float BoxSide = 220;
constexpr float GiftRowWidth = 520;
constexpr float SmallBadge = 96, MediumBadge = 144;

/// A badge keeps its place in the row while it is hidden, so that the middle one stays in the middle.
Ref<Image> AddBadgeSlot(Box row, Size size, float side) {
    return row.Child("Slot").Sized(side, side).Picture(size).Pinned(Anchor::Centre);
}

Ref<CanvasGroup> Group(Box box) {
    return box.Object().GetOrAddComponent<CanvasGroup>();
}

/// Under what the popup shows, rather than at the foot, where the screen beneath keeps its own buttons. Its place is
/// kept while it is hidden, so that nothing moves when it comes.
Piece<Button> AddTapUnder(Box middle, Action<> onTap) {
    const Box slot = middle.Row().Named("TapSlot").Justify(Align::Centre).MinHeight(TouchTarget);
    return slot.TextButton("Reward Tap To Continue", std::move(onTap)).Named("Continue").Shadowed();
}

void BuildGiftRow(Box cell) {
    GiftFeedbackItem& item = *cell.Add<GiftFeedbackItem>();
    cell.Width(GiftRowWidth);
    const Box turn = cell.Overlay().Named("Turn");
    item.tweenRectParentTransform = &turn.Rectangle();
    const Box fall = turn.Overlay().Named("Fall");
    item.tweenRectTransform = &fall.Rectangle();
    item.tweenCanvasGroup = Group(fall);
    const auto card = fall.Card().AsRow(Space::Normal);
    card.Rectangle().Stretch();
    item.rewardIcon = card.Picture(Size::Small);
    item.rewardName = card.Strong().Grow();
    item.rewardCount = card.Heading().Tinted(Palette::Accent);
    // The card floats over its cell, which keeps its height in the list.
    cell.Child("Height").Height(TouchTarget + Space::Normal);
}

}  // namespace

void BuildGiftFeedbackView(GiftFeedbackView& view, Screen screen) {
    view.destroyOnHide = true;
    screen.Scrim();
    view.boxEndPointTargetRect = &screen.Child("BoxTarget").Pinned(Anchor::TopEnd).Sized(1, 1).Rectangle();
    const Box middle = screen.Centre().Spacing(Space::Roomy);
    middle.Title("Gift Sent").Centred().Shadowed();
    const Box box = middle.Column(Space::None).Centred().Named("GiftBox");
    view.giftBoxAnimationRect = &box.Rectangle();
    view.giftBoxCanvasGroup = Group(box);
    const auto lid = box.Icon("redeem", Size::Huge).Tinted(Palette::Accent).Named("Lid");
    view.giftCapRect = &lid.Rectangle();
    box.Emblem("card_giftcard", Palette::Drifter, Size::Huge).Sized(BoxSide, BoxSide);
    const Box rows = middle.Column(Space::Tight).Centred().Named("Gifts");
    view.itemParent = rows;
    view.giftItem = &rows.Template("Gift", BuildGiftRow).Object();
}

void BuildLevelUpView(LevelUpView& view, Screen screen) {
    screen.Scrim();
    // The whole bar, so that each counter lies over the one for its currency beneath the scrim.
    AddTopBar(view, screen.Row().Justify(Align::End));
    // From the top and close together, with the tap under the cards: the home screen keeps its own buttons along the
    // foot, and a row of cards leaves no room under it for the tap when the popup stands in the middle.
    const Box middle = screen.Centre().Spacing(Space::Normal).Justify(Align::Start);
    // Old to new reads the way the language does, as on the rank ladder and the session results.
    const Box heading = middle.Row(Space::Wide).Centred();
    heading.Title("Level Up").Shadowed();
    const Box levels = heading.Row(Space::Wide).Centred();
    view.oldLevelText = levels.Display().Tinted(Palette::Muted).Named("OldLevel");
    levels.Icon("arrow_forward", Size::Large).Tinted(Palette::Accent);
    view.newLevelText = levels.Display().Tinted(Palette::Accent).Named("NewLevel");
    // One line, so that the cards and the tap keep their places whether the level brings no car or many: a list of
    // names too long for it shrinks, then ends in an ellipsis.
    const auto rewardTitle = middle.Paragraph().Centred().Named("RewardTitle").Lines(1);
    rewardTitle->SetMinFontSize(FontSize::Caption);
    rewardTitle->SetOverflow(TextOverflow::Ellipsis);
    view.rewardTitleText = rewardTitle;
    const auto row = middle.ScrollAcross(Space::Roomy)
                         .Height(CardRowHeight)
                         .MaxWidth(Measure::Wide)
                         .Grow(0)
                         .AlignSelf(Align::Centre);
    view.itemScrollRect = row;
    view.levelRewardParent = &row.Content();
    const Box content(row.Content());
    content.Pad(Space::Edge, CardRowMargin);
    view.levelRewardItem = &content.Template("Reward", BuildRewardCard).Object();
    view.tapButton = AddSlidingPanel(AddTapUnder(middle, {&view, &LevelUpView::OnBack}).Object());
}

void BuildRankUpView(RankUpView& view, Screen screen) {
    screen.Scrim();
    // On a panel of its own, so that its ranks and its tap never read over the names and experience of the rank cards
    // that the career screen shows beneath.
    const Box middle = screen.Centre().Panel().Named("RankUpPanel").Spacing(Space::Roomy).Centred();
    middle.Title("Rank Up").Centred().Shadowed();
    // The rank list's index `currentRank` is the rank to reach next, so the one just reached stands in the middle.
    const Box badges = middle.Row(Space::Wide).Centred();
    // Balances the two badges that follow the middle one.
    badges.Child("Balance").Sized(MediumBadge, MediumBadge);
    view.priorPreviousRankImage = AddBadgeSlot(badges, Size::Small, SmallBadge);
    const Box stage = badges.Child("Stage").Sized(BoxSide, BoxSide);
    const auto glow = stage.Emblem("star", Palette::Accent, Size::Huge).Pinned(Anchor::Centre).Sized(BoxSide, BoxSide);
    view.rankUpVfxObject = glow;
    view.rankUpBackUpObject = stage.Icon("military_tech", Size::Huge).Pinned(Anchor::Centre).Hidden();
    view.previousRankImage = stage.Picture(Size::Huge).Pinned(Anchor::Centre);
    view.loadingEngineAnimationObject = stage.Spinner().Pinned(Anchor::Centre);
    view.currentRankImage = AddBadgeSlot(badges, Size::Medium, MediumBadge);
    view.nextRankImage = AddBadgeSlot(badges, Size::Small, SmallBadge);

    const Box ranks = middle.Row(Space::Normal).Centred();
    ranks.Caption("Rank Up Rank");
    view.oldRankText = ranks.Heading().Tinted(Palette::Muted).Named("OldRank");
    ranks.Icon("arrow_forward").Tinted(Palette::Accent);
    view.newRankText = ranks.Heading().Tinted(Palette::Accent).Named("NewRank");
    view.tapToContinueBtn = AddTapUnder(middle, {&view, &RankUpView::OnTapButton});
}

}  // namespace NORV::Velkor
