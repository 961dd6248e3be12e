#pragma once

#include "car/garage/data/license_plates.h"
#include "ui/framework/kit/kit.h"
#include "ui/framework/views/velkor_base_view.h"

namespace NORV::Velkor {

class LicensePlateHandler;

/// The player tries plates on the selected car. A plate that is bought goes on at once, and one that they have
/// already goes on when they leave by the back button; any other preview ends with the screen.
class LicensePlateView final : public VelkorBaseView {
public:
    Ref<LicensePlateHandler> licensePlateHandler;

    void OnBack();
    void OnKeyPurchase() { Purchase(CurrencyType::Key); }
    void OnCoinPurchase() { Purchase(CurrencyType::Coin); }
    /// Shows the selected plate on the car.
    void GenerateLicensePlate();

protected:
    void OnViewShowing() override;
    void OnViewShown() override;
    void OnViewHiding() override;
    void OnViewShowOver() override;

private:
    void PlatesResponse(bool isSuccess);
    void Purchase(CurrencyType currency);
    /// Buys, fits or removes the selected plate.
    void SendSelection(Action<bool> onAnswer);
    void ResponseAction(bool isSuccess);
    bool HasSelectionChanged() const;
    void Leave();
    void ReleaseInputBlocker();

    Asset<LicensePlateContainer> m_LicensePlateContainer;
    CurrencyType m_CurrencyType = CurrencyType::Key;
    /// Its opener has blocked the input until the screen has come in.
    bool m_IsInputBlocked = false;
};

void BuildLicensePlateView(LicensePlateView& view, Kit::Screen screen);

}  // namespace NORV::Velkor
