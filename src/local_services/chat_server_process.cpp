#include "local_services/chat_server_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <utility>

#include "local_services/storage/database.h"
#include "platform/base/database_check.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/net/datagram_host.h"
#include "platform/net/tcp.h"

namespace NORV::LocalServices {

namespace {

/// Why TCP `port` cannot be listened on at `address` just now, if it cannot.
std::optional<std::string> TcpRefusal(const std::string& address, uint16_t port) {
    try {
        const TcpListener listener(address, port, 1);
        return std::nullopt;
    } catch (const std::system_error& error) {
        return error.code().message();
    }
}

/// UDP `port`, or a free one for 0: one whose number is free for TCP too where the monitoring tools share it, if such
/// a one comes within a few tries. Throws, naming the port, where one given, or the monitoring port, is taken: the
/// server would fail to listen there in its own log alone, after the services had said that they were up.
uint16_t PortToListenOn(const Chat::Server::ChatServerSettings& settings, uint16_t port) {
    const std::string& address = settings.listenAddress;
    const auto monitoringPort = static_cast<uint16_t>(settings.monitoringPort);
    if (port == 0) {
        constexpr int Tries = 16;
        for (int tried = 1;; ++tried) {
            const uint16_t free = DatagramHost({.address = address}).Port();
            if (monitoringPort != 0 || tried == Tries || !TcpRefusal(address, free)) {
                port = free;
                break;
            }
        }
    } else {
        try {
            const DatagramHost taken({.address = address, .port = port});
        } catch (const std::exception& error) {
            throw std::runtime_error(fmt::format("The chat server cannot listen: {}", error.what()));
        }
    }
    if (const std::optional<std::string> refusal =
            monitoringPort != 0 ? TcpRefusal(address, monitoringPort) : std::nullopt)
        throw std::runtime_error(fmt::format("The chat server's monitoring cannot listen on TCP port {} of {}: {}",
                                             monitoringPort, address, *refusal));
    return port;
}

}  // namespace

ChatServerProcess::ChatServerProcess(std::filesystem::path folder, const Chat::Server::ChatServerSettings& settings,
                                     uint16_t port)
    : m_Folder(std::move(folder)), m_Port(PortToListenOn(settings, port)) {
    Files::WriteAtomically(m_Folder / Chat::Server::SettingsFileName, ToJson(settings, {.indented = true}),
                           Files::Access::OwnerOnly);
    Start();
    m_Watcher = std::jthread([this](std::stop_token stop) { Watch(stop); });
}

ChatServerProcess::~ChatServerProcess() {
    Stop(SIGTERM);
}

double ChatServerRestartPause(double lastPause, double ranSeconds) {
    constexpr double FirstPause = 1, LongestPause = 30, SteadySeconds = 60;
    if (ranSeconds >= SteadySeconds || lastPause <= 0) return FirstPause;
    return std::min(lastPause * 2, LongestPause);
}

pid_t ChatServerProcess::ProcessId() const {
    const std::lock_guard lock(m_Mutex);
    return m_Child;
}

namespace {

/// Why the server may not start on the store in `folder` as the folder stands, if it may not; a damaged store is
/// checked after it. The server would refuse either in its own log only, after the services had said that they were
/// up, and they would run on with no chat.
std::optional<std::string> RefusalOfStore(const std::filesystem::path& folder) {
    const std::filesystem::path store = folder / Chat::Server::StoreFileName;
    constexpr char Keep[] = "; it is left as it is: restore it from a copy, or move it away to start afresh";
    std::error_code error;
    const std::filesystem::file_status link = std::filesystem::symlink_status(store, error);
    if (std::filesystem::exists(link)) {
        const std::filesystem::file_status target = std::filesystem::status(store, error);
        if (!std::filesystem::exists(target))
            return fmt::format("Cannot open {}: it is a link to {}, which is missing{}", store.string(),
                               std::filesystem::read_symlink(store, error).string(), Keep);
        if (!std::filesystem::is_regular_file(target))
            return fmt::format("Cannot open {}: it is no file{}", store.string(), Keep);
        if (const int opened = ::open(store.c_str(), O_RDWR | O_CLOEXEC); opened >= 0) {
            ::close(opened);
        } else {
            return fmt::format("Cannot open {}: {}", store.string(), std::strerror(errno));
        }
    }
    // The server makes its store before it writes anything else there, so the files that it writes only after it, or
    // a log of writes made into it, say that it held lines: they would be lost without a word on a fresh start.
    const bool isEmpty = !std::filesystem::exists(link) || std::filesystem::file_size(store, error) == 0;
    for (const std::string& kept : {std::string("chat_server.log"), store.filename().string() + "-wal"}) {
        if (!isEmpty || !std::filesystem::exists(folder / kept, error)) continue;
        return fmt::format(
            "{} holds the chat server's {} but its {} is missing or empty; the folder is left as it is: "
            "restore {} from a copy, or move the folder away to start afresh",
            folder.string(), kept, store.filename().string(), store.filename().string());
    }
    return std::nullopt;
}

}  // namespace

void ChatServerProcess::Start() {
    const std::lock_guard lock(m_Mutex);
    if (const std::optional<std::string> refusal = RefusalOfStore(m_Folder)) throw std::runtime_error(*refusal);
    // Told apart, so that a game tells its player of it as of any damaged progress on his phone.
    const std::filesystem::path store = m_Folder / Chat::Server::StoreFileName;
    if (const std::optional<std::string> damage = DatabaseDamage(store)) throw DamagedDatabaseError(store, *damage);
    m_IsWanted = true;
    Spawn();
}

void ChatServerProcess::Spawn() {
    if (m_Child != 0) return;
    m_StartedAt = Clock::now();
    std::vector<std::string> arguments = {
        Files::ExecutableFolder() / "velkor-chat-server", "--data", m_Folder, "--parent", std::to_string(getpid()),
        "server_host_port=" + std::to_string(m_Port)};
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);

