/*
 * Checks how the state of a remote car is encoded, received and turned into movement. The first
 * tests pin down the byte and word encodings and the choice of sync level. The fixture then passes
 * hand-built blocks through the view to its observer and reads the outcome from
 * networkCarSyncData, where later blocks overwrite just the fields they carry. Further tests cover
 * who may describe a car and whether a full description fits one call. The last ones run the
 * movement jobs on plain values, so the expected figures follow directly from the frame time and
 * the rates.
 */
#include <gmock/gmock.h>

#include "car/garage/data/car_paint.h"
#include "car/garage/data/car_tuning.h"
#include "car/garage/data/license_plates.h"
#include "online/car/car_sync_levels.h"
#include "online/car/game_server_network_car.h"
#include "online/car/game_server_network_car_sync.h"
#include "online/data/user_custom_properties.h"
#include "platform/base/json_record.h"
#include "platform/base/text.h"
#include "realtime/rooms/norv_rpc_mapping.h"
#include "support/frames.h"

namespace NORV::Velkor {
namespace {

using namespace RealtimeMultiplayer;
using Sync = GameServerNetworkCarSync;

TEST(NetworkCarStreamTest, OwnersValuesAreQuantisedAsTheyTravel) {
    // 69.3 is truncated to 69, which the receiver reads as 69 - 100.
    EXPECT_EQ(Sync::SteerByte(-30.7f), 69);
    // The offset of 100 puts 155 at the top of the byte and straight ahead at 100.
    EXPECT_EQ(Sync::SteerByte(155), 255);
    EXPECT_EQ(Sync::SteerByte(0), 100);
    // Rpm is cut to a signed 16-bit word, not clamped: 40000 - 65536 = -25536. Fractions are
    // dropped toward zero, and NaN becomes 0.
    EXPECT_EQ(Sync::RpmWord(40000), -25536);
    EXPECT_EQ(Sync::RpmWord(-1200.9f), -1200);
    EXPECT_EQ(Sync::RpmWord(NAN), 0);
    // The share of the slip that is sent: 0.3 standing, 0.75 from 200 km/h on.
    EXPECT_EQ(Sync::SlipByte(1, 0), 76);
    // A negative speed counts as standing. 0.3 × 255 = 76.5 is sent as 76, and 0.75 × 255 = 191.25
    // as 191.
    EXPECT_EQ(Sync::SlipByte(1, -20), 76);
    EXPECT_EQ(Sync::SlipByte(1, 200), 191);
    EXPECT_EQ(Sync::SlipByte(1, 320), 191);
    // The cap applies after the share is taken: 3 × 0.75 × 255 is about 573 and is held at 255.
    // Capping the slip at 1 beforehand would give 191.
    EXPECT_EQ(Sync::SlipByte(3, 320), 255);
    // The engine load travels as load × 255, truncated and cut to a byte, and is read back as byte ÷ 255: full throttle
    // is 255, and the simulator's -1 off the throttle and -0.25 at the limiter wrap around.
    EXPECT_EQ(Sync::LoadByte(1), 255);
    EXPECT_EQ(Sync::LoadByte(0.5f), 127);
    EXPECT_EQ(Sync::LoadByte(0), 0);
    // -1 × 255 = -255 wraps modulo 256 to 1. -0.25 × 255 = -63.75 is truncated to -63 and wraps to
    // 193.
    EXPECT_EQ(Sync::LoadByte(-1), 1);
    EXPECT_EQ(Sync::LoadByte(-0.25f), 193);
    EXPECT_EQ(Sync::LoadByte(NAN), 0);
    EXPECT_NEAR(Sync::LoadOfByte(0x7F), 0.498f, 0.001f);
    EXPECT_FLOAT_EQ(Sync::LoadOfByte(255), 1);
}

TEST(NetworkCarStreamTest, TheServersRingAndRankChooseTheSyncLevel) {
    struct Row {
        uint8_t cell, rank, level;
    };
    // Rank matters only in cell 0, where ranks 0 to 4 get level 0 and rank 5 drops to level 1.
    // From cell 1 outward the cell alone decides, and cells beyond 3 stay at level 3.
    for (const Row row : {Row{0, 0, 0}, {0, 4, 0}, {0, 5, 1}, {1, 0, 1}, {1, 9, 1}, {2, 0, 2}, {3, 0, 3}, {9, 0, 3}}) {
        EXPECT_EQ(Sync::SyncLevelOf(row.cell, row.rank), row.level) << int(row.cell) << " " << int(row.rank);
    }
}

/// A remote car's view and state stream, without a car.
class NetworkCarReceiptTest : public testing::Test {
protected:
    // The object is created inactive and switched on last, so the observer list and the read flag
    // are already set when its components become active.
    NetworkCarReceiptTest() {
        const Ref<SceneObject> object = SceneObject::Create("GameServerNetworkCar", false);
        view = object->AddComponent<CarNetworkView>();
        sync = object->AddComponent<Sync>();
        view->observers = {sync};
        view->canReadFromStream = true;
        object->SetActive(true);
    }
    ~NetworkCarReceiptTest() override { view->Object().DestroyNow(); }

