#pragma once

#include "chat_service/data/chat_line_rate.h"
#include "platform/base/json.h"

namespace NORV::Chat::Server {

inline constexpr char SettingsFileName[] = "chat_server.json";
/// Where the server keeps what it holds for players between its runs: kept private lines and their senders.
inline constexpr char StoreFileName[] = "chat_server.db";
/// The server's exit code when it refuses to start on its store, damaged or unreadable; starting it again would meet
/// the same store.
inline constexpr int RefusedStoreExitCode = 65;
/// The server's exit code when the disk has no room to open its store: it opens as it is once there is room.
inline constexpr int NoRoomForStoreExitCode = 66;

/// The server's settings file. It holds secrets, so nothing of it is logged or taken from the command line.
struct ChatServerSettings {
    std::string listenAddress = "127.0.0.1";
    /// Listens on this machine's last IPv4 address instead.
    bool useLocalIp = false;
    /// What every client must present. While it is empty no client is let in.
    std::string serverSecret;
    std::string serverVersion = "1";
    /// What a monitoring tool must send first. While it is empty no tool is let in.
    std::string monitoringSecret;
    /// The TCP port where monitoring tools connect; 0 for the number of the server's own port.
    int monitoringPort = 0;
    std::string backendUrl = "http://127.0.0.1:8640";
    /// The path of a local socket that the back-end is reached through instead, at `backendUrl`'s paths and with its
    /// host named: the services' own door for their servers. Empty for the network.
    std::string backendSocket;
    /// The back-end's key for servers.
    std::string titleSecret;
    /// Opens the name of the server's title events.
    std::string titleName = "Velkor";
    /// How long a client may stay silent before it is dropped, in real seconds.
    double clientSilenceSeconds = 10;
    /// The pace of each player's lines in each channel, party and private conversation.
    RateLimit lineRate = LineRate;
    /// The disk's bound of the lines kept for absent players, as the services that start the server keep theirs:
    /// its reserve and crowded band in bytes, each 0 for sized to the disk that the store stands on.
    std::uint64_t storeReserveBytes = 0;
    std::uint64_t storeCrowdedBytes = 0;
};
DECLARE_JSON(ChatServerSettings);

}  // namespace NORV::Chat::Server
