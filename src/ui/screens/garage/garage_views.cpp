/*
 * Registers the garage's six screens on the main layer, pairing them with the functions that build
 * them, so that a caller of RegisterGarageViews needs none of the screens' own headers.
 */
#include "ui/screens/garage/garage_views.h"

#include "ui/framework/views/view_registry.h"
#include "ui/screens/garage/car_rent_view.h"
#include "ui/screens/garage/car_selection_view.h"
#include "ui/screens/garage/car_showcase_view.h"
#include "ui/screens/garage/car_upgrade_view.h"
#include "ui/screens/garage/choose_car_view.h"
#include "ui/screens/garage/license_plate_view.h"

namespace NORV::Velkor {

void RegisterGarageViews() {
    using enum ViewLayer;
    RegisterView({Main}, BuildCarSelectionView);
    RegisterView({Main}, BuildCarShowcaseView);
    RegisterView({Main}, BuildCarUpgradeView);
    RegisterView({Main}, BuildCarRentView);
    RegisterView({Main}, BuildChooseCarView);
    RegisterView({Main}, BuildLicensePlateView);
}

}  // namespace NORV::Velkor
