#pragma once

#include "car/garage/data/car_configuration.h"
#include "economy/data/game_inventory_data.h"
#include "platform/tween/tween.h"
#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {

class CarSelectionView;

/// Whether the title data lists the car as new, or as trending.
bool IsNewCar(const CarConfiguration& car);
bool IsTrendingCar(const CarConfiguration& car);
/// Whether the car is today's rental or was rented lately, and the player has not gone on to buy it.
bool IsOnRentalOffer(const CarConfiguration& car);

/// One cell of the car list. Its object goes by the car's friendly id.
class CarSelectionItem final : public Component {
public:
    Ref<CanvasGroup> selectedItemRect;
    Ref<Text> nameText, titleText, ratingText, discountText;
    Ref<Image> previewImage, rarityImage, rarityBackground;
    Ref<SceneObject> lockImage, rentIcon, newCarImage, trendCarImage;
    Ref<SceneObject> gearProcessing;

    void SetItem(Ref<CarConfiguration> car, Ref<CarSelectionView> view);
    void ToggleItemSelection(const std::string& selectedCarId);
    void OnSelectCar();
    void OnPurchaseCar(const std::string& purchasedCarId);
    const std::string& CarId() const { return m_CarConfiguration->carId; }

private:
    void OnDisable() override { ReleaseInventoryImage(); }
    void SetCarDetails();
    void SetOwnershipDetails();
    void SetRarityDetails();
    void SetDiscountDetails();
    void ShowCarPreview(SpritePtr sprite);
    /// A repainted car's picture, in its own paint, in place of the catalogue's.
    void ShowPaintedPreview(const Inventory& entry);
    void ReleaseInventoryImage() {
        m_InventoryInformation.reset();
        m_PaintedPicture.Stop();
    }
    void ResetTween();

    Ref<CarSelectionView> m_CarSelectionView;
    Ref<CarConfiguration> m_CarConfiguration;
    Tween m_ScaleTween, m_SelectionFadeTween, m_CarScaleTween;
    InventoryInformationPtr m_InventoryInformation;
    RoutineHandle m_PaintedPicture;
    /// Once the painted picture is shown, the catalogue's, which may come later, does not replace it.
    bool m_IsPaintedShown = false;
};

}  // namespace NORV::Velkor
