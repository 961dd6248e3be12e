/*
 * Declares a data view that keeps its widgets in public references and its selection in private
 * fields. BuildCarSelectionView takes the view together with a screen, while the overrides are the
 * points at which the base view reports its creation, showing and hiding. The selection is kept
 * both as an id and as a configuration, next to the id of the last car that could be driven.
 */
#pragma once

#include "core/data/sound_assets.h"
#include "platform/tween/tween.h"
#include "ui/data/interface_sounds.h"
#include "ui/framework/kit/kit.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/screens/garage/garage_views.h"

namespace NORV {
// Forward declarations are enough here, because the members hold these types through pointers and
// references; code that calls into them needs the full headers.
class ScriptableTimer;
class UITweenPreset;
}  // namespace NORV

namespace NORV::Velkor {

class CarDetailsHandler;
class CarInformationItemRect;
class CarSelectionHandler;
class CarSelectionPurchaseButton;

/// The player browses every car, sees the highlighted one in the showroom, and buys it.
class CarSelectionView final : public VelkorDataView<CarSelectionViewData> {
public:
    Ref<CarSelectionPurchaseButton> buyWithKeysButton, buyWithCoinsButton;
    Ref<SceneObject> lockCar, invalidCarCareerRect, unlockTimerObject, expireTimerObject;
    Ref<Text> lockCarText, invalidCarCareerText, unlockTimerText, expireTimerText;
    Ref<SceneObject> carRentBtn;
    Ref<UITweenPreset> customizationButton;
    Ref<CarInformationItemRect> carInformationItemRect;
    Ref<CarDetailsHandler> carDetailsHandler;
    Ref<CarSelectionHandler> carSelectionHandler;

    void OnSetCarDetails(const std::string& carId);
    void OnBack();
    void OnCarRent();
    void OnUpgradeCar();

    // Returns a reference to the member, so a caller that needs the id after the selection has
    // moved on must copy it.
    const std::string& SelectedCarId() const { return m_SelectedCarId; }

protected:
    void OnViewShown() override;
    void OnDataShown(const CarSelectionViewData& data) override;
    void OnViewHiding() override;
    void OnViewCreate() override;

private:
    void OnDisable() override;
    void Open(const std::string& carId);
    void OnCarStepped(const std::string& carId);
    void OnCarHighlight(Ref<CarConfiguration> car);
    /// Shows the purchase controls, and says whether the car needs none of them to be driven.
    bool CheckForCarUnlockState(const CarConfiguration& car);
    void CheckForRentalCar(const CarConfiguration& car);
    void ShowLock(const std::string& reason);
    void OfferPurchase(CurrencyType currency);
    void CheckCarCareer(const CarConfiguration& car);
    void SetCarData();
    void SetDefault();
    void SetCarRentBtn();
    void OnSelectCar();
    void CheckAndResetSelectedCar();
    void OnPurchaseCarResponse(const CarPurchaseResponse& purchase);
    void OnRedirectToShopEvent();

    void TrackUnlockTimer(ScriptableTimer* timer);
    Routine StartUnlockTimer();
    // The id comes by value, so the handler has its own copy whatever becomes of the caller's
    // string.
    void CarUnlockComplete(std::string timerId, ScriptableTimer& timer);

    Asset<CarContainer> m_CarContainer;
    SoundEvent m_LowpassUiSFXSnapshot{InterfaceSounds::LowPassSnapshot};
    std::string m_SelectedCarId;
    Ref<CarConfiguration> m_SelectedCarConfiguration;
    /// The car that the garage returns to: the last one highlighted that the player can drive.
    std::string m_LastSelectedPurchasedCarId;
    // A plain pointer, null until a timer is set, which does not keep that timer alive by itself.
    ScriptableTimer* m_CurrentUnlockTime = nullptr;
    RoutineHandle m_Countdown;
    // One handle for each purchase button, so either animation can be stopped without the other.
    Tween m_KeyButtonTween, m_CoinButtonTween;
};

void BuildCarSelectionView(CarSelectionView& view, Kit::Screen screen);

}  // namespace NORV::Velkor
