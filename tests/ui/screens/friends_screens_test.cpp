#include "core/data/variables.h"
#include "platform/canvas/input_field.h"
#include "social/data/in_app_chat_service.h"
#include "support/game_fixture.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/friends/friend_player_profile.h"
#include "ui/screens/friends/friends_view.h"
#include "ui/shell/main_ui_manager.h"

namespace NORV::Velkor {
namespace {

class FriendsScreenTest : public Testing::GameTest {
protected:
    void SetUp() override {
        Play(
            "include steps/sign_in.scenario\nwait view HomeView\nwait gone SceneLoaderView\ntap Friends\n"
            "wait view FriendsView\nwait probe chat.connected");
        card = MainUI()->GetView<FriendsView>()->friendsContentHandler->playerProfile.Get();
    }

    FriendPlayerProfile* card = nullptr;
};

TEST_F(FriendsScreenTest, APrivateLineShowsItsAgeInWholeSecondsThenMinutes) {
    const FillFriendsChatItem& line = *card->chatView->friendChatItem->GetComponent<FriendChatItem>()->senderChatItem;
    const DateTime now = Asset<DateTimeVariable>()->Value();
    const std::pair<double, const char*> cases[] = {{20, "20 s ago"}, {60, "60 s ago"}, {100, "2 min ago"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(line.GetMessageDuration(now.AddSeconds(-seconds)), text);
}

TEST_F(FriendsScreenTest, ALineThatCannotGoStaysInTheField) {
    FriendProfile friendProfile{.friendBackendId = "SOMEONE", .friendName = "Sara", .friendType = FriendType::Friend};
    card->InitializeItem(friendProfile, {0, 500}, 100);
    card->OnFriendsMessage();
    FriendChatTabView& chat = *card->chatView;
    chat.inputField->SetText(std::string(2000, 'x'));
    chat.OnSendChatMessage();
    EXPECT_EQ(chat.inputField->GetText().size(), 2000u);
    Play("wait text \"Something went wrong\"");

    Asset<InAppChatServiceData>()->Service().Disconnect();
    chat.inputField->SetText("hi");
    chat.OnSendChatMessage();
    EXPECT_EQ(chat.inputField->GetText(), "hi");
}

}  // namespace
}  // namespace NORV::Velkor
