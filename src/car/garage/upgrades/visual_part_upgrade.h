#pragma once

#include "car/garage/data/car_events.h"
#include "car/garage/upgrades/upgrade_controllers.h"

namespace NORV::Velkor {

/// Tells each piece of the car which part it shows: the fitted one, the stock one, or none. It also shows the model of
/// the engine's level, and applies and saves the changes that the screens make.
class VisualPartUpgrade : public IVisualUpgrade {
protected:
    void OnInitialize() override;
    void OnDispose() override;

private:
    const std::vector<Ref<CarLodComponent>>& Pieces(CarVisualPartType type) const;
    /// The places that a fitted part or the visible engine keeps empty.
    std::vector<CarVisualPartType> GetUnsupportedParts() const;
    const LodAssetSet& DefaultSet(CarVisualPartType type) const;
    /// The part of that id; the stock part for an id that the car does not know.
    LodAssetSet PartSet(CarVisualPartType type, const std::string& itemId) const;
    LodAssetSet FittedSet(CarVisualPartType type) const;
    /// What the place shows when the car is dressed from scratch.
    LodAssetSet StartingSet(CarVisualPartType type, const std::vector<CarVisualPartType>& unsupported) const;
    void Show(CarVisualPartType type, const LodAssetSet& set);
    void ShowBlockingInput(CarVisualPartType type, const LodAssetSet& set);
    void Unblock();

    void LoadVisualUpgradePart(const ApplyVisualsOnCarArgs& change);
    void SaveIfChanged(CarVisualPartType type);
    /// Shows the parts that the server holds where a save of `refused` changed them.
    void PutBackSavedParts(const FittedParts& refused);
    void OnCarDataUpdated();

    /// Null while it is hidden, or when the car has no model for it.
    VisualPartPtr VisualEngine() const;
    void UpdateEngineAndHood();
    void RecordEngineLevel();
    void OnUpgradeEngine(const EngineUpgradedEventEventArg& upgrade);
    void OnHideVisualEngine(bool isHidden);

    /// The fitted parts as last saved; empty until the first change.
    std::optional<FittedParts> m_LastSelectedVisualPart;
    VisualPartPtr m_ShownEngine;
    int m_BlockingLoads = 0;
};

}  // namespace NORV::Velkor
