#include <poll.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include "apps/game_command_line.h"
#include "driver/driver.h"
#include "driver/script.h"
#include "driver/several_games.h"
#include "local_services/backend/backend_server.h"
#include "local_services/service_host.h"
#include "platform/base/date_time.h"
#include "platform/base/random.h"
#include "platform/net/datagram_host.h"
#include "platform/scene/application.h"
#include "probes/probes.h"

namespace NORV::Testing {
namespace {

constexpr size_t LogTailLength = 40;

struct RunOptions {
    Velkor::GameOptions game;
    std::string file;
    bool window = false;
    bool listUnheard = false;
    bool verbose = false;
    /// Between lines read from standard input, the game goes on in real time, as a conducted game must.
    bool keepPlaying = false;
    uint64_t seed = 1;
    /// New players meet the tutorial. Without it every player counts as having finished it, as most scripts expect.
    bool tutorial = false;
    /// Players meet the daily-login calendar on arrival. Without it the calendar opens only from its button.
    bool calendar = false;
    /// A new player's level is judged from the machine, as the game itself does on a first start.
    bool judgedQuality = false;
    /// Blank for "shots" in the data folder, or in the system's temporary folder when the data folder is a new one.
    std::string shots;

    // Handed from one process to the next by a restart.
    size_t resumeAt = 0;
    int64_t resumeTicks = 0;
    bool ownsDataFolder = false;
};

enum class Outcome { Passed, Failed, Restart };

void ReportFailure(Driver& driver, const ScriptLine& line, const char* reason) {
    fmt::print(stderr, "--- the end of the log\n");
    for (const std::string& text : driver.LogTail(LogTailLength)) fmt::print(stderr, "{}\n", text);
    driver.RunFailureHooks();
    fmt::print(stderr, "FAILED {}: {}\n       {}\n", line.place, line.text, reason);
}

bool IsInputWaiting() {
    pollfd input{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
    return poll(&input, 1, 0) != 0;
}

/// Plays frames until the next line comes; what fails meanwhile is the answer to that line.
std::string PlayUntilInput(Driver& driver) {
    while (!IsInputWaiting()) {
        try {
            driver.Step();
        } catch (const std::exception& failure) {
            return std::string("between lines: ") + failure.what();
        }
    }
    return {};
}

Outcome Play(Driver& driver, Script& script, bool keepPlaying) {
    Outcome outcome = Outcome::Passed;
    std::string failedMeanwhile = keepPlaying ? PlayUntilInput(driver) : "";
    for (std::optional<ScriptLine> line; (line = script.Next());
         failedMeanwhile = keepPlaying ? PlayUntilInput(driver) : "") {
        if (Words(line->text).Text(0) == "restart") return Outcome::Restart;
        try {
            if (!failedMeanwhile.empty()) throw ScenarioFailure(failedMeanwhile);
            driver.Run(line->text);
            if (script.IsInteractive()) fmt::print("ok\n");
        } catch (const std::exception& failure) {
            outcome = Outcome::Failed;
            if (!script.IsInteractive() || Application::IsQuitRequested()) {
                ReportFailure(driver, *line, failure.what());
                break;
            }
            fmt::print("failed: {}: {}\n", line->text, failure.what());
        }
        std::fflush(stdout);
    }
    return outcome;
}

Outcome RunGame(RunOptions& options) {
    Script script(options.file);
    script.Seek(options.resumeAt);
    // A game on its own new data has nothing dated yet; one on a folder that outlived a game goes on from now.
    if (options.resumeTicks == 0 && options.ownsDataFolder && options.game.isClockHeld) HoldClockAtMidday();
    if (options.resumeTicks != 0) {
        Clock::Advance(DateTime(options.resumeTicks) - Clock::UtcNow());
        // The answer to the restart line, which the one who types is waiting for.
        if (script.IsInteractive()) {
            fmt::print("ok\n");
            std::fflush(stdout);
        }
    }
    Random::InitState(options.seed + options.resumeAt);

    Driver driver;
    Outcome outcome;
    {
        LeaveWhatThePowerCutLeft(options.game.dataFolder);
        Velkor::GameHost game(options.game);
        if (!options.tutorial && game.Services()) {
            game.Services()->Backend().PatchTitleData(TutorialSwitch::Key, ParseJson(TutorialSwitch::Off), false);
        }
        if (!options.calendar && game.Services()) {
            game.Services()->Backend().PatchTitleData(CalendarSwitch::Key, ParseJson(CalendarSwitch::Off), false);
        }
        driver.Attach(game, !options.game.isClockHeld);
        outcome = Play(driver, script, options.keepPlaying && script.IsInteractive());
    }
    if (options.listUnheard) {
        for (const std::string& name : driver.UnheardEvents()) fmt::print("unheard: {}\n", name);
    }
    if (outcome != Outcome::Failed) driver.FailOnLoggedFaults();
    options.resumeAt = script.Position();
    return outcome;
}

[[noreturn]] void Restart(const RunOptions& options, std::vector<std::string> arguments) {
    arguments.insert(arguments.end(),
                     {"--data", options.game.dataFolder, "--resume-at", std::to_string(options.resumeAt),
                      "--resume-ticks", std::to_string(Clock::UtcNow().Ticks())});
    if (options.ownsDataFolder) arguments.push_back("--owns-data");
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    std::fflush(nullptr);
    execv("/proc/self/exe", pointers.data());
    throw std::system_error(errno, std::generic_category(), "restarting");
}

void UseTemporaryDataFolder(RunOptions& options) {
    std::string pattern = std::filesystem::temp_directory_path() / "velkor-scenario-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), pattern);
    options.game.dataFolder = pattern;
    options.ownsDataFolder = true;
}

/// The options that every conducted game shares: those of this run that describe a game.
ConductorOptions ConductorArguments(const RunOptions& options, int argc, char** argv) {
    ConductorOptions conducted{.verbose = options.verbose,
                               .tutorial = options.tutorial,
                               .calendar = options.calendar,
                               .scriptFolder = std::filesystem::path(options.file).parent_path(),
                               .shots = options.shots};
    const std::set<std::string_view> shared = {"--size", "--language", "--quality", "--seed", "--shots"};
    for (int i = 1; i + 1 < argc; ++i) {
        if (shared.contains(argv[i]))
            conducted.gameArguments.insert(conducted.gameArguments.end(), {argv[i], argv[i + 1]});
    }
    return conducted;
}

}  // namespace
}  // namespace NORV::Testing

int main(int argc, char** argv) {
    using namespace NORV;
    using namespace NORV::Testing;
    using Display = Velkor::GameOptions::Display;

    RunOptions options;
    options.game.language = "en";
    // The scripts are written for this level. The game itself judges the device, which would make what a script sees
    // depend on the machine that runs it.
    options.game.quality = "med";
    CLI::App app("Plays Velkor from a script; see docs/scenarios.md. Without --data it starts as a new player.",
                 "velkor-scenario");
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    Velkor::AddGameOptions(app, options.game);
    app.add_option("FILE", options.file, "The script, or - for standard input")->required();
    app.add_flag("--window", options.window, "Show the game while it is played");
    app.add_flag("--unheard", options.listUnheard, "List the events that were raised to no listener");
    app.add_flag("--verbose", options.verbose, "Print the game's log");
    app.add_option("--seed", options.seed, "The seed of the game's random numbers");
    app.add_flag("--tutorial", options.tutorial, "New players meet the tutorial, which is otherwise off");
    app.add_flag("--calendar", options.calendar,
                 "Players meet the daily-login calendar on arrival, which otherwise opens only from its button");
    app.add_flag("--judged-quality", options.judgedQuality,
                 "A new player's graphics level is judged from the machine, as in the game, not set to med");
    app.add_option("--shots", options.shots, "Where pictures go (default: shots in the data folder)");
    app.add_option("--resume-at", options.resumeAt)->group("");
    app.add_option("--resume-ticks", options.resumeTicks)->group("");
    app.add_flag("--owns-data", options.ownsDataFolder)->group("");
    app.add_flag("--keep-playing", options.keepPlaying)->group("");
    // A conductor's relays between this game and its servers: "SERVER:RELAY", both ports on loopback, for each.
    std::vector<std::string> routes;
    app.add_option("--route", routes)->group("");
    CLI11_PARSE(app, argc, argv);
    for (const std::string& route : routes) {
        if (const size_t colon = route.find(':'); colon != std::string::npos) {
            RouteDatagrams(static_cast<uint16_t>(std::stoi(route.substr(0, colon))),
                           static_cast<uint16_t>(std::stoi(route.substr(colon + 1))));
        }
    }

    if (options.judgedQuality) options.game.quality.clear();
    options.game.display = options.window ? Display::Window : Display::Offscreen;
    options.game.isClockHeld = options.game.servicesUrl.empty();
    if (!options.window) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Log::SetConsoleEnabled(false);
    const Log::Sink printer([&](const LogLine& line) {
        if (!options.verbose) return;
        fmt::print(stderr, "{}\n", Log::Describe(line));
        // A conductor reads it while the game runs.
        std::fflush(stderr);
    });
    Application::QuitOnSignals();

    Outcome outcome = Outcome::Failed;
    try {
        if (Script script(options.file); IsConducted(script)) {
            return Conduct(script, ConductorArguments(options, argc, argv)) ? EXIT_SUCCESS : EXIT_FAILURE;
        }
        if (options.game.dataFolder.empty()) UseTemporaryDataFolder(options);
        const std::filesystem::path home = options.ownsDataFolder ? std::filesystem::temp_directory_path() / "velkor"
                                                                  : std::filesystem::path(options.game.dataFolder);
        SetShotFolder(options.shots.empty() ? home / "shots" : std::filesystem::path(options.shots));
        outcome = RunGame(options);
        if (outcome == Outcome::Restart) Restart(options, {argv, argv + argc});
    } catch (const std::exception& error) {
        fmt::print(stderr, "FAILED {}\n", error.what());
    }
    std::error_code ignored;
    if (options.ownsDataFolder) std::filesystem::remove_all(options.game.dataFolder, ignored);
    return outcome == Outcome::Passed ? EXIT_SUCCESS : EXIT_FAILURE;
}
