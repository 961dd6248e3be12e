#include "ui/screens/store/shop_remote_redirect_action.h"

#include "platform/base/text.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/store/shop_view.h"

namespace NORV::Velkor {
void ShopRemoteRedirectAction::ProcessAction(std::span<const std::string> redirectActions) {
    const Ref<UIManager> garage = ViewManagerOf(ViewLayer::Main);
    if (!garage) return Log::Warning("[DeepLink] The store cannot open outside the garage.");

    const std::optional<int> tab = redirectActions.size() > 1 ? ParseInt(redirectActions[1]) : std::nullopt;
    // A link comes from outside, so a tab that the store does not have, or not now, opens it as if none were named.
    if (!tab || !ShopView::HasTab(*tab)) {
        if (redirectActions.size() > 1 && !redirectActions[1].empty())
            Log::Warning("[DeepLink] The store has no tab \"{}\".", redirectActions[1]);
        return garage->ShowView<ShopView>();
    }
    garage->ShowView<ShopView>(ShopViewData{.tabIndex = *tab});
}

}  // namespace NORV::Velkor
