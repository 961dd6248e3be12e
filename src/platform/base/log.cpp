#include "platform/base/log.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <vector>

namespace NORV::Log {
namespace {

struct State {
    std::recursive_mutex mutex;
    std::atomic<Filter> filter = Filter::All;
    bool console = true;
    std::ofstream file;
    std::vector<Sink*> sinks;
    std::function<void(std::string_view)> unheard;
};

State& TheLog() {
    static auto* state = new State;
    return *state;
}

bool Passes(Filter filter, LogType type) {
    return filter == Filter::All || (filter == Filter::ExceptionsOnly && type == LogType::Exception);
}

}  // namespace

void Write(LogType type, std::string_view text, std::string_view stackTrace) {
    const LogLine line{type, std::string(text), std::string(stackTrace)};
    State& log = TheLog();
    std::lock_guard lock(log.mutex);
    const bool passes = Passes(log.filter, type);
    if (log.file.is_open()) log.file << Describe(line) << std::endl;
    if (log.console && passes) std::fprintf(stderr, "%s\n", Describe(line).c_str());
    for (size_t i = 0; i < log.sinks.size(); ++i) {
        Sink& sink = *log.sinks[i];
        if (sink.m_IsReceiving || (sink.m_Sees == Sink::Sees::Filtered && !passes)) continue;
        sink.m_IsReceiving = true;
        Guarded("a log sink", [&] { sink.m_Receive(line); });
        sink.m_IsReceiving = false;
    }
}

void WriteFormatted(LogType type, std::string_view pattern, fmt::format_args arguments) {
    std::string text;
    if (Guarded(pattern, [&] { text = fmt::vformat(pattern, arguments); })) Write(type, text);
}

void Exception(const std::exception& error, std::string_view where) {
    Write(LogType::Exception, error.what(), where);
}

void Missing(std::string_view kind, std::string_view name) {
    Error("{}There is no {} \"{}\"", MissingPrefix, kind, name);
}

void SetFilter(Filter filter) {
    TheLog().filter = filter;
}

Filter GetFilter() {
    return TheLog().filter;
}

void SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(TheLog().mutex);
    TheLog().console = enabled;
}

void OpenFile(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::rename(path, std::filesystem::path(path).replace_extension(".previous.log"), ignored);
    std::lock_guard lock(TheLog().mutex);
    TheLog().file = std::ofstream(path);
}

Sink::Sink(std::function<void(const LogLine&)> receive, Sees sees) : m_Receive(std::move(receive)), m_Sees(sees) {
    std::lock_guard lock(TheLog().mutex);
    TheLog().sinks.push_back(this);
}

Sink::~Sink() {
    std::lock_guard lock(TheLog().mutex);
    std::erase(TheLog().sinks, this);
}

std::string Describe(const LogLine& line) {
    static constexpr const char* Labels[] = {"error: ", "assert: ", "warning: ", "", "exception: "};
    const std::string text = Labels[static_cast<int>(line.type)] + line.text;
    return line.stackTrace.empty() ? text : text + " (in " + line.stackTrace + ")";
}

void NoteUnheard(std::string_view eventName) {
    if (TheLog().unheard) TheLog().unheard(eventName);
}

void SetUnheardHandler(std::function<void(std::string_view)> handler) {
    TheLog().unheard = std::move(handler);
}

}  // namespace NORV::Log