    // The child must not inherit blocked signals, nor any socket or lock of this process.
    sigset_t noSignals;
    sigemptyset(&noSignals);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);

    const int error = posix_spawn(&m_Child, pointers.front(), &files, &attributes, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (error == 0) return;
    m_Child = 0;
    // Trying again would not find it either.
    m_IsWanted = false;
    Log::Warning("There will be no chat: {} cannot be started ({}).", arguments.front(), std::strerror(error));
}

void ChatServerProcess::Stop(int signal) {
    const std::lock_guard lock(m_Mutex);
    m_IsWanted = false;
    if (m_Child == 0) return;
    kill(m_Child, signal);
    while (waitpid(m_Child, nullptr, 0) < 0 && errno == EINTR) {
    }
    m_Child = 0;
}

void ChatServerProcess::Watch(std::stop_token stop) {
    constexpr auto Look = std::chrono::milliseconds(200);
    std::unique_lock lock(m_Mutex);
    while (!m_Wake.wait_for(lock, stop, Look, [] { return false; }) && !stop.stop_requested()) {
        const Clock::time_point now = Clock::now();
        if (m_Child == 0) {
            if (m_IsWanted && now >= m_RestartAt) Spawn();
            continue;
        }
        int status = 0;
        if (waitpid(m_Child, &status, WNOHANG) != m_Child) continue;
        m_Child = 0;
        if (WIFEXITED(status) && WEXITSTATUS(status) == Chat::Server::RefusedStoreExitCode) {
            m_IsWanted = false;
            Log::Error("The chat server refuses its store, {}, and stays stopped until it is mended: see {}.",
                       (m_Folder / Chat::Server::StoreFileName).string(), (m_Folder / "chat_server.log").string());
            continue;
        }
        m_Pause = ChatServerRestartPause(m_Pause, std::chrono::duration<double>(now - m_StartedAt).count());
        m_RestartAt = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(m_Pause));
        if (WIFEXITED(status) && WEXITSTATUS(status) == Chat::Server::NoRoomForStoreExitCode) {
            // Said once for a stretch of tries, which go on at the longest pause.
            if (!std::exchange(m_IsWaitingForRoom, true))
                Log::Warning(
                    "The disk has no room to open the chat server's store, {}: the store is whole, and the chat "
                    "server tries again, at least every 30 s, until there is room.",
                    (m_Folder / Chat::Server::StoreFileName).string());
            continue;
        }
        if (std::exchange(m_IsWaitingForRoom, false)) Log::Info("The chat server has room for its store again.");
        const std::string end = WIFSIGNALED(status) ? fmt::format("signal {}", WTERMSIG(status))
                                                    : fmt::format("exit code {}", WEXITSTATUS(status));
        Log::Warning("The chat server ended by itself ({}); it starts again in {} s.", end, m_Pause);
    }
}

}  // namespace NORV::LocalServices
