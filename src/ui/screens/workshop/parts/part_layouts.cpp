/*
 * Builds the body part menu and the two list screens, and connects their widgets to the fields and
 * methods of the views, handlers and cards. A list screen gets its header first, then the list
 * with its handler, and then the purchase buttons, which are stored in that handler. The functions
 * for cells make empty cards only; the handler fills them with entries later.
 */
#include "ui/framework/widgets/remote_picture.h"
#include "ui/framework/widgets/top_bar_view.h"
#include "ui/screens/garage/car_details.h"
#include "ui/screens/garage/car_upgrade_icon_animation.h"
#include "ui/screens/workshop/parts/car_visual_customization_view.h"
#include "ui/screens/workshop/parts/part_handlers.h"
#include "ui/screens/workshop/parts/part_items.h"
#include "ui/screens/workshop/parts/part_list_views.h"

namespace NORV::Velkor {
namespace {

using Kit::Box;
namespace Palette = Kit::Palette;
namespace Space = Kit::Space;

constexpr float PartCardWidth = 248, PartStripHeight = 236;
constexpr Vector2 PartPictureSize{232, 168}, RimPictureSize{160, 152};
constexpr float StandInIconLength = 96;
constexpr float RimPanelWidth = 680, TallestRimPanel = 872;
constexpr float RarityLineHeight = 4;

Ref<CarVisualPartIcon> AddPartIcon(PartItem& item, Box card, Vector2 size) {
    const Box frame = card.Child("PartIcon").Sized(size.x, size.y);
    const Ref<CarVisualPartIcon> icon = frame.Add<CarVisualPartIcon>();
    icon->defaultImage = frame.Icon("image", Kit::Size::Large).Tinted(Palette::Muted.WithAlpha(0.3f));
    icon->stockImage = frame.Picture().Sized(StandInIconLength, StandInIconLength);
    icon->iconImage = frame.Picture().Sized(size.x, size.y);
    icon->iconImage->SetFit(ImageFit::Cover);
    icon->iconImage->SetCornerRadius(Kit::CornerRadius - 4);
    // CarVisualPartIcon fetches this component from iconImage without a check, both to load and to
    // clear, so it must be there.
    icon->iconImage->Object().AddComponent<RemotePicture>();

    item.lockImage = frame.Overlay().Add<Image>();
    // Follows the picture's rounding, so that the shade over a locked part does not stick out at
    // the corners.
    item.lockImage->SetCornerRadius(icon->iconImage->CornerRadius());
    // ShowNameAndIcon turns the spinner on for an entry that has a picture.
    item.gearProcessing = frame.Spinner().Hidden();
    return icon;
}

/// Fills a tappable card, for the item that stands on it or on its cell.
void FillPartCard(PartItem& item, Kit::Piece<Button> card, Vector2 pictureSize) {
    card.Pad(Space::Tight).Spacing(Space::Tight).Centred()->onClick.Add(&item, &PartItem::OnSelectPart);
    item.visualUpgradeIcon = AddPartIcon(item, card, pictureSize);
    item.nameText = card.Caption().Bold().Tinted(Palette::Text);
    item.itemLockIcon =
        card.Emblem("lock", Palette::Text, Kit::Size::Tiny).Pinned(Kit::Anchor::TopEnd, Vector2(Space::Normal));
    item.selectedItem = card.SelectionMark();
    // Each card carries both sprites, because a recycled card may be given the stock or the
    // removal entry at any time.
    item.stockPartSprite = Kit::IconSprite("directions_car", Palette::Text);
    item.removePartSprite = Kit::IconSprite("block", Palette::Muted);
}

void BuildPartCell(SceneObject& cell) {
    cell.AddComponent<StackLayout>();
    const auto card = Box(cell).Width(PartCardWidth).CardButton();
    // The item sits on the cell itself, not on the card inside it, because ProvideData looks for a
    // PartItem on the cell.
    CarVisualPartItem& item = *cell.AddComponent<CarVisualPartItem>();
    FillPartCard(item, card, PartPictureSize);
    // The card's own image is the one that ShowState tints.
    item.currentImage = card;
    item.availableColor = Palette::Raised;
    item.lockedColor = Palette::Panel;
    // One fifth of the way from the raised colour to the accent.
    item.selectedColor = Lerp(Palette::Raised, Palette::Accent, 0.2f);
    item.deselectedLockColor = Palette::Ink.WithAlpha(0.35f);
    // Takes the shade off a highlighted card, so that a locked part can be seen clearly while it
    // is tried on. The lock emblem stays, as it depends on the purchase alone.
    item.selectedLockColor = Colors::Clear;
}

void BuildRimRow(SceneObject& cell) {
    cell.AddComponent<StackLayout>();
    // The handler looks for the row on the cell, while each card below carries an item of its own.
    CarsRimsPartRow& row = *cell.AddComponent<CarsRimsPartRow>();
    const Box slots = Box(cell).Grid(CarsRimsPartHandler::RimsPerRow);
    // The number of cards must equal the handler's RimsPerRow, by which it counts cells and finds
    // each row's first rim. With two cards every third rim would never appear; with four, a row's
    // last rim would come again as the first of the next.
    while (row.carVisualPartItems.size() < CarsRimsPartHandler::RimsPerRow) {
        const auto card = slots.CardButton();
        const Ref<CarsRimsPartItem> item = card.Add<CarsRimsPartItem>();
        FillPartCard(*item, card, RimPictureSize);
        // Set once here, since ShowState of a rim card leaves the lock's colour alone.
        item->lockImage->SetColor(Palette::Ink.WithAlpha(0.3f));
        item->rarityBackground = card;
        item->rarityBackground->SetColor(Colors::White);
        // Half the picture's width: 160 / 2 = 80, and 4 high.
        const Box line = card.Child("Line").Pinned(Kit::Anchor::Bottom).Sized(RimPictureSize.x / 2, RarityLineHeight);
        item->lines = line.Add<Image>();
        row.carVisualPartItems.push_back(item);
    }
}

void AddHeader(PartListView& view, Kit::Screen screen) {
    screen.EdgeShade();
    const auto bar = screen.TitleBar({}, {&view, &PartListView::OnBack});
    view.titleText = bar;
    AddTopBar(view, bar, {CurrencyType::Coin, CurrencyType::Key});
    // Rims and exhausts are not in the menu's table, so their titles are given here. This
    // assignment replaces the whole map and must therefore precede the loop that adds the menu's
    // categories.
    view.titleNames = {{CarVisualPartType::Rim, "Rims"}, {CarVisualPartType::BackPart, "Exhaust"}};
    for (const PartCategory& category : PartCategories()) view.titleNames[category.type] = category.titleKey;
}

// Handler and buildCell must match: CarVisualPartHandler expects a PartItem on the cell and
// CarsRimsPartHandler a row. With the wrong pair the cells would stay unfilled.
template <class Handler>
void AddHandler(PartListView& view, Kit::Piece<RecyclingList> list, ObjectBuilder buildCell) {
    view.carVisualPartHandler = list.Add<Handler>();
    view.carVisualPartHandler->item = std::move(buildCell);
    // The list is also empty while it loads, so the screen says itself when there is nothing.
    view.noVisualPartsAvailable = std::exchange(list->emptyState, nullptr);
}

void AddPurchaseButtons(PartListView& view, Box row) {
    // The handler must exist by now, so AddHandler has to run first.
    CarVisualPartHandler& handler = *view.carVisualPartHandler;
    const auto keys = row.Button("Buy Part", {&view, &PartListView::OnKeyPurchase}).Named("BuyWithKeys");
    const auto coins = row.PrimaryButton("Buy Part", {&view, &PartListView::OnCoinPurchase}).Named("BuyWithCoins");
    handler.keyPrice = keys.Price();
    handler.coinPrice = coins.Price();
    // Both buttons start hidden; the handler shows the ones for which the highlighted entry has a
    // price, as long as that entry is not yet purchased.
    handler.keyPurchaseButton = keys.Hidden();
    handler.coinPurchaseButton = coins.Hidden();
}

constexpr char NoPartsKey[] = "No Visual Upgrade Parts Available For This Car";

}  // namespace

void BuildCarVisualCustomizationView(CarVisualCustomizationView& view, Kit::Screen screen) {
    AddCameraTouchArea(screen);
    screen.EdgeShade();
    view.carNameText = screen.TitleBar("Body Parts", {&view, &CarVisualCustomizationView::OnBack}).Heading().Shadowed();
    screen.Body();
    const Box tiles = screen.Footer().Justify(Align::Centre);
    for (const PartCategory& category : PartCategories()) {
        // The action keeps a copy of the category, so it does not depend on the loop variable.
        const Action<> open{&view, [&view, category] { view.OnCategoryClick(category); }};
        // The tile is kept by type, because OnCategoryClick plays its animation before the list
        // opens.
        view.categoryButtons[category.type] = AddAnimatedTile(tiles, category.icon, category.titleKey, open);
    }
    // This tile is not kept, as its click opens the plate's view without waiting for an animation.
    AddAnimatedTile(tiles, "pin", "License Plate", {&view, &CarVisualCustomizationView::OnLicensePlateClick});
}

void BuildCarVisualPartView(CarVisualPartView& view, Kit::Screen screen) {
    AddHeader(view, screen);
    screen.Body();
    const Box footer = screen.Row(Space::Roomy).Height(PartStripHeight);
    AddHandler<CarVisualPartHandler>(view, footer.ListAcross({}, NoPartsKey), BuildPartCell);
    // The column is the narrow measure less a wide space on either side.
    AddPurchaseButtons(view, footer.Column().AlignSelf(Align::End).Width(Kit::Measure::Narrow - 2 * Space::Wide));
}

void BuildCarsRimsView(CarsRimsView& view, Kit::Screen screen) {
    AddHeader(view, screen);
    const Box body = screen.Body();
    // Created before the panel to take its place in the row, but filled last, because the purchase
    // buttons need the handler that is made with the list.
    const Box buttons = body.Row().Grow().AlignSelf(Align::End).Justify(Align::End);
    const auto panel = body.Panel().Width(RimPanelWidth).MaxHeight(TallestRimPanel).Pad(Space::Roomy);
    view.rarityToggles = AddRarityToggles(panel);
    for (const auto& [rarity, filter] : view.rarityToggles) {
        // All toggles share one method, so a change to one of them filters the whole list anew.
        filter.toggle->onValueChanged.Add(&view, &CarsRimsView::UpdateFilteredRims);
    }
    AddHandler<CarsRimsPartHandler>(view, panel.List({}, NoPartsKey), BuildRimRow);
    AddPurchaseButtons(view, buttons);
}

}  // namespace NORV::Velkor
