/*
 * Carries a player's on-foot character from the owner's copy to the puppets on the other copies.
 * The owner takes its state on the physics step and the stream writer sends that stored state; the
 * reader takes a whole update, keeps the pose and hands over to one handler per state. Those
 * handlers do their main work only when the state changes, and between updates the frame step
 * moves the puppet towards the stored pose. The animator sync sends parameters as single bytes
 * without names, so both ends must hold the same parameters in the same order. The hangout pose is
 * not in the character's payload: it is read from the animator.
 */
#include "online/room_service/network_character_sync.h"

#include "camera_character/abilities/arrest_abilities.h"
#include "camera_character/abilities/emote.h"
#include "camera_character/abilities/vehicle_drive.h"
#include "camera_character/abilities/vehicle_hangout.h"
#include "camera_character/character/character_emote_controller.h"
#include "camera_character/character/character_rigs.h"
#include "car/car_properties.h"
#include "car/garage/data/car_configuration.h"
#include "online/character/game_server_character_animator_sync.h"
#include "online/room_service/game_play_network_player.h"
#include "online/room_service/multiplayer_game_manager.h"
#include "online/room_service/relay_network_service.h"
#include "platform/animation/animator.h"
#include "platform/character/character_locomotion.h"
#include "platform/net/buffer.h"
#include "platform/scene/time.h"

