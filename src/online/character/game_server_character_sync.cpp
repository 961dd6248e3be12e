/*
 * Packs what the owner's character is doing into a short block and replays it on the puppets that
 * stand for it elsewhere. On the owner, OnBeforeSerializeView fixes the state and SerializeView
 * writes the payload that goes with it; on the other copies DeSerializeView takes the bytes in the
 * same order and passes them to the Receive method of that state. Reparenting, rigs and seats are
 * handled on entry into a state, while repeated blocks mostly refresh streamed values. Between
 * blocks OnFrame moves the puppet unless LockPosition has stopped it. No state is entered until a
 * character has been bound.
 */
#include "online/character/game_server_character_sync.h"

#include "camera_character/abilities/arrest_abilities.h"
#include "camera_character/abilities/emote.h"
#include "camera_character/abilities/vehicle_drive.h"
#include "camera_character/abilities/vehicle_hangout.h"
#include "camera_character/character/character_emote_controller.h"
#include "camera_character/character/character_rigs.h"
#include "car/car_properties.h"
#include "car/garage/data/car_configuration.h"
#include "gameplay/career/data/career_data.h"
#include "online/character/game_server_character_animator_sync.h"
#include "online/character/network_car_lookup.h"
#include "online/character/npc_character_controller.h"
#include "platform/character/character_locomotion.h"
#include "realtime/client/network_client_controller.h"

