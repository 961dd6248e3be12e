#include "local_services/chat_server_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/net/datagram_host.h"

namespace NORV::LocalServices {

ChatServerProcess::ChatServerProcess(std::filesystem::path folder, const Chat::Server::ChatServerSettings& settings)
    : m_Folder(std::move(folder)), m_Port(DatagramHost({.address = settings.listenAddress}).Port()) {
    Files::WriteAtomically(m_Folder / Chat::Server::SettingsFileName, ToJson(settings, {.indented = true}),
                           Files::Access::OwnerOnly);
    Start();
}

ChatServerProcess::~ChatServerProcess() {
    Stop(SIGTERM);
}

void ChatServerProcess::Start() {
    if (m_Child != 0) return;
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
    Log::Warning("There will be no chat: {} cannot be started ({}).", arguments.front(), std::strerror(error));
}

void ChatServerProcess::Stop(int signal) {
    if (m_Child == 0) return;
    kill(m_Child, signal);
    while (waitpid(m_Child, nullptr, 0) < 0 && errno == EINTR) {
    }
    m_Child = 0;
}

}  // namespace NORV::LocalServices
