#pragma once

// The log. Any thread may write to it. An error line is ordinary and stops nothing; a logged exception, or a report
// of something missing, is a defect and fails a scenario.
//
//     Log::Info("[Garage] loaded");
//     Log::Error("Key [{0}] already exist.", key);

#include <fmt/format.h>

#include <boost/describe/enum_to_string.hpp>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace NORV {

enum class LogType { Error, Assert, Warning, Log, Exception };

struct LogLine {
    LogType type = LogType::Log;
    std::string text;
    /// Where an exception was caught; may be empty.
    std::string stackTrace;
};

namespace Log {

void Write(LogType type, std::string_view text, std::string_view stackTrace = {});

/// Booleans print as "True" and "False", described enumerations by name.
template <class T>
decltype(auto) Printable(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (boost::describe::has_describe_enumerators<T>::value) {
        const char* name = boost::describe::enum_to_string(value, nullptr);
        return name ? std::string(name) : std::to_string(static_cast<long long>(value));
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<long long>(value);
    } else {
        return (value);
    }
}

void WriteFormatted(LogType type, std::string_view pattern, fmt::format_args arguments);

/// Without arguments the text is written as it stands; with them it is an fmt pattern.
template <class... Args>
void WriteAs(LogType type, std::string_view text, const Args&... arguments) {
    if constexpr (sizeof...(Args) == 0) {
        Write(type, text);
    } else {
        WriteFormatted(type, text, fmt::make_format_args(Printable(arguments)...));
    }
}

template <class... Args>
void Info(std::string_view text, const Args&... arguments) {
    WriteAs(LogType::Log, text, arguments...);
}

template <class... Args>
void Warning(std::string_view text, const Args&... arguments) {
    WriteAs(LogType::Warning, text, arguments...);
}

template <class... Args>
void Error(std::string_view text, const Args&... arguments) {
    WriteAs(LogType::Error, text, arguments...);
}

void Exception(const std::exception& error, std::string_view where = {});

/// Runs `work`; an exception is logged and goes no further. Returns whether there was none.
template <class Work>
bool Guarded(std::string_view where, Work&& work) {
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        Exception(error, where);
        return false;
    }
}

/// Reports a string, sound, template or cloud function that was asked for and does not exist.
void Missing(std::string_view kind, std::string_view name);
/// Opens each line that Missing writes.
inline constexpr std::string_view MissingPrefix = "[Missing] ";

enum class Filter { All, ExceptionsOnly, Nothing };

/// The game's own filter: it decides what reaches the console and the filtered sinks.
void SetFilter(Filter filter);
Filter GetFilter();

void SetConsoleEnabled(bool enabled);
/// Also writes every line, ahead of the filter, to this file. The file of the run before is kept beside it.
void OpenFile(const std::filesystem::path& path);

/// Hears the log while it lives, on the thread that writes. Lines that it writes itself are not handed back to it.
/// It may be destroyed, or make and destroy other sinks, while it hears a line; one made then hears the next line.
class Sink {
public:
    enum class Sees { Everything, Filtered };

    explicit Sink(std::function<void(const LogLine&)> receive, Sees sees = Sees::Everything);
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;
    ~Sink();

    /// What the log keeps of a sink.
    struct Entry;

private:
    /// Shared with the log, so that a line being handed out keeps the callback alive.
    std::shared_ptr<Entry> m_Entry;
};

/// "error: text"
std::string Describe(const LogLine& line);

/// Notes that an event was raised to no listener; the scenario driver can list these.
void NoteUnheard(std::string_view eventName);
void SetUnheardHandler(std::function<void(std::string_view)> handler);

}  // namespace Log
}  // namespace NORV
