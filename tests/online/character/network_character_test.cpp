/*
 * Checks the binary form of another player's character and what a receiving client does with it.
 * The plain tests pin number encodings, detail levels, hip placement and rider visibility. The
 * fixture tests build a network character and a car lookup, write a block by hand in the order the
 * reader expects, and feed it through the view. The observers then change seat, parent, animator
 * and emote, which the tests read back. A test that needs a car must call AddCar first, as until
 * then the lookup finds nothing.
 */
#include <gtest/gtest.h>

#include "camera_character/character/character_emote_controller.h"
#include "car/car_properties.h"
#include "car/garage/data/car_configuration.h"
#include "content/camera_character/car_mounts.h"
#include "content/camera_character/character_content.h"
#include "content/online/network_character_template.h"
#include "online/character/game_server_character_animator_sync.h"
#include "online/character/game_server_character_sync.h"
#include "online/character/npc_character_controller.h"
#include "platform/animation/animator.h"
#include "platform/scene/catalogue.h"
#include "support/frames.h"

namespace NORV::Velkor {
namespace {

using namespace RealtimeMultiplayer;
using namespace Testing;

TEST(NetworkCharacterStreamTest, NumbersTakeTheFormsThatEveryClientReads) {
    struct Float {
        float sent;
        uint8_t code;
        float read;
    };
    // The range is -2 to 2 in 255 steps, clamped at both ends, and the code is cut down rather
    // than rounded. So 0.5 gives 2.5 / 4 * 255 = 159.375, sent as 159, and 0 gives 127.5, sent as
    // 127, which reads back as about -0.008 and not as zero.
    for (const Float row : {Float{0.5f, 159, 0.494f}, Float{-3, 0, -2}, Float{3, 255, 2}, Float{0, 127, -0.008f}}) {
        SCOPED_TRACE(row.sent);
        EXPECT_EQ(GameServerCharacterAnimatorSync::EncodeFloat(row.sent), row.code);
        EXPECT_NEAR(GameServerCharacterAnimatorSync::DecodeFloat(row.code), row.read, 0.001f);
    }

    DataStreamWriter writer(64);
    DataStreamUtility::WriteEulerVector(writer, {90, 0, 0}, NetworkPrecision::Medium);
    WriteArrestPosition(writer, {100.4f, 20.6f, -300.5f});
    DataStreamReader reader(writer.Bytes());
    EXPECT_EQ(reader.Read<uint16_t>(), 164);
    // The Medium vector takes six bytes, two for each axis. The first two were read above, so
    // these four are y and z, and the arrest position starts at offset 6, where the second reader
    // below begins too.
    reader.ReadBytes(4);
    // Arrest coordinates go out as whole units shifted by 32768, so that negative ones fit an
    // unsigned number: 100.4 becomes 32768 + 100, 20.6 rounds up to 32768 + 21, and -300.5 becomes
    // 32768 - 300.
    EXPECT_EQ(reader.Read<uint16_t>(), 32868);
    EXPECT_EQ(reader.Read<uint16_t>(), 32789);
    EXPECT_EQ(reader.Read<uint16_t>(), 32468);
    DataStreamReader back(std::string_view(writer.Bytes()).substr(6));
    const Vector3 position = ReadArrestPosition(back);
    EXPECT_NEAR(position.x, 100, 0.01f);
    EXPECT_NEAR(position.y, 21, 0.01f);
    EXPECT_NEAR(position.z, -300, 0.01f);
}

TEST(NetworkCharacterStreamTest, FartherAndLaterInItsRingIsCoarser) {
    struct Row {
        int cell, rank;
        LodLevel level;
    };
    // Either number alone can coarsen the level. In cell 0 the change comes between ranks 3 and 4,
    // and in cell 1 between ranks 5 and 6, while cell 3 is already at Level3 for its first rank.
    for (const Row row : {Row{0, 0, LodLevel::Level1}, Row{0, 3, LodLevel::Level1}, Row{0, 4, LodLevel::Level2},
                          Row{1, 5, LodLevel::Level2}, Row{1, 6, LodLevel::Level3}, Row{3, 0, LodLevel::Level3}}) {
        EXPECT_EQ(NetworkCharacterLodController::ChooseLevel(row.cell, row.rank), row.level)
            << "cell " << row.cell << ", rank " << row.rank;
    }
}

TEST(RemotePuppetTest, HipsLandOnTheSeatAndDistantCabinsHideTheirRiders) {
    const RootToHipData hips{{0, 1, 0}, Quaternion()};
    EXPECT_NEAR(Distance(RootPoseForHips(hips, {{5, 2, 5}, Quaternion()}).position, {5, 1, 5}), 0, 1e-4f);
    // The hip offset turns with the seat before it is subtracted. A pitch of 90 degrees turns the
    // offset (0, 1, 0) into (0, 0, 1), so the root lies one unit behind the hips at z = 4, not one
    // below them.
    EXPECT_NEAR(Distance(RootPoseForHips(hips, {{5, 2, 5}, Euler(90, 0, 0)}).position, {5, 2, 4}), 0, 1e-4f);

    using enum NetworkCharacterState;
    // The last argument decides only for somebody inside the cabin. A passenger on the window or a
    // character on foot is shown even when it is false.
    EXPECT_FALSE(NpcCharacterController::IsVisible(Driving, HangoutState::Hangout, false));
    EXPECT_TRUE(NpcCharacterController::IsVisible(Driving, HangoutState::Hangout, true));
    EXPECT_FALSE(NpcCharacterController::IsVisible(Hangout, HangoutState::Hangout, false));
    EXPECT_TRUE(NpcCharacterController::IsVisible(Hangout, HangoutState::OnWindow, false));
    EXPECT_TRUE(NpcCharacterController::IsVisible(Roaming, HangoutState::Exit, false));
}

/// Another player's character view, with its puppet, reading blocks that the test writes as its owner would.
class RemoteCharacterTest : public testing::Test {
protected:
    RemoteCharacterTest() {
        RegisterCharacterContent();
        RegisterNetworkCharacterTemplate();
        view = Instantiate("GameServerNetworkCharacter")->GetComponent<CharacterNetworkView>();
        hub = view->GetGameServerNetworkCharacter();
        hub->GeneratePlayerCharacterRpc(DefaultCharacterId, "Drifter", {view->ActorId()});
        // The character is made over several frames, so the observers below are fetched only once
        // it is there.
        EXPECT_TRUE(RunUntil([this] { return hub->IsCharacterInitialized(); }, 5));
        sync = hub->GetCharacterObserver<GameServerCharacterSync>();
        animator = hub->GetCharacterObserver<GameServerCharacterAnimatorSync>();
        // The lambda reads the car member at each call, so a car added later is found without
        // setting this again. Until then even the right ids give null.
        sync->findCar = [this](uint8_t owner, uint16_t viewId) {
            return owner == CarOwner && viewId == CarView ? car : nullptr;
        };
        model.characterCarRigData = MakeSeatRigs({.rearHip = Vector3(-0.38f, 0.5f, -1)});
    }

