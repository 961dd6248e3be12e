#include <CLI/CLI.hpp>
#include <csignal>

#include "apps/folder_lock.h"
#include "local_services/backend/backend_server.h"
#include "local_services/service_host.h"
#include "platform/base/files.h"
#include "platform/base/log.h"

int main(int argc, char** argv) {
    using namespace NORV;
    constexpr int DefaultPort = 8640;

    LocalServices::ServiceOptions options{.port = DefaultPort};
    std::filesystem::path dataFolder;
    CLI::App app("Velkor's services, for several games to share. Start each game with --services URL.",
                 "velkor-services");
    app.add_option("--data", dataFolder, "The folder for saved data")->type_name("DIR");
    app.add_option("--listen", options.address, "The address to listen on; 0.0.0.0 for all")->capture_default_str();
    app.add_option("--port", options.port, "The port to listen on; 0 for a free one")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_option("--content", options.contentFolder, "Another catalogue and title data")->type_name("DIR");
    std::vector<std::string> titlePatches;
    app.add_option("--title", titlePatches, "Changes a title-data key for this run, as a JSON merge patch")
        ->type_name("KEY=JSON");
    CLI11_PARSE(app, argc, argv);

    // Blocked before any thread starts, so that only the wait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        if (!dataFolder.empty()) Files::SetDataFolder(dataFolder);
        options.dataFolder = Files::DataFolder() / LocalServices::ServicesFolderName;
        std::filesystem::create_directories(options.dataFolder);
        const FolderLock lock(options.dataFolder);
        Log::OpenFile(options.dataFolder / "services.log");

        LocalServices::ServiceHost services(options);
        for (const std::string& patch : titlePatches) {
            const size_t equals = patch.find('=');
            if (equals == std::string::npos) throw std::invalid_argument("--title takes KEY=JSON, not " + patch);
            services.Backend().PatchTitleData(patch.substr(0, equals), Json::parse(patch.substr(equals + 1)), false);
        }
        services.StartChat();
        services.StartRealtime();
        services.StartRooms();
        services.StartVoice();
        fmt::print("Listening on {}\n", services.Url());
        std::fflush(stdout);
        int received = 0;
        sigwait(&stopSignals, &received);
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return EXIT_FAILURE;
    }
}