    /// Rotation, velocities and wheels at High, then the engine.
    static std::string HighBlock(Quaternion rotation, Vector3 velocity, std::vector<std::array<int, 4>> wheels) {
        DataStreamWriter writer(500);
        DataStreamUtility::WriteQuaternion(writer, rotation, NetworkPrecision::High);
        DataStreamUtility::WriteVector(writer, velocity);
        DataStreamUtility::WriteVector(writer, {0, 0.5f, 0});
        // A count byte comes first, then five bytes for each wheel: steer, two of rpm, slip and
        // ground. The block carries no field markers, so this order and these widths must match
        // what the view reads at High.
        writer.Write<uint8_t>(wheels.size());
        for (const auto& [steer, rpm, slip, ground] : wheels) {
            writer.Write<uint8_t>(steer);
            writer.Write<int16_t>(rpm);
            writer.Write<uint8_t>(slip);
            writer.Write<uint8_t>(ground);
        }
        // Three engine bytes close the block at every level used here. The last one is the rev
        // limiter flag, which the first test expects to find set.
        for (const uint8_t engine : {128, 255, 1}) writer.Write(engine);
        return writer.Bytes();
    }

    /// True when the block was read whole.
    bool Receive(const std::string& bytes, NetworkPrecision level, Vector3 position = {10, 0, 20}) {
        // The position is handed over beside the block, not inside it. Checking for leftover bytes
        // as well as failed reads catches a reader that expects a shorter layout than the one
        // written.
        DataStreamReader reader(bytes);
        view->OnDeSerializeView(position, reader, level);
        return !reader.HasFailedReads() && reader.Rest().empty();
    }

