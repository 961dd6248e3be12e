/*
 * Builds the widget trees of the season pass screens and wires them to their components. Each
 * builder creates boxes from the outside in, stores the pieces that change later in public fields
 * of the view, handler or cell, and binds buttons to member functions of those objects. A
 * component therefore has to exist before the button that calls it. Cells are not built here at
 * once: lists and prefab fields receive builder functions that run when a cell is needed.
 * RegisterSeasonPassViews registers three of the screens, while the shop page is added to a page
 * that the caller supplies.
 */
#include "platform/canvas/image.h"
#include "platform/canvas/layout.h"
#include "platform/canvas/scroll_view.h"
#include "ui/framework/kit/parts.h"
#include "ui/framework/views/view_registry.h"
#include "ui/framework/widgets/currency_icons.h"
#include "ui/framework/widgets/top_bar_view.h"
#include "ui/screens/season_pass/old_season_pass_view.h"
#include "ui/screens/season_pass/season_pass_shop_view.h"
#include "ui/screens/season_pass/season_pass_tier_view.h"
#include "ui/screens/season_pass/season_pass_view.h"
#include "ui/screens/season_pass/season_pass_views.h"

namespace NORV::Velkor {
namespace {

using namespace Kit;

// Shared by the reward cells of the main track and, for its height, by the cards of the old
// layout, so a change moves both.
constexpr Vector2 RewardSize{112, 140};
/// The line under a tier cell's amount that says whether its reward is free.
constexpr float TierTagHeight = 32;
// The height is 168 for the picture and texts, 32 for the tag line and one tight gap between them,
// so 200 plus Space::Tight.
constexpr Vector2 TierCellSize{120, 168 + TierTagHeight + Space::Tight};
constexpr Vector2 ShowcaseSize{150, 172};
constexpr float TierNumberSize = 52;
constexpr float PointsWidth = 360;
// Wider than a reward cell, since the tier number and the progress bar stand side by side under
// the card.
constexpr float OldTierWidth = 176;

// Lays a coloured, rounded image on the box and returns both, so a caller can store either the
// object or the image.
Piece<Image> Shade(Box box, Color color) {
    const Ref<Image> image = box.Object().AddComponent<Image>();
    image->SetColor(color);
    image->SetCornerRadius(CornerRadius);
    // The shade often covers a button. As a raycast target it would take the presses meant for the
    // card beneath.
    image->SetRaycastTarget(false);
    return {box, *image};
}

// The component is added before the card because the card's press handler is bound to it.
void BuildRewardCell(SceneObject& object) {
    const Box cell = Box(object).Sized(RewardSize.x, RewardSize.y);
    const Ref<SeasonPassReward> reward = cell.Add<SeasonPassReward>();
    const auto card = cell.CardButton({reward, &SeasonPassReward::OnSelect});
    card.Rectangle().Stretch();
    card.Pad(Space::Tight).Spacing(Space::Tight).Centred();
    // The same card serves as the selection rectangle and as the group that is dimmed, so both
    // fields lead to one object.
    reward->selectedRect = card;
    reward->disabledCanvasGroup = card;
    reward->reward = card.Picture(Size::Small);
    reward->amount = card.Strong().Centred().Unmirrored();
    // The claimed veil, the lock and the claimable badge all start hidden, so a fresh cell shows
    // no state before it is given its reward.
    const Box claimed = card.Overlay().Named("Claimed").Hidden();
    Shade(claimed, Palette::Ink.WithAlpha(0.55f));
    reward->disableItem = claimed;
    reward->lockStatus = card.Icon("lock").Pinned(Anchor::TopStart, Vector2(Space::Tight)).Hidden();
    reward->selected = card.SelectionMark();
    reward->seasonPassClaimIndicator = card.Badge().Named("Claimable").Hidden();
}

// Returns a builder that the list runs later, after this function has returned. It captures the
// reference by value for that reason, and every tier cell shares the one buy-tier follower.
ObjectBuilder TierItemBuilder(Ref<FollowUIRect> buyTier) {
    return [buyTier](SceneObject& object) {
        const Box cell = Box(object).Column(Space::Tight).Pad(Space::Tight, 0);
        const Ref<SeasonPassItem> item = Box(object).Add<SeasonPassItem>();
        item->itemRectTransform = &RectTransform::Of(object);
        item->buyTierButton = buyTier;
        // Hands over the builder, not finished cells. The width and spacing below repeat what
        // BuildRewardCell and the reward rows use, so they have to change together with them.
        item->seasonPassReward = BuildRewardCell;
        item->rewardWidth = RewardSize.x;
        item->rewardSpacing = Space::Tight;
        item->freeRewardContainer = cell.Row(Space::Tight).Height(RewardSize.y).Named("FreeRewards");

        // As tall as the buy-tier button that may stand on the tier's bar, clear of the rewards above and below.
        const Box band = cell.Row(Space::Tight).Height(TouchTarget).Named("Tier");
        // A stack puts the accent shade and the number in the same square, which lets the shade be
        // switched without moving the number.
        const Box number = band.Stack().Sized(TierNumberSize, TierNumberSize);
        item->selectedRectItem = Shade(number.Overlay(), Palette::Accent);
        item->itemNumber = number.Strong().Centred().Named("TierNumber");
        item->unlockedRectItem = band.Icon("lock").Tinted(Palette::Muted);
        // The bar sits in a row of its own, so the whole slider can be reached through one object
        // and its fill through another.
        const Box slider = band.Row(Space::None).Grow();
        item->slider = slider;
        item->fillSlider = slider.ProgressBar().Grow();

        // Has the same height as the free row, which keeps the tier band at the same level in
        // cells with different numbers of rewards.
        item->paidRewardContainer = cell.Row(Space::Tight).Height(RewardSize.y).Named("PremiumRewards");
    };
}

// Lays out a header with name, countdown, points and two buttons above a row that holds the track
// and the details card. Texts of the header go to the view, those of the details card to the
// handler.
void BuildSeasonPassView(SeasonPassView& view, Screen screen) {
    // Each opening reads the season afresh.
    view.alwaysGenerateNew = true;
    screen.Backdrop();
    const auto title = screen.TitleBar("Season Pass", {&view, &SeasonPassView::OnBackButtonClicked});
    AddTopBar(view, title, {CurrencyType::Coin, CurrencyType::Key});

    const Box body = screen.Body();
    const Box page = body.Column(Space::Roomy).Grow();
    const Box header = page.Row(Space::Roomy);
    const Box naming = header.Column(Space::Tight).Grow();
    view.seasonPassName = naming.Title().Named("SeasonPassName");
    const Box time = naming.Row(Space::Tight);
    time.Icon("schedule").Tinted(Palette::Muted);
    time.Caption("Season Pass Ends In").Tinted(Palette::Muted);
    view.seasonPassTime = time.Strong().Unmirrored().Named("SeasonPassTime");
    const Box points = header.Column(Space::Tight).Width(PointsWidth);
    const Box figures = points.Row(Space::Tight);
    figures.Caption("Season Pass Points").Grow();
    view.seasonPassPoint = figures.Strong().Unmirrored().Named("SeasonPassPoints");
    view.fillSlider = points.ProgressBar();
    view.buySeasonPass =
        header.Button("Season Pass Buy Pass", {&view, &SeasonPassView::OnBuySeasonPass}, "workspace_premium")
            .Named("BuyPass");
    header.Button("Season Pass Buy Tiers", {&view, &SeasonPassView::OnTire}, "add_shopping_cart").Named("BuyTiers");

    const Box main = page.Row(Space::Roomy).Grow().AlignItems(Align::Stretch);
    // The list gets an empty first argument here. The builder of its cells needs the follower made
    // below, so it is set on the handler afterwards.
    const auto list = main.ListAcross({}, "Season Pass No Tiers").Grow().Named("Track");

    // Made under the screen and not inside the list, because a single button moves between tiers.
    // It has to exist before TierItemBuilder is called with it.
    const Box follower = screen.Child("BuyTierFollower").Hidden();
    // Without this the layout of the parent would reserve room for the button and set its
    // position, working against the follower component.
    follower.Rectangle().EditHints().ignoreLayout = true;
    const Ref<FollowUIRect> buyTier = follower.Add<FollowUIRect>();
    buyTier->followerRectTransform = &follower.Rectangle();
    follower.IconButton("add_shopping_cart", {&view, &SeasonPassView::OnTire}).Named("BuyTier");

    // Sits on the list's own object and must be added before the details card, whose claim button
    // is bound to it.
    const Ref<SeasonPassHandler> handler = list->Object().AddComponent<SeasonPassHandler>();
    handler->item = TierItemBuilder(buyTier);

    const auto details = main.Card().Width(Measure::Narrow).Spacing(Space::Normal).Named("Details");
    const Box current = details.Row(Space::Tight);
    current.Section("Season Pass Current Tier").Grow();
    handler->selectedSeasonPassIndex = current.Heading().Tinted(Palette::Accent).Named("CurrentTier");
    // The picture and the spinner share one stack of fixed height, so switching between them does
    // not shift the texts below.
    const Box stage = details.Stack().Height(Parts::PictureLength(Size::Large)).Centred();
    handler->reward = stage.Picture(Size::Large).Hidden();
    handler->loader = stage.Spinner().Hidden();
    handler->amount = details.Heading().Centred().Unmirrored().Named("RewardAmount");
    details.Spacer();
    // Starts hidden while the "no rewards" caption starts visible, so the card offers nothing to
    // claim until the handler changes it.
    handler->claimAll =
        details.PrimaryButton("Season Pass Claim All", {handler, &SeasonPassHandler::ClaimAllTier}, "redeem")
            .Named("ClaimAll")
            .Hidden();
    handler->noRewards = details.Caption("Season Pass No Rewards").Centred().Tinted(Palette::Muted).Named("NoRewards");
}

// Appends one cell to the row. The order of the calls is the order in tierRewardItems, and
// SeasonPassTierRow::Initialize fills that list from the front, so rewards run in the order the
// cells were made.
void BuildTierCell(Box row, SeasonPassTierRow& tierRow) {
    const Box holder = row.Column(Space::None);
    const Ref<TierRewardItem> item = holder.Add<TierRewardItem>();
    const auto card = holder.CardButton({item, &TierRewardItem::OnSelectItem}).Sized(TierCellSize.x, TierCellSize.y);
    card.Pad(Space::Tight).Spacing(Space::Tight).Centred();
    item->tierIndex = card.Caption().Centred().Tinted(Palette::Muted);
    // The card is padded on both sides, so the stage is the cell's 120 less two tight gaps; a
    // wider one would not fit inside.
    const Box stage = card.Stack().Sized(TierCellSize.x - 2 * Space::Tight, Parts::PictureLength(Size::Small));
    item->reward = stage.Picture(Size::Small).AlignSelf(Align::Centre);
    item->lockStatus = stage.Icon("lock").Pinned(Anchor::TopStart);
    item->amount = card.Strong().Centred().Unmirrored();
    // A line of its own under the amount, so that "Free" hides none of the picture; a paid reward leaves it blank.
    const Box tag = card.Stack().Sized(TierCellSize.x - 2 * Space::Tight, TierTagHeight).Named("Tag");
    item->free = tag.Chip("Season Pass Free", Palette::Good).Pinned(Anchor::Centre);
    // Left visible, unlike the selection mark's usual state, because it is the look of an unchosen
    // cell; TierRewardItem::SetLook(false, true) sets the same state again when the cell is
    // filled.
    const Box dim = card.Overlay().Named("Plain");
    Shade(dim, Palette::Ink.WithAlpha(0.35f));
    item->deselected = dim;
    item->selected = card.SelectionMark();
    tierRow.tierRewardItems.push_back(item);
}

// Puts the scrolling tier rows on the left and the purchase card on the right. The handler goes on
// the view's object first, since the stepper and buy buttons are bound to it.
void BuildSeasonPassTierView(SeasonPassTierView& view, Screen screen) {
    view.alwaysGenerateNew = true;
    screen.Backdrop();
    const auto title = screen.TitleBar("Season Pass Buy Tiers", {&view, &SeasonPassTierView::OnBackButtonClicked});
    AddTopBar(view, title, {CurrencyType::Key});
    const Ref<SeasonPassTierHandler> handler = view.Object().AddComponent<SeasonPassTierHandler>();

    const Box row = screen.Body().Row(Space::Roomy).Grow().AlignItems(Align::Stretch);
    const Box left = row.Stack().Grow();
    const auto scroll = left.Scroll(Space::Normal).Named("TierRows");
    handler->scrollRect = scroll;
    handler->parent = &scroll.Content();
    // The row is built once as a template. SeasonPassTierHandler::Init copies it into the scroll
    // content for each group of rewards and switches each copy on.
    handler->tierRowPrefab = &Box(scroll.Content())
                                  .Template("TierRow",
                                            [](Box cell) {
                                                const Box line = cell.Row(Space::Tight);
                                                const Ref<SeasonPassTierRow> tierRow = cell.Add<SeasonPassTierRow>();
                                                tierRow->horizontalLayoutGroup =
                                                    &*line.Object().GetComponent<LinearLayout>();
                                                // Init cuts the rewards into groups of the same
                                                // RowLength. With fewer cells than that,
                                                // SeasonPassTierRow::Initialize would log an error
                                                // and leave a full row empty.
                                                for (int i = 0; i < SeasonPassTierHandler::RowLength; ++i)
                                                    BuildTierCell(line, *tierRow);
                                            })
                                  .Object();
    // Lies in the same stack as the rows, so it can take their place when no locked tier is left
    // to list.
    handler->allTierUnlocked = left.Centre().EmptyState("check_circle", "Season Pass All Tiers Unlocked").Hidden();

    const auto side = row.Card().Width(Measure::Narrow).Spacing(Space::Normal).Named("Purchase");
    side.Section("Season Pass Current Tier");
    handler->climeTierCount = side.Heading().Tinted(Palette::Accent).Named("CurrentTier");
    side.Caption("Season Pass Tiers Chosen");
    const Box stepper = side.Row(Space::Normal).Centred();
    handler->subtract = stepper.IconButton("remove", {handler, &SeasonPassTierHandler::OnSubtract}).Named("Subtract");
    // The handler reads this label back as a number, so it has to hold plain digits and no words
    // or separators. The price label below is used in the same way.
    handler->selectedTierCount = stepper.Display().Centred().Unmirrored().Named("ChosenTiers");
    handler->add = stepper.IconButton("add", {handler, &SeasonPassTierHandler::OnAdd}).Named("Add");
    const auto price = side.Pill().Spacing(Space::Tight).AlignSelf(Align::Centre);
    price.Picture(Size::Tiny)->SetSprite(CurrencyIcon(CurrencyType::Key));
    handler->amount = price.Strong().Unmirrored().Named("TiersPrice");
    side.Spacer();
    // Stacks the dimming overlay on the buy button. Shade takes no presses, so it is the button's
    // interactable state that stops a purchase and the overlay merely shows it.
    const Box buy = side.Stack();
    handler->buySeasonPass =
        buy.PrimaryButton("Season Pass Buy", {handler, &SeasonPassTierHandler::OnBuyClick}, "shopping_cart")
            .Named("BuyChosenTiers");
    const Box blocked = buy.Overlay().Named("BuyDisabled").Hidden();
    Shade(blocked, Palette::Ink.WithAlpha(0.6f));
    handler->buyButtonDisable = blocked;
}

// The outer object has the fixed size that the grid needs, and the card inside stretches to fill
// it.
void BuildShowcaseCard(SceneObject& object) {
    const Box holder = Box(object).Sized(ShowcaseSize.x, ShowcaseSize.y);
    const Ref<SeasonPassRewardItem> card = holder.Add<SeasonPassRewardItem>();
    const auto box = holder.Card().Pad(Space::Tight).Spacing(Space::Tight).Centred();
    box.Rectangle().Stretch();
    card->reward = box.Picture(Size::Medium);
    // Two lines keep a long reward name from growing the card past its fixed height.
    card->rewardName = box.Caption().Centred().Lines(2);
}

void BuildDescriptionLine(SceneObject& object) {
    const Box line(object);
    // The layout goes on the given object itself, so the icon and the label are its direct
    // content.
    line.Add<LinearLayout>(LinearLayout::Direction::Row)->SetSpacing(Space::Tight);
    line.Icon("check_circle").Tinted(Palette::Good);
    // SeasonPassShopView::Init finds this label as the last text that is not an icon. Another
    // plain text added after it would receive the words instead.
    line.Label().Grow();
}

// Builds one tier with a single reward card above its number and bar. The height is 140 for the
// card, 52 for the number and one normal gap, so 192 plus Space::Normal.
void BuildOldTierItem(SceneObject& object) {
    const Box root = Box(object).Sized(OldTierWidth, RewardSize.y + TierNumberSize + Space::Normal);
    const Ref<OldSeasonPassTierItem> item = root.Add<OldSeasonPassTierItem>();
    const Box cell = root.Column(Space::Tight);
    cell.Rectangle().Stretch();
    const auto card = cell.CardButton({item, &OldSeasonPassTierItem::OnSelect}).Height(RewardSize.y).Named("Tier");
    card.Pad(Space::Tight).Spacing(Space::Tight).Centred();
    item->disabledCanvasGroup = card;
    item->reward = card.Picture(Size::Small);
    item->amount = card.Strong().Centred().Unmirrored();
    const Box claimed = card.Overlay().Named("Claimed").Hidden();
    // The field takes the image, not the box as in BuildRewardCell. Both are on the same object,
    // so hiding the box hides the image too.
    item->disableItem = Shade(claimed, Palette::Ink.WithAlpha(0.55f));
    const Box lock = card.Overlay().Named("Lock").Hidden();
    item->lockStatus = Shade(lock, Palette::Ink.WithAlpha(0.3f));
    const Box plain = card.Overlay().Named("Plain");
    Shade(plain, Palette::Ink.WithAlpha(0.2f));
    item->deselected = plain;
    item->selected = card.SelectionMark();

    const Box band = cell.Row(Space::Tight);
    const Box number = band.Stack().Sized(TierNumberSize, TierNumberSize);
    item->selectedRectItem = Shade(number.Overlay(), Palette::Accent);
    item->itemNumber = number.Strong().Centred();
    const Box slider = band.Row(Space::None).Grow();
    item->slider = slider;
    item->fillSlider = slider.ProgressBar().Grow();
}

// Unlike the other two registered screens, this one leaves alwaysGenerateNew as it is.
void BuildOldSeasonPassView(OldSeasonPassView& view, Screen screen) {
    screen.Backdrop();
    const auto title = screen.TitleBar("Season Pass", {&view, &OldSeasonPassView::OnBackButtonClicked});
    AddTopBar(view, title, {CurrencyType::Coin, CurrencyType::Key});
    const Box page = screen.Body().Column(Space::Roomy).Grow();
    const Box header = page.Row(Space::Roomy);
    const Box naming = header.Column(Space::Tight).Grow();
    view.seasonPassName = naming.Title();
    const Box time = naming.Row(Space::Tight);
    time.Icon("schedule").Tinted(Palette::Muted);
    time.Caption("Season Pass Ends In").Tinted(Palette::Muted);
    view.seasonPassTime = time.Strong().Unmirrored();
    view.seasonPassTier =
        header.Button("Season Pass Buy Tiers", {&view, &OldSeasonPassView::OnTire}, "add_shopping_cart")
            .Named("BuyTiers");

    const Box main = page.Row(Space::Roomy).Grow().AlignItems(Align::Stretch);
    const auto list = main.ListAcross({}, "Season Pass No Tiers").Grow().Named("Track");
    const Ref<OldSeasonPassHandler> handler = list->Object().AddComponent<OldSeasonPassHandler>();
    // A plain function is enough, since these cells share no follower and nothing has to be
    // captured.
    handler->item = BuildOldTierItem;

    const auto details = main.Card().Width(Measure::Narrow).Spacing(Space::Normal).Named("Details");
    const Box current = details.Row(Space::Tight);
    current.Section("Season Pass Current Tier").Grow();
    handler->selectedSeasonPassIndex = current.Heading().Tinted(Palette::Accent);
    const Box figures = details.Row(Space::Tight);
    figures.Caption("Season Pass Points").Grow();
    handler->seasonPassPoint = figures.Strong().Unmirrored();
    const Box stage = details.Stack().Height(Parts::PictureLength(Size::Large)).Centred();
    handler->reward = stage.Picture(Size::Large);
    handler->loader = stage.Spinner().Hidden();
    handler->amount = details.Heading().Centred().Unmirrored();
    details.Spacer();
    handler->claimAll =
        details.PrimaryButton("Season Pass Claim All", {handler, &OldSeasonPassHandler::ClaimAllTier}, "redeem")
            .Named("ClaimAll");
    // The handler keeps the button, but a press goes to the view.
    handler->buySeasonPass =
        details.Button("Season Pass Buy Pass", {&view, &OldSeasonPassView::OnBuySeasonPass}, "workspace_premium")
            .Named("BuyPass");
}

}  // namespace

// Builds the page inside a box that the caller owns and returns its view, which is why it is not
// among the registered screens.
Ref<VelkorBaseView> AddSeasonPassShopPage(Box page) {
    const Ref<SeasonPassShopView> view = page.Add<SeasonPassShopView>();
    // These are builder functions: SeasonPassShopView::Init runs the first for each showcase tier
    // and the second for each description line.
    view->seasonPassRewardItemPrefab = BuildShowcaseCard;
    view->descriptionTextPrefab = BuildDescriptionLine;
    const Box row = page.Row(Space::Roomy).Grow().AlignItems(Align::Stretch);

    const Box left = row.Column(Space::Normal).Grow();
    const Box banner = left.Stack();
    view->seasonPassImage = banner.Banner(Size::Large);
    // Made without a text; Init writes the percentage or hides the chip when the season has none.
    view->seasonPassPercentage = banner.Chip({}, Palette::Drifter).Pinned(Anchor::TopEnd, Vector2(Space::Normal));
    const Box naming = left.Row(Space::Normal);
    view->seasonPassName = naming.Title().Grow().Named("PassName");
    naming.Icon("schedule").Tinted(Palette::Muted);
    view->seasonPassTime = naming.Strong().Unmirrored().Named("PassTime");
    const Box info = left.Column(Space::Tight);
    view->seasonPassInfo = info.Paragraph();
    // Keeps the whole column, so that hiding it takes the paragraph and its space away together.
    view->seasonInfo = info;
    view->descriptionParent = left.Column(Space::Tight);

    const auto side = row.Card().Width(Measure::Narrow + Space::Wide).Spacing(Space::Normal);
    side.Section("Season Pass Showcase");
    view->rewardParent = side.Grid(2, Space::Tight).AlignSelf(Align::Centre);
    side.Spacer();
    const auto price = side.Pill().Spacing(Space::Tight).AlignSelf(Align::Centre);
    price.Picture(Size::Tiny)->SetSprite(CurrencyIcon(CurrencyType::Key));
    view->amount = price.Strong().Named("PassPrice");
    view->buySeasonPass =
        side.PrimaryButton("Season Pass Buy Pass", {view, &SeasonPassShopView::OnBuySeasonPass}, "workspace_premium")
            .Named("BuyPass");
    view->purchaseAmount = side.Caption().Centred().Tinted(Palette::Muted);
    // Hidden at first; Init and a successful purchase show it in place of the buy button.
    view->purchased = side.Chip("Season Pass Owned", Palette::Good).AlignSelf(Align::Centre).Hidden();
    return view;
}

// No view type is named here. The first parameter of each builder is what tells the screens apart,
// so it has to be the exact view class.
void RegisterSeasonPassViews() {
    RegisterView({ViewLayer::Main}, BuildSeasonPassView);
    RegisterView({ViewLayer::Main}, BuildSeasonPassTierView);
    RegisterView({ViewLayer::Main}, BuildOldSeasonPassView);
}

}  // namespace NORV::Velkor
