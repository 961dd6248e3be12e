/*
 * Works out what a car costs in one currency, shows it on a buy button and starts the purchase.
 * SetData must come first: it stores the car and the amount that OnBuyItem later holds against the
 * player's balance. Enough money raises a purchase request, too little leads to a popup and, for
 * keys, on to the shop. The price helpers also serve the list's cells and the view, so badges and
 * buttons agree.
 */
#include "ui/screens/garage/car_selection_purchase_button.h"

#include "car/garage/data/car_functions.h"
#include "economy/data/currency_data.h"
#include "economy/data/smart_offer_data.h"
#include "platform/base/enum_names.h"
#include "platform/base/text_format.h"
#include "ui/data/garage_events.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/framework/widgets/currency_icons.h"
#include "ui/screens/garage/garage_views.h"
#include "ui/screens/store/store_views.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {

// A price equal to or above the base counts as no discount. Otherwise the result is rounded up:
// 666 on a base of 999 is (33300 + 998) / 999 = 34, where the exact value is 33.3.
int DiscountPercentage(int price, int basePrice) {
    if (basePrice <= 0 || price >= basePrice) return 0;
    // Widened first, since a difference above some 21 million times 100 no longer fits in an int.
    const int64_t hundredths = (static_cast<int64_t>(basePrice) - price) * 100;
    return static_cast<int>((hundredths + basePrice - 1) / basePrice);
}

// An entry for the car is enough, and the expiry time in it is not read here. The percentage is
// one setting for all cars.
std::optional<int> PostRentalDiscount(const CarConfiguration& car) {
    const CarRentalWrapper& rentals = Asset<CarRentalConfigData>()->Value();
    if (!rentals.playerCarRentalProgress.postRentalExpiryTicks.contains(car.carId)) return {};
    return rentals.carRentingSystem.postRental.discountPercent;
}

std::optional<int> PriceIn(const std::vector<Currency>& prices, CurrencyType currency) {
    const auto price = std::ranges::find(prices, currency, &Currency::currencyType);
    return price == prices.end() ? std::nullopt : std::optional(price->count);
}

// 9999 stays as it is, while 10000 goes through the grouped format.
std::string FormatPrice(int amount) {
    constexpr int FirstLongAmount = 10'000;
    return amount < FirstLongAmount ? std::to_string(amount) : FormatText("{0:N0}", amount);
}

void CarSelectionPurchaseButton::SetData(Ref<CarConfiguration> car) {
    m_SelectedCarConfiguration = car;
    const std::optional<int> price = PriceIn(car->purchasePrices, GetCurrencyType());
    // Texts and amount stay as they were. The view does not show the button in this case, because
    // OfferPurchase makes the same price check.
    if (!price) return;

    const std::optional<int> postRental = PostRentalDiscount(*car);
    m_Amount = postRental ? DiscountedPrice(*price, *postRental) : *price;
    finalAmountText->SetText(FormatPrice(m_Amount));
    // After a rental the price struck out is the normal selling price, not the base price.
    originalPriceText->SetText(FormatPrice(postRental ? *price : car->basePrice));
    // The larger discount is shown, not the sum. With a base of 1000, a price of 800 and a rental
    // discount of 30, the chip says 30% beside a struck-out 800.
    const int discount = std::max(DiscountPercentage(*price, car->basePrice), postRental.value_or(0));
    discountText->SetText(FormatText("{0}%", discount));
    discountRect->SetActive(postRental || car->basePrice > *price);
}

void CarSelectionPurchaseButton::OnBuyItem() {
    const std::string carId = m_SelectedCarConfiguration->carId;
    // A balance equal to the amount is enough. Nothing is deducted here; the view learns the
    // outcome from the purchase response event.
    if (Asset<CurrencyScriptableData>()->Balance(GetCurrencyType()) >= m_Amount)
        return Asset<RequestPurchaseCarScriptableEvent>()->Raise({GetCurrencyType(), carId});

    if (GetCurrencyType() == CurrencyType::Coin) {
        return GlobalUI()->ShowNotEnoughCoinsPopup(Object().GetComponentInParent<VelkorBaseView>());
    }
    // Only a shortage of keys gets here. The redirect raised last makes the view reselect the last
    // car it may keep and hide.
    GlobalUI()->ShowNotEnoughCurrencyPopup("Oops", "Not Enough Currency To Buy Car", TypeId::Of<CarSelectionView>(),
                                           ShopTab::Keys);
    Asset<SmartOfferConfigData>()->NotEnoughCurrencyTriggered.Invoke(carId);
    Asset(Events::RedirectToShop)->Raise();
}

Kit::Piece<Text> AddBuyButton(Kit::Box parent, CurrencyType currency, Action<> onClick) {
    const auto button = currency == CurrencyType::Key ? parent.PrimaryButton("Garage Buy", std::move(onClick))
                                                      : parent.Button("Garage Buy", std::move(onClick));
    button.Named("BuyWith" + std::string(EnumName(currency))).Spacer();
    const auto price = button.Price();
    price->icon->SetSprite(CurrencyIcon(currency));
    return {button, *price->amount};
}

Ref<CarSelectionPurchaseButton> AddCarPurchaseButton(Kit::Box column, CurrencyType currency) {
    constexpr float StrikeThickness = 3;
    const Kit::Piece<Text> face = AddBuyButton(column, currency);
    const Ref<CarSelectionPurchaseButton> purchase = face.Add<CarSelectionPurchaseButton>();
    const Ref<Button> button = face;
    // Bound only now, because the component that handles the tap is added to the finished button.
    button->onClick.Add(purchase, &CarSelectionPurchaseButton::OnBuyItem);
    purchase->isKey = currency == CurrencyType::Key;
    purchase->finalAmountText = face;

    const Color ink = button->label->GetColor().WithAlpha(0.7f);
    const Kit::Box discount = face.Row().Named("Discount");
    // The row is added at the end, so one step back puts it before the price.
    discount.Object().SetSiblingIndex(discount.Object().SiblingIndex() - 1);
    const auto original = discount.Caption().Tinted(ink);
    const Kit::Box strike = original.Child("Strike").Height(StrikeThickness);
    // Both anchors share one height, so the line spans the text's width and is only as thick as
    // StrikeThickness.
    strike.Rectangle().SetAnchors({0, 0.47f}, {1, 0.47f});
    strike.Add<Image>()->SetColor(ink);
    purchase->discountRect = discount;
    purchase->originalPriceText = original;
    purchase->discountText = discount.Chip({}, Kit::Palette::Bad);
    return purchase;
}

}  // namespace NORV::Velkor
