/*
 * Carries a two-player challenge from the request to the result, turning calls from other players
 * and notices from the server into calls on the challenge manager and the world's slots. Players
 * are known by string ids, but calls are addressed by a one-byte actor id, so most methods
 * translate between the two first and take zero as not found. A request is stored on the manager
 * until it is accepted. The server's start notice then writes a network record into the slot, and
 * the reports that end a race are checked against that record. Init starts the listening and
 * Dispose ends it.
 */
#include "online/challenges/game_server_challenge_mode_network.h"

#include "backend/data/backend_player.h"
#include "gameplay/missions/data/challenge_mode_data.h"
#include "online/car/game_server_network_car.h"
#include "online/challenges/challenge_mode_game_manager.h"
#include "online/game_server/game_server_util.h"
#include "platform/base/enum_names.h"
#include "realtime/client/in_game_calls.h"
#include "realtime/client/network_client_controller.h"
#include "realtime/rooms/norv_rpc_mapping.h"

namespace NORV::Velkor {

namespace Rt = RealtimeMultiplayer;

namespace {

const std::string& OwnId() {
    return Asset<BackendPlayerScriptableData>()->BackendId();
}

// The type arrives from another player's game as a plain number, so it may hold a value that names
// no enumerator. The upper bound is the RandomPoint enumerator: one added after it would be
// dropped as unknown until the bound moves too.
bool IsKnownType(ChallengeModeType type) {
    return static_cast<int>(type) >= 0 && static_cast<int>(type) <= static_cast<int>(ChallengeModeType::RandomPoint);
}

bool Lists(const ChallengeModeNetworkData& record, std::string_view playerId) {
    return std::ranges::find(record.participantId, playerId) != record.participantId.end();
}

}  // namespace

// The strings are the names that the view's RPC calls below send, so a rename must be made in both
// places. Senders pass every argument but the last: each handler takes the RpcSenderInfo as an
// extra one.
void GameServerChallengeModeNetwork::AddMethods(Rt::NorvRpcMapping& mapping) {
    mapping.Add("ChallengePlayerRpc", &GameServerChallengeModeNetwork::ChallengePlayerRpc);
    mapping.Add("OnPlayerReachedTargetRpc", &GameServerChallengeModeNetwork::OnPlayerReachedTargetRpc);
    mapping.Add("OnCompleteChallengeRpc", &GameServerChallengeModeNetwork::OnCompleteChallengeRpc);
}

// Looked up afresh at each use and empty while there is no controller, so callers test it before
// they use it.
Ref<Rt::NetworkRealtimeClient> GameServerChallengeModeNetwork::Client() const {
    return Rt::NetworkClientController::Instance();
}

// Listening

void GameServerChallengeModeNetwork::Init(Ref<ChallengeModeGameManager> manager) {
    // Stored before the early return, so a second Init still changes the manager while the
    // callbacks are not added twice.
    m_Manager = manager;
    const Ref<Rt::NetworkClientController> client = Rt::NetworkClientController::Instance();
    if (!client || m_IsListening) return;
    m_IsListening = true;
    RegisterView();
    client->AddCallbacks(Ref<Rt::INetworkListener>(this));
    client->GetNetworkDataHelper().onPlayerLeft.Add(this, &GameServerChallengeModeNetwork::OnPlayerLeft);
}

// When Init comes after the start, m_IsListening is still false here and Init registers the view
// itself.
void GameServerChallengeModeNetwork::OnStart() {
    // The manager may have started listening before the view was made.
    if (m_IsListening) RegisterView();
}

// Does nothing while the view or the client is missing, which is why it can be tried both from
// Init and from OnStart.
void GameServerChallengeModeNetwork::RegisterView() {
    const Ref<Rt::NetworkClientController> client = Rt::NetworkClientController::Instance();
    if (const Ref<Rt::NorvNetworkView> view = GetNorvNetworkView(); view && client) {
        client->GetNetworkViewHelper().AddBakedView(*view);
    }
}

void GameServerChallengeModeNetwork::Dispose() {
    const Ref<Rt::NetworkClientController> client = Rt::NetworkClientController::Instance();
    if (!client || !m_IsListening) return;
    // Clearing the flag lets a later Init register everything again. The three removals below
    // match the three registrations of Init, so a new one there needs its partner here.
    m_IsListening = false;
    client->RemoveCallbacks(Ref<Rt::INetworkListener>(this));
    if (const Ref<Rt::NorvNetworkView> view = GetNorvNetworkView())
        client->GetNetworkViewHelper().RemoveNetworkView(*view);
    client->GetNetworkDataHelper().onPlayerLeft.RemoveAll(this);
}

// Identity and time

std::optional<OnlineUserModel> GameServerChallengeModeNetwork::GetOnlineUserModel(const std::string& playerId) const {
    const Ref<Rt::NetworkRealtimeClient> client = Client();
    if (!client) return std::nullopt;
    const uint8_t actorId = client->GetNetworkDataHelper().GetActorIdFromBackendId(playerId);
    // Actor id 0 stands for a player who is not found, so it is never looked up. Either miss gives
    // nullopt, which callers must expect for somebody who has left.
    const Rt::NetworkPlayer* player = actorId ? client->GetNetworkDataHelper().FindPlayer(actorId) : nullptr;
    if (!player) return std::nullopt;
    return GameServerUtil::CreateOnlineUserModel(*player);
}

// The clock for the start time of a race and for the deadlines in ignoreRequests; both are
// compared or built with this value, so a local clock must not be mixed in. Without a client it is
// 0.
double GameServerChallengeModeNetwork::GetNetworkTime() const {
    const Ref<Rt::NetworkRealtimeClient> client = Client();
    return client ? client->Time() : 0;
}

IChallengeModeNetworkPlayer* GameServerChallengeModeNetwork::GetNetworkPlayer(const std::string& playerId) const {
    const Ref<Rt::NetworkRealtimeClient> client = Client();
    if (!client || playerId.empty()) return nullptr;
    const uint8_t actorId = client->GetNetworkDataHelper().GetActorIdFromBackendId(playerId);
    if (!actorId) return nullptr;
    // An actor can have several views; the first that is a car view answers. The result is a plain
    // pointer that owns nothing, so it should be fetched again rather than kept.
    for (const Ref<Rt::NorvNetworkView>& view : client->GetViewsByActorId(actorId)) {
        if (const Ref<CarNetworkView> car = view.As<CarNetworkView>()) {
            return car->GetGameServerNetworkCar().Get();
        }
    }
    return nullptr;
}

// Asking

void GameServerChallengeModeNetwork::Challenge(const ChallengePlayerArgs& args) {
    Log::Info("Challenge : {0}", EnumName(args.challengeModeType));
    const Ref<Rt::NetworkRealtimeClient> client = Client();
    const Ref<Rt::NorvNetworkView> view = GetNorvNetworkView();
    if (!client || !view) return;
    // Zero when the challenged player is not found; the approval below is then not sent.
    const uint8_t actorId = client->GetNetworkDataHelper().GetActorIdFromBackendId(args.playerId);
    view->RPC("ChallengePlayerRpc", actorId, args.challengeModeType, args.autoStartChallenge);
    // The server starts a challenge only once both sides have agreed to it: this is the challenger's agreement.
    if (actorId) Approve({args.challengeModeType, {OwnId(), args.playerId}});
}

void GameServerChallengeModeNetwork::ChallengePlayerRpc(ChallengeModeType type, bool autoStartChallenge,
                                                        Rt::RpcSenderInfo sender) {
    const Ref<Rt::NetworkRealtimeClient> client = Client();
    // The challenger is identified by the actor id of the sender and not by anything in the
    // message, which carries no player id.
    const Rt::NetworkPlayer* challenger =
        client ? client->GetNetworkDataHelper().FindPlayer(sender.senderActorId) : nullptr;
    if (!challenger || !m_Manager) return;
    if (!IsKnownType(type))
        return Log::Warning("A challenge of an unknown type {0} is dropped", static_cast<int>(type));
    Log::Info("Challenge Received : {0}", challenger->nickName);
    Log::Info("Auto Accept Challenge is {0}", autoStartChallenge);

    const OnlineUserModel model = GameServerUtil::CreateOnlineUserModel(*challenger);
    // For a deadline of 500, a request at 480 is dropped, while one at 500 or later erases the
    // entry and goes on. The pointer leads into the map, so it must not be read after the erase.
    if (const double* until = challengeModeData->ignoreRequests.Find(model.userId)) {
        if (GetNetworkTime() < *until) return Log::Info("Ignored request of {0}", model.playerName);
        challengeModeData->ignoreRequests.erase(model.userId);
    }
    if (!autoStartChallenge) {
        Asset<IncomingChallengeEvent>()->Raise({.challengeModeType = type, .onlineUserModel = model});
    }
    // Stored for a request that waits for an answer as well as for one that starts by itself,
    // since Accept takes no argument and agrees to the last request stored here. The challenger
    // comes first, the same order in which Challenge lists the two in its own approval.
    m_Manager->challengeModeRequestConfig = ChallengeModeRequestConfig{type, {challenger->playerId, OwnId()}};
    // Must follow the assignment above, or Accept would find no request or an older one.
    if (autoStartChallenge) Accept();
}

void GameServerChallengeModeNetwork::Accept() {
    if (m_Manager && m_Manager->challengeModeRequestConfig) Approve(*m_Manager->challengeModeRequestConfig);
}

// Collects the ids of all slots of the type, occupied or not, because the choice among them is the
// server's. Slots 3 and 5 of the type, with times of 90 and 150, are sent as {3, 5} with 150: the
// time is that of the last match. Ids are narrowed to one byte, so slot ids must stay within 0 to
// 255.
void GameServerChallengeModeNetwork::Approve(const ChallengeModeRequestConfig& request) const {
    std::vector<uint8_t> slots;
    // Sent as it is only when no slot has the type; the slot list is then empty.
    uint16_t maxDuration = 120;
    for (const auto& [id, slot] : challengeModeData->ChallengeModesMap()) {
        if (!slot || slot->GetChallengeModeType() != request.challengeModeType) continue;
        slots.push_back(static_cast<uint8_t>(id));
        maxDuration = static_cast<uint16_t>(slot->challengeMaxTime);
    }
    const Ref<Rt::NetworkClientController> client = Rt::NetworkClientController::Instance();
    if (Rt::InGameCalls* calls = client ? client->GetNetworkCalls<Rt::InGameCalls>() : nullptr) {
        calls->ChallengeModeApproval(request.participantId, static_cast<uint8_t>(request.challengeModeType), slots,
                                     maxDuration);
    }
}

// Starting

void GameServerChallengeModeNetwork::OnChallengeModeStartNotification(const Rt::ChallengeStartNotificationRpc& notice) {
    const Ref<ChallengeMode> slot = challengeModeData->Slot(notice.slotId);
    if (!slot)
        return Log::Warning("A start notice for slot {0}, which this world does not have, is dropped", notice.slotId);
    // The cast accepts any number; the comparison with the slot's own type below is what turns
    // away an unknown one.
    const auto type = static_cast<ChallengeModeType>(notice.challengeData.challengeModeType);
    std::vector<std::string> participants;
    for (const Rt::FixedString32Bytes& id : notice.challengeData.participantIds) participants.push_back(id.ToString());
    // Checked before the slot is touched, so a notice that does not fit leaves the old record as
    // it was. The count also guards the reads of participants[0] and participants[1] further down.
    if (participants.size() != 2 || type != slot->GetChallengeModeType()) {
        return Log::Warning("A start notice for slot {0} that does not fit it is dropped", notice.slotId);
    }
    // Written on every client that has the slot, not only for the two racers. The start is counted
    // from the moment this client handles the notice: at network time 200 it is 200 plus
    // StartDelaySeconds. The participants kept here decide later whose reports are taken.
    slot->challengeModeNetworkData =
        ChallengeModeNetworkData{.slotId = notice.slotId,
                                 .challengeModeType = type,
                                 .participantId = participants,
                                 .startTime = GetNetworkTime() + ChallengeMode::StartDelaySeconds,
                                 .networkSeed = notice.challengeData.networkSeed};
    std::vector<uint8_t> allocated(notice.allocatedSlots.begin(), notice.allocatedSlots.end());
    SetupChallengesOccupancy(allocated);

    // A racer's own game starts the race and returns, so it never announces its own challenge as
    // one between other players.
    if (Lists(*slot->challengeModeNetworkData, OwnId())) {
        if (m_Manager) m_Manager->OnStartChallenge(notice.slotId);
        slot->SetIsOccupied(true);
        // SetupChallengesOccupancy has synced already, but the slot's flag was set again since
        // then.
        challengeModeData->SyncOccupancy();
        return;
    }
    Log::Info("OtherPlayerStartChallenge {0}", notice.slotId);
    const std::optional<OnlineUserModel> first = GetOnlineUserModel(participants[0]);
    const std::optional<OnlineUserModel> second = GetOnlineUserModel(participants[1]);
    // Only the announcement is lost when a name cannot be found; the record and the occupancy set
    // above stay.
    if (!first || !second) return Log::Info("Challenge Notification data NOt Found ");
    Log::Info("Challenge between {0} and {1}", first->playerName, second->playerName);
    Asset<OtherPlayerChallengeStartEvent>()->Raise({.opponentNameOne = first->playerName,
                                                    .opponentNameTwo = second->playerName,
                                                    .challengeType = slot->GetChallengeModeType()});
}

void GameServerChallengeModeNetwork::OnUpdateAllocatedSlotsRpc(const Rt::UpdateAllocatedSlotsRpc& slots) {
    SetupChallengesOccupancy({slots.allocatedSlots.begin(), slots.allocatedSlots.end()});
}

bool GameServerChallengeModeNetwork::ContainSlot(const std::vector<uint8_t>& allocatedSlots, uint8_t slotId) {
    return std::ranges::find(allocatedSlots, slotId) != allocatedSlots.end();
}

// The list is the whole state and not a change to it: a slot that is missing from it becomes free.
// With slots 1, 2 and 3, of which 2 is occupied, the list {3} frees 2, occupies 3 and leaves 1
// alone.
void GameServerChallengeModeNetwork::SetupChallengesOccupancy(const std::vector<uint8_t>& allocatedSlots) {
    for (const auto& [id, slot] : challengeModeData->ChallengeModesMap()) {
        if (!slot) continue;
        const bool isOccupied = ContainSlot(allocatedSlots, static_cast<uint8_t>(id));
        if (isOccupied == slot->IsOccupied()) continue;
        slot->SetIsOccupied(isOccupied);
    }
    // Done once after the loop, so that listeners see all slots in their new state, and done even
    // when no slot changed.
    challengeModeData->SyncOccupancy();
    challengeModeData->challengeDataUpdated();
}

// Ending

Ref<ChallengeMode> GameServerChallengeModeNetwork::RunningChallengeFrom(uint8_t senderActorId, std::string_view named,
                                                                        std::optional<uint8_t> slotId) const {
    const Ref<ChallengeMode> running = m_Manager ? m_Manager->CurrentRunningChallenge() : Ref<ChallengeMode>();
    const Ref<Rt::NetworkRealtimeClient> client = Client();
    if (!running || !running->challengeModeNetworkData || !client) return {};
    const ChallengeModeNetworkData& record = *running->challengeModeNetworkData;
    const std::string sender = client->GetNetworkDataHelper().GetBackendIdFromActorId(senderActorId);
    // An actor id without a player gives an empty id, which is refused first. The named player may
    // be either racer, since a loser's game may report the other's win, but the sender must be the
    // opponent and not this player.
    if (sender.empty() || sender == OwnId() || !Lists(record, sender) || !Lists(record, named)) return {};
    // Keeps a late message about an earlier slot from touching the present race: with slot 2
    // running, an end of slot 1 gives an empty result. Reports of reaching the target carry no
    // slot and skip this test.
    if (slotId && *slotId != running->slotId) return {};
    return running;
}

void GameServerChallengeModeNetwork::OnPlayerReachedTarget(ChallengeMode& challenge, const std::string& playerId) {
    const Ref<Rt::NetworkRealtimeClient> client = Client();
    const Ref<Rt::NorvNetworkView> view = GetNorvNetworkView();
    if (!client || !view || !challenge.challengeModeNetworkData) return;
    // Tells each participant except the one who arrived; one who is no longer found is passed
    // over.
    for (const std::string& participant : challenge.challengeModeNetworkData->participantId) {
        if (participant == playerId) continue;
        if (const uint8_t actorId = client->GetNetworkDataHelper().GetActorIdFromBackendId(participant)) {
            view->RPC("OnPlayerReachedTargetRpc", actorId, playerId);
        }
    }
}

void GameServerChallengeModeNetwork::OnPlayerReachedTargetRpc(std::string playerId, Rt::RpcSenderInfo sender) {
    const Ref<ChallengeMode> running = RunningChallengeFrom(sender.senderActorId, playerId, std::nullopt);
    if (!running)
        return Log::Warning("A report that {0} reached the target is not from the opponent; dropped", playerId);
    running->OnOtherPlayerReachedTarget(playerId);
}

// Ends the race in three places. With participants A and B, and B's game calling with B as the
// winner, A gets the RPC, B's manager is told directly, and the server gets {B}.
void GameServerChallengeModeNetwork::CompleteChallenge(ChallengeMode& challenge, const std::string& myId,
                                                       const std::string& winnerId, const std::string& winCause) {
    const Ref<Rt::NetworkClientController> client = Rt::NetworkClientController::Instance();
    // Not required by the check below: without a view only the call to the opponent is left out,
    // while the local end and the word to the server still go through.
    const Ref<Rt::NorvNetworkView> view = GetNorvNetworkView();
    if (!client || !challenge.challengeModeNetworkData) return;
    const uint8_t slotId = challenge.slotId;
    for (const std::string& participant : challenge.challengeModeNetworkData->participantId) {
        if (participant == myId) {
            if (m_Manager) m_Manager->OnCompleteChallenge(slotId, winnerId, winCause);
        } else if (const uint8_t actorId = client->GetNetworkDataHelper().GetActorIdFromBackendId(participant);
                   actorId && view) {
            view->RPC("OnCompleteChallengeRpc", actorId, slotId, winnerId, winCause);
        }
    }
    if (Rt::InGameCalls* calls = client->GetNetworkCalls<Rt::InGameCalls>())
        calls->CompleteChallenge(slotId, {winnerId});
}

void GameServerChallengeModeNetwork::OnCompleteChallengeRpc(uint8_t slotId, std::string winnerId, std::string winCause,
                                                            Rt::RpcSenderInfo sender) {
    if (!RunningChallengeFrom(sender.senderActorId, winnerId, slotId)) {
        return Log::Warning("An end of slot {0} that is not from the opponent is dropped", slotId);
    }
    // The manager needs no test of its own, because RunningChallengeFrom gives a challenge only
    // when there is one.
    m_Manager->OnCompleteChallenge(slotId, winnerId, winCause);
}

// Goes to OnServerResult and not to OnCompleteChallenge, so the manager can tell the server's word
// from a player's. An empty list of winners changes nothing, and only the first entry is read.
void GameServerChallengeModeNetwork::OnChallengeResult(const Rt::CompleteChallengeRpc& result) {
    if (!m_Manager || result.winnersIds.IsEmpty()) return;
    m_Manager->OnServerResult(result.slotId, result.winnersIds[0].ToString());
}

// Called for anybody who leaves the room, so the race hears of it only when its slot is still
// occupied and its record lists that player.
void GameServerChallengeModeNetwork::OnPlayerLeft(const Rt::NetworkPlayer& player) {
    Log::Info("On Player Left : {0}", player.nickName);
    const Ref<ChallengeMode> running = m_Manager ? m_Manager->CurrentRunningChallenge() : Ref<ChallengeMode>();
    if (!running || !running->IsOccupied() || !running->challengeModeNetworkData) return;
    if (Lists(*running->challengeModeNetworkData, player.playerId)) running->OnOpponentLeftRoom();
}

}  // namespace NORV::Velkor
