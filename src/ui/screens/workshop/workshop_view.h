#pragma once

#include "car/garage/data/car_configuration.h"
#include "car/garage/data/car_data_assets.h"
#include "ui/framework/views/view_registry.h"

namespace NORV::Velkor {

/// A screen that works on the selected car. It lowers the input blocker, which its opener raised, once it has come in.
class WorkshopView : public VelkorBaseView {
protected:
    void OnViewShowOver() final;
    CarConfiguration& Car() const { return *m_SelectedCarConfigData->Value(); }
    /// Hides this screen and shows the car's hub.
    void ReturnToUpgradeView();
    /// Turns the garage's camera to the view or the kind of part of that class.
    static void RequestCamera(TypeId type);

private:
    Asset<CarConfigurationData> m_SelectedCarConfigData;
};

}  // namespace NORV::Velkor