    void AddCar() {
        const Ref<SceneObject> root = SceneObject::Create("Car", false);
        car = root->AddComponent<CarProperties>();
        car->carConfiguration = &model;
        // The same hip point as in the rigs that the constructor gives the model, so the car's
        // data and its mounts agree on the rear seat. The object is activated only after both are
        // set.
        AddCharacterMounts(*root, {.rearHip = Vector3(-0.38f, 0.5f, -1)});
        root->SetActive(true);
    }

    /// One block at High: the state's bytes, the emote, and then the animator's.
    void Receive(NetworkCharacterState state, const std::function<void(DataStreamWriter&)>& payload,
                 std::string_view emote = "") {
        DataStreamWriter writer(512);
        writer.Write(static_cast<uint8_t>(state));
        DataStreamUtility::WriteBool(writer, false);
        if (payload) payload(writer);
        DataStreamUtility::WriteBool(writer, !emote.empty());
        if (!emote.empty()) writer.WriteSized(emote);
        // Values carry no names, so writer and reader must walk the same parameter list in the
        // same order, one byte for each. Triggers are left out, and a byte written for one would
        // shift what follows.
        for (const AnimatorParameter& parameter : animator->parameters) {
            if (parameter.type != AnimatorParameter::Type::Trigger) writer.Write(AnimatorByte(parameter.name));
        }
        DataStreamReader reader(writer.Bytes());
        // The position is passed beside the block and is not part of its bytes. This is why the
        // roaming test expects the character at (10, 0, 20) though its payload holds only a
        // rotation.
        view->OnDeSerializeView({10, 0, 20}, reader, NetworkPrecision::High);
        restAfterRead = reader.Rest().size();
        readFailed = reader.HasFailedReads();
    }

    void ReceiveHangout(uint8_t seat, std::string_view emote = "") {
        Receive(
            NetworkCharacterState::Hangout,
            [seat](DataStreamWriter& writer) {
                // The width on the wire follows from the type of the value: one byte for the
                // owner, two for the view and one for the seat. Changing a constant's type changes
                // the block's layout.
                writer.Write(CarOwner);
                writer.Write(CarView);
                writer.Write(seat);
            },
            emote);
    }

