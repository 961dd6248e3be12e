#include "ui/screens/garage/garage_views.h"

#include "ui/framework/views/view_registry.h"
#include "ui/screens/garage/car_upgrade_view.h"

namespace NORV::Velkor {

void RegisterGarageViews() {
    using enum ViewLayer;
    RegisterView({Main}, BuildCarUpgradeView);
}

}  // namespace NORV::Velkor
