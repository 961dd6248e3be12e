// Real clients against the real server program.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "backend/data/player_tag_data.h"
#include "chat_service/client/client_add_ons.h"
#include "chat_service/server/chat_server.h"
#include "chat_service/server/line_pace.h"
#include "chat_service/server/private_message_manager.h"
#include "local_services/backend/player.h"
#include "local_services/chat_server_process.h"
#include "local_services/secrets.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "social/data/profile_events.h"
#include "support/chat_peer.h"
#include "support/small_disk.h"

namespace NORV::Chat {
namespace {

using namespace Testing;

TEST(ChatServerHost, ListensOnThePortOfItsArgumentOrOnTheDefault) {
    const std::pair<const char*, std::optional<uint16_t>> cases[] = {
        {"server_host_port=4000", 4000},   {"-server_host_port= 4001", 4001}, {"server_host_port=0", 7777},
        {"server_host_port=port", 7777},   {"server_host_port=70000", 7777},  {"server_host_port", std::nullopt},
        {"other_port=4000", std::nullopt},
    };
    for (const auto& [argument, port] : cases) EXPECT_EQ(Server::ReadServerHostPort(argument), port) << argument;
}

class ChatServerTest : public testing::Test {
protected:
    ChatServerTest() { Log::SetConsoleEnabled(false); }

    ChatPeer& Connected(std::string deviceId = Crypto::NewGuid()) {
        ChatPeer& peer = peers.emplace_back(services, deviceId);
        Reconnect(peer);
        return peer;
    }
    /// From another loopback address than the others, as a player of another home would be.
    ChatPeer& ConnectedFrom(const std::string& address) {
        ChatPeer& peer = peers.emplace_back(services);
        peer.client->Network().localAddress = address;
        Reconnect(peer);
        return peer;
    }

    void Reconnect(ChatPeer& peer) {
        EXPECT_TRUE(AwaitInRealTime([&] { return ServerHasLogged("Average FPS: "); }));
        peer.Connect();
        EXPECT_TRUE(peer.Hears("connected"));
    }

    void Subscribe(ChatPeer& peer, const std::string& name, std::vector<ChannelAddOnType> addOns = {}) {
        peer.client->SubscribeChannel({ChannelType::Public, {name}, 100, !addOns.empty(), addOns});
        EXPECT_TRUE(peer.Hears("subscribed " + name + " Success"));
    }

    /// Everything that the peer has sent so far has been dealt with, and all answers have come.
    std::vector<std::string> HeardSoFar(ChatPeer& peer) {
        for (int round = 0; round < 2; ++round) {
            peer.client->SendPrivateMessage("nobody", "echo", false);
            EXPECT_TRUE(AwaitInRealTime([&] { return std::erase(peer.heard, "private echo") > 0; }));
        }
        const auto heard = std::exchange(peer.heard, {});
        return {heard.begin(), heard.end()};
    }

    std::string Invite(ChatPeer& inviter, ChatPeer& invitee, uint8_t capacity = 4) {
        inviter.party->InviteUser(invitee.Id(), "", capacity);
        EXPECT_TRUE(invitee.Hears("invited"));
        EXPECT_TRUE(AwaitInRealTime([&] { return bool(inviter.party->GetTeamParty()); }));
        return inviter.party->GetTeamParty()->Name();
    }

    /// The invitations that reach the player, counted as they come off the wire: his game shows one popup for each.
    int& InvitationsReaching(ChatPeer& player) {
        int& invitations = invitationsHeard[&player];
        MessageNetwork& wire = player.client->Network();
        wire.onUnnamedMessage = {&player,
                                 [&invitations, game = wire.onUnnamedMessage](ClientId from, BufferReader& reader) {
                                     if (reader.Rest().starts_with(char{JoinPartyInvitationMessage::Type}))
                                         ++invitations;
                                     game(from, reader);
                                 }};
        return invitations;
    }

    bool ServerHasLogged(std::string_view text) {
        return Contains(Files::Read(server.Folder() / "chat_server.log").value_or(""), text);
    }

