#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "chat_service/data/chat_server_settings.h"

namespace NORV::LocalServices {

/// Seconds to wait before a server that ended by itself is started again, after it ran `ranSeconds` and the wait
/// before was `lastPause` (0 for none): one second, doubled for each end within a minute of its start, up to 30.
double ChatServerRestartPause(double lastPause, double ranSeconds);

/// Runs velkor-chat-server as a child, which ends with this object or with the process. A child that ends by itself,
/// killed or crashed, is started again on the same port after a pause, so games reconnect as after any drop; one that
/// refused its store is not, since it would meet the same store again; one that had no room to open it is.
class ChatServerProcess {
public:
    /// Writes the server's settings into its folder and starts it on UDP `port`, or on a free one for 0 whose number is
    /// free for TCP too where the monitoring tools share it. Without the program there is no chat. Throws, naming the
    /// port, when the port given or the settings' monitoring port is taken; and with the line that names the file, when
    /// the server's store in the folder is damaged or its log of writes is, when it cannot be opened, and when it is
    /// missing or empty beside what the server writes only after it.
    ChatServerProcess(std::filesystem::path folder, const Chat::Server::ChatServerSettings& settings,
                      uint16_t port = 0);
    ChatServerProcess(const ChatServerProcess&) = delete;
    ~ChatServerProcess();

    uint16_t Port() const { return m_Port; }
    /// 0 while it is not running.
    pid_t ProcessId() const;
    const std::filesystem::path& Folder() const { return m_Folder; }

    /// Returns once it has ended; it stays stopped until Start, which brings it back on the same port and throws, as
    /// the constructor does, on a damaged store.
    void Stop(int signal);
    void Start();

private:
    using Clock = std::chrono::steady_clock;

    /// Each with the lock held.
    void Spawn();
    void Watch(std::stop_token stop);

    std::filesystem::path m_Folder;
    uint16_t m_Port;
    mutable std::mutex m_Mutex;
    std::condition_variable_any m_Wake;
    pid_t m_Child = 0;
    /// Until Stop: a child that ends is started again.
    bool m_IsWanted = false;
    Clock::time_point m_StartedAt;
    Clock::time_point m_RestartAt;
    double m_Pause = 0;
    /// Since the child last ended for want of room to open its store.
    bool m_IsWaitingForRoom = false;
    /// Last, so that it ends before the rest goes.
    std::jthread m_Watcher;
};

}  // namespace NORV::LocalServices
