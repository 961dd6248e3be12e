/*
 * Fills one cell of the car list and keeps its texts, badges, picture and highlight up to date.
 * SetItem writes the texts and rarity, shows a spinner, then asks for two pictures that arrive
 * later: the catalogue thumbnail and, for a repainted car, one in its own paint.
 * ToggleItemSelection follows, and it refreshes the ownership badges as well as the highlight, so
 * a change of selection also brings lock, rental and discount up to date. Cells are reused for
 * other cars, so a new fill first lets go of the last one's picture requests.
 */
#include "ui/screens/garage/car_selection_item.h"

#include "car/garage/data/car_data_assets.h"
#include "car/garage/data/car_rental.h"
#include "car/garage/data/car_saved_data.h"
#include "car/garage/presentation/painted_car_picture.h"
#include "economy/data/inventory_information.h"
#include "platform/audio/audio.h"
#include "platform/base/text_format.h"
#include "platform/canvas/canvas_tweens.h"
#include "platform/render/texture.h"
#include "ui/data/interface_sounds.h"
#include "ui/screens/garage/car_selection_purchase_button.h"
#include "ui/screens/garage/car_selection_view.h"

namespace NORV::Velkor {
namespace {

// The state a cell animates towards. The one easing is shared by the fade and both scales.
struct CellLook {
    float highlightAlpha, previewScale, cellScale;
    Ease ease;
};

// At 1.02 a cell 300 wide is drawn 306 wide, which is why the list's mask is let out a little.
constexpr CellLook SelectedLook{1, 1, 1.02f, Ease::OutSine};
constexpr CellLook RestingLook{0, 0.9f, 1, Ease::InSine};
constexpr float HighlightSeconds = 0.1f, PreviewSeconds = 0.35f, CellSeconds = 0.2f;
constexpr float RarityGlowAlpha = 0.42f;

bool Lists(const std::vector<std::string>& names, const std::string& name) {
    return std::ranges::find(names, name) != names.end();
}

}  // namespace

bool IsNewCar(const CarConfiguration& car) {
    return Lists(Asset<NewCarConfigData>()->Value().newCarNames, car.realFullName);
}

bool IsTrendingCar(const CarConfiguration& car) {
    return Lists(Asset<NewCarConfigData>()->Value().trendingCarNames, car.realFullName);
}

// The discount is tested for being there, not for its size, so a car with a discount of 0 percent
// still counts. Either way in is closed once the car is bought or listed as tried for purchase.
bool IsOnRentalOffer(const CarConfiguration& car) {
    const Asset<CarRentalConfigData> rentals;
    return (rentals->GetCurrentRentCar() == car.carId || PostRentalDiscount(car)) &&
           !rentals->CheckIfCarIsAlreadyPurchased(car.carId) &&
           !Lists(rentals->Value().carsTriedToPurchaseInRental, car.carId);
}

// The car must not be null. It is stored before anything else is filled, because the methods
// called below read it from the member.
void CarSelectionItem::SetItem(Ref<CarConfiguration> car, Ref<CarSelectionView> view) {
    ReleaseInventoryImage();
    m_CarConfiguration = car;
    m_CarSelectionView = view;
    Object().SetName(car->friendlyId);
    SetCarDetails();

    // Cleared before the requests go out, or the flag left by the last car would keep this car's
    // thumbnail from being shown.
    m_IsPaintedShown = false;
    ShowCarPreview(nullptr);
    m_InventoryInformation = Asset<GameInventoryData>()->GetInventoryInformation(car->carId, ImageType::Thumbnail);
    if (m_InventoryInformation) {
        m_InventoryInformation->GetInventoryImage({this, [this](SpritePtr sprite) {
                                                       if (!m_IsPaintedShown) ShowCarPreview(std::move(sprite));
                                                   }});
        m_InventoryInformation->GetInventory({this, &CarSelectionItem::ShowPaintedPreview});
    }

    // A recycled cell must not be seen to fade from the look of its last car.
    ToggleItemSelection(view->SelectedCarId());
    for (const Tween& tween : {m_ScaleTween, m_SelectionFadeTween, m_CarScaleTween}) tween.Complete();
}

// Keeps the catalogue's picture unless the save holds body paint for this character id and the
// entry has both a bare picture and paint layers.
void CarSelectionItem::ShowPaintedPreview(const Inventory& entry) {
    const CarSavedData* saved = Asset<BackendCharacterData>()->Value().Find(m_CarConfiguration->characterId);
    if (!saved || !saved->bodyPaint) return;
    // A picture type that the entry lacks gives an empty address, which ends the method below.
    const auto url = [&entry](std::string_view type) {
        const auto image = std::ranges::find(entry.images, type, &CatalogImage::Type);
        return image == entry.images.end() ? std::string() : image->Url;
    };
    const std::string bare = url(CarPictureTypes::Bare), layers = url(CarPictureTypes::PaintLayers);
    if (bare.empty() || layers.empty()) return;
    // Copied, because CarId() answers with the car held when the picture arrives, and the callback
    // has to compare that with the car held when the fetch began.
    const std::string carId = m_CarConfiguration->carId;
    m_PaintedPicture.Stop();
    m_PaintedPicture = StartTask(this, FetchPaintedCarPicture(bare, layers, m_CarConfiguration->bodyPaint,
                                                              {this, [this, carId](SpritePtr sprite) {
                                                                   // A recycled cell may show another car by now.
                                                                   if (!sprite || CarId() != carId) return;
                                                                   m_IsPaintedShown = true;
                                                                   ShowCarPreview(std::move(sprite));
                                                               }}));
}

// Picture and spinner exclude each other: a null sprite empties the picture and sets the spinner
// going.
void CarSelectionItem::ShowCarPreview(SpritePtr sprite) {
    previewImage->SetSprite(sprite);
    gearProcessing->SetActive(!sprite);
}

void CarSelectionItem::SetCarDetails() {
    const CarConfiguration& car = *m_CarConfiguration;
    nameText->SetText(car.ShownCarName());
    titleText->SetText(car.ShownManufacturer());
    ratingText->SetText(FormatText("{0}", car.performanceRanking));
    ratingText->Object().SetActive(car.performanceRanking > 0);
    trendCarImage->SetActive(IsTrendingCar(car));
    SetRarityDetails();
}

// Without a rarity the glow is switched off and the icon emptied, so a reused cell keeps nothing
// of its last car. With one, the glow runs from 0.42 opacity down to none.
void CarSelectionItem::SetRarityDetails() {
    const ItemRarity rarity = m_CarConfiguration->rarity;
    const Rarity* look = rarity == ItemRarity::None ? nullptr : Asset<RarityData>()->GetRarity(rarity);
    rarityBackground->Object().SetActive(look != nullptr);
    rarityImage->SetSprite(look ? Catalogue::Load<Sprite>(look->icon) : nullptr);
    if (!look) return;
    rarityBackground->SetGradient(
        LinearGradient::Down(look->color.Evaluate(0).WithAlpha(RarityGlowAlpha), look->color.Evaluate(1).WithAlpha(0)));
}

void CarSelectionItem::SetOwnershipDetails() {
    const CarConfiguration& car = *m_CarConfiguration;
    lockImage->SetActive(!car.isCarPurchased);
    newCarImage->SetActive(!car.isCarPurchased && IsNewCar(car));
    rentIcon->SetActive(IsOnRentalOffer(car));
    SetDiscountDetails();
}

// Only the key price is held against the base price. The larger discount wins and they are not
// added: 75 keys on a base of 100 gives 25, and a rental discount of 30 makes the badge say 30%.
void CarSelectionItem::SetDiscountDetails() {
    const CarConfiguration& car = *m_CarConfiguration;
    const std::optional<int> keyPrice = PriceIn(car.purchasePrices, CurrencyType::Key);
    int percentage = keyPrice && !car.isCarPurchased ? DiscountPercentage(*keyPrice, car.basePrice) : 0;
    // The offer that follows a rental is withdrawn a moment after the car has been bought.
    if (IsOnRentalOffer(car)) percentage = std::max(percentage, PostRentalDiscount(car).value_or(0));
    discountText->SetText(FormatText("{0}%", percentage));
    discountText->Object().SetActive(percentage > 0);
}

// Running tweens are killed first, so that an old one does not pull the same property towards the
// other look.
void CarSelectionItem::ToggleItemSelection(const std::string& selectedCarId) {
    ResetTween();
    const CellLook& look = selectedCarId == CarId() ? SelectedLook : RestingLook;
    m_SelectionFadeTween = Tweens::Fade(selectedItemRect, look.highlightAlpha, HighlightSeconds).SetEase(look.ease);
    m_CarScaleTween = Tweens::Scale(previewImage->ObjectRef(), look.previewScale, PreviewSeconds).SetEase(look.ease);
    m_ScaleTween = Tweens::Scale(ObjectRef(), look.cellScale, CellSeconds).SetEase(look.ease);
    SetOwnershipDetails();
}

void CarSelectionItem::ResetTween() {
    for (const Tween& tween : {m_ScaleTween, m_SelectionFadeTween, m_CarScaleTween}) tween.Kill();
}

// The cell does not highlight itself. The view decides, and passes the new id back to the cells
// through the list handler.
void CarSelectionItem::OnSelectCar() {
    m_CarSelectionView->OnSetCarDetails(CarId());
    Audio::PlayOneShot(InterfaceSounds::Select);
}

// Ownership is read again from the configuration, so that has to be marked as purchased before
// this is called.
void CarSelectionItem::OnPurchaseCar(const std::string& purchasedCarId) {
    if (purchasedCarId == CarId()) SetOwnershipDetails();
}

}  // namespace NORV::Velkor
