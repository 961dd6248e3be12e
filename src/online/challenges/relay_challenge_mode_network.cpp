/*
 * Runs two-player challenges over calls between players and one shared room property. Incoming
 * calls enter through OnMessage, which routes each by name to a handler that checks the sender
 * before it touches a slot or the manager. The state they share is the slot map in
 * challengeModeData: the master client changes its own copy first, then publishes all occupied
 * slots, and OnRoomPropertiesUpdate rebuilds the map from that. A slot must be published before
 * its start is sent, since a participant refuses to start a slot that holds no record. Init has to
 * run before room callbacks arrive here.
 */
#include "online/challenges/relay_challenge_mode_network.h"

#include "gameplay/missions/data/challenge_mode_data.h"
#include "online/challenges/challenge_mode_game_manager.h"
#include "online/data/online_player_data.h"
#include "online/room_service/game_play_network_player.h"
#include "online/room_service/relay_network_service.h"
#include "online/room_service/relay_room_service.h"
#include "platform/base/crypto.h"
#include "platform/base/enum_names.h"
#include "platform/base/json.h"
#include "platform/base/random.h"

namespace NORV::Velkor {

namespace {

bool Lists(const ChallengeModeNetworkData& record, std::string_view playerId) {
    return std::ranges::find(record.participantId, playerId) != record.participantId.end();
}

// The type arrives as a bare integer from another client, so it is checked before the cast to the
// enum. RandomPoint is the highest value accepted; a type numbered after it would be refused here
// until this bound is moved.
bool IsKnownType(int type) {
    return type >= 0 && type <= static_cast<int>(ChallengeModeType::RandomPoint);
}

// Slots travel as one byte, which is why the senders pass uint8_t and not int. The result is empty
// when the first argument gives no byte, and handlers then drop the message.
std::optional<int> SlotArg(const RoomRpcArgs& args) {
    const std::optional<uint8_t> slot = RoomArg<uint8_t>(args, 0);
    return slot ? std::optional<int>(*slot) : std::nullopt;
}

}  // namespace

const std::vector<std::string>& RelayChallengeModeNetwork::MessageNames() {
    static const std::vector<std::string> names = {
        "ChallengePlayerRpc",       "ChallengeModeApprovalRequestRpc", "StartChallenge", "OtherPlayerStartChallenge",
        "OnPlayerReachedTargetRpc", "OnCompleteChallengeRpc",          "ClearSlotRcp",   "UpdateSlotNetworkDataRpc"};
    return names;
}

// Listening

RoomServiceClient* RelayChallengeModeNetwork::Client() const {
    return &Asset<RelayNetworkService>()->Client();
}

// May be called again: the manager is replaced each time, but the callbacks are registered once.
// The fetch at the end is needed because OnRoomPropertiesUpdate reports only changes, so a player
// who joins while challenges run would otherwise take their slots for free.
void RelayChallengeModeNetwork::Init(Ref<ChallengeModeGameManager> manager) {
    m_Manager = manager;
    if (m_IsListening) return;
    m_IsListening = true;
    Client()->AddCallbackTarget(this);
    FetchChallengeModeDataFromRoom();
}

// The flag makes a second call harmless, as when OnDestroy follows an explicit Dispose. Clearing
// it also lets a later Init register again.
void RelayChallengeModeNetwork::Dispose() {
    if (!m_IsListening) return;
    m_IsListening = false;
    Client()->RemoveCallbackTarget(this);
}

void RelayChallengeModeNetwork::OnDestroy() {
    Dispose();
}

void RelayChallengeModeNetwork::FetchChallengeModeDataFromRoom() {
    const CurrentRoom* room = Client()->Room();
    if (!room) return;
    if (const std::string* blob = room->customProperties.Find(Constant::ChallengeModeDataRoomProperty)) {
        if (const std::optional<std::string> bytes = Crypto::FromBase64(*blob))
            UpdateSlotNetworkDataByRoomProperties(*bytes);
    }
}

// Identity and time

const RoomPlayer* RelayChallengeModeNetwork::GetPlayer(std::string_view playerId) const {
    const CurrentRoom* room = Client()->Room();
    if (!room) return nullptr;
    for (const RoomPlayer& player : room->players) {
        // The pointer leads into the room's own player list, so use it at once and do not keep it.
        if (player.nickName == playerId) return &player;
    }
    return nullptr;
}

// An empty name means there is no room or the actor is no longer in it. ChallengePlayerRpc and
// RunningChallengeFrom test for that before they use the name.
std::string RelayChallengeModeNetwork::NickNameOf(int actor) const {
    const CurrentRoom* room = Client()->Room();
    const RoomPlayer* player = room ? room->GetPlayer(actor) : nullptr;
    return player ? player->nickName : std::string();
}

bool RelayChallengeModeNetwork::IsFromMaster(const RoomMessageInfo& info) const {
    const CurrentRoom* room = Client()->Room();
    // Compared with the master at the time of arrival, not of sending: a start sent by a master
    // who has since been replaced is refused.
    return room && info.senderActor == room->masterClientId;
}

// Looks in the room service's member list, not in the client's player list that GetPlayer
// searches, so one may know a player whom the other does not. Callers must cope with an empty
// result.
std::optional<OnlineUserModel> RelayChallengeModeNetwork::GetOnlineUserModel(const std::string& playerId) const {
    const RelayRoomService* rooms = Asset<RelayNetworkService>()->GetRelayService<RelayRoomService>();
    if (!rooms) return std::nullopt;
    for (const OnlineUserModel& member : rooms->RoomMembers()) {
        if (member.userId == playerId) return member;
    }
    return std::nullopt;
}

double RelayChallengeModeNetwork::GetNetworkTime() const {
    return Client()->ServerTime();
}

IChallengeModeNetworkPlayer* RelayChallengeModeNetwork::GetNetworkPlayer(const std::string& playerId) const {
    const Ref<GamePlayNetworkPlayer>* player = Asset<NetworkPlayersData>()->Value().Find(playerId);
    return player && *player ? player->Get() : nullptr;
}

// Sending

Ref<RoomNetworkView> RelayChallengeModeNetwork::OwnView() const {
    // Empty until the local player's network object is registered under its nickname. Send and
    // SendToMaster then drop the call without a word; nothing is queued for later.
    const Ref<GamePlayNetworkPlayer>* own = Asset<NetworkPlayersData>()->Value().Find(Client()->NickName());
    return own && *own ? (*own)->GetComponent<RoomNetworkView>() : Ref<RoomNetworkView>();
}

void RelayChallengeModeNetwork::Send(const std::string& method, int targetActor, const RoomRpcArgs& args) const {
    if (const Ref<RoomNetworkView> view = OwnView()) view->RPC(method, targetActor, args);
}

void RelayChallengeModeNetwork::SendToMaster(const std::string& method, const RoomRpcArgs& args) const {
    if (const Ref<RoomNetworkView> view = OwnView()) view->RPC(method, RoomRpcTarget::MasterClient, args);
}

void RelayChallengeModeNetwork::OnMessage(const std::string& method, const RoomRpcArgs& args,
                                          const RoomMessageInfo& info) {
    if (method == "ChallengePlayerRpc") return ChallengePlayerRpc(args, info);
    if (method == "ChallengeModeApprovalRequestRpc") return ChallengeModeApprovalRequestRpc(args, info);
    if (method == "StartChallenge") return StartChallenge(args, info);
    if (method == "OtherPlayerStartChallenge") return OtherPlayerStartChallenge(args, info);
    if (method == "OnPlayerReachedTargetRpc") return OnPlayerReachedTargetRpc(args, info);
    if (method == "OnCompleteChallengeRpc") return OnCompleteChallengeRpc(args, info);
    if (method == "ClearSlotRcp") return ClearSlotRcp(args, info);
}

// Asking

void RelayChallengeModeNetwork::Challenge(const ChallengePlayerArgs& args) {
    const RoomPlayer* target = GetPlayer(args.playerId);
    // The target must be in the same room, as calls are addressed by actor number, which only the
    // room's player list gives.
    if (!target) return Log::Info("Target player not found");
    Send("ChallengePlayerRpc", target->actorNumber,
         {RoomEnumValue{static_cast<int>(args.challengeModeType)}, args.autoStartChallenge});
}

// Takes a challenge on the challenged player's side: it checks the request, applies the ignore
// list, raises the event for the player to answer, and stores the request for Accept. Only the
// latest request is kept, so a second one replaces the first.
void RelayChallengeModeNetwork::ChallengePlayerRpc(const RoomRpcArgs& args, const RoomMessageInfo& info) {
    const std::optional<RoomEnumValue> type = RoomArg<RoomEnumValue>(args, 0);
    const bool autoStartChallenge = RoomArg<bool>(args, 1).value_or(false);
    const std::string sender = NickNameOf(info.senderActor);
    if (!type || !IsKnownType(type->value) || sender.empty() || !m_Manager) return;
    Log::Info("Challenge Received : {0}", sender);
    Log::Info("Auto Accept Challenge is {0}", autoStartChallenge);
    const auto kind = static_cast<ChallengeModeType>(type->value);

    std::optional<OnlineUserModel> challenger;
    if (const RelayRoomService* rooms = Asset<RelayNetworkService>()->GetRelayService<RelayRoomService>()) {
        for (const OnlineUserModel& member : rooms->RoomMembers()) {
            if (member.userId == sender) challenger = member;
        }
    }
    if (challenger) {
        if (const double* until = challengeModeData->ignoreRequests.Find(challenger->userId)) {
            // The ignore time is on the network clock. With an entry until 500, a request at 480
            // returns here, before it is stored, so Accept cannot pick it up; one at 500 or later
            // erases the entry and goes on.
            if (GetNetworkTime() < *until) return Log::Info("Ignored request of {0}", challenger->playerName);
            challengeModeData->ignoreRequests.erase(challenger->userId);
        }
        // An automatic start asks the player nothing, so no event is raised; the request is
        // accepted below instead.
        if (!autoStartChallenge)
            Asset<IncomingChallengeEvent>()->Raise({.challengeModeType = kind, .onlineUserModel = *challenger});
    } else {
        Log::Info("Online user model not found of the challenging player");
    }
    // The order matters later: the challenger is participant 0 and this player participant 1, and
    // StartChallenge looks for a spawn point by that position.
    m_Manager->challengeModeRequestConfig = ChallengeModeRequestConfig{kind, {sender, Client()->NickName()}};
    if (autoStartChallenge) Accept();
}

// Sends the stored request to the master and changes nothing here. The challenge begins only when
// the master answers with StartChallenge; a refusal is logged on the master and not sent back.
void RelayChallengeModeNetwork::Accept() {
    if (!m_Manager || !m_Manager->challengeModeRequestConfig) return;
    const std::string blob = m_Manager->challengeModeRequestConfig->ToByteArray();
    SendToMaster("ChallengeModeApprovalRequestRpc", {std::vector<uint8_t>(blob.begin(), blob.end())});
}

// The master's slots

void RelayChallengeModeNetwork::ChallengeModeApprovalRequestRpc(const RoomRpcArgs& args, const RoomMessageInfo& info) {
    if (!Client()->IsMasterClient()) return;
    // Stale slots are closed first so that this request can have one of them. The closing changes
    // only the master's copy, so every way out below must publish it when hasClosed is set; the
    // successful path publishes in any case.
    const bool hasClosed = IsAnyChallengeNeedToAutoClose();
    const std::optional<std::vector<uint8_t>> bytes = RoomArg<std::vector<uint8_t>>(args, 0);
    const std::optional<ChallengeModeRequestConfig> request =
        bytes ? ChallengeModeRequestConfig::FromByteArray({reinterpret_cast<const char*>(bytes->data()), bytes->size()})
              : std::nullopt;
    const std::string sender = NickNameOf(info.senderActor);
    // A pair of two, one of whom asks for it.
    if (!request || request->participantId.size() != 2 || request->participantId[0] == request->participantId[1] ||
        !IsKnownType(static_cast<int>(request->challengeModeType)) ||
        std::ranges::find(request->participantId, sender) == request->participantId.end()) {
        if (hasClosed) UpdateSlotNetworkData();
        return Log::Warning("A challenge request from actor {0} that is not its own is dropped", info.senderActor);
    }
    Log::Info("ChallengeModeApprovalRequestRpc : {0}", ToJson(*request));

    // Looks through slots of all types, not just the requested one, because a player may take part
    // in one challenge at a time. If A and B race in slot 2, a request by B and C for another type
    // is turned down.
    for (const auto& [id, slot] : challengeModeData->ChallengeModesMap()) {
        if (!slot || !slot->IsOccupied() || !slot->challengeModeNetworkData) continue;
        for (const std::string& participant : request->participantId) {
            if (Lists(*slot->challengeModeNetworkData, participant)) {
                if (hasClosed) UpdateSlotNetworkData();
                return Log::Info("Can't accept or start challenge: Already part of another challenge.");
            }
        }
    }
    // Only slots of the requested type count, and one of the free ones is drawn at random, so that
    // the same place is not used each time.
    std::vector<std::pair<int, Ref<ChallengeMode>>> free;
    for (const auto& [id, slot] : challengeModeData->ChallengeModesMap()) {
        if (slot && !slot->IsOccupied() && slot->GetChallengeModeType() == request->challengeModeType)
            free.emplace_back(id, slot);
    }
    if (free.empty()) {
        if (hasClosed) UpdateSlotNetworkData();
        return Log::Info("All slots occupied in challenge mode: {0}", EnumName(request->challengeModeType));
    }
    const auto& [slotId, slot] = free[Random::Shared().Range(0, static_cast<int>(free.size()))];
    // Both the flag and the record must be set before publishing, as UpdateSlotNetworkData leaves
    // out a slot that lacks either. SetIsOccupied(true) follows when the published property comes
    // back through UpdateSlotNetworkDataByRoomProperties.
    slot->SetOccupiedWithoutStateChange(true);
    // The start lies StartDelaySeconds ahead on the server's clock, which gives both players the
    // same moment to start at however long the message takes to reach them.
    slot->challengeModeNetworkData =
        ChallengeModeNetworkData{.slotId = slotId,
                                 .challengeModeType = request->challengeModeType,
                                 .participantId = request->participantId,
                                 .startTime = GetNetworkTime() + ChallengeMode::StartDelaySeconds};
    // Publish first, then start: StartChallenge drops the message if the slot's record is not
    // there yet.
    UpdateSlotNetworkData();
    CreateChallenge(slotId, *slot);
}

// Divides the room in two by the slot's record. With A, B, C and D in the room and A and B in the
// record, A and B get StartChallenge, while C and D get OtherPlayerStartChallenge. A participant
// who has left is passed over.
void RelayChallengeModeNetwork::CreateChallenge(int slotId, ChallengeMode& slot) {
    const CurrentRoom* room = Client()->Room();
    if (!room || !slot.challengeModeNetworkData) return;
    const RoomRpcArgs args = {static_cast<uint8_t>(slotId)};
    for (const std::string& participant : slot.challengeModeNetworkData->participantId) {
        if (const RoomPlayer* player = GetPlayer(participant)) Send("StartChallenge", player->actorNumber, args);
    }
    for (const RoomPlayer& player : room->players) {
        if (!Lists(*slot.challengeModeNetworkData, player.nickName))
            Send("OtherPlayerStartChallenge", player.actorNumber, args);
    }
}

// Writes the whole set of occupied slots each time, not a difference. Receivers take a slot
// missing from it as free, so publishing a partial map would end the other challenges' hold on
// their slots.
void RelayChallengeModeNetwork::UpdateSlotNetworkData() {
    OrderedMap<int, ChallengeModeNetworkData> occupied;
    for (const auto& [id, slot] : challengeModeData->ChallengeModesMap()) {
        if (slot && slot->IsOccupied() && slot->challengeModeNetworkData)
            occupied[id] = *slot->challengeModeNetworkData;
    }
    Client()->SetRoomProperties(
        {{Constant::ChallengeModeDataRoomProperty,
          Crypto::ToBase64(ChallengeModeNetworkData::SerializeChallengeModeNetworkData(occupied))}});
}

// One participant still in the room is enough to make this false. An empty list gives true, so a
// record without participants is closed at the next check.
bool RelayChallengeModeNetwork::IsAllPlayerOfflineInRoom(const std::vector<std::string>& ids) const {
    return std::ranges::none_of(ids, [this](const std::string& id) { return GetPlayer(id) != nullptr; });
}

// Changes only the local slots and returns whether any was freed; the caller must then call
// UpdateSlotNetworkData. It runs on a request, on a player's leaving and on a change of master,
// not on a timer, so a stale slot can stay until one of these happens.
bool RelayChallengeModeNetwork::IsAnyChallengeNeedToAutoClose() {
    bool hasChange = false;
    const double now = GetNetworkTime();
    for (const auto& [id, slot] : challengeModeData->ChallengeModesMap()) {
        if (!slot || !slot->IsOccupied() || !slot->challengeModeNetworkData) continue;
        const ChallengeModeNetworkData& record = *slot->challengeModeNetworkData;
        // For a start at 1000 and a challengeMaxTime of 120, the slot is closed once the time is
        // past 1000 + 120 + 30 = 1150; at exactly 1150 it still stands.
        if (IsAllPlayerOfflineInRoom(record.participantId) ||
            now > record.startTime + slot->challengeMaxTime + AutoCloseGraceSeconds) {
            slot->SetOccupiedWithoutStateChange(false);
            // This ends the life of the object that record refers to, so record must not be read
            // after it.
            slot->challengeModeNetworkData.reset();
            hasChange = true;
        }
    }
    Log::Info("Has Change : {0}", hasChange);
    return hasChange;
}

// Frees a slot on the master at a participant's word. A clearing that comes twice, as after a
// rejoin, finds no record, or one of other players, and is refused, so it cannot free a slot that
// has since been given to another pair.
void RelayChallengeModeNetwork::ClearSlotRcp(const RoomRpcArgs& args, const RoomMessageInfo& info) {
    if (!Client()->IsMasterClient()) return;
    const std::optional<int> slotId = SlotArg(args);
    const Ref<ChallengeMode> slot = slotId ? challengeModeData->Slot(*slotId) : Ref<ChallengeMode>();
    if (!slot) return;
    // Only one who plays in it frees it.
    if (!slot->challengeModeNetworkData || !Lists(*slot->challengeModeNetworkData, NickNameOf(info.senderActor))) {
        return Log::Warning("Actor {0} may not clear slot {1}", info.senderActor, *slotId);
    }
    slot->SetIsOccupied(false);
    slot->challengeModeNetworkData.reset();
    UpdateSlotNetworkData();
}

// Everybody's slots

void RelayChallengeModeNetwork::OnRoomPropertiesUpdate(const RoomProperties& changed) {
    const std::string* blob = changed.Find(Constant::ChallengeModeDataRoomProperty);
    // The update holds only the properties that changed; without this key the slots are left as
    // they are.
    if (!blob) return;
    if (const std::optional<std::string> bytes = Crypto::FromBase64(*blob))
        UpdateSlotNetworkDataByRoomProperties(*bytes);
}

// Makes the local slots match the published set. The loop goes over the local slots, so a
// published id that has no slot here is ignored.
void RelayChallengeModeNetwork::UpdateSlotNetworkDataByRoomProperties(std::string_view bytes) {
    Log::Info("Updating Challenge Data By Props");
    const std::optional<OrderedMap<int, ChallengeModeNetworkData>> slots =
        ChallengeModeNetworkData::DeserializeChallengeModeNetworkData(bytes);
    // An unreadable value must not be taken for an empty set, which would free every slot, running
    // ones included.
    if (!slots) return Log::Warning("The room's challenge slots cannot be read; they stay as they were");
    for (const auto& [id, slot] : challengeModeData->ChallengeModesMap()) {
        if (!slot) continue;
        if (const ChallengeModeNetworkData* record = slots->Find(id)) {
            slot->challengeModeNetworkData = *record;
            slot->SetIsOccupied(true);
            // Participants already assigned to the slot are kept; otherwise they are built anew
            // from the record at each update, so names missing at first can be filled in by a
            // later one. A member who is not found gets a default model.
            const bool isAssigned =
                slot->challengeParticipantsData && slot->challengeParticipantsData->isChallengeDataAlreadyAssigned;
            if (!isAssigned && record->participantId.size() == 2) {
                ChallengeParticipantsData participants;
                participants.ownUserModel = GetOnlineUserModel(record->participantId[0]).value_or(OnlineUserModel{});
                participants.opponentUserModel =
                    GetOnlineUserModel(record->participantId[1]).value_or(OnlineUserModel{});
                participants.challengeModeType = record->challengeModeType;
                slot->challengeParticipantsData = std::move(participants);
            }
        } else if (slot->IsOccupied() || slot->challengeModeNetworkData) {
            // Not in the published set, so the slot is free. Slots that were free already do not
            // come here, which spares them a needless SetIsOccupied call.
            slot->SetIsOccupied(false);
            slot->challengeModeNetworkData.reset();
        }
    }
    // Both calls come after the loop, so that whoever listens to challengeDataUpdated sees all
    // slots in their new state and not a mixture.
    challengeModeData->SyncOccupancy();
    challengeModeData->challengeDataUpdated();
}

// Starts the challenge on a participant's side. The message names only the slot; who plays and
// when it starts come from the record received earlier through the room property.
void RelayChallengeModeNetwork::StartChallenge(const RoomRpcArgs& args, const RoomMessageInfo& info) {
    // The dedicated rooms' start of the same name carries no slot.
    const std::optional<int> slotId = SlotArg(args);
    if (!slotId) return;
    if (!IsFromMaster(info))
        return Log::Warning("StartChallenge from actor {0} refused: not the master client", info.senderActor);
    const Ref<ChallengeMode> slot = challengeModeData->Slot(*slotId);
    const std::string& own = Client()->NickName();
    if (!slot || !slot->challengeModeNetworkData || !m_Manager) {
        return Log::Warning("A start of slot {0}, which holds no challenge here, is dropped", *slotId);
    }
    const auto& ids = slot->challengeModeNetworkData->participantId;
    // A name that is not found gives an index equal to the size, which the next test refuses. For
    // participants A and B, B has index 1 and so needs at least two spawn points in the slot.
    const auto index = std::ranges::find(ids, own) - ids.begin();
    if (index >= std::ssize(ids) || index >= std::ssize(slot->spawnPoints)) {
        return Log::Warning("A start of slot {0} has no place for this player; dropped", *slotId);
    }
    m_Manager->OnStartChallenge(static_cast<uint8_t>(*slotId));
}

// Tells a player who is not taking part that a challenge has begun. The event is raised even
// without a record or known members; the names are then simply not filled in.
void RelayChallengeModeNetwork::OtherPlayerStartChallenge(const RoomRpcArgs& args, const RoomMessageInfo& info) {
    const std::optional<int> slotId = SlotArg(args);
    if (!slotId || !IsFromMaster(info)) return;
    const Ref<ChallengeMode> slot = challengeModeData->Slot(*slotId);
    if (!slot) return;
    Log::Info("OtherPlayerStartChallenge {0}", *slotId);
    ChallengeStartedViewArgs started{.challengeType = slot->GetChallengeModeType()};
    if (slot->challengeModeNetworkData && slot->challengeModeNetworkData->participantId.size() == 2) {
        const auto& ids = slot->challengeModeNetworkData->participantId;
        if (const auto one = GetOnlineUserModel(ids[0])) started.opponentNameOne = one->playerName;
        if (const auto two = GetOnlineUserModel(ids[1])) started.opponentNameTwo = two->playerName;
    }
    Asset<OtherPlayerChallengeStartEvent>()->Raise(started);
}

// Ending

Ref<ChallengeMode> RelayChallengeModeNetwork::RunningChallengeFrom(const RoomMessageInfo& info, std::string_view named,
                                                                   std::optional<int> slotId) const {
    // The common check for both reports of the end. It returns the running challenge only if the
    // sender is its other participant, the player named in the report takes part too, and the
    // slot, when given, is the running one. An empty result means the report must be dropped.
    const Ref<ChallengeMode> running = m_Manager ? m_Manager->CurrentRunningChallenge() : Ref<ChallengeMode>();
    if (!running || !running->challengeModeNetworkData) return {};
    const std::string sender = NickNameOf(info.senderActor);
    const ChallengeModeNetworkData& record = *running->challengeModeNetworkData;
    if (sender.empty() || sender == Client()->NickName() || !Lists(record, sender) || !Lists(record, named)) return {};
    if (slotId && *slotId != running->slotId) return {};
    return running;
}

// Sends the arrival to every participant except the one who arrived; the local game is not told
// here.
void RelayChallengeModeNetwork::OnPlayerReachedTarget(ChallengeMode& challenge, const std::string& playerId) {
    if (!challenge.challengeModeNetworkData) return;
    for (const std::string& participant : challenge.challengeModeNetworkData->participantId) {
        if (participant == playerId) continue;
        if (const RoomPlayer* player = GetPlayer(participant))
            Send("OnPlayerReachedTargetRpc", player->actorNumber, {playerId});
    }
}

void RelayChallengeModeNetwork::OnPlayerReachedTargetRpc(const RoomRpcArgs& args, const RoomMessageInfo& info) {
    const std::optional<std::string> playerId = RoomArg<std::string>(args, 0);
    const Ref<ChallengeMode> running =
        playerId ? RunningChallengeFrom(info, *playerId, std::nullopt) : Ref<ChallengeMode>();
    if (!running) return Log::Warning("A report of reaching the target that is not from the opponent is dropped");
    running->OnOtherPlayerReachedTarget(*playerId);
}

// Ends the challenge on both sides: the local player's end goes straight to the manager, the
// other's as a message. The master is asked last to free the slot, and is asked even when the
// opponent has already left.
void RelayChallengeModeNetwork::CompleteChallenge(ChallengeMode& challenge, const std::string& myId,
                                                  const std::string& winnerId, const std::string& winCause) {
    if (!challenge.challengeModeNetworkData) return;
    // Kept as uint8_t so that it is sent as the byte that SlotArg reads on the other side.
    const uint8_t slotId = challenge.slotId;
    for (const std::string& participant : challenge.challengeModeNetworkData->participantId) {
        if (participant == myId) {
            if (m_Manager) m_Manager->OnCompleteChallenge(slotId, winnerId, winCause);
        } else if (const RoomPlayer* player = GetPlayer(participant)) {
            Send("OnCompleteChallengeRpc", player->actorNumber, {slotId, winnerId, winCause});
        }
    }
    SendToMaster("ClearSlotRcp", {slotId});
}

void RelayChallengeModeNetwork::OnCompleteChallengeRpc(const RoomRpcArgs& args, const RoomMessageInfo& info) {
    const std::optional<int> slotId = SlotArg(args);
    const std::optional<std::string> winnerId = RoomArg<std::string>(args, 1);
    // The cause may be missing and becomes an empty text, whereas a message without a slot or a
    // winner is dropped.
    const std::string winCause = RoomArg<std::string>(args, 2).value_or("");
    if (!slotId || !winnerId || !RunningChallengeFrom(info, *winnerId, slotId)) {
        return Log::Warning("An end of a challenge that is not from the opponent is dropped");
    }
    // m_Manager needs no test here: RunningChallengeFrom returns nothing when there is no manager.
    m_Manager->OnCompleteChallenge(static_cast<uint8_t>(*slotId), *winnerId, winCause);
}

// Two separate duties: each client ends its own running challenge if the opponent was in it, and
// the master also looks for slots to close. A slot whose other player stays is not closed for this
// leaving; it waits for ClearSlotRcp or its time limit.
void RelayChallengeModeNetwork::OnPlayerLeftRoom(const RoomPlayer& player) {
    Log::Info("On Player Left : {0}", player.nickName);
    const Ref<ChallengeMode> running = m_Manager ? m_Manager->CurrentRunningChallenge() : Ref<ChallengeMode>();
    if (running && running->IsOccupied() && running->challengeModeNetworkData &&
        Lists(*running->challengeModeNetworkData, player.nickName)) {
        running->OnOpponentLeftRoom();
    }
    if (Client()->IsMasterClient() && IsAnyChallengeNeedToAutoClose()) UpdateSlotNetworkData();
}

// Repeats the last end that the manager still holds as unsettled. This may reach a player who has
// it already: if that game no longer runs the challenge, RunningChallengeFrom drops the repeat.
void RelayChallengeModeNetwork::OnRejoinedRoom() {
    const std::optional<ChallengeModeGameManager::SaidEnd> ended = m_Manager ? m_Manager->UnsettledEnd() : std::nullopt;
    if (!ended) return;
    Log::Info("Back in the room: slot {0}'s end is said again", ended->slotId);
    const std::string& own = Client()->NickName();
    for (const std::string& participant : ended->participantIds) {
        if (participant == own) continue;
        const RoomPlayer* player = GetPlayer(participant);
        if (!player) continue;
        // The arrival first, which the other's game answers with its own end, as when it comes in time.
        if (ended->hasReachedTarget) Send("OnPlayerReachedTargetRpc", player->actorNumber, {own});
        Send("OnCompleteChallengeRpc", player->actorNumber, {ended->slotId, ended->winnerId, ended->winCause});
    }
    // Sent even if the opponent is gone, since the slot may still be held. If the master has
    // already freed it, the clearing is refused there.
    SendToMaster("ClearSlotRcp", {ended->slotId});
}

void RelayChallengeModeNetwork::OnMasterClientSwitched(const RoomPlayer& master) {
    // Only the new master acts. Its slots are already filled from the room property, so it can
    // close at once what went stale under the previous master.
    if (master.actorNumber == Client()->LocalActor() && IsAnyChallengeNeedToAutoClose()) UpdateSlotNetworkData();
}

}  // namespace NORV::Velkor