    TestServices services;
    LocalServices::ChatServerProcess& server = services.StartChat();
    std::list<ChatPeer> peers;
    std::map<const ChatPeer*, int> invitationsHeard;
    LogCapture log;
};

TEST_F(ChatServerTest, AdmitsOnlyTheRightSecretAndTicketUnderTheAccountsOwnId) {
    ChatPeer& peer = Connected();
    ConnectionRequest& request = peer.client->connectionConfig.connectionRequest;
    const std::string secret = std::exchange(request.secretKey, "wrong");
    peer.Connect();
    EXPECT_TRUE(peer.Hears("disconnected Version mismatch or Secret Key not Match"));
    request.secretKey = secret;
    peer.client->ConnectWithSessionTicket("forged", {}, &peer);
    EXPECT_TRUE(peer.Hears("disconnected Session ticket validation failed"));

    peer.client->ConnectWithSessionTicket(peer.player.login.SessionTicket, {"someone else"}, &peer);
    ASSERT_TRUE(peer.Hears("connected"));
    peer.client->AddFriends({peer.Id(), "someone else"});
    EXPECT_THAT(HeardSoFar(peer), testing::ElementsAre("status " + peer.Id() + " 1 "));
    EXPECT_FALSE(ServerHasLogged(secret) || ServerHasLogged(peer.player.login.SessionTicket));
}

TEST_F(ChatServerTest, AServerWhoseSettingsHoldNoSecretAdmitsNobody) {
    // Its settings file lacks the secret; a client that sends none, with a ticket of its own, knocks.
    const TemporaryFolder folder;
    LocalServices::ChatServerProcess secretless(
        folder.Path(),
        {.serverSecret = "", .backendUrl = services.Url(), .titleSecret = services.Secrets().serverSecret});
    ChatPeer& peer = peers.emplace_back(services);
    peer.client->SetServerConfig("127.0.0.1", secretless.Port());
    peer.client->connectionConfig.connectionRequest.secretKey = "";
    peer.Connect();
    EXPECT_TRUE(peer.Hears("disconnected Version mismatch or Secret Key not Match"));
}

TEST_F(ChatServerTest, AUsersNameIsTheBackEndsWhateverTheClientSays) {
    ChatPeer& peer = peers.emplace_back(services);
    peer.player.Arrange([](LocalServices::Player& account) { account.SetDisplayName("Sara_chat"); });
    Reconnect(peer);
    const auto nameSeen = [&](const std::string& name) {
        return AwaitInRealTime([&] {
            HeardSoFar(peer);
            return peer.lastSenderName == name;
        });
    };
    peer.client->UpdateUserName("Alice_chat");
    std::ignore = AwaitInRealTime([] { return false; }, 1);
    EXPECT_TRUE(nameSeen("Sara_chat"));

    // After a rename at the back-end, the game asks for its new name, and gets the back-end's.
    peer.player.Arrange([](LocalServices::Player& account) { account.SetDisplayName("Sara_two"); });
    peer.client->UpdateUserName("Alice_chat");
    EXPECT_TRUE(nameSeen("Sara_two"));
}

TEST_F(ChatServerTest, AFloodOfRenamesAndPayloadsAsksTheBackEndOnceAtATimeAndKeepsNobodyOut) {
    ChatPeer& pest = peers.emplace_back(services);
    pest.player.Arrange([](LocalServices::Player& account) { account.SetDisplayName("Sara_chat"); });
    Reconnect(pest);
    // Each would have the chat server ask the back-end for the name or profile, ahead of every newcomer's ticket.
    for (int i = 0; i < 5000; ++i) {
        pest.client->UpdateUserName(fmt::format("Alice{}", i));
        pest.client->UpdateUserExtraPayload(fmt::format(R"({{"n":{}}})", i));
    }
    HeardSoFar(pest);
    const auto start = std::chrono::steady_clock::now();
    Connected();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5);
    // The latest still counts: after a rename at the back-end, the game's next ask gets the new name.
    pest.player.Arrange([](LocalServices::Player& account) { account.SetDisplayName("Sara_two"); });
    pest.client->UpdateUserName("Alice");
    EXPECT_TRUE(AwaitInRealTime([&] {
        HeardSoFar(pest);
        return pest.lastSenderName == "Sara_two";
    }));
}

TEST_F(ChatServerTest, AGuestWithoutANameGoesNamelessWhateverItsGameFillsIn) {
    // The game stands the name field's hint in for a name never chosen; the back-end holds none, and that is what
    // every other game is told, so that each shows its own word for a guest.
    ChatPeer &guest = peers.emplace_back(services), &listener = Connected();
    EXPECT_TRUE(AwaitInRealTime([&] { return ServerHasLogged("Average FPS: "); }));
    guest.client->ConnectWithSessionTicket(guest.player.login.SessionTicket,
                                           {guest.Id(), Velkor::Constant::UnnamedPlayer, ""}, &guest);
    ASSERT_TRUE(guest.Hears("connected"));
    const auto nameHeard = [&](const std::string& line) {
        guest.client->SendPrivateMessage(listener.Id(), line, false);
        EXPECT_TRUE(listener.Hears("private " + line));
        return listener.lastSenderName;
    };
    EXPECT_EQ(nameHeard("first"), "");

    guest.client->UpdateUserName(Velkor::Constant::UnnamedPlayer);
    HeardSoFar(guest);
    EXPECT_EQ(nameHeard("after a rename"), "");
}

TEST_F(ChatServerTest, AUsersProfileIsTheBackEndsWhateverTheClientSays) {
    ChatPeer& eve = peers.emplace_back(services);
    eve.player.Arrange([](LocalServices::Player& account) {
        Velkor::PlayerTagData tag = account.TagData();
        tag.level = 3;
        account.SetTagData(tag);
    });
    // A level, a rank, a name tag and a bubble that Eve never earned, beside a field that is hers to say.
    const Json claimed{{"avatarUrl", "https://elsewhere/alice.png"},
                       {"playerTagData", {{"lvl", 99}, {"nt", "7"}, {"cb", "3"}, {"pr", 40}}},
                       {"status", "racing"}};
    eve.claimedPayload = claimed.dump();
    Reconnect(eve);
    ChatPeer& bob = Connected();
    Subscribe(eve, "Global");
    Subscribe(bob, "Global");
    const auto shown = [&](const std::string& line) {
        eve.client->SendMessageInChannel("Global", line);
        EXPECT_TRUE(bob.Hears("Global: " + line));
        const Json payload = Json::parse(bob.lastSenderPayload);
        EXPECT_EQ(payload["status"], "racing");
        EXPECT_EQ(payload["avatarUrl"], "");
        return FromJson<Velkor::PlayerTagData>(payload["playerTagData"].dump());
    };
    Velkor::PlayerTagData kept;
    eve.player.Arrange([&](LocalServices::Player& account) { kept = account.TagData(); });
    EXPECT_EQ(shown("hello"), kept);

    eve.client->UpdateUserExtraPayload(claimed.dump());
    HeardSoFar(eve);
    EXPECT_EQ(shown("again"), kept);
}

TEST_F(ChatServerTest, ASecondConnectionOfAnAccountReplacesTheFirst) {
    ChatPeer &first = Connected("phone"), &watcher = Connected();
    watcher.client->AddFriends({first.Id()});
    ASSERT_TRUE(watcher.Hears("status"));

    ChatPeer& second = peers.emplace_back(services, "phone");
    second.client->connectionConfig.connectionRequest.statusMessage = "Back";
    Reconnect(second);
    EXPECT_TRUE(first.Hears("disconnected Your connection resume from another device"));
    EXPECT_THAT(HeardSoFar(watcher),
                testing::ElementsAre("status " + first.Id() + " 0 Offline", "status " + first.Id() + " 1 Back"));
}

TEST_F(ChatServerTest, APlayerWatchesNoMoreThanHisShareOfPlayers) {
    ChatPeer &watcher = Connected(), &player = Connected(), &friendly = Connected();
    std::vector<std::string> madeUp(499);
    for (size_t i = 0; i < madeUp.size(); ++i) madeUp[i] = "made-up-" + std::to_string(i);
    watcher.client->AddFriends(madeUp);
    watcher.client->AddFriends({friendly.Id(), player.Id()});
    // Those already watched are still answered for.
    watcher.client->AddFriends({friendly.Id()});
    EXPECT_THAT(HeardSoFar(watcher), testing::ElementsAre(testing::StartsWith("status " + friendly.Id() + " 1"),
                                                          testing::StartsWith("status " + friendly.Id() + " 1")));
    player.client->UpdateStatus(2, "racing");
    friendly.client->UpdateStatus(2, "racing");
    EXPECT_TRUE(watcher.Hears("status " + friendly.Id() + " 2"));
    HeardSoFar(player);
    EXPECT_THAT(HeardSoFar(watcher), testing::IsEmpty());
}

TEST_F(ChatServerTest, AChatBanOfTheBackEndSilencesAPlayerWhateverItsGameSends) {
    const auto setBan = [](ChatPeer& peer, bool isBanned) {
        peer.player.Arrange([isBanned](LocalServices::Player& account) {
            if (!isBanned) return account.RemoveData(LocalServices::DataKind::ReadOnly, "ModuleBanStatus");
            account.SetData(LocalServices::DataKind::ReadOnly, "ModuleBanStatus",
                            R"([{"moduleBanType":"ChatBan","reason":"spam","bannedUntil":-1}])");
        });
    };
    ChatPeer &banned = peers.emplace_back(services), &listener = Connected();
    setBan(banned, true);
    Reconnect(banned);
    Subscribe(banned, "Global");
    Subscribe(listener, "Global");
    const std::string partyId = Invite(banned, listener);
    listener.party->RespondInvitation(partyId, "", 0);
    ASSERT_TRUE(listener.Hears("joined"));
    // Its game would not send these; a cheat's does.
    banned.client->SendMessageInChannel("Global", R"({"messageType":1,"message":"spam"})");
    banned.client->SendMessageInChannel("Global", R"({"messageType":4,"roomName":"spam room"})");
    banned.party->GetTeamParty()->SendMessageInParty("between us");
    banned.client->SendPrivateMessage(listener.Id(), R"({"messageType":2,"message":"psst"})", true);
    EXPECT_TRUE(banned.Hears("refused You have been banned from using chat!"));
    // The game's own notices are no chat, and still go.
    banned.client->SendPrivateMessage(listener.Id(), R"({"messageType":3,"refreshDataType":1})", false);
    listener.client->SendMessageInChannel("Global", "hi");
    const auto hasHeard = [&](std::string_view text) {
        return std::ranges::any_of(listener.heard, [&](const std::string& line) { return Contains(line, text); });
    };
    ASSERT_TRUE(AwaitInRealTime([&] { return hasHeard("Global: hi") && hasHeard("refreshDataType"); }));
    for (const std::string& line : HeardSoFar(listener)) {
        EXPECT_FALSE(Contains(line, "spam") || Contains(line, "psst") || Contains(line, "between us")) << line;
    }

    // A ban lifted, or given, while connected holds at the next review, a few seconds on.
    setBan(banned, false);
    setBan(listener, true);
    std::ignore = AwaitInRealTime([] { return false; }, 7);
    listener.client->SendMessageInChannel("Global", "now silenced");
    banned.client->SendMessageInChannel("Global", "back again");
    ASSERT_TRUE(listener.Hears("Global: back again"));
    ASSERT_TRUE(AwaitInRealTime([&] { return std::ranges::count(banned.heard, "Global: back again") > 0; }));
    EXPECT_EQ(std::ranges::count(banned.heard, "Global: now silenced"), 0);
}

TEST_F(ChatServerTest, AChannelKeepsThirtyTextsUntilItHasStoodEmpty) {
    AllowFloods(server);
    ChatPeer &writer = Connected(), &reader = Connected();
    Subscribe(writer, "Global");
    std::vector<std::string> expected;
    for (int i = 0; i < 35; ++i) {
        writer.client->SendMessageInChannel("Global", std::to_string(i));
        if (i >= 5) expected.push_back("Global: " + std::to_string(i));
    }
    ASSERT_TRUE(writer.Hears("Global: 34"));
    writer.client->DisConnect();
    Subscribe(reader, "Global");
    EXPECT_EQ(HeardSoFar(reader), expected);

    reader.client->UnSubscribeChannel(ChannelType::Public, {"Global"});
    ASSERT_TRUE(reader.Hears("unsubscribed"));
    std::ignore = AwaitInRealTime([] { return false; }, 33);
    Subscribe(reader, "Global");
    EXPECT_THAT(HeardSoFar(reader), testing::IsEmpty());
}

TEST_F(ChatServerTest, APlayerHoldsSoManyChannelsAtOnceAndThoseHeLeftEmptyUntilTheyGo) {
    ChatPeer &hoarder = Connected(), &player = Connected();
    Subscribe(player, "Global");
    const auto subscribe = [&](const std::string& name) {
        hoarder.client->SubscribeChannel({ChannelType::Public, {name}, 30});
        const std::string answer = "subscribed " + name + " ";
        std::string result = "no answer";
        std::ignore = AwaitInRealTime([&] {
            const auto line =
                std::ranges::find_if(hoarder.heard, [&](const auto& text) { return text.starts_with(answer); });
            if (line == hoarder.heard.end()) return false;
            result = line->substr(answer.size());
            hoarder.heard.erase(line);
            return true;
        });
        return result;
    };
    std::vector<std::string> names;
    for (int i = 0; i < 16; ++i) {
        names.push_back("hoard " + std::to_string(i));
        ASSERT_EQ(subscribe(names.back()), "Success");
        hoarder.client->SendMessageInChannel(names.back(), "kept");
    }
    EXPECT_EQ(subscribe("one more"), "Channel Limit Reached");
    EXPECT_EQ(subscribe("Global"), "Channel Limit Reached");

    // Those he left empty are his still, for a new channel, also after he comes again; not for one that others keep,
    // nor for one that he left.
    hoarder.client->UnSubscribeChannel(ChannelType::Public, names);
    ASSERT_TRUE(hoarder.Hears("unsubscribed"));
    hoarder.client->DisConnect();
    ASSERT_TRUE(hoarder.Hears("disconnected"));
    Reconnect(hoarder);
    EXPECT_EQ(subscribe("still one more"), "Channel Limit Reached");
    EXPECT_EQ(subscribe("Global"), "Success");
    EXPECT_EQ(subscribe(names[0]), "Success");
    EXPECT_TRUE(hoarder.Hears(names[0] + ": kept"));

    // Once they are gone, with all they kept, he may make new ones.
    std::ignore = AwaitInRealTime([] { return false; }, 33);
    hoarder.heard.clear();
    EXPECT_EQ(subscribe("at last"), "Success");
    EXPECT_EQ(subscribe(names[1]), "Success");
    EXPECT_THAT(HeardSoFar(hoarder), testing::Not(testing::Contains(names[1] + ": kept")));
}

TEST_F(ChatServerTest, ARequestForAsManyChannelsAsItsBytesHoldIsAnsweredAndHeard) {
    ChatPeer &listener = Connected(), &writer = Connected();
    // Names as long as the request allows, whose answer, with a result for each, is longer than the request.
    std::vector<std::string> names;
    for (int i = 0; i < 15; ++i) names.push_back(fmt::format("{:02} {}", i, std::string(37, 'n')));
    ASSERT_TRUE(listener.client->SubscribeChannel({ChannelType::Public, names}));
    ASSERT_TRUE(listener.Hears("subscribed " + names[0] + " Success"));
    Subscribe(writer, names.back());
    writer.client->SendMessageInChannel(names.back(), "heard");
    EXPECT_TRUE(listener.Hears(names.back() + ": heard"));
    listener.client->UnSubscribeChannel(ChannelType::Public, names);
    EXPECT_TRUE(listener.Hears("unsubscribed"));
}

TEST_F(ChatServerTest, ALineSaidAsSoonAsTheJoinIsAnsweredArrivesOnce) {
    ChatPeer& writer = Connected();
    Subscribe(writer, "Global");
    // The history that a join brings is sent a moment later, and must not bring this line again.
    writer.client->SendMessageInChannel("Global", "hi");
    ASSERT_TRUE(writer.Hears("Global: hi"));
    EXPECT_THAT(HeardSoFar(writer), testing::IsEmpty());
}

TEST_F(ChatServerTest, ListedWordsAreMaskedInPublicLinesHoweverTheyAreSpaced) {
    ChatPeer &writer = Connected(), &reader = Connected();
    Subscribe(writer, "Global");
    Subscribe(reader, "Global");
    writer.client->SendMessageInChannel("Global", R"({"messageType":1,"message":"you B i t C h, hi"})");
    writer.client->SendMessageInChannel("Global", "so BITCHY");
    EXPECT_TRUE(reader.Hears(R"(Global: {"messageType":1,"message":"you * * * * *, hi"})"));
    EXPECT_TRUE(reader.Hears("Global: so *****Y"));
}

TEST_F(ChatServerTest, ALineTooLongForItsListenersReachesNobodyAndItsSenderIsTold) {
    ChatPeer &writer = Connected(), &reader = Connected();
    for (ChatPeer* peer : {&writer, &reader}) Subscribe(*peer, "Global");
    reader.party->RespondInvitation(Invite(writer, reader), "", 0);
    ASSERT_TRUE(reader.Hears("joined"));
    // It fits into the request, but not with its sender's name and payload into what the listeners get.
    const std::string tooLong(1450, 'a');
    writer.client->SendMessageInChannel("Global", tooLong);
    writer.client->SendMessageInChannel("Global", "short");
    writer.party->GetTeamParty()->SendMessageInParty(tooLong);
    writer.party->GetTeamParty()->SendMessageInParty("short");
    EXPECT_TRUE(writer.Hears("refused The message is too long"));
    EXPECT_TRUE(writer.Hears("refused The message is too long"));
    ASSERT_TRUE(AwaitInRealTime([&] { return std::ranges::count(reader.heard, "party: short") > 0; }));
    const std::vector<std::string> heard = HeardSoFar(reader);
    EXPECT_EQ(std::ranges::count(heard, "Global: short"), 1);
    for (const std::string& line : heard) EXPECT_FALSE(Contains(line, tooLong)) << line;
}

TEST_F(ChatServerTest, AFloodIsDroppedAndItsSenderToldWhileOthersLinesGoOn) {
    ChatPeer &flooder = Connected(), &player = Connected(), &reader = Connected();
    for (ChatPeer* peer : {&flooder, &player, &reader}) Subscribe(*peer, "Global");
    const std::string partyId = Invite(flooder, reader);
    reader.party->RespondInvitation(partyId, "", 0);
    ASSERT_TRUE(reader.Hears("joined"));
    HeardSoFar(flooder);

    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 2000; ++i) {
        flooder.client->SendMessageInChannel("Global", "flood");
        flooder.party->GetTeamParty()->SendMessageInParty("flood");
        flooder.client->SendPrivateMessage(reader.Id(), "flood", false);
    }
    player.client->SendMessageInChannel("Global", "hello");
    ASSERT_TRUE(AwaitInRealTime([&] { return std::ranges::count(reader.heard, "Global: hello") > 0; }));
    const std::vector<std::string> heard = HeardSoFar(reader);
    // The burst goes at once, and one more line for each second that the flood took to send.
    const long most =
        10 + static_cast<long>(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()) + 1;
    for (const char* line : {"Global: flood", "party: flood", "private flood"}) {
        EXPECT_GE(std::ranges::count(heard, line), 10) << line;
        EXPECT_LE(std::ranges::count(heard, line), most) << line;
    }
    EXPECT_TRUE(flooder.Hears("refused You are sending messages too fast"));
}

TEST_F(ChatServerTest, LinesTypedWhileTheServerCouldNotReadThemAreAllHeard) {
    // A short burst, so that a stall shorter than a connection's patience bunches up more lines than it.
    SetLineRate(server, {.burst = 3, .perSecond = 1});
    ChatPeer &typist = Connected(), &listener = Connected();
    Subscribe(typist, "Global");
    Subscribe(listener, "Global");
    // Typing a line each 1.2 s, slower than the pace, while the server stands still for 6.5 s, as on a busy machine.
    const auto start = std::chrono::steady_clock::now();
    const pid_t process = server.ProcessId();
    int typed = 0;
    bool isStopped = false, isResumed = false;
    ASSERT_TRUE(AwaitInRealTime(
        [&] {
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!isStopped && seconds > 2) isStopped = ::kill(process, SIGSTOP) == 0;
            if (isStopped && !isResumed && seconds > 8.5) isResumed = ::kill(process, SIGCONT) == 0;
            if (typed < 12 && seconds >= typed * 1.2)
                typist.client->SendMessageInChannel("Global", "line " + std::to_string(typed++));
            return typed == 12 && isResumed;
        },
        30));
    ASSERT_TRUE(AwaitInRealTime([&] { return std::ranges::count(listener.heard, "Global: line 11") > 0; }));
    std::vector<std::string> expected;
    for (int line = 0; line < 12; ++line) expected.push_back("Global: line " + std::to_string(line));
    EXPECT_EQ(HeardSoFar(listener), expected);
    for (const std::string& line : HeardSoFar(typist)) EXPECT_FALSE(line.starts_with("refused")) << line;
}

