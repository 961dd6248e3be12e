/*
 * Builds the widgets for the store's offers page, the home screen's carousel and the promo popup,
 * and ties them to the components that fill them. Nothing here holds offer data: each builder adds
 * a component, makes the widgets and stores references to them in its fields. Cards and carousel
 * pages are built as templates for their handlers to copy. The popup is registered as a view,
 * while the other two are added to a parent that the caller gives.
 */
#include "platform/canvas/canvas.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "platform/canvas/layout.h"
#include "platform/canvas/scroll_view.h"
#include "ui/framework/views/view_registry.h"
#include "ui/framework/widgets/page_navigator.h"
#include "ui/framework/widgets/remote_picture.h"
#include "ui/screens/offers/offer_carousel.h"
#include "ui/screens/offers/offer_views.h"
#include "ui/screens/offers/offers_promo_view.h"
#include "ui/screens/offers/shop_offers.h"

namespace NORV::Velkor {
namespace {

using namespace Kit;

// Used for both kinds of card and handed to the handler as cardWidth, so that the handler reckons
// with the width that the cards really have.
constexpr float CardWidth = 360;
// The page, its picture and the scroller around them share this height; change them together.
constexpr float CarouselHeight = 150;
constexpr float PromoPictureHeight = 320;
/// A page fills the carousel's card, inside its padding.
constexpr float CarouselPageWidth = Measure::Narrow - 2 * Space::Tight;

// What FillCard hands back, so that the two kinds of card can wire the same widgets to different
// components. `timer` is the pill that is shown or hidden, and `time` the text inside it.
struct CardParts {
    Ref<RemotePicture> picture;
    Ref<SceneObject> loader, timer, discountBox, disabled;
    Ref<Text> time, title, discount;
};

/// The picture with its spinner and discount, the offer's name and the time it has left.
CardParts FillCard(Box card) {
    card.Spacing(Space::Tight);
    // The picture goes in first, so the spinner and the discount lie over it.
    const Box stage = card.Stack();
    const auto picture = stage.Banner(Size::Huge);
    const Box loader = stage.Spinner().Pinned(Anchor::Centre).Hidden();
    const auto discount = stage.Chip({}, Palette::Drifter).Pinned(Anchor::TopEnd, Vector2(Space::Tight)).Hidden();
    // A personal offer's name holds its car's whole name, which is longer than a card is wide, and the model is what
    // tells one car's offer from another's: so a name takes a second line, in a size that leaves room for the offer's
    // time and contents below it.
    const auto title = card.Strong().Lines(2);
    title->SetOverflow(TextOverflow::Ellipsis);
    const auto timer = card.Pill().Spacing(Space::Tight).AlignSelf(Align::Start).Hidden();
    timer.Icon("schedule").Tinted(Palette::Accent);
    const auto time = timer.Strong().Unmirrored();
    const Box disabled = card.LockedVeil().Hidden();
    // The values must follow the order of the fields in CardParts. Four of them are plain scene
    // objects, so two swapped ones would still compile. The discount chip is passed twice, once as
    // the box to show or hide and once as the text to write.
    return {picture.Object().AddComponent<RemotePicture>(), loader, timer, discount, disabled, time, title, discount};
}

// Builds the template of an offer that is bought from the card. The component sits on the cell,
// and what the player sees on a card inside it.
void BuildOfferCard(Box cell) {
    const Ref<ShopOfferItem> item = cell.Add<ShopOfferItem>();
    const auto card = cell.Card().Width(CardWidth).Grow().AlignSelf(Align::Stretch);
    const CardParts parts = FillCard(card);
    item->offer = parts.picture;
    item->loader = parts.loader;
    item->timer = parts.timer;
    item->time = parts.time;
    item->title = parts.title;
    item->discountPercentage = parts.discount;
    item->discountPercentageParentImage = parts.discountBox;
    item->contents = card.Caption().Tinted(Palette::Muted).Lines(2);
    // Takes up the spare height, so that price and button sit at the bottom of the card whatever
    // the length of the texts above.
    card.Spacer();
    item->price = card.Strong().Lines(1);
    item->purchaseButton =
        card.PrimaryButton("Offer Buy", {item, &ShopOfferItem::OnPurchase}, "shopping_cart").Named("BuyButton");
    item->disableImage = parts.disabled;
}

// Here the whole card is the button, so unlike an offer card it has neither a price nor a buy
// button, and a hint stands in their place.
void BuildRentalCard(Box cell) {
    const Ref<ShopOfferRentalItem> item = cell.Add<ShopOfferRentalItem>();
    const auto card = cell.CardButton({item, &ShopOfferRentalItem::OnClick}).Width(CardWidth);
    const CardParts parts = FillCard(card);
    item->offer = parts.picture;
    item->loader = parts.loader;
    item->timer = parts.timer;
    item->time = parts.time;
    item->title = parts.title;
    item->discountPercentage = parts.discount;
    item->discountPercentageParentImage = parts.discountBox;
    card.Caption("Offer Rental Hint");
    item->disableImage = parts.disabled;
}

void BuildCarouselPage(Box cell) {
    cell.Sized(CarouselPageWidth, CarouselHeight);
    const Ref<OfferCarouselItem> item = cell.Add<OfferCarouselItem>();
    const Box stage = cell.Stack().Grow().AlignSelf(Align::Stretch);
    item->offerImage = stage.Banner(Size::Huge).Height(CarouselHeight).Object().AddComponent<RemotePicture>();
    item->loader = stage.Spinner().Pinned(Anchor::Centre).Hidden();
    // The touch area belongs to the cell, so a tap anywhere on the page opens the offer.
    cell.TouchArea({item, &OfferCarouselItem::OnOffer});
}

/// The offer's picture over the menus, bought by a tap on it, with a button that closes it.
void BuildOffersPromoView(OffersPromoView& view, Screen screen) {
    screen.Scrim();
    const auto dialog = screen.Dialog("Offer Promo", {&view, &OffersPromoView::OnPromoClosed}, Measure::Panel);
    // The group covers the dialog and not the scrim, so the fade from one promo to the next leaves
    // the darkened background alone.
    view.canvasGroupOfOfferItem = dialog.Object().AddComponent<CanvasGroup>();
    // The item shares the dialog's object with the canvas group. The view decides which promo
    // comes next, and the item shows and sells it.
    const Ref<OfferPromoItem> item = view.offerPromoItem = dialog.Add<OfferPromoItem>();
    const Box stage = dialog.Stack();
    const auto picture = stage.Banner(Size::Huge).Height(PromoPictureHeight).Named("PromoPicture");
    // The whole of the offer's picture, such as a personal offer's car from bumper to bumper.
    picture->SetFit(ImageFit::Contain);
    item->offer = picture.Object().AddComponent<RemotePicture>();
    item->loaderObject = stage.Spinner().Pinned(Anchor::Centre).Hidden();
    const auto discount = stage.Chip({}, Palette::Drifter).Pinned(Anchor::TopEnd, Vector2(Space::Tight)).Hidden();
    // One chip fills both fields: the box that is hidden when there is no discount, and the text
    // that shows the percentage.
    item->discountBox = discount;
    item->discount = discount;
    item->title = dialog.Heading().Lines(2).Centred().Named("PromoTitle");
    const Box facts = dialog.Row(Space::Normal).Named("PromoFacts");
    item->price = facts.Strong().Tinted(Palette::Accent).Lines(1).Named("PromoPrice");
    facts.Spacer();
    const auto timer = facts.Pill().Spacing(Space::Tight).Named("PromoEnd");
    timer.Icon("schedule").Tinted(Palette::Accent);
    timer.Caption("Expires in");
    item->time = timer.Strong().Unmirrored().Named("PromoTimeLeft");
    item->timer = timer;
    // Buying goes to the item, while the dialog's close button goes to the view. Both paths meet
    // in OnPromoClosed, which the view gives the item as its completion.
    dialog.PrimaryButton("Offer Promo Buy", {item, &OfferPromoItem::OnClick}, "shopping_cart").Named("PromoBuy");
}

void BuildPageDot(SceneObject& dot) {
    const Box box(dot);
    // The box gives each dot its place in the row, and the dot is pinned to the middle of it.
    box.Sized(36, 36);
    box.PageDot().Pinned(Anchor::Centre);
}

}  // namespace

// Puts the view and its handler on the page itself and gives the handler both faces of the page:
// the scroller with its two card templates, and the message for a store without offers.
Ref<VelkorBaseView> AddShopOffersPage(Box page, Ref<ShopView> shop) {
    const Ref<ShopOffersView> view = page.Add<ShopOffersView>();
    view->shopView = shop;
    const Ref<ShopOfferHandler> handler = view->handler = page.Add<ShopOfferHandler>();
    handler->cardWidth = CardWidth;

    const Box empty = page.Centre().Named("NoOffers");
    empty.EmptyState("local_offer", "Store No Offers");
    handler->noDataFound = empty;
    const auto scroll = page.ScrollAcross(Space::Normal).Grow().Named("Offers");
    handler->scrollRect = scroll;
    handler->offersData = &scroll.Object();
    const Box content(scroll.Content());
    // Cards are added to the scroller's content and not to the scroller, so the layout that the
    // handler needs is the content's as well.
    handler->offerContentParent = content;
    handler->offerLayout = content.Object().GetComponent<LinearLayout>();
    handler->offerItem = content.Template("Offer", BuildOfferCard);
    handler->rentalItem = content.Template("Rental", BuildRentalCard);
    return view;
}

void AddOfferCarousel(Box parent) {
    const Box holder = parent.Column(Space::None).Named("OfferCarousel");
    // The handler sits on the holder and not on the card that it hides. On the card it would be
    // disabled along with it, and could not bring the strip back when an offer starts.
    const Ref<OfferCarouselHandler> handler = holder.Add<OfferCarouselHandler>();
    const auto card = holder.Card().Pad(Space::Tight).Spacing(Space::Tight).Hidden();
    handler->offerCarouselParent = card;
    const auto pages = card.Pages().Height(CarouselHeight);
    handler->scrollSnap = pages;
    handler->offerContentParent = &pages.Content();
    // The pages' template lies outside the pages, which the carousel clears each time.
    handler->offerCarouselItems = holder.Template("Page", BuildCarouselPage);
    const Box dots = card.Row(Space::None).Centred().Named("Dots");
    const Ref<PageNavigator> navigator = dots.Add<PageNavigator>();
    // The navigator and the handler must be given the same scroller, or the dots would follow
    // other pages than those that the handler adds.
    navigator->scrollSnap = pages;
    navigator->paginationContainer = dots;
    navigator->paginationTogglePrefab = BuildPageDot;
    handler->pageNavigator = navigator;
}

// Registers the popup and passes on to the reward events' views. The offers page and the carousel
// are not views of their own here: they come in through the two functions above.
void RegisterOfferViews() {
    RegisterView({ViewLayer::Main}, BuildOffersPromoView);
    RegisterRewardEventViews();
}

}  // namespace NORV::Velkor
