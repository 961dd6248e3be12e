// The wait for a challenge's opponent: one invitation to the global chat when a minute is left, and a closing notice
// only for a wait that sent one.

#include "social/data/chat_events.h"
#include "social/data/chat_messages.h"
#include "support/game_fixture.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/challenge/challenge_selection_views.h"

namespace NORV::Velkor {
namespace {

// The tests feed the countdown by hand through OnCount, and this fixture notes what the wait sends
// out. It listens on the same event that carries channel messages, so an announcement is recorded
// when it is raised, in the order of raising.
class ChallengeSelectionTest : public Testing::GameTest {
protected:
    void SetUp() override {
        Play(
            "include steps/sign_in.scenario\nwait gone SceneLoaderView\nopen view ChallengeSelectionView\n"
            "wait view ChallengeSelectionView");
        view = ViewManagerOf(ViewLayer::Main)->GetView<ChallengeSelectionView>();
        wait = view->matchMakingRect->GetComponent<MatchMaking>();
        Asset<SendChannelMessageScriptableEvent>()->AddListener(
            &m_Listener, [this](const SendChannelMessageArgs& sent) {
                const auto* announcement = dynamic_cast<const ChannelAnnouncementMessage*>(sent.chatMessage.get());
                // The cast gives null for other kinds of message, so plain text lines and
                // announcements to other channels go unrecorded.
                if (announcement && sent.channelName == Constant::GlobalChannel)
                    announced.push_back(announcement->announcementType);
            });
    }

    /// Shows the panel, which starts the count afresh.
    void Wait() {
        // Off first, so that the next call is a real change even when the panel already shows.
        view->matchMakingRect->SetActive(false);
        view->matchMakingRect->SetActive(true);
    }

    Ref<ChallengeSelectionView> view;
    Ref<MatchMaking> wait;
    std::vector<ChannelAnnouncementType> announced;

private:
    // Declared last, so it is destroyed before the list that the listener writes to.
    Owner m_Listener;
};

TEST_F(ChallengeSelectionTest, AWaitInvitesOnceAtAMinuteLeftAndSaysWhenItGivesUp) {
    Wait();
    // The count stands at 60 three times, twice in a row and once more after 59, yet only one
    // invitation may go out.
    for (const int value : {61, 60, 60, 59, 60}) wait->OnCount(value);
    EXPECT_EQ(announced, std::vector{ChannelAnnouncementType::ChallengeRoomInvite});
    wait->CancelMatchMaking();
    // Comparing the whole list checks the order too: the closing notice follows the invitation,
    // and nothing else was sent.
    EXPECT_EQ(announced, (std::vector{ChannelAnnouncementType::ChallengeRoomInvite,
                                      ChannelAnnouncementType::ChallengeRoomClosed}));
    EXPECT_FALSE(view->matchMakingRect->IsActiveSelf());
}

TEST_F(ChallengeSelectionTest, AWaitThatJumpsOverTheMinuteOrEndsBeforeItAnnouncesNothing) {
    Wait();
    // From 62 to 58 the count never equals 60, so no invitation goes out, and the cancelling then
    // has nothing to close.
    for (const int value : {62, 58, 30}) wait->OnCount(value);
    wait->CancelMatchMaking();
    EXPECT_TRUE(announced.empty());
}

}  // namespace
}  // namespace NORV::Velkor