TEST(LinePace, CountsLinesByTheClockAsTheyAreDealtWithEvenWithinOneLongFrame) {
    // A server behind a crowd deals with seconds of lines in one frame, in which the frame's clock stands still.
    SceneObject& server = *SceneObject::Create("Chat server");
    server.AddComponent<MessageNetwork>();
    const Ref<Server::LinePace> pace = server.AddComponent<Server::LinePace>(RateLimit{.burst = 3, .perSecond = 20});
    Server::NetworkUser typist;
    typist.userId = "eve";
    int taken = 0;
    for (int line = 0; line < 10; ++line) {
        taken += pace->Allows(typist, "channel", "Global") ? 1 : 0;
        // Slower than the pace.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    EXPECT_EQ(taken, 10);
    server.DestroyNow();
}

TEST(KeptLinesAllowance, ADaysAllowanceBegunOnAClockAheadIsGivenAgainADayLaterBackOnTheRightClock) {
    // A server on its own, as the game's would be in the same process: its clock is the test's.
    const Ref<SceneObject> server = SceneObject::Create("Chat server", false);
    Server::BuildChatServer(*server, {.serverSecret = Crypto::NewGuid(), .lineRate = {.burst = 1e9, .perSecond = 1e9}});
    const Ref<Server::PrivateMessageManager> lines = server->GetComponent<Server::PrivateMessageManager>();
    Server::NetworkUser sender;
    sender.userId = "eve";
    sender.address = "127.0.4.1";
    const LogCapture log;
    const auto refusalsAfter = [&](int count) {
        for (int line = 0; line < count; ++line) lines->SendPrivateMessage(sender, {"absent-amal", "hi", true});
        return log.Count(AbsentMessagesFullReason);
    };
    const int perDay = lines->keptPerSenderPerDay;

    Clock::Advance(TimeSpan::FromDays(365));
    EXPECT_EQ(refusalsAfter(1), 0);
    Clock::Advance(TimeSpan::FromDays(-365));
    Clock::Advance(TimeSpan::FromHours(25));
    EXPECT_EQ(refusalsAfter(perDay), 0) << "a new day on the right clock, a new allowance";
    // The control: within the day the allowance holds.
    EXPECT_EQ(refusalsAfter(1), 1);
    Clock::Reset();
    server->DestroyNow();
}

/// Stands between one client and the server on loopback and passes each datagram on at once, but loses every try of
/// the client's that carries a text, for as long as it is told: as a link that loses one message again and again while
/// the later ones get through, so that the server holds them back in order behind it until it comes.
class LosingRelay {
public:
    explicit LosingRelay(uint16_t serverPort) : m_Socket(::socket(AF_INET, SOCK_DGRAM, 0)) {
        sockaddr_in address = Loopback(0);
        socklen_t size = sizeof(address);
        EXPECT_EQ(::bind(m_Socket, reinterpret_cast<const sockaddr*>(&address), size), 0);
        getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
        m_Thread = std::jthread([this, serverPort](std::stop_token stop) { Run(stop, serverPort); });
    }

    ~LosingRelay() {
        m_Thread = {};
        close(m_Socket);
    }

    /// From now on; nothing for none. Of ASCII, which the chat's wire holds as UTF-16.
    void Lose(std::string_view text) {
        const std::scoped_lock lock(m_Mutex);
        m_Lost.clear();
        for (const char letter : text) m_Lost += {letter, '\0'};
    }

    uint16_t port = 0;
    std::atomic<int> lost = 0;

private:
    static sockaddr_in Loopback(uint16_t port) {
        return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    }

    void Run(const std::stop_token& stop, uint16_t serverPort) {
        uint16_t clientPort = 0;
        while (!stop.stop_requested()) {
            if (pollfd request{m_Socket, POLLIN}; poll(&request, 1, 5) <= 0) continue;
            char datagram[4096];
            sockaddr_in from{};
            socklen_t size = sizeof(from);
            const ssize_t length =
                recvfrom(m_Socket, datagram, sizeof(datagram), 0, reinterpret_cast<sockaddr*>(&from), &size);
            if (length <= 0) continue;
            const bool isFromServer = ntohs(from.sin_port) == serverPort;
            if (!isFromServer) clientPort = ntohs(from.sin_port);
            if (const std::scoped_lock lock(m_Mutex);
                !isFromServer && !m_Lost.empty() &&
                std::string_view(datagram, static_cast<size_t>(length)).find(m_Lost) != std::string_view::npos) {
                ++lost;
                continue;
            }
            const sockaddr_in to = Loopback(isFromServer ? clientPort : serverPort);
            sendto(m_Socket, datagram, static_cast<size_t>(length), 0, reinterpret_cast<const sockaddr*>(&to),
                   sizeof(to));
        }
    }

    int m_Socket;
    std::mutex m_Mutex;
    std::string m_Lost;
    std::jthread m_Thread;
};

/// A player in "Global" whose datagrams go through the relay; the listener is there already.
class HeldLinesTest : public ChatServerTest {
protected:
    HeldLinesTest() {
        SetLineRate(server, {.burst = 3, .perSecond = 2});
        relay.emplace(server.Port());
        listener = &Connected();
        Subscribe(*listener, "Global");
        typist = &peers.emplace_back(services);
        typist->client->SetServerConfig("127.0.0.1", relay->port);
        Reconnect(*typist);
        Subscribe(*typist, "Global");
    }

    /// Types one line every so often for so many, the texts numbered from 0, while the relay loses each try of the
    /// one numbered `held` from when it is typed until that many seconds after the first.
    void Type(std::string_view text, int count, double everySeconds, int held, double heldUntilSeconds) {
        const auto start = std::chrono::steady_clock::now();
        int typed = 0;
        ASSERT_TRUE(AwaitInRealTime(
            [&] {
                const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                if (seconds >= heldUntilSeconds) relay->Lose({});
                if (typed < count && seconds >= typed * everySeconds) {
                    const std::string line = fmt::format("{} {}", text, typed);
                    if (typed == held) relay->Lose(line);
                    typist->client->SendMessageInChannel("Global", line);
                    ++typed;
                }
                return typed == count && seconds >= heldUntilSeconds;
            },
            30));
        EXPECT_GT(relay->lost, 0);
    }

    std::optional<LosingRelay> relay;
    ChatPeer* listener = nullptr;
    ChatPeer* typist = nullptr;
};

TEST_F(HeldLinesTest, LinesHeldBackBehindALostOneCountAsTheyCameAndAreAllHeard) {
    // A line each 0.6 s, slower than the pace; the third is lost for 3.3 s, so that five or six more come and wait
    // behind it, and then all come out together: more than the burst.
    Type("line", 10, 0.6, 2, 4.5);
    ASSERT_TRUE(AwaitInRealTime([&] { return std::ranges::count(listener->heard, "Global: line 9") > 0; }, 10));
    std::vector<std::string> expected;
    for (int line = 0; line < 10; ++line) expected.push_back("Global: line " + std::to_string(line));
    EXPECT_EQ(HeardSoFar(*listener), expected);
    for (const std::string& line : HeardSoFar(*typist)) EXPECT_FALSE(line.starts_with("refused")) << line;
}

TEST_F(HeldLinesTest, AFloodHeldBackBehindALostLineGetsOnlyItsBurstAndRate) {
    // Twenty lines a second for 4 s, one of which is lost again and again for 2.5 s, with all after it held back.
    const auto start = std::chrono::steady_clock::now();
    Type("flood", 80, 0.05, 10, 3);
    std::ignore = HeardSoFar(*typist);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::vector<std::string> heard = HeardSoFar(*listener);
    // The burst, and the rate over no more than the time until the server had dealt with all of them (and a frame of
    // its own before the first came).
    EXPECT_LE(std::ssize(heard), static_cast<long>(3 + 2 * (seconds + 0.05))) << testing::PrintToString(heard);
    EXPECT_GE(std::ssize(heard), 3 + 2 * 3);
}

TEST_F(ChatServerTest, InvitationsToOnePlayerGoAtThePaceOfLinesAndTheirSenderIsTold) {
    ChatPeer &pest = Connected(), &player = Connected(), &friendly = ConnectedFrom("127.0.0.2");
    const int& invitations = InvitationsReaching(player);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 300; ++i) pest.party->InviteUser(player.Id(), "", 4);
    EXPECT_TRUE(pest.Hears("refused You are sending messages too fast"));
    // The pest's invitations to him do not hold back another player's.
    const std::string partyId = Invite(friendly, player);
    HeardSoFar(pest);
    HeardSoFar(player);
    const long most =
        10 + static_cast<long>(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()) + 1;
    // Of the pest's, no more than those that may wait for the player's answer at once came, and the friend's.
    EXPECT_EQ(invitations, 5);
    EXPECT_LE(invitations, most + 1);
    player.party->RespondInvitation(partyId, "", 0);
    EXPECT_TRUE(player.Hears("joined"));
}

TEST_F(ChatServerTest, GuestsOfOneAddressLeaveAPlayerAFewInvitationsAtOnceAndAFriendsGoesOnceHeAnswers) {
    // Every peer here comes from the loopback address, as guests made behind one address would.
    ChatPeer &player = Connected(), &friendly = Connected();
    std::vector<ChatPeer*> pests;
    for (int i = 0; i < 40; ++i) pests.push_back(&Connected());
    const int& invitations = InvitationsReaching(player);
    for (ChatPeer* pest : pests) {
        for (int i = 0; i < 3; ++i) pest->party->InviteUser(player.Id(), "", 4);
    }
    long told = 0;
    for (ChatPeer* pest : pests) {
        told += std::ranges::count(HeardSoFar(*pest), "refused That player has too many invitations waiting");
    }
    std::vector<std::string> shown;
    for (const std::string& line : HeardSoFar(player)) {
        if (line.starts_with("invited ")) shown.push_back(line.substr(8));
    }
    EXPECT_EQ(invitations, 4);
    EXPECT_EQ(shown.size(), 4u);
    EXPECT_EQ(told, 116);

    // A friend behind the same address waits as they do, until the player answers those he got.
    friendly.party->InviteUser(player.Id(), "", 4);
    EXPECT_TRUE(friendly.Hears("refused That player has too many invitations waiting"));
    for (const std::string& partyId : shown) player.party->RespondInvitation(partyId, "", 1);
    const std::string partyId = Invite(friendly, player);
    player.party->RespondInvitation(partyId, "", 0);
    EXPECT_TRUE(player.Hears("joined"));
    EXPECT_EQ(invitations, 5);

    // One that nobody answers waits only as long as its popup counts down.
    for (int i = 0; i < 4; ++i) pests[i]->party->InviteUser(player.Id(), "", 4);
    const auto sent = std::chrono::steady_clock::now();
    pests[4]->party->InviteUser(player.Id(), "", 4);
    EXPECT_TRUE(pests[4]->Hears("refused That player has too many invitations waiting"));
    ASSERT_TRUE(AwaitInRealTime([&] { return std::chrono::steady_clock::now() > sent + std::chrono::seconds(31); }));
    pests[4]->party->InviteUser(player.Id(), "", 4);
    HeardSoFar(*pests[4]);
    HeardSoFar(player);
    EXPECT_EQ(invitations, 10);
}

TEST_F(ChatServerTest, GuestsOfOneAddressBringAPlayerTheirPrivateLinesTogetherAtAFewPeoplesPace) {
    // Forty guests made behind one address (the loopback's), a family behind another and a friend behind a third.
    ChatPeer &player = Connected(), &friendly = ConnectedFrom("127.0.0.2");
    std::vector<ChatPeer*> pests, family;
    for (int i = 0; i < 40; ++i) pests.push_back(&Connected());
    for (int i = 0; i < 4; ++i) family.push_back(&ConnectedFrom("127.0.0.3"));
    HeardSoFar(player);

    // Each guest sends his own burst and a little more; meanwhile the friend types a line a second and each of the
    // family one every two seconds, for ten seconds.
    const auto start = std::chrono::steady_clock::now();
    for (ChatPeer* pest : pests) {
        for (int i = 0; i < 12; ++i) pest->client->SendPrivateMessage(player.Id(), "spam", false);
    }
    int typed = 0;
    ASSERT_TRUE(AwaitInRealTime(
        [&] {
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (typed < 10 && seconds >= typed) {
                friendly.client->SendPrivateMessage(player.Id(), fmt::format("friend {}", typed), false);
                if (typed % 2 == 0) {
                    for (ChatPeer* member : family)
                        member->client->SendPrivateMessage(player.Id(), fmt::format("family {}", typed), false);
                }
                ++typed;
            }
            return typed == 10 && std::ranges::count(player.heard, "private friend 9") > 0 &&
                   std::ranges::count(player.heard, "private family 8") == 4;
        },
        30));
    const long most =
        20 + 2 * static_cast<long>(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()) + 2;
    const std::vector<std::string> heard = HeardSoFar(player);
    const long spam = std::ranges::count(heard, "private spam");
    EXPECT_GE(spam, 20);
    EXPECT_LE(spam, most);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(std::ranges::count(heard, fmt::format("private friend {}", i)), 1) << i;
        EXPECT_EQ(std::ranges::count(heard, fmt::format("private family {}", i)), i % 2 == 0 ? 4 : 0) << i;
    }
    // Every guest's line that did not reach him was refused to its sender as too fast; nobody else was refused.
    long told = 0;
    for (ChatPeer* pest : pests)
        told += std::ranges::count(HeardSoFar(*pest), "refused You are sending messages too fast");
    EXPECT_EQ(told + spam, 480);
    family.push_back(&friendly);
    for (ChatPeer* peer : family) {
        for (const std::string& line : HeardSoFar(*peer)) EXPECT_FALSE(line.starts_with("refused")) << line;
    }
}

