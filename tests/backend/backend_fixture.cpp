/*
 * Runs the game's back-end managers against local test services and records the events and toasts
 * they raise. Launch ends the previous run, clears those records, subscribes again and builds the
 * scene; RequestLogin then signs in, after which Arrange can change the account on the server. A
 * test that changes server data launches once more so that the client loads it.
 */
#include "backend/backend_fixture.h"

#include "car/garage/data/car_configuration.h"
#include "content/backend/backend_managers.h"
#include "core/data/scene_flow.h"
#include "core/startup/data_manager.h"
#include "platform/base/files.h"
#include "platform/base/preferences.h"
#include "platform/scene/application.h"
#include "platform/scene/scene.h"
#include "ui/data/message_data.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

VisualPartPtr Part(const std::string& itemId) {
    auto part = std::make_shared<VisualPartUpgradeConfig>();
    part->partItemId = itemId;
    return part;
}

void DefineCars() {
    const Asset<CarContainer> cars;
    for (const std::string letter : {"a", "b"}) {
        cars->AddCar("car-" + letter).visualUpgradeParts[CarVisualPartType::Hood] = {Part("hood-" + letter)};
    }
    cars->Initialize();
    for (const char* id : {"rim-1", "rim-2", "rim-3"}) {
        Asset<CarRimContainer>()->carRimCollection.push_back(std::make_shared<CarRim>(CarRim{id, Part(id)}));
    }
}

}  // namespace

BackendTest::BackendTest() {
    Log::SetConsoleEnabled(false);
    Files::SetDataFolder(m_Devices.Path() / "first");
    services.Backend().functionObserver = [this](const ExecuteFunctionRequest& call) { m_Calls.push_back(call); };
}

BackendTest::~BackendTest() {
    // The client goes down before the services it talks to, and the preferences close once the
    // application is gone.
    Application::Shutdown();
    services.Stop();
    Preferences::Close();
}

void BackendTest::Launch() {
    Application::Shutdown();
    // The calls in m_Calls are kept, so CallsOf counts over the whole test and not just the
    // present run.
    heard.clear();
    toasts.clear();
    noticesSeen.clear();
    BackendClient::Instance().SetAddress(services.Url());
    DefineCars();

    // The listeners go in before the scene is built, or events raised while the managers start
    // would be missed.
    const auto note = [this](auto event, const char* name) {
        event->AddListener(ApplicationOwner(), [this, name] { heard.push_back(name); });
    };
    note(Asset<BackendLoginScriptableEvent>(), "login");
    note(Asset<BackendErrorScriptableEvent>(), "login error");
    note(Asset<ShowForceUpdateMessageEvent>(), "update");
    note(Asset<ShowMaintenanceMessageEvent>(), "maintenance");
    note(Asset(Events::ProfileNotFound), "profile not found");
    note(Asset(Events::BackendAccountBanned), "banned");
    note(Asset(Events::GameDataInitialized), "data");
    Asset<ShowToastMessageEvent>()->AddListener(ApplicationOwner(), [this](const ToastRequest& toast) {
        toasts.push_back(toast.messageKey);
        // A notice lands in both lists, so an index into noticesSeen need not match one into
        // toasts.
        if (toast.isNotice) noticesSeen.push_back(toast.onShown);
    });
    Asset(Events::GameDataInitialized)->AddListener(ApplicationOwner(), [] {
        Asset(Events::GameInitialized)->Raise();
    });

    Scenes::Build("Initializer", [](Scene& scene) {
        scene.Add<DataManager>();
        AddBackendManagers(scene);
    });
    Settle();
}

void BackendTest::LaunchOnAnotherDevice() {
    Application::Shutdown();
    Preferences::Close();
    // The count goes up before it is used, so the folders run "first", "1", "2".
    Files::SetDataFolder(m_Devices.Path() / std::to_string(++m_DeviceCount));
    Launch();
}

void BackendTest::SignIn() {
    Launch();
    RequestLogin(ProfileType::Guest);
}

void BackendTest::RequestLogin(ProfileType type, bool isLinking) {
    // Forgets what the launch raised, such as "profile not found", so that heard holds this
    // login's events alone. The toasts stay.
    heard.clear();
    Asset<LoginProfileRequestEvent>()->Raise({type, isLinking});
    Settle();
}

void BackendTest::Arrange(const std::function<void(LocalServices::Player&)>& work) {
    services.Backend().Arrange([&](const LocalServices::Realm& realm) {
        // The account is looked up by the client's own id, so a sign-in has to come first.
        auto player = LocalServices::Player::Get(realm, Asset<BackendPlayerScriptableData>()->BackendId());
        work(player);
    });
}

void BackendTest::PatchTitle(const std::string& key, const std::string& json) {
    services.Backend().PatchTitleData(key, ParseJson(json), false);
}

std::vector<Json> BackendTest::CallsOf(const std::string& function) {
    std::vector<Json> parameters;
    // The observer runs inside the server's transactions, so one of our own keeps it out.
    services.Backend().Arrange([&](const LocalServices::Realm&) {
        for (const ExecuteFunctionRequest& call : m_Calls) {
            if (call.FunctionName == function) parameters.push_back(call.Parameter);
        }
    });
    return parameters;
}

}  // namespace NORV::Testing
