/*
 * Takes lines from any thread and hands each to the file, the console and the sinks, in that
 * order. One shared state holds it all, and its mutex is held for the whole of a write, so lines
 * do not interleave. An open file gets each line, while the filter holds back only the console and
 * the sinks that asked for filtering. Sinks enter and leave the list through their constructor and
 * destructor, and a write walks a snapshot of that list.
 */
#include "platform/base/log.h"

#include "platform/base/log_file.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <vector>

namespace NORV::Log {

// Both flags are read and changed with the log's mutex held. A snapshot may still hold an entry
// whose Sink is gone, which is what hasEnded tells.
struct Sink::Entry {
    std::function<void(const LogLine&)> receive;
    Sees sees;
    bool isReceiving = false;
    bool hasEnded = false;
};

namespace {

using SinkList = std::vector<std::shared_ptr<Sink::Entry>>;

struct State {
    // Recursive because a sink's callback runs under it and may write, or make and destroy sinks,
    // on the same thread.
    std::recursive_mutex mutex;
    // Atomic because SetFilter and GetFilter touch it without the mutex.
    std::atomic<Filter> filter = Filter::All;
    bool console = true;
    std::ofstream file;
    std::filesystem::path filePath;
    uintmax_t fileBytes = 0;
    uintmax_t mostFileBytes = MostFileBytes;
    /// Shared with the lines being handed out, and copied only when a sink comes or goes during one.
    std::shared_ptr<SinkList> sinks = std::make_shared<SinkList>();
    std::function<void(std::string_view)> unheard;
};

State& TheLog() {
    // Never destroyed, so destructors and threads that run while the program exits can still
    // write.
    static auto* state = new State;
    return *state;
}

/// The sinks to change; called with the mutex held.
SinkList& EditSinks() {
    State& log = TheLog();
    // A count above one means that a Write further up this thread's stack is walking the list;
    // changing it in place would invalidate that loop's iterators.
    if (log.sinks.use_count() > 1) log.sinks = std::make_shared<SinkList>(*log.sinks);
    return *log.sinks;
}

bool Passes(Filter filter, LogType type) {
    return filter == Filter::All || (filter == Filter::ExceptionsOnly && type == LogType::Exception);
}

/// The length of the rich-text tag that starts at `at` ("<b>", "</color>", "<size=70%>"), or 0.
size_t TagLength(std::string_view text, size_t at) {
    static constexpr std::string_view Names[] = {"b", "i", "u", "s", "color", "size", "sub", "sup", "mark"};
    const size_t end = text.find('>', at);
    if (end == std::string_view::npos) return 0;
    std::string_view tag = text.substr(at + 1, end - at - 1);
    if (tag.starts_with('/')) tag.remove_prefix(1);
    const std::string_view name = tag.substr(0, tag.find('='));
    // An unlisted name leaves the text alone: "<size=70%>" has the name "size" and gives 10, while
    // "<T>" gives 0.
    return std::ranges::find(Names, name) == std::end(Names) ? 0 : end - at + 1;
}

/// Lines are plain text: the colour and weight tags that some writers add are for a console that draws them.
std::string WithoutMarkup(std::string_view text) {
    if (text.find('<') == std::string_view::npos) return std::string(text);
    std::string plain;
    bool hadTags = false;
    for (size_t at = 0; at < text.size();) {
        const size_t tag = text[at] == '<' ? TagLength(text, at) : 0;
        if (tag > 0) {
            at += tag;
            hadTags = true;
        } else {
            plain += text[at++];
        }
    }
    // Only text that lost a tag is trimmed, so a plain line keeps its indentation, while "<b> hi
    // </b>" becomes "hi".
    if (!hadTags) return plain;
    const size_t first = plain.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : plain.substr(first, plain.find_last_not_of(' ') - first + 1);
}

/// Keeps the file so far as the previous one and begins it anew; called with the mutex held.
void StartFileAgain(State& log) {
    // Closed first, because Windows does not normally rename an open file. A failed rename is
    // ignored, as when there is no earlier file to keep. "server.log" is kept as
    // "server.previous.log".
    log.file.close();
    std::error_code ignored;
    std::filesystem::rename(log.filePath, std::filesystem::path(log.filePath).replace_extension(".previous.log"),
                            ignored);
    log.file = std::ofstream(log.filePath);
    log.fileBytes = 0;
}

}  // namespace

void Write(LogType type, std::string_view text, std::string_view stackTrace) {
    const LogLine line{type, WithoutMarkup(text), std::string(stackTrace)};
    State& log = TheLog();
    std::lock_guard lock(log.mutex);
    const bool passes = Passes(log.filter, type);
    if (log.file.is_open()) {
        const std::string described = Describe(line);
        log.file << described << std::endl;
        log.fileBytes += described.size() + 1;
        // Checked after writing, so the file can pass its bound by one line, and that line stays
        // in the previous file.
        if (log.fileBytes > log.mostFileBytes) StartFileAgain(log);
    }
    if (log.console && passes) std::fprintf(stderr, "%s\n", Describe(line).c_str());
    const std::shared_ptr<const SinkList> sinks = log.sinks;
    for (const std::shared_ptr<Sink::Entry>& sink : *sinks) {
        // hasEnded matters when an earlier callback of this same line destroyed the sink;
        // isReceiving stops a sink that logs from calling itself without end.
        if (sink->hasEnded || sink->isReceiving || (sink->sees == Sink::Sees::Filtered && !passes)) continue;
        sink->isReceiving = true;
        // An exception here is logged by a nested Write, which passes over this sink because
        // isReceiving is still set.
        Guarded("a log sink", [&] { sink->receive(line); });
        sink->isReceiving = false;
    }
}

void WriteFormatted(LogType type, std::string_view pattern, fmt::format_args arguments) {
    std::string text;
    // A pattern that does not fit its arguments makes fmt throw. The pattern is then logged as the
    // place of the exception, and the requested line is not written.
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
    OpenFile(path, MostFileBytes);
}

void OpenFile(const std::filesystem::path& path, uintmax_t mostBytes) {
    State& log = TheLog();
    std::lock_guard lock(log.mutex);
    log.filePath = path;
    log.mostFileBytes = mostBytes;
    StartFileAgain(log);
}

Sink::Sink(std::function<void(const LogLine&)> receive, Sees sees)
    : m_Entry(std::make_shared<Entry>(std::move(receive), sees)) {
    std::lock_guard lock(TheLog().mutex);
    EditSinks().push_back(m_Entry);
}

Sink::~Sink() {
    // Waits while another thread hands out a line, so the callback cannot be running there once
    // the destructor returns.
    std::lock_guard lock(TheLog().mutex);
    m_Entry->hasEnded = true;
    std::erase(EditSinks(), m_Entry);
}

std::string Describe(const LogLine& line) {
    // Indexed by LogType, so the order must match the enumeration.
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