TEST_F(ChatServerTest, AFloodOfPartyPropertiesAndStatusesReachesTheOthersAtAPersonsPaceAndEndsOnTheLatest) {
    ChatPeer &flooder = Connected(), &member = Connected(), &watcher = Connected();
    const std::string partyId = Invite(flooder, member);
    member.party->RespondInvitation(partyId, "", 0);
    ASSERT_TRUE(member.Hears("joined"));
    watcher.client->AddFriends({flooder.Id()});
    ASSERT_TRUE(watcher.Hears("status " + flooder.Id()));
    // Each change reaches the member as it comes off the wire; they are counted there.
    std::vector<std::string> properties;
    member.client->Network().RegisterNamedMessageHandler(
        partyId, {&member, [&](ClientId, BufferReader& reader) {
                      if (Decode<PartyMessageType>(reader) != UpdateUserCustomPropertiesPartyMessage::Type) return;
                      properties.push_back(Decode<UpdateUserCustomPropertiesPartyMessage>(reader).customProperties);
                  }});
    HeardSoFar(member);
    HeardSoFar(watcher);

    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 300; ++i) {
        flooder.party->GetTeamParty()->UpdateUserCustomProperties(fmt::format("car {}", i));
        flooder.client->UpdateStatus(2, fmt::format("race {}", i));
    }
    const std::string latest = fmt::format("status {} 2 race 299", flooder.Id());
    ASSERT_TRUE(AwaitInRealTime([&] { return !properties.empty() && properties.back() == "car 299"; }, 10));
    ASSERT_TRUE(AwaitInRealTime([&] { return std::ranges::count(watcher.heard, latest) > 0; }, 10));
    const long most =
        10 + static_cast<long>(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()) + 1;
    const std::vector<std::string> statuses = HeardSoFar(watcher);
    HeardSoFar(member);
    EXPECT_GE(properties.size(), 10u);
    EXPECT_LE(static_cast<long>(properties.size()), most);
    EXPECT_EQ(properties.back(), "car 299");
    EXPECT_GE(statuses.size(), 10u);
    EXPECT_LE(static_cast<long>(statuses.size()), most);
    EXPECT_EQ(statuses.back(), latest);
}

TEST_F(ChatServerTest, AsksToJoinAPartyGoAtThePaceOfLinesAndTheirSenderIsTold) {
    ChatPeer &leader = Connected(), &invitee = Connected(), &pest = Connected(), &asker = Connected();
    const std::string partyId = Invite(leader, invitee);
    // Each ask reaches every member as it comes off the wire; they are counted there, by who asked.
    std::map<std::string, int> asks;
    leader.client->Network().RegisterNamedMessageHandler(
        partyId, {&leader, [&](ClientId, BufferReader& reader) {
                      if (Decode<PartyMessageType>(reader) != RequestedToJoinInPartyMessage::Type) return;
                      const std::string id = Decode<RequestedToJoinInPartyMessage>(reader).requestedUser.userId;
                      ++asks[id == pest.Id() ? "pest" : id == asker.Id() ? "asker" : "other"];
                  }});
    const std::string ask = Encode(RequestToJoinParty{partyId}, NetworkUtility::MaxBufferSize);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 300; ++i) pest.client->Network().SendUnnamedMessage(Receivers(ServerClientId), ask);
    EXPECT_TRUE(pest.Hears("refused You are sending messages too fast"));
    // The pest's asks do not hold back another player's.
    asker.client->Network().SendUnnamedMessage(Receivers(ServerClientId), ask);
    HeardSoFar(pest);
    HeardSoFar(asker);
    EXPECT_TRUE(AwaitInRealTime([&] { return asks["asker"] == 1; }));
    HeardSoFar(leader);
    const long most =
        10 + static_cast<long>(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()) + 1;
    EXPECT_GE(asks["pest"], 10);
    EXPECT_LE(asks["pest"], most + 1);
    EXPECT_EQ(asks["other"], 0);
}

/// Seconds of a core that the process has used so far.
double CpuSeconds(pid_t process) {
    std::ifstream file(fmt::format("/proc/{}/stat", process));
    const std::string stat((std::istreambuf_iterator<char>(file)), {});
    const std::vector<std::string> fields = Split(stat.substr(stat.rfind(')') + 2), ' ');
    return (std::stod(fields.at(11)) + std::stod(fields.at(12))) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

TEST_F(ChatServerTest, ACrowdOfAddressesFillingChannelsWithLongLinesHoldsNoHonestPairBackNorTheServerAfterwards) {
    // Ten addresses of forty guests, each in sixteen channels of his own; an honest pair elsewhere, already talking.
    std::vector<ChatPeer*> crowd;
    for (int address = 1; address <= 10; ++address) {
        for (int guest = 0; guest < 40; ++guest) {
            ChatPeer& peer = peers.emplace_back(services);
            peer.client->Network().localAddress = fmt::format("127.0.1.{}", address);
            peer.Connect();
            crowd.push_back(&peer);
        }
    }
    ChatPeer &one = ConnectedFrom("127.0.2.1"), &other = ConnectedFrom("127.0.2.2");
    Subscribe(one, "Global");
    Subscribe(other, "Global");
    ASSERT_TRUE(AwaitInRealTime(
        [&] { return std::ranges::all_of(crowd, [](ChatPeer* peer) { return peer->heard.size() > 0; }); }, 120));
    const auto channel = [](size_t guest, int index) { return fmt::format("{} {}", guest, index); };
    for (size_t guest = 0; guest < crowd.size(); ++guest) {
        std::vector<std::string> names;
        for (int index = 0; index < 16; ++index) names.push_back(channel(guest, index));
        crowd[guest]->client->SubscribeChannel({ChannelType::Public, names, 30});
    }

    // Each of the crowd says ten lines of 1,300 letters in each of his channels, a round every one and a half seconds,
    // then they all fall silent; one of the pair says a line every 1.2 s throughout, and a fresh player comes.
    const std::string longest =
        Encode(SendTextMessageInChannel{std::string(1300, 'x')}, NetworkUtility::ChannelBufferSize);
    const pid_t process = server.ProcessId();
    const auto start = std::chrono::steady_clock::now();
    const auto since = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    int rounds = 0, said = 0;
    double slowest = 0, cpuAtSilence = 0, cpuAtEnd = 0;
    std::optional<std::chrono::steady_clock::time_point> saidAt;
    ChatPeer* fresh = nullptr;
    ASSERT_TRUE(AwaitInRealTime(
        [&] {
            const double seconds = since();
            if (rounds < 10 && seconds >= 1 + rounds * 1.5) {
                for (size_t guest = 0; guest < crowd.size(); ++guest) {
                    for (int index = 0; index < 16; ++index) {
                        crowd[guest]->client->Network().SendNamedMessage(channel(guest, index),
                                                                         Receivers(ServerClientId), longest);
                    }
                }
                ++rounds;
            }
            const std::string expected = fmt::format("Global: {}", said - 1);
            if (saidAt && std::erase(other.heard, expected) > 0) {
                slowest = std::max(slowest,
                                   std::chrono::duration<double>(std::chrono::steady_clock::now() - *saidAt).count());
                saidAt.reset();
            }
            if (!saidAt && seconds >= said * 1.2) {
                one.client->SendMessageInChannel("Global", std::to_string(said++));
                saidAt = std::chrono::steady_clock::now();
            }
            if (saidAt && std::chrono::steady_clock::now() - *saidAt > std::chrono::seconds(5)) return true;
            if (!fresh && seconds >= 4) {
                fresh = &peers.emplace_back(services);
                fresh->client->Network().localAddress = "127.0.2.3";
                fresh->Connect();
            }
            if (cpuAtSilence == 0 && seconds >= 18) cpuAtSilence = CpuSeconds(process);
            if (cpuAtEnd == 0 && seconds >= 23) cpuAtEnd = CpuSeconds(process);
            return cpuAtEnd > 0;
        },
        60));
    EXPECT_LT(slowest, 1.0);
    EXPECT_FALSE(saidAt) << "a line of the pair was never heard";
    // Once the crowd is silent, the server waits as an idle one does.
    EXPECT_LT(cpuAtEnd - cpuAtSilence, 0.25 * 5);
    EXPECT_EQ(fresh->heard.front(), "connected");
    // Each address got its own pace, not each of its guests': far fewer than the 64,000 lines went.
    long refused = 0;
    for (ChatPeer* peer : crowd)
        refused += std::ranges::count(peer->heard, "refused You are sending messages too fast");
    EXPECT_GT(refused, 50'000);
}

TEST_F(ChatServerTest, TheGuestsOfOneAddressKeepTheirLatestThousandLinesInChannelsAndNobodyElsesGo) {
    AllowFloods(server);
    ChatPeer& other = ConnectedFrom("127.0.3.2");
    std::vector<ChatPeer*> guests;
    for (int i = 0; i < 4; ++i) guests.push_back(&ConnectedFrom("127.0.3.1"));
    std::vector<std::string> names;
    for (int guest = 0; guest < 4; ++guest) {
        for (int index = 0; index < 16; ++index) {
            names.push_back(fmt::format("{} {}", guest, index));
            Subscribe(*guests[guest], names.back());
        }
    }
    Subscribe(other, names[0]);
    other.client->SendMessageInChannel(names[0], "mine");
    // 1,280 lines, twenty in each of the 64 channels, oldest first round by round.
    for (int line = 0; line < 20; ++line) {
        for (const std::string& name : names)
            guests[std::stoi(name)]->client->SendMessageInChannel(name, std::to_string(line));
    }
    for (ChatPeer* guest : guests) HeardSoFar(*guest);

    ChatPeer& reader = ConnectedFrom("127.0.3.3");
    std::map<std::string, int> heard;
    for (size_t first = 0; first < names.size(); first += 16) {
        const std::vector<std::string> some(names.begin() + first, names.begin() + first + 16);
        reader.client->SubscribeChannel({ChannelType::Public, some, 30});
        std::ignore = AwaitInRealTime([&] {
            return std::ranges::count_if(reader.heard, [](const auto& line) { return line.ends_with(": 19"); }) == 16;
        });
        for (const std::string& line : HeardSoFar(reader)) ++heard[line];
        reader.client->UnSubscribeChannel(ChannelType::Public, some);
        ASSERT_TRUE(reader.Hears("unsubscribed"));
    }
    EXPECT_EQ(heard[names[0] + ": mine"], 1);
    long crowd = 0;
    for (const auto& [line, count] : heard) crowd += Contains(line, ": ") && !Contains(line, "mine") ? count : 0;
    EXPECT_EQ(crowd, 1000);
    // The oldest went: each channel keeps its latest lines.
    for (const std::string& name : names) {
        EXPECT_EQ(heard[name + ": 19"], 1) << name;
        EXPECT_EQ(heard[name + ": 0"], 0) << name;
    }
}

TEST_F(ChatServerTest, KeptPrivateMessagesSurviveAKillAndArriveOnce) {
    AllowFloods(server);
    ChatPeer &sender = Connected(), &receiver = peers.emplace_back(services);
    std::vector<std::string> expected;
    for (int i = 0; i < 32; ++i) {
        sender.client->SendPrivateMessage(receiver.Id(), std::to_string(i), true);
        if (i >= 2) expected.push_back("private " + std::to_string(i));
    }
    ASSERT_TRUE(sender.Hears("private 31"));
    server.Stop(SIGKILL);
    std::filesystem::remove(server.Folder() / "chat_server.log");
    server.Start();

    Reconnect(receiver);
    EXPECT_EQ(HeardSoFar(receiver), expected);
    Reconnect(receiver);
    EXPECT_THAT(HeardSoFar(receiver), testing::IsEmpty());
}

/// The store's bytes with garbage over its second page, where its one table begins.
std::string WithSecondPageDamaged(std::string bytes) {
    const std::size_t pageSize = (std::size_t(std::uint8_t(bytes.at(16))) << 8) | std::uint8_t(bytes.at(17));
    if (bytes.size() < 2 * pageSize) return bytes;
    for (std::size_t at = pageSize; at < 2 * pageSize; ++at) bytes[at] = static_cast<char>((at * 131) % 251);
    return bytes;
}

TEST_F(ChatServerTest, ADamagedStoreIsRefusedAtStartKeptAsItIsAndNotStartedAgainAfterACrash) {
    ChatPeer &sender = Connected(), &receiver = peers.emplace_back(services);
    for (const char* text : {"one", "two"}) {
        sender.client->SendPrivateMessage(receiver.Id(), text, true);
        ASSERT_TRUE(sender.Hears(std::string("private ") + text));
    }
    server.Stop(SIGTERM);
    const std::filesystem::path store = server.Folder() / Server::StoreFileName;
    const std::string whole = *Files::Read(store);
    const std::string damaged = WithSecondPageDamaged(whole);
    ASSERT_NE(damaged, whole);

    // The services' start of a chat server on it is refused with the line that names the file, and so is a start again.
    const TemporaryFolder copy;
    Files::WriteAtomically(copy.Path() / Server::StoreFileName, damaged);
    const auto refusalOfStart = [&] {
        try {
            LocalServices::ChatServerProcess refused(copy.Path(), {.backendUrl = services.Url()});
            return std::string();
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
    };
    EXPECT_THAT(refusalOfStart(), testing::HasSubstr((copy.Path() / Server::StoreFileName).string() + " is damaged"));
    EXPECT_TRUE(Files::Read(copy.Path() / Server::StoreFileName) == damaged) << "kept as it was";
    Files::WriteAtomically(store, damaged);
    EXPECT_THROW(server.Start(), std::runtime_error);
    EXPECT_EQ(server.ProcessId(), 0);
    EXPECT_TRUE(Files::Read(store) == damaged) << "kept as it was";

    // Damaged under a running server that then crashes: it refuses the store itself, and is not started again on it.
    Files::WriteAtomically(store, whole);
    server.Start();
    EXPECT_TRUE(AwaitInRealTime([&] { return ServerHasLogged("Average FPS: "); }));
    const pid_t crashing = server.ProcessId();
    ASSERT_EQ(::kill(crashing, SIGSTOP), 0);
    Files::WriteAtomically(store, damaged);
    for (const char* log : {"-wal", "-shm"}) std::filesystem::remove(store.string() + log);
    std::filesystem::remove(server.Folder() / "chat_server.log");
    ASSERT_EQ(::kill(crashing, SIGKILL), 0);
    EXPECT_TRUE(AwaitInRealTime([&] { return log.Contains("The chat server refuses its store"); }, 30));
    EXPECT_TRUE(ServerHasLogged(store.string() + " is damaged"));
    // A server started again would have come within two seconds.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    EXPECT_EQ(server.ProcessId(), 0);
    EXPECT_EQ(log.Count("The chat server ended by itself"), 1);
    EXPECT_TRUE(Files::Read(store) == damaged) << "kept as it was";

    // Put back whole, it starts, and what it kept arrives.
    Files::WriteAtomically(store, whole);
    server.Start();
    Reconnect(receiver);
    EXPECT_THAT(HeardSoFar(receiver), testing::ElementsAre("private one", "private two"));
}

TEST_F(ChatServerTest, AStoreThatCannotBeOpenedIsEmptyBesideItsLogOrHasADamagedLogIsRefusedAtStart) {
    ChatPeer &sender = Connected(), &receiver = peers.emplace_back(services);
    for (const char* text : {"one", "two", "three"}) {
        sender.client->SendPrivateMessage(receiver.Id(), text, true);
        ASSERT_TRUE(sender.Hears(std::string("private ") + text));
    }
    // Killed, so that the lines are in the store's log of writes still.
    server.Stop(SIGKILL);
    const std::filesystem::path store = server.Folder() / Server::StoreFileName, writes = store.string() + "-wal";
    const TemporaryFolder aside;
    for (const std::filesystem::path& file : {store, writes})
        std::filesystem::copy_file(file, aside.Path() / file.filename());
    const auto putBack = [&] {
        std::filesystem::remove_all(store);
        std::filesystem::remove(store.string() + "-shm");
        for (const std::filesystem::path& file : {store, writes})
            std::filesystem::copy_file(aside.Path() / file.filename(), file,
                                       std::filesystem::copy_options::overwrite_existing);
    };

    struct Case {
        const char* name;
        std::function<void()> damage;
        /// What the refusal says.
        std::string line;
    };
    const std::vector<Case> cases = {
        {"a folder in its place",
         [&] {
             std::filesystem::remove(store);
             std::filesystem::create_directory(store);
         },
         "Cannot open " + store.string() + ": it is no file"},
        {"a link to nothing",
         [&] {
             std::filesystem::remove(store);
             std::filesystem::create_symlink(aside.Path() / "gone.db", store);
         },
         "Cannot open " + store.string() + ": it is a link to"},
        {"emptied beside its log",
         [&] {
             std::filesystem::resize_file(store, 0);
             std::filesystem::remove(writes);
         },
         "holds the chat server's chat_server.log but its chat_server.db is missing or empty"},
        {"a log of writes damaged before its last commit",
         [&] {
             std::string bytes = *Files::Read(writes);
             // The first frame's page, after the log's header of 32 bytes and the frame's own of 24.
             for (std::size_t at = 32 + 24 + 100; at < 32 + 24 + 200; ++at) bytes[at] ^= 0x5a;
             Files::WriteAtomically(writes, bytes);
         },
         writes.string() + " is damaged"},
    };
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.name);
        refused.damage();
        try {
            server.Start();
            ADD_FAILURE() << "started";
        } catch (const std::exception& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(refused.line));
        }
        EXPECT_EQ(server.ProcessId(), 0);
        putBack();
    }

    // Whole again, it starts, and every line it kept arrives.
    server.Start();
    Reconnect(receiver);
    EXPECT_THAT(HeardSoFar(receiver), testing::ElementsAre("private one", "private two", "private three"));
}

