/*
 * Assembles the chat server's components on one object, starts its network and takes each
 * connection through a chain of checks. A payload goes from VerifyConnectionRequest through
 * version and secret, session ticket, public profile and chat bans to Admit, which asks the
 * network for a place and only then makes the user known. The back-end answers through callbacks,
 * so the steps between carry their own copies of the request. BackendServerManager makes those
 * calls; it also masks listed words in public texts, reports party members and writes title
 * events.
 */
#include "chat_service/server/chat_server.h"

#include "platform/base/word_mask.h"

#include "chat_service/server/chat_channel_manager.h"
#include "chat_service/server/chat_server_web_socket.h"
#include "chat_service/server/line_pace.h"
#include "chat_service/server/network_user_manager.h"
#include "chat_service/server/party_manager.h"
#include "chat_service/server/private_message_manager.h"
#include "chat_service/server/server_message_manager.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/crypto.h"
#include "platform/base/main_thread.h"
#include "platform/base/text.h"
#include "platform/base/word_mask.h"
#include "platform/scene/application.h"

namespace NORV::Chat::Server {
namespace {

// One text for both checks, so a refused client is not told which of the two failed.
constexpr char WrongVersionOrSecret[] = "Version mismatch or Secret Key not Match";
constexpr char WrongTicket[] = "Session ticket validation failed";

}  // namespace

// BackendServerManager and ChatServer each keep their own copy of the settings: a later change to
// the caller's object reaches neither.
void BuildChatServer(SceneObject& object, const ChatServerSettings& settings, const std::filesystem::path& storeFile) {
    object.AddComponent<MessageNetwork>();
    object.AddComponent<BackendServerManager>(settings);
    object.AddComponent<NetworkUserManager>();
    object.AddComponent<UserStatusManager>();
    object.AddComponent<LinePace>(settings.lineRate);
    object.AddComponent<ChatChannelManager>();
    object.AddComponent<PartyManager>();
    object.AddComponent<PrivateMessageManager>(
        storeFile,
        StoreBoundSettings{.reserveBytes = settings.storeReserveBytes, .crowdedBytes = settings.storeCrowdedBytes});
    object.AddComponent<ServerMessageManager>();
    // Checked before the cast below, which would wrap a larger number into another valid port:
    // 70000 would become 4464. Out of range gives 0 instead.
    const bool hasMonitoringPort = settings.monitoringPort > 0 && settings.monitoringPort <= 0xFFFF;
    object.AddComponent<ChatServerWebSocket>(settings.monitoringSecret,
                                             hasMonitoringPort ? static_cast<uint16_t>(settings.monitoringPort) : 0);
    object.AddComponent<AverageFps>();
    object.AddComponent<ChatServer>(settings);
}

std::optional<uint16_t> ReadServerHostPort(std::string_view argument) {
    const std::vector<std::string> parts = Split(argument, '=');
    // Dashes are dropped wherever they stand, so "--server_host_port=9000" and "server_host_port =
    // 9000" both ask for 9000.
    if (parts.size() < 2 || Trim(ReplaceAll(parts[0], "-", "")) != "server_host_port") return std::nullopt;
    const int port = ParseInt(Trim(parts[1])).value_or(0);
    // Text that is no number has become 0 above and so ends here as the default, just as 70000
    // does.
    return port > 0 && port <= 0xFFFF ? port : ChatServer::DefaultPort;
}

void ChatServer::OnCreate() {
    Application::SetTargetFrameRate(targetFrameRate);
    // The defaults must stand before the arguments are read, since those replace the port alone
    // and only when one asks for it.
    connectionAddressData = {m_Settings.listenAddress, DefaultPort, m_Settings.listenAddress};
    ReadServerConfigFromArgs();
}

void ChatServer::ReadServerConfigFromArgs() {
    Log::Info("{}", Application::CommandLine().size());
    for (const std::string& argument : Application::CommandLine()) {
        Log::Info(argument);
        if (Split(argument, '=').size() < 2) continue;
        // The loop goes on after a match, so of several port arguments the last one counts.
        if (const std::optional<uint16_t> port = ReadServerHostPort(argument)) connectionAddressData.Port = *port;
        Log::Info(JsonText({{"Address", connectionAddressData.Address},
                            {"Port", connectionAddressData.Port},
                            {"ServerListenAddress", connectionAddressData.ServerListenAddress}}));
    }
}

void ChatServer::OnStart() {
    Network().maxSendQueueSize = maxSendQueueSizeInBytes;
    CallAfter(0, {this, &ChatServer::InitServer});
}

// Everything the network needs is set before StartServer, so that the first client to connect
// already meets the approval handler, the timeout and the right address.
void ChatServer::InitServer() {
    Log::Info("Staring Server");
    Network().onApprovalRequested.Add(this, &ChatServer::VerifyConnectionRequest);
    Network().connectionData = connectionAddressData;
    Network().silenceTimeout = m_Settings.clientSilenceSeconds;
    Network().displacedReason = ServerFullReason;
    // Replaces the address handed over above, but keeps the port, so one from the command line
    // still holds. connectionAddressData itself stays as it was.
    if (m_Settings.useLocalIp) {
        const std::string address = LastLocalAddress();
        Log::Info("Ip : {0} , Port : {1}", address, connectionAddressData.Port);
        Network().connectionData = {address, connectionAddressData.Port, address};
    }
    // The result is kept before Quit is called, so HasFailed already answers truly while the
    // application shuts down.
    m_HasFailed = !Log::Guarded("starting the server", [this] { Network().StartServer(); });
    if (m_HasFailed) Application::Quit();
}

bool ChatServer::VerifyVersionAndSecret(const ConnectionRequest& request) const {
    // A server whose settings hold no secret lets nobody in, rather than everyone who sends none.
    return !m_Settings.serverSecret.empty() && Crypto::SecretsEqual(request.secretKey, m_Settings.serverSecret) &&
           request.serverVersion == m_Settings.serverVersion;
}

void ChatServer::VerifyConnectionRequest(ClientId client, const std::string& payload) {
    // The inner optional stands for a payload that parses but holds no request, the outer for one
    // that cannot be parsed; value_or folds both into one empty result.
    const std::optional<ConnectionRequest> request =
        TryFromJson<std::optional<ConnectionRequest>>(payload).value_or(std::nullopt);
    if (!request) {
        // The reader's own message could quote a secret.
        Log::Error("VerifyConnectionRequest : the payload of client {} is no connection request", client);
        return Network().DisconnectClient(client, "Invalid Connection Request");
    }
    // Only this copy is blanked for the log: the request itself still needs its secret and ticket
    // for the checks below.
    ConnectionRequest withoutSecrets = *request;
    withoutSecrets.secretKey = withoutSecrets.sessionTicket = "";
    Log::Info(ToJson(withoutSecrets));

    // Comes before the ticket, so a client with the wrong version or secret costs no call to the
    // back-end.
    if (!VerifyVersionAndSecret(*request)) {
        Log::Info(WrongVersionOrSecret);
        return Network().DisconnectClient(client, WrongVersionOrSecret);
    }
    // The request is captured by copy, because the answer may come after this method has returned.
    Sibling<BackendServerManager>().VerifySessionTicket(
        request->sessionTicket, {this, [=, this](const ChatUser* user) { OnTicketVerified(client, *request, user); }});
}

// The user is null for an expired ticket and for a back-end error alike. Otherwise it points to a
// local of VerifySessionTicket and must not be kept beyond this call.
void ChatServer::OnTicketVerified(ClientId client, ConnectionRequest request, const ChatUser* user) {
    if (!user) {
        Log::Error(WrongTicket);
        return Network().DisconnectClient(client, WrongTicket);
    }
    // From here on the id and name are those of the ticket's account, whatever the client claimed.
    // Only the extra payload is still the client's, and the next step replaces that too.
    request.user = {user->userId, user->userName, request.user.extraPayload};
    const auto onPayload = [this, client, request](const std::string* payload) {
        ConnectionRequest vouched = request;
        // What the back-end cannot vouch for, nobody is shown.
        vouched.user.extraPayload = payload ? *payload : "";
        // The bans are known before the first message can come.
        const auto onBans = [this, client, vouched](const std::set<std::string>* banned,
                                                    const std::vector<std::string>&) {
            // Should the back-end fail to answer, the next review of bans catches up.
            Admit(client, vouched, banned && banned->contains(vouched.user.userId));
        };
        // One id makes exactly one batch, so onBans, and with it Admit, runs once for the
        // connection.
        Sibling<BackendServerManager>().FindChatBans({vouched.user.userId}, {this, onBans});
    };
    Sibling<BackendServerManager>().VouchForPayload(user->userId, request.user.extraPayload, {this, onPayload});
}

void ChatServer::Admit(ClientId client, const ConnectionRequest& request, bool isChatBanned) {
    // The account's older connection gives its place, but only to one that is taken: a refused one leaves it as it was.
    std::vector<ClientId> older;
    // Finds at most one connection, as the user is looked up by account. Approve gets it as the
    // one that may be displaced.
    if (const Ref<NetworkUser> user = Sibling<NetworkUserManager>().GetNetworkUserFromUserId(request.user.userId))
        older.push_back(user->clientId);
    // The user is added only after approval, so a refused connection never appears among the
    // users.
    if (Network().Approve(client, older)) {
        Log::Info("Connection Approved : " + request.user.userId);
        return Sibling<NetworkUserManager>().AddOrUpdateUser(client, request, isChatBanned);
    }
    // Beyond its address's share the server is full for it.
    if (!Network().IsAwaitingApproval(client)) return;
    // Reached only while the client still waits for its approval; one that no longer does has been
    // left alone above.
    Log::Info("{} : {}", ServerFullReason, request.user.userId);
    Network().DisconnectClient(client, ServerFullReason);
}

// The address and secrets are set here so that they are in place when OnStart sends the first
// requests.
void BackendServerManager::OnCreate() {
    BackendClient::Instance().SetAddress(m_Settings.backendUrl, m_Settings.backendSocket);
    BackendClient::Instance().SetServerSecret(m_Settings.titleSecret);
    // Exceptions may be logged on any thread.
    m_LogListener.emplace([report = Action<const LogLine&>(this, &BackendServerManager::OnException),
                           owner = ApplicationOwner()](const LogLine& line) {
        // Posting to the main thread keeps m_LastEventTime, which has no lock, to one thread. The
        // line is copied into the task, as the reference is only lent to the listener.
        if (line.type == LogType::Exception) MainThread::Post({owner, [report, line] { report(line); }});
    });
}

void BackendServerManager::OnStart() {
    WriteTitleEvent({{"Type", "ServerStarted"}});
    ReadBadWords();
}

void BackendServerManager::ReadBadWords() {
    BackendClient::Instance().Send(
        GetTitleDataRequest{{"BadWordsData"}},
        {this,
         [this](const TitleDataResult& result) {
             const std::string* config = result.Data.Find("BadWordsData");
             if (!config) return Log::Info("BadWordsData key was not found in the title data.");
             // A value that is not JSON, or a list of the wrong type, throws; the guard keeps that
             // inside this callback.
             Log::Guarded("BadWordsData", [&] { SetBadWords(ParseJson(*config)); });
         }},
        {this, [](const BackendError& error) { Log::Error("The listed words cannot be read: " + error.Message); }});
}

// A list missing from the config counts as an empty one, so a config without any of the three
// masks nothing.
void BackendServerManager::SetBadWords(const Json& config) {
    m_BadWords.clear();
    for (const char* list : {"englishBadWord", "arabicBadWord", "badEmojis"}) {
        m_BadWords.push_back(config.value(list, std::vector<std::string>()));
    }
}

std::string BackendServerManager::FilterPublicText(std::string_view text) const {
    // Holds until the title data has been read, and for good if it has no such key: the text then
    // passes as it came.
    if (m_BadWords.empty()) return std::string(text);
    // Pointers into m_BadWords spare copying the lists for each line; they are used only within
    // this call.
    std::vector<const std::vector<std::string>*> lists;
    for (const auto& list : m_BadWords) lists.push_back(&list);
    try {
        Json line = ParseJson(text);
        // Anything else that parses, such as a bare number or an object whose "message" is no
        // string, falls through to the masking of the whole text.
        if (line.is_object() && line.contains("message") && line.at("message").is_string()) {
            line["message"] = MaskWords(line.at("message").get<std::string>(), lists);
            // The line is written anew, so its other fields keep their values but not the spacing
            // they were sent with.
            return line.dump();
        }
    } catch (const JsonError&) {
        // A plain text, as the home screen's channel carries.
    }
    return MaskWords(text, lists);
}

void BackendServerManager::OnDestroy() {
    // The listener goes before the last event is written, so that nothing logged from here on is
    // reported as an exception.
    m_LogListener.reset();
    WriteTitleEvent({{"Type", "ServerClosedOrCrashed"}});
}

void BackendServerManager::OnException(const LogLine& line) {
    // Measured from the last event of any type, the start included, and an exception within the
    // time is dropped, not put off. With 60 seconds and an event at 5, one at 40 is dropped; one
    // at 70 is sent and starts the time anew.
    if (Time::UnscaledNow() - m_LastEventTime <= eventSendCoolDown) return;
    WriteTitleEvent({{"Type", "Exception"}, {"Condition", line.text}, {"Exception", line.stackTrace}});
}

void BackendServerManager::WriteTitleEvent(Json body) {
    // Noted at sending, so an event that fails to arrive also holds back the exceptions after it.
    m_LastEventTime = Time::UnscaledNow();
    body["Version"] = Application::Version();
    BackendClient::Instance().Send(
        WriteTitleEventRequest{m_Settings.titleName + "ChatServerLog", {{"Body", body}}},
        {this, [](const EmptyResult& result) { Log::Info("WriteTitleEvent Success : " + ToJson(result)); }},
        {this, [](const BackendError& error) { Log::Error("WriteTitleEvent Error : " + error.Message); }});
}

void BackendServerManager::VerifySessionTicket(const std::string& ticket, Action<const ChatUser*> answer) {
    const auto onResult = [answer](const TicketResult& result) {
        if (result.IsExpired) Log::Error("Session ticket expired");
        // Lives only until the lambda returns: whoever gets the answer must copy what he keeps.
        const ChatUser user{result.Account.PlayerId, result.Account.DisplayName};
        answer(result.IsExpired ? nullptr : &user);
    };
    const auto onError = [answer](const BackendError& error) {
        answer(nullptr);
        Log::Error(error.Message);
    };
    BackendClient::Instance().Send(AuthenticateTicketRequest{ticket}, {this, onResult}, {this, onError});
}

void BackendServerManager::FindPlayer(const std::string& playerId, Action<bool> answer) {
    const auto onError = [answer](const BackendError& error) {
        // An unknown account is an ordinary answer to this question, so only other errors are
        // logged. Both give false.
        if (error.Code != BackendErrorCode::AccountNotFound) Log::Error(error.Message);
        answer(false);
    };
    BackendClient::Instance().Send(GetProfileRequest{playerId},
                                   {this, [answer](const PlayerProfile&) { answer(true); }}, {this, onError});
}

void BackendServerManager::FindCloseRelations(const std::string& playerId,
                                              Action<const std::vector<std::string>*> answer) {
    const auto onError = [answer](const BackendError& error) {
        Log::Error("A player's friends cannot be read: " + error.Message);
        answer(nullptr);
    };
    // The list belongs to the result and is lent for the length of the call.
    BackendClient::Instance().Send(GetCloseRelationsRequest{playerId},
                                   {this, [answer](const CloseRelationsResult& result) { answer(&result.PlayerIds); }},
                                   {this, onError});
}

void BackendServerManager::FindDisplayName(const std::string& playerId, Action<const std::string*> answer) {
    const auto onError = [answer](const BackendError& error) {
        Log::Error(error.Message);
        answer(nullptr);
    };
    BackendClient::Instance().Send(GetProfileRequest{playerId},
                                   {this, [answer](const PlayerProfile& profile) { answer(&profile.DisplayName); }},
                                   {this, onError});
}

void BackendServerManager::VouchForPayload(const std::string& playerId, const std::string& sent,
                                           Action<const std::string*> answer) {
    const auto onResult = [answer, sent](const PlayerProfile& profile) {
        // The public profile is kept as the tag "ProfileData={...}"; a player without one shows the default profile.
        constexpr std::string_view TagKey = "ProfileData";
        Json tag = Json::object();
        for (const std::string& kept : profile.Tags) {
            const size_t brace = kept.find('{');
            // A tag with the key but no brace is passed over. The first with both decides, even if
            // its JSON turns out broken. In "ProfileData={...}" the brace is at 12, and the JSON
            // is read from there.
            if (!kept.starts_with(TagKey) || brace == std::string::npos) continue;
            // With exceptions off, broken JSON gives a discarded value, which is no object and so
            // becomes an empty one on the next line.
            tag = Json::parse(std::string_view(kept).substr(brace), nullptr, false);
            if (!tag.is_object()) tag = Json::object();
            break;
        }
        // Read as the games read it: one with a doubled key is no payload at all.
        Json payload;
        try {
            payload = ParseClientJson(sent);
        } catch (const JsonError&) {
        }
        // Catches the null left by a failed parse as well as valid JSON of another kind, such as
        // an array, so that the fields below can be set by key.
        if (!payload.is_object()) payload = Json::object();
        // Set after the client's fields and so over them: a sent avatarUrl is lost, while keys
        // other than these two stay as sent.
        payload["avatarUrl"] = profile.AvatarUrl;
        payload["playerTagData"] = std::move(tag);
        const std::string vouched = payload.dump();
        answer(&vouched);
    };
    const auto onError = [answer](const BackendError& error) {
        Log::Error("A player's profile cannot be read: " + error.Message);
        answer(nullptr);
    };
    BackendClient::Instance().Send(GetProfileRequest{playerId}, {this, onResult}, {this, onError});
}

// Answers once per batch, not once per call: 1,200 ids give batches of 500, 500 and 200 and so
// three answers, while an empty list gives none.
void BackendServerManager::FindChatBans(std::vector<std::string> playerIds,
                                        Action<const std::set<std::string>*, const std::vector<std::string>&> answer) {
    constexpr size_t MostPerCall = 500;
    for (size_t first = 0; first < playerIds.size(); first += MostPerCall) {
        std::vector<std::string> batch(playerIds.begin() + first,
                                       playerIds.begin() + std::min(playerIds.size(), first + MostPerCall));
        const auto onResult = [answer, batch](const ModuleBansResult& result) {
            std::set<std::string> banned;
            for (const auto& [id, types] : result.Bans) {
                if (std::ranges::count(types, std::string("ChatBan")) > 0) banned.insert(id);
            }
            // The batch goes along so that the receiver can tell those found not banned from those
            // asked about in another batch.
            answer(&banned, batch);
        };
        const auto onError = [answer, batch](const BackendError& error) {
            Log::Error("The bans cannot be read: " + error.Message);
            answer(nullptr, batch);
        };
        BackendClient::Instance().Send(GetModuleBansRequest{batch}, {this, onResult}, {this, onError});
    }
}

void BackendServerManager::ReportParty(const std::string& partyId, std::vector<std::string> members) {
    // An entry exists exactly while a report of that party is under way. When it does, try_emplace
    // leaves members unmoved, so the list can still be moved in below.
    const auto [report, isNew] = m_PartyReports.try_emplace(partyId, std::move(members));
    if (!isNew) {
        report->second = std::move(members);
        return;
    }
    SendPartyReport(partyId);
}

// Runs for a new entry and again after each answer. Say A is being sent when B and then C come: C
// replaces B, A's answer sends C, and C's answer finds nothing waiting and erases the entry.
void BackendServerManager::SendPartyReport(const std::string& partyId) {
    const auto report = m_PartyReports.find(partyId);
    if (report == m_PartyReports.end()) return;
    if (!report->second) {
        m_PartyReports.erase(report);
        return;
    }
    std::vector<std::string> members = std::move(*report->second);
    // Moving the list out leaves the optional filled, so without this the next answer would take
    // the emptied list for a waiting report. It stands before Send, so that reports coming
    // meanwhile are kept.
    report->second.reset();
    // Holds its own copy of the id, since the reference may not outlive this call.
    const auto next = [this, partyId] { SendPartyReport(partyId); };
    BackendClient::Instance().Send(SetPartyMembersRequest{partyId, std::move(members)},
                                   {this, [next](const EmptyResult&) { next(); }},
                                   {this, [next](const BackendError& error) {
                                        // A failed report is not sent again, but the next one
                                        // still has to go: without that call the entry would stay
                                        // and block all later reports of the party.
                                        Log::Error("The party cannot be reported: " + error.Message);
                                        next();
                                    }});
}

void AverageFps::OnFrame() {
    ++m_FrameCount;
    m_ElapsedTime += Time::UnscaledDelta();
    if (m_ElapsedTime < updateInterval) return;
    // Divides by the time that really passed, not by the interval: 61 frames in 1.02 seconds give
    // about 59.8.
    Log::Info("Average FPS: {}", m_FrameCount / m_ElapsedTime);
    m_FrameCount = 0;
    m_ElapsedTime = 0;
}

}  // namespace NORV::Chat::Server
