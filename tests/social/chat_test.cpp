/*
 * Checks the in-game chat on three levels. The ChatMessages tests turn JSON into messages and
 * back. The NorvInAppChat tests hand messages straight to the chat's listener interface, with no
 * server, and look at which ones its channels keep and whom they name as sender. The
 * SharedChatTest tests run this game against real local services while a second game in its own
 * process, or a bare chat client, takes part; the two sides keep in step by waiting for each
 * other's messages and states.
 */
#include <csignal>
#include <future>

#include "backend/data/remote_settings.h"
#include "core/data/game_state.h"
#include "driver/several_games.h"
#include "local_services/chat_server_process.h"
#include "platform/base/files.h"
#include "social/chat/norv_in_app_chat.h"
#include "social/data/banned_users_data.h"
#include "social/data/in_app_chat_service.h"
#include "social/data/moderation_events.h"
#include "social/data/moderation_records.h"
#include "social/data/party_service.h"
#include "support/chat_peer.h"
#include "support/frames.h"
#include "support/game_fixture.h"

namespace NORV::Velkor {
namespace {

using namespace Testing;

// Of what the JSON claims, only the kind and the text are taken over. The kind may be written in
// any case, as here in lower case, or as a number in a string, as in "1".
TEST(ChatMessages, ASenderCannotChooseWhoItIsOrMakeUpAKind) {
    const ChatMessagePtr message = ChatMessageJsonConverter::DeSerializeMessage(
        R"({"messageType":"privatetextmessage","message":"hi","isMineMessage":true,"senderId":"A","receiverId":"B"})");
    const auto& text = dynamic_cast<const PrivateTextMessage&>(*message);
    EXPECT_EQ(text.message, "hi");
    EXPECT_TRUE(!text.isMineMessage && text.senderId.empty() && text.receiverId.empty());
    EXPECT_TRUE(dynamic_cast<const ChannelTextMessage*>(
        ChatMessageJsonConverter::DeSerializeMessage(R"({"messageType":"1"})").get()));
    // A JSON null is no error but gives a null pointer, so callers must expect one.
    EXPECT_EQ(ChatMessageJsonConverter::DeSerializeMessage("null"), nullptr);
    // Pairs each input with the start of its error message. The last reason is empty and so
    // matches whatever the parser says, as long as it is a JsonError.
    const std::pair<const char*, const char*> unreadable[] = {
        {R"({"messageType":7})", "Unknown value type '7' error message : "},
        {R"({"messageType":"Manager"})", "Unable to parse value object"},
        {"{}", "Unable to parse value object"},
        {"[]", "Unable to parse value object"},
        {"{", ""},
    };
    for (const auto& [json, reason] : unreadable) {
        try {
            ChatMessageJsonConverter::DeSerializeMessage(json);
            // Reached only if nothing was thrown; an exception of another type passes the catch
            // and fails the test as well.
            ADD_FAILURE() << json;
        } catch (const JsonError& error) {
            EXPECT_THAT(error.what(), testing::StartsWith(reason)) << json;
        }
    }
    EXPECT_THROW(PartyChatMessageJsonConverter::DeSerializeMessage(R"({"messageType":"Lobby"})"), JsonError);
}

TEST(ChatMessages, AnAnnouncementCarriesItsConfig) {
    const auto sent = std::make_shared<ChannelAnnouncementMessage>();
    sent->SetAnnouncementMessage(AnnouncementUpgradeEngine{.engineLevel = 9});
    // Goes out through the base pointer and without default values, so both the kind and the level
    // of 9 must be written for the reader to restore them.
    const ChatMessagePtr received =
        ChatMessageJsonConverter::DeSerializeMessage(ToJson(ChatMessagePtr(sent), {.omitDefaults = true}));
    // A wrong kind, a missing config or another config type each throw here and so fail the test.
    const auto config = dynamic_cast<const ChannelAnnouncementMessage&>(*received).GetAnnouncementMessage();
    EXPECT_EQ(std::get<AnnouncementUpgradeEngine>(config.value()).engineLevel, 9);
}

TEST(NorvInAppChat, ScreensThatLeaveAChannelBeforeChatHasConnectedLogNoError) {
    const LogCapture log;
    // The client is created but never connected, which is the state under test.
    NorvInAppChat chat(Chat::AddChatClient(*SceneObject::Create("Chat")));
    // As the home screen does when the career choice covers it, and the chat screen when it closes.
    chat.LeaveChannel(Constant::MiniGlobalChannel);
    chat.LeaveChannel(Constant::GlobalChannel);
    EXPECT_EQ(log.Errors(), std::vector<std::string>());
}

TEST(NorvInAppChat, TheHistoryOfAChannelJoinedAgainAfterADropBringsNoLineTwice) {
    NorvInAppChat chat(Chat::AddChatClient(*SceneObject::Create("Chat")));
    // Messages from the server arrive through this interface, so calling it plays the server's
    // part.
    Chat::IChatListener& listener = chat;
    const auto line = [](const std::string& id, const std::string& text) {
        // The doubled braces are how fmt writes single ones. The text goes in unescaped, so it
        // must not contain quotes.
        return Chat::OnChannelTextMessage{
            id, "A", "Ann", DateTime::UtcNow(), fmt::format(R"({{"messageType":1,"message":"{}"}})", text), ""};
    };
    listener.OnChannelTextMessage("Global", line("1", "before"));
    // A drop leaves the channel's lines with the game; the server's history of the channel, joined again, holds that
    // line as well as those said meanwhile.
    listener.OnChannelTextMessage("Global", line("1", "before"));
    listener.OnChannelTextMessage("Global", line("2", "meanwhile"));
    std::vector<std::string> heard;
    for (const ChatMessagePtr& message : chat.ChannelMessages().at("Global"))
        heard.push_back(dynamic_cast<const ChannelTextMessage&>(*message).message);
    // Three deliveries leave two lines: the repeated one has the same id and text and only a later
    // time.
    EXPECT_EQ(heard, (std::vector<std::string>{"before", "meanwhile"}));
}

TEST(NorvInAppChat, AnAnnouncementNamesItsSenderAndABanIsAnnouncedByAModeratorAlone) {
    NorvInAppChat chat(Chat::AddChatClient(*SceneObject::Create("Chat")));
    // Makes "M" the only moderator.
    Asset<RemoteSettingsData>()->remoteSettings.gameSettings.LiveOpsAdminBackendIDList = {"M"};
    // The sender's id and name travel beside the JSON, so a config can claim something other than
    // who sent it.
    const auto announce = [&](const std::string& senderId, const std::string& senderName,
                              const ChannelAnnouncementConfig& config) {
        ChannelAnnouncementMessage sent;
        sent.SetAnnouncementMessage(config);
        Chat::IChatListener& listener = chat;
        // A new id for each message keeps one from being taken for a repeat of another.
        listener.OnChannelTextMessage("Global",
                                      {Crypto::NewGuid(), senderId, senderName, DateTime::UtcNow(), ToJson(sent), ""});
    };
    const AnnouncementUserBannedConfig ban{
        .bannedPlayerName = "Sara", .adminName = "Moderator", .adminId = "M", .bannedUserId = "S"};
    // A player who is no moderator announces the moderator's ban of Sara; the moderator himself bans her, naming
    // another as the one who did; a player boasts of another's engine.
    announce("A", "Ann", ban);
    announce("M", "Mona",
             AnnouncementUserBannedConfig{.bannedPlayerName = "Sara", .adminName = "Boss", .adminId = "B"});
    announce("A", "Ann", AnnouncementUpgradeEngine{.engineLevel = 9, .playerName = "Sara", .isEngineUpgraded = true});

    std::vector<std::string> shown;
    for (const ChatMessagePtr& message : chat.ChannelMessages().at("Global")) {
        const auto config = dynamic_cast<const ChannelAnnouncementMessage&>(*message).GetAnnouncementMessage();
        ASSERT_TRUE(config);
        if (const auto* banned = std::get_if<AnnouncementUserBannedConfig>(&*config))
            shown.push_back(banned->adminId + " " + banned->adminName + " bans " + banned->bannedPlayerName);
        if (const auto* engine = std::get_if<AnnouncementUpgradeEngine>(&*config))
            shown.push_back(engine->playerName + "'s engine");
    }
    // Ann's ban is gone although it names M as its admin. In the moderator's own ban, "B" and
    // "Boss" have given way to the real sender, M and Mona, and the engine that was said to be
    // Sara's is now Ann's.
    EXPECT_EQ(shown, (std::vector<std::string>{"M Mona bans Sara", "Ann's engine"}));
    // The settings asset outlives this test, and a moderator left in it would carry over into
    // others.
    Asset<RemoteSettingsData>()->remoteSettings.gameSettings.LiveOpsAdminBackendIDList.clear();
}

TEST(NorvInAppChat, AChallengeRoomIsClosedInTheChatByWhoeverInvitedToItAlone) {
    NorvInAppChat chat(Chat::AddChatClient(*SceneObject::Create("Chat")));
    const auto announce = [&](const std::string& senderId, const ChannelAnnouncementConfig& config) {
        ChannelAnnouncementMessage sent;
        sent.SetAnnouncementMessage(config);
        Chat::IChatListener& listener = chat;
        listener.OnChannelTextMessage("Global",
                                      {Crypto::NewGuid(), senderId, senderId, DateTime::UtcNow(), ToJson(sent), ""});
    };
    announce("A", ChallengeRoomInviteConfig{.roomName = "dunes-7", .challengeModeType = "DriftPoint"});
    // Another player says that room is closed, which would grey out the invitation in every game; then its own.
    announce("B", ChallengeRoomClosedConfig{.roomName = "dunes-7"});
    announce("A", ChallengeRoomClosedConfig{.roomName = "dunes-7"});
    std::vector<std::string> heard;
    for (const ChatMessagePtr& message : chat.ChannelMessages().at("Global")) {
        heard.push_back(message->senderId + " " +
                        EnumName(dynamic_cast<const ChannelAnnouncementMessage&>(*message).announcementType));
    }
    // B's message is dropped entirely, though it names the right room; only A, who sent the
    // invitation, can close it.
    EXPECT_EQ(heard, (std::vector<std::string>{"A ChallengeRoomInvite", "A ChallengeRoomClosed"}));
}

/// This process plays one game, in real time, against services that others can reach too.
class SharedChatTest : public GameTest {
protected:
    SharedChatTest() {
        // Points this game at the fixture's services, whose address the second process is given
        // too.
        options.servicesUrl = services.Url();
        // The other process runs in real time, and a held clock would leave this game behind it.
        options.isClockHeld = false;
        services.Backend().PatchTitleData(TutorialSwitch::Key, ParseJson(TutorialSwitch::Off), false);
    }

