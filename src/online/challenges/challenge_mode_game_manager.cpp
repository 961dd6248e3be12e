/*
 * Takes the local player's challenge from request to settled result. Requests and endings go out
 * to the challenge network, and the state moves when the network calls back: OnStartChallenge puts
 * the slot's challenge in m_CurrentRunningChallenge, and a routine waits for the opponent before
 * it raises the start event. EndChallenge then copies the outcome into m_LastEnded, tells the
 * listeners and cleans the slot. OnServerResult and OnWinRefused work on that copy later, and its
 * isSettled flag lets the outcome be corrected once at most.
 */
#include "online/challenges/challenge_mode_game_manager.h"

#include "backend/data/backend_events.h"
#include "backend/data/backend_player.h"
#include "backend/data/cloud_function.h"
#include "car/car_properties.h"
#include "car/garage/data/car_configuration.h"
#include "car/garage/data/car_data_assets.h"
#include "car/garage/data/car_engine.h"
#include "core/data/game_state.h"
#include "core/data/player_config.h"
#include "economy/data/economy_events.h"
#include "online/challenges/challenge_mode_base.h"
#include "online/challenges/challenge_win_claims.h"
#include "online/data/selected_map_type_data.h"
#include "online/data/user_custom_properties.h"
#include "platform/base/enum_names.h"
#include "platform/base/json.h"
#include "services/data/analytics_log_event.h"

