#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "backend/data/backend_player.h"
#include "local_services/voice/voice_host.h"
#include "platform/audio/speech.h"
#include "social/data/voice_service.h"
#include "social/data/voice_wire.h"
#include "social/voice/hosted_voice_chat.h"
#include "support/frames.h"
#include "support/speech_tone.h"
#include "ui/data/message_data.h"

namespace NORV::Velkor {
namespace {

/// Against a real relay on loopback, whose tickets are "ticket-" and the player's id.
class HostedVoiceChatTest : public testing::Test {
protected:
    HostedVoiceChatTest()
        : relay("127.0.0.1", 0,
                {.checkTicket = [](const std::string& ticket) -> std::optional<std::string> {
                     if (!ticket.starts_with("ticket-")) return std::nullopt;
                     return ticket.substr(7);
                 },
                 .findPlayer = [](const std::string&) { return std::optional<LocalServices::VoicePlayer>(); },
                 .isInPlaceOf = [](const std::string&, const std::string&) { return true; }}) {
        LoginResult& login = Asset<BackendPlayerScriptableData>()->Login();
        login.PlayerId = "p1";
        login.SessionTicket = "ticket-p1";
        login.TitleData[VoiceWire::TitleKey] = Json{{"address", "127.0.0.1"}, {"port", relay.Port()}}.dump();
        voice.voiceChatSettings.enable3DVoiceChat = false;
        voice.StartUp();
    }
    ~HostedVoiceChatTest() override {
        voice.ShutDown();
        Microphone::Instance().SetTestSource({});
        Microphone::Instance().Close();
    }