namespace NORV::Velkor {
namespace {

// On reading, a float parameter with this id has its byte taken from the update but is not set on
// the animator.
constexpr AnimatorId LegIndex{"LegIndex"};

}  // namespace

Ref<GamePlayNetworkPlayer> NetworkCharacterSync::FindNetworkPlayer(int viewId) {
    const Ref<RoomNetworkView> view = Asset<RelayNetworkService>()->Views().Find(viewId);
    return view ? view->GetComponent<GamePlayNetworkPlayer>() : nullptr;
}

Ref<CarProperties> NetworkCharacterSync::FindCarOfView(int viewId) {
    const Ref<GamePlayNetworkPlayer> player = FindNetworkPlayer(viewId);
    return player ? player->GetCarProperties() : nullptr;
}

void NetworkCharacterSync::OnCreate() {
    m_NetworkCharacterAnimatorSync = GetComponent<NetworkCharacterAnimatorSync>();
    m_MultiplayerGameManager = GetManager<MultiplayerGameManager>();
}

void NetworkCharacterSync::SetTargetCharacter(Ref<SceneObject> character) {
    // Ownership decides how the character is bound, so the view's owner must be settled before
    // this is called.
    BindCharacter(character, IsMine());
}

std::string NetworkCharacterSync::OwnerName() const {
    const Ref<RoomNetworkView> view = View();
    return view ? view->OwnerNickName() : std::string();
}

HangoutState NetworkCharacterSync::GetHangOutState() const {
    // Hangout is the fallback when no animator sync sits beside this component.
    return m_NetworkCharacterAnimatorSync ? m_NetworkCharacterAnimatorSync->GetHangOutState() : HangoutState::Hangout;
}

// Writing, on the owner's copy

void NetworkCharacterSync::OnPhysicsStep() {
    // The state is taken here and not in WriteToStream, so what is sent is the state as of the
    // last physics step on which writing was allowed.
    if (IsMine() && canWriteToStream) m_OwnerState = ReadOwnerState();
}

int NetworkCharacterSync::ViewOfPuppet(const Ref<SceneObject>& character) const {
    // Goes from the puppet to its networked player and then to the view id, which means the same
    // player on every copy. A missing link gives 0.
    const Ref<NpcCharacterController> puppet = character ? character->GetComponent<NpcCharacterController>() : nullptr;
    const Ref<INetworkViewDetails> player = puppet ? puppet->TargetNetworkObject() : nullptr;
    return player ? player->ViewID() : 0;
}

void NetworkCharacterSync::WriteToStream(RoomStream& stream, const RoomMessageInfo& info) {
    const SceneObject* character = m_TargetCharacter.Get();
    // A character that is gone is sent as nothing rather than as a pose it no longer has.
    const NetworkCharacterState state = character ? m_OwnerState : NetworkCharacterState::None;
    // Goes first because the reader chooses which values to take from it.
    stream.SendNext(static_cast<uint8_t>(state));
    switch (state) {
        case NetworkCharacterState::None:
        case NetworkCharacterState::Driving:
            break;
        case NetworkCharacterState::Hangout: {
            const Ref<IVehicleSource> source = m_VehicleHangout->VehicleSource();
            const Ref<CarProperties> car = source ? source->GetCarProperties() : nullptr;
            const Ref<INetworkViewDetails> owner = car ? car->Settings().networkViewDetails : nullptr;
            // The car is named by its owner's view id. With no source, car or owner the id is 0,
            // but it is still sent, since the reader expects it in this state.
            stream.SendNext(static_cast<int32_t>(owner ? owner->ViewID() : 0));
            // The seat must fit one byte: 300 goes as 255, where a bare cast would wrap to 44.
            stream.SendNext(static_cast<uint8_t>(std::clamp(m_VehicleHangout->SeatIndex(), 0, UINT8_MAX)));
            break;
        }
        case NetworkCharacterState::Roaming:
            stream.SendNext(character->Position());
            stream.SendNext(character->EulerAngles());
            break;
        case NetworkCharacterState::Arrest:
            stream.SendNext(character->Position());
            stream.SendNext(character->EulerAngles());
            m_ArrestedOwnerId = ViewOfPuppet(m_PoliceArrest->TargetCharacter());
            stream.SendNext(static_cast<int32_t>(m_ArrestedOwnerId));
            break;
        case NetworkCharacterState::Arrested:
            stream.SendNext(character->Position());
            stream.SendNext(character->EulerAngles());
            m_ArrestedByOwnerId = ViewOfPuppet(m_DrifterArrested->TargetCharacter());
            stream.SendNext(static_cast<int32_t>(m_ArrestedByOwnerId));
            break;
    }
    // Written in every state, None included, because the reader takes this flag whatever the state
    // was. An active emote without an id counts as none, so true is always followed by a text.
    const bool isEmoting = m_EmoteAbility && m_EmoteAbility->IsActive() && !m_EmoteAbility->EmoteId().empty();
    stream.SendNext(isEmoting);
    if (isEmoting) stream.SendNext(std::string_view(m_EmoteAbility->EmoteId()));
}

// Reading, on every other copy

void NetworkCharacterSync::ReadFromStream(RoomStream& stream, const RoomMessageInfo& info) {
    // Each state's values are read whole before they are acted on: a short update then moves nothing.
    const auto state = static_cast<NetworkCharacterState>(stream.ReceiveByte());
    Vector3 position, angles;
    int viewId = 0;
    uint8_t seat = 0;
    // Must take the same values in the same order as WriteToStream writes them; a difference in
    // one state would shift the emote read after it.
    switch (state) {
        case NetworkCharacterState::None:
        case NetworkCharacterState::Driving:
            break;
        case NetworkCharacterState::Hangout:
            viewId = stream.ReceiveInt();
            seat = stream.ReceiveByte();
            break;
        case NetworkCharacterState::Roaming:
            position = stream.ReceiveVector();
            angles = stream.ReceiveVector();
            break;
        case NetworkCharacterState::Arrest:
        case NetworkCharacterState::Arrested:
            position = stream.ReceiveVector();
            angles = stream.ReceiveVector();
            viewId = stream.ReceiveInt();
            break;
        default:
            // Nothing after an unknown state can be read in step.
            throw BufferError(fmt::format("unknown character state {0} from {1}", int(state), OwnerName()));
    }
    const bool isEmoting = stream.ReceiveBool();
    std::string emoteId = isEmoting ? stream.ReceiveText() : std::string();
    // One infinite or NaN component would spoil the puppet's pose and everything worked out from
    // it. The whole update is dropped here, its state and emote included.
    if (!IsFinite(position) || !IsFinite(angles)) {
        return Log::Warning("A character state of {0} could not be read, and is dropped", OwnerName());
    }
    // With no puppet bound yet the values have already been taken from the stream; only the emote
    // is passed on.
    if (m_TargetCharacter) {
        switch (state) {
            // None changes nothing: the puppet and the current state stay as the last update left
            // them.
            case NetworkCharacterState::None:
                break;
            case NetworkCharacterState::Driving:
                ReceiveDriving();
                break;
            case NetworkCharacterState::Hangout:
                ReceiveHangout(viewId, seat);
                break;
            case NetworkCharacterState::Roaming:
                // The pose is stored before the handler runs because ReceiveRoaming places the
                // puppet at it on entry. Later updates in the same state only refresh these two
                // fields, which the frame step follows.
                m_NetworkCharacterPos = position;
                m_NetworkCharacterEulerAngle = angles;
                ReceiveRoaming();
                break;
            case NetworkCharacterState::Arrest:
                m_NetworkCharacterPos = position;
                m_NetworkCharacterEulerAngle = angles;
                ReceiveArrest(viewId);
                break;
            case NetworkCharacterState::Arrested:
                m_NetworkCharacterPos = position;
                m_NetworkCharacterEulerAngle = angles;
                ReceiveArrested(viewId);
                break;
        }
    }
    ApplyEmote(isEmoting, std::move(emoteId));
}

void NetworkCharacterSync::ReceiveDriving() {
    // Updates repeat the state, so all that follows runs once per change and not once per update.
    if (m_CurrentCharacterState == NetworkCharacterState::Driving) return;
    const Ref<CarProperties> car = carProperties;
    if (m_NpcCharacterController) m_NpcCharacterController->DisableAllRigController();
    LeaveCar();
    // Recorded after LeaveCar, so that call still finds the former car in this field.
    m_AttachedCarProperties = car;
    SetState(NetworkCharacterState::Driving);
    if (!car) return;
    m_TargetCharacter->SetParent(car->ObjectRef(), Keep::Local);
    // The zero local pose puts the puppet at the car's origin; as a child it then moves with the
    // car and needs no position from the stream.
    m_TargetCharacter->SetLocalPose(Vector3(0), Quaternion());
    if (m_NpcCharacterController) m_NpcCharacterController->SetDriverRig(*car);
    if (!IsLocalPlayersView() && m_MultiplayerGameManager) {
        m_MultiplayerGameManager->UpdateCarUiBasedOnVisibility(OwnerName(), car);
    }
}

void NetworkCharacterSync::ReceiveHangout(int viewId, uint8_t seat) {
    // Entering and posing are separate: the car and seat are handled on entry, while the pose
    // below is compared on each update, since it can change during one stay.
    if (m_CurrentCharacterState != NetworkCharacterState::Hangout) {
        LeaveCar();
        // A player whose car has not spawned here yet, or a seat that car does not have, is as good as unknown.
        const Ref<CarProperties> car = findCar ? findCar(viewId) : nullptr;
        // A car without a configuration counts as having no seats, so the seat test below fails
        // for it.
        const size_t seats =
            car && car->carConfiguration ? car->carConfiguration->characterCarRigData.seatRigsData.size() : 0;
        // The seat number comes from another player and is used as an index, so it is checked
        // first. With two seats, 1 is accepted and 2 ends in the warning.
        if (car && car->characterCarRigTransforms && seat < seats) {
            m_CharacterCarRigTransforms = car->characterCarRigTransforms;
            m_CurrentSeat = seat;
            // Set on the car's own state and not in this object, so other users of that car see
            // the seat as taken.
            car->state.seatOccupancyStatus[seat] = true;
            m_AttachedCarProperties = car;
            m_TargetCharacter->SetParent(car->ObjectRef(), Keep::Local);
            m_TargetCharacter->SetLocalPose(Vector3(0), Quaternion());
        } else if (car) {
            Log::Warning("{0} asks for seat {1} of a car with {2}", OwnerName(), seat, seats);
        }
        SetState(NetworkCharacterState::Hangout);
        UpdateCharacterUI();
    }
    const HangoutState pose = GetHangOutState();
    // Rig data and pose are set only when the pose differs from the last one applied.
    if (pose == m_CurrentHangOutState) return;
    m_CurrentHangOutState = pose;
    // A puppet that got no seat skips the rig data, which needs both car and seat, but still gets
    // its pose state below.
    if (m_NpcCharacterController && m_CharacterCarRigTransforms && m_AttachedCarProperties && m_CurrentSeat >= 0) {
        const auto& seats = m_AttachedCarProperties->carConfiguration->characterCarRigData.seatRigsData;
        m_NpcCharacterController->SetCharacterHangoutRigData(pose, seats[m_CurrentSeat], *m_CharacterCarRigTransforms);
    }
    if (m_NpcCharacterController) m_NpcCharacterController->SetCharacterHangoutState(pose);
}

void NetworkCharacterSync::ReceiveRoaming() {
    if (m_CurrentCharacterState == NetworkCharacterState::Roaming) return;
    // Forgetting the last pose makes the next Hangout see a change, so the rig is set up again
    // even if the pose is the one it had before.
    m_CurrentHangOutState = HangoutState::Exit;
    if (m_NpcCharacterController) m_NpcCharacterController->DisableAllRigController();
    LeaveCar();
    SetState(NetworkCharacterState::Roaming);
    // Freed from the car before the pose is set, because the received position and angles are not
    // relative to any car. The puppet jumps there once and follows the stream afterwards.
    m_TargetCharacter->SetParent(nullptr);
    m_TargetCharacter->SetPose(m_NetworkCharacterPos, Euler(m_NetworkCharacterEulerAngle));
    UpdateCharacterUI();
}

void NetworkCharacterSync::ReceiveArrest(int drifterViewId) {
    // Refreshed before the early return, so the id follows the stream even while the state stays
    // the same.
    m_ArrestedOwnerId = drifterViewId;
    if (m_CurrentCharacterState == NetworkCharacterState::Arrest) return;
    Log::Info("Arrest state for {0}", m_TargetCharacter->Name());
    if (m_NpcCharacterController) m_NpcCharacterController->DisableAllRigController();
    LeaveCar();
    SetState(NetworkCharacterState::Arrest);

    // A drifter whose character has not come yet is as good as none: the police holds nobody.
    const Ref<GamePlayNetworkPlayer> held = findPlayer ? findPlayer(drifterViewId) : nullptr;
    m_ArrestedNetworkPlayer = held && held->GeneratedCharacter() ? held : nullptr;
    // The hold below is for a puppet. When the held drifter is this game's own player, nothing
    // here moves that character.
    if (!m_ArrestedNetworkPlayer || m_ArrestedNetworkPlayer->IsMine()) return;
    if (m_TargetCharacter->Parent()) m_TargetCharacter->SetParent(nullptr);
    // The drifter's own stream would pull its puppet away from the police, so its sync is told to
    // stop following for a while before the puppet is put into the hold.
    if (const auto heldSync = m_ArrestedNetworkPlayer->GetComponent<NetworkCharacterSync>()) {
        heldSync->LockPosition(ArrestLockSeconds);
    }
    HoldArrestedDrifter(*m_ArrestedNetworkPlayer->GeneratedCharacter());
    UpdateCharacterUI();
}

// Does less than ReceiveArrest on purpose of the pairing: the lock and the hold are applied from
// the police's side, and here the puppet just leaves its car and changes state.
void NetworkCharacterSync::ReceiveArrested(int policeViewId) {
    m_ArrestedByOwnerId = policeViewId;
    if (m_CurrentCharacterState == NetworkCharacterState::Arrested) return;
    Log::Info("Arrested state for {0}", m_TargetCharacter->Name());
    if (m_NpcCharacterController) m_NpcCharacterController->DisableAllRigController();
    LeaveCar();
    SetState(NetworkCharacterState::Arrested);
}

void NetworkCharacterSync::UpdateCharacterUI() {
    // The local player's own view gets no such update, and neither does a copy that has no
    // character yet.
    if (IsLocalPlayersView() || !m_MultiplayerGameManager || !m_TargetCharacter) return;
    m_MultiplayerGameManager->UpdateCharacterUiBasedOnVisibility(m_TargetCharacter, OwnerName());
}

void NetworkCharacterSync::FreeFromHangoutBeforeGetsDestroyed() {
    // In other states no seat was taken through ReceiveHangout, so there is none to give back.
    if (m_CurrentCharacterState == NetworkCharacterState::Hangout) LeaveCar();
}

void NetworkCharacterSync::LockPosition(int seconds) {
    // Takes effect at once: OnFrame stops following the stream from its next run. Updates are
    // still read and stored meanwhile, so the puppet resumes from the newest pose.
    m_PositionLock = true;
    // Not a routine of this object, which may be switched off and would leave the lock on.
    StartTask(this, [this, seconds]() -> Routine {
        co_await Seconds(seconds);
        m_PositionLock = false;
    });
}

void NetworkCharacterSync::OnFrame() {
    // The owner's character is the source of the stream and must not be moved by it.
    if (!m_TargetCharacter || IsMine() || m_PositionLock) return;
    // The argument is false only while this puppet holds the local player's character, and true in
    // every other case.
    FollowStream(!m_ArrestedNetworkPlayer || !m_ArrestedNetworkPlayer->IsMine());
}

// The animator

uint8_t NetworkCharacterAnimatorSync::EncodeFloat(float value) {
    // NaN and infinity have no integer value to convert, so they travel as 0.
    if (!std::isfinite(value)) return 0;
    // Hundredths, truncated toward zero; only the low byte travels.
    const double hundredths = std::trunc(static_cast<double>(value * 100.0f));
    // The clamp keeps the conversion to a 64-bit integer defined for huge floats. 0.5 becomes 50
    // and reads back as 0.5; 3.0 becomes 300, whose low byte is 44, and reads back as 0.44.
    return static_cast<uint8_t>(static_cast<int64_t>(std::clamp(hundredths, -1e15, 1e15)) & 0xFF);
}

void NetworkCharacterAnimatorSync::SetAnimator(Ref<Animator> animator) {
    m_Animator = animator;
    // Both lists are cleared before the null test, so without an animator they stay empty and
    // neither writing nor reading touches the stream.
    parameters.clear();
    parameterHashes.clear();
    if (!animator) return;
    for (const AnimatorParameter& parameter : animator->Parameters()) {
        parameters.push_back(parameter);
        // Kept index for index with `parameters`; the loops below use one index for both.
        parameterHashes.emplace_back(parameter.name);
    }
}

HangoutState NetworkCharacterAnimatorSync::GetHangOutState() const {
    return HangOutStateOf(m_Animator.Get());
}

void NetworkCharacterAnimatorSync::WriteToStream(RoomStream& stream, const RoomMessageInfo& info) {
    // The animator may be gone while its parameters are still listed. Zeros are then sent in its
    // place, so the reader still gets the number of bytes it counts on.
    const Animator* animator = m_Animator.Get();
    for (size_t index = 0; index < parameters.size(); ++index) {
        const AnimatorId id = parameterHashes[index];
        switch (parameters[index].type) {
            case AnimatorParameter::Type::Float:
                stream.SendNext(EncodeFloat(animator ? animator->GetFloat(id) : 0));
                break;
            case AnimatorParameter::Type::Bool:
                stream.SendNext(animator && animator->GetBool(id));
                break;
            case AnimatorParameter::Type::Int:
                // Only the low byte goes out: 300 arrives as 44 and -1 as 255.
                stream.SendNext(static_cast<uint8_t>(animator ? animator->GetInteger(id) & 0xFF : 0));
                break;
            case AnimatorParameter::Type::Trigger:
                break;
        }
    }
}

void NetworkCharacterAnimatorSync::ReadFromStream(RoomStream& stream, const RoomMessageInfo& info) {
    // Taken in full before the animator is tested or changed: the bytes are used up even when none
    // is bound, and a read that throws leaves no half-applied set.
    std::vector<uint8_t> values;
    for (const AnimatorParameter& parameter : parameters) {
        if (parameter.type != AnimatorParameter::Type::Trigger) values.push_back(stream.ReceiveByte());
    }
    if (!m_Animator) return;
    // Counts values, not parameters, as triggers have none. For a float, a trigger and a bool
    // there are two values, and the bool at index 2 takes values[1].
    size_t next = 0;
    for (size_t index = 0; index < parameters.size(); ++index) {
        const AnimatorId id = parameterHashes[index];
        switch (parameters[index].type) {
            case AnimatorParameter::Type::Float:
                // The step to the next value stands outside the test: skipping it with the
                // parameter would give every later one its neighbour's byte.
                if (!(id == LegIndex)) m_Animator->SetFloat(id, DecodeFloat(values[next]));
                ++next;
                break;
            case AnimatorParameter::Type::Bool:
                m_Animator->SetBool(id, values[next++] != 0);
                break;
            case AnimatorParameter::Type::Int:
                ApplyAnimatorInteger(*m_Animator, id, values[next++]);
                break;
            case AnimatorParameter::Type::Trigger:
                break;
        }
    }
}

}  // namespace NORV::Velkor
