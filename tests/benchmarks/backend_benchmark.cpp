// The services on loopback, as clients meet them. Every run is bounded in count.
#include <benchmark/benchmark.h>

#include "apps/register_game.h"
#include "backend/data/linked_accounts.h"
#include "car/garage/data/car_configuration.h"
#include "content/backend/backend_managers.h"
#include "core/data/scene_flow.h"
#include "core/startup/data_manager.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/files.h"
#include "platform/scene/application.h"
#include "platform/scene/scene.h"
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
    ->Iterations(20)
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
    ->Iterations(500)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace NORV::Testing
