#include "support/services_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>

#include <fmt/format.h>

#include "platform/base/files.h"
#include "platform/base/text.h"
#include "support/test_services.h"

namespace NORV::Testing {

ServicesProcess::ServicesProcess(const std::filesystem::path& dataFolder, rlim_t files) {
    std::string arguments[] = {Files::ExecutableFolder() / "velkor-services", "--port=0",
                               "--data=" + dataFolder.string(), "--content=" + SmallTitle().string()};
    char* pointers[] = {arguments[0].data(), arguments[1].data(), arguments[2].data(), arguments[3].data(), nullptr};
    // Built with the tests that start it, but a test program built alone would say no more than that it never
    // listened.
    if (::access(pointers[0], X_OK) != 0)
        throw std::runtime_error(fmt::format("There is no {} to start: build it too", arguments[0]));
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    // The program raises its limit of open files to the hard one as it starts, so both are lowered, in the child
    // alone, which does nothing else before it runs the program.
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    const rlimit lowered = files != 0 ? rlimit{.rlim_cur = files, .rlim_max = files} : limit;
    m_Id = fork();
    if (m_Id == 0) {
        dup2(output[1], STDOUT_FILENO);
        // A start that fails says why on its error output.
        if (files != 0) dup2(output[1], STDERR_FILENO);
        setrlimit(RLIMIT_NOFILE, &lowered);
        execve(pointers[0], pointers, environ);
        _exit(127);
    }
    const int failure = m_Id < 0 ? errno : 0;
    if (failure != 0) m_Id = 0;
    close(output[1]);
    // A warning may come before either.
    for (std::string line; !said.starts_with("Listening on");) {
        char letter = 0;
        while (read(output[0], &letter, 1) == 1 && letter != '\n') line += letter;
        if (!line.empty()) said = std::exchange(line, "");
        if (letter != '\n' || files == 0) break;
    }
    // What it says later is read and let go, so that a warning never finds its output closed, which would end it.
    m_Output = output[0];
    m_Drain = std::jthread([this](const std::stop_token& stop) {
        std::array<char, 4096> chunk;
        while (!stop.stop_requested()) {
            pollfd entry{.fd = m_Output, .events = POLLIN};
            if (::poll(&entry, 1, 50) > 0 && ::read(m_Output, chunk.data(), chunk.size()) <= 0) break;
        }
    });
    if (failure != 0 || (files == 0 && said.empty())) throw std::runtime_error("velkor-services did not start");
    url = Split(said, ' ').back();
}

ServicesProcess::~ServicesProcess() {
    Stop(SIGKILL);
    m_Drain = {};
    close(m_Output);
}

int ServicesProcess::Stop(int signal) {
    int status = 0;
    if (m_Id != 0 && kill(m_Id, signal) == 0) waitpid(std::exchange(m_Id, 0), &status, 0);
    return status;
}

int ServicesProcess::Port() const {
    return std::stoi(Split(url, ':').back());
}

}  // namespace NORV::Testing
