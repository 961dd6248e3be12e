// Runs game-server test bots without a window: each is a whole game with a data folder of its own, which signs in an
// account, goes from the home screen to the developer's test game and drives there by itself, for a bounded time.
// Development builds only. The services must host the test game: start them with
// `velkor-services --test-game assets/tuning/test_game_server.json`.

#include <spawn.h>
#include <sys/wait.h>
#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "apps/game_host.h"
#include "online/game_server/game_server_network_manager.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "realtime/client/network_client_controller.h"
#include "ui/shell/startup_views.h"

extern char** environ;

namespace {

using namespace NORV;
using namespace NORV::Velkor;
using Clock = std::chrono::steady_clock;

struct BotOptions {
    std::string servicesUrl;
    int count = 4;
    double seconds = 60;
    std::filesystem::path dataFolder;
    /// HOST:PORT; empty for the master server's own.
    std::string gameServer;
    std::string name = "bot";
};

std::atomic<bool> isStopRequested = false;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// One bot in this process. True when it reached the test game.
bool RunBot(const BotOptions& options) {
    // Unless told otherwise, the test game is behind the master server that the services name.
    const size_t colon = options.gameServer.rfind(':');
    if (options.gameServer.empty() || colon == std::string::npos) {
        SetTestGameServerAddress("", 0);
    } else {
        SetTestGameServerAddress(options.gameServer.substr(0, colon), std::stoi(options.gameServer.substr(colon + 1)));
    }
    std::filesystem::create_directories(options.dataFolder);
    Log::SetConsoleEnabled(false);
    GameHost game({.dataFolder = options.dataFolder,
                   .servicesUrl = options.servicesUrl,
                   .display = GameOptions::Display::None,
                   .language = "en",
                   .isTestBot = true});

    constexpr double FrameSeconds = 1.0 / 30;
    const Clock::time_point start = Clock::now();
    Clock::time_point nextFrame = start;
    std::optional<double> reachedAfter;
    bool hasSignedIn = false;
    while (!isStopRequested && SecondsSince(start) < options.seconds) {
        game.StepFrame(FrameSeconds, false);
        // A new account signs in as a guest, as a new player would.
        if (const Ref<LoginView> login = Scenes::FindFirst<LoginView>(); login && login->IsOpen() && !hasSignedIn) {
            hasSignedIn = true;
            login->OnGuestLogin();
        }
        const auto client = RealtimeMultiplayer::NetworkClientController::Instance();
        const bool isInGame =
            client && client->GetClientState() == RealtimeMultiplayer::ClientState::ConnectedToGameServer;
        if (isInGame && !reachedAfter) {
            reachedAfter = SecondsSince(start);
            fmt::print("[{}] reached the test game after {:.1f} s\n", options.name, *reachedAfter);
            std::fflush(stdout);
        } else if (!isInGame && reachedAfter) {
            fmt::print("[{}] left the test game after {:.1f} s\n", options.name, SecondsSince(start));
            reachedAfter.reset();
        }
        // Real time: a bot that falls behind does not try to catch up.
        nextFrame = std::max(
            nextFrame + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(FrameSeconds)),
            Clock::now());
        std::this_thread::sleep_until(nextFrame);
    }
    if (!reachedAfter) fmt::print("[{}] never reached the test game\n", options.name);
    return reachedAfter.has_value();
}

/// Each bot in a process of its own, since a process holds one game. True when all of them reached the test game.
bool RunBots(const std::string& program, const BotOptions& options) {
    constexpr double SecondsBetweenStarts = 0.5, SecondsToEnd = 60;
    std::vector<pid_t> children;
    for (int index = 0; index < options.count && !isStopRequested; ++index) {
        const std::string name = fmt::format("bot-{}", index + 1);
        std::vector<std::string> arguments{program,
                                           "--count",
                                           "1",
                                           "--seconds",
                                           fmt::format("{}", options.seconds),
                                           "--services",
                                           options.servicesUrl,
                                           "--data",
                                           (options.dataFolder / name).string(),
                                           "--name",
                                           name};
        if (!options.gameServer.empty()) arguments.insert(arguments.end(), {"--game-server", options.gameServer});
        std::vector<char*> pointers;
        for (std::string& argument : arguments) pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        pid_t child = 0;
        if (posix_spawn(&child, program.c_str(), nullptr, nullptr, pointers.data(), environ) != 0) {
            fmt::print(stderr, "{} could not start\n", name);
            continue;
        }
        children.push_back(child);
        std::this_thread::sleep_for(std::chrono::duration<double>(SecondsBetweenStarts));
    }

    const Clock::time_point deadline =
        Clock::now() +
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.seconds + SecondsToEnd));
    int reached = 0;
    for (const pid_t child : children) {
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline || isStopRequested) kill(child, SIGTERM);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++reached;
    }
    fmt::print("{} of {} bots reached the test game\n", reached, options.count);
    return reached == options.count;
}

}  // namespace

int main(int argumentCount, char** arguments) {
    BotOptions options;
    CLI::App commandLine{"Runs game-server test bots without a window, for a bounded time."};
    commandLine.add_option("--services", options.servicesUrl, "The shared services, started with --test-game")
        ->type_name("URL")
        ->required();
    commandLine.add_option("--count", options.count, "How many bots")->check(CLI::Range(1, 64))->capture_default_str();
    commandLine.add_option("--seconds", options.seconds, "How long each bot plays")
        ->check(CLI::Range(5.0, 3600.0))
        ->capture_default_str();
    commandLine.add_option("--data", options.dataFolder, "Where the bots keep their data folders")->type_name("DIR");
    commandLine
        .add_option("--game-server", options.gameServer,
                    "The test game's server, if it is not behind the master server")
        ->type_name("HOST:PORT");
    commandLine.add_option("--name", options.name, "What a bot's lines begin with")->group("");
    CLI11_PARSE(commandLine, argumentCount, arguments);

    std::signal(SIGINT, [](int) { isStopRequested = true; });
    std::signal(SIGTERM, [](int) { isStopRequested = true; });
    const bool isOwnFolder = options.dataFolder.empty();
    if (isOwnFolder) {
        options.dataFolder = std::filesystem::temp_directory_path() / fmt::format("velkor-bots-{}", getpid());
    }
    try {
        const bool passed = options.count == 1
                                ? RunBot(options)
                                : RunBots(std::filesystem::read_symlink("/proc/self/exe").string(), options);
        if (isOwnFolder) std::filesystem::remove_all(options.dataFolder);
        return passed ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const std::exception& error) {
        fmt::print(stderr, "[{}] {}\n", options.name, error.what());
        return EXIT_FAILURE;
    }
}
