/*
 * Checks how remote cars get their sync level, model, engine sound and looks from their distance
 * to the camera and their place among the other cars. The first tests call the choice rule and the
 * per-car visibility config directly, with no controller running. The fixture tests register bare
 * cars with a controller, let simulated time pass and read the results from each car's record,
 * sync component and active state. The last test uses cars with wheels to cover the wait before a
 * car joins the checks. Scene objects are destroyed explicitly at the end of each test.
 */
#include "online/room_service/network_car_visibility_controller.h"

#include <gtest/gtest.h>

#include "car/car_properties.h"
#include "car/garage/data/car_configuration.h"
#include "online/room_service/network_car_visibility_config.h"
#include "online/room_service/vehicle_network_car_sync.h"
#include "platform/render/renderer.h"
#include "platform/vehicle/vehicle_controller.h"
#include "support/frames.h"
#include "support/plain_played_car.h"

namespace NORV::Velkor {
namespace {

using enum CarLodLevel;

TEST(NetworkCarVisibilityRulesTest, DistanceViewAndPlacesChooseSyncModelSoundAndLooks) {
    struct Row {
        float distance;
        bool inView;
        // The two places count differently: order runs from 1 over the cars in view and is -1 out
        // of view, while rank runs from 0 over all cars, seen or not. The third car in view thus
        // has order 3, and rank 2 if no unseen car is nearer.
        int order, rank;
        CarVisibilityChoice choice;
    };
    // The expected values are, in turn, the sync level index, the model, whether the engine is
    // heard, and the distance handed on for the looks. Rows come in pairs around a limit: at 50 m,
    // order 3 still gets level 0 and order 4 gets level 1. For sound, rank 4 is heard at 45 m but
    // rank 5 is silent even at 10 m.
    const Row rows[] = {
        // Out of view, only a car very close is streamed, and at High: its order of -1 passes.
        {15, false, -1, 0, {0, Level1, true, 15}},
        {20, false, -1, 0, {0, Level1, true, 20}},
        {20.5f, false, -1, 0, {3, Level1, true, 20.5f}},
        // In view: the first three within 50 at High, then Mid below 100, then Low up to 250.
        {50, true, 3, 2, {0, Level2, true, 50}},
        {50, true, 4, 3, {1, Level2, true, 50}},
        {99.9f, true, 1, 0, {1, Level3, true, 99.9f}},
        {100, true, 1, 0, {2, Level3, true, 100}},
        {250, true, 1, 0, {2, Level3, false, 250}},
        {250.5f, true, 1, 0, {3, Level3, false, 250.5f}},
        // The models: the first three in view within 40, then the first nine below 60.
        {40, true, 3, 2, {0, Level1, true, 40}},
        {40.5f, true, 3, 2, {0, Level2, true, 40.5f}},
        {30, true, 9, 8, {1, Level2, false, 51}},
        {30, true, 10, 9, {1, Level3, false, 51}},
        {60, true, 1, 0, {1, Level3, true, 60}},
        // Only the five nearest within 100 are heard.
        {100.5f, false, -1, 0, {3, Level3, false, 100.5f}},
        {10, false, -1, 5, {0, Level1, false, 10}},
        // Near but crowded out of the first four in view, the looks are those of a car at 51.
        {45, true, 5, 4, {1, Level2, true, 51}},
        {45, true, 4, 3, {1, Level2, true, 45}},
        {50, true, 5, 4, {1, Level2, true, 50}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.distance << " m, in view " << row.inView << ", order " << row.order
                                        << ", rank " << row.rank);
        const CarVisibilityChoice choice = ChooseCarVisibility(row.distance, row.inView, row.order, row.rank);
        EXPECT_EQ(int(choice.syncLevel), int(row.choice.syncLevel));
        EXPECT_EQ(choice.lodLevel, row.choice.lodLevel);
        EXPECT_EQ(choice.isEngineAudioOn, row.choice.isEngineAudioOn);
        EXPECT_FLOAT_EQ(choice.configDistance, row.choice.configDistance);
    }
}

TEST(NetworkCarVisibilityConfigTest, PiecesShowBelowTheirDistanceAndMaterialsSwitchOnlyAsABandIsEntered) {
    const Ref<SceneObject> car = SceneObject::Create("Car");
    const Ref<NetworkCarVisibilityConfig> config = car->AddComponent<NetworkCarVisibilityConfig>();
    SceneObjectVisibilityConfig& pieces = config->Add<SceneObjectVisibilityConfig>();
    // The limit itself is excluded: the pieces show at 39.9 and are hidden at 40.
    pieces.distanceToCamera = 40;
    pieces.targets = {car->CreateChild("Mirror"), car->CreateChild("Spoiler")};
    MaterialSwitchVisibilityConfig& materials = config->Add<MaterialSwitchVisibilityConfig>();
    materials.renderers = {car->CreateChild("Body")->AddComponent<MeshRenderer>()};
    std::vector<std::string> switched;
    // The name is captured by value because the action outlives this call. The list is captured by
    // reference, so it has to live as long as the config can still run the action.
    const auto band = [&](std::string name) {
        return MaterialSwitchVisibilityConfig::SwitchAction{config.Get(), [&switched, name](const auto& renderers) {
                                                                EXPECT_EQ(renderers.size(), 1u);
                                                                switched.push_back(name);
                                                            }};
    };
    // Walked as stored, not by distance: the 200 band is taken before the 60 one.
    materials.distanceMaterialMap.insert_or_assign(200, band("far"));
    materials.distanceMaterialMap.insert_or_assign(60, band("near"));

    struct Row {
        float distance;
        bool piecesShown;
        int band;
    };
    // At 10 the 200 band matches first and becomes index 0. It still matches at 39.9, 40 and 199,
    // so its action does not run again, and at 250 no band matches and the index stays 0. The 60
    // band is never reached, although 10 lies within it.
    for (const Row row : {Row{10, true, 0}, Row{39.9f, true, 0}, Row{40, false, 0}, Row{199, false, 0},
                          Row{200, false, 0}, Row{250, false, 0}}) {
        SCOPED_TRACE(row.distance);
        config->PassVisibilityCheck(row.distance);
        for (const Ref<SceneObject>& target : pieces.targets) EXPECT_EQ(target->IsActiveSelf(), row.piecesShown);
        EXPECT_EQ(materials.CurrentElementIndex(), row.band);
    }
    // Entered once at 10; beyond every band nothing changes.
    EXPECT_EQ(switched, std::vector<std::string>{"far"});
    car->DestroyNow();
}

/// A sync level that only counts how often it was made current.
class CountedSyncLevel : public CarSyncLevel {
public:
    explicit CountedSyncLevel(CarSyncLevelType type, int& activations) : m_Type(type), m_Activations(activations) {}
    void OnCarSyncLevelActive() override { ++m_Activations; }
    CarSyncLevelType Type() const override { return m_Type; }

private:
    CarSyncLevelType m_Type;
    // Refers to the counter inside the fixture's RemoteCar, which therefore must not move in
    // memory while the level exists.
    int& m_Activations;
};

/// A camera at the origin looking along z, and bare remote cars registered with the controller.
class NetworkCarVisibilityTest : public testing::Test {
protected:
    struct RemoteCar {
        Ref<CarProperties> car;
        Ref<VehicleNetworkCarSync> sync;
        std::shared_ptr<NetworkCarVisibilityData> record;
        int activations = 0;
    };

