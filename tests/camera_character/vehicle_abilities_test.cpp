/*
 * Puts characters into and out of cars, mostly by key presses, and checks where the body, the
 * hands, the camera and the seats end up. Apart from the display driver's test, each starts at the
 * wheel or on foot, then gives input and lets frames run, as the abilities do their work over
 * frames. Driving and hanging out are separate abilities of a character, and both take the car as
 * a vehicle source. The player's character also moves the shared camera and raises events, while
 * others must leave both alone.
 */
#include "camera_character/abilities/vehicle_hangout.h"
#include "camera_character/character/driving_rig.h"
#include "camera_character/character/hangout_pose_randomizer.h"
#include "camera_character/player_fixture.h"
#include "content/camera_character/car_mounts.h"
#include "core/data/player_actor_data.h"
#include "gameplay/career/data/career_data.h"
#include "online/data/user_custom_properties.h"
#include "platform/localization/localization.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"

namespace NORV::Velkor {
namespace {

using namespace Testing;

struct VehicleAbilityTest : PlayerTest {
    /// Of the knuckles, from the wheel's rim.
    float DistanceToRim(Vector3 knuckles) const {
        // In the locator's space the wheel lies in the xy plane, so the rim is a circle there and
        // the distance has two parts: how far the point is from the circle within the plane, and
        // how far out of the plane. With a radius of 0.2, a point at (0.23, 0, 0.04) gives (0.03,
        // 0.04), hence 0.05.
        const Vector3 local = car->steeringWheelLocator->InverseTransformPoint(knuckles);
        return Length(Vector2(Length(Vector2(local)) - CabinLayout().wheelRadius, local.z));
    }

