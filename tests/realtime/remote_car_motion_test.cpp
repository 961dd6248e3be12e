#include <thread>

#include "car/garage/data/car_configuration.h"
#include "online/car/game_server_network_car_sync.h"
#include "online/car/npc_car_controller.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/application.h"
#include "platform/scene/catalogue.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene.h"
#include "realtime/online_fixture.h"
#include "support/lossy_relay.h"
#include "support/plain_played_car.h"
#include "support/proving_ground.h"

namespace NORV::RealtimeMultiplayer {
namespace {

using namespace Velkor;

constexpr char Template[] = "StreamedCar";

void BuildStreamedCar(SceneObject& object) {
    const auto view = object.AddComponent<CarNetworkView>();
    const auto sync = object.AddComponent<GameServerNetworkCarSync>();
    sync->carSyncLevels = MakeCarSyncLevels();
    view->observers = {sync};
}

class RemoteCarMotionTest : public OnlineTest {
protected:
    RemoteCarMotionTest() {
        if (!Catalogue::HasTemplate(Template)) Catalogue::RegisterTemplate(Template, BuildStreamedCar);
        Testing::AddFlatGround();
        // As the title data has them.
        Asset<CarSyncParameterConfig>()->carPhysicsSyncParameters = {.maxSnapDistance = 25,
                                                                     .networkTimeout = 2,
                                                                     .positionLerpSpeed = 8,
                                                                     .rotationLerpSpeed = 10,
                                                                     .timeMultiplier = 1,
                                                                     .duplicateDataThreshold = 25,
                                                                     .duplicateMagnitudeCheckAmount = 0.0001f};
    }

    OnlinePlayer& Player(const Testing::LossyRelay& relay) {
        port = relay.Port();
        OnlinePlayer& player = InGame();
        player->roomObjectPrefab.prefabNames.push_back(Template);
        player.Stream();
        return player;
    }

    /// Gives the view a car, and opens its stream once the car's wheels are ready.
    Ref<CarProperties> Drive(const Ref<SceneObject>& view, CarConfiguration& configuration, CarControl control) {
        const Ref<CarProperties> car = Testing::AddPlainPlayedCar(configuration, CareerType::Drifter, control);
        if (control == CarControl::Other) car->Object().AddComponent<NpcCarController>();
        const auto sync = view->GetComponent<GameServerNetworkCarSync>();
        const auto network = view->GetComponent<CarNetworkView>();
        sync->AssignCar(*car);
        sync->InitializeCarData({sync, [network, control] {
                                     network->canWriteToStream = control == CarControl::Mine;
                                     network->canReadFromStream = control == CarControl::Other;
                                 }});
        return car;
    }

    CarConfiguration ownersCar, copysCar;
};

TEST_F(RemoteCarMotionTest, ACopyDrivesOnSmoothlyThroughLossAndJitter) {
    Testing::LossyRelay ownersRelay(port), watchersRelay(port);
    OnlinePlayer& owner = Player(ownersRelay);
    OnlinePlayer& watcher = Player(watchersRelay);
    const Ref<SceneObject> ownView = owner->InstantiateNetworkLocal(Template, {}, {});
    Await([&] { return static_cast<bool>(watcher->GetView(owner.ActorId(), 0)); });
    const Ref<SceneObject> copyView = watcher->GetView(owner.ActorId(), 0)->ObjectRef();

    const Ref<CarProperties> copy = Drive(copyView, copysCar, CarControl::Other);
    copy->Object().SetPosition({0, 0, -30});
    const Ref<CarProperties> own = Drive(ownView, ownersCar, CarControl::Mine);
    Asset<VehicleScene>()->SetPlayerVehicle(own->carController);
    const auto sync = copyView->GetComponent<GameServerNetworkCarSync>();
    const auto follow = [&] { ownView->SetPose(own->Object().Position(), own->Object().Rotation()); };

    // The owner drives off in a wide curve, and the copy takes up the chase.
    VehicleController& driver = *own->carController;
    driver.isExternallyControlled = true;
    // Counts the frames that were checked.
    int checked = 0;
    const auto drive = [&](double seconds, const std::function<void(Vector3 ownStep, Vector3 copyStep)>& check) {
        Vector3 ownWas = own->Object().Position(), copyWas = copy->Object().Position();
        // In real time, which the network keeps, and paced as the game paces its frames: each is as long as the time
        // since the last, and a late one is not made up for. A frame that a busy machine made late, and those after
        // it while the datagrams held up meanwhile come in, show the machine's load rather than the network's loss
        // and jitter: both cars drive on through them, unchecked.
        using Clock = std::chrono::steady_clock;
        const auto frame = std::chrono::microseconds(static_cast<int>(Testing::FrameLength * 1e6));
        constexpr double LateFrame = 1.5 * Testing::FrameLength, SettleSeconds = 0.5;
        double sinceLate = SettleSeconds;
        auto last = Clock::now(), due = last;
        for (double left = seconds; left > 0;) {
            due = std::max(due + frame, Clock::now());
            std::this_thread::sleep_until(due);
            const auto now = Clock::now();
            const double length = std::chrono::duration<double>(now - last).count();
            last = now;
            left -= length;
            sinceLate = length > LateFrame ? 0 : sinceLate + length;
            driver.inputs.throttle = driver.Speed() < 60 ? 1 : 0;
            driver.inputs.steer = 0.15f;
            follow();
            ASSERT_TRUE(Application::WaitForPendingWork());
            Application::RunFrame(length);
            if (sinceLate >= SettleSeconds) {
                check(own->Object().Position() - ownWas, copy->Object().Position() - copyWas);
                ++checked;
            }
            ownWas = own->Object().Position();
            copyWas = copy->Object().Position();
        }
    };
    drive(6, [](Vector3, Vector3) {});
    ASSERT_TRUE(sync->networkCarSyncData);
    EXPECT_EQ(sync->CurrentCarSyncLevelIndex(), 0);

    float largestGap = 0, largestStepRatio = 0, furthestBack = 0;
    checked = 0;
    drive(6, [&](Vector3 ownStep, Vector3 copyStep) {
        largestGap = std::max(largestGap, Distance(own->Object().Position(), copy->Object().Position()));
        if (Length(ownStep) < 0.05f) return;
        furthestBack = std::min(furthestBack, Dot(copyStep, Normalized(ownStep)));
        largestStepRatio = std::max(largestStepRatio, Length(copyStep) / Length(ownStep));
    });
    EXPECT_GT(driver.Speed(), 40);
    // Most of the six seconds, at 60 frames a second, even on a busy machine.
    EXPECT_GT(checked, 120);
    // Never back along the owner's way by more than a hand's width in a frame, while it goes 28 cm; an idle machine
    // shows none beyond 1 cm.
    EXPECT_GT(furthestBack, -0.2f);
    EXPECT_LT(largestStepRatio, 2.2f);
    EXPECT_LT(largestGap, 4);
    EXPECT_GT(std::min(ownersRelay.Dropped(), watchersRelay.Dropped()), 5);
}

}  // namespace
}  // namespace NORV::RealtimeMultiplayer