    /// Steps the service and the other player's client until the condition holds, in real time.
    bool Until(const std::function<bool()>& condition, double seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            Testing::RunFrames(1);
            voice.Step();
            other.Update();
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    bool IsJoined(const std::string& channel) { return std::ranges::count(voice.connectedVoiceRooms, channel) > 0; }
    void JoinAndWait(const std::string& channel) {
        voice.JoinVoiceRoom("p1", "p1", channel);
        ASSERT_TRUE(Until([&] { return IsJoined(channel); }));
    }

    LocalServices::VoiceHost relay;
    HostedVoiceChat voice;
    VoiceClient other;
};

TEST_F(HostedVoiceChatTest, ALaterJoinWinsAndAChannelGivenUpWhileJoiningIsLeftWhenItsJoinCompletes) {
    voice.JoinVoiceRoom("p1", "p1", "first");
    voice.JoinVoiceRoom("second");  // not signed in yet: only remembered
    ASSERT_TRUE(Until([&] { return IsJoined("second"); }));
    EXPECT_FALSE(IsJoined("first"));
    EXPECT_EQ(voice.roomId, "second");

    voice.JoinVoiceRoom("third");
    voice.DisconnectFromRoom("third", false);
    EXPECT_EQ(voice.requestedToDisconnect, std::vector<std::string>{"third"});
    ASSERT_TRUE(Until([&] { return voice.requestedToDisconnect.empty(); }));
    EXPECT_FALSE(IsJoined("third"));
    EXPECT_TRUE(IsJoined("second"));
}

TEST_F(HostedVoiceChatTest, LeavingAChannelThatIsNeitherJoinedNorJoiningMarksNothing) {
    JoinAndWait("party");
    voice.DisconnectFromRoom("room", false);
    EXPECT_TRUE(voice.requestedToDisconnect.empty());
    voice.JoinVoiceRoom("room");
    EXPECT_TRUE(Until([&] { return IsJoined("room"); })) << "the later real join of that channel stays";
}

TEST_F(HostedVoiceChatTest, APauseWhileSignedOutDoesNotBringThePlayerBackAfterTheNextSignOut) {
    voice.ApplicationInBackground(true);
    voice.ApplicationInBackground(false);
    JoinAndWait("party");
    voice.DisconnectFromRoom("party", false);
    ASSERT_TRUE(Until([&] { return !voice.IsSignedIn(); }));
    EXPECT_FALSE(Until([&] { return voice.IsSignedIn() || IsJoined("party"); }, 1));

    // A pause that does sign out comes back to the channel.
    JoinAndWait("party");
    voice.ApplicationInBackground(true);
    ASSERT_TRUE(Until([&] { return !IsJoined("party"); }));
    EXPECT_TRUE(Until([&] { return IsJoined("party"); }));
}

TEST_F(HostedVoiceChatTest, LeavingWithAWaitSignsOutLaterUnlessAnotherJoinComesFirst) {
    voice.waitForDisconnectSeconds = 1;
    JoinAndWait("party");
    voice.DisconnectFromRoom("party", true);
    voice.JoinVoiceRoom("p1", "p1", "game");
    ASSERT_TRUE(Until([&] { return IsJoined("game") && !IsJoined("party"); }));
    EXPECT_FALSE(Until([&] { return !voice.IsSignedIn(); }, 1.5)) << "the join cancelled the sign-out";

    voice.DisconnectFromRoom("game", true);
    ASSERT_TRUE(Until([&] { return !IsJoined("game"); }));
    EXPECT_TRUE(voice.IsSignedIn());
    EXPECT_TRUE(Until([&] { return !voice.IsSignedIn(); }, 3));
}

TEST_F(HostedVoiceChatTest, ASpeakerIsMarkedAndOneWhoLeavesWhileSpeakingIsNoLongerMarked) {
    std::vector<std::vector<std::string>> reports;
    const Owner listener;
    voice.onUserSpeaking.Add(&listener, [&](const std::vector<std::string>& speakers) { reports.push_back(speakers); });
    JoinAndWait("party");
    const std::string channel = "party";
    other.SetServer("127.0.0.1", relay.Port());
    other.SignIn("ticket-p2", "p2");
    ASSERT_TRUE(Until([&] { return other.IsSignedIn(); }));
    other.Join(channel, {});
    ASSERT_TRUE(Until([&] { return voice.Participants().contains("p2"); }));

    Microphone::Instance().SetTestSource([](double seconds) { return Testing::SpeechLikeTone(seconds); });
    other.SetInputMuted(false);
    ASSERT_TRUE(Until([&] { return voice.UserSpeaking() == std::vector<std::string>{"p2"}; }));
    EXPECT_TRUE(Until([&] { return VoiceOutput::Instance().Level() > 0.02f; })) << "p1 hears p2";

    voice.MutePlayer("p2", true);
    EXPECT_TRUE(Until([&] { return VoiceOutput::Instance().Level() < 0.002f; }, 3)) << "muted, p2 is not heard";
    voice.MutePlayer("p2", false);
    EXPECT_TRUE(Until([&] { return VoiceOutput::Instance().Level() > 0.02f; }));

    other.Leave(channel);
    ASSERT_TRUE(Until([&] { return !voice.Participants().contains("p2"); }));
    EXPECT_TRUE(voice.UserSpeaking().empty());
    ASSERT_FALSE(reports.empty());
    EXPECT_TRUE(reports.back().empty());
}

TEST_F(HostedVoiceChatTest, ARelayThatIsFullIsToldOnceWhileTheSignInGoesOnTrying) {
    LocalServices::VoiceHost full("127.0.0.1", 0, {.mostConnections = 0});
    Asset<BackendPlayerScriptableData>()->Login().TitleData[VoiceWire::TitleKey] =
        Json{{"address", "127.0.0.1"}, {"port", full.Port()}}.dump();
    std::vector<std::string> toasts;
    const Owner listener;
    Asset<ShowToastMessageEvent>()->AddListener(&listener,
                                                [&](const ToastRequest& toast) { toasts.push_back(toast.messageKey); });
    voice.JoinVoiceRoom("p1", "p1", "party");
    EXPECT_TRUE(Until([&] { return !toasts.empty(); }));
    // The sign-in is tried again a few times meanwhile, and the player hears of it once.
    std::ignore = Until([] { return false; }, 4);
    EXPECT_EQ(toasts, std::vector<std::string>{"Voice Chat Full"});
    EXPECT_FALSE(voice.IsSignedIn());
}

TEST(VoiceChannelNames, AreTheSameForOneIdOnEveryDeviceAndMadeOfLettersAndDigits) {
    EXPECT_EQ(VoiceService::GenerateAsciiToken("abc"), "ungWv48BzpBQUDeXa4iI7ADYaOWF3qctBDYfIAFa0");
    const std::string party = VoiceService::GenerateAsciiToken("7c1f0d9e-party");
    EXPECT_EQ(party, VoiceService::GenerateAsciiToken("7c1f0d9e-party"));
    EXPECT_TRUE(VoiceWire::IsChannelName(party));
    EXPECT_GE(party.size(), 16u);
    EXPECT_NE(party, VoiceService::GenerateAsciiToken("7c1f0d9e-partz"));
}

}  // namespace
}  // namespace NORV::Velkor
