#pragma once

// The two screens on which parts are tried on and bought.

#include "ui/screens/garage/rarity_toggle.h"
#include "ui/screens/workshop/workshop_view.h"
#include "ui/screens/workshop/workshop_views.h"

namespace NORV::Velkor {

class CarVisualPartHandler;

/// Whatever was tried on, the car leaves with the last part chosen that the player owns.
class PartListView : public WorkshopView {
public:
    Ref<Text> titleText;
    OrderedMap<CarVisualPartType, std::string> titleNames;
    Ref<CarVisualPartHandler> carVisualPartHandler;
    Ref<SceneObject> noVisualPartsAvailable;

    void OnKeyPurchase() { Purchase(CurrencyType::Key); }
    void OnCoinPurchase() { Purchase(CurrencyType::Coin); }
    /// From the rims to the car's hub, otherwise to the menu of body parts.
    void OnBack();

protected:
    void OnViewHiding() final;
    void InitializeVisualParts(CarVisualPartType type);
    /// Once their prices and ownership are known; never with an empty list.
    virtual void ListParts(CarVisualPartType type, std::vector<VisualPartPtr> parts);

private:
    void OnVisualPartData();
    void Purchase(CurrencyType currency);
    void ResponseResult(bool success, const std::string& refusal, CurrencyType currency);
    /// The player has too little of the currency: the popup that leads to more.
    void TellShortOf(CurrencyType currency);

    CarVisualPartType m_CarVisualPartType = CarVisualPartType::Hood;
};

class CarVisualPartView final : public DataView<CarVisualPartViewData, PartListView> {
protected:
    /// Lists the bonnets.
    void OnViewShown() override;
    void OnDataShown(const CarVisualPartViewData& data) override;
    void OnViewHidden() override;

private:
    void Open(CarVisualPartType type);
};

class CarsRimsView final : public PartListView {
public:
    RarityToggles rarityToggles;

    void UpdateFilteredRims();

protected:
    void OnViewShown() override;

private:
    void ListParts(CarVisualPartType type, std::vector<VisualPartPtr> parts) override;
    void InitAfterSelectingStockRim(std::vector<VisualPartPtr> entries);

    std::vector<CarRimPtr> m_AllRims;
};

void BuildCarVisualPartView(CarVisualPartView& view, Kit::Screen screen);
void BuildCarsRimsView(CarsRimsView& view, Kit::Screen screen);

}  // namespace NORV::Velkor