namespace NORV::Velkor {

namespace {

const std::string& OwnId() {
    return Asset<BackendPlayerScriptableData>()->BackendId();
}

Ref<CarConfiguration> SelectedCar() {
    return Asset<CarContainer>()->GetCar(Asset(CarPreferences::SelectedCarId)->Value());
}

// A null car gives an empty name, so the participants record can be filled without one.
std::string FakeCarName(const Ref<CarConfiguration>& car) {
    return car ? car->ShownCarName() : std::string();
}

}  // namespace

// Making and going

void ChallengeModeGameManager::OnManagerCreate() {
    // Creation and SetChallengeModeNetwork may come in either order. Whichever comes second calls
    // Init: a network that was set earlier is started here, a later one finds this flag set and is
    // started there.
    m_IsCreated = true;
    if (IChallengeModeNetwork* network = ChallengeModeNetwork()) network->Init(this);
}

void ChallengeModeGameManager::OnManagerDestroy() {
    if (IChallengeModeNetwork* network = ChallengeModeNetwork()) network->Dispose();
    Asset<ChallengePlayerEvent>()->RemoveListeners(this);
    Asset<IgnoreChallengeRequestEvent>()->RemoveListeners(this);
    Asset<AcceptChallengeEvent>()->RemoveListeners(this);
    Asset<ChallengeWinRefusedEvent>()->RemoveListeners(this);
    // The slots are cleaned before the update is raised, so its listeners read the emptied slots.
    m_ChallengeModeData->CleanAllChallenges();
    m_ChallengeModeData->challengeDataUpdated();
    m_CurrentRunningChallenge = {};
}

void ChallengeModeGameManager::AddListeners() {
    Asset<ChallengePlayerEvent>()->AddListener(this, &ChallengeModeGameManager::Challenge);
    Asset<ChallengeWinRefusedEvent>()->AddListener(this, &ChallengeModeGameManager::OnWinRefused);
    Asset<IgnoreChallengeRequestEvent>()->AddListener(this, &ChallengeModeGameManager::OnIgnoreChallengeRequestEvent);
    Asset<AcceptChallengeEvent>()->AddListener(this, &ChallengeModeGameManager::Accept);
}

void ChallengeModeGameManager::SetChallengeModeNetwork(Ref<Component> network) {
    challengeModeNetwork = network;
    if (IChallengeModeNetwork* started = ChallengeModeNetwork(); started && m_IsCreated) started->Init(this);
}

// A component that does not implement the interface also gives null here, so callers need only one
// test for both cases.
IChallengeModeNetwork* ChallengeModeGameManager::ChallengeModeNetwork() const {
    return challengeModeNetwork ? dynamic_cast<IChallengeModeNetwork*>(challengeModeNetwork.Get()) : nullptr;
}

// Asking and answering

void ChallengeModeGameManager::Challenge(const ChallengePlayerArgs& args) {
    if (IChallengeModeNetwork* network = ChallengeModeNetwork()) network->Challenge(args);
}

void ChallengeModeGameManager::Accept() {
    if (IChallengeModeNetwork* network = ChallengeModeNetwork()) network->Accept();
}

void ChallengeModeGameManager::OnIgnoreChallengeRequestEvent(const std::string& userId) {
    IChallengeModeNetwork* network = ChallengeModeNetwork();
    if (!network) return;
    // The value is the time at which the refusal ends, not when it began: ignored at network time
    // 1000, the entry holds 1300. Ignoring the same user again overwrites it and so starts the 300
    // seconds anew.
    m_ChallengeModeData->ignoreRequests[userId] = network->GetNetworkTime() + IgnoreSeconds;
}

// Starting

void ChallengeModeGameManager::OnStartChallenge(uint8_t slotId) {
    const Ref<ChallengeMode> challenge = m_ChallengeModeData->Slot(slotId);
    // An unknown slot returns before anything is changed, so a challenge that already runs stays
    // the current one.
    if (!challenge) return Log::Warning("No challenge slot {0} here; the start is dropped", slotId);
    // Set before the routine starts, because its waiting loop runs only while this field is
    // filled. It also lets an end that arrives during the wait find the challenge.
    m_CurrentRunningChallenge = challenge;
    challenge->slotId = slotId;
    const std::string ownId = OwnId();
    challenge->PrepareChallenge(ownId);
    StartRoutine(WaitAndStartChallenge(ownId));
}

// The id is taken by value: the routine outlives the call that started it, and a reference to the
// caller's string would dangle after the first wait.
Routine ChallengeModeGameManager::WaitAndStartChallenge(std::string ownId) {
    // The opponent's car may still be on its way; nothing here gives up on it.
    while (m_CurrentRunningChallenge &&
           !ChallengeModeNetwork()->GetNetworkPlayer(m_CurrentRunningChallenge->GetOpponentId(ownId).value_or(""))) {
        // Looks again once a second. The loop also ends when the challenge does, since
        // EndChallenge empties the field.
        co_await Seconds(1);
    }
    // Read only after the wait. Null means that the challenge ended meanwhile, and then no start
    // is raised, counted or logged.
    const Ref<ChallengeMode> challenge = m_CurrentRunningChallenge;
    if (!challenge) co_return;
    // The record has to be filled before the event is raised, so that listeners find both players'
    // names and cars in it.
    FillParticipantsData(*challenge, ownId);
    Asset<GamePlayChallengeStartEvent>()->Raise(challenge);
    // Counted only now, so a challenge that ended before the opponent's car arrived is not counted
    // as a play.
    UpdateUserChallengeData(challenge->GetChallengeModeType());
    SendStartAnalytics();
    Log::Info("Start Challenge : {0}", challenge->IsOccupied());
}

void ChallengeModeGameManager::FillParticipantsData(ChallengeMode& challenge, const std::string& ownId) {
    IChallengeModeNetwork& network = *ChallengeModeNetwork();
    ChallengeParticipantsData participants;
    const std::string opponentId = challenge.GetOpponentId(ownId).value_or("");
    // A player whom the network has no model for still gets one that holds just the id, so the
    // record names both sides in any case.
    participants.ownUserModel = network.GetOnlineUserModel(ownId).value_or(OnlineUserModel{.userId = ownId});
    participants.opponentUserModel =
        network.GetOnlineUserModel(opponentId).value_or(OnlineUserModel{.userId = opponentId});
    // Looked for in two places: first in the opponent's user properties, then in the settings of
    // the networked car. If neither has it, the id stays empty.
    std::string opponentCarId;
    if (!participants.opponentUserModel.userCustomProperties.empty()) {
        opponentCarId =
            UserCustomProperties::GetCustomProperties(participants.opponentUserModel.userCustomProperties).carId;
    }
    // In a room the identity carries no car: the opponent's networked car knows it.
    if (IChallengeModeNetworkPlayer* opponent =
            opponentCarId.empty() ? network.GetNetworkPlayer(opponentId) : nullptr) {
        const Ref<CarProperties> car = opponent->GetCarProperties();
        if (car && car->Settings().userCustomProperties) opponentCarId = car->Settings().userCustomProperties->carId;
    }
    participants.opponentCarName = FakeCarName(Asset<CarContainer>()->GetCar(opponentCarId));
    participants.ownCarName = FakeCarName(SelectedCar());
    participants.challengeModeType = challenge.GetChallengeModeType();
    participants.isChallengeDataAlreadyAssigned = true;
    // The record is built aside and moved in whole, which replaces whatever the slot held from an
    // earlier challenge.
    challenge.challengeParticipantsData = std::move(participants);
}

void ChallengeModeGameManager::SendStartAnalytics() {
    // Without a selected car, or with one that has no segment, the parameters are sent as empty
    // strings rather than left out.
    const Ref<CarConfiguration> car = SelectedCar();
    const GameStateData& state = Asset<GameStateScriptableData>()->Value();
    Asset<AnalyticsLogEvent>()->Log(
        "gameplay_challenge",
        {StringAnalyticsParameter("gameplay_type", std::string(EnumName(state.gamePlayState))),
         StringAnalyticsParameter("gameplay_map_type",
                                  std::string(EnumName(Asset<SelectedMapTypeData>()->SelectedMap()))),
         StringAnalyticsParameter("car_name", car ? car->realCarName : std::string()),
         StringAnalyticsParameter("car_segment", car && car->carSegment ? car->carSegment->segmentName : ""),
         StringAnalyticsParameter("gameplay_challenge_type",
                                  std::string(EnumName(m_CurrentRunningChallenge->GetChallengeModeType())))});
}

// Counting

void ChallengeModeGameManager::UpdateUserChallengeData(ChallengeModeType type) {
    Log::Info("updating challenge data");
    const Asset<ChallengeCountersData> counters;
    OrderedMap<ChallengeModeType, int> written;
    if (!counters->Value().empty()) {
        int* count = counters->Value().Find(type);
        if (!count) return;
        Log::Info("found key and incrementing {0}", EnumName(type));
        // The pointer leads into the local map, so the local count rises before the back-end has
        // answered. The copy taken next already holds the new number: a stored 4 is sent as 5.
        ++*count;
        written = counters->Value();
    } else {
        // The local map stays empty until the write has succeeded.
        for (const ChallengeModeType each : EnumValues<ChallengeModeType>()) written[each] = 0;
        // On the first play every type is sent, the played one with 1 and the others with 0, so
        // later plays find their key.
        written[type] = 1;
    }
    Asset<BackendUpdatePlayerDataEvent>()->Raise(
        {.updateValue = {{Constant::ChallengeCounters, ToJson(written)}},
         .action = {this, [](const UpdateUserDataResult* result, const BackendError* error) {
                        if (error) return Log::Error("Error in updating user challenge data : {0}", error->Message);
                        // The local map is replaced by what the back-end returns, not by what was
                        // sent. A reply without the counters leaves it as it is.
                        if (const std::string* stored = result->Data.Find(Constant::ChallengeCounters)) {
                            Log::Guarded(Constant::ChallengeCounters, [&] {
                                Asset<ChallengeCountersData>()->SetValue(
                                    FromJson<OrderedMap<ChallengeModeType, int>>(*stored));
                            });
                        }
                    }}});
}

// Ending

void ChallengeModeGameManager::OnPlayerReachedTarget(ChallengeMode& challenge, const std::string& playerId) {
    if (IChallengeModeNetwork* network = ChallengeModeNetwork()) network->OnPlayerReachedTarget(challenge, playerId);
}

void ChallengeModeGameManager::CompleteChallenge(ChallengeMode& challenge, const std::string& myId,
                                                 const std::string& winnerId, const std::string& winCause) {
    Log::Info("Data : {0}", myId);
    // Dropped before the network hears of it. For an occupied slot this method changes nothing
    // here either: the challenge ends once the network calls OnCompleteChallenge or
    // OnServerResult.
    if (!challenge.IsOccupied()) return Log::Info("Invalid Request");
    if (IChallengeModeNetwork* network = ChallengeModeNetwork())
        network->CompleteChallenge(challenge, myId, winnerId, winCause);
}

void ChallengeModeGameManager::OnCompleteChallenge(uint8_t slotId, const std::string& winnerId,
                                                   const std::string& winCause) {
    // False marks this end as the game's own word, which leaves it open to correction by
    // OnServerResult.
    EndChallenge(slotId, winnerId, winCause, false);
}

void ChallengeModeGameManager::OnServerResult(uint8_t slotId, const std::string& winnerId) {
    // Slots are used again, so the slot id alone does not tell which challenge is meant. The
    // winner must also be among the participants, or the result is taken to belong to other
    // players.
    const auto lists = [&](const std::vector<std::string>& ids) {
        return std::ranges::find(ids, winnerId) != ids.end();
    };
    const Ref<ChallengeMode> running = m_CurrentRunningChallenge;
    if (running && running->slotId == slotId && running->challengeModeNetworkData &&
        lists(running->challengeModeNetworkData->participantId)) {
        Log::Info("The server ended challenge slot {0}, which still ran here", slotId);
        // Ended with true, so the outcome is settled from the start and a repeated result changes
        // nothing.
        return EndChallenge(slotId, winnerId, "", true);
    }
    // The exchange stands last on purpose: the tests before it cut the chain short, so a result
    // for another slot or other players does not settle this one. The first match finds false,
    // sets true and goes on; each repeat finds true and returns.
    if (!m_LastEnded || m_LastEnded->slotId != slotId || !lists(m_LastEnded->participantIds) ||
        std::exchange(m_LastEnded->isSettled, true)) {
        return;
    }
    const bool isWinner = winnerId == OwnId();
    // Equal means that the screens were right. Shown won while the server names the opponent gives
    // false against true: the claim is withdrawn and the loss is shown.
    if (isWinner == m_LastEnded->wasShownWon) return;
    Log::Info("The server saw {0} win challenge slot {1}, not as this game ended it", winnerId, slotId);
    const Ref<ChallengeMode> challenge = m_LastEnded->challenge;
    if (!challenge) return;
    if (const Ref<ChallengeWinClaims> claims = GetManager<ChallengeWinClaims>()) {
        isWinner ? claims->Claim(challenge->GetChallengeModeType())
                 : claims->Withdraw(challenge->GetChallengeModeType());
    }
    ShowServersResult(isWinner);
}

// Hands out a copy, so the caller's data stays as it was when a later challenge replaces
// m_LastEnded.
std::optional<ChallengeModeGameManager::SaidEnd> ChallengeModeGameManager::UnsettledEnd() const {
    if (!m_LastEnded || m_LastEnded->isSettled) return std::nullopt;
    return SaidEnd{m_LastEnded->slotId, m_LastEnded->winnerId, m_LastEnded->winCause, m_LastEnded->participantIds,
                   m_LastEnded->hasReachedTarget};
}

bool ChallengeModeGameManager::AwaitsServersWord() const {
    if (!m_LastEnded || m_LastEnded->isSettled || !m_LastEnded->wasShownWon || !m_LastEnded->challenge) return false;
    const Ref<ChallengeWinClaims> claims = GetManager<ChallengeWinClaims>();
    // The unpaid wins are counted by challenge type, not by slot. Without a claims manager there
    // is nothing to wait for.
    return claims && claims->Unpaid(m_LastEnded->challenge->GetChallengeModeType()) > 0;
}

// The refusal names only a type, so it is matched with the last challenge's type and ignored
// unless that challenge was shown won and is still open.
void ChallengeModeGameManager::OnWinRefused(ChallengeModeType type) {
    // The back-end has the word of a server that this game no longer hears, its link lost: the claim is given up.
    if (!m_LastEnded || !m_LastEnded->challenge || m_LastEnded->isSettled || !m_LastEnded->wasShownWon ||
        m_LastEnded->challenge->GetChallengeModeType() != type) {
        return;
    }
    // Settling it here also makes OnServerResult drop a server result that still arrives for this
    // challenge.
    m_LastEnded->isSettled = true;
    ShowServersResult(false);
}

// Callers have made sure that m_LastEnded and its challenge are there, and have settled it; none
// of this is tested again.
void ChallengeModeGameManager::ShowServersResult(bool isWinner) {
    const Ref<ChallengeMode> challenge = m_LastEnded->challenge;
    m_LastEnded->wasShownWon = isWinner;
    // The screens read the opponent's name from the slot, which the first result screen has cleared.
    challenge->challengeParticipantsData = m_LastEnded->participants;
    Asset<ChallengeResultCorrectedEvent>()->Raise({.isWinner = isWinner, .challengeMode = challenge});
}

void ChallengeModeGameManager::EndChallenge(uint8_t slotId, const std::string& winnerId, const std::string& winCause,
                                            bool isServersWord) {
    const Ref<ChallengeMode> challenge = m_CurrentRunningChallenge;
    // Both sides may end it; the second notice finds nothing running.
    if (!challenge) return;
    Log::Info("Challenge Complete and winner : {0} : {1}", winnerId, winCause);
    // The opponent may leave before the start routine has filled the record.
    if (!challenge->challengeParticipantsData) challenge->challengeParticipantsData.emplace();
    ChallengeParticipantsData& participants = *challenge->challengeParticipantsData;
    if (IChallengeModeNetwork* network = ChallengeModeNetwork())
        participants.challengeCompleteTime = network->GetNetworkTime() - challenge->challengeStartTime;
    Log::Info("challenge completed in {0}", participants.challengeCompleteTime);
    const bool isWinner = winnerId == OwnId();
    // The copy must be made before the event and CleanChallenge, because the later correction
    // depends on participants and names that the slot may no longer hold by then.
    m_LastEnded = EndedChallenge{
        .slotId = slotId,
        .challenge = challenge,
        .participantIds = challenge->challengeModeNetworkData ? challenge->challengeModeNetworkData->participantId
                                                              : std::vector<std::string>{},
        .participants = participants,
        .winnerId = winnerId,
        .winCause = winCause,
        .hasReachedTarget = challenge.As<ChallengeModeBase>() && challenge.As<ChallengeModeBase>()->HasReachedTarget(),
        .wasShownWon = isWinner,
        .isSettled = isServersWord};
    Asset<GamePlayChallengeCompleteEvent>()->Raise({.isWinner = isWinner, .challengeMode = challenge});
    if (const Ref<ChallengeWinClaims> claims = GetManager<ChallengeWinClaims>(); isWinner && claims)
        claims->Claim(challenge->GetChallengeModeType());
    challenge->CleanChallenge();
    // Emptied last, so CurrentRunningChallenge still returns this challenge while the listeners of
    // the complete event run.
    m_CurrentRunningChallenge = {};
}

}  // namespace NORV::Velkor
