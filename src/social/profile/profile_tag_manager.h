#pragma once

#include <deque>

#include "backend/data/cloud_function.h"
#include "core/base/manager.h"
#include "social/data/profile_events.h"

namespace NORV::Velkor {

class PlayerConfigScriptableData;

/// The one door for changes to the player's public tag. Each change rewrites the whole tag on the server, so they are
/// sent one after another.
class ProfileTagManager : public VelkorManager {
public:
    /// What the player has just asked for goes instantly; what the game changes by itself waits for company first.
    void RequestToUpdatePlayerTagData(CloudFunctionRequest request, bool executeInstantly);

    float waitForRequestInSeconds = 5;

protected:
    void AddListeners() override;
    void Initialize() override;

private:
    /// Busy, waiting or sending, for as long as it holds a request.
    using RequestQueue = std::deque<CloudFunctionRequest>;

    Routine WaitForOtherRequests();
    void ExecuteRequest(RequestQueue& queue);
    void OnRequestAnswered(RequestQueue& queue);
    bool AreBothQueuesBusy() const { return !m_Requests.empty() && !m_RequestsExecuteInstantly.empty(); }

    void UpdateChatBubbleData(const std::string& chatBubble);
    void UpdateProfileAvatarData(int profileAvatarId);
    void OnUpdateTagDataFailure(const BackendError& error);
    Routine FixPlayerTagData(std::vector<std::string> tags);

    Asset<PlayerConfigScriptableData> m_Player;
    Asset<StringScriptableEvent> m_UpdateChatBubble{Events::UpdateChatBubble};
    Asset<IntScriptableEvent> m_UpdateAvatarId{Events::UpdateProfileAvatarId};
    Asset<BoolScriptableEvent> m_AvatarIdResponse{Events::AvatarIdUpdateResponse};

    RequestQueue m_Requests;
    RequestQueue m_RequestsExecuteInstantly;
    /// Changes that wait for a queue to drain.
    std::optional<std::string> m_ChatBubbleIdForServerScript;
    std::optional<int> m_ProfileAvatarIdForServerScript;
};

}  // namespace NORV::Velkor
