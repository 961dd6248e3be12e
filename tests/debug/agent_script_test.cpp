/*
 * Runs load agents against a chat server and judges them by their own counters, by the log and by
 * what a second account hears. StartAgent gives an agent its client and ticket while its object is
 * inactive; once activated, the agent connects, subscribes and sends by itself. The tests
 * therefore poll in real time for each stage.
 */
#include <gtest/gtest.h>

#include "debug/load/agent_script.h"
#include "local_services/chat_server_process.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/scene/scene.h"
#include "support/chat_peer.h"

namespace NORV::Velkor {
namespace {

using namespace Testing;

TEST(AgentScriptTest, NamesAreSixteenBinaryDigits) {
    for (const auto& [number, name] : std::vector<std::pair<uint16_t, std::string>>{
             {0, "0000000000000000"}, {5, "0000000000000101"}, {65535, "1111111111111111"}}) {
        // 5 is 101 in binary, filled up with zeros on the left; 65535, the largest uint16_t, fills
        // every place.
        EXPECT_EQ(AgentName(number), name);
    }
}

class AgentLoadTest : public testing::Test {
protected:
    AgentLoadTest() {
        Log::SetConsoleEnabled(false);
        // The agent does not try again, so the server must be up first.
        const auto& server = services.StartChat();
        // The server counts as up once its log holds a frame rate line. The log may not exist yet,
        // in which case the read gives an empty text and the wait goes on.
        EXPECT_TRUE(AwaitInRealTime(
            [&] { return Contains(Files::Read(server.Folder() / "chat_server.log").value_or(""), "Average FPS: "); }));
    }

    /// An agent set up as the load tool sets it up, on a test account unless `withTicket` is false.
    Ref<AgentScript> StartAgent(bool withTicket) {
        ChatPeer& account = accounts.emplace_back(services);
        const Ref<SceneObject> object = SceneObject::Create("Agent", false);
        const Ref<AgentScript> agent = object->AddComponent<AgentScript>();
        agent->chatClient = account.client;
        if (withTicket) agent->sessionTicket = account.player.login.SessionTicket;
        object->SetActive(true);
        return agent;
    }

    // Declared before `accounts`, so it is destroyed after them: the peers are built from it.
    TestServices services;
    // A deque, because adding at the end leaves references to earlier elements valid: a test keeps
    // `listener` while StartAgent adds another account.
    std::deque<ChatPeer> accounts;
};

TEST_F(AgentLoadTest, AnAdmittedAgentSendsOneMessageASecondToTheTestChannel) {
    ChatPeer& listener = accounts.emplace_back(services);
    // The listener subscribes before the agent starts, so it cannot miss the first message.
    listener.Connect();
    ASSERT_TRUE(listener.Hears("connected"));
    listener.client->SubscribeChannel({Chat::ChannelType::Public, {AgentScript::TestChannel}, 0, false, {}});
    ASSERT_TRUE(listener.Hears("subscribed"));

    const Ref<AgentScript> agent = StartAgent(true);
    EXPECT_EQ(agent->userName, "");
    ASSERT_TRUE(AwaitInRealTime([&] { return agent->IsSending(); }, 30));
    EXPECT_EQ(agent->userName.size(), 16u);
    EXPECT_TRUE(listener.Hears(std::string(AgentScript::TestChannel) + ": " + AgentScript::TestText));
    const double start = Time::UnscaledNow();
    ASSERT_TRUE(AwaitInRealTime([&] { return agent->SentCount() >= 4; }, 10));
    // At least one message was out before the clock started, so reaching four takes up to three
    // more gaps of a second; 2.5 allows for the part of a gap already gone.
    EXPECT_GT(Time::UnscaledNow() - start, 2.5);

    // A second subscription answer starts the sending again, not a second sender.
    agent->OnChannelSubscribed({.channelNames = {AgentScript::TestChannel}});
    const int sent = agent->SentCount();
    ASSERT_TRUE(AwaitInRealTime([&] { return agent->SentCount() >= sent + 2; }, 10));
    EXPECT_LE(agent->SentCount(), sent + 3);
}

TEST_F(AgentLoadTest, AnAgentWithoutATicketIsRefusedAndOnlySaysWhy) {
    LogCapture log;
    const Ref<AgentScript> agent = StartAgent(false);
    // The refusal shows in the log as a line with "Dc ". Waiting for it first keeps the checks
    // below from passing merely because the agent has not connected yet.
    ASSERT_TRUE(AwaitInRealTime([&] { return log.Contains("Dc "); }, 30));
    EXPECT_FALSE(agent->IsConnected());
    EXPECT_FALSE(agent->IsSending());
}

}  // namespace
}  // namespace NORV::Velkor
