/*
 * These tests check what a copy of another player's character does with the updates it is sent,
 * and how animator floats are packed into one byte. The fixture builds a player object, two cars
 * and a character without any network. Receive writes an update into a RoomStream, reads it back
 * and passes it to OnRelaySerializeView, and the tests then look at the state, the character's
 * parent and the car's seats. One object takes several updates in a row, so what an update does
 * depends on the state left by the one before it.
 */
#include "online/room_service/network_character_sync.h"

#include <gtest/gtest.h>

#include "camera_character/character/character_rigs.h"
#include "car/car_properties.h"
#include "car/garage/data/car_configuration.h"
#include "support/frames.h"

namespace NORV::Velkor {
namespace {

using State = NetworkCharacterState;

// The value is multiplied by 100, cut to a whole number and kept modulo 256, so what lies outside
// 0 to 2.55 comes back as another number. For example 2.6 gives 260, and 260 - 256 = 4, received
// as 0.04; -0.5 gives -50, which wraps to 206 and is received as 2.06. 0.019 gives 1.9, cut to 1,
// and NAN is sent as 0.
TEST(NetworkCharacterAnimatorSyncTest, FloatsTravelAsTheLowByteOfTheirHundredths) {
    struct Row {
        float value;
        uint8_t code;
        float received;
    };
    for (const Row row : {Row{0.5f, 50, 0.5f}, Row{2.6f, 4, 0.04f}, Row{-0.5f, 206, 2.06f}, Row{0.019f, 1, 0.01f},
                          Row{0, 0, 0}, Row{NAN, 0, 0}}) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(int(NetworkCharacterAnimatorSync::EncodeFloat(row.value)), int(row.code));
        EXPECT_FLOAT_EQ(NetworkCharacterAnimatorSync::DecodeFloat(row.code), row.received);
    }
}

/// Another player's character sync, fed by hand, with a car of two seats that a view id 7 names.
class NetworkCharacterReceiptTest : public testing::Test {
protected:
    // The seat rigs are sized before the cars are made, as both cars point at this one
    // configuration. Replacing findCar lets a test name a car by number without any network view:
    // 7 finds otherCar and other ids give an empty Ref, as for a car this client doesn't know.
    NetworkCharacterReceiptTest() {
        configuration.characterCarRigData.seatRigsData.resize(2);
        ownCar = MakeCar("OwnCar");
        otherCar = MakeCar("OtherCar");
        const Ref<SceneObject> player = SceneObject::Create("GamePlayNetworkPlayer");
        sync = player->AddComponent<NetworkCharacterSync>();
        sync->findCar = [this](int viewId) { return viewId == 7 ? otherCar : Ref<CarProperties>(); };
        sync->AssignCar(ownCar->Object());
        sync->canReadFromStream = true;
        character = SceneObject::Create("Character");
        sync->SetTargetCharacter(character);
    }
    // The body runs before the members are destroyed, so configuration still exists while the cars
    // that point at it go. The character comes first in the list because a test may leave it
    // parented to a car.
    ~NetworkCharacterReceiptTest() override {
        for (const auto& object : {character, sync->ObjectRef(), ownCar->ObjectRef(), otherCar->ObjectRef()}) {
            if (object) object->DestroyNow();
        }
    }

    Ref<CarProperties> MakeCar(std::string name) {
        const Ref<SceneObject> object = SceneObject::Create(std::move(name), false);
        const Ref<CarProperties> car = object->AddComponent<CarProperties>();
        // The configuration and the rig transforms are set while the object is still inactive, so
        // they are in place when SetActive(true) wakes the car.
        car->carConfiguration = &configuration;
        car->characterCarRigTransforms = object->AddComponent<CharacterCarRigTransforms>();
        object->SetActive(true);
        return car;
    }

    /// One update: the state, its payload, and no emote.
    template <class... Values>
    void Receive(State state, Values... payload) {
        // The values are written in the order and with the exact types given, so a caller must
        // pass the width the reader expects: hence int32_t for ids and uint8_t for seats in the
        // tests below.
        RoomStream writer;
        writer.SendNext(static_cast<uint8_t>(state));
        (writer.SendNext(payload), ...);
        writer.SendNext(false);
        RoomStream reader(writer.Bytes());
        sync->OnRelaySerializeView(reader, {});
    }

