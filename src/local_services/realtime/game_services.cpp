#include "local_services/realtime/game_services.h"

#include "platform/base/crypto.h"

namespace NORV::LocalServices {
namespace {

constexpr int MaxTimersPerPlayer = 64;
/// The timer of the police's escort to the jail, which the officer starts and the drifter observes.
constexpr uint8_t EscortTimerType = 6;

int32_t RandomSeed() {
    const std::string bytes = Crypto::RandomBytes(sizeof(int32_t));
    return Rt::DataStreamReader(bytes).Read<int32_t>();
}

}  // namespace

// Prisons

bool Prisons::Receive(Connection& from, const Rt::Frame& frame) {
    return Route(*this, from, frame, &Prisons::OnOccupy, &Prisons::OnFree, &Prisons::OnStatus);
}

bool Prisons::Exists(Cell cell) const {
    const auto plan = std::ranges::find(m_Plans, cell.first, &PrisonPlan::id);
    return plan != m_Plans.end() && std::ranges::count(plan->cells, cell.second) > 0;
}

void Prisons::Release(uint8_t prisonerId) {
    std::erase_if(m_Prisoners, [&](const auto& entry) { return entry.second == prisonerId; });
}

void Prisons::OnOccupy(Connection& from, const Rt::OccupyPrisonCellRequest& request) {
    const Cell cell{request.prisonId, request.cellToOccupy};
    const uint8_t prisonerId = request.prisonerActorId;
    const bool isAllowed = prisonerId == from.actorId || (from.IsPolice() && m_Players.Find(prisonerId));
    if (!isAllowed || !Exists(cell) || m_Prisoners.contains(cell)) {
        return from.Send(Rt::OccupyPrisonCellResponse{request.prisonId, Rt::NoPrisonCell});
    }
    Release(prisonerId);
    m_Prisoners[cell] = prisonerId;
    from.Send(Rt::OccupyPrisonCellResponse{request.prisonId, request.cellToOccupy});
    // The officer's arrest may now be recorded on the back-end, once.
    if (prisonerId != from.actorId && m_Context.recordJailing &&
        m_Timers.Runs(EscortTimerType, from.actorId, prisonerId)) {
        if (const Connection* prisoner = m_Players.Find(prisonerId))
            m_Context.recordJailing(std::string(from.PlayerId()), std::string(prisoner->PlayerId()));
    }
}

void Prisons::OnFree(Connection& from, const Rt::FreePrisonCellRequest& request) {
    const Cell cell{request.prisonId, request.occupiedCellId};
    const auto taken = m_Prisoners.find(cell);
    const bool isAllowed = taken == m_Prisoners.end() || taken->second == from.actorId || from.IsPolice();
    if (isAllowed) m_Prisoners.erase(cell);
    from.Send(Rt::FreePrisonCellResponse{request.prisonId, isAllowed ? request.occupiedCellId : Rt::NoPrisonCell});
}

void Prisons::OnStatus(Connection& from, const Rt::RequestPrisonOccupyStatus& request) {
    Rt::PrisonOccupyStatusResponse answer{request.prisonId};
    for (const auto& [cell, prisonerId] : m_Prisoners) {
        if (cell.first == request.prisonId) answer.occupiedCells.Add(cell.second);
    }
    from.Send(answer);
}

// Timers

void ServerTimers::TellObservers(const auto& notice) const {
    for (const Connection* player : m_Players) {
        if (notice.observerActorIds.Contains(player->actorId)) player->Send(notice);
    }
}

void ServerTimers::StopWhere(const auto& isOver, uint8_t byActorId, uint8_t reason) {
    std::erase_if(m_Timers, [&](const Timer& timer) {
        if (!isOver(timer)) return false;
        const Rt::OnTimerStartedResponseRpc& start = timer.notice;
        TellObservers(
            Rt::OnTimerStoppedResponseRpc{start.timerId, start.timerType, byActorId, reason, start.observerActorIds});
        return true;
    });
}

bool ServerTimers::Receive(Connection& from, const Rt::Frame& frame) {
    return Route(*this, from, frame, &ServerTimers::OnStart, &ServerTimers::OnStop);
}

void ServerTimers::OnStart(Connection& from, const Rt::StartTimerRequestRpc& request) {
    if (std::ranges::count(m_Timers, from.actorId, &Timer::starter) >= MaxTimersPerPlayer) return;
    do {
        m_LastId = m_LastId % UINT16_MAX + 1;
    } while (std::ranges::any_of(m_Timers, [this](const Timer& timer) { return timer.notice.timerId == m_LastId; }));
    m_Timers.push_back({{m_LastId, request.timerType, request.durationInSeconds, request.observerActorIds},
                        from.actorId,
                        m_Context.now.AddSeconds(request.durationInSeconds)});
    TellObservers(m_Timers.back().notice);
}

void ServerTimers::OnStop(Connection& from, const Rt::StopTimerRequestRpc& request) {
    StopWhere(
        [&](const Timer& timer) { return timer.notice.timerId == request.timerId && timer.Concerns(from.actorId); },
        from.actorId, Rt::TimerEnd::Stopped);
}

void ServerTimers::OnLeft(const Connection& player) {
    StopWhere([&](const Timer& timer) { return timer.Concerns(player.actorId); }, player.actorId,
              Rt::TimerEnd::Stopped);
}

bool ServerTimers::Runs(uint8_t timerType, uint8_t starterId, uint8_t observerId) const {
    return std::ranges::any_of(m_Timers, [&](const Timer& timer) {
        return timer.notice.timerType == timerType && timer.starter == starterId &&
               timer.notice.observerActorIds.Contains(observerId);
    });
}

void ServerTimers::Tick() {
    StopWhere([this](const Timer& timer) { return timer.endsAt <= m_Context.now; }, 0, Rt::TimerEnd::RanOut);
}

// Speed cameras

SpeedCameras::SpeedCameras(const Roster& players, const ViewRelay& views, const std::vector<SpeedCameraSite>& sites)
    : m_Players(players), m_Views(views) {
    for (const SpeedCameraSite& site : sites)
        m_Cameras.push_back({.position = site.position, .eulerAngles = {0, site.heading, 0}});
}

bool SpeedCameras::Receive(Connection& from, const Rt::Frame& frame) {
    return Route(*this, from, frame, &SpeedCameras::OnDamage, &SpeedCameras::OnRepair);
}

bool SpeedCameras::IsWithin(const Connection& player, uint8_t cameraIndex, float reach) const {
    const std::optional<float> distance = m_Views.NearestViewDistance(player.actorId, m_Cameras[cameraIndex].position);
    return distance && *distance <= reach;
}

void SpeedCameras::OnDamage(Connection& from, const Rt::DamageCameraRpc& report) {
    if (report.cameraIndex >= m_Cameras.size()) return;
    const uint8_t health = m_Cameras[report.cameraIndex].health;
    const bool counts = from.IsDrifter() && health > 0 && IsWithin(from, report.cameraIndex, DamageReach);
    SetHealth(from, report.cameraIndex, counts ? health - report.damageAmount : health);
}

void SpeedCameras::OnRepair(Connection& from, const Rt::RepairCameraRpc& report) {
    if (report.cameraIndex >= m_Cameras.size()) return;
    const uint8_t health = m_Cameras[report.cameraIndex].health;
    const bool counts = from.IsPolice() && health == 0 && IsWithin(from, report.cameraIndex, RepairReach);
    SetHealth(from, report.cameraIndex, counts ? Rt::SpeedCameraBufferElement::Intact : health);
}

void SpeedCameras::SetHealth(const Connection& from, uint8_t cameraIndex, int health) {
    uint8_t& current = m_Cameras[cameraIndex].health;
    const uint8_t changed = Clamp(health, 0, Rt::SpeedCameraBufferElement::Intact);
    const Rt::UpdateCameraHealthRpc notice{cameraIndex, changed};
    if (changed == current) return from.Send(notice);
    current = changed;
    m_Players.Broadcast(notice);
}

// Challenge slots

void ChallengeSlots::FreeWhere(const auto& isOver) {
    if (std::erase_if(m_Challenges, isOver) > 0) m_Players.Broadcast(Allocated());
}

void ChallengeSlots::OnJoined(const Connection& player) const {
    if (!m_Challenges.empty()) player.Send(Allocated());
}

bool ChallengeSlots::Receive(Connection& from, const Rt::Frame& frame) {
    return Route(*this, from, frame, &ChallengeSlots::OnRequest, &ChallengeSlots::OnApproval,
                 &ChallengeSlots::OnComplete);
}

void ChallengeSlots::OnRequest(Connection& from, const Rt::ChallengeModeRequestRpc& request) {
    // No record could put the question to the other player; clients ask each other with a view call.
    if (request.autoStartChallenge)
        OnApproval(from, {{from.player.playerId, request.targetPlayerId}, request.challengeType});
}

void ChallengeSlots::OnApproval(Connection& from, const Rt::ChallengeApprovalRpc& approval) {
    const Rt::PlayerIdList& participantIds = approval.participantIds;
    const bool isPair = participantIds.Count() == 2 && participantIds[0] != participantIds[1];
    const std::optional<uint8_t> slotId = FreeSlot(approval.challengeSlots);
    if (!isPair || !slotId || !participantIds.Contains(from.player.playerId) || !AreFree(participantIds))
        return from.Send(Allocated());

    const uint16_t asked = approval.challengeMaxDurationInSeconds;
    const uint16_t seconds = asked > 0 ? asked : m_Context.rules.defaultChallengeSeconds;
    const DateTime timeOverAt = m_Context.now.AddSeconds(StartDelaySeconds + seconds);
    m_Challenges.push_back(
        {*slotId, approval.challengeType, participantIds, timeOverAt, timeOverAt.AddSeconds(GraceSeconds)});
    const Rt::UpdateAllocatedSlotsRpc allocated = Allocated();
    m_Players.Broadcast(Rt::ChallengeStartNotificationRpc{
        *slotId,
        allocated.allocatedSlots,
        {approval.challengeType, participantIds, m_Context.Seconds(), seconds, RandomSeed()}});
    m_Players.Broadcast(allocated);
}

namespace {

bool Lists(const Rt::PlayerIdList& participantIds, std::string_view playerId) {
    return std::ranges::any_of(participantIds, [&](const Rt::FixedString32Bytes& id) { return id == playerId; });
}

}  // namespace

void ChallengeSlots::Vouch(Challenge& challenge, std::string_view winnerId) {
    if (challenge.isPaid || !Lists(challenge.participantIds, winnerId)) return;
    challenge.isPaid = true;
    if (m_Context.recordChallengeWin) m_Context.recordChallengeWin(std::string(winnerId), challenge.challengeType);
}

ChallengeSlots::Challenge* ChallengeSlots::Ended(uint8_t slotId, std::string_view participantId) {
    std::erase_if(m_Ended, [this](const Challenge& ended) { return ended.endsAt <= m_Context.now; });
    const auto found = std::ranges::find_if(m_Ended, [&](const Challenge& ended) {
        return ended.slotId == slotId && Lists(ended.participantIds, participantId);
    });
    return found == m_Ended.end() ? nullptr : &*found;
}

void ChallengeSlots::OnComplete(Connection& from, const Rt::CompleteChallengeRpc& result) {
    const std::string_view senderId = from.player.playerId.View();
    const std::string_view winnerId = result.winnersIds.Count() == 1 ? result.winnersIds[0].View() : std::string_view();
    const auto byThisPlayer = [&](const Challenge& challenge) {
        return challenge.slotId == result.slotId && challenge.participantIds.Contains(from.player.playerId);
    };
    const auto running = std::ranges::find_if(m_Challenges, byThisPlayer);
    Challenge* challenge = running != m_Challenges.end() ? &*running : Ended(result.slotId, senderId);
    if (!challenge) return;
    // The other side's word for its own loss, or one's own word once the clock has decided.
    const bool isConceded = !winnerId.empty() && winnerId != senderId;
    if (isConceded || (winnerId == senderId && m_Context.now >= challenge->timeOverAt.AddSeconds(-1)))
        Vouch(*challenge, winnerId);
    if (running == m_Challenges.end()) return;
    Challenge ended = *running;
    ended.endsAt = m_Context.now.AddSeconds(LateConcessionSeconds);
    m_Ended.push_back(ended);
    FreeWhere(byThisPlayer);
}

void ChallengeSlots::OnLeft(const Connection& player) {
    for (Challenge& challenge : m_Challenges) {
        if (!challenge.participantIds.Contains(player.player.playerId)) continue;
        // The one who stays wins.
        for (const Rt::FixedString32Bytes& participant : challenge.participantIds) {
            if (participant != player.player.playerId && m_Players.Find(participant.View()))
                Vouch(challenge, participant.View());
        }
    }
    FreeWhere([&](const Challenge& challenge) { return challenge.participantIds.Contains(player.player.playerId); });
}

void ChallengeSlots::Tick() {
    FreeWhere([this](const Challenge& challenge) { return challenge.endsAt <= m_Context.now; });
}

bool ChallengeSlots::AreFree(const Rt::PlayerIdList& participantIds) const {
    return std::ranges::all_of(participantIds, [this](const Rt::FixedString32Bytes& playerId) {
        const auto hasPlayer = [&](const Challenge& running) { return running.participantIds.Contains(playerId); };
        return m_Players.Find(playerId.View()) && std::ranges::none_of(m_Challenges, hasPlayer);
    });
}

std::optional<uint8_t> ChallengeSlots::FreeSlot(const Rt::FixedList32Bytes& candidates) const {
    const Rt::FixedList32Bytes taken = Allocated().allocatedSlots;
    if (taken.IsFull()) return std::nullopt;
    // Without candidates, any number will do.
    const int count = candidates.IsEmpty() ? Rt::FixedList32Bytes::Capacity : candidates.Count();
    for (int index = 0; index < count; ++index) {
        const uint8_t slotId = candidates.IsEmpty() ? index : candidates[index];
        if (!taken.Contains(slotId)) return slotId;
    }
    return std::nullopt;
}

Rt::UpdateAllocatedSlotsRpc ChallengeSlots::Allocated() const {
    Rt::UpdateAllocatedSlotsRpc slots;
    for (const Challenge& challenge : m_Challenges) slots.allocatedSlots.Add(challenge.slotId);
    return slots;
}

}  // namespace NORV::LocalServices
