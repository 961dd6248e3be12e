/*
 * Steps the application in frames of fixed length, records log lines, and makes folders that
 * vanish with their object. RunSeconds and RunUntil both go through RunFrames, so they measure
 * game time by counting frames, not by a clock.
 */
#include "support/frames.h"

#include "platform/scene/application.h"

namespace NORV::Testing {

void RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        if (!Application::WaitForPendingWork()) throw std::runtime_error("A load or request never ended");
        Application::RunFrame(FrameLength);
    }
}

void RunSeconds(double seconds) {
    // Rounds, because the division may land just under a whole number: 0.3 s is meant to be 18
    // frames, and truncation could make it 17.
    RunFrames(static_cast<int>(std::lround(seconds / FrameLength)));
}

bool RunUntil(const std::function<bool()>& condition, double seconds) {
    // The condition is tested before the time, so one that already holds runs no frame, and the
    // last frame still counts.
    for (double waited = 0; !condition(); waited += FrameLength) {
        if (waited >= seconds) return false;
        RunFrames();
    }
    return true;
}

// The sink is the last member, so it is built after the mutex and lines it uses and destroyed
// before them.
LogCapture::LogCapture()
    : m_Sink([this](const LogLine& line) {
          std::lock_guard lock(m_Mutex);
          m_Lines.push_back(line);
      }) {}

int LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(m_Mutex);
    return std::ranges::count_if(m_Lines, [&](const LogLine& line) { return line.text.find(text) != line.text.npos; });
}

std::vector<std::string> LogCapture::Exceptions() const {
    std::lock_guard lock(m_Mutex);
    std::vector<std::string> exceptions;
    for (const LogLine& line : m_Lines) {
        if (line.type == LogType::Exception) exceptions.push_back(Log::Describe(line));
    }
    return exceptions;
}

std::vector<std::string> LogCapture::Errors() const {
    std::lock_guard lock(m_Mutex);
    std::vector<std::string> errors;
    for (const LogLine& line : m_Lines) {
        if (line.type == LogType::Error) errors.push_back(line.text);
    }
    return errors;
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "velkor-test-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so the path is taken from pattern
    // afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("Cannot make a folder like " + pattern);
    m_Path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // With an error code, remove_all reports a failed removal there and does not throw from the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
}

}  // namespace NORV::Testing
