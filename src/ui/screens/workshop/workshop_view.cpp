#include "ui/screens/workshop/workshop_view.h"

#include "ui/screens/garage/garage_views.h"
#include "ui/shell/global_ui_manager.h"
#include "ui/shell/shell_views.h"

namespace NORV::Velkor {

void WorkshopView::OnViewShowOver() {
    Asset(Events::ToggleUIInputBlocker)->Raise(false);
}

void WorkshopView::ReturnToUpgradeView() {
    // A toast about this screen's work goes with it, rather than over the screens that follow.
    GlobalUI()->HideView<ToastMessageView>();
    Hide(false, false);
    ContextUIManager()->ShowView<CarUpgradeView>();
}

void WorkshopView::RequestCamera(TypeId type) {
    Asset<SetViewVirtualCameraEvent>()->Raise({type});
}

}  // namespace NORV::Velkor
