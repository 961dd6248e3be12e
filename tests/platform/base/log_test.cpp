/*
 * Listens to the log through sinks: a test registers lambdas that copy what they hear into a local
 * vector, logs some lines, then compares the texts in order. The console switch, the filter and
 * the open file belong to the whole process, so a test that changes one sets it again before it
 * ends. A sink is declared after the vector it captures by reference, so it is destroyed first.
 */
#include "platform/base/log.h"

#include "platform/base/log_file.h"

#include <gmock/gmock.h>

#include <boost/describe/enum.hpp>
#include <filesystem>
#include <fstream>
#include <memory>

namespace NORV {
namespace {

using testing::ElementsAre;

// The macro records the enumerators' names, so First can print by name, while 7 names none and
// prints as a number.
BOOST_DEFINE_ENUM_CLASS(Gear, Neutral, First)

std::vector<std::string> Heard(std::vector<LogLine>& lines) {
    std::vector<std::string> described;
    // The exchange empties the caller's vector, so a later call returns only what was heard since.
    for (const LogLine& line : std::exchange(lines, {})) described.push_back(Log::Describe(line));
    return described;
}

TEST(Log, PrintsTheGameWayAndSurvivesBadPatternsAndSinks) {
    std::vector<LogLine> lines;
    const Log::Sink sink([&](const LogLine& line) { lines.push_back(line); });
    const Log::Sink throwing([](const LogLine& line) {
        // A line logged from inside a sink reaches the other sinks but not this one, which would
        // otherwise call itself without end.
        Log::Info("never heard by itself");
        if (line.type == LogType::Error) throw std::runtime_error("sink broke");
    });
    Log::Info("{0} {1} {2} {3}", true, false, Gear::First, static_cast<Gear>(7));
    Log::Error("{0} {", 1);
    Log::Error("plain {0}");
    // The faulty pattern is reported with its text, and the sink does not throw on that report.
    // The plain error makes it throw, and the report of that throw does not come back to it.
    // Without arguments, "{0}" stays as written.
    EXPECT_THAT(Heard(lines), ElementsAre("True False First 7", "never heard by itself",
                                          testing::EndsWith("(in {0} {)"), "never heard by itself", "error: plain {0}",
                                          "never heard by itself", "exception: sink broke (in a log sink)"));
}

TEST(Log, LinesCarryNoMarkup) {
    std::vector<LogLine> lines;
    const Log::Sink sink([&](const LogLine& line) { lines.push_back(line); });
    Log::Info("<b><color=green> Drift Started </color></b>");
    Log::Info("<color=red>Gameplay</color> <size=70%>H</size> and a < b > c, <br>");
    EXPECT_THAT(Heard(lines), ElementsAre("Drift Started", "Gameplay H and a < b > c, <br>"));
}

TEST(Log, AFileThatPassesItsBoundBecomesThePreviousOneAndANewOneBegins) {
    // A server's clients can have it log a line for each thing they send, for as long as it runs.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "velkor-log-bound";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Log::SetConsoleEnabled(false);
    Log::OpenFile(folder / "server.log", 4096);
    // Each text is 28 characters, so 1000 of them pass 4096 bytes several times over and the
    // previous file is itself replaced.
    for (int line = 0; line < 1000; ++line) Log::Error("Invitee user not online {:04}", line);
    Log::Info("the last line");
    Log::SetConsoleEnabled(true);
    const auto size = [&](const char* name) { return std::filesystem::file_size(folder / name); };
    // The 64 bytes leave room for the line that carries a file past its bound.
    EXPECT_LE(size("server.log"), 4096u + 64);
    EXPECT_GT(size("server.previous.log"), 4000u);
    EXPECT_LE(size("server.previous.log"), 4096u + 64);
    std::ifstream current(folder / "server.log");
    std::string last, text;
    while (std::getline(current, text)) last = text;
    EXPECT_EQ(last, "the last line");
    // Later tests write to no file of this one's.
    Log::OpenFile(folder / "after.log");
}

TEST(Log, TheFilterStopsOnlyTheSinksThatAskForIt) {
    std::vector<LogLine> all, filtered;
    const Log::Sink everything([&](const LogLine& line) { all.push_back(line); });
    const Log::Sink shown([&](const LogLine& line) { filtered.push_back(line); }, Log::Sink::Sees::Filtered);
    Log::SetConsoleEnabled(false);
    Log::SetFilter(Log::Filter::ExceptionsOnly);
    Log::Warning("quiet");
    Log::Exception(std::runtime_error("loud"), "a hook");
    // A filter left in place would also silence filtered sinks in later tests.
    Log::SetFilter(Log::Filter::All);
    Log::SetConsoleEnabled(true);
    EXPECT_THAT(Heard(all), ElementsAre("warning: quiet", "exception: loud (in a hook)"));
    EXPECT_THAT(Heard(filtered), ElementsAre("exception: loud (in a hook)"));
}

// A sink may end itself or another sink while it hears a line; a sink added meanwhile hears the next line only.
TEST(Log, ASinkMayEndItselfOrOthersWhileHearing) {
    std::vector<std::string> heard;
    std::unique_ptr<Log::Sink> self;
    self = std::make_unique<Log::Sink>([&](const LogLine& line) {
        heard.push_back("self " + line.text);
        // This must come last: the captures may be gone once the sink is destroyed.
        self.reset();
    });
    std::unique_ptr<Log::Sink> later, added;
    const Log::Sink first([&](const LogLine& line) {
        heard.push_back("first " + line.text);
        later.reset();
        if (!added)
            added = std::make_unique<Log::Sink>([&](const LogLine& line) { heard.push_back("added " + line.text); });
    });
    // Registered after the first sink, which ends it during "one" before its turn comes, so it
    // hears nothing.
    later = std::make_unique<Log::Sink>([&](const LogLine& line) { heard.push_back("later " + line.text); });
    Log::SetConsoleEnabled(false);
    Log::Info("one");
    Log::Info("two");
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(self, nullptr);
    EXPECT_THAT(heard, ElementsAre("self one", "first one", "first two", "added two"));
}

}  // namespace
}  // namespace NORV