namespace NORV::Velkor {

using namespace RealtimeMultiplayer;

namespace {

// SerializeView and DeSerializeView both ask this, so that they agree on whether a block ends with
// an emote. If they differed, the emote's bytes would be left over or missing.
bool CarriesEmote(NetworkPrecision level) {
    return level == NetworkPrecision::High || level == NetworkPrecision::Medium;
}

/// The hub of the first character view among the actor's views.
Ref<GameServerNetworkCharacter> CharacterOfActor(int actorId) {
    const auto client = NetworkClientController::Instance();
    // The range is checked before the cast, because an id of 256 would wrap to 0 and find the
    // views of another actor.
    if (!client || actorId < 0 || actorId > UINT8_MAX) return {};
    for (const Ref<NorvNetworkView>& view : client->GetViewsByActorId(static_cast<uint8_t>(actorId))) {
        if (const auto character = dynamic_cast<CharacterNetworkView*>(view.Get())) {
            return character->GetGameServerNetworkCharacter();
        }
    }
    return {};
}

}  // namespace

// The range spans 65535 units and 16 bits give 65535 steps, so one step is one unit: an axis at
// 12.3 comes back as about 12. The three axes take six bytes.
void WriteArrestPosition(DataStreamWriter& writer, Vector3 position) {
    for (const float axis : {position.x, position.y, position.z}) {
        writer.Write(DataStreamUtility::QuantizeU16(axis, INT16_MIN, INT16_MAX));
    }
}

// The axes are read in the order in which WriteArrestPosition wrote them. A short read is not
// reported here, so the caller asks HasFailedReads before it uses the result.
Vector3 ReadArrestPosition(DataStreamReader& reader) {
    Vector3 position;
    for (float* axis : {&position.x, &position.y, &position.z}) {
        *axis = DataStreamUtility::DequantizeU16(reader.Read<uint16_t>(), INT16_MIN, INT16_MAX);
    }
    return position;
}

// The animator sync is looked for on the same object and may be absent. ReceiveHangout then still
// seats the puppet but does not update its pose.
void GameServerCharacterSync::OnCreate() {
    m_NetworkCharacterAnimatorSync = Object().GetComponent<GameServerCharacterAnimatorSync>();
}

void GameServerCharacterSync::Initialize(Ref<GameServerNetworkCharacter> hub) {
    CharacterNetworkObserver::Initialize(hub);
    // The hub must have its character by now; Spawn stores it before it initializes the observers.
    SetTargetCharacter(hub->GeneratedCharacter());
}

void GameServerCharacterSync::SetTargetCharacter(Ref<SceneObject> character) {
    // Without a hub the character is bound as another player's, not as the owner's.
    BindCharacter(character, gameServerNetworkCharacter && gameServerNetworkCharacter->IsMine());
}

// Writing, on the owner's copy

void GameServerCharacterSync::OnBeforeSerializeView() {
    CharacterNetworkObserver::OnBeforeSerializeView();
    // The state is taken once and kept, so that blocks written at several levels after this call
    // agree on it, even though SerializeView runs once for each level.
    m_OwnerState = ReadOwnerState();
}

void GameServerCharacterSync::WriteCar(DataStreamWriter& writer, const CarProperties* car) const {
    // A missing car still writes a default address of three bytes. The payload keeps its length
    // and the reader stays in step.
    const NetworkViewAddress address = car ? ViewOfCar(*car) : NetworkViewAddress{};
    writer.Write(address.ownerId);
    writer.Write(address.viewId);
}

int GameServerCharacterSync::ActorOfRemote(Ref<SceneObject> character) const {
    const Ref<IRemoteCharacter> remote = character ? character->GetComponent<IRemoteCharacter>() : nullptr;
    // 0 stands for nobody: either there is no character or it is not a remote one.
    return remote ? remote->GetStatus().actorId : 0;
}

void GameServerCharacterSync::SerializeView(DataStreamWriter& writer, NetworkPrecision level) {
    // The state goes first because the reader chooses the payload's layout from it. A Driving
    // block is 1 + 1 + 3 = 5 bytes before the emote, a Hangout block 6.
    writer.Write(static_cast<uint8_t>(m_OwnerState));
    DataStreamUtility::WriteBool(writer, m_CareerData->IsInvestigationOngoing());
    const SceneObject* character = m_TargetCharacter.Get();
    switch (m_OwnerState) {
        case NetworkCharacterState::Driving: {
            const Ref<IVehicleSource> source = m_VehicleDrive->VehicleSource();
            WriteCar(writer, source ? source->GetCarProperties().Get() : nullptr);
            break;
        }
        case NetworkCharacterState::Hangout: {
            const Ref<IVehicleSource> source = m_VehicleHangout->VehicleSource();
            WriteCar(writer, source ? source->GetCarProperties().Get() : nullptr);
            // The index is clamped to fit one byte, so 300 goes out as 255. The receiver compares
            // it with the seat count of the car before it uses it.
            writer.Write(static_cast<uint8_t>(std::clamp(m_VehicleHangout->SeatIndex(), 0, UINT8_MAX)));
            break;
        }
        case NetworkCharacterState::Roaming:
            DataStreamUtility::WriteEulerVector(writer, character->EulerAngles(), level);
            break;
        case NetworkCharacterState::Arrest:
            // The actor is looked up anew for each block, and the id is also kept in the member,
            // as the receiving side does with the id it reads.
            m_ArrestedOwnerId = ActorOfRemote(m_PoliceArrest->TargetCharacter());
            WriteArrestPosition(writer, character->Position());
            DataStreamUtility::WriteEulerVector(writer, character->EulerAngles(), level);
            writer.Write(static_cast<uint8_t>(m_ArrestedOwnerId));
            break;
        case NetworkCharacterState::Arrested:
            m_ArrestedByOwnerId = ActorOfRemote(m_DrifterArrested->TargetCharacter());
            WriteArrestPosition(writer, character->Position());
            DataStreamUtility::WriteEulerVector(writer, character->EulerAngles(), level);
            writer.Write(static_cast<uint8_t>(m_ArrestedByOwnerId));
            break;
        case NetworkCharacterState::None:
            break;
    }
    if (!CarriesEmote(level)) return;
    // An empty or overlong id is sent as not emoting, so the flag is never followed by an id that
    // the reader would refuse. An id of 4 bytes costs 1 + 2 + 4 = 7 bytes; an idle character costs
    // 1.
    const bool isEmoting = m_EmoteAbility && m_EmoteAbility->IsActive() && !m_EmoteAbility->EmoteId().empty() &&
                           m_EmoteAbility->EmoteId().size() <= MaxEmoteIdBytes;
    DataStreamUtility::WriteBool(writer, isEmoting);
    if (isEmoting) writer.WriteSized(m_EmoteAbility->EmoteId());
}

// Reading, on every other copy

void GameServerCharacterSync::DeSerializeView(DataStreamReader& reader, NetworkPrecision level) {
    // The cast accepts any byte, also one that is no known state; the default branch below deals
    // with those.
    const auto state = static_cast<NetworkCharacterState>(reader.Read<uint8_t>());
    m_IsInvestigationOnGoing = DataStreamUtility::ReadBool(reader);
    // Each state's bytes are read whole before they are acted on, so that a step that ends early still leaves the
    // reader at the emote.
    switch (state) {
        case NetworkCharacterState::None:
            break;
        case NetworkCharacterState::Driving: {
            const auto owner = reader.Read<uint8_t>();
            const auto viewId = reader.Read<uint16_t>();
            // A block that was cut short is dropped here, since its owner and view id may not have
            // been read at all.
            if (!reader.HasFailedReads()) ReceiveDriving(owner, viewId);
            break;
        }
        case NetworkCharacterState::Hangout: {
            const auto owner = reader.Read<uint8_t>();
            const auto viewId = reader.Read<uint16_t>();
            const auto seat = reader.Read<uint8_t>();
            if (!reader.HasFailedReads()) ReceiveHangout(owner, viewId, seat);
            break;
        }
        case NetworkCharacterState::Roaming: {
            const Vector3 angles = DataStreamUtility::ReadEulerVector(reader, level);
            if (!reader.HasFailedReads()) ReceiveRoaming(angles);
            break;
        }
        case NetworkCharacterState::Arrest:
        case NetworkCharacterState::Arrested: {
            const Vector3 position = ReadArrestPosition(reader);
            const Vector3 angles = DataStreamUtility::ReadEulerVector(reader, level);
            const auto other = reader.Read<uint8_t>();
            // This leaves the switch, not the method. The emote code below still runs, but applies
            // nothing once a read has failed.
            if (reader.HasFailedReads()) break;
            // The pose is stored for each block, before the handler runs, because ReceiveArrest
            // and ReceiveArrested return early once their state is entered.
            m_NetworkCharacterPos = position;
            m_NetworkCharacterEulerAngle = angles;
            state == NetworkCharacterState::Arrest ? ReceiveArrest(other) : ReceiveArrested(other);
            break;
        }
        default:
            // Nothing after an unknown state can be read in step.
            Log::Warning("[GameServerCharacterSync] Unknown character state {0} from {1}", static_cast<int>(state),
                         OwnerName());
            reader.Fail();
            return;
    }
    if (!CarriesEmote(level)) return;
    const bool isEmoting = DataStreamUtility::ReadBool(reader);
    std::string emoteId = isEmoting ? std::string(reader.ReadSized(MaxEmoteIdBytes)) : std::string();
    // This is also called with a false flag and an empty id, so the end of an emote arrives by the
    // same path as its start.
    if (!reader.HasFailedReads()) ApplyEmote(isEmoting, std::move(emoteId));
}

void GameServerCharacterSync::ReceiveDriving(uint8_t owner, uint16_t viewId) {
    // The car is attached once, on entry. Later Driving blocks stop here and do not repeat the
    // lookup.
    if (m_CurrentCharacterState == NetworkCharacterState::Driving) return;
    if (!m_TargetCharacter) return;
    const Ref<CarProperties> car = findCar ? findCar(owner, viewId) : nullptr;
    // The state stays as it was when the car is not found, so the next block tries again. This
    // covers a car that spawns after its driver's first block.
    if (!car) return;
    // LeaveCar runs while m_AttachedCarProperties still names the former car; the new one is
    // stored further down.
    LeaveCar();
    if (m_NpcCharacterController) m_NpcCharacterController->DisableAllRigController();
    m_TargetCharacter->SetParent(car->ObjectRef(), Keep::Local);
    m_TargetCharacter->SetLocalPose(Vector3(0), Quaternion());
    if (m_NpcCharacterController) m_NpcCharacterController->SetDriverRig(*car);
    m_AttachedCarProperties = car;
    SetState(NetworkCharacterState::Driving);
}

// Works in two parts: the first seats the puppet when the state is entered, the second follows the
// pose on this and each later block.
void GameServerCharacterSync::ReceiveHangout(uint8_t owner, uint16_t viewId, uint8_t seat) {
    if (!m_TargetCharacter) return;
    if (m_CurrentCharacterState != NetworkCharacterState::Hangout) {
        const Ref<CarProperties> car = findCar ? findCar(owner, viewId) : nullptr;
        if (!car || !car->carConfiguration || !car->characterCarRigTransforms) return;
        const auto& seats = car->carConfiguration->characterCarRigData.seatRigsData;
        // Valid seats run from 0 to size - 1, so a car with four seats refuses seat 4. The check
        // comes before LeaveCar, so a refused puppet keeps its former place and state.
        if (seat >= seats.size()) {
            Log::Warning("[GameServerCharacterSync] {0} asks for seat {1} of a car with {2}", OwnerName(), seat,
                         seats.size());
            return;
        }
        LeaveCar();
        m_CharacterCarRigTransforms = car->characterCarRigTransforms;
        m_CurrentSeat = seat;
        // The mark is set on the car and not on the puppet, so it has to be taken back when the
        // puppet goes; see FreeFromHangoutBeforeGetsDestroyed.
        car->state.seatOccupancyStatus[seat] = true;
        m_TargetCharacter->SetParent(car->ObjectRef(), Keep::Local);
        m_TargetCharacter->SetLocalPose(Vector3(0), Quaternion());
        m_AttachedCarProperties = car;
        SetState(NetworkCharacterState::Hangout);
        if (m_NpcCharacterController) m_NpcCharacterController->SetCharacterHangoutState(m_CurrentHangOutState);
    }
    // A seat below 0 would index outside the seat list further down.
    if (!m_AttachedCarProperties || !m_NetworkCharacterAnimatorSync || m_CurrentSeat < 0) return;
    // The pose is not part of this block. It is read from the puppet's animator, whose parameters
    // arrive through the animator sync.
    const HangoutState pose = m_NetworkCharacterAnimatorSync->GetHangOutState();
    if (pose == m_CurrentHangOutState) return;
    m_CurrentHangOutState = pose;
    if (m_NpcCharacterController && m_CharacterCarRigTransforms) {
        const auto& seats = m_AttachedCarProperties->carConfiguration->characterCarRigData.seatRigsData;
        // m_CurrentSeat was compared with the seat count of this same car on entry.
        m_NpcCharacterController->SetCharacterHangoutRigData(pose, seats[m_CurrentSeat], *m_CharacterCarRigTransforms);
        m_NpcCharacterController->SetCharacterHangoutState(pose);
    }
}

void GameServerCharacterSync::ReceiveRoaming(Vector3 angles) {
    // A Roaming block carries angles but no position; that comes from the network view. Both are
    // refreshed before the early return, so a puppet that already roams keeps getting new targets.
    m_NetworkCharacterPos = GetNorvNetworkView()->ServerPosition();
    m_NetworkCharacterEulerAngle = angles;
    if (m_CurrentCharacterState == NetworkCharacterState::Roaming || !m_TargetCharacter) return;
    // The next ride compares its pose with Exit and not with the last pose of this one.
    m_CurrentHangOutState = HangoutState::Exit;
    if (m_NpcCharacterController) m_NpcCharacterController->DisableAllRigController();
    LeaveCar();
    m_TargetCharacter->SetParent(nullptr);
    // On entry the puppet jumps to the streamed pose, after it has been detached from the car. In
    // later frames OnFrame moves it.
    m_TargetCharacter->SetPose(m_NetworkCharacterPos, Euler(m_NetworkCharacterEulerAngle));
    SetState(NetworkCharacterState::Roaming);
}

void GameServerCharacterSync::ReceiveArrest(uint8_t drifter) {
    // The id is refreshed on each block, even when the rest is skipped.
    m_ArrestedOwnerId = drifter;
    if (m_CurrentCharacterState == NetworkCharacterState::Arrest || !m_TargetCharacter) return;
    Log::Info("Arrest state for {0}", m_TargetCharacter->Name());
    if (m_NpcCharacterController) m_NpcCharacterController->DisableAllRigController();
    LeaveCar();
    // Entering the state first means that the drifter is looked up once per arrest, not on each
    // block.
    SetState(NetworkCharacterState::Arrest);

    // A drifter whose character has not come yet is as good as none: the police holds nobody.
    const Ref<GameServerNetworkCharacter> held = CharacterOfActor(drifter);
    m_ArrestedNetworkPlayer = held && held->IsCharacterInitialized() ? held : nullptr;
    if (!m_ArrestedNetworkPlayer) return;
    const Ref<GameServerCharacterSync> heldSync =
        m_ArrestedNetworkPlayer->GetCharacterObserver<GameServerCharacterSync>();
    // If the held drifter is this device's own player, his real character is arrested through his
    // abilities. The steps below are for two puppets.
    if (m_ArrestedNetworkPlayer->IsMine()) {
        if (heldSync) heldSync->OnDrifterArrested();
        return;
    }
    if (m_TargetCharacter->Parent()) m_TargetCharacter->SetParent(nullptr);
    // The lock comes before the hold, so that the drifter's own stream does not pull him away
    // while the police puppet holds him.
    if (heldSync) heldSync->LockPosition(ArrestLockSeconds);
    HoldArrestedDrifter(*m_ArrestedNetworkPlayer->GeneratedCharacter());
}

// The drifter's side only leaves the car and changes state; attaching him to the police is done in
// ReceiveArrest.
void GameServerCharacterSync::ReceiveArrested(uint8_t police) {
    m_ArrestedByOwnerId = police;
    if (m_CurrentCharacterState == NetworkCharacterState::Arrested || !m_TargetCharacter) return;
    Log::Info("Disabling all rig controllers {0} {1}", m_TargetCharacter->Name(), m_ArrestedOwnerId);
    m_CurrentHangOutState = HangoutState::Exit;
    if (m_NpcCharacterController) m_NpcCharacterController->DisableAllRigController();
    LeaveCar();
    SetState(NetworkCharacterState::Arrested);
}

// Called from the hub's OnDestroy while the puppet still exists. In the other states no seat is
// taken and nothing happens.
void GameServerCharacterSync::FreeFromHangoutBeforeGetsDestroyed() {
    if (m_CurrentCharacterState == NetworkCharacterState::Hangout) FreeSeat();
}

// Works through a flag that OnFrame checks. Blocks are still read and states still change
// meanwhile; the puppet is just not moved along the stream.
void GameServerCharacterSync::LockPosition(int seconds) {
    m_PositionLock = true;
    // Not a routine of this object, which goes out of range and would leave the lock on.
    m_PositionLockRoutine = StartTask(this, [this, seconds]() -> Routine {
        co_await Seconds(seconds);
        m_PositionLock = false;
    });
}

void GameServerCharacterSync::OnDrifterArrested() {
    // The progression is asked for only in an active Drifter career; any other career ends in the
    // error below.
    const auto progression = m_CareerData->GetActiveCareerType() == CareerType::Drifter
                                 ? m_CareerData->GetPlayerProgression<DrifterCareerProgression>()
                                 : nullptr;
    if (!progression) return Log::Error("DrifterCareerProgression is null");
    // The police is taken from the drifter's own investigation record, not from the arrest block.
    // An id outside 0 to 255 finds nobody.
    const Ref<GameServerNetworkCharacter> police = CharacterOfActor(progression->currentlyUnderInvestigationActorId);
    if (m_DrifterArrested && police && police->GeneratedCharacter()) {
        m_DrifterArrested->Arrested(police->GeneratedCharacter());
    }
}

void GameServerCharacterSync::OnFrame() {
    if (!m_TargetCharacter || !gameServerNetworkCharacter || gameServerNetworkCharacter->IsMine()) return;
    if (m_PositionLock) return;
    // The argument is false only while this puppet holds the local player's character.
    FollowStream(!m_ArrestedNetworkPlayer || !m_ArrestedNetworkPlayer->IsMine());
}

}  // namespace NORV::Velkor
