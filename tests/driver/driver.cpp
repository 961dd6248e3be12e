#include "driver/driver.h"

#include <algorithm>
#include <thread>

#include "apps/game_host.h"
#include "platform/base/date_time.h"
#include "platform/scene/application.h"
#include "probes/probes.h"

namespace NORV::Testing {

Words::Words(std::string_view line) : m_Line(line) {
    for (size_t at = line.find_first_not_of(" \t\r"); at != line.npos; at = line.find_first_not_of(" \t\r", at)) {
        m_Starts.push_back(at);
        Word& word = m_Words.emplace_back();
        word.isQuoted = line[at] == '"';
        if (!word.isQuoted) {
            const size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
            word.text = line.substr(at, end - at);
            at = end;
            continue;
        }
        for (++at; at < line.size() && line[at] != '"'; ++at) {
            const bool isEscape = line[at] == '\\' && at + 1 < line.size();
            if (isEscape) ++at;
            word.text += isEscape && line[at] == 'n' ? '\n' : line[at];
        }
        ++at;
    }
}

const Word& Words::At(size_t index) const {
    if (index >= m_Words.size()) throw ScenarioFailure("the line lacks a word");
    return m_Words[index];
}

double Words::Number(size_t index) const {
    const std::string& text = Text(index);
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0') throw ScenarioFailure("\"" + text + "\" is not a number");
    return number;
}

std::string Words::Rest(size_t index) const {
    return index < m_Starts.size() ? m_Line.substr(m_Starts[index]) : std::string();
}

Words Words::Skip(size_t count) const {
    return Words(Rest(count));
}

Driver::Driver() : m_Sink([this](const LogLine& line) { Hear(line); }) {
    Log::SetUnheardHandler([this](std::string_view name) { m_Unheard.emplace(name); });
}

Driver::~Driver() {
    Log::SetUnheardHandler({});
}

void Driver::Attach(Velkor::GameHost& game, bool realTime) {
    m_Game = &game;
    m_IsRealTime = realTime;
    AddCommandsAndProbes(*this);
}

void Driver::AddCommand(std::string name, std::function<void(const Words&)> run) {
    m_Commands[std::move(name)] = std::move(run);
}

void Driver::AddProbe(std::string name, std::function<Value()> read) {
    m_Probes[std::move(name)] = std::move(read);
}

void Driver::AddFailureHook(std::function<void()> hook) {
    m_FailureHooks.push_back(std::move(hook));
}

void Driver::Run(std::string_view line) {
    const Words words(line);
    if (words.Count() == 0 || words.Text(0).starts_with('#')) return;
    auto command = words.Count() > 1 ? m_Commands.find(words.Text(0) + " " + words.Text(1)) : m_Commands.end();
    const size_t nameLength = command == m_Commands.end() ? 1 : 2;
    if (nameLength == 1) command = m_Commands.find(words.Text(0));
    if (command == m_Commands.end()) throw ScenarioFailure("there is no such command");
    command->second(words.Skip(nameLength));
    FailOnLoggedFaults();
}

void Driver::Step(int frames, bool draw) {
    // Half a frame short of the span, so that a held clock plays exactly that many frames of 1/60 s.
    const double until = m_PlayedSeconds + (frames - 0.5) * FrameLength;
    while (m_PlayedSeconds < until) StepFrame(draw);
}

void Driver::StepFrame(bool draw) {
    using Steady = std::chrono::steady_clock;
    if (Application::IsQuitRequested()) throw ScenarioFailure("the game was told to quit");
    double length = FrameLength;
    if (m_IsRealTime) {
        // Frames are paced to 60 a second, as the game's own loop paces them. One that starts late is as long as the
        // time since the last was due, up to the longest the game allows, so that a game starved of the processor
        // keeps up with real time, and with the other games that meet it online, as a busy phone does.
        const Steady::time_point now = Steady::now();
        const Steady::time_point due =
            m_LastFrameDue ? std::max(*m_LastFrameDue + std::chrono::microseconds(16667), now) : now;
        std::this_thread::sleep_until(due);
        if (m_LastFrameDue) {
            length =
                std::clamp(std::chrono::duration<double>(due - *m_LastFrameDue).count(), FrameLength, LongestFrame);
        }
        m_LastFrameDue = due;
    } else if (!Application::WaitForPendingWork()) {
        throw ScenarioFailure("a load or a request never ended");
    }
    m_Game->StepFrame(length, draw);
    m_PlayedSeconds += length;
    FailOnLoggedFaults();
}

void Driver::WaitUntil(const std::function<bool()>& condition, const std::string& what) {
    // A wait fails after its length in game seconds. A held clock gets there as fast as the machine steps frames,
    // while the services' own processes, the chat server's for one, answer in real time: a wait that is still short of
    // its length in real time goes on at the pace of real time until it has lasted that long too. So a busy machine
    // cannot cut it short for them, and a failed wait moves a held clock by twice its length at most.
    using Steady = std::chrono::steady_clock;
    const Steady::time_point start = Steady::now();
    const auto limit = std::chrono::duration<double>(WaitLimitSeconds);
    const double end = m_PlayedSeconds + WaitLimitSeconds - FrameLength / 2;
    Steady::time_point nextFrameAt = start;
    while (!condition()) {
        if (m_PlayedSeconds >= end) {
            if (Steady::now() - start >= limit) throw ScenarioFailure("timed out waiting for " + what);
            if (!m_IsRealTime) {
                std::this_thread::sleep_until(nextFrameAt);
                nextFrameAt = std::max(nextFrameAt + std::chrono::microseconds(16667), Steady::now());
            }
        }
        StepFrame(false);
    }
}

Driver::Value Driver::ReadProbe(const std::string& name) const {
    const auto probe = m_Probes.find(name);
    if (probe == m_Probes.end()) throw ScenarioFailure("there is no probe " + name);
    try {
        return probe->second();
    } catch (const std::exception&) {
        return nullptr;
    }
}

Driver::Value Driver::ReadAllProbes() const {
    Value values = Value::object();
    for (const auto& [name, read] : m_Probes) {
        if (Value value = ReadProbe(name); !value.is_null()) values[name] = std::move(value);
    }
    return values;
}

bool Driver::ConsumeLog(std::string_view text) {
    std::lock_guard lock(m_LogMutex);
    for (size_t i = m_LogConsumed; i < m_Log.size(); ++i) {
        if (m_Log[i].find(text) == std::string::npos) continue;
        m_LogConsumed = i + 1;
        return true;
    }
    return false;
}

std::vector<std::string> Driver::LogTail(size_t count) const {
    std::lock_guard lock(m_LogMutex);
    return {m_Log.end() - std::min(count, m_Log.size()), m_Log.end()};
}

std::string Driver::FirstErrorLine() const {
    std::lock_guard lock(m_LogMutex);
    return m_FirstError;
}

void Driver::RunFailureHooks() {
    for (const auto& hook : m_FailureHooks) Log::Guarded("reporting a failure", hook);
}

void Driver::FailOnLoggedFaults() {
    std::lock_guard lock(m_LogMutex);
    if (!m_FirstFault.empty()) throw ScenarioFailure("the game logged: " + std::exchange(m_FirstFault, {}));
}

void Driver::Hear(const LogLine& line) {
    std::lock_guard lock(m_LogMutex);
    m_Log.push_back(Log::Describe(line));
    const bool isFault = line.type == LogType::Exception || line.text.starts_with(Log::MissingPrefix);
    if (isFault && m_FirstFault.empty()) m_FirstFault = m_Log.back();
    if (line.type == LogType::Error && m_FirstError.empty()) m_FirstError = line.text;
}

void HoldClockAtMidday() {
    Clock::Hold(Clock::UtcNow().ToLocalTime().Date().AddHours(12).ToUniversalTime());
}

}  // namespace NORV::Testing
