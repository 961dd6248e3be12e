/*
 * Ties each shell view's builder to the layer it is shown on, so that other code can show or hide
 * the view through that layer's manager. The login and game info screens go to Main, the rest to
 * Global.
 */
#include "ui/shell/shell_views.h"

#include "ui/shell/choose_name_view.h"
#include "ui/shell/email_login_view.h"
#include "ui/shell/info_views.h"
#include "ui/shell/message_views.h"
#include "ui/shell/startup_views.h"

namespace NORV::Velkor {

void RegisterShellViews() {
    using enum ViewLayer;
    RegisterView({Global}, BuildSceneLoaderView);
    RegisterView({Global}, BuildMessageView);
    RegisterView({Global}, BuildToastMessageView);
    RegisterView({Global}, BuildProcessingView);
    RegisterView({Global}, BuildEmailLoginView);
    RegisterView({Global}, BuildServerMaintenanceView);
    RegisterView({Global}, BuildUpdateRequireView);
    // Given no motion of its own, unlike the other views here, which take the default.
    RegisterView({Global}, BuildGameAnalyticsView, ViewMotion::None);
    RegisterView({Global}, BuildWhatsNewView);
    RegisterView({Global}, BuildChooseNameView);
    RegisterView({Main}, BuildLoginView);
    RegisterView({Main}, BuildGameInfoView);
}

}  // namespace NORV::Velkor
