#pragma once
/// The back-end, account and picture services on one port, over one data folder. They run inside the game, or on
/// their own as velkor-services.

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "local_services/storage/store_bound.h"
#include "platform/base/database_check.h"
#include "platform/base/json.h"

namespace NORV::LocalServices {

class BackendServer;
class ChatServerProcess;
class HouseAdService;
class RealtimeHost;
class RoomHost;
class VoiceHost;
struct ServiceSecrets;

/// Where in a data folder the services keep theirs.
inline constexpr const char* ServicesFolderName = "services";

struct ServiceOptions {
    /// Holds backend.db, secrets.json, mailbox/, uploads/ and door/, where the system's own servers call.
    std::filesystem::path dataFolder;
    /// The catalogue and title data; empty for assets/backend/.
    std::filesystem::path contentFolder;
    std::string address = "127.0.0.1";
    /// 0 takes a free one. The master and game servers listen on the UDP port of the same number.
    int port = 0;
    /// The room service's, the chat server's and the voice relay's UDP ports; 0 takes a free one.
    int roomPort = 0;
    int chatPort = 0;
    int voicePort = 0;
    /// The TCP port where monitoring tools reach the chat server; 0 for the number of its UDP port.
    int chatMonitoringPort = 0;
    /// Changes of title-data keys for this run, as JSON merge patches, in order. A change of the entry that names a
    /// server's place ("GameServerConnectionConfig", "NorvChatServerConfig", "RoomServiceConfig",
    /// "VoiceServiceConfig") is laid over what the start writes there, so that its address is what the games are told;
    /// a port that it names is where that server listens, where no port is given for it above, and must be the same
    /// as one given.
    std::vector<std::pair<std::string, Json>> titleChanges;
    /// A developer's standing game on the game server, which every signed-in player may enter: its id (none when
    /// empty), mode and map, as in assets/tuning/test_game_server.json.
    std::string testGameId;
    std::string testGameMode;
    std::string testGameEnvironment;
    /// How long the game server, the room service, the voice relay and the chat server let a silent game keep its
    /// connection, as a phone that loads a map may be; 0 for tuning/game_server.json's.
    double gameTimeoutSeconds = 0;
    /// How long a player handed on between the master and a game server may take to arrive; 0 for
    /// tuning/game_server.json's.
    double handOffSeconds = 0;
    /// How long a game keeps the place of such a player, if it has not come; 0 for tuning/game_server.json's.
    double keptPlaceSeconds = 0;
    /// What all players together may keep on the data folder's disk; the chat server's kept lines pass the same
    /// settings on the disk of its own store. A game's own services for its one player keep `OnePlayer`.
    StoreBoundSettings store;
    /// Takes the way back from a damaged log of the database or of the chat server's store, which is otherwise
    /// refused: the whole log is set aside beside its file, and the services start with every commit before the damage.
    bool isKeepingLogsBeforeDamage = false;
};

class ServiceHost {
public:
    /// Opens the data and starts to listen. Throws when either fails, and when the folder holds the services' other
    /// files but no database, or a damaged one: the folder is then left as it is, apart from a damaged log that
    /// `isKeepingLogsBeforeDamage` set aside.
    explicit ServiceHost(ServiceOptions options);
    ~ServiceHost();

    /// "http://127.0.0.1:PORT"
    std::string Url() const;
    /// The local socket where only the system's own servers' calls are answered, which no other user of the machine
    /// can open, with files kept for them however many players hold the rest.
    const std::filesystem::path& ServersDoor() const;
    std::filesystem::path MailboxFolder() const;
    const ServiceSecrets& Secrets() const;
    BackendServer& Backend();
    /// The disk's bound of what players make the back-end and the uploads keep.
    StoreBound& Store();
    HouseAdService& HouseAds();
    /// Starts the chat server, if it is not running yet, on its port (see ServiceOptions), and names it in the title
    /// data. Throws, naming the port, where the port is taken or two ports are asked for it.
    ChatServerProcess& StartChat();
    /// The same for the master and game servers. Their UDP port has the number of the HTTP port, if one was asked for.
    RealtimeHost& StartRealtime();
    void StopRealtime();
    /// The same for the room service, named in the title data as "RoomServiceConfig".
    RoomHost& StartRooms();
    void StopRooms();
    /// The same for the voice relay, named in the title data as "VoiceServiceConfig".
    VoiceHost& StartVoice();
    void StopVoice();

    /// The damaged logs that this start set aside, with what it kept of each.
    const std::vector<KeptLog>& KeptLogs() const { return m_KeptLogs; }

    /// Once every server that the services run has started: throws where the open files left have no room for a new
    /// player's start beside those kept for the servers' own calls (see HttpHost::CheckOpenFiles).
    void CheckOpenFiles() const;
    /// Stops listening, and comes back on the same port.
    void Stop();
    void Start();

private:
    struct Parts;

    /// Writes where a server listens into its title entry, `key`, and lays the operator's changes of it over that.
    void NameInTitle(const std::string& key, const Json& entry);
    /// Sets aside the damaged logs, and keeps what each holds before its damage.
    void KeepLogsBeforeDamage();
    /// The one allowance of every server for a game that has gone silent.
    double GameSilenceSeconds();

    ServiceOptions m_Options;
    std::vector<KeptLog> m_KeptLogs;
    int m_RealtimePort;
    std::unique_ptr<Parts> m_Parts;
};

}  // namespace NORV::LocalServices