    Ref<CarProperties> AddOthersCar(Vector3 position, CareerType career) {
        const Ref<CarProperties> other = AddCar(position, CarControl::Other);
        // The career is filled in after the car exists, so some frames run before the car is
        // handed to the test.
        other->SettingsToFill().userCustomProperties =
            std::make_shared<UserCustomProperties>(UserCustomProperties{.careerType = career});
        RunSeconds(0.3);
        return other;
    }
    CareerType OwnCareer() const { return Asset<CareerData>()->GetActiveCareerType(); }
};

TEST_F(VehicleAbilityTest, TheDriverSitsUnderTheRoofAndAHandStaysOnTheWheelThroughAFullTurn) {
    StartPlay();
    // Measured in the car's own space, so the limits hold wherever the car stands and however it
    // is turned.
    const Vector3 head = car->Object().InverseTransformPoint(PlaceOf(HumanBone::Head));
    EXPECT_NEAR(head.x, CabinLayout().driverHip.x, 0.03f);
    EXPECT_LT(head.y + 0.23f, CabinLayout().roofHeight);
    EXPECT_LT(DistanceToRim(PlaceOf(HumanBone::LeftFingers)), 0.05f);

    // Left turns the wheel to +360 and Right to -360. The hand that is checked is the one opposite
    // to the turn.
    for (const auto& [key, hand, fullLock] :
         {std::tuple{Key::Left, HumanBone::RightFingers, 360}, {Key::Right, HumanBone::LeftFingers, -360}}) {
        Press(key);
        for (int frame = 0; frame < 200; ++frame) {
            RunFrames();
            // The product is positive only once the wheel is turned to the side of the key. The
            // second pass begins at the left lock, where 200 * -360 is negative, so the hand is
            // not judged until the wheel has come back through the centre.
            if (drive->DrivingRigController()->SteerAngle() * fullLock > 0)
                ASSERT_LT(DistanceToRim(PlaceOf(hand)), 0.09f) << drive->DrivingRigController()->SteerAngle();
        }
        EXPECT_NEAR(drive->DrivingRigController()->SteerAngle(), fullLock, 5);
        Press(key, false);
    }
}

TEST_F(VehicleAbilityTest, ADanceFreesTheRightHandUntilItsClipEnds) {
    StartPlay();
    CharacterDrivingRigController& rig = *drive->DrivingRigController();
    Tap(Key::F);
    EXPECT_EQ(rig.HandType(), DriveHandType::Left);
    EXPECT_EQ(rig.rightHandConstraint->weight, 0);
    // No key ends the dance. The hand type and the constraint's weight must both come back by
    // themselves once the clip has run out.
    RunSeconds(4.5);
    EXPECT_EQ(rig.HandType(), DriveHandType::Both);
    EXPECT_EQ(rig.rightHandConstraint->weight, 1);
}

TEST_F(VehicleAbilityTest, TheDisplayDriverHoldsTheWheel) {
    // Stored in the fixture's `car`, because DistanceToRim measures against that car's wheel.
    car = AddCar({}, CarControl::Other);
    AddDisplayDriver(car->Object());
    RunSeconds(1);
    for (const char* hand : {"LeftFingers", "RightFingers"})
        EXPECT_LT(DistanceToRim(car->Object().FindDescendant(hand)->Position()), 0.05f);
}

TEST_F(VehicleAbilityTest, TheDriverLeavesOnTheFirstFreeSideAndStaysInWhenThereIsNone) {
    StartOnFoot();
    EXPECT_FALSE(drive->IsActive());
    EXPECT_LT(player->Object().Position().x, -1.2f);
    EXPECT_NEAR(PlaceOf(HumanBone::LeftFoot).y, 0.08f, 0.02f);

    Tap(Key::E);
    // One wall along the left side and one across the front leave the right side open, so he must
    // come out at positive x instead of the usual negative x.
    AddBlock({-1.6f, 1, 0}, {0.2f, 2, 12});
    AddBlock({0, 1, 3}, {12, 2, 0.2f});
    Tap(Key::E);
    EXPECT_GT(player->Object().Position().x, 1.2f);

    Tap(Key::E);
    // The other two walls close the ring. A refused exit must also leave the controls on, or the
    // driver would sit in a car that no longer obeys him.
    AddBlock({1.6f, 1, 0}, {0.2f, 2, 12});
    AddBlock({0, 1, -3}, {12, 2, 0.2f});
    Tap(Key::E);
    EXPECT_TRUE(drive->IsActive());
    EXPECT_TRUE(car->carController->canControl);
}

TEST_F(VehicleAbilityTest, TheSeatedDriverCastsNoShadow) {
    const RenderSettings before = GraphicsSettings();
    GraphicsSettings() = RenderSettings::For(RenderQuality::High);
    const auto casters = [&] {
        return std::ranges::count_if(player->Object().GetComponentsInChildren<SkinnedMeshRenderer>(),
                                     [](const auto& mesh) { return mesh->castShadows; });
    };
    StartOnFoot();
    const auto standing = casters();
    // Without a caster to begin with, the count of zero in the seat would prove nothing.
    EXPECT_GT(standing, 0);
    Tap(Key::E);
    ASSERT_TRUE(drive->IsActive());
    EXPECT_EQ(casters(), 0);
    Tap(Key::E);
    ASSERT_FALSE(drive->IsActive());
    EXPECT_EQ(casters(), standing);
    GraphicsSettings() = before;
}

TEST_F(VehicleAbilityTest, ALeftCarBrakesAndIsEnteredOnlyFromNearby) {
    StartPlay();
    // The driver gets out while the car is rolling. Nobody gives input afterwards, so the drop
    // below 1 has to come from the car itself.
    car->Body()->SetVelocity({0, 0, 22});
    RunFrames(5);
    Tap(Key::E);
    ASSERT_TRUE(RunUntil([&] { return car->carController->Speed() < 1; }, 8));
    // The two tries bracket the reach, measured from the car's position: 4.2 to the side is too
    // far and 3.7 is near enough.
    player->SetPosition(car->Object().Position() + Vector3(-4.2f, 0, 0));
    Tap(Key::E);
    EXPECT_FALSE(drive->IsActive());

    player->SetPosition(car->Object().Position() + Vector3(-3.7f, 0, 0));
    Tap(Key::E);
    Press(Key::Up);
    RunSeconds(3);
    EXPECT_GT(car->carController->Speed(), 20);
    // Speed alone would not show that he is aboard. Staying within 1 of a car that has been
    // driving for three seconds does.
    EXPECT_LT(Distance(player->Object().Position(), car->Object().Position()), 1);
}

TEST_F(VehicleAbilityTest, OnlyForceGetsTheDriverOutOfAFlyingCarAndHeThenWalksOn) {
    StartPlay();
    car->Body()->SetPosition({0, 6, 0});
    RunFrames(3);
    Tap(Key::E);
    EXPECT_TRUE(drive->IsActive());
    // The key asks for an exit and is refused in the air, while this call ends the drive
    // regardless. W is then held through the fall, so the distance covered shows that input
    // reaches the character again.
    drive->StopVehicleDrive();
    Press(Key::W);
    RunSeconds(2);
    EXPECT_FALSE(drive->DrivingRigController()->IsEnabled());
    EXPECT_TRUE(player->IsGrounded());
    EXPECT_GT(player->Object().Position().z, 4);
}

TEST_F(VehicleAbilityTest, WithoutTeleportingHeWalksToTheDoorAndClipsTakeHimInAndOut) {
    StartOnFoot();
    drive->teleportEnterExit = false;
    player->SetPosition({-3.5f, 0, 1});
    Tap(Key::E);
    // With teleporting off, getting in takes two stages: the walk to the door, which ends in the
    // Enter state, and the clip, after which the driving rig is switched on. Getting out is asked
    // for only once the rig is on.
    ASSERT_TRUE(RunUntil([&] { return drive->State() == DriveState::Enter; }, 4));
    ASSERT_TRUE(RunUntil([&] { return drive->DrivingRigController()->IsEnabled(); }, 2));
    Tap(Key::E);
    EXPECT_EQ(drive->State(), DriveState::Exit);
    ASSERT_TRUE(RunUntil([&] { return !drive->IsActive(); }, 2));
    EXPECT_LT(player->Object().Position().x, -1.2f);
}

TEST_F(VehicleAbilityTest, APassengerCyclesThroughThePosesAndTheOtherCareerRefusesHim) {
    StartOnFoot();
    std::string refusal;
    Asset(Events::HangoutNotAllowed)->AddListener(this, [&](const std::string& text) { refusal = text; });
    const Ref<VehicleHangout> hangout = player->GetAbility<VehicleHangout>();
    // The cars stand 20 apart, so at x = 22 he is 2 from the police car and 18 from the other, and
    // the key can only mean the nearer one.
    AddOthersCar({20, 0, 0}, CareerType::Police);
    const Ref<CarProperties> friends = AddOthersCar({40, 0, 0}, OwnCareer());
    player->SetPosition({22, 0, 0});
    Tap(Key::E);
    EXPECT_FALSE(hangout->IsActive());
    EXPECT_EQ(refusal, Localized("Player Hang Out Massage"));

    player->SetPosition({42, 0, 0});
    Tap(Key::E);
    EXPECT_EQ(cameras->ActiveCameraSystem(), CameraSystemType::CharacterHangout);
    float lastHeadX = 0;
    for (const HangoutState state : {HangoutState::Hangout, HangoutState::OnWindow, HangoutState::OutOfWindow}) {
        RunFrames(3);
        EXPECT_EQ(hangout->CurrentHangoutState(), state);
        const float headX = friends->Object().InverseTransformPoint(PlaceOf(HumanBone::Head)).x;
        // Each pose must bring the head more than 0.3 further out than the one before. The
        // exchange returns the old value and stores the new: with 0.4 stored, the next head has to
        // pass 0.7.
        EXPECT_GT(headX, std::exchange(lastHeadX, headX) + 0.3f);
        hangout->ToggleHangoutPoseState();
    }
    EXPECT_EQ(hangout->CurrentHangoutState(), HangoutState::Hangout);

    Asset(Events::PlayCharacterEmote)->Raise("emote-clap");
    RunFrames(3);
    EXPECT_LT(Distance(View().Position(), PlaceOf(HumanBone::Head)), 0.3f);
    Tap(Key::E);
    EXPECT_EQ(cameras->ActiveCameraSystem(), CameraSystemType::Character);
    EXPECT_FALSE(friends->state.seatOccupancyStatus[1]);
}

TEST_F(VehicleAbilityTest, SeatsAreTakenCarByCarAndThePolicesLastIsForThePrisoner) {
    StartPlay();
    const Ref<CarProperties> police = AddOthersCar({10, 0, 0}, CareerType::Police);
    police->state.isPolice = true;
    const auto board = [&](Ref<CarProperties> vehicle, bool isArrested) {
        // Every call makes a new character who stays aboard, so the seats fill up from call to
        // call. A refused one gives -1.
        const Ref<VehicleHangout> hangout = AddCharacter({5, 0, 0}, false)->GetAbility<VehicleHangout>();
        hangout->StartVehicleHangout(SourceOf(vehicle), isArrested);
        return hangout->IsActive() ? hangout->SeatIndex() : -1;
    };
    std::string reason;
    EXPECT_TRUE(CanAcceptOrRequestChallenge(Asset<PlayerActorData>()->Value(), reason));
    EXPECT_EQ(board(police, false), 1);
    EXPECT_EQ(board(police, false), 2);
    // Seat 3 is still free here and is refused to an ordinary passenger; the arrested one gets it
    // on the next line.
    EXPECT_EQ(board(police, false), -1);
    EXPECT_EQ(board(police, true), 3);
    EXPECT_EQ(board(car, false), 1);
    // Passengers in the police car made no difference to the player's challenges. One in his own
    // car rules them out.
    EXPECT_FALSE(CanAcceptOrRequestChallenge(Asset<PlayerActorData>()->Value(), reason));
    EXPECT_EQ(cameras->ActiveCameraSystem(), CameraSystemType::Car);
}

TEST_F(VehicleAbilityTest, AComputerHeldDriverGettingInAndOutLeavesThePlayersCameraAlone) {
    StartPlay();
    const Ref<CarProperties> other = AddCar({10, 0, 0}, CarControl::Other);
    const Ref<VehicleDrive> otherDrive = AddCharacter({6, 0, 0}, false)->GetAbility<VehicleDrive>();
    size_t heard = 0;
    // Counts the event whichever way the status changes, so both the getting in and the getting
    // out of the other driver would show.
    Asset(Events::DriveStatusChanged)->AddListener(this, [&heard](bool) { ++heard; });
    otherDrive->SetDriveSource(SourceOf(other), true);
    RunSeconds(0.5);
    ASSERT_TRUE(otherDrive->IsActive());
    otherDrive->StopVehicleDrive();
    RunSeconds(1);
    EXPECT_FALSE(otherDrive->IsActive());
    EXPECT_EQ(heard, 0u);
    EXPECT_EQ(cameras->ActiveCameraSystem(), CameraSystemType::Car);

    Tap(Key::E);
    EXPECT_EQ(heard, 1u) << "the player's own getting out is heard";
    EXPECT_EQ(cameras->ActiveCameraSystem(), CameraSystemType::Character);
}

TEST_F(VehicleAbilityTest, ARandomisedPassengerEndsUpSittingAgain) {
    StartPlay();
    const auto passenger = AddCharacter({5, 0, 0}, false);
    const Ref<VehicleHangout> hangout = passenger->GetAbility<VehicleHangout>();
    hangout->StartVehicleHangout(SourceOf(car), false);
    const auto poses = passenger->Object().AddComponent<RandomizeCharacterHangoutPosesHelper>();
    // The helper has to know its character before it starts changing poses.
    poses->Initialized(*passenger);
    poses->StartRandomizing();
    RunFrames(5);
    EXPECT_NE(hangout->CurrentHangoutState(), HangoutState::Hangout);
    poses->StopRandomizing();
    RunFrames(6);
    EXPECT_EQ(hangout->CurrentHangoutState(), HangoutState::Hangout);
}

}  // namespace
}  // namespace NORV::Velkor