    std::string PlayerId() { return GetDriver().ReadProbe("player.id"); }

    // Must be declared before server, whose initializer starts the chat on it. Both are ready when
    // the constructor body runs.
    TestServices services;
    LocalServices::ChatServerProcess& server = services.StartChat();
};

TEST_F(SharedChatTest, TwoGamesTalkFormAPartyAndComeBackAfterARestart) {
    Play("include steps/sign_in.scenario\nwait probe chat.connected");
    const auto script = services.Path() / "other.scenario";
    // {0} is this player's id and {1} the folder above the assets. Each wait holds the other game
    // until this one has done its part: accepted the party, entered gameplay, then stopped and
    // restarted the server. The party is expected to be empty after that drop.
    Files::WriteAtomically(script, fmt::format(R"(
        include {1}/tests/scenarios/steps/sign_in.scenario
        wait probe chat.connected
        chat join Global
        wait log "Channel Joined : Global"
        chat say Global "هلا بالشباب 🚗"
        chat follow {0}
        wait probe chat.presence == Online
        chat whisper {0} "تعال نفحّط 🔥"
        party invite {0}
        wait probe party.members == 2
        expect party.leads
        wait probe chat.presence == InGame
        chat whisper {0} "seen"
        wait probe chat.connected == false
        wait probe chat.connected
        expect party.members == 0
        chat whisper {0} "back"
        wait log "Got Private Message From"
    )",
                                               PlayerId(), Files::AssetsFolder().parent_path().string()));
    // The command blocks until the other game ends, so it runs beside this one. Its result is the
    // exit status, 0 when each step of the script succeeded.
    auto other = std::async([&] {
        return std::system(fmt::format("'{}/velkor-scenario' --services {} '{}'", Files::ExecutableFolder().string(),
                                       services.Url(), script.string())
                               .c_str());
    });