void BecomeFriends(ChatPeer& asking, ChatPeer& accepting);

/// The server keeps its messages on a small disk of their own, which a test fills; its log stays where it was.
class FullDiskTest : public ChatServerTest {
protected:
    explicit FullDiskTest(std::uint64_t diskBytes = 4 << 20) : disk{diskBytes, folder.Path() / "disk"} {}

    void SetUp() override {
        if (!disk.IsMounted()) GTEST_SKIP() << SmallDisk::NotMounted;
        // Once the server has made its store: a link to nothing in its place is refused.
        ASSERT_TRUE(AwaitInRealTime([&] { return ServerHasLogged("Average FPS: "); }));
        server.Stop(SIGTERM);
        // The store and its journal beside it go there, and a link to it stays in its place.
        const std::filesystem::path store = server.Folder() / "chat_server.db";
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const std::filesystem::path file = store.string() + suffix;
            if (!std::filesystem::exists(file)) continue;
            std::filesystem::copy_file(file, disk.Path() / file.filename());
            std::filesystem::remove(file);
        }
        std::filesystem::create_symlink(disk.Path() / store.filename(), store);
        Restart(SIGTERM);
    }

    void Restart(int signal) {
        server.Stop(signal);
        std::filesystem::remove(server.Folder() / "chat_server.log");
        server.Start();
    }

    TemporaryFolder folder;
    SmallDisk disk;
};

TEST_F(FullDiskTest, AMessageThatCannotBeKeptIsRefusedToItsSenderAndNoneAcknowledgedIsLost) {
    ChatPeer &sender = Connected(), &receiver = peers.emplace_back(services);
    sender.client->SendPrivateMessage(receiver.Id(), "before", true);
    ASSERT_TRUE(sender.Hears("private before"));
    disk.FillUpTo(0);
    sender.client->SendPrivateMessage(receiver.Id(), "on a full disk", true);
    EXPECT_THAT(HeardSoFar(sender), testing::ElementsAre("refused The server cannot keep your message now"));
    disk.Empty();
    sender.client->SendPrivateMessage(receiver.Id(), "after", true);
    ASSERT_TRUE(sender.Hears("private after"));

    Restart(SIGKILL);
    Reconnect(receiver);
    EXPECT_THAT(HeardSoFar(receiver), testing::ElementsAre("private before", "private after"));
}

TEST_F(FullDiskTest, AStoreThatTheDiskHasNoRoomToOpenIsToldAsSuchAndOpensAsItIsOnceThereIsRoom) {
    ChatPeer &sender = Connected(), &receiver = peers.emplace_back(services);
    for (const char* text : {"one", "two"}) {
        sender.client->SendPrivateMessage(receiver.Id(), text, true);
        ASSERT_TRUE(sender.Hears(std::string("private ") + text));
    }
    // Stopped, it leaves no log of writes or shared memory beside the store: a start makes them again.
    server.Stop(SIGTERM);
    const std::filesystem::path store = disk.Path() / Server::StoreFileName;
    for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(store.string() + suffix);
    const std::string whole = *Files::Read(store);
    disk.FillUpTo(0);
    std::filesystem::remove(server.Folder() / "chat_server.log");
    server.Start();
    EXPECT_TRUE(
        AwaitInRealTime([&] { return log.Contains("The disk has no room to open the chat server's store"); }, 30));
    EXPECT_TRUE(ServerHasLogged("The disk has no room to open " + (server.Folder() / Server::StoreFileName).string()));
    EXPECT_FALSE(log.Contains("refuses its store")) << "told as a damaged store";
    EXPECT_TRUE(Files::Read(store) == whole) << "kept as it was";

    // With room again, the tries that go on find it.
    disk.Empty();
    EXPECT_TRUE(AwaitInRealTime([&] { return ServerHasLogged("Average FPS: "); }, 40));
    Reconnect(receiver);
    EXPECT_THAT(HeardSoFar(receiver), testing::ElementsAre("private one", "private two"));
}

TEST_F(FullDiskTest, KeptMessagesThatTheFullDiskCannotLetGoOfArriveOnceAllTheSame) {
    ChatPeer &sender = Connected(), &receiver = peers.emplace_back(services);
    for (const char* text : {"one", "two"}) {
        sender.client->SendPrivateMessage(receiver.Id(), text, true);
        ASSERT_TRUE(sender.Hears(std::string("private ") + text));
    }
    disk.FillUpTo(0);
    Reconnect(receiver);
    std::vector<std::string> heard = HeardSoFar(receiver);
    receiver.client->DisConnect();
    disk.Empty();

    Restart(SIGKILL);
    for (int comes = 0; comes < 2; ++comes) {
        Reconnect(receiver);
        std::ranges::copy(HeardSoFar(receiver), std::back_inserter(heard));
        receiver.client->DisConnect();
    }
    EXPECT_THAT(heard, testing::ElementsAre("private one", "private two"));
}

TEST_F(FullDiskTest, AFriendsLineThatTakesAStrangersPlaceIsStoredWholeOrNotAtAll) {
    AllowFloods(server);
    ChatPeer &receiver = peers.emplace_back(services), &friendly = ConnectedFrom("127.0.14.1"),
             &stranger = ConnectedFrom("127.0.14.2");
    BecomeFriends(receiver, friendly);
    // Long lines, so that the new history takes more room than the stranger's notice.
    const std::string line(300, 's');
    for (int i = 0; i < 30; ++i) stranger.client->SendPrivateMessage(receiver.Id(), line, true);
    ASSERT_TRUE(AwaitInRealTime([&] { return std::ranges::count(stranger.heard, "private " + line) == 30; }));
    stranger.client->DisConnect();

    // Room for a small write, not for the whole change.
    disk.FillUpTo(16 << 10);
    friendly.client->SendPrivateMessage(receiver.Id(), "see you at the dunes", true);
    // Once the thirty are full, the back-end says who his friends are first.
    EXPECT_TRUE(AwaitInRealTime([&] { return !friendly.heard.empty(); }));
    EXPECT_THAT(HeardSoFar(friendly), testing::ElementsAre("refused The server cannot keep your message now"));
    disk.Empty();

    Restart(SIGKILL);
    Reconnect(stranger);
    EXPECT_THAT(HeardSoFar(stranger), testing::IsEmpty());
    Reconnect(receiver);
    const std::vector<std::string> heard = HeardSoFar(receiver);
    EXPECT_EQ(std::ranges::count(heard, "private " + line), 30);
    EXPECT_EQ(heard.size(), 30u);
}

/// The same, with room for the disk's bound of kept lines to be seen: a reserve of 4 MiB, and 8 MiB before it in which
/// an address keeps no more than a newcomer's share (256 KiB) or the mean of the others.
class KeptLinesBoundTest : public FullDiskTest {
protected:
    static constexpr std::uint64_t ReserveBytes = 4 << 20;
    static constexpr std::uint64_t CrowdedBytes = 8 << 20;

