#pragma once

// Stepping the frame loop from a test, and hearing the log.

#include <filesystem>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/base/log.h"

namespace NORV::Testing {

inline constexpr double FrameLength = 1.0 / 60;

/// Each frame first waits for the loads and requests that are under way.
void RunFrames(int count = 1);
void RunSeconds(double seconds);
/// False if the condition does not hold within that many game seconds.
[[nodiscard]] bool RunUntil(const std::function<bool()>& condition, double seconds = 30);

/// Collects the log while it lives.
class LogCapture {
public:
    LogCapture();

    int Count(std::string_view text) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    std::vector<std::string> Exceptions() const;
    /// The lines logged at error level.
    std::vector<std::string> Errors() const;

private:
    mutable std::mutex m_Mutex;
    std::vector<LogLine> m_Lines;
    Log::Sink m_Sink;
};

/// A new empty folder, removed with this object.
class TemporaryFolder {
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

}  // namespace NORV::Testing
