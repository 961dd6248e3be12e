/*
 * Turns a deep link into one action in the garage. A link, whether it launched the game or arrived
 * while it was running, is only split and stored; the change to the garage state starts the
 * action, which then waits until the game is initialised.
 */
#include "core/startup/remote_redirect_action_manager.h"

#include "core/data/scene_flow.h"
#include "platform/base/text.h"
#include "platform/phone/device.h"

namespace NORV::Velkor {

void VelkorRemoteRedirectActionManager::ProcessDeepLink(const std::string& link) {
    const auto parts = Split(link, '?');
    // A link without a "?" leaves the segments of an earlier one in place.
    if (parts.size() < 2) return Log::Warning("[DeepLink] The link carries no action.");
    m_RemoteActions = Split(parts[1], '/');
}

void VelkorRemoteRedirectActionManager::OnManagerCreate() {
    Device::LinkActivated().Add(this, &VelkorRemoteRedirectActionManager::ProcessDeepLink);
    if (!Device::Info().launchLink.empty()) ProcessDeepLink(Device::Info().launchLink);
    Asset<GameStateScriptableEvent>()->AddListener(this, &VelkorRemoteRedirectActionManager::OnGameStateChangedEvent);
}

void VelkorRemoteRedirectActionManager::OnGameStateChangedEvent(GameState state) {
    if (state != GameState::Garage || m_ReadyToProcess || RemoteActions().empty()) return;
    // Set before the name is looked up, so an unknown action also uses up the single run.
    m_ReadyToProcess = true;
    if (!actions.contains(RemoteActions()[0])) return Log::Warning("[DeepLink] Unknown action: {}", RemoteActions()[0]);
    // The routine takes its own copy of the segments, so a link that arrives during the wait
    // cannot change the name just checked.
    StartRoutine(ExecuteLinkAction(RemoteActions()));
    Asset(Events::CanShowHomeView)->Raise(false);
}

Routine VelkorRemoteRedirectActionManager::ExecuteLinkAction(std::vector<std::string> segments) {
    // The first garage does not wait for the sign-in, but the action's screen needs the player's data.
    co_await Until(&VelkorManager::IsGameInitialized);
    actions.at(segments[0])->ProcessAction(segments);
}

}  // namespace NORV::Velkor
