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

/// Keeps the segments of the most recent link.
class RemoteRedirectActionManager : public Manager {
public:
    void ProcessDeepLink(const std::string& link);
    const std::vector<std::string>& RemoteActions() const { return m_RemoteActions; }

protected:
    void OnCreate() override;

private:
    std::vector<std::string> m_RemoteActions;
};

/// Runs the link's action once, on arriving in the garage, in place of the home view.
class VelkorRemoteRedirectActionManager : public RemoteRedirectActionManager {
public:
    /// By the link's first segment; whoever adds the manager fills it.
    OrderedMap<std::string, std::shared_ptr<IRemoteRedirectionAction>> actions;

protected:
    void OnCreate() override;

private:
    void OnGameStateChangedEvent(GameState state);
    Routine ExecuteLinkAction(std::vector<std::string> segments);

    bool m_ReadyToProcess = false;
};

}  // namespace NORV::Velkor