    void ReceiveRoaming() {
        Receive(NetworkCharacterState::Roaming, [](DataStreamWriter& writer) {
            DataStreamUtility::WriteEulerVector(writer, {0, 90, 0}, NetworkPrecision::High);
        });
    }

    // Height alone gets a value other than zero. Reading 2 back therefore shows that the reader
    // reached the animator's bytes at the right offset, and 0 that it never applied them.
    uint8_t AnimatorByte(const std::string& name) const { return name == "Height" ? 2 : 0; }
    int Height() const { return animator->GetAnimator()->GetInteger("Height"); }
    // A seat with no entry counts as free. The lookup does not add one, so asking leaves the car's
    // state as it was. The car must exist.
    bool IsSeatTaken(int seat) const {
        const auto found = car->state.seatOccupancyStatus.find(seat);
        return found != car->state.seatOccupancyStatus.end() && found->second;
    }
    std::string Emote() const { return hub->GeneratedCharacter()->GetComponent<CharacterEmoteController>()->EmoteId(); }

    static constexpr uint8_t CarOwner = 7;
    static constexpr uint16_t CarView = 3;

    CarConfiguration model;
    Ref<CarProperties> car;
    Ref<CharacterNetworkView> view;
    Ref<GameServerNetworkCharacter> hub;
    Ref<GameServerCharacterSync> sync;
    Ref<GameServerCharacterAnimatorSync> animator;
    size_t restAfterRead = 0;
    bool readFailed = false;
};

TEST_F(RemoteCharacterTest, ARideInACarNotYetHereWaitsAndTheRestOfTheBlockStillArrives) {
    // The car is missing, so the ride is not taken up, yet its four payload bytes must still be
    // consumed. Otherwise the emote and animator values after them would be read from the wrong
    // place.
    ReceiveHangout(1, "emote-ardah");
    EXPECT_EQ(sync->CurrentCharacterState(), NetworkCharacterState::None);
    EXPECT_EQ(Emote(), "emote-ardah");
    EXPECT_EQ(Height(), 2);
    EXPECT_EQ(restAfterRead, 0u);
    EXPECT_FALSE(readFailed);

    AddCar();
    // Nothing is replayed when the car appears: the ride starts with the next block that names it.
    // This block carries no emote, which also ends the one set before.
    ReceiveHangout(1);
    EXPECT_EQ(sync->CurrentCharacterState(), NetworkCharacterState::Hangout);
    EXPECT_EQ(sync->CurrentSeatIndex(), 1);
    EXPECT_TRUE(IsSeatTaken(1));
    EXPECT_EQ(hub->GeneratedCharacter()->Parent().Get(), &car->Object());
    EXPECT_EQ(Emote(), "");

    ReceiveRoaming();
    EXPECT_EQ(sync->CurrentCharacterState(), NetworkCharacterState::Roaming);
    EXPECT_FALSE(IsSeatTaken(1));
    EXPECT_FALSE(hub->GeneratedCharacter()->Parent());
    EXPECT_NEAR(Distance(hub->GeneratedCharacter()->Position(), {10, 0, 20}), 0, 0.01f);
}

TEST_F(RemoteCharacterTest, ASeatThatTheCarLacksIsRefusedAndAnyLeavingFreesTheSeat) {
    AddCar();
    // Seats count from zero, so the number of seats is the first index that does not exist.
    const int seats = static_cast<int>(model.characterCarRigData.seatRigsData.size());
    ReceiveHangout(static_cast<uint8_t>(seats));
    EXPECT_EQ(sync->CurrentCharacterState(), NetworkCharacterState::None);
    EXPECT_EQ(Height(), 2);

    ReceiveHangout(1);
    ASSERT_TRUE(IsSeatTaken(1));
    // A prisoner taken out of the police car is arrested, not on foot.
    Receive(NetworkCharacterState::Arrested, [](DataStreamWriter& writer) {
        WriteArrestPosition(writer, {1, 0, 1});
        DataStreamUtility::WriteEulerVector(writer, {}, NetworkPrecision::High);
        // The type is spelled out because a bare 4 would be written as an int, and the reader
        // takes one byte.
        writer.Write<uint8_t>(4);
    });
    EXPECT_EQ(sync->CurrentCharacterState(), NetworkCharacterState::Arrested);
    EXPECT_EQ(sync->ArrestedByOwnerId(), 4);
    EXPECT_FALSE(IsSeatTaken(1));

    ReceiveHangout(2);
    ASSERT_TRUE(IsSeatTaken(2));
    // Destroying the view while its character is seated must free the seat too, as no further
    // block will come to do it. The frame run after it lets the destruction take effect.
    view->Object().Destroy();
    RunFrames(1);
    EXPECT_FALSE(IsSeatTaken(2));
}

TEST_F(RemoteCharacterTest, AStateNoClientKnowsLeavesTheAnimatorAlone) {
    // The length of an unknown state's payload can't be known, so neither can the start of the
    // animator's bytes. The read is marked as failed, and Height stays 0 although a 2 was sent.
    Receive(static_cast<NetworkCharacterState>(9), nullptr);
    EXPECT_TRUE(readFailed);
    EXPECT_EQ(Height(), 0);
    EXPECT_EQ(sync->CurrentCharacterState(), NetworkCharacterState::None);
}

TEST_F(RemoteCharacterTest, OnlyTheOwnerChoosesTheCharacterAndItIsMadeOnce) {
    const Ref<SceneObject> first = hub->GeneratedCharacter();
    // The sender is the owner, but a character already exists, so the call changes neither the
    // object nor the career.
    hub->GeneratePlayerCharacterRpc(DefaultCharacterId, "Police", {view->ActorId()});
    RunFrames(3);
    EXPECT_EQ(hub->GeneratedCharacter(), first);
    EXPECT_EQ(hub->GetCareerType(), CareerType::Drifter);

    const Ref<GameServerNetworkCharacter> other =
        Instantiate("GameServerNetworkCharacter")->GetComponent<GameServerNetworkCharacter>();
    // A sender whose actor id differs from the owner's is ignored. The refusal leaves the hub free
    // to accept the owner's call afterwards.
    other->GeneratePlayerCharacterRpc(DefaultCharacterId, "Police", {static_cast<uint8_t>(view->ActorId() + 1)});
    RunFrames(3);
    EXPECT_FALSE(other->IsCharacterInitialized());
    // A career name that matches none does not stop the character from being made. It only leaves
    // the career as None.
    other->GeneratePlayerCharacterRpc(DefaultCharacterId, "Sheriff", {view->ActorId()});
    EXPECT_TRUE(RunUntil([other] { return other->IsCharacterInitialized(); }, 5));
    EXPECT_EQ(other->GetCareerType(), CareerType::None);
}

TEST_F(RemoteCharacterTest, ACharacterOutOfRangeHidesAndOneThatLeftWhileLoadingComesHidden) {
    const Ref<SceneObject> character = hub->GeneratedCharacter();
    view->SetIsViewEnabledOnNetwork(false);
    EXPECT_FALSE(character->IsActiveSelf());
    EXPECT_FALSE(view->Object().IsActiveSelf());
    view->SetIsViewEnabledOnNetwork(true);
    EXPECT_TRUE(character->IsActiveSelf());
    EXPECT_TRUE(view->Object().IsActiveSelf());

    const Ref<CharacterNetworkView> late =
        Instantiate("GameServerNetworkCharacter")->GetComponent<CharacterNetworkView>();
    const Ref<GameServerNetworkCharacter> lateHub = late->GetGameServerNetworkCharacter();
    lateHub->GeneratePlayerCharacterRpc(DefaultCharacterId, "Drifter", {late->ActorId()});
    // The view is switched off after the request but before the character exists, so there is
    // nothing to hide yet. The setting has to be applied when loading ends.
    late->SetIsViewEnabledOnNetwork(false);
    EXPECT_TRUE(RunUntil([lateHub] { return lateHub->IsCharacterInitialized(); }, 5));
    EXPECT_FALSE(lateHub->GeneratedCharacter()->IsActiveSelf());
}

}  // namespace
TEST_F(RemoteCharacterTest, ASeatedDriverIsFoundAtItsSeatWhereverTheCarGoes) {
    AddCar();
    car->Object().SetPosition({50, 0, 50});
    Receive(NetworkCharacterState::Driving, [](DataStreamWriter& writer) {
        writer.Write(CarOwner);
        writer.Write(CarView);
    });
    ASSERT_EQ(sync->CurrentCharacterState(), NetworkCharacterState::Driving);
    const Ref<IRemoteCharacter> driver = hub->GeneratedCharacter()->GetComponent<IRemoteCharacter>();
    ASSERT_TRUE(driver);
    EXPECT_LT(Distance(driver->NetworkPose().position, {50, 0, 50}), 2);
    // The car moves with no new block and no frame run, so the pose must be worked out from the
    // car when asked. The block's own position, (10, 0, 20), is over 40 units from both places and
    // would fail either check.
    car->Object().SetPosition({-30, 0, 10});
    EXPECT_LT(Distance(driver->NetworkPose().position, {-30, 0, 10}), 2);
}

}  // namespace NORV::Velkor
