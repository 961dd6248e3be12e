/*
 * Enters the decal editor's builder in the view registry, on the main layer.
 */
#include "ui/screens/decals/decal_views.h"

#include "ui/framework/views/view_registry.h"
#include "ui/screens/decals/car_decal_view.h"

namespace NORV::Velkor {

void RegisterDecalViews() {
    RegisterView({ViewLayer::Main}, BuildCarDecalView);
}

}  // namespace NORV::Velkor
