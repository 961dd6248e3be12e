#pragma once

#include "car/garage/data/car_configuration.h"
#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {

/// How far a price lies below the base price, rounded up; 0 without a base price.
int DiscountPercentage(int price, int basePrice);
/// What the player may take off a car's price for having rented it.
std::optional<int> PostRentalDiscount(const CarConfiguration& car);
/// The first price in that currency.
std::optional<int> PriceIn(const std::vector<Currency>& prices, CurrencyType currency);
/// Only long amounts have their thousands set apart.
std::string FormatPrice(int amount);

/// Buys the highlighted car with one currency.
class CarSelectionPurchaseButton final : public Component {
public:
    bool isKey = false;
    Ref<Text> finalAmountText;
    Ref<Text> originalPriceText;
    Ref<Text> discountText;
    /// Holds the two texts above, and is active while there is a discount.
    Ref<SceneObject> discountRect;

    void SetData(Ref<CarConfiguration> car);
    void OnBuyItem();

private:
    CurrencyType GetCurrencyType() const { return isKey ? CurrencyType::Key : CurrencyType::Coin; }

    Ref<CarConfiguration> m_SelectedCarConfiguration;
    /// What it charges.
    int m_Amount = 0;
};

/// "Buy", a currency's picture and an amount. It is named "BuyWithKey" or "BuyWithCoin", and the piece is the amount.
Kit::Piece<Text> AddBuyButton(Kit::Box parent, CurrencyType currency, Action<> onClick = {});
Ref<CarSelectionPurchaseButton> AddCarPurchaseButton(Kit::Box column, CurrencyType currency);

}  // namespace NORV::Velkor
