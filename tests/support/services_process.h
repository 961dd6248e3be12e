#pragma once

// The real velkor-services, as a program of its own beside the test's, on a free port of loopback and over a data
// folder that the test gives, for tests and benchmarks of what only the whole program does: its limits of open files,
// its start and its stop by a signal.
//
//     const TemporaryFolder folder;
//     ServicesProcess services(folder.Path(), 256);
//     ASSERT_THAT(services.said, testing::StartsWith("Listening on"));
//     Post(services.url, "/api/GetClientSettings", "", "{}");

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <thread>

namespace NORV::Testing {

class ServicesProcess {
public:
    /// With the small title's catalogue, and room for only `files` open files at once, unless it is 0; then it must
    /// start, or this throws. `said` is where it listens, or else the last line that it said on either of its outputs
    /// as it stopped. Throws, naming it, where the program has not been built beside this one.
    explicit ServicesProcess(const std::filesystem::path& dataFolder, rlim_t files = 0);
    ServicesProcess(const ServicesProcess&) = delete;
    ServicesProcess& operator=(const ServicesProcess&) = delete;
    /// Kills it, if it runs.
    ~ServicesProcess();

    /// Returns the wait status.
    int Stop(int signal);
    /// The port of `url`.
    int Port() const;

    std::string said;
    /// "http://127.0.0.1:PORT" once it listens.
    std::string url;

private:
    pid_t m_Id = 0;
    int m_Output = -1;
    std::jthread m_Drain;
};

}  // namespace NORV::Testing
