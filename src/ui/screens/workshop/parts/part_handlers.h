#pragma once

#include "car/garage/data/car_events.h"
#include "ui/framework/kit/kit.h"
#include "ui/framework/widgets/recycling_list_helper.h"

namespace NORV::Velkor {

/// The request that puts an entry of a parts list on the car; no entry stands for the stock part.
ApplyVisualsOnCarArgs RequestToFit(CarVisualPartType type, const VisualPartPtr& entry);

/// A list of parts, one in each cell, and the buttons that buy the highlighted one.
class CarVisualPartHandler : public RecyclingListHelper {
public:
    Ref<SceneObject> keyPurchaseButton, coinPurchaseButton;
    Ref<Kit::PriceTag> keyPrice, coinPrice;

    CarVisualPartType PartType() const { return m_CarVisualPartType; }
    /// The highlighted entry; may be null.
    const VisualPartPtr& SelectedVisualPartConfig() const { return m_SelectedVisualPartConfig; }

    void InitializeItems(CarVisualPartType type, std::vector<VisualPartPtr> parts, VisualPartPtr highlighted);
    /// Empties the list, and forgets the highlighted entry.
    void Clear();
    void ProvideData(SceneObject& cell, int index) override;
    /// Shows the entry on the car. One that the player owns also becomes the car's choice.
    void TryOn(VisualPartPtr entry);
    void OnHighLightPartItem(VisualPartPtr entry);
    /// The highlighted entry has been bought.
    void UnlockItem();

protected:
    void Init() override;
    virtual int EntriesPerCell() const { return 1; }
    const std::vector<VisualPartPtr>& Entries() const { return m_VisualUpgradeParts; }

private:
    void SetDefaultPurchaseButton();
    void ShowPurchaseButtons();

    CarVisualPartType m_CarVisualPartType = CarVisualPartType::Hood;
    std::vector<VisualPartPtr> m_VisualUpgradeParts;
    VisualPartPtr m_SelectedVisualPartConfig;
};

/// The same with a row of rims in each cell.
class CarsRimsPartHandler final : public CarVisualPartHandler {
public:
    static constexpr int RimsPerRow = 3;

    void ProvideData(SceneObject& cell, int index) override;

private:
    int EntriesPerCell() const override { return RimsPerRow; }
};

}  // namespace NORV::Velkor
