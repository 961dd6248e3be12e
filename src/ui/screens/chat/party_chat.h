#pragma once

// The party's tab of the chat screen.

#include <map>

#include "platform/localization/localization.h"
#include "platform/scene/routine.h"
#include "social/data/party_service.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/framework/widgets/recycling_list_helper.h"

namespace NORV {
class InputField;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class LevelProfileModel;

/// Sends what the player types to the party, cleaned and with listed words masked.
class PartyChatTabView final : public VelkorBaseView {
public:
    Ref<InputField> messageText;

    void OnSendChatMessage();

protected:
    void OnStart() override;

private:
    std::string m_LastMessage;
};

/// One side of a party line: the player's own, or another member's.
class FillPartyChatItem final : public Component {
public:
    Ref<Text> playerName, playerMessage, messageTime;
    Ref<LevelProfileModel> baseProfileModel;
    LocalizedString minAgoMessage{"Minutes Ago", StringTable::Dynamic};
    LocalizedString secAgoMessage{"Seconds Ago", StringTable::Dynamic};

    void InitializeItem(const std::shared_ptr<const PartyTextMessage>& message);
    std::string GetMessageDuration(DateTime sentAt);

protected:
    void OnDisable() override { m_MessageTimer.Stop(); }

private:
    Routine ShowMessageTimer();

    std::shared_ptr<const PartyTextMessage> m_PartyTextMessage;
    RoutineHandle m_MessageTimer;
    bool m_HasMessageCrossedMinute = false;
};

class PartyChatItem final : public Component {
public:
    Ref<FillPartyChatItem> senderChatItem, receiverChatItem;

    void InitializingItem(const std::shared_ptr<const PartyTextMessage>& message);
};

/// The party's text lines, oldest first, from the party service's own list.
class PartyChatHandler final : public RecyclingListHelper {
public:
    Ref<SceneObject> scrollBack;

    void ProvideData(SceneObject& cell, int index) override;
    void OnBottom();
    void OnPartyChatMessage(const PartyChatMessagePtr& message);
    size_t MessageCount() const { return m_ChatMessages.size(); }

protected:
    void Init() override {}
    void OnEnable() override;
    void OnDisable() override;

private:
    void ScrollToNewest();

    std::vector<std::shared_ptr<const PartyTextMessage>> m_ChatMessages;
    std::map<const SceneObject*, Ref<PartyChatItem>> m_CachedItems;
};

}  // namespace NORV::Velkor