    KeptLinesBoundTest() : FullDiskTest(24 << 20) {}
    void SetUp() override {
        FullDiskTest::SetUp();
        if (IsSkipped()) return;
        ChangeSettings(server, [](Chat::Server::ChatServerSettings& settings) {
            settings.lineRate = {.burst = 1e9, .perSecond = 1e9};
            settings.storeReserveBytes = ReserveBytes;
            settings.storeCrowdedBytes = CrowdedBytes;
        });
    }

    /// What the sender's messages came to: kept (echoed) and not kept for want of room.
    std::pair<int, int> Answers(ChatPeer& sender, const std::string& text, int sent) {
        const std::string kept = "private " + text, refused = std::string("refused ") + Chat::MessageNotStoredReason;
        EXPECT_TRUE(AwaitInRealTime([&] {
            return std::ranges::count(sender.heard, kept) + std::ranges::count(sender.heard, refused) >= sent;
        })) << testing::PrintToString(std::vector<std::string>(sender.heard.begin(), sender.heard.end()));
        const auto counts =
            std::pair<int, int>(std::ranges::count(sender.heard, kept), std::ranges::count(sender.heard, refused));
        sender.heard.clear();
        return counts;
    }

    /// The sender leaves `count` lines of `text` for the receiver, who is away; what they came to, as `Answers` gives.
    std::pair<int, int> Leave(ChatPeer& sender, const ChatPeer& receiver, const std::string& text, int count = 1) {
        for (int i = 0; i < count; ++i) sender.client->SendPrivateMessage(receiver.Id(), text, true);
        return Answers(sender, text, count);
    }

    /// Eight guests of one address leave three lines each for each of 32 absent accounts of their own, who are made
    /// here; what the 768 lines came to, kept and refused.
    std::pair<int, int> Flood(const std::string& address, std::vector<ChatPeer*>& guests,
                              std::vector<ChatPeer*>& absent) {
        for (int guest = 0; guest < 8; ++guest) guests.push_back(&ConnectedFrom(address));
        for (int receiver = 0; receiver < 32; ++receiver) absent.push_back(&peers.emplace_back(services));
        int kept = 0, refused = 0;
        for (ChatPeer* guest : guests) {
            for (ChatPeer* receiver : absent) {
                for (int i = 0; i < 3; ++i) guest->client->SendPrivateMessage(receiver->Id(), Line, true);
            }
            const auto [guestKept, guestRefused] = Answers(*guest, Line, 96);
            kept += guestKept;
            refused += guestRefused;
        }
        return {kept, refused};
    }

    inline static const std::string Line = std::string(300, 'l');
};

TEST_F(KeptLinesBoundTest, LinesKeptForAbsentPlayersCountAgainstTheirSendersAddress) {
    ChatPeer &honest = ConnectedFrom("127.0.15.1"), &away = peers.emplace_back(services);
    // Just inside the crowded band, with room for the store's log to grow to its size.
    disk.FillUpTo(ReserveBytes + CrowdedBytes - (1 << 20));
    EXPECT_EQ(Leave(honest, away, "see you at the dunes"), std::pair(1, 0));

    // Eight guests of one address leave 768 lines for 32 absent accounts of their own, 430 KB in all, within what
    // each guest and receiver may have kept: the address keeps its share and no more.
    std::vector<ChatPeer*> guests, absent;
    const auto [kept, refused] = Flood("127.0.15.2", guests, absent);
    EXPECT_GT(kept, 300);
    EXPECT_LT(kept, 600);
    EXPECT_EQ(kept + refused, 768);
    // A newcomer's line is kept.
    ChatPeer& newcomer = ConnectedFrom("127.0.15.3");
    EXPECT_EQ(Leave(newcomer, away, "on my way"), std::pair(1, 0));

    // What the receivers took comes back to its senders' address, which keeps lines again.
    for (ChatPeer* receiver : absent) {
        Reconnect(*receiver);
        receiver->client->DisConnect();
    }
    EXPECT_EQ(Leave(*guests.back(), *absent[0], Line, 3), std::pair(3, 0));

    // Within the reserve, nobody's line is kept, a newcomer's neither.
    disk.FillUpTo(ReserveBytes - (1 << 20));
    ChatPeer& late = ConnectedFrom("127.0.15.4");
    EXPECT_EQ(Leave(late, away, "late"), std::pair(0, 1));
}

TEST_F(KeptLinesBoundTest, LinesKeptBeforeARestartStillCountAgainstTheirSendersAddress) {
    ChatPeer &honest = ConnectedFrom("127.0.16.1"), &away = peers.emplace_back(services);
    disk.FillUpTo(ReserveBytes + CrowdedBytes - (1 << 20));
    EXPECT_EQ(Leave(honest, away, "see you at the dunes"), std::pair(1, 0));
    std::vector<ChatPeer*> guests, absent;
    const auto [kept, refused] = Flood("127.0.16.2", guests, absent);
    ASSERT_GT(refused, 0);

    // After a restart the lines that the guests' address keeps still count against it: it keeps no more, and a
    // newcomer's line is kept.
    Restart(SIGTERM);
    ChatPeer& guest = *guests.back();
    guest.client->DisConnect();
    Reconnect(guest);
    guest.heard.clear();
    EXPECT_EQ(Leave(guest, *absent[0], Line, 3), std::pair(0, 3));
    ChatPeer& newcomer = ConnectedFrom("127.0.16.3");
    EXPECT_EQ(Leave(newcomer, away, "on my way"), std::pair(1, 0));
}

TEST_F(ChatServerTest, AStrangersManyKeptMessagesPushOutOnlyHisOwn) {
    AllowFloods(server);
    ChatPeer &friendly = Connected(), &stranger = Connected(), &receiver = peers.emplace_back(services);
    friendly.client->SendPrivateMessage(receiver.Id(), "see you at the dunes", true);
    ASSERT_TRUE(friendly.Hears("private see you at the dunes"));
    for (int i = 0; i < 40; ++i) stranger.client->SendPrivateMessage(receiver.Id(), "spam " + std::to_string(i), true);
    // Once the thirty are full, the back-end says who his friends are first.
    ASSERT_TRUE(AwaitInRealTime([&] { return std::ranges::count(stranger.heard, "private spam 39") > 0; }));
    // He is told of each of his own that went to make room, the oldest, and which they were.
    EXPECT_EQ(std::ranges::count(HeardSoFar(stranger), "refused Older messages of yours to that player were dropped"),
              11);
    std::vector<std::string> oldest;
    for (int i = 0; i <= 10; ++i) oldest.push_back("spam " + std::to_string(i));
    EXPECT_EQ(stranger.dropped, oldest);

    Reconnect(receiver);
    const std::vector<std::string> heard = HeardSoFar(receiver);
    EXPECT_EQ(std::ranges::count(heard, "private see you at the dunes"), 1);
    EXPECT_EQ(heard.size(), 30u);
    EXPECT_EQ(heard.back(), "private spam 39");
}

TEST_F(ChatServerTest, GuestsMadeBehindOneAddressPushOutOnlyTheirOwnKeptMessages) {
    ChatPeer& receiver = peers.emplace_back(services);
    // Thirty-one accounts, of which the friend, elsewhere, is the one whose id comes first, and thirty guests of one
    // stranger behind one address, each of whom leaves one message after the friend's.
    std::vector<ChatPeer*> accounts;
    for (int i = 0; i < 31; ++i) accounts.push_back(&peers.emplace_back(services));
    std::ranges::sort(accounts, {}, [](const ChatPeer* peer) { return peer->Id(); });
    ChatPeer& friendly = *accounts.front();
    friendly.client->Network().localAddress = "127.0.0.2";
    Reconnect(friendly);
    friendly.client->SendPrivateMessage(receiver.Id(), "see you at the dunes", true);
    ASSERT_TRUE(friendly.Hears("private see you at the dunes"));
    for (ChatPeer* guest : std::span(accounts).subspan(1)) {
        Reconnect(*guest);
        guest->client->SendPrivateMessage(receiver.Id(), "spam", true);
        ASSERT_TRUE(guest->Hears("private spam"));
    }

    Reconnect(receiver);
    const std::vector<std::string> heard = HeardSoFar(receiver);
    EXPECT_EQ(std::ranges::count(heard, "private see you at the dunes"), 1);
    EXPECT_EQ(heard.size(), 30u);
}

TEST_F(ChatServerTest, ACrowdOfAddressesPushesOutNoFriendsKeptMessageAndTheMessagesBeyondAreRefusedToTheirSenders) {
    ChatPeer &receiver = peers.emplace_back(services), &friendly = ConnectedFrom("127.0.5.1");
    for (int i = 0; i < 3; ++i) {
        friendly.client->SendPrivateMessage(receiver.Id(), fmt::format("friend {}", i), true);
        ASSERT_TRUE(friendly.Hears(fmt::format("private friend {}", i)));
    }
    // Sixty strangers, each from an address of his own, leave him a line each.
    int refused = 0;
    for (int number = 1; number <= 60; ++number) {
        ChatPeer& stranger = ConnectedFrom(fmt::format("127.0.6.{}", number));
        stranger.client->SendPrivateMessage(receiver.Id(), "spam", true);
        // Once the thirty are full, the back-end says who his friends are first.
        EXPECT_TRUE(AwaitInRealTime([&] { return !stranger.heard.empty(); }));
        const std::vector<std::string> heard = HeardSoFar(stranger);
        refused += std::ranges::count(heard, "refused That player has too many messages waiting");
        EXPECT_EQ(std::ranges::count(heard, "private spam"), number <= 27 ? 1 : 0) << number;
        stranger.client->DisConnect();
    }
    EXPECT_EQ(refused, 33);

    Reconnect(receiver);
    const std::vector<std::string> heard = HeardSoFar(receiver);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(std::ranges::count(heard, fmt::format("private friend {}", i)), 1) << i;
    EXPECT_EQ(heard.size(), 30u);
}

/// Makes them friends through the back-end's own scripts, as their games do: one asks, the other accepts.
void BecomeFriends(ChatPeer& asking, ChatPeer& accepting) {
    const auto entry = [](const ChatPeer& own, const ChatPeer& other, const char* tag) {
        return Json{{"BackendId", own.Id()}, {"FriendBackendId", other.Id()}, {"Tags", {tag}}};
    };
    for (const auto& [player, script, argument] :
         {std::tuple{&asking, "sendFriendRequest", Json{{"requestSend", entry(asking, accepting, "")}}},
          std::tuple{&accepting, "changeFriendsTags", Json{{"requestSendTag", entry(accepting, asking, "Friend")}}}}) {
        const ExecuteScriptResult result = player->player.Send(ExecuteScriptRequest{script, argument});
        ASSERT_FALSE(result.Error) << script;
    }
}

