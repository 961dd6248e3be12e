#pragma once

// The views of the shell, for those who only show or hide them.

#include "backend/data/account_events.h"
#include "ui/data/message_data.h"

namespace NORV::Velkor {

class ChooseNameView;
class EmailLoginView;
class GameAnalyticsView;
class GameInfoView;
class LoginView;
class MessageView;
class ProcessingView;
class SceneLoaderView;
class ServerMaintenanceView;
class ToastMessageView;
class UpdateRequireView;
class WhatsNewView;

struct EmailLoginViewData : ViewDataContext {
    /// Links the e-mail account to the signed-in player instead of signing in with it.
    bool isLinkDevice = false;
};

struct GameAnalyticsViewData : ViewDataContext {
    bool isFps = false;
};

struct ServerMaintenanceViewData : ViewDataContext {
    std::optional<ShowMaintenanceMessageArgs> showMaintenanceMessageArgs;
};

void RegisterShellViews();

}  // namespace NORV::Velkor
