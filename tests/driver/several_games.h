#pragma once

// Plays a scenario with several games at once. A script whose first line is `game NAME` is conducted: this process
// starts one `velkor-services` on free loopback ports and, for each game that the script names, one more
// velkor-scenario with a data folder of its own, against those services. Each game reads its lines from this process
// and goes on playing in real time between them, so that the others see it move while one of them waits.
//
//     game A                     starts A, and sends it the lines that follow
//     game B --language ar       starts B, with options of its own; `game A` again sends the next lines to A
//     on B tap "Quick Join"      one line for B alone
//     on A,B wait view HomeView  the same line for both, at once; it holds when both have answered
//     on A,B include steps/x     each line of that script in turn, for both at once
//     stop B                     B's player closes the game
//     services down              stops the shared services; `services up` starts them on the same ports
//     link B                     before `game B`: B reaches the game server through a relay of its own
//     link B loss 20% delay 0 200  what that relay drops and how long it holds the rest; `dark 5`, `cut`, `restore`
//
// See docs/scenarios.md.

#include <filesystem>
#include <string>
#include <vector>

namespace NORV::Testing {

class Script;

struct ConductorOptions {
    /// Given to every game: its size, language and quality.
    std::vector<std::string> gameArguments;
    /// Prints the log of every game and of the services at the end.
    bool verbose = false;
    /// New players meet the tutorial.
    bool tutorial = false;
    /// Players meet the daily-login calendar that opens by itself on arrival.
    bool calendar = false;
    /// Where `on A,B include FILE` finds its file: beside the script.
    std::filesystem::path scriptFolder;
    /// Where a failure leaves each game's picture and whole log, and the services' log; none when blank.
    std::filesystem::path shots;
};

/// The title-data patch that turns the tutorial off for a run.
namespace TutorialSwitch {
inline constexpr const char* Key = "RemoteSettings";
inline constexpr const char* Off = R"({"gameSettings": {"disableTutorial": true}})";
}  // namespace TutorialSwitch

/// The title-data patch that keeps the daily-login calendar from opening by itself on arrival.
namespace CalendarSwitch {
inline constexpr const char* Key = "RemoteSettings";
inline constexpr const char* Off = R"({"gameSettings": {"disableLoginRewardsOnArrival": true}})";
}  // namespace CalendarSwitch

/// Whether the script starts with a `game` line, or one that arranges the services or a game's link before it.
bool IsConducted(Script& script);

/// Plays the script to its end or its first failure, then stops every game and the services. True when it passed.
bool Conduct(Script& script, const ConductorOptions& options);

}  // namespace NORV::Testing