TEST_F(ChatServerTest,
       AFriendsOrFellowMembersLineTakesTheOldestPlaceOfTheAddressHoldingMostOnceStrangersFilledTheThirty) {
    ChatPeer &receiver = ConnectedFrom("127.0.9.1"), &fellow = ConnectedFrom("127.0.9.2"),
             &friendly = ConnectedFrom("127.0.9.3");
    BecomeFriends(receiver, friendly);
    // The fellow was in a party with him before he left.
    receiver.party->RespondInvitation(Invite(fellow, receiver), "", 0);
    ASSERT_TRUE(receiver.Hears("joined"));
    std::ignore = AwaitInRealTime([] { return false; }, 1);
    receiver.client->DisConnect();
    std::ignore = AwaitInRealTime([] { return false; }, 1);
    HeardSoFar(fellow);
    HeardSoFar(friendly);

    // Four guests of one address leave the first lines, then twenty-six strangers each of an address of his own.
    std::vector<ChatPeer*> guests;
    for (int number = 0; number < 4; ++number) {
        ChatPeer& guest = *guests.emplace_back(&ConnectedFrom("127.0.11.1"));
        guest.client->SendPrivateMessage(receiver.Id(), fmt::format("guest {}", number), true);
        ASSERT_TRUE(guest.Hears(fmt::format("private guest {}", number)));
    }
    guests[1]->client->DisConnect();
    for (int number = 1; number <= 26; ++number) {
        ChatPeer& stranger = ConnectedFrom(fmt::format("127.0.10.{}", number));
        stranger.client->SendPrivateMessage(receiver.Id(), "spam", true);
        ASSERT_TRUE(stranger.Hears("private spam")) << number;
        stranger.client->DisConnect();
    }
    ChatPeer& late = ConnectedFrom("127.0.12.1");
    late.client->SendPrivateMessage(receiver.Id(), "spam", true);
    EXPECT_TRUE(late.Hears("refused That player has too many messages waiting"));

    // The oldest guest's line gives way to the friend's, and he hears it at once; the next to the fellow's, and that
    // guest, gone meanwhile, hears it as he comes back.
    for (ChatPeer* close : {&friendly, &fellow}) {
        close->client->SendPrivateMessage(receiver.Id(), "see you at the dunes", true);
        EXPECT_TRUE(close->Hears("private see you at the dunes"));
        EXPECT_THAT(HeardSoFar(*close), testing::IsEmpty());
    }
    EXPECT_TRUE(guests[0]->Hears("refused Older messages of yours to that player were dropped"));
    EXPECT_THAT(HeardSoFar(*guests[0]), testing::IsEmpty());
    EXPECT_THAT(guests[0]->dropped, testing::ElementsAre("guest 0"));
    Reconnect(*guests[1]);
    EXPECT_THAT(HeardSoFar(*guests[1]),
                testing::ElementsAre("refused Older messages of yours to that player were dropped"));
    EXPECT_THAT(guests[1]->dropped, testing::ElementsAre("guest 1"));
    // Told once: the notice is not kept for him again.
    Reconnect(*guests[1]);
    EXPECT_THAT(HeardSoFar(*guests[1]), testing::IsEmpty());
    EXPECT_THAT(HeardSoFar(*guests[2]), testing::IsEmpty());

    Reconnect(receiver);
    const std::vector<std::string> heard = HeardSoFar(receiver);
    EXPECT_EQ(std::ranges::count(heard, "private see you at the dunes"), 2);
    EXPECT_EQ(std::ranges::count(heard, "private spam"), 26);
    EXPECT_THAT(heard, testing::Not(testing::Contains(testing::AnyOf("private guest 0", "private guest 1"))));
    EXPECT_EQ(heard.size(), 30u);
}

TEST_F(ChatServerTest, ACrowdWritingToFullReceiversAsksTheBackEndOnceForEachAndHoldsNoHonestPairNorFriendBack) {
    // Ten absent players whose thirty are full, by three fillers of one address.
    constexpr int Receivers = 10;
    std::vector<ChatPeer*> receivers;
    for (int i = 0; i < Receivers; ++i) receivers.push_back(&peers.emplace_back(services));
    for (int filler = 0; filler < 3; ++filler) {
        ChatPeer& writer = ConnectedFrom("127.0.13.1");
        for (ChatPeer* receiver : receivers) {
            for (int line = 0; line < 10; ++line) writer.client->SendPrivateMessage(receiver->Id(), "fill", true);
        }
        // The back-end is asked about each receiver first.
        ASSERT_TRUE(
            AwaitInRealTime([&] { return std::ranges::count(writer.heard, "private fill") == 10 * Receivers; }));
    }
    ChatPeer& friendly = ConnectedFrom("127.0.13.2");
    BecomeFriends(*receivers.front(), friendly);

    // Twenty strangers each of an address of his own write ten lines to each, all at once, over and over.
    std::vector<ChatPeer*> crowd;
    const auto crowdStart = std::chrono::steady_clock::now();
    for (int number = 1; number <= 20; ++number) crowd.push_back(&ConnectedFrom(fmt::format("127.0.14.{}", number)));
    ChatPeer &writer = ConnectedFrom("127.0.15.1"), &reader = ConnectedFrom("127.0.15.2");
    double slowest = 0;
    for (int round = 0; round < 3; ++round) {
        for (ChatPeer* stranger : crowd) {
            for (ChatPeer* receiver : receivers) {
                for (int line = 0; line < 10; ++line)
                    stranger->client->SendPrivateMessage(receiver->Id(), "spam", true);
            }
        }
        const auto start = std::chrono::steady_clock::now();
        writer.client->SendPrivateMessage(reader.Id(), fmt::format("honest {}", round), false);
        EXPECT_TRUE(reader.Hears(fmt::format("private honest {}", round)));
        slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        friendly.client->SendPrivateMessage(receivers.front()->Id(), fmt::format("friend {}", round), true);
        EXPECT_TRUE(friendly.Hears(fmt::format("private friend {}", round))) << round;
        std::ignore = AwaitInRealTime([] { return false; }, 1);
    }
    EXPECT_LT(slowest, 1);
    for (ChatPeer* stranger : crowd) {
        // Each line is refused, as not kept or as too fast.
        EXPECT_TRUE(AwaitInRealTime([&] {
            return std::ranges::count_if(stranger->heard, [](const std::string& line) {
                       return line.starts_with("refused ");
                   }) == 30 * Receivers;
        }));
        EXPECT_EQ(std::ranges::count(stranger->heard, "private spam"), 0);
    }
    const std::string log = Files::Read(server.Folder() / "chat_server.log").value_or("");
    size_t asked = 0;
    for (size_t at = log.find("Asking the back-end for the friends of"); at != std::string::npos;
         at = log.find("Asking the back-end for the friends of", at + 1)) {
        ++asked;
    }
    // Once for each, and again once a minute, whatever the number of lines.
    const double minutes = std::chrono::duration<double>(std::chrono::steady_clock::now() - crowdStart).count() / 60;
    EXPECT_LE(asked, Receivers * (1 + size_t(minutes)));
    EXPECT_GE(asked, 1u);

    Reconnect(*receivers.front());
    const std::vector<std::string> heard = HeardSoFar(*receivers.front());
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(std::ranges::count(heard, fmt::format("private friend {}", round)), 1);
    EXPECT_EQ(heard.size(), 30u);
}

TEST(ChatServerRestart, AServerThatEndsSoonAfterItsStartWaitsLongerEachTime) {
    const std::tuple<double, double, double> cases[] = {
        {0, 0, 1}, {1, 0.1, 2}, {2, 5, 4}, {16, 1, 30}, {30, 0, 30}, {30, 60, 1}, {0, 3600, 1},
    };
    for (const auto& [lastPause, ran, pause] : cases) {
        EXPECT_EQ(LocalServices::ChatServerRestartPause(lastPause, ran), pause) << lastPause << " " << ran;
    }
}

TEST_F(ChatServerTest, AServerKilledOnItsOwnIsStartedAgainForEveryone) {
    Connected();
    const pid_t killed = server.ProcessId();
    std::filesystem::remove(server.Folder() / "chat_server.log");
    ASSERT_EQ(::kill(killed, SIGKILL), 0);
    ASSERT_TRUE(AwaitInRealTime([&] { return server.ProcessId() != 0 && server.ProcessId() != killed; }, 10));

    ChatPeer &writer = Connected(), &reader = Connected();
    Subscribe(writer, "Global");
    Subscribe(reader, "Global");
    writer.client->SendMessageInChannel("Global", "back");
    EXPECT_TRUE(reader.Hears("Global: back"));
}

TEST_F(ChatServerTest, PrivateMessagesAreKeptOnlyForRealPlayersWithinEachSendersAllowanceAndWhole) {
    AllowFloods(server);
    ChatPeer &sender = Connected(), &receiver = peers.emplace_back(services);
    sender.client->SendPrivateMessage(receiver.Id(), std::string(600, 'a'), true);
    EXPECT_TRUE(sender.Hears("refused The message is too long"));

    // The back-end is asked about a receiver first, so the answers come later than the echoes.
    const auto heardCount = [&](std::string_view text, long count) {
        return AwaitInRealTime([&] { return std::ranges::count(sender.heard, text) >= count; });
    };
    for (int i = 0; i < 20; ++i) sender.client->SendPrivateMessage("made-up-" + std::to_string(i), "hello", true);
    EXPECT_TRUE(heardCount("refused There is no such player", 20));
    // The made-up ones took from the day's allowance of 100 too.
    for (int i = 0; i < 81; ++i) sender.client->SendPrivateMessage(receiver.Id(), "hi", true);
    EXPECT_TRUE(heardCount("private hi", 80));
    const std::vector<std::string> heard = HeardSoFar(sender);
    EXPECT_EQ(std::ranges::count(heard, "private hi"), 80);
    EXPECT_EQ(std::ranges::count(heard, "refused Too many messages are waiting for absent players"), 1);
    for (const auto& entry : std::filesystem::directory_iterator(server.Folder())) {
        if (entry.path().extension() == ".log") continue;
        EXPECT_FALSE(Contains(Files::Read(entry.path()).value_or(""), "made-up-")) << entry.path();
    }
}

TEST_F(ChatServerTest, APartyFillsUpAndOutlivesItsLeader) {
    ChatPeer &leader = Connected(), &second = Connected(), &third = Connected(), &fourth = Connected(),
             &fifth = Connected();
    const std::string partyId = Invite(leader, fifth);
    // Together, these properties exceed every writer but the largest.
    for (ChatPeer* member : {&second, &third, &fourth}) {
        member->party->RespondInvitation(Invite(leader, *member), std::string(1200, 'x'), 0);
        ASSERT_TRUE(member->Hears("joined"));
    }
    EXPECT_TRUE(leader.Hears("party " + leader.Id() + " 4"));
    fifth.party->RespondInvitation(partyId, "", 0);
    EXPECT_TRUE(fifth.Hears("join failed PartyFull"));
    EXPECT_TRUE(log.Contains(" : PartyFull"));

    HeardSoFar(third);
    third.party->GetTeamParty()->KickMember(fourth.Id());
    third.party->GetTeamParty()->MakeLeader(third.Id());
    EXPECT_THAT(HeardSoFar(third), testing::IsEmpty());

    leader.party->GetTeamParty()->LeaveParty();
    EXPECT_TRUE(leader.Hears("left"));
    EXPECT_TRUE(third.Hears("party " + second.Id() + " 3"));
    ASSERT_TRUE(second.Hears("party " + second.Id()));
    second.party->GetTeamParty()->MakeLeader(third.Id());
    EXPECT_TRUE(fourth.Hears("party " + third.Id() + " 3"));
}

TEST_F(ChatServerTest, APartyHoldsNoMoreThanTheServersLimitWhateverItsInviterAsks) {
    ChatPeer &leader = Connected(), &second = Connected(), &third = Connected(), &fourth = Connected(),
             &fifth = Connected();
    const std::string partyId = Invite(leader, fifth, 255);
    for (ChatPeer* member : {&second, &third, &fourth}) {
        member->party->RespondInvitation(Invite(leader, *member, 255), "", 0);
        ASSERT_TRUE(member->Hears("joined"));
    }
    ASSERT_TRUE(leader.Hears("party " + leader.Id() + " 4"));
    EXPECT_EQ(leader.party->GetTeamParty()->partyData.capacity, 4);
    fifth.party->RespondInvitation(partyId, "", 0);
    EXPECT_TRUE(fifth.Hears("join failed PartyFull"));
}

TEST_F(ChatServerTest, AKickedMemberCanNeitherListenNorReturn) {
    ChatPeer &leader = Connected(), &member = Connected();
    const std::string partyId = Invite(leader, member);
    member.party->RespondInvitation(partyId, "", 0);
    ASSERT_TRUE(member.Hears("joined"));
    leader.party->GetTeamParty()->KickMember(member.Id());
    ASSERT_TRUE(member.Hears("left"));

    int overheard = 0;
    member.client->Network().RegisterNamedMessageHandler(partyId, {&member, [&] { ++overheard; }});
    member.party->RespondInvitation(partyId, "", 0);
    EXPECT_TRUE(member.Hears("join failed PartyNoMoreExist"));
    member.client->SubscribeChannel({ChannelType::Public, {partyId}});
    EXPECT_TRUE(member.Hears("subscribed " + partyId + " Channel Not Found"));
    EXPECT_TRUE(log.Contains(" : PartyNoMoreExist"));
    leader.party->GetTeamParty()->SendMessageInParty("between us");
    EXPECT_TRUE(leader.Hears("party: between us"));
    HeardSoFar(member);
    EXPECT_EQ(overheard, 0);
}

TEST_F(ChatServerTest, AKickedPlayerComesBackOnlyOnTheLeadersInvitation) {
    ChatPeer &leader = Connected(), &member = Connected(), &kicked = Connected();
    const std::string partyId = Invite(leader, member);
    member.party->RespondInvitation(partyId, "", 0);
    ASSERT_TRUE(member.Hears("joined"));
    kicked.party->RespondInvitation(Invite(leader, kicked), "", 0);
    ASSERT_TRUE(kicked.Hears("joined"));
    // A member's invitation, sent before the kick, and one sent after it: the answer is sent whether one came or not.
    member.party->InviteUser(kicked.Id(), "", 4);
    ASSERT_TRUE(kicked.Hears("invited " + partyId));
    leader.party->GetTeamParty()->KickMember(kicked.Id());
    ASSERT_TRUE(kicked.Hears("left"));
    for (int round = 0; round < 2; ++round) {
        kicked.party->RespondInvitation(partyId, "", 0);
        EXPECT_TRUE(kicked.Hears("join failed PartyNoMoreExist"));
        member.party->InviteUser(kicked.Id(), "", 4);
    }
    leader.party->GetTeamParty()->SendMessageInParty("between us");
    EXPECT_TRUE(member.Hears("party: between us"));
    EXPECT_THAT(HeardSoFar(kicked), testing::IsEmpty());

    EXPECT_EQ(Invite(leader, kicked), partyId);
    kicked.party->RespondInvitation(partyId, "", 0);
    EXPECT_TRUE(kicked.Hears("joined"));
    EXPECT_TRUE(member.Hears("party " + leader.Id() + " 3"));
}