    CarConfiguration configuration;
    Ref<CarProperties> ownCar, otherCar;
    Ref<NetworkCharacterSync> sync;
    Ref<SceneObject> character;
};

TEST_F(NetworkCharacterReceiptTest, ADriverSitsInItsOwnCarOnceAndWalksOffAtTheNetworkPose) {
    Receive(State::Driving);
    EXPECT_EQ(sync->CurrentCharacterState(), State::Driving);
    EXPECT_EQ(character->Parent(), ownCar->ObjectRef());
    // A second Driving changes nothing.
    character->SetLocalPosition({0, 1, 0});
    Receive(State::Driving);
    EXPECT_EQ(character->LocalPosition(), Vector3(0, 1, 0));

    Receive(State::Roaming, Vector3(5, 0, 9), Vector3(0, 90, 0));
    EXPECT_EQ(sync->CurrentCharacterState(), State::Roaming);
    EXPECT_FALSE(character->Parent());
    EXPECT_EQ(character->Position(), Vector3(5, 0, 9));
    EXPECT_EQ(sync->AttachedCarProperties(), nullptr);
}

TEST_F(NetworkCharacterReceiptTest, ASeatIsTakenOnlyInAKnownCarThatHasItAndFreedOnEveryWayOut) {
    struct Row {
        int viewId;
        uint8_t seat;
        bool seated;
    };
    // An unknown view, a car that has no seat 2, and seat 1 of the car.
    for (const Row row : {Row{3, 1, false}, Row{7, 2, false}, Row{7, 1, true}}) {
        SCOPED_TRACE(testing::Message() << "view " << row.viewId << ", seat " << int(row.seat));
        // Walking first takes the character out of the seat a previous row may have given it, so
        // each row starts on foot.
        Receive(State::Roaming, Vector3(0), Vector3(0));
        Receive(State::Hangout, int32_t(row.viewId), row.seat);
        EXPECT_EQ(sync->CurrentCharacterState(), State::Hangout);
        EXPECT_EQ(character->Parent() == otherCar->ObjectRef(), row.seated);
        // The state becomes Hangout even when no seat can be given; slot -1 and the missing parent
        // then tell that the character isn't seated.
        EXPECT_EQ(sync->CurrentSeatSlot(), row.seated ? row.seat : -1);
        EXPECT_EQ(otherCar->state.seatOccupancyStatus[row.seat], row.seated);
    }
    // Taken out of the car as a prisoner rather than walking off: the seat is free all the same.
    Receive(State::Arrested, Vector3(1, 0, 1), Vector3(0), int32_t(9));
    EXPECT_EQ(sync->CurrentCharacterState(), State::Arrested);
    EXPECT_FALSE(otherCar->state.seatOccupancyStatus[1]);
    EXPECT_EQ(sync->ArrestedByOwnerId(), 9);
}

TEST_F(NetworkCharacterReceiptTest, AnArrestOfAnUnknownDrifterHoldsNobodyAndAShortUpdateMovesNothing) {
    Receive(State::Arrest, Vector3(2, 0, 2), Vector3(0), int32_t(42));
    EXPECT_EQ(sync->CurrentCharacterState(), State::Arrest);
    EXPECT_EQ(sync->ArrestedOwnerId(), 42);
    EXPECT_TRUE(character->Children().empty());

    // This update stops after the position: the rotation and the emote flag are missing. The
    // position itself can be read in full, yet it must not be taken over, so an update has to be
    // read to its end before it changes anything.
    RoomStream writer;
    writer.SendNext(static_cast<uint8_t>(State::Roaming));
    writer.SendNext(Vector3(50, 0, 50));
    RoomStream cut(writer.Bytes());
    EXPECT_THROW(sync->OnRelaySerializeView(cut, {}), BufferError);
    EXPECT_EQ(sync->CurrentCharacterState(), State::Arrest);
    EXPECT_NE(sync->NetworkCharacterPos(), Vector3(50, 0, 50));
}

}  // namespace
}  // namespace NORV::Velkor
