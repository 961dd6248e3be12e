// The services on loopback, as clients meet them. Every run is bounded in count.
#include <benchmark/benchmark.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <thread>

#include "apps/register_game.h"
#include "backend/data/linked_accounts.h"
#include "car/garage/data/car_configuration.h"
#include "content/backend/backend_managers.h"
#include "core/data/scene_flow.h"
#include "core/startup/data_manager.h"
#include "economy/data/store_data.h"
#include "local_services/secrets.h"
#include "local_services/storage/database.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/database_check.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/scene/application.h"
#include "platform/scene/scene.h"
#include "support/benchmark_runs.h"
#include "support/http_from.h"
#include "support/riders.h"
#include "support/services_process.h"
#include "support/test_services.h"

namespace NORV::Testing {
namespace {

using namespace LocalServices;
using namespace Velkor;

constexpr const char* Statistic = "Highest Drift Point";

/// Frames follow each other as soon as the answers are in.
void RunUntilSet(const bool& flag) {
    if (!RunUntil([&] { return flag; })) throw std::runtime_error("the answer never came");
}

template <class Request>
void Call(const Request& request) {
    bool isAnswered = false;
    BackendClient::Instance().Send(request, {ApplicationOwner(), [&] { isAnswered = true; }});
    RunUntilSet(isAnswered);
}

SignInRequest SignInAs(const std::string& deviceId) {
    return {.Identity = {CredentialKind::AndroidDevice, deviceId}};
}

/// From the start of the managers to the data-initialised event, with the game's own catalogue.
void WholeSignInOfAReturningPlayer(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    TestServices services;
    Files::SetDataFolder(services.Path() / "phone");
    Preferences::SetInt(SelectedPlayerProfile.name, static_cast<int>(ProfileType::Guest));
    const auto launch = [&] {
        bool isReady = false;
        BackendClient::Instance().SetAddress(services.Url());
        Asset(Events::GameDataInitialized)->AddListener(ApplicationOwner(), [&] { isReady = true; });
        Scenes::Build("Initializer", [](Scene& scene) {
            scene.Add<DataManager>();
            AddBackendManagers(scene);
        });
        RunUntilSet(isReady);
    };
    const auto prepare = [] {
        Application::Shutdown();
        RegisterGame();
        Asset<CarContainer>()->Initialize();
    };
    prepare();
    launch();
    RunSeconds(1);
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        launch();
    }
    Application::Shutdown();
}
BENCHMARK(WholeSignInOfAReturningPlayer)
    ->Iterations(Testing::Runs(20))
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

/// Each client buys again as soon as it has its answer.
void PurchasesOfSixteenClients(benchmark::State& state) {
    constexpr int Clients = 16, PurchasesPerClient = 300;
    TestServices services(SmallTitle());
    std::vector<BackendClient> clients(Clients);
    for (BackendClient& client : clients) {
        const std::string deviceId = Crypto::NewGuid();
        TestPlayer(services, deviceId).Arrange([](Player& account) { account.Grant(Constant::KeyItemId, 1'000'000); });
        client.SetAddress(services.Url());
        client.Send(SignInAs(deviceId));
        RunFrames(5);
    }
    int bought = 0;
    const auto shop = [&bought](BackendClient* client) -> Routine {
        const PurchaseItemRequest purchase{"nitro-pack", 1, {{Constant::KeyItemId, 10}}};
        for (int i = 0; i < PurchasesPerClient; ++i) bought += !(co_await client->Ask(purchase)).error;
    };
    for (auto _ : state) {
        std::vector<RoutineHandle> shoppers;
        for (BackendClient& client : clients) shoppers.push_back(StartTask(&client, shop(&client)));
        while (std::ranges::any_of(shoppers, &RoutineHandle::IsRunning)) RunFrames();
    }
    state.SetItemsProcessed(bought);
    Application::Shutdown();
}
BENCHMARK(PurchasesOfSixteenClients)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

/// One player's store receipts, each redeemed as soon as the one before it is answered, on the data folder's own disk:
/// an answer waits for the commit to be flushed there.
void StoreReceiptsOneAfterAnother(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    TestServices services;
    TestPlayer player(services);
    int paid = 0;
    for (auto _ : state) {
        const RedeemStorePurchaseRequest receipt{
            .store = "desktop", .productId = "keys-110", .transactionId = Crypto::ToHex(Crypto::RandomBytes(16))};
        paid += player.Wrapped<RedeemStorePurchaseResult>(Constant::FunctionRedeemStorePurchase, receipt).errorCode ==
                NorvFunctionErrorCode::Success;
    }
    state.SetItemsProcessed(paid);
    Application::Shutdown();
}
BENCHMARK(StoreReceiptsOneAfterAnother)
    ->Iterations(Testing::Runs(300))
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void SignInAndTopListByStoredAccounts(benchmark::State& state) {
    TestServices services(SmallTitle());
    const auto deviceOf = [](int64_t number) { return "device " + std::to_string(number); };
    // One transaction for all of them.
    services.Backend().Arrange([&](const Realm&) {
        for (int number = 0; number < state.range(0); ++number) {
            TestPlayer(services, deviceOf(number))
                .Send(ReportStatisticsRequest{{{Statistic, number * 7919 % 100'003}}});
        }
    });
    BackendClient::Instance().SetAddress(services.Url());
    int64_t visitor = 0;
    for (auto _ : state) {
        Call(SignInAs(deviceOf(++visitor * 977 % state.range(0))));
        Call(GetLeaderboardRequest{Statistic});
    }
    Application::Shutdown();
}
BENCHMARK(SignInAndTopListByStoredAccounts)
    ->Arg(100)
    ->Arg(100'000)
    ->Iterations(Testing::Runs(500))
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

/// The median and the 99th centile of some seconds, in milliseconds, as counters of the run.
void ReportLatency(benchmark::State& state, const std::string& name, std::vector<double> seconds) {
    std::ranges::sort(seconds);
    state.counters[name + "_p50_ms"] = 1000 * seconds[seconds.size() / 2];
    state.counters[name + "_p99_ms"] = 1000 * seconds[std::min(seconds.size() - 1, seconds.size() * 99 / 100)];
    state.counters[name + "_max_ms"] = 1000 * seconds.back();
}

double SecondsOf(const std::function<void()>& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string AddressOf(int number, int subnet) {
    return fmt::format("127.0.{}.{}", subnet + number / 200, number % 200 + 1);
}

/// Rider `number`'s sign-in with his right password, from `from`, with the games' token for the account service.
Reply SignInAsRider(const std::string& from, int port, const std::string& token, int number) {
    return PostFrom(from, port, "/account/login", token,
                    Json{{"email", RiderEmail(number)}, {"password", RiderPassword}}.dump());
}

/// An honest player's calls, one after another, while guests of as many addresses of their own as the argument each
/// make the slowest call that a guest can, over and over: three values of 299,000 bytes into his data.
void HonestCallsBesideAddressesWritingData(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    TestServices services(SmallTitle());
    const int port = std::stoi(Split(services.Url(), ':').back());
    const auto signIn = [&](const std::string& from, const std::string& device) {
        return PostFrom(from, port, "/api/SignIn", "",
                        Json{{"Identity", {{"Kind", "CustomId"}, {"Value", device}}}, {"CreateAccount", true}}.dump());
    };
    const std::string ticket = signIn("127.0.0.9", "honest").body.value("SessionTicket", "");
    std::atomic<bool> isDone = false;
    std::atomic<int> started = 0;
    std::vector<std::jthread> crowd;
    for (int number = 0; number < state.range(0); ++number) {
        crowd.emplace_back([&, from = AddressOf(number, 10)] {
            const std::string own = signIn(from, Crypto::NewGuid()).body.value("SessionTicket", "");
            Json data = Json::object();
            for (int key = 0; key < 3; ++key) data[fmt::format("Key{}", key)] = std::string(299'000, 'x');
            const std::string body = Json{{"Data", data}}.dump();
            for (bool isFirst = true; isFirst || !isDone; isFirst = false) {
                PostFrom(from, port, "/api/UpdateUserData", own, body);
                if (isFirst) ++started;
            }
        });
    }
    while (started < state.range(0)) std::this_thread::sleep_for(std::chrono::milliseconds(20));

    std::vector<double> signIns, settings, serverCalls;
    for (auto _ : state) {
        signIns.push_back(SecondsOf([&] { signIn("127.0.0.9", "honest"); }));
        settings.push_back(SecondsOf([&] { PostFrom("127.0.0.9", port, "/api/GetClientSettings", "", "{}"); }));
        // As the chat server asks about a player who signs in to it.
        serverCalls.push_back(SecondsOf([&] {
            PostFrom("127.0.0.1", port, "/api/AuthenticateTicket", services.Secrets().serverSecret,
                     Json{{"SessionTicket", ticket}}.dump());
        }));
    }
    isDone = true;
    crowd.clear();
    ReportLatency(state, "sign_in", signIns);
    ReportLatency(state, "settings", settings);
    ReportLatency(state, "server_call", serverCalls);
}
BENCHMARK(HonestCallsBesideAddressesWritingData)
    ->Arg(0)
    ->Arg(10)
    ->Arg(50)
    ->Arg(150)
    ->Iterations(Testing::Runs(40))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

/// A sign-in with a password from an address that has not signed in lately, every 0.2 s, while as many addresses as
/// the first argument each keep as many sign-ins as the second going to an account of their own with its right
/// password, over and over: far more than the hashing workers do, so that every busy address has a call waiting.
void PasswordSignInBesideAddressesSigningIn(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    TestServices services(SmallTitle());
    const int port = std::stoi(Split(services.Url(), ':').back());
    const int crowdSize = static_cast<int>(state.range(0));
    const int callsEach = static_cast<int>(state.range(1));
    constexpr int Victims = 200;
    AddRiders(services.Path(), crowdSize + Victims);
    const auto login = [&](const std::string& from, int number) {
        return SignInAsRider(from, port, services.Secrets().client.AccountApiToken, number);
    };
    std::atomic<bool> isDone = false;
    std::atomic<int> hashed = 0;
    std::vector<std::jthread> crowd;
    for (int number = 0; number < crowdSize * callsEach; ++number) {
        crowd.emplace_back([&, number = number % crowdSize] {
            while (!isDone) hashed += login(AddressOf(number, 20), number).body.value("code", 0) == 200;
        });
    }
    while (hashed < 2 * crowdSize) std::this_thread::sleep_for(std::chrono::milliseconds(20));

    std::vector<double> signIns;
    int victim = 0;
    auto next = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const int number = crowdSize + victim % Victims;
        signIns.push_back(SecondsOf([&] { login(AddressOf(victim++, 40), number); }));
        next += std::chrono::milliseconds(200);
        std::this_thread::sleep_until(next);
    }
    isDone = true;
    crowd.clear();
    ReportLatency(state, "sign_in", signIns);
}
BENCHMARK(PasswordSignInBesideAddressesSigningIn)
    ->Args({0, 1})
    ->Args({10, 1})
    ->Args({50, 1})
    ->Args({150, 1})
    ->Args({150, 2})
    ->Iterations(Testing::Runs(100))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

/// A sign-in with a password from a fresh address, sent just after as many fresh addresses as the argument have each
/// begun two sign-ins of their own at once, to accounts of their own with their right passwords: its wait as a crowd
/// begins, before any address of it has had the hashing workers' time. Each round has a crowd and a quiet address that
/// the services have not seen, and waits for the crowd's answers before the next.
void PasswordSignInAsACrowdOfAddressesBegins(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    TestServices services(SmallTitle());
    const int port = std::stoi(Split(services.Url(), ':').back());
    const int crowdSize = static_cast<int>(state.range(0));
    // The crowd's and the quiet address's.
    AddRiders(services.Path(), crowdSize + 1);
    const auto login = [&](const std::string& from, int number) {
        return SignInAsRider(from, port, services.Secrets().client.AccountApiToken, number);
    };
    std::vector<double> signIns;
    int refused = 0;
    for (int round = 0; auto _ : state) {
        const int subnet = 100 + round++;
        std::vector<std::jthread> crowd;
        for (int call = 0; call < 2 * crowdSize; ++call)
            crowd.emplace_back([&, number = call % crowdSize] { login(AddressOf(number, subnet), number); });
        // Until the crowd's calls have come.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        signIns.push_back(SecondsOf(
            [&] { refused += login(fmt::format("127.0.{}.250", subnet), crowdSize).body.value("code", 0) != 200; }));
        crowd.clear();
    }
    ReportLatency(state, "sign_in", signIns);
    state.counters["refused"] = refused;
}
BENCHMARK(PasswordSignInAsACrowdOfAddressesBegins)
    ->Arg(150)
    ->Iterations(Testing::Runs(20))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

/// The same, against the services as a program whose host lets it hold 320 open files, while each address of the
/// crowd has eight sign-ins under way at once: the crowd holds every socket that the services may open.
void PasswordSignInBesideAddressesHoldingEverySocket(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    std::signal(SIGPIPE, SIG_IGN);
    const TemporaryFolder folder;
    const ServicesProcess services(folder.Path(), 320);
    if (!services.said.starts_with("Listening on"))
        return state.SkipWithError(("velkor-services did not start: " + services.said).c_str());
    const std::filesystem::path data = folder.Path() / ServicesFolderName;
    const std::string token = ServiceSecrets::LoadOrCreate(data / "secrets.json").client.AccountApiToken;
    const int crowdSize = static_cast<int>(state.range(0));
    constexpr int Victims = 200;
    const int callsEach = static_cast<int>(state.range(1));
    AddRiders(data, crowdSize + Victims);
    const auto login = [&](const std::string& from, int number) {
        return SignInAsRider(from, services.Port(), token, number);
    };
    std::atomic<bool> isDone = false;
    std::atomic<int> hashed = 0;
    std::vector<std::jthread> crowd;
    for (int number = 0; number < crowdSize * callsEach; ++number) {
        crowd.emplace_back([&, number = number % crowdSize] {
            while (!isDone) {
                // A call that the services turned away comes back without an account's answer.
                const Json answer = login(AddressOf(number, 20), number).body;
                hashed += answer.is_object() && answer.value("code", 0) == 200;
            }
        });
    }
    while (hashed < crowdSize) std::this_thread::sleep_for(std::chrono::milliseconds(20));

    std::vector<double> signIns;
    int victim = 0, refused = 0, busy = 0;
    auto next = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const int number = crowdSize + victim % Victims;
        signIns.push_back(SecondsOf([&] {
            const Reply reply = login(AddressOf(victim++, 40), number);
            refused += !reply.body.is_object() || reply.body.value("code", 0) != 200;
            busy += reply.status == 503;
        }));
        next += std::chrono::milliseconds(200);
        std::this_thread::sleep_until(next);
    }
    isDone = true;
    crowd.clear();
    ReportLatency(state, "sign_in", signIns);
    // The quiet addresses' sign-ins that were turned away, or failed, rather than answered.
    state.counters["refused"] = refused;
    state.counters["busy"] = busy;
}
BENCHMARK(PasswordSignInBesideAddressesHoldingEverySocket)
    ->Args({50, 8})
    ->Args({150, 2})
    ->Args({150, 8})
    ->Iterations(Testing::Runs(100))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

/// The check of a whole database that each start makes, every page and index entry, on a database of the back-end of
/// `state.range(0)` MiB that the system holds in memory: players, their items under the items' unique index, their
/// data.
void StartCheckOfTheBackendsDatabase(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "backend.db";
    {
        const ServiceHost made({.dataFolder = folder.Path(), .contentFolder = SmallTitle()});
    }
    {
        Database database(file);
        const std::int64_t players = state.range(0) * 128;
        database.Transact([&] {
            database.Run(R"(
                WITH RECURSIVE number(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM number WHERE n < ?)
                INSERT INTO players (id, name, created)
                SELECT printf('%016X', n * 2654435761), printf('rider %d', n), n FROM number)",
                         players);
            database.Run(R"(
                WITH RECURSIVE slot(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM slot WHERE k < 12)
                INSERT INTO items (player, collection, item, stack, type, amount)
                SELECT id, '', printf('item %d', k), '', 'item', k * 100 FROM players, slot)");
            database.Run(R"(
                INSERT INTO player_data (player, kind, key, value, permission)
                SELECT id, 0, 'CarsData', hex(randomblob(2500)), 0 FROM players)");
        });
    }
    for (auto _ : state) {
        if (DatabaseDamage(file)) throw std::runtime_error("the database reads as damaged");
    }
    state.counters["MiB"] = static_cast<double>(std::filesystem::file_size(file)) / (1 << 20);
}
BENCHMARK(StartCheckOfTheBackendsDatabase)
    ->Arg(64)
    ->Arg(512)
    ->Iterations(Testing::Runs(3))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace NORV::Testing
