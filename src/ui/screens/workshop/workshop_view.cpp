#include "ui/screens/workshop/workshop_view.h"

#include "ui/screens/garage/garage_views.h"

namespace NORV::Velkor {

void WorkshopView::OnViewShowOver() {
    Asset(Events::ToggleUIInputBlocker)->Raise(false);
}

void WorkshopView::ReturnToUpgradeView() {
    Hide(false, false);
    ContextUIManager()->ShowView<CarUpgradeView>();
}

void WorkshopView::RequestCamera(TypeId type) {
    Asset<SetViewVirtualCameraEvent>()->Raise({type});
}

}  // namespace NORV::Velkor
