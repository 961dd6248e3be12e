// Loads a chat server with simulated users: each signs in a test account of its own, joins the test channel, adds
// random friends and sends a message a second, for a bounded time. Development builds only.

#include <CLI/CLI.hpp>

#include "chat_service/client/chat_client.h"
#include "debug/load/agent_script.h"
#include "platform/backend_client/backend_client.h"
#include "platform/backend_client/operations.h"
#include "platform/base/crypto.h"
#include "platform/base/files.h"
#include "platform/base/json_record.h"
#include "platform/base/preferences.h"
#include "platform/base/random.h"
#include "platform/base/url.h"
#include "platform/scene/application.h"
#include "platform/scene/scene.h"

namespace {

using namespace NORV;
using namespace NORV::Velkor;

// Both the key of the wanted entry in the services' list of chat servers and the version that each
// agent gives when it connects.
constexpr char ChatServerVersion[] = "1";
constexpr char ChatServersKey[] = "NorvChatServerConfig";

// One entry of the JSON map from version to server, kept in the title data. An empty address
// stands for the host of the services' own URL.
struct ChatServerAddress {
    std::string address;
    uint16_t port = 0;
};
DECLARE_JSON(ChatServerAddress);
DEFINE_JSON(ChatServerAddress, (), (address, port));

struct LoadOptions {
    std::string servicesUrl;
    int agents = 20;
    double seconds = 30;
};

// Shared by main and RunAgents: the routine fills it while the application runs, and main reads it
// after the run ends. A failed sign-in lowers signedIn but leaves hasFailed alone; only a missing
// server entry sets that.
struct Outcome {
    int signedIn = 0;
    bool hasFailed = false;
    std::vector<Ref<AgentScript>> agents;
};

/// Signs in one test account for each agent, then starts the agents, and ends the run after its time.
Routine RunAgents(LoadOptions options, std::shared_ptr<Outcome> outcome) {
    BackendClient& backend = BackendClient::Instance();
    // Agents sign in one after another, since each request is awaited before the next turn. An
    // agent starts as soon as its own turn ends, while later ones are still signing in.
    for (int index = 0; index < options.agents; ++index) {
        // Two agents may draw the same name; the new GUID in the identity is what keeps their
        // accounts apart.
        const std::string name = AgentName(static_cast<uint16_t>(Random::Range(0, 65536)));
        const auto login = co_await backend.Ask(
            SignInRequest{.Identity = {.Kind = CredentialKind::CustomId, .Value = "load-agent-" + Crypto::NewGuid()},
                          .TitleDataKeys = {ChatServersKey}});
        if (login.error) {
            Log::Error("Agent {} could not sign in: {}", name, login.error->Message);
            continue;
        }
        // The chat server names a player as the back-end does.
        const auto renamed = co_await backend.Ask(UpdateDisplayNameRequest{.DisplayName = name});
        if (renamed.error) Log::Error("Agent {} keeps the back-end's name: {}", name, renamed.error->Message);
        const auto servers = TryFromJson<OrderedMap<std::string, ChatServerAddress>>(
            login.result.TitleData.ValueOr(ChatServersKey, "{}"));
        // A missing key reads as an empty map, and text that does not parse gives no map; both
        // leave this null.
        const ChatServerAddress* server = servers ? servers->Find(ChatServerVersion) : nullptr;
        if (!server) {
            Log::Error("The services name no chat server.");
            outcome->hasFailed = true;
            // Leaves only the loop: the wait and the quit below still follow, so agents that have
            // already started get their time.
            break;
        }
        // Made inactive, so that the client, its server and the ticket are all set before
        // SetActive starts the agent.
        const Ref<SceneObject> object = SceneObject::Create("Agent " + name, false);
        const Ref<AgentScript> agent = object->AddComponent<AgentScript>();
        agent->chatClient = Chat::AddChatClient(*object);
        agent->chatClient->SetServerConfig(
            server->address.empty() ? Url::Parse(backend.Address()).value_or(Url()).host : server->address,
            server->port);
        agent->chatClient->connectionConfig.connectionRequest.secretKey = backend.Settings().ChatSecret;
        agent->chatClient->connectionConfig.connectionRequest.serverVersion = ChatServerVersion;
        agent->sessionTicket = login.result.SessionTicket;
        agent->userName = name;
        object->SetActive(true);
        outcome->agents.push_back(agent);
        ++outcome->signedIn;
    }
    // Counted from the end of the last sign-in, so with 30 seconds asked and 10 spent signing in,
    // the first agents chat for up to 40.
    co_await RealSeconds(options.seconds);
    // Makes Application::Run in main return, also when no agent signed in.
    Application::Quit();
}

}  // namespace

int main(int argc, char** argv) {
    LoadOptions options;
    Files::Path dataFolder;
    CLI::App app("Loads a chat server with simulated users, for a bounded time. Prints one JSON line of what they did.",
                 "velkor-chat-load");
    app.add_option("--services", options.servicesUrl, "The services whose chat server to load")
        ->required()
        ->type_name("URL");
    app.add_option("--agents", options.agents, "How many users")->check(CLI::Range(1, 500));
    app.add_option("--seconds", options.seconds, "How long they chat, in seconds")->check(CLI::Range(1.0, 3600.0));
    app.add_option("--data", dataFolder, "The folder for the log")->type_name("DIR");
    CLI11_PARSE(app, argc, argv);

    Application::QuitOnSignals();
    Application::SetCommandLine({argv, argv + argc});
    try {
        // Comes first, because the paths of the log and the preferences are both taken from
        // DataFolder.
        if (!dataFolder.empty()) Files::SetDataFolder(dataFolder);
        Log::OpenFile(Files::DataFolder() / "chat_load.log");
        // Keeps log lines off the console, where the result is printed as one JSON line.
        Log::SetConsoleEnabled(false);
        Preferences::Open(Files::DataFolder() / "chat_load.db");
        BackendClient::Instance().SetAddress(options.servicesUrl);

        const auto outcome = std::make_shared<Outcome>();
        StartTask(ApplicationOwner(), RunAgents(options, outcome));
        Application::Run(false);

        // Summed before Shutdown, while the agents can still be asked. Connected and sending
        // describe the moment the run ended, not its whole length.
        int connected = 0, sending = 0, sent = 0, heard = 0;
        for (const Ref<AgentScript>& agent : outcome->agents) {
            if (!agent) continue;
            connected += agent->IsConnected();
            sending += agent->IsSending();
            sent += agent->SentCount();
            heard += agent->HeardCount();
        }
        fmt::print("{}\n", Json{{"agents", options.agents},
                                {"signed_in", outcome->signedIn},
                                {"connected", connected},
                                {"sending", sending},
                                {"messages_sent", sent},
                                {"messages_heard", heard},
                                {"seconds", options.seconds}}
                               .dump());
        Application::Shutdown();
        Preferences::Close();
        // One agent still connected at the end is enough: 20 asked, 3 signed in and 1 connected is
        // a success. A missing server entry fails the run even then.
        return outcome->hasFailed || connected == 0 ? EXIT_FAILURE : EXIT_SUCCESS;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return EXIT_FAILURE;
    }
}
