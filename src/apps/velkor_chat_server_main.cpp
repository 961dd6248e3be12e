#include <sys/prctl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <csignal>

#include "chat_service/server/chat_server.h"
#include "platform/base/crypto.h"
#include "platform/base/database_check.h"
#include "platform/base/files.h"
#include "platform/base/preferences.h"
#include "platform/scene/application.h"

namespace {

using namespace NORV;
using namespace NORV::Chat::Server;

/// How long the back-end is given to hear that the server has stopped.
constexpr double FarewellSeconds = 1;

/// A store that the server must not start on.
class RefusedStore : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A store that the disk has no room to open; it is whole, and opens once there is room.
class NoRoomForStore : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Writes a new file, with fresh secrets, when there is none.
ChatServerSettings LoadSettings(const Files::Path& file) {
    if (const std::optional<std::string> text = Files::Read(file)) {
        const auto settings = TryFromJson<ChatServerSettings>(*text);
        if (!settings) throw std::runtime_error(file.string() + " is not a valid settings file.");
        return *settings;
    }
    const ChatServerSettings settings{.serverSecret = Crypto::NewGuid(), .monitoringSecret = Crypto::NewGuid()};
    Files::WriteAtomically(file, ToJson(settings, {.indented = true}), Files::Access::OwnerOnly);
    return settings;
}

bool Serve(const Files::Path& folder, bool isKeepingLogBeforeDamage) {
    const ChatServerSettings settings = LoadSettings(folder / SettingsFileName);
    // The store is made before the log, so that a log beside a missing or empty store says that lines were lost.
    std::string refusal;
    std::optional<KeptLog> kept;
    std::error_code unknown;
    const bool wasStored = std::filesystem::exists(folder / StoreFileName, unknown);
    try {
        if (isKeepingLogBeforeDamage) kept = KeepLogBeforeDamage(folder / StoreFileName);
        Preferences::Open(folder / StoreFileName, Preferences::Damaged::Refuse);
    } catch (const std::system_error& error) {
        if (!Files::IsForWantOfRoom(error.code())) {
            refusal = error.what();
        } else {
            // A store first made here would be an empty one beside the log, which a later start takes for lost
            // lines: neither is left.
            if (!wasStored) {
                for (const char* suffix : {"", "-wal", "-shm"})
                    std::filesystem::remove((folder / StoreFileName).string() + suffix, unknown);
            } else {
                Log::OpenFile(folder / "chat_server.log");
            }
            const std::string told = fmt::format(
                "The disk has no room to open {} ({}); it is whole, and the server starts on it once there is room",
                (folder / StoreFileName).string(), error.code().message());
            Log::Warning(told);
            throw NoRoomForStore(told);
        }
    } catch (const std::exception& error) {
        refusal = error.what();
    }
    Log::OpenFile(folder / "chat_server.log");
    if (kept)
        Log::Warning(
            "The damaged log of the store is set aside whole as {}; the server starts with the {} of its {} "
            "bytes that hold every commit before the damage.",
            kept->setAside.string(), kept->keptBytes, kept->wholeBytes);
    if (!refusal.empty()) {
        Log::Error(refusal);
        throw RefusedStore(refusal);
    }

    const Ref<SceneObject> server = SceneObject::Create("ChatServer", false);
    BuildChatServer(*server, settings, folder / StoreFileName);
    server->SetActive(true);
    Application::Run(false);

    const bool hasFailed = server->GetComponent<ChatServer>()->HasFailed();
    server->DestroyNow();
    Application::WaitForPendingWork(FarewellSeconds);
    Application::Shutdown();
    Preferences::Close();
    return !hasFailed;
}

}  // namespace

int main(int argc, char** argv) {
    Files::Path dataFolder;
    pid_t parent = 0;
    CLI::App app(
        "Velkor's chat server. Give its port as server_host_port=7777; its other settings, and its secrets, are in " +
            std::string(SettingsFileName) + " in the data folder.",
        "velkor-chat-server");
    app.add_option("--data", dataFolder, "The folder for settings, log and kept messages")->type_name("DIR");
    bool isKeepingLogBeforeDamage = false;
    app.add_flag(KeepLogBeforeDamageOption, isKeepingLogBeforeDamage,
                 "Start on a store whose log is damaged: set the whole log aside beside it, and keep every commit "
                 "that it holds before the damage");
    app.add_option("--parent", parent, "Stop when this process, which has started it, ends")->type_name("PID");
    app.allow_extras();
    CLI11_PARSE(app, argc, argv);

    Application::QuitOnSignals();
    Application::SetCommandLine({argv, argv + argc});
    if (parent != 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) return EXIT_SUCCESS;
        Log::SetConsoleEnabled(false);
    }
    try {
        if (!dataFolder.empty()) Files::SetDataFolder(dataFolder);
        return Serve(Files::DataFolder(), isKeepingLogBeforeDamage) ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const NoRoomForStore& error) {
        if (parent != 0) fmt::print(stderr, "{}\n", error.what());
        return NoRoomForStoreExitCode;
    } catch (const RefusedStore& error) {
        // On its own it has said so on the console already.
        if (parent != 0) fmt::print(stderr, "{}\n", error.what());
        return RefusedStoreExitCode;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return EXIT_FAILURE;
    }
}