TEST_F(ChatServerTest, SeatsBelongToSubscribersAndAreFreedWithThem) {
    AllowFloods(server);
    ChatPeer &speaker = Connected(), &listener = Connected(), &outsider = Connected();
    for (ChatPeer* peer : {&speaker, &listener})
        Subscribe(*peer, "Room", {RoomSpeakerSeatService::Type, ChatUserPayload::Type, ChannelSubscriberPayload::Type});
    const Ref<ClientChannel> room = listener.client->FindChannel("Room");
    const SeatConfigs& seats = room->AddOn<RoomSpeakerSeatService>()->seatConfigs;
    const auto speakerSeats = speaker.client->FindChannel("Room")->AddOn<RoomSpeakerSeatService>();

    ClientChannel(*outsider.client, "Room", ChannelType::Public, {RoomSpeakerSeatService::Type})
        .AddOn<RoomSpeakerSeatService>()
        ->TakeSeat(1);
    HeardSoFar(outsider);
    speakerSeats->TakeSeat(3);
    ASSERT_TRUE(AwaitInRealTime([&] { return !seats.empty(); }));
    EXPECT_THAT(seats.Keys(), testing::ElementsAre(3));
    EXPECT_EQ(seats.at(3).seatStatus, SpeakerSeatStatus::Occupied);
    EXPECT_EQ(seats.at(3).user.userId, speaker.Id());
    EXPECT_THAT(room->AddOn<ChannelSubscriberPayload>()->subscriberIds,
                testing::ElementsAre(speaker.Id(), listener.Id()));
    EXPECT_EQ(room->AddOn<ChatUserPayload>()->chatUsers.size(), 2);

    // More seats than can be sent are refused, and the rest works on.
    for (int seat = 0; seat < 256; ++seat) {
        if (seat != 3) speakerSeats->CloseSeat(seat, true);
    }
    HeardSoFar(speaker);
    speaker.client->DisConnect();
    EXPECT_TRUE(AwaitInRealTime([&] { return seats.size() == 254 && !seats.contains(3); }));
}

TEST_F(ChatServerTest, ASeatIsItsOccupantsAloneAndSeatRequestsGoAtThePaceOfLines) {
    ChatPeer &speaker = Connected(), &stranger = Connected();
    for (ChatPeer* peer : {&speaker, &stranger})
        Subscribe(*peer, "Room", {RoomSpeakerSeatService::Type, ChatUserPayload::Type, ChannelSubscriberPayload::Type});
    const auto seatsOf = [&](ChatPeer& peer) {
        return peer.client->FindChannel("Room")->AddOn<RoomSpeakerSeatService>();
    };
    const SeatConfigs& seats = seatsOf(speaker)->seatConfigs;
    seatsOf(speaker)->TakeSeat(3);
    seatsOf(speaker)->SetExtraPayload(3, "mine");
    ASSERT_TRUE(AwaitInRealTime([&] { return seats.contains(3) && seats.at(3).extraPayload == "mine"; }));

    // A stranger neither empties, silences, closes nor decorates it.
    seatsOf(stranger)->LeaveSeat(3);
    seatsOf(stranger)->MuteSeat(3, true);
    seatsOf(stranger)->SetMagicCard(3, 7);
    seatsOf(stranger)->SetExtraPayload(3, "his");
    seatsOf(stranger)->CloseSeat(3, true);
    HeardSoFar(stranger);
    seatsOf(speaker)->SetMagicCard(3, 2);
    ASSERT_TRUE(AwaitInRealTime([&] { return seats.at(3).magicCardIndex == 2; }));
    EXPECT_EQ(seats.at(3).seatStatus, SpeakerSeatStatus::Occupied);
    EXPECT_EQ(seats.at(3).user.userId, speaker.Id());
    EXPECT_FALSE(seats.at(3).isMute);
    EXPECT_EQ(seats.at(3).extraPayload, "mine");

    // Each change reaches every subscriber: a flood of them goes at the pace of lines, and its sender is told.
    for (int seat = 100; seat < 140; ++seat) seatsOf(stranger)->CloseSeat(seat, true);
    const std::vector<std::string> heard = HeardSoFar(stranger);
    EXPECT_GE(std::ranges::count(heard, "refused You are sending messages too fast"), 1)
        << testing::PrintToString(heard);
    HeardSoFar(speaker);
    EXPECT_LE(seats.size(), 1u + 12u);
}

TEST_F(ChatServerTest, GarbageAndSilenceHarmNobodyElse) {
    ChatPeer &player = Connected(), &vandal = Connected(), &sleeper = Connected();
    for (ChatPeer* peer : {&player, &vandal, &sleeper}) Subscribe(*peer, "Global");
    // Its socket stays open, but is no longer read.
    sleeper.client->Network().SetEnabled(false);
    for (int i = 0; i < 300; ++i) {
        const std::string garbage = static_cast<char>(i % 15) + Crypto::RandomBytes(i % 40);
        vandal.client->Network().SendUnnamedMessage(Receivers(ServerClientId), garbage);
        vandal.client->Network().SendNamedMessage("Global", Receivers(ServerClientId), garbage);
    }
    HeardSoFar(vandal);
    player.client->SendMessageInChannel("Global", "مرحبا 🚗");
    EXPECT_TRUE(player.Hears("Global: مرحبا 🚗"));
}

TEST_F(ChatServerTest, AMonitoringToolGetsTheCounts) {
    Connected();
    // Silent connections, opened first, do not keep the tool out.
    std::vector<int> silent;
    for (int i = 0; i < 12; ++i) {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(server.Port())};
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        silent.push_back(socket);
    }
    const auto tool = Files::AssetsFolder().parent_path() / "tests/chat_service/monitoring_tool.py";
    setenv("MONITORING_SECRET", services.Secrets().chatMonitoringSecret.c_str(), 1);
    auto run = std::async(
        [&] { return std::system(fmt::format("/usr/bin/python3 '{}' {}", tool.string(), server.Port()).c_str()); });
    ASSERT_TRUE(
        AwaitInRealTime([&] { return run.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 120));
    EXPECT_EQ(run.get(), 0);
    for (const int socket : silent) ::close(socket);
}

/// A bare TCP socket to the monitoring port from one of the loopback's addresses.
int MonitoringSocket(uint16_t port, const char* from) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in source{.sin_family = AF_INET};
    inet_pton(AF_INET, from, &source.sin_addr);
    EXPECT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&source), sizeof(source)), 0) << from;
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port)};
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0) << from;
    return socket;
}

/// What arrives on the socket until the text comes or it closes, within that time.
std::string ReadUntil(int socket, std::string_view text, double seconds) {
    const timeval wait{.tv_sec = 0, .tv_usec = 200'000};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    std::string heard;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!Contains(heard, text) && std::chrono::steady_clock::now() < end) {
        char bytes[4096];
        const ssize_t count = ::recv(socket, bytes, sizeof(bytes), 0);
        if (count == 0) break;
        if (count > 0) heard.append(bytes, count);
    }
    return heard;
}

/// A client's text frame, masked with zeros so that its payload reads as it stands.
std::string MaskedText(std::string_view text) {
    return std::string{'\x81', static_cast<char>(0x80 | text.size()), 0, 0, 0, 0}.append(text);
}

TEST_F(ChatServerTest, SilentMonitoringConnectionsFromOtherAddressesPushOutNoToolBeforeItsSecret) {
    Connected();
    const int tool = MonitoringSocket(server.Port(), "127.0.0.1");
    const std::string handshake =
        "GET / HTTP/1.1\r\nHost: chat\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    ::send(tool, handshake.data(), handshake.size(), 0);
    ASSERT_THAT(ReadUntil(tool, "\r\n\r\n", 20), testing::StartsWith("HTTP/1.1 101"));

    // Before the tool has sent its secret, silent connections come from six other addresses, eight from each: far
    // more than one address's share and than all the waiting places together.
    std::vector<int> silent;
    for (int address = 2; address < 8; ++address) {
        const std::string from = fmt::format("127.0.0.{}", address);
        for (int i = 0; i < 8; ++i) silent.push_back(MonitoringSocket(server.Port(), from.c_str()));
    }
    ASSERT_TRUE(AwaitInRealTime([&] {
        const std::string log = Files::Read(server.Folder() / "chat_server.log").value_or("");
        size_t accepted = 0;
        for (size_t at = log.find("Client connected: 127.0.0."); at != std::string::npos;
             at = log.find("Client connected: 127.0.0.", at + 1)) {
            ++accepted;
        }
        return accepted >= 1 + silent.size();
    }));

    const std::string secret =
        MaskedText(services.Secrets().chatMonitoringSecret) + MaskedText(R"({"sendOnlineCounts":true})");
    ::send(tool, secret.data(), secret.size(), MSG_NOSIGNAL);
    EXPECT_THAT(ReadUntil(tool, "OnlineCounts", 20), testing::HasSubstr(R"("OnlineCounts":1)"));
    ::close(tool);
    for (const int socket : silent) ::close(socket);
}

TEST_F(ChatServerTest, TheMonitoringLogSaysWhoCameAndWhatHeAskedForAndNoTextOfAToolAtItsLevel) {
    Connected();
    const std::string handshake =
        "GET / HTTP/1.1\r\nHost: chat\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    const auto open = [&](const char* from) {
        const int socket = MonitoringSocket(server.Port(), from);
        ::send(socket, handshake.data(), handshake.size(), MSG_NOSIGNAL);
        EXPECT_THAT(ReadUntil(socket, "\r\n\r\n", 20), testing::StartsWith("HTTP/1.1 101")) << from;
        return socket;
    };
    const std::string& secret = services.Secrets().chatMonitoringSecret;
    const std::string toolAt = "127.0.0.1:", strangerAt = "127.0.0.9:";
    // A stranger guesses at the secret; the operator's tool pastes it again where a setting belongs, and then words
    // that it was shown of a player's, before it asks for what it wants.
    const int stranger = open("127.0.0.9");
    const std::string guess = MaskedText("the secret is " + secret.substr(1));
    ::send(stranger, guess.data(), guess.size(), MSG_NOSIGNAL);
    const int tool = open("127.0.0.1");
    const std::string texts = MaskedText(secret) + MaskedText(R"({"sendLogs":true})") + MaskedText(secret) +
                              MaskedText("Sara wrote: my password is Dunes2030") +
                              MaskedText(R"({"sendOnlineCounts":true,"sendChannelDetails":true})");
    ::send(tool, texts.data(), texts.size(), MSG_NOSIGNAL);
    ASSERT_THAT(ReadUntil(tool, R"("DataType":"OnlineCounts")", 30), testing::HasSubstr(R"("OnlineCounts":1)"));
    ASSERT_TRUE(AwaitInRealTime([&] { return ServerHasLogged("Client disconnected: " + strangerAt); }));

    const std::string log = Files::Read(server.Folder() / "chat_server.log").value_or("");
    EXPECT_THAT(log, testing::ContainsRegex("\nVerified: " + toolAt));
    EXPECT_THAT(log, testing::ContainsRegex("\nMonitoring setting of " + toolAt + "[0-9]+: logs\n"));
    EXPECT_THAT(log, testing::ContainsRegex("\nwarning: " + toolAt + "[0-9]+ sent a text of " +
                                            std::to_string(secret.size()) + " bytes that is no setting"));
    EXPECT_THAT(log,
                testing::ContainsRegex("\nMonitoring setting of " + toolAt + "[0-9]+: online counts, channel details"));
    EXPECT_THAT(log, testing::ContainsRegex("\nwarning: The monitoring connection of " + strangerAt +
                                            "[0-9]+ gave a wrong secret"));
    for (const std::string& text : {secret, secret.substr(1), std::string("Dunes2030"), std::string("sendLogs")})
        EXPECT_FALSE(Contains(log, text)) << text;
    EXPECT_FALSE(Contains(log, "error: Socket"));
    ::close(tool);
    ::close(stranger);
}

}  // namespace
}  // namespace NORV::Chat
