#pragma once

#include <sys/types.h>

#include <filesystem>

#include "chat_service/data/chat_server_settings.h"

namespace NORV::LocalServices {

/// Runs velkor-chat-server as a child, which ends with this object or with the process.
class ChatServerProcess {
public:
    /// Writes the server's settings into its folder and starts it on a free port. Without the program there is no chat.
    ChatServerProcess(std::filesystem::path folder, const Chat::Server::ChatServerSettings& settings);
    ChatServerProcess(const ChatServerProcess&) = delete;
    ~ChatServerProcess();

    uint16_t Port() const { return m_Port; }
    /// 0 while it is not running.
    pid_t ProcessId() const { return m_Child; }
    const std::filesystem::path& Folder() const { return m_Folder; }

    /// Returns once it has ended. Start brings it back on the same port.
    void Stop(int signal);
    void Start();

private:
    std::filesystem::path m_Folder;
    uint16_t m_Port;
    pid_t m_Child = 0;
};

}  // namespace NORV::LocalServices
