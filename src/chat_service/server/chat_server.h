#pragma once

// The chat server: its components all sit on one object, which BuildChatServer fills.

#include "chat_service/common/endpoints.h"
#include "chat_service/data/chat_server_settings.h"

namespace NORV::Chat::Server {

/// `storeFile` is where the server keeps what it holds between its runs, whose disk bounds what players make it keep;
/// none for a server that keeps it in memory.
void BuildChatServer(SceneObject& object, const ChatServerSettings& settings,
                     const std::filesystem::path& storeFile = {});

/// The port that an argument "server_host_port=N" asks for: the default for 0 or a number that is no port; nothing for
/// any other argument.
std::optional<uint16_t> ReadServerHostPort(std::string_view argument);

/// Reads the command line, starts the network and judges who may connect.
class ChatServer final : public ChatBase {
public:
    static constexpr uint16_t DefaultPort = 7777;

    explicit ChatServer(ChatServerSettings settings) : m_Settings(std::move(settings)) {}

    size_t maxSendQueueSizeInBytes = 322'560'000;
    int targetFrameRate = 60;
    ConnectionAddressData connectionAddressData;

    /// The port could not be used; the application has been told to quit.
    bool HasFailed() const { return m_HasFailed; }
    void VerifyConnectionRequest(ClientId client, const std::string& payload);

private:
    void OnCreate() override;
    void OnStart() override;
    void ReadServerConfigFromArgs();
    void InitServer();
    bool VerifyVersionAndSecret(const ConnectionRequest& request) const;
    void OnTicketVerified(ClientId client, ConnectionRequest request, const ChatUser* user);
    void Admit(ClientId client, const ConnectionRequest& request, bool isChatBanned);

    ChatServerSettings m_Settings;
    bool m_HasFailed = false;
};

/// Checks tickets with the back-end, and tells it when the server starts, stops or meets an exception.
class BackendServerManager final : public Component {
public:
    explicit BackendServerManager(ChatServerSettings settings) : m_Settings(std::move(settings)) {}

    /// Seconds that must lie between any event and one about an exception.
    int eventSendCoolDown = 60;

    /// Answers with null for a ticket that is not valid, and when the back-end cannot be asked.
    void VerifySessionTicket(const std::string& ticket, Action<const ChatUser*> answer);
    /// Whether the back-end has a player of that id; false when it cannot be asked.
    void FindPlayer(const std::string& playerId, Action<bool> answer);
    /// The player's friends and those who were in a party with him lately, by the back-end; null when it cannot be
    /// asked.
    void FindCloseRelations(const std::string& playerId, Action<const std::vector<std::string>*> answer);
    /// The player's display name by the back-end; null when it cannot be had.
    void FindDisplayName(const std::string& playerId, Action<const std::string*> answer);
    /// The player's payload as the others see it: what the client sent, with the picture and the public profile
    /// (level, ranks, worn looks) that the back-end holds in place of its own; null when the back-end cannot be asked.
    void VouchForPayload(const std::string& playerId, const std::string& sent, Action<const std::string*> answer);
    /// Which of those players the back-end has banned from chat now, with the ids asked about; null when it cannot
    /// be asked.
    void FindChatBans(std::vector<std::string> playerIds,
                      Action<const std::set<std::string>*, const std::vector<std::string>&> answer);
    /// Tells the back-end who is in the party now, for the voice relay; an empty list ends it. Reports of one party
    /// go one at a time, in order, the latest replacing any that waits.
    void ReportParty(const std::string& partyId, std::vector<std::string> members);

    /// A text for the public channels with the title's listed words masked. A line whose JSON holds a "message" has
    /// only that masked; any other is masked whole. The lists are the title data "BadWordsData", read at start.
    std::string FilterPublicText(std::string_view text) const;
    void SetBadWords(const Json& config);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnException(const LogLine& line);
    void WriteTitleEvent(Json body);

    void ReadBadWords();
    void SendPartyReport(const std::string& partyId);

    ChatServerSettings m_Settings;
    std::optional<Log::Sink> m_LogListener;
    /// The English, the Arabic, then the emoji list.
    std::vector<std::vector<std::string>> m_BadWords;
    double m_LastEventTime = -Infinity;
    /// For each party whose report is under way, the one that is to follow it, if any.
    std::map<std::string, std::optional<std::vector<std::string>>> m_PartyReports;
};

class AverageFps final : public Component {
public:
    float updateInterval = 1;

private:
    void OnFrame() override;

    int m_FrameCount = 0;
    float m_ElapsedTime = 0;
};

}  // namespace NORV::Chat::Server
