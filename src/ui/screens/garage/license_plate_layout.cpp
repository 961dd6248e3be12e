/*
 * Builds the widgets of the licence plate screen and hands them to the components that run it.
 * BuildLicensePlateView lays out the bar, the buy buttons and the list, and gives the list
 * BuildPlateCell to make its cells with. What is visible is decided elsewhere: LicensePlateHandler
 * shows the prices, and LicensePlateItem colours and fills its cell. Both use their references
 * without checking nearly all of them, so a widget left unassigned here fails there.
 */
#include "ui/framework/widgets/remote_picture.h"
#include "ui/framework/widgets/top_bar_view.h"
#include "ui/screens/garage/car_selection_purchase_button.h"
#include "ui/screens/garage/license_plate_list.h"
#include "ui/screens/garage/license_plate_view.h"

namespace NORV::Velkor {
namespace {

using namespace Kit;

constexpr Vector2 CellSize{336, 156};

void BuildPlateCell(SceneObject& object) {
    const Box cell = Box(object).Sized(CellSize.x, CellSize.y);
    LicensePlateItem& item = *cell.Add<LicensePlateItem>();
    const auto card = cell.CardButton({&item, &LicensePlateItem::OnUiTabToSelectItem}).Pad(Space::Normal).Centred();
    card.Rectangle().Stretch();
    item.itemBgImage = card;
    // The tint goes 15 percent of the way to the accent: a channel at 0.2 with an accent of 0.8
    // becomes 0.29.
    item.selectedColor = Lerp(Palette::Raised, Palette::Accent, 0.15f);
    item.availableColor = Palette::Raised;
    item.lockedColor = Palette::Panel;
    item.selectedLockIconColor = Palette::Accent;
    item.deselectedLockIconColor = Palette::Muted;

    const auto picture = card.Picture().Pinned(Anchor::Centre);
    picture.Rectangle().Stretch(Padding::Sides(Space::Normal, Space::Tight));
    item.plateImage = picture;
    item.remotePicture = picture.Add<RemotePicture>();
    item.gearProcessing = card.Spinner(Size::Tiny);
    item.defaultImage = card.Icon("pin", Size::Large);
    // This column, the pin and the spinner share the card, and LicensePlateItem::SetImage switches
    // them by plate.
    const Box removal = card.Column(Space::Tight).Centred();
    removal.Icon("block", Size::Medium).Tinted(Palette::Muted);
    removal.Caption("Garage No Plate");
    item.removeImage = removal;
    item.lockIconImage = card.Icon("lock", Size::Tiny).Named("LockIcon").Pinned(Anchor::TopEnd, Vector2(Space::Tight));
    item.selectedBorder = card.SelectionMark();
}

}  // namespace

void BuildLicensePlateView(LicensePlateView& view, Screen screen) {
    screen.EdgeShade();
    AddTopBar(view, screen.TitleBar("Garage Plates", {&view, &LicensePlateView::OnBack}));
    screen.Spacer();

    const Box buttons = screen.Footer();
    // The buttons come before the list because its handler takes both, as objects to hide and as
    // texts for the price.
    const auto coins = AddBuyButton(buttons, CurrencyType::Coin, {&view, &LicensePlateView::OnCoinPurchase});
    const auto keys = AddBuyButton(buttons, CurrencyType::Key, {&view, &LicensePlateView::OnKeyPurchase});

    const auto list = screen.ListAcross({}, "Garage No Plates").Named("PlateList").Grow(0).Height(CellSize.y);
    LicensePlateHandler& plates = *(view.licensePlateHandler = list.Add<LicensePlateHandler>());
    plates.item = BuildPlateCell;
    plates.coinPurchaseButton = coins.MinWidth(CellSize.x);
    plates.coinPrice = coins;
    plates.keyPurchaseButton = keys.MinWidth(CellSize.x);
    plates.keyPrice = keys;
}

}  // namespace NORV::Velkor
