#pragma once

#include "core/startup/remote_redirect_action_manager.h"

namespace NORV::Velkor {

/// A link's store action: "ShopRemoteRedirectAction/2" opens the store on its third tab.
class ShopRemoteRedirectAction final : public IRemoteRedirectionAction {
public:
    /// The store opens on its first tab when the tab is missing or is no whole number.
    void ProcessAction(std::span<const std::string> redirectActions) override;
};

}  // namespace NORV::Velkor
