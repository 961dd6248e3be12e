#pragma once

// The full chat screen: the public channel's tab, the party's tab while the party has company, and the card of a
// message's sender.

#include "ui/framework/views/velkor_base_view.h"

namespace NORV::Velkor {

class GlobalChatHandler;
class GlobalChatPlayerProfile;
class TabGroupHandler;

class ChatView final : public VelkorBaseView {
public:
    static constexpr int GlobalTab = 0;
    static constexpr int PartyTab = 1;

    /// How many of the channel's last messages a join brings.
    uint16_t retrieveGlobalChat = 30;
    Ref<SceneObject> partyTabObject;
    Ref<TabGroupHandler> tabGroupHandler;
    Ref<GlobalChatHandler> globalChatHandler;
    Ref<GlobalChatPlayerProfile> playerProfile;

    void OnBack();
    void HideGlobalChat();

protected:
    void OnViewShown() override;
    void OnViewHidden() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnChannelJoin(const std::string& channelName);
    /// Whatever the reason, the screen cannot go on.
    void OnDisconnectedToChat(const std::string& reason) { HideGlobalChat(); }
    void OnPartyUpdate();
    void OnPartyLeft(const std::string& partyId);
};

}  // namespace NORV::Velkor
