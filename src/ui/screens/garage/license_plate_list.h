#pragma once

// The list on the licence plate screen.

#include "car/garage/data/license_plates.h"
#include "ui/framework/kit/kit.h"
#include "ui/framework/widgets/recycling_list_helper.h"

namespace NORV::Velkor {

class LicensePlateHandler;
class LicensePlateView;
class RemotePicture;

/// Owned or free. So is the entry that takes the plate off, which has no item id.
bool IsPlateAvailable(const CarPlateConfig& plate);

class LicensePlateItem final : public Component {
public:
    Ref<Image> itemBgImage, plateImage;
    Ref<RemotePicture> remotePicture;
    Ref<Icon> lockIconImage;
    Ref<SceneObject> selectedBorder, gearProcessing;
    /// What stands in for a plate without a picture, and for no plate at all.
    Ref<SceneObject> defaultImage, removeImage;
    Color selectedColor, availableColor, lockedColor;
    Color selectedLockIconColor, deselectedLockIconColor;

    void InitializeItems(Ref<LicensePlateHandler> handler, CarPlatePtr plate, const std::string& selectedItemId);
    void OnUiTabToSelectItem();
    /// Also shows whether the plate has been bought meanwhile.
    void OnItemSelected(const std::string& itemId);

private:
    void OnDisable() override;
    void SetImage();

    CarPlatePtr m_CarPlateConfig;
    Ref<LicensePlateHandler> m_LicensePlateHandler;
    bool m_ItemSelected = false;
};

class LicensePlateHandler final : public RecyclingListHelper {
public:
    Ref<SceneObject> keyPurchaseButton, coinPurchaseButton;
    Ref<Text> keyPrice, coinPrice;

    void InitializeItems(std::vector<CarPlatePtr> plates, const std::string& selectedItemId,
                         Ref<LicensePlateView> view);
    /// Empties the list until the next plates come.
    void ShowLoading();
    void ProvideData(SceneObject& cell, int index) override;
    void OnSelectPlateItem(CarPlatePtr plate);
    void UnlockItem() { ShowSelection(); }
    /// Null while nothing is selected.
    const CarPlatePtr& SelectedCarPlateConfig() const { return m_SelectedCarPlateConfig; }

private:
    void Init() override { ShowSelection(); }
    void ShowSelection();
    void ShowPrice(CurrencyType currency, SceneObject& button, Text& price) const;

    std::vector<CarPlatePtr> m_LicensePlates;
    CarPlatePtr m_SelectedCarPlateConfig;
    Ref<LicensePlateView> m_LicensePlateView;
};

}  // namespace NORV::Velkor