    Ref<CarNetworkView> view;
    Ref<Sync> sync;
};

TEST_F(NetworkCarReceiptTest, AHighStateIsTakenWholeAndALowOneKeepsVelocitiesAndSpin) {
    const Quaternion turned = Euler(0, 30, 0);
    ASSERT_TRUE(Receive(HighBlock(turned, {0, 0, 25}, {{69, 600, 255, 2}, {100, -4, 0, 0}}), NetworkPrecision::High));
    // This reference is kept across all three receipts, so the sync has to update its data in
    // place. Replacing the object would leave the later checks reading the old one.
    const NetworkCarSyncData& data = *sync->networkCarSyncData;
    EXPECT_EQ(data.carPosition, Vector3(10, 0, 20));
    EXPECT_LT(Angle(data.carRotation, turned), 0.01f);
    EXPECT_EQ(data.linearVelocity, Vector3(0, 0, 25));
    ASSERT_EQ(data.networkCarWheelValues.size(), 2u);
    // The steer byte 69 becomes 69 - 100 = -31, and the slip byte 255 becomes 255 ÷ 255 = 1.
    EXPECT_EQ(data.networkCarWheelValues[0].networkSteerAngle, -31);
    EXPECT_EQ(data.networkCarWheelValues[0].networkWheelRpm, 600);
    EXPECT_EQ(data.networkCarWheelValues[0].networkSlip, 1);
    EXPECT_EQ(data.networkCarWheelValues[0].networkGroundIndex, 2);
    EXPECT_TRUE(data.isRevLimiterOn);

    // A Low block has no velocities, and its wheels take three bytes each, without rpm: 110, 0, 1
    // means steer 10, slip 0, ground 1. The fields it leaves out must keep the values of the High
    // block.
    DataStreamWriter low(100);
    DataStreamUtility::WriteQuaternion(low, Euler(0, 60, 0), NetworkPrecision::Low);
    low.Write<uint8_t>(2);
    for (const uint8_t value : {110, 0, 1, 100, 0, 1}) low.Write(value);
    for (const uint8_t engine : {0, 0, 0}) low.Write(engine);
    ASSERT_TRUE(Receive(low.Bytes(), NetworkPrecision::Low, {11, 0, 21}));
    EXPECT_EQ(data.linearVelocity, Vector3(0, 0, 25));
    EXPECT_EQ(data.networkCarWheelValues[0].networkWheelRpm, 600);
    EXPECT_EQ(data.networkCarWheelValues[0].networkSteerAngle, 10);
    EXPECT_LT(Angle(data.carRotation, Euler(0, 60, 0)), 0.05f);

    // UltraLow drops the wheels altogether, count byte included, so the steer angle of 10 from the
    // Low block has to survive.
    DataStreamWriter ultraLow(100);
    DataStreamUtility::WriteQuaternion(ultraLow, Euler(0, 90, 0), NetworkPrecision::Low);
    for (const uint8_t engine : {0, 0, 0}) ultraLow.Write(engine);
    EXPECT_TRUE(Receive(ultraLow.Bytes(), NetworkPrecision::UltraLow));
    EXPECT_EQ(data.networkCarWheelValues[0].networkSteerAngle, 10);
}

TEST_F(NetworkCarReceiptTest, ABlockThatIsNotASoundStateChangesNothing) {
    ASSERT_TRUE(Receive(HighBlock({}, {0, 0, 5}, {{100, 0, 0, 0}}), NetworkPrecision::High));
    // Each block breaks one rule: nine wheels, a NaN velocity, a rotation that is not of unit
    // length, and a block that ends too early. The values of 99 make any partial update show up
    // against the first, valid state.
    const std::string forged[] = {
        HighBlock({}, {0, 0, 99}, std::vector<std::array<int, 4>>(9, {100, 0, 0, 0})),
        HighBlock({}, {0, NAN, 0}, {{100, 0, 0, 0}}),
        HighBlock({2, 0, 0, 0}, {0, 0, 99}, {{100, 0, 0, 0}}),
        HighBlock({}, {0, 0, 99}, {{100, 0, 0, 0}}).substr(0, 40),
    };
    for (const std::string& bytes : forged) {
        // The first three blocks hold all the bytes they announce, so a false result requires the
        // view to fail the reader or stop before the end. A block must be checked in full before
        // anything is stored.
        EXPECT_FALSE(Receive(bytes, NetworkPrecision::High, {99, 0, 99}));
        EXPECT_EQ(sync->networkCarSyncData->carPosition, Vector3(10, 0, 20));
        EXPECT_EQ(sync->networkCarSyncData->linearVelocity, Vector3(0, 0, 5));
        EXPECT_EQ(sync->networkCarSyncData->networkCarWheelValues.size(), 1u);
    }
}

TEST_F(NetworkCarReceiptTest, ACarIsDescribedOnlyByTheOwnerOfItsView) {
    const Ref<GameServerNetworkCar> car = view->Object().AddComponent<GameServerNetworkCar>();
    Testing::LogCapture log;
    car->GenerateGameServerPlayerCarRpc(R"({"carId":"car-nasma"})", {.senderActorId = 7});
    EXPECT_FALSE(car->GetUserCustomProperties());
    EXPECT_TRUE(log.Contains("came from actor 7, who does not own it"));
    car->CarBodyDecalURLUploaded("http://elsewhere/files/a.png", {.senderActorId = 7});
    // The count includes the refusal of the description above, so this call must add exactly one
    // more.
    EXPECT_EQ(log.Count("who does not own it"), 2);
    // From the owner, but not of the upload service.
    car->CarBodyDecalURLUploaded("http://elsewhere/files/a.png", {.senderActorId = 0});
    EXPECT_TRUE(log.Contains("is not of the upload service"));
}

TEST(NetworkCarStreamTest, AFullyDressedCarIsDescribedInOneCall) {
    UserCustomProperties car{.carId = "car-nasma",
                             .careerType = CareerType::Police,
                             .careerRank = 12,
                             .bodyPaint = CarPaintPreset{},
                             .windShieldPaint = WindShieldPaintData{},
                             .customizedCarTuneSettings = CarTuneSettings{},
                             .customizedCarTireSettings = CarTireSettings{},
                             .engineLevel = 5};
    // Going through the enum gives every part type a long name, so a newly added type enlarges the
    // description tested here without a change to the test.
    for (const CarVisualPartType type : EnumValues<CarVisualPartType>()) {
        car.selectedVisualPartItems[type] = "part-" + ToLower(EnumName(type)) + "-widebody-99";
    }
    car.licensePlateInfo = std::make_shared<CarPlateConfig>(
        CarPlateConfig{.countryCode = "AE", .plateChars = {"D", "1", "2", "3", "4", "5", "6", "7"}});
    const std::string json = ToJson(car);
    EXPECT_NO_THROW(RpcSerializerUtility::SerializeParameters(json)) << json.size() << " bytes: " << json;
}

// The levels' arithmetic

CarPhysicsSyncParameters Parameters() {
    return {.maxSnapDistance = 25,
            .networkTimeout = 2,
            .positionLerpSpeed = 8,
            .rotationLerpSpeed = 10,
            .timeMultiplier = 1};
}

// The age is the time since the state arrived, because the update time is fixed at 10. With a
// frame of 0.02 s and a position rate of 8, one run covers 8 × 0.02 = 0.16 of the gap.
CarPhysicsSyncJob Job(Vector3 current, Vector3 received, Vector3 receivedVelocity, double age) {
    return {.deltaTime = 0.02f,
            .currentTime = 10 + age,
            .networkUpdateTime = 10,
            .currentPosition = current,
            .networkPosition = received,
            .networkLinearVelocity = receivedVelocity,
            .parameters = Parameters()};
}

TEST(CarSyncLevelTest, ABodyBlendsNearItsStatePredictedAndSnapsFarFromIt) {
    CarPhysicsSyncJob near = Job({}, {0, 0, 10}, {0, 0, 10}, 0.1);
    near.Execute();
    // 0.16 of the way to where the state will be after its age: 10 + 10 × 0.1.
    EXPECT_NEAR(near.outPosition.z, 11 * 0.16f, 1e-4f);
    EXPECT_NEAR(near.outLinearVelocity.z, 10 * 0.16f, 1e-4f);

    // Prediction depends on horizontal speed alone. Here it is √(0.12² + 0.16²) = 0.2 despite the
    // 9 upward, and the received position is used as it is. The next job reaches 0.25 and is
    // predicted one second ahead, to 10.2.
    CarPhysicsSyncJob slow = Job({}, {0, 0, 10}, {0.12f, 9, 0.16f}, 0.1);
    slow.Execute();
    EXPECT_NEAR(slow.outPosition.z, 10 * 0.16f, 1e-4f);
    CarPhysicsSyncJob moving = Job({}, {0, 0, 10}, {0.15f, 0, 0.2f}, 1);
    moving.Execute();
    EXPECT_NEAR(moving.outPosition.z, 10.2f * 0.16f, 1e-4f);

    // 26 exceeds the snap distance of 25, so the body takes the received position and rotation at
    // once. The position is the received 26, not the predicted 27.
    CarPhysicsSyncJob far = Job({}, {0, 0, 26}, {0, 0, 10}, 0.1);
    far.networkRotation = Euler(0, 40, 0);
    far.Execute();
    EXPECT_EQ(far.outPosition, Vector3(0, 0, 26));
    EXPECT_LT(Angle(far.outRotation, Euler(0, 40, 0)), 0.01f);

    // An age of 2.5 s is past the timeout of 2 s: the position stays where it is, while the
    // velocity still blends to 10 × 0.16 = 1.6.
    CarPhysicsSyncJob stale = Job({1, 0, 1}, {0, 0, 10}, {0, 0, 10}, 2.5);
    stale.Execute();
    EXPECT_EQ(stale.outPosition, Vector3(1, 0, 1));
    EXPECT_NEAR(stale.outLinearVelocity.z, 1.6f, 1e-4f);
}

TEST(CarSyncLevelTest, WheelsSteerTowardTheStateAndSpinByTheirRpm) {
    NetworkCarWheelValue wheel{.networkSteerAngle = 30, .networkWheelRpm = 600};
    const int steps = 10;
    // Each step closes 5 × 0.02 = 0.1 of the remaining steer gap, so ten steps leave 0.9¹⁰ of it
    // and the wheel reaches about 19.5 of 30 degrees. The spin grows by 72 degrees a step and is
    // kept within one turn.
    for (int step = 0; step < steps; ++step) NetworkCarWheelJob::Execute(wheel, {}, 0.02f);
    EXPECT_NEAR(wheel.currentSteerAngle, 30 * (1 - std::pow(1 - 5 * 0.02f, steps)), 1e-3f);
    // 600 rpm are 3600 degrees a second.
    EXPECT_NEAR(wheel.lastWheelRotationValue, std::fmod(3600 * 0.2f, 360), 1e-3f);

    // With a target of 0, one step takes the steer from 20 to 18 degrees, which is added to the
    // body's heading of 90. At zero rpm no spin is mixed in.
    NetworkCarWheelValue still{.currentSteerAngle = 20};
    const Quaternion model = NetworkCarWheelJob::Execute(still, Euler(0, 90, 0), 0.02f);
    EXPECT_LT(Angle(model, Euler(0, 90 + 18, 0)), 0.01f);
}

TEST(CarSyncLevelTest, AFarCarEasesFiveTimesItsFrameTowardItsState) {
    // The share is 5 × 0.02 = 0.1 for both parts of the pose: 1 of 10 units and 9 of 90 degrees.
    const Pose eased = CarSyncLevelLowJob::Execute({{0, 0, 0}, {}}, {{0, 0, 10}, Euler(0, 90, 0)}, 0.02f);
    EXPECT_NEAR(eased.position.z, 1, 1e-4f);
    EXPECT_NEAR(Angle(eased.rotation, {}), 9, 0.01f);
}

}  // namespace
}  // namespace NORV::Velkor
