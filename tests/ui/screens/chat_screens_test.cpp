/*
 * Checks the chat's helpers by direct calls, then the chat screen in a running game. The age of a
 * message, the check of a typed line and the mini chat's line need no scene, so plain values go in
 * and texts or flags are compared. The screen's tests sign in, open the chat from the home
 * screen's ticker and wait for the global channel. They then hand made-up badge records to the
 * profile card's slots, or raise a channel message as if it had arrived, and look at what is
 * shown.
 */
#include "backend/data/remote_settings.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "social/data/chat_events.h"
#include "social/data/profile_badge_data.h"
#include "support/game_fixture.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/chat/chat_player_card.h"
#include "ui/screens/chat/chat_view.h"
#include "ui/screens/chat/global_chat.h"
#include "ui/screens/chat/message_age.h"
#include "ui/screens/home/mini_chat_view.h"
#include "ui/screens/profile/friend_badge_item.h"

namespace NORV::Velkor {
namespace {

// Both times are passed in, so the result does not hang on the real clock. Minutes are cut, not
// rounded: 150 seconds read as 2 min, and exactly 60 seconds already count as a minute.
TEST(ChatMessageAge, CountsWholeMinutesFromTheFirstMinuteOn) {
    const LocalizedString minutes{"Minutes Ago", StringTable::Dynamic}, seconds{"Seconds Ago", StringTable::Dynamic};
    const DateTime now = DateTime(2030, 1, 1);
    const struct {
        TimeSpan age;
        std::string text;
        bool isSlow;
    } cases[] = {
        // An hour and five seconds is sixty minutes, not five seconds.
        {TimeSpan::FromHours(1) + TimeSpan::FromSeconds(5), "60 min ago", true},
        {TimeSpan::FromSeconds(150), "2 min ago", true},
        {TimeSpan::FromSeconds(60), "1 min ago", true},
        {TimeSpan::FromSeconds(20), "20 s ago", false},
        {TimeSpan::FromMilliseconds(300), "just now", false},
    };
    for (const auto& [age, text, isSlow] : cases) {
        const MessageAge shown = GetMessageAge(now - age, now, minutes, seconds);
        EXPECT_EQ(shown.text, text) << age.TotalSeconds();
        EXPECT_EQ(shown.hasCrossedMinute, isSlow) << age.TotalSeconds();
    }
}

TEST(GlobalChatLine, BreaksAreRefusedOrCountedByTheSettings) {
    GameSettings settings;
    EXPECT_TRUE(GlobalChatTabView::IsValidChat("salam", settings));
    // The last three are raw strings: a backslash followed by a letter, as a player might type it.
    // They are refused just as real breaks are.
    for (const char* broken : {"a\nb", "a\tb", R"(a\nb)", R"(a\rb)", R"(a\tb)"}) {
        EXPECT_FALSE(GlobalChatTabView::IsValidChat(broken, settings)) << broken;
    }
    settings.allowMultilineChat = true;
    settings.multiLineMaxLines = 3;
    // The empty line is not counted: this text has four lines, one of them blank, and passes a
    // limit of three.
    EXPECT_TRUE(GlobalChatTabView::IsValidChat("a\nb\n\nc", settings));
    // Typed escapes split lines as well, which makes three here, just at the limit; the next text
    // has four filled lines and is refused.
    EXPECT_TRUE(GlobalChatTabView::IsValidChat(R"(a\nb\rc)", settings));
    EXPECT_FALSE(GlobalChatTabView::IsValidChat("a\nb\nc\nd", settings));
}

TEST(MiniChat, KeepsItsBracketsInReadingOrderForEitherScript) {
    // The layout mirrors brackets inside a right-to-left run; turning them here as well showed "] بدر [".
    EXPECT_EQ(MiniChatLine("Sara", "hi"), "[ Sara ] : hi");
    // First only the name is in the right-to-left script, then only the message; the stored order
    // of the characters is the same in both.
    EXPECT_EQ(MiniChatLine("بدر", "salam from B"), "[ بدر ] : salam from B");
    EXPECT_EQ(MiniChatLine("Sara", "هلا"), "[ Sara ] : هلا");
}

class ChatScreenTest : public Testing::GameTest {
protected:
    void SetUp() override {
        Play(
            "include steps/sign_in.scenario\nwait view HomeView\nwait gone SceneLoaderView\ntap ChatTicker\n"
            "wait view ChatView\nwait log \"Channel Joined : Global\"");
        // Taken only after the chat view has opened, since the slots belong to its profile card.
        slots = ViewManagerOf(ViewLayer::Global)->GetView<ChatView>()->playerProfile->badgeMapping;
    }

    BadgeSlots slots;
};

TEST_F(ChatScreenTest, AnotherPlayersListIsCheckedBeforeItChoosesSlotsOrPictures) {
    const auto shown = [&](int slot) { return slots[slot]->badgeImage->Object().IsActiveSelf(); };
    const auto show = [&](std::string json) {
        // Cleared before each case, so that a badge left from the case before cannot pass for a
        // result of this one.
        ClearPlayerBadges(slots);
        DataRecords data;
        // With no text the record is left out altogether, which is a different case from a record
        // that cannot be read.
        if (!json.empty()) data[PlayerBadgeDataKey] = {std::move(json)};
        ShowPlayerBadges(slots, data);
    };

    // A missing record and an unreadable one both fall back on a default badge in each of the
    // three slots.
    show("");
    EXPECT_TRUE(shown(0) && shown(1) && shown(2));
    EXPECT_EQ(slots[1]->badgeName->GetText(), Localized("Engine Master"));
    show("not json");
    EXPECT_TRUE(shown(0) && shown(1) && shown(2));

    // Entries are judged one by one: slot 7 is out of range, the second badge is unknown, and the
    // third is good. A list that can be read replaces the defaults even so, which leaves slots 0
    // and 1 empty.
    show(R"([{"slotNo":7,"badgeName":"Pro Drifter","tierType":"Gold"},
             {"slotNo":1,"badgeName":"No Such Badge","tierType":"Gold"},
             {"slotNo":2,"badgeName":"Pro Drifter","tierType":"Gold"}])");
    EXPECT_FALSE(shown(0) || shown(1));
    EXPECT_TRUE(shown(2));
}

TEST_F(ChatScreenTest, ASharedRoomThatCannotBeJoinedSaysSo) {
    const auto invite = std::make_shared<ChannelRoomInviteMessage>();
    invite->senderId = "SOMEONE";
    invite->senderName = "Sara";
    invite->roomName = "Dunes";
    invite->inviteMsg = "Join";
    invite->msgTime = DateTime::UtcNow();
    // Raised by hand, with no such room set up, so the tap on the line's button has to end in the
    // failure text.
    Asset<ChannelMessageScriptableEvent>()->Raise({Constant::GlobalChannel, invite});
    Play(fmt::format("wait text \"{} : Dunes\"\ntap JoinSharedRoom\nwait text \"Join fail. Try Again.\"",
                     Localized("Room Name")));
}

}  // namespace
}  // namespace NORV::Velkor
