#pragma once

#include "core/startup/remote_redirect_action_manager.h"

namespace NORV::Velkor {

/// A link's store action: "ShopRemoteRedirectAction/2" opens the store on its third tab.
class ShopRemoteRedirectAction final : public IRemoteRedirectionAction {
public:
    /// The store opens on its first tab when the link names no tab that it has.
    void ProcessAction(std::span<const std::string> redirectActions) override;
};

}  // namespace NORV::Velkor