    NetworkCarVisibilityTest() {
        controller = SceneObject::Create("Controller")->AddComponent<NetworkCarVisibilityController>();
        controller->visibilityCompareTarget = SceneObject::Create("Camera");
        controller->visibilityCheckDistance = 300;
    }
    ~NetworkCarVisibilityTest() override {
        for (RemoteCar& remote : cars) {
            // The car reference is tested but the sync is not, so a test may clear a car and still
            // has to keep its sync.
            if (remote.car) remote.car->Object().DestroyNow();
            remote.sync->Object().DestroyNow();
        }
        // The camera is reached through the controller, so it has to go first.
        controller->visibilityCompareTarget->DestroyNow();
        controller->Object().DestroyNow();
    }

    RemoteCar& Add(Vector3 position) {
        RemoteCar& remote = cars.emplace_back();
        // Created inactive so that the position and configuration are already set when the car
        // becomes active.
        const Ref<SceneObject> car = SceneObject::Create("Car", false);
        car->SetPosition(position);
        remote.car = car->AddComponent<CarProperties>();
        remote.car->carConfiguration = &configuration;
        car->SetActive(true);
        remote.sync = SceneObject::Create("GamePlayNetworkPlayer")->AddComponent<VehicleNetworkCarSync>();
        // The order of insertion gives the indices the tests compare: High is 0, Mid 1, Low 2 and
        // Invisible 3.
        for (const auto type :
             {CarSyncLevelType::High, CarSyncLevelType::Mid, CarSyncLevelType::Low, CarSyncLevelType::Invisible}) {
            remote.sync->carSyncLevels.push_back(std::make_unique<CountedSyncLevel>(type, remote.activations));
        }
        remote.record = controller->AddNetworkCar(remote.car, remote.sync);
        return remote;
    }

    /// Long enough for every car to be checked after a fresh ranking.
    void CheckAll() { Testing::RunSeconds(0.02 * (2 * cars.size() + 2)); }

