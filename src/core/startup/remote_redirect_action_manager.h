#pragma once

/// Deep links. In "velkor://open?ShopRemoteRedirectAction/2" the first segment after the "?" names an action, and the
/// others are its arguments.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/base/manager.h"
#include "core/data/game_state.h"
#include "platform/base/ordered_map.h"

namespace NORV::Velkor {

class IRemoteRedirectionAction {
public:
    virtual ~IRemoteRedirectionAction() = default;
    /// With all the segments, the action's name included.
    virtual void ProcessAction(std::span<const std::string> segments) = 0;
};

/// Keeps the segments of the most recent link, and runs its action once, on arriving in the garage, in place of the
/// home view.
class VelkorRemoteRedirectActionManager : public Manager {
public:
    void ProcessDeepLink(const std::string& link);
    const std::vector<std::string>& RemoteActions() const { return m_RemoteActions; }

    /// By the link's first segment; whoever adds the manager fills it.
    OrderedMap<std::string, std::shared_ptr<IRemoteRedirectionAction>> actions;

protected:
    void OnManagerCreate() override;

private:
    void OnGameStateChangedEvent(GameState state);
    Routine ExecuteLinkAction(std::vector<std::string> segments);

    std::vector<std::string> m_RemoteActions;
    bool m_ReadyToProcess = false;
};

/// The same manager under its shorter name.
using RemoteRedirectActionManager = VelkorRemoteRedirectActionManager;

}  // namespace NORV::Velkor