    PartyService& party = Asset<PartyServiceData>()->Service();
    // Accepts at once, as nobody is there to tap. It has to be in place before the other game
    // sends its invitation.
    party.partyInvitationReceivedAction.Add(&party, [&](const std::string& id, const OnlineUserModel&) {
        party.RespondInvitation(id, "{}", PartyService::AcceptInvitation);
    });
    // The other game has yet to start, which can take long on a busy machine.
    ASSERT_TRUE(AwaitInRealTime([&] { return party.members.size() == 2; }, 180));
    Play(R"(chat join Global
            wait probe chat.channelTexts contains "هلا بالشباب 🚗"
            expect chat.privateTexts contains "تعال نفحّط 🔥")");
    // The other game sent the invitation and leads the party, so the leader's id is its player id.
    const std::string otherId = party.GetLeaderId();
    // Changes this player's presence to InGame, which the other game waits for before it whispers
    // "seen".
    Asset<GameStateScriptableEvent>()->Raise(GameState::Gameplay);
    Play("wait probe chat.privateTexts contains seen");

    // Drops both games; that "back" arrives afterwards shows that both have connected again by
    // themselves.
    server.Stop(SIGTERM);
    server.Start();
    Play("wait probe chat.privateTexts contains back");
    // A wait of zero seconds only asks whether the other game has ended, which leaves the time
    // limit to AwaitInRealTime.
    EXPECT_TRUE(AwaitInRealTime([&] { return other.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(other.get(), 0);

    Restart();
    // The three are the first whisper, "seen" and "back", read after a restart and therefore from
    // what was kept.
    EXPECT_EQ(InAppChatServiceData::GetHistoryMessages(otherId).size(), 3);
}

TEST_F(SharedChatTest, AModeratorsBanReachesTheBannedGameAtOnceAndIsAnnounced) {
    Play(
        "include steps/sign_in.scenario\nwait probe chat.connected\nchat join Global\n"
        "wait log \"Channel Joined : Global\"");
    // Makes this player a moderator. That can only happen now, as the id is known after the
    // sign-in, and it comes before the other game starts and reads its settings.
    services.Backend().PatchTitleData(
        "RemoteSettings",
        ParseJson(fmt::format(R"({{"gameSettings":{{"LiveOpsAdminBackendIDList":["{}"]}}}})", PlayerId())), true);
    // The other game's first line gives the moderator something to act on. It tries the second
    // only once it knows of its ban, and must then be shown the refusal.
    const auto script = services.Path() / "banned.scenario";
    Files::WriteAtomically(script, fmt::format(R"(
        include {0}/tests/scenarios/steps/sign_in.scenario
        wait view HomeView
        wait gone SceneLoaderView
        wait probe chat.connected
        tap ChatTicker
        wait view ChatView
        wait log "Channel Joined : Global"
        tap GlobalMessage
        type "spam spam"
        tap GlobalMessageSend
        wait probe chat.bans contains ChatBan
        tap GlobalMessage
        type "more spam"
        tap GlobalMessageSend
        wait text "You have been banned from using chat!"
    )",
                                               Files::AssetsFolder().parent_path().string()));
    auto other = std::async([&] {
        return std::system(fmt::format("'{}/velkor-scenario' --services {} '{}'", Files::ExecutableFolder().string(),
                                       services.Url(), script.string())
                               .c_str());
    });

    // The other game's line, once it has come.
    ChatMessagePtr line;
    ASSERT_TRUE(AwaitInRealTime(
        [&] {
            // Lets the game run on between two looks, or no new message would be taken in.
            Play("wait 0.1");
            const auto* global = Asset(ChannelChatData)->GetChatMessageByKey(Constant::GlobalChannel);
            // The channel may not exist yet and then gives a null pointer, for which an empty list
            // stands in.
            for (const ChatMessagePtr& message : global ? *global : std::vector<ChatMessagePtr>()) {
                // Skips this player's own lines and announcements, so that what remains names the
                // player to ban.
                if (!message->isMineMessage && dynamic_cast<const ChannelTextMessage*>(message.get())) line = message;
            }
            return line != nullptr;
        },
        180));
    // Empty until the answer comes, which keeps a missing answer apart from a refused ban.
    std::optional<bool> banned;
    // Owns the response callback, so it must live until the answer has come. Being declared after
    // banned, it is destroyed before it.
    const Owner listener;
    Asset<BanUserScriptableEvent>()->Raise(
        {.backendID = line->senderId,
         .playerName = line->senderName,
         .reason = Constant::LiveOpsBanReason,
         .moduleBanType = ModuleBanType::ChatBan,
         .banDurationHours = 4,
         .response = {&listener, [&](bool isSuccess, const std::string&) { banned = isSuccess; }}});
    Play("wait 3");
    ASSERT_EQ(banned, true);
    const auto* global = Asset(ChannelChatData)->GetChatMessageByKey(Constant::GlobalChannel);
    ASSERT_TRUE(global);
    // The notice returns to the moderator's own channel too, as an announcement among the text
    // lines.
    EXPECT_TRUE(std::ranges::any_of(*global, [](const ChatMessagePtr& message) {
        const auto* notice = dynamic_cast<const ChannelAnnouncementMessage*>(message.get());
        return notice && notice->announcementType == ChannelAnnouncementType::UserBanned;
    }));
    EXPECT_EQ(Asset<BannedUsersData>()->Value().size(), 1);
    EXPECT_TRUE(
        AwaitInRealTime([&] { return other.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 120));
    EXPECT_EQ(other.get(), 0);
}

TEST_F(SharedChatTest, UnreadableMessagesAreDroppedAndADisconnectIsFinal) {
    Play("include steps/sign_in.scenario\nwait probe chat.connected");
    // A bare client without a game around it, which can send texts that a game would not produce.
    ChatPeer vandal(services);
    vandal.Connect();
    ASSERT_TRUE(vandal.Hears("connected"));
    vandal.client->UpdateStatus(2, "{not json");
    // The readable message goes last: once it has arrived, the two before it have been dealt with
    // without ending the connection.
    for (const char* text : {"null", "{not json", R"({"messageType":2,"message":"fine"})"}) {
        vandal.client->SendPrivateMessage(PlayerId(), text, false);
    }
    // Status 2 still shows as InGame, although the text sent with it cannot be read.
    Play("wait probe chat.privateTexts contains fine\nchat follow " + vandal.Id() +
         "\nwait probe chat.presence == InGame");

    Asset<InAppChatServiceData>()->Service().Disconnect();
    // A minute leaves ample time for a new attempt to connect, such as follows a lost server;
    // after a deliberate disconnect none may come.
    Play("clock +1m\nwait 1\nexpect chat.connected == false");
}

}  // namespace
}  // namespace NORV::Velkor
