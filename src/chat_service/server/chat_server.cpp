#include "chat_service/server/chat_server.h"

#include "platform/base/word_mask.h"

#include "chat_service/server/chat_channel_manager.h"
#include "chat_service/server/chat_server_web_socket.h"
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

constexpr char WrongVersionOrSecret[] = "Version mismatch or Secret Key not Match";
constexpr char WrongTicket[] = "Session ticket validation failed";

}  // namespace

void BuildChatServer(SceneObject& object, const ChatServerSettings& settings) {
    object.AddComponent<MessageNetwork>();
    object.AddComponent<BackendServerManager>(settings);
    object.AddComponent<NetworkUserManager>();
    object.AddComponent<UserStatusManager>();
    object.AddComponent<ChatChannelManager>();
    object.AddComponent<PartyManager>();
    object.AddComponent<PrivateMessageManager>();
    object.AddComponent<ServerMessageManager>();
    object.AddComponent<ChatServerWebSocket>(settings.monitoringSecret);
    object.AddComponent<AverageFps>();
    object.AddComponent<ChatServer>(settings);
}

std::optional<uint16_t> ReadServerHostPort(std::string_view argument) {
    const std::vector<std::string> parts = Split(argument, '=');
    if (parts.size() < 2 || Trim(ReplaceAll(parts[0], "-", "")) != "server_host_port") return std::nullopt;
    const int port = ParseInt(Trim(parts[1])).value_or(0);
    return port > 0 && port <= 0xFFFF ? port : ChatServer::DefaultPort;
}

void ChatServer::OnCreate() {
    Application::SetTargetFrameRate(targetFrameRate);
    connectionAddressData = {m_Settings.listenAddress, DefaultPort, m_Settings.listenAddress};
    ReadServerConfigFromArgs();
}

void ChatServer::ReadServerConfigFromArgs() {
    Log::Info("{}", Application::CommandLine().size());
    for (const std::string& argument : Application::CommandLine()) {
        Log::Info(argument);
        if (Split(argument, '=').size() < 2) continue;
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

void ChatServer::InitServer() {
    Log::Info("Staring Server");
    Network().onApprovalRequested.Add(this, &ChatServer::VerifyConnectionRequest);
    Network().connectionData = connectionAddressData;
    if (m_Settings.useLocalIp) {
        const std::string address = LastLocalAddress();
        Log::Info("Ip : {0} , Port : {1}", address, connectionAddressData.Port);
        Network().connectionData = {address, connectionAddressData.Port, address};
    }
    m_HasFailed = !Log::Guarded("starting the server", [this] { Network().StartServer(); });
    if (m_HasFailed) Application::Quit();
}

bool ChatServer::VerifyVersionAndSecret(const ConnectionRequest& request) const {
    return Crypto::SecretsEqual(request.secretKey, m_Settings.serverSecret) &&
           request.serverVersion == m_Settings.serverVersion;
}

void ChatServer::VerifyConnectionRequest(ClientId client, const std::string& payload) {
    const std::optional<ConnectionRequest> request =
        TryFromJson<std::optional<ConnectionRequest>>(payload).value_or(std::nullopt);
    if (!request) {
        // The reader's own message could quote a secret.
        Log::Error("VerifyConnectionRequest : the payload of client {} is no connection request", client);
        return Network().DisconnectClient(client, "Invalid Connection Request");
    }
    ConnectionRequest withoutSecrets = *request;
    withoutSecrets.secretKey = withoutSecrets.sessionTicket = "";
    Log::Info(ToJson(withoutSecrets));

    if (!VerifyVersionAndSecret(*request)) {
        Log::Info(WrongVersionOrSecret);
        return Network().DisconnectClient(client, WrongVersionOrSecret);
    }
    Sibling<BackendServerManager>().VerifySessionTicket(
        request->sessionTicket, {this, [=, this](const ChatUser* user) { OnTicketVerified(client, *request, user); }});
}

void ChatServer::OnTicketVerified(ClientId client, ConnectionRequest request, const ChatUser* user) {
    if (!user) {
        Log::Error(WrongTicket);
        return Network().DisconnectClient(client, WrongTicket);
    }
    Log::Info("Connection Approved : " + user->userId);
    request.user = {user->userId, user->userName, request.user.extraPayload};
    if (Network().Approve(client)) Sibling<NetworkUserManager>().AddOrUpdateUser(client, request);
}

void BackendServerManager::OnCreate() {
    BackendClient::Instance().SetAddress(m_Settings.backendUrl);
    BackendClient::Instance().SetServerSecret(m_Settings.titleSecret);
    // Exceptions may be logged on any thread.
    m_LogListener.emplace([report = Action<const LogLine&>(this, &BackendServerManager::OnException),
                           owner = ApplicationOwner()](const LogLine& line) {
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
             Log::Guarded("BadWordsData", [&] { SetBadWords(ParseJson(*config)); });
         }},
        {this, [](const BackendError& error) { Log::Error("The listed words cannot be read: " + error.Message); }});
}

void BackendServerManager::SetBadWords(const Json& config) {
    m_BadWords.clear();
    for (const char* list : {"englishBadWord", "arabicBadWord", "badEmojis"}) {
        m_BadWords.push_back(config.value(list, std::vector<std::string>()));
    }
}

std::string BackendServerManager::FilterPublicText(std::string_view text) const {
    if (m_BadWords.empty()) return std::string(text);
    std::vector<const std::vector<std::string>*> lists;
    for (const auto& list : m_BadWords) lists.push_back(&list);
    try {
        Json line = ParseJson(text);
        if (line.is_object() && line.contains("message") && line.at("message").is_string()) {
            line["message"] = MaskWords(line.at("message").get<std::string>(), lists);
            return line.dump();
        }
    } catch (const JsonError&) {
        // A plain text, as the home screen's channel carries.
    }
    return MaskWords(text, lists);
}

void BackendServerManager::OnDestroy() {
    m_LogListener.reset();
    WriteTitleEvent({{"Type", "ServerClosedOrCrashed"}});
}

void BackendServerManager::OnException(const LogLine& line) {
    if (Time::UnscaledNow() - m_LastEventTime <= eventSendCoolDown) return;
    WriteTitleEvent({{"Type", "Exception"}, {"Condition", line.text}, {"Exception", line.stackTrace}});
}

void BackendServerManager::WriteTitleEvent(Json body) {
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
        if (error.Code != BackendErrorCode::AccountNotFound) Log::Error(error.Message);
        answer(false);
    };
    BackendClient::Instance().Send(GetProfileRequest{playerId},
                                   {this, [answer](const PlayerProfile&) { answer(true); }}, {this, onError});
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

void AverageFps::OnFrame() {
    ++m_FrameCount;
    m_ElapsedTime += Time::UnscaledDelta();
    if (m_ElapsedTime < updateInterval) return;
    Log::Info("Average FPS: {}", m_FrameCount / m_ElapsedTime);
    m_FrameCount = 0;
    m_ElapsedTime = 0;
}

}  // namespace NORV::Chat::Server
