/*
 * Runs the services in one process until SIGINT or SIGTERM arrives. The command line fills the
 * options, the data folder is locked, and the test game and title patches are added before the
 * host is built from the result. Chat, realtime, rooms and voice then start in that order, the
 * address is printed, and the main thread waits for a signal. An exception after parsing is
 * printed to stderr and ends the process with a failure code.
 */
#include <CLI/CLI.hpp>
#include <csignal>
#include <ranges>

#include "apps/folder_lock.h"
#include "local_services/backend/backend_server.h"
#include "local_services/service_host.h"
#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/base/log.h"
#include "platform/base/text.h"

namespace {

/// The bot's own settings file, whose lines may be comments.
void ReadTestGame(const std::filesystem::path& file, NORV::LocalServices::ServiceOptions& options) {
    const std::optional<std::string> text = NORV::Files::Read(file);
    if (!text) throw std::runtime_error("The test game's settings cannot be read");
    std::string withoutComments;
    for (const std::string_view line : std::views::split(*text, '\n') | std::views::transform([](auto part) {
                                           return std::string_view(part.begin(), part.end());
                                       })) {
        // A line goes only when the comment is all it holds. A comment after a value stays and
        // reaches the parser, and so does a "//" inside a string, such as that of a URL.
        if (!NORV::Trim(line).starts_with("//")) withoutComments.append(line).push_back('\n');
    }
    const NORV::Json settings = NORV::ParseJson(withoutComments);
    options.testGameId = settings.at("gameId").get<std::string>();
    options.testGameMode = settings.at("gameMode").get<std::string>();
    options.testGameEnvironment = settings.at("environment").get<std::string>();
    // The length is counted in bytes: 15 are refused, 16 pass.
    if (options.testGameId.size() < 16) throw std::runtime_error("The test game's id must have 16 characters or more");
}

}  // namespace

int main(int argc, char** argv) {
    using namespace NORV;
    constexpr int DefaultPort = 8640;

    LocalServices::ServiceOptions options{.port = DefaultPort};
    std::filesystem::path dataFolder;
    CLI::App app("Velkor's services, for several games to share. Start each game with --services URL.",
                 "velkor-services");
    app.add_option("--data", dataFolder, "The folder for saved data")->type_name("DIR");
    app.add_option("--listen", options.address, "The address to listen on; 0.0.0.0 for all")->capture_default_str();
    // The port is taken by reference, so parsing writes straight into the options, and the value
    // it holds now is the default that the help shows.
    const auto addPort = [&app](const char* name, auto& port, const char* meaning) {
        app.add_option(name, port, meaning)->check(CLI::Range(0, 65535))->capture_default_str();
    };
    addPort("--port", options.port,
            "The port to listen on, for HTTP, and for UDP of the master and game servers; 0 for a free one");
    addPort("--room-port", options.roomPort, "The room service's UDP port; 0 for a free one");
    addPort("--chat-port", options.chatPort, "The chat server's UDP port; 0 for a free one");
    addPort("--chat-monitoring-port", options.chatMonitoringPort,
            "The TCP port of the chat server's monitoring; 0 for the number of its UDP port");
    addPort("--voice-port", options.voicePort, "The voice relay's UDP port; 0 for a free one");
    app.add_option("--content", options.contentFolder, "Another catalogue and title data")->type_name("DIR");
    std::string testGameFile;
    app.add_option("--test-game", testGameFile,
                   "Host a developer's standing test game, for the test bot: its id, mode and map as in "
                   "assets/tuning/test_game_server.json")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);
    app.add_option("--game-timeout", options.gameTimeoutSeconds,
                   "How long the servers let a silent game keep its connection, in seconds, instead of the game "
                   "server's tuning")
        ->type_name("SECONDS")
        ->check(CLI::PositiveNumber);
    app.add_flag(KeepLogBeforeDamageOption, options.isKeepingLogsBeforeDamage,
                 "Start on a database, or a chat store, whose log of writes is damaged: set the whole log aside beside "
                 "it as NAME-wal.damaged, and keep every commit that it holds before the damage");
    std::vector<std::string> titlePatches;
    app.add_option("--title", titlePatches,
                   "Changes a title-data key for this run, as a JSON merge patch. A change of a server's entry "
                   "(GameServerConnectionConfig, NorvChatServerConfig, RoomServiceConfig, VoiceServiceConfig) is what "
                   "the games are told, and a port that it names is where that server listens, unless its option "
                   "gives one; then the two must be the same")
        ->type_name("KEY=JSON");
    // Returns from main on --help or a bad argument, before a folder is created or locked.
    CLI11_PARSE(app, argc, argv);

    // Blocked before any thread starts, so that only the wait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads inherit this mask. Unblocked, either signal would by default end the process at
    // once, without running the destructors below.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        // Has to come before DataFolder is read on the next line.
        if (!dataFolder.empty()) Files::SetDataFolder(dataFolder);
        options.dataFolder = Files::DataFolder() / LocalServices::ServicesFolderName;
        Files::CreateFolders(options.dataFolder);
        // Declared before the host, so it is destroyed after it, also when an exception unwinds
        // the block.
        const FolderLock lock(options.dataFolder);
        Log::OpenFile(options.dataFolder / "services.log");

        if (!testGameFile.empty()) ReadTestGame(testGameFile, options);
        for (const std::string& patch : titlePatches) {
            // Only the first equals sign divides, so the JSON may hold more of them: A={"b":"x=y"}
            // gives the key A and the value {"b":"x=y"}.
            const size_t equals = patch.find('=');
            if (equals == std::string::npos) throw std::invalid_argument("--title takes KEY=JSON, not " + patch);
            options.titleChanges.emplace_back(patch.substr(0, equals), Json::parse(patch.substr(equals + 1)));
        }
        LocalServices::ServiceHost services(options);
        services.StartChat();
        services.StartRealtime();
        services.StartRooms();
        services.StartVoice();
        services.CheckOpenFiles();
        fmt::print("Listening on {}\n", services.Url());
        // Output to a pipe is buffered in full, so without the flush a program waiting for this
        // line would not see it while the services run.
        std::fflush(stdout);
        int received = 0;
        // The signal's number is not used. Leaving the block destroys the host and then the lock,
        // and main returns 0.
        sigwait(&stopSignals, &received);
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return EXIT_FAILURE;
    }
}