    // The cars hold a pointer to this, which stays valid because the fixture's destructor body
    // destroys them before any member goes.
    CarConfiguration configuration;
    Ref<NetworkCarVisibilityController> controller;
    // A deque keeps its elements in place when one is added at the end. A vector could move them,
    // breaking the references returned by Add and the counters held by the sync levels.
    std::deque<RemoteCar> cars;
};

TEST_F(NetworkCarVisibilityTest, CarsAreRankedNearestFirstKeepingRegistrationOrderAndGetTheirSyncLevel) {
    RemoteCar& behind = Add({0, 0, -10});
    // Three cars in view, all 50 m away across the ground.
    RemoteCar& first = Add({30, 5, 40});
    // The distance is the root of 30² + 40², so 50. Were height counted, the first car at height 5
    // would come to about 50.25 and drop behind the other two.
    RemoteCar& second = Add({-30, 0, 40});
    RemoteCar& third = Add({0, 0, 50});
    RemoteCar& far = Add({0, 0, 120});
    CheckAll();
    // A second round over unmoved cars shows that a level already current is not activated again.
    CheckAll();
    struct Row {
        const RemoteCar& car;
        int order, rank;
        bool inView;
        uint8_t level;
    };
    // The car behind is nearest at 10 m, so it takes rank 0 and, being within 20 m, level 0
    // without being in view. The three at 50 m fill orders 1 to 3 and get level 0 as well. The
    // last one, at 120 m, falls in the Low range and gets level 2.
    for (const Row row : {Row{behind, -1, 0, false, 0}, Row{first, 1, 1, true, 0}, Row{second, 2, 2, true, 0},
                          Row{third, 3, 3, true, 0}, Row{far, 4, 4, true, 2}}) {
        SCOPED_TRACE(row.car.car->Object().Position().z);
        EXPECT_EQ(row.car.record->orderCloseToCamera, row.order);
        EXPECT_EQ(row.car.record->rankDistanceFromCamera, row.rank);
        EXPECT_EQ(row.car.record->isInVisibility, row.inView);
        EXPECT_EQ(int(row.car.sync->CurrentCarSyncLevelIndex()), int(row.level));
    }
    // The motion sync hears only of a change of level.
    EXPECT_EQ(far.activations, 1);
    // These cars stay at index 0, where they began, so there is no change to report.
    EXPECT_EQ(first.activations, 0);
    // Height does not count toward the distance.
    EXPECT_FLOAT_EQ(first.record->currentDistanceFromCamera, 50);

    controller->RemoveNetworkCar(second.car);
    EXPECT_EQ(controller->networkOpponentCarProperties.size(), 4u);
}

TEST_F(NetworkCarVisibilityTest, AFarCarIsSwitchedOffButNotWithinTheCoolDownOfBeingSwitchedOn) {
    RemoteCar& remote = Add({0, 0, 400});
    // Lets the cool-down run out first, so that it cannot keep the new car switched on.
    Testing::RunSeconds(controller->coolDownDuration);
    CheckAll();
    EXPECT_FALSE(remote.car->Object().IsActiveSelf());
    // Still checked while off: it comes back within range.
    remote.car->Object().SetPosition({0, 0, 100});
    CheckAll();
    ASSERT_TRUE(remote.car->Object().IsActiveSelf());
    remote.car->Object().SetPosition({0, 0, 400});
    // These fixed waits rely on the cool-down ending between them: the car is still on after 0.8 s
    // and off after 1.2 s in all. A cool-down well outside that range would need other waits.
    Testing::RunSeconds(0.8);
    EXPECT_TRUE(remote.car->Object().IsActiveSelf());
    Testing::RunSeconds(0.4);
    EXPECT_FALSE(remote.car->Object().IsActiveSelf());
}

TEST(NetworkCarVisibilityJoinTest, ACarJoinsTheChecksOnlyOnceItsWheelsAreAlignedAndNeverWhenGoneBefore) {
    const Ref<NetworkCarVisibilityController> controller =
        SceneObject::Create("Controller")->AddComponent<NetworkCarVisibilityController>();
    const Ref<VehicleNetworkCarSync> sync =
        SceneObject::Create("GamePlayNetworkPlayer")->AddComponent<VehicleNetworkCarSync>();
    CarConfiguration configuration;
    const Ref<CarProperties> car = Testing::AddPlainPlayedCar(configuration, CareerType::Drifter, CarControl::Other);
    const Ref<CarProperties> gone = Testing::AddPlainPlayedCar(configuration, CareerType::Drifter, CarControl::Other);
    ASSERT_FALSE(car->carController->wheels.empty());
    // Without this precondition the test could pass with no waiting at all, since a car with
    // aligned wheels has nothing to wait for.
    ASSERT_FALSE(car->carController->wheels.front()->IsAligned());
    controller->AddNetworkCar(car, sync);
    controller->AddNetworkCar(gone, sync);
    // Destroyed while its wheels are still unaligned, so the pending registration must end without
    // adding a record.
    gone->Object().DestroyNow();
    Testing::RunFrames(1);
    EXPECT_TRUE(controller->networkOpponentCarProperties.empty());
    ASSERT_TRUE(Testing::RunUntil([&] { return !controller->networkOpponentCarProperties.empty(); }, 1));
    EXPECT_TRUE(car->carController->wheels.front()->IsAligned());
    // The extra frames give the destroyed car time to turn up wrongly; the count of one then shows
    // that it never did.
    Testing::RunFrames(5);
    ASSERT_EQ(controller->networkOpponentCarProperties.size(), 1u);
    EXPECT_EQ(controller->networkOpponentCarProperties.front()->carProperties, car);
    car->Object().DestroyNow();
    sync->Object().DestroyNow();
    controller->Object().DestroyNow();
}

}  // namespace
}  // namespace NORV::Velkor
