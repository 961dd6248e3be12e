#include "ui/screens/store/shop_remote_redirect_action.h"

#include "platform/base/text.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/store/store_views.h"

namespace NORV::Velkor {

void ShopRemoteRedirectAction::ProcessAction(std::span<const std::string> redirectActions) {
    const Ref<UIManager> garage = ViewManagerOf(ViewLayer::Main);
    if (!garage) return Log::Warning("[DeepLink] The store cannot open outside the garage.");

    const std::optional<int> tab = redirectActions.size() > 1 ? ParseInt(redirectActions[1]) : std::nullopt;
    if (!tab) {
        if (redirectActions.size() > 1 && !redirectActions[1].empty())
            Log::Warning("[DeepLink] The store has no tab \"{}\".", redirectActions[1]);
        return garage->ShowView<ShopView>();
    }
    garage->ShowView<ShopView>(ShopViewData{.tabIndex = *tab});
}

}  // namespace NORV::Velkor
