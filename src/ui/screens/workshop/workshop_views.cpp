/*
 * Registers the workshop's screens, each with its build function and the layer that it belongs to.
 * The screens go into Main, while the drift tuning dialog and the engine popup go into Global,
 * which is why the tuning screen opens the dialog through GlobalUI.
 */
#include "ui/screens/workshop/workshop_views.h"

#include "ui/screens/workshop/engine/engine_popups.h"
#include "ui/screens/workshop/engine/engine_upgrade_view.h"
#include "ui/screens/workshop/paint/car_paint_view.h"
#include "ui/screens/workshop/parts/car_visual_customization_view.h"
#include "ui/screens/workshop/parts/part_list_views.h"
#include "ui/screens/workshop/tuning/car_tuning_view.h"
#include "ui/screens/workshop/tuning/drift_tuning_view.h"

namespace NORV::Velkor {

void RegisterWorkshopViews() {
    using enum ViewLayer;
    RegisterView({Main}, BuildCarPaintView);
    RegisterView({Main}, BuildCarVisualCustomizationView);
    RegisterView({Main}, BuildCarVisualPartView);
    RegisterView({Main}, BuildCarsRimsView);
    RegisterView({Main}, BuildCarTuningView);
    RegisterView({Global}, BuildDriftTuningView);
    RegisterView({Main}, BuildEngineUpgradeView);
    RegisterView({Global}, BuildEngineUpgradePopup);
}

}  // namespace NORV::Velkor
