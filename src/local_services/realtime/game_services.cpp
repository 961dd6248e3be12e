#include "local_services/realtime/game_services.h"

#include "gameplay/career/data/career_config.h"
#include "gameplay/career/data/career_progression.h"
#include "gameplay/missions/data/challenge_data.h"
#include "local_services/backend/play_bounds.h"
#include "local_services/realtime/wanted_chase.h"
#include "online/data/view_call_ids.h"
#include "platform/base/crypto.h"
#include "platform/base/enum_names.h"
#include "platform/base/random.h"

namespace NORV::LocalServices {
namespace {

using Velkor::InteractionTimerType;

constexpr int MaxTimersPerPlayer = 64;
/// Metres beyond the reach within which an officer's game asks for a stop, for the delay of the positions that the
/// server holds of both cars.
constexpr float StopReachSlack = 10;

int32_t RandomSeed() {
    const std::string bytes = Crypto::RandomBytes(sizeof(int32_t));
    return Rt::DataStreamReader(bytes).Read<int32_t>();
}

bool Is(uint8_t timerType, InteractionTimerType type) {
    return timerType == static_cast<uint8_t>(type);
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

bool Prisons::IsAtJail(const Connection& officer, uint8_t prisonId) const {
    const auto plan = std::ranges::find(m_Plans, prisonId, &PrisonPlan::id);
    if (plan == m_Plans.end()) return false;
    const std::optional<float> distance = m_Views.CarDistance(officer.actorId, plan->jailPoint);
    return distance && *distance <= JailReach;
}

void Prisons::Release(uint8_t prisonerId) {
    std::erase_if(m_Prisoners, [&](const auto& entry) { return entry.second.prisonerId == prisonerId; });
}

void Prisons::ReleaseServed() {
    // A prisoner holds his cell only while the back-end holds his sentence, or, locked in by his officer, while his
    // stop lasts: one whose game stays in it after, never taking the sentence nor freeing the cell, would keep it from
    // the officers' prisoners, and a ring of them every cell of the prison.
    for (auto entry = m_Prisoners.begin(); entry != m_Prisoners.end();) {
        Occupant& occupant = entry->second;
        const Connection* prisoner = m_Players.Find(occupant.prisonerId);
        const bool needsNoRead = m_Timers.IsArrested(occupant.prisonerId) ||
                                 m_Context.now < occupant.servingAt.AddSeconds(ServingRecheckSeconds);
        if (needsNoRead || (prisoner && m_Context.isServingSentence &&
                            m_Context.isServingSentence(std::string(prisoner->PlayerId())))) {
            if (!needsNoRead) occupant.servingAt = m_Context.now;
            ++entry;
        } else {
            entry = m_Prisoners.erase(entry);
        }
    }
}

bool Prisons::IsServing(const Connection& player) {
    // Each read is a transaction of the back-end's. A drifter's game asks for a cell once the back-end has told it of
    // his sentence, and again only on a refusal: a game that asks as fast as it can send reads it no more often.
    if (!m_Context.isServingSentence) return false;
    const std::string id(player.PlayerId());
    const bool mayRead = m_ServingReadPace.Take(id, m_Context.Seconds());
    if (const auto last = m_ServingReads.find(id); !mayRead && last != m_ServingReads.end()) return last->second;
    return m_ServingReads[id] = m_Context.isServingSentence(id);
}

void Prisons::OnOccupy(Connection& from, const Rt::OccupyPrisonCellRequest& request) {
    ReleaseServed();
    const Cell cell{request.prisonId, request.cellToOccupy};
    const uint8_t prisonerId = request.prisonerActorId;
    // The officer's prisoner rides in his car: he locks it in once he has driven it to the jail, not from where he
    // arrested it.
    const bool isEscort = prisonerId != from.actorId && m_Timers.IsEscorting(from.actorId, prisonerId) &&
                          IsAtJail(from, request.prisonId);
    // A drifter goes to a cell of its own only to serve a sentence that the back-end holds: one that is free to drive
    // would keep a cell from the officers who bring their prisoners.
    const bool isSentenced = prisonerId == from.actorId && IsServing(from);
    if ((!isSentenced && !isEscort) || !Exists(cell) || m_Prisoners.contains(cell)) {
        return from.Send(Rt::OccupyPrisonCellResponse{request.prisonId, Rt::NoPrisonCell});
    }
    Release(prisonerId);
    m_Prisoners[cell] = {prisonerId, from.actorId, m_Context.now};
    from.Send(Rt::OccupyPrisonCellResponse{request.prisonId, request.cellToOccupy});
    if (isSentenced) m_Wanted.OnServing(from);
    // The officer's arrest may now be recorded on the back-end, once for his escort, and priced by the licence of the
    // stop; moving the prisoner to another cell owes nothing more.
    if (isEscort && m_Timers.TakeJailing(from.actorId, prisonerId) && m_Context.recordJailing) {
        if (const Connection* prisoner = m_Players.Find(prisonerId)) {
            const auto license = m_Timers.LicenseShown(from.actorId, prisonerId).value_or(ServerTimers::ShownLicense{});
            m_Context.recordJailing({.policeId = std::string(from.PlayerId()),
                                     .drifterId = std::string(prisoner->PlayerId()),
                                     .isRealIdShown = license.isRealIdShown,
                                     .riskPoints = license.riskPoints});
        }
    }
}

void Prisons::OnFree(Connection& from, const Rt::FreePrisonCellRequest& request) {
    const Cell cell{request.prisonId, request.occupiedCellId};
    const auto taken = m_Prisoners.find(cell);
    const bool isAllowed = taken == m_Prisoners.end() || taken->second.prisonerId == from.actorId ||
                           taken->second.byActorId == from.actorId;
    // A prisoner's game frees his cell as he gets out, by his sentence's end or by picking the lock.
    if (taken != m_Prisoners.end() && taken->second.prisonerId == from.actorId) {
        m_Wanted.OnServing(from);
        m_ServingReads.erase(std::string(from.PlayerId()));
    }
    if (isAllowed) m_Prisoners.erase(cell);
    from.Send(Rt::FreePrisonCellResponse{request.prisonId, isAllowed ? request.occupiedCellId : Rt::NoPrisonCell});
}

void Prisons::OnStatus(Connection& from, const Rt::RequestPrisonOccupyStatus& request) {
    ReleaseServed();
    Rt::PrisonOccupyStatusResponse answer{request.prisonId};
    for (const auto& [cell, occupant] : m_Prisoners) {
        if (cell.first == request.prisonId) answer.occupiedCells.Add(cell.second);
    }
    from.Send(answer);
}

// Timers

ServerTimers::ServerTimers(const ServerContext& context, const Roster& players, const ViewRelay& views,
                           const std::vector<PrisonPlan>& prisons)
    : m_Context(context), m_Players(players), m_Views(views) {
    for (const PrisonPlan& prison : prisons) m_JailPoints.push_back(prison.jailPoint);
}

uint8_t ServerTimers::Timer::Other() const {
    const Rt::FixedList32Bytes& observers = notice.observerActorIds;
    if (observers.Count() != 2) return 0;
    return observers[0] == starter ? observers[1] : observers[1] == starter ? observers[0] : 0;
}

void ServerTimers::TellObservers(const auto& notice) const {
    for (const Connection* player : m_Players) {
        if (notice.observerActorIds.Contains(player->actorId)) player->Send(notice);
    }
}

void ServerTimers::StopWhere(const auto& isOver, uint8_t byActorId, uint8_t reason) {
    std::vector<Timer> ended;
    std::erase_if(m_Timers, [&](const Timer& timer) {
        if (!isOver(timer)) return false;
        ended.push_back(timer);
        return true;
    });
    for (const Timer& timer : ended) {
        OnEnded(timer, reason);
        const Rt::OnTimerStartedResponseRpc& start = timer.notice;
        TellObservers(
            Rt::OnTimerStoppedResponseRpc{start.timerId, start.timerType, byActorId, reason, start.observerActorIds});
    }
}

void ServerTimers::OnEnded(const Timer& timer, uint8_t reason) {
    const auto stop = m_Stops.find(timer.Other());
    if (stop == m_Stops.end() || stop->second.policeId != timer.starter) return;
    // A drifter whom nobody seats in time is let go; the escort ends the stop, whichever way.
    const bool isLetGo =
        Is(timer.notice.timerType, InteractionTimerType::MakeDrifterSitInCarTimer) && reason == Rt::TimerEnd::RanOut;
    if (isLetGo || Is(timer.notice.timerType, InteractionTimerType::EscortToJailTimer)) m_Stops.erase(stop);
}

bool ServerTimers::Receive(Connection& from, const Rt::Frame& frame) {
    return Route(*this, from, frame, &ServerTimers::OnStart, &ServerTimers::OnStop, &ServerTimers::OnLicense);
}

bool ServerTimers::IsBeside(const Connection& officer, const Connection& drifter) const {
    const std::optional<float> distance = m_Views.NearestViewDistance(officer.actorId, drifter.actorId);
    return distance && *distance <= Velkor::StopReachMetres + StopReachSlack;
}

bool ServerTimers::IsCarBeside(const Connection& officer, const Connection& drifter) const {
    const std::optional<float> distance = m_Views.CarDistance(officer.actorId, drifter.actorId);
    return distance && *distance <= Velkor::StopReachMetres + StopReachSlack;
}

bool ServerTimers::HoldsBack(const Connection& from, const Rt::Frame& frame) const {
    if (frame.recordId != Rt::TypeOfRecord<Rt::CustomNetworkObjectRpc>().id) return false;
    // A malformed one is the views' to refuse.
    const std::optional<Rt::CustomNetworkObjectRpc> call = Rt::Decode<Rt::CustomNetworkObjectRpc>(frame.body);
    if (!call || call->methodId != Velkor::AskForIdCallId) return false;
    // The officer's game asks the one drifter that it stops.
    const Connection* drifter =
        call->rpcTarget == Rt::RpcTarget::Player ? m_Players.Find(call->targetPlayerId) : nullptr;
    return !drifter || !from.IsPolice() || !drifter->IsDrifter() || !IsBeside(from, *drifter);
}

void ServerTimers::OnLicense(Connection& from, const Rt::LicenseShownRpc& shown) {
    // Only the drifter's own game speaks for it, once in each stop, and before the officer's verdict on it: what the
    // officer is told as he decides is what the arrest is priced by.
    const auto stop = m_Stops.find(from.actorId);
    if (!from.IsDrifter() || stop == m_Stops.end() || stop->second.policeId != shown.policeActorId ||
        stop->second.isChecked || stop->second.isArrested || stop->second.license)
        return;
    const double most = std::floor(PlayBounds::Game().DriftPoints(from.InGameFor()));
    stop->second.license = {shown.isRealIdShown, static_cast<int>(std::clamp<double>(shown.riskPoints, 0, most))};
}

std::optional<ServerTimers::ShownLicense> ServerTimers::LicenseShown(uint8_t policeId, uint8_t drifterId) const {
    const auto stop = m_Stops.find(drifterId);
    if (stop == m_Stops.end() || stop->second.policeId != policeId) return std::nullopt;
    return stop->second.license;
}

bool ServerTimers::MayStart(const Connection& from, const Rt::StartTimerRequestRpc& request) {
    const Timer timer{.notice = {.observerActorIds = request.observerActorIds}, .starter = from.actorId};
    // Every timer is one of a traffic stop, between a drifter and an officer.
    const Connection* other = m_Players.Find(timer.Other());
    if (!other) return false;
    const bool isOfficer = from.IsPolice() && other->IsDrifter();
    const bool isDrifter = from.IsDrifter() && other->IsPolice();
    const auto stop = m_Stops.find(isOfficer ? other->actorId : from.actorId);
    const bool isOfficersStop = isOfficer && stop != m_Stops.end() && stop->second.policeId == from.actorId;
    switch (static_cast<InteractionTimerType>(request.timerType)) {
        case InteractionTimerType::StopDrifterTimer:
        case InteractionTimerType::AskForIdTimer:
            // An officer stops a drifter, and holds it for its ID, only from beside it.
            return isOfficer && IsBeside(from, *other);
        case InteractionTimerType::ShowIdTimer: {
            // The drifter's own word that this officer beside it asked for its ID begins a stop, but ends no verdict
            // or arrest: the officer decides on the licence that the server told him of.
            if (!isDrifter || !IsBeside(*other, from)) return false;
            const auto runs = [&](InteractionTimerType type) {
                return Runs(type, stop->second.policeId, from.actorId);
            };
            const bool isHeld = stop != m_Stops.end() &&
                                ((stop->second.isChecked && runs(InteractionTimerType::ArrestOrReleaseDrifterTimer)) ||
                                 (stop->second.isArrested &&
                                  (runs(InteractionTimerType::MakeDrifterSitInCarTimer) || IsSeated(stop->second) ||
                                   runs(InteractionTimerType::EscortToJailTimer))));
            if (!isHeld) m_Stops[from.actorId] = {other->actorId};
            return true;
        }
        case InteractionTimerType::ArrestOrReleaseDrifterTimer:
            // The verdict is the officer's, in the stop that the drifter began with him.
            return isOfficersStop;
        // He arrests the drifter, and takes it into his car for the escort, only from beside it.
        case InteractionTimerType::MakeDrifterSitInCarTimer:
            if (!isOfficersStop || !IsBeside(from, *other)) return false;
            stop->second.isArrested = true;
            stop->second.arrestedAt = m_Views.TrustedPositions(other->actorId);
            return true;
        // The escort takes the drifter in his car, which must then drive it to the jail. A drifter seated in his car
        // goes with him from where he arrested it, wherever its own game says that it drove meanwhile.
        case InteractionTimerType::EscortToJailTimer:
            return isOfficersStop && stop->second.isArrested && !IsEscorting(from.actorId, other->actorId) &&
                   (IsSeated(stop->second) ? IsNear(from, stop->second.arrestedAt, true)
                                           : IsBeside(from, *other) && IsCarBeside(from, *other));
        case InteractionTimerType::PostJailCooldown: {
            // The drifter's, out of the jail, for the officer who may not stop it again meanwhile: only the one whose
            // escort the server saw lock it in a cell, once.
            const auto jailer = m_Jailers.find(std::string(from.PlayerId()));
            if (!isDrifter || jailer == m_Jailers.end() || jailer->second != other->PlayerId()) return false;
            m_Jailers.erase(jailer);
            return true;
        }
        default:
            return false;
    }
}

uint16_t ServerTimers::SecondsOf(uint8_t timerType, const Connection& from) const {
    const StopTimerRules& rules = m_Context.rules.stopTimers;
    if (!Is(timerType, InteractionTimerType::EscortToJailTimer)) {
        const auto seconds = rules.seconds.find(timerType);
        return seconds == rules.seconds.end() ? 0 : static_cast<uint16_t>(seconds->second);
    }
    // As the officer's game counts it, from where the server last saw his car, with the drifter in it, to the nearest
    // jail point.
    std::optional<float> metres;
    for (const Vector3& jailPoint : m_JailPoints) {
        const std::optional<float> distance = m_Views.CarDistance(from.actorId, jailPoint);
        if (distance && (!metres || *distance < *metres)) metres = distance;
    }
    const double seconds = std::ceil((metres.value_or(0) + EscortSlackMetres) * rules.escortSecondsPerMetre);
    return static_cast<uint16_t>(std::clamp(seconds, 0.0, double(UINT16_MAX)));
}

void ServerTimers::OnStart(Connection& from, const Rt::StartTimerRequestRpc& request) {
    if (std::ranges::count(m_Timers, from.actorId, &Timer::starter) >= MaxTimersPerPlayer) return;
    if (!MayStart(from, request)) return;
    do {
        m_LastId = m_LastId % UINT16_MAX + 1;
    } while (std::ranges::any_of(m_Timers, [this](const Timer& timer) { return timer.notice.timerId == m_LastId; }));
    const uint16_t seconds = SecondsOf(request.timerType, from);
    m_Timers.push_back({{m_LastId, request.timerType, seconds, request.observerActorIds},
                        from.actorId,
                        m_Context.now.AddSeconds(seconds)});
    RecordActivities(from, request);
    TellObservers(m_Timers.back().notice);
}

void ServerTimers::Record(const Connection& player, auto activity, const Connection* partner) const {
    if (m_Context.recordActivity)
        m_Context.recordActivity(std::string(player.PlayerId()), EnumName(activity), "",
                                 partner ? std::string(partner->PlayerId()) : std::string());
}

void ServerTimers::RecordActivities(const Connection& from, const Rt::StartTimerRequestRpc& request) {
    using Velkor::DrifterXpActivityType, Velkor::PoliceXpActivityType;
    const Timer timer{.notice = {.observerActorIds = request.observerActorIds}, .starter = from.actorId};
    const Connection* drifter = m_Players.Find(timer.Other());
    if (!drifter || !from.IsPolice() || !drifter->IsDrifter()) return;
    if (Is(request.timerType, InteractionTimerType::AskForIdTimer)) {
        // The freeze follows the officer's own stop timer for that drifter, once.
        const auto halt = m_Halts.find(drifter->actorId);
        if (halt == m_Halts.end() || halt->second.policeId != from.actorId || halt->second.until < m_Context.now)
            return;
        m_Halts.erase(halt);
        Record(from, PoliceXpActivityType::GainFreezeVehicle, drifter);
    } else if (Is(request.timerType, InteractionTimerType::ArrestOrReleaseDrifterTimer)) {
        // The verdict's timer comes once the officer has the ID of the drifter who began this stop with him. Which of
        // the two licences it was, and the drifter's risk, only the drifter's game knows; a fake one is paid only as
        // the back-end sold it.
        const auto stop = m_Stops.find(drifter->actorId);
        if (stop == m_Stops.end() || stop->second.policeId != from.actorId) return;
        // He decides by the licence that the arrest is priced by, ahead of the timer's notice; no later word of the
        // drifter's changes it.
        const ShownLicense license = stop->second.license.value_or(ShownLicense{});
        from.Send(Rt::LicenseRecordRpc{drifter->actorId, license.isRealIdShown, license.riskPoints});
        if (std::exchange(stop->second.isChecked, true)) return;
        // His game books the check as a gain only for a risky drifter, and as a loss of its own otherwise.
        if (license.riskPoints >= m_Context.rules.stopTimers.riskPointThreshold)
            Record(from, PoliceXpActivityType::GainAskIdOnRiskDrifter, drifter);
        Record(*drifter, DrifterXpActivityType::GainUseFakeId, &from);
    } else if (Is(request.timerType, InteractionTimerType::EscortToJailTimer)) {
        // The officer has seated the drifter in his car.
        Record(from, PoliceXpActivityType::GainEscortIntoCar, drifter);
    }
}

bool ServerTimers::MayStop(const Connection& from, const Timer& timer) const {
    if (!timer.Concerns(from.actorId)) return false;
    if (from.actorId == timer.starter) return true;
    // The officer ends his verdict by his decision and his arrest by seating the drifter; nobody else ends either
    // before its time, as a drifter would to begin its stop anew with another officer.
    if (Is(timer.notice.timerType, InteractionTimerType::ArrestOrReleaseDrifterTimer) ||
        Is(timer.notice.timerType, InteractionTimerType::MakeDrifterSitInCarTimer))
        return false;
    if (!Is(timer.notice.timerType, InteractionTimerType::EscortToJailTimer)) return true;
    // The prisoner leaves the officer's car only by a bribe that the back-end took.
    return from.actorId == timer.Other() && m_Context.takeBribe && m_Context.takeBribe(std::string(from.PlayerId()));
}

void ServerTimers::OnStop(Connection& from, const Rt::StopTimerRequestRpc& request) {
    const auto timer =
        std::ranges::find(m_Timers, request.timerId, [](const Timer& each) { return each.notice.timerId; });
    if (timer == m_Timers.end() || !MayStop(from, *timer)) return;
    const uint8_t type = timer->notice.timerType;
    if (Is(type, InteractionTimerType::MakeDrifterSitInCarTimer) && from.actorId == timer->starter) {
        Seat(from, timer->Other());
    } else if (Is(type, InteractionTimerType::StopDrifterTimer) && from.actorId == timer->starter && from.IsPolice()) {
        // The officer stops a drifter: the freeze may follow.
        if (const uint8_t drifter = timer->Other())
            m_Halts[drifter] = {from.actorId, m_Context.now.AddSeconds(HaltSettleSeconds)};
    } else if (Is(type, InteractionTimerType::EscortToJailTimer) && from.actorId != timer->starter) {
        // Only a bribe lets the drifter out of the police car.
        Record(from, Velkor::DrifterXpActivityType::GainEscapeFromPoliceCar);
    }
    StopWhere([&](const Timer& each) { return each.notice.timerId == request.timerId; }, from.actorId,
              Rt::TimerEnd::Stopped);
}

void ServerTimers::OnLeft(const Connection& player) {
    StopWhere([&](const Timer& timer) { return timer.Concerns(player.actorId); }, player.actorId,
              Rt::TimerEnd::Stopped);
    std::erase_if(m_Stops, [&](const auto& stop) {
        return stop.first == player.actorId || stop.second.policeId == player.actorId;
    });
    std::erase_if(m_Halts, [&](const auto& halt) {
        return halt.first == player.actorId || halt.second.policeId == player.actorId;
    });
    // A drifter that comes back into the game keeps its jailer, who is held off only while he stays.
    std::erase_if(m_Jailers, [&](const auto& jailer) { return jailer.second == player.PlayerId(); });
}

bool ServerTimers::IsSeated(const Stop& stop) const {
    return stop.seatedAt && m_Context.now <= stop.seatedAt->AddSeconds(SeatedSeconds);
}

void ServerTimers::Seat(const Connection& officer, uint8_t drifterId) {
    const auto stop = m_Stops.find(drifterId);
    if (stop == m_Stops.end() || stop->second.policeId != officer.actorId || !stop->second.isArrested) return;
    // He walks the drifter from where he arrested it to his car beside it: one of his own that the server sees there.
    if (IsNear(officer, stop->second.arrestedAt, false)) stop->second.seatedAt = m_Context.now;
}

bool ServerTimers::IsNear(const Connection& officer, const std::vector<Vector3>& places, bool isCar) const {
    return std::ranges::any_of(places, [&](const Vector3& place) {
        const std::optional<float> distance =
            isCar ? m_Views.CarDistance(officer.actorId, place) : m_Views.NearestViewDistance(officer.actorId, place);
        return distance && *distance <= Velkor::StopReachMetres + StopReachSlack;
    });
}

bool ServerTimers::Runs(InteractionTimerType type, uint8_t policeId, uint8_t drifterId) const {
    return std::ranges::any_of(m_Timers, [&](const Timer& timer) {
        return Is(timer.notice.timerType, type) && timer.starter == policeId && timer.Other() == drifterId;
    });
}

bool ServerTimers::IsArrested(uint8_t drifterId) const {
    const auto stop = m_Stops.find(drifterId);
    return stop != m_Stops.end() && stop->second.isArrested;
}

bool ServerTimers::IsEscorting(uint8_t policeId, uint8_t drifterId) const {
    const auto stop = m_Stops.find(drifterId);
    if (stop == m_Stops.end() || stop->second.policeId != policeId || !stop->second.isArrested) return false;
    return Runs(InteractionTimerType::EscortToJailTimer, policeId, drifterId);
}

void ServerTimers::Tick() {
    StopWhere([this](const Timer& timer) { return timer.endsAt <= m_Context.now; }, 0, Rt::TimerEnd::RanOut);
}

bool ServerTimers::IsOfStop(const Timer& timer) const {
    const uint8_t type = timer.notice.timerType;
    // The officer's stop and hold start only beside the drifter, before the drifter's ID begins the stop.
    if (Is(type, InteractionTimerType::StopDrifterTimer) || Is(type, InteractionTimerType::AskForIdTimer)) return true;
    const bool isDrifters = Is(type, InteractionTimerType::ShowIdTimer);
    if (!isDrifters && !Is(type, InteractionTimerType::ArrestOrReleaseDrifterTimer) &&
        !Is(type, InteractionTimerType::MakeDrifterSitInCarTimer) && !Is(type, InteractionTimerType::EscortToJailTimer))
        return false;
    const auto stop = m_Stops.find(isDrifters ? timer.starter : timer.Other());
    return stop != m_Stops.end() && stop->second.policeId == (isDrifters ? timer.Other() : timer.starter);
}

std::vector<uint8_t> ServerTimers::InvestigationPartnersOf(uint8_t actorId) const {
    // The stop's timer, the ID's, the verdict's, the seat's and the escort's, and the drifter seated in the officer's
    // car before his escort starts; the cooldown after a jailing is none.
    std::vector<uint8_t> partners;
    const auto add = [&](uint8_t other) {
        if (std::ranges::count(partners, other) == 0) partners.push_back(other);
    };
    for (const Timer& timer : m_Timers) {
        if (timer.Concerns(actorId) && IsOfStop(timer)) add(timer.starter == actorId ? timer.Other() : timer.starter);
    }
    for (const auto& [drifterId, stop] : m_Stops) {
        if (!IsSeated(stop)) continue;
        if (drifterId == actorId) add(stop.policeId);
        if (stop.policeId == actorId) add(drifterId);
    }
    return partners;
}

bool ServerTimers::TakeJailing(uint8_t policeId, uint8_t drifterId) {
    if (!IsEscorting(policeId, drifterId) || std::exchange(m_Stops.at(drifterId).isJailed, true)) return false;
    const Connection* drifter = m_Players.Find(drifterId);
    const Connection* officer = m_Players.Find(policeId);
    if (drifter && officer) m_Jailers[std::string(drifter->PlayerId())] = std::string(officer->PlayerId());
    return true;
}

// Speed cameras

SpeedCameras::SpeedCameras(const ServerContext& context, const Roster& players, const ViewRelay& views,
                           const std::vector<SpeedCameraSite>& sites)
    : m_Context(context), m_Players(players), m_Views(views) {
    for (const SpeedCameraSite& site : sites)
        m_Cameras.push_back({.position = site.position, .eulerAngles = {0, site.heading, 0}});
}

bool SpeedCameras::Receive(Connection& from, const Rt::Frame& frame) {
    return Route(*this, from, frame, &SpeedCameras::OnDamage, &SpeedCameras::OnRepair);
}

bool SpeedCameras::IsWithin(const Connection& player, uint8_t cameraIndex, float reach, bool byCar) const {
    const Vector3 camera = m_Cameras[cameraIndex].position;
    const std::optional<float> distance =
        byCar ? m_Views.CarDistance(player.actorId, camera) : m_Views.NearestViewDistance(player.actorId, camera);
    return distance && *distance <= reach;
}

void SpeedCameras::OnDamage(Connection& from, const Rt::DamageCameraRpc& report) {
    if (report.cameraIndex >= m_Cameras.size()) return;
    const uint8_t health = m_Cameras[report.cameraIndex].health;
    // His game tells of a blow as his car hits the camera: a character left beside it breaks nothing.
    const bool counts = from.IsDrifter() && health > 0 && IsWithin(from, report.cameraIndex, DamageReach, true);
    SetHealth(from, report.cameraIndex, counts ? health - report.damageAmount : health);
    if (counts && m_Cameras[report.cameraIndex].health == 0) {
        std::vector<DateTime>& breaks = m_Breaks[std::string(from.PlayerId())];
        std::erase_if(breaks, [&](DateTime at) { return at < m_Context.now.AddSeconds(-KeptBreakSeconds); });
        breaks.push_back(m_Context.now);
    }
}

std::vector<DateTime> SpeedCameras::BreaksBy(std::string_view playerId) const {
    const auto found = m_Breaks.find(playerId);
    std::vector<DateTime> breaks;
    if (found == m_Breaks.end()) return breaks;
    for (const DateTime at : found->second) {
        if (at >= m_Context.now.AddSeconds(-KeptBreakSeconds)) breaks.push_back(at);
    }
    return breaks;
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
    const bool isBroken = changed == 0, isMended = current == 0 && changed == Rt::SpeedCameraBufferElement::Intact;
    current = changed;
    if (isBroken || isMended) Record(std::string(from.PlayerId()), isBroken);
    m_Players.Broadcast(notice);
}

void SpeedCameras::Record(const std::string& playerId, bool isBreak) {
    // A pair who break and mend a camera as fast as their games can send would have the back-end write as fast. One
    // break or repair of a player's in the time pays all that its cooldown lets be paid, and one that comes within it
    // is kept once that time is up, so that a payment after that has it still.
    const auto [recorded, isFirst] = m_Recorded.try_emplace({playerId, isBreak}, Recorded{m_Context.now});
    if (!isFirst && m_Context.now < recorded->second.at.AddSeconds(RecordSeconds)) {
        recorded->second.isWaiting = true;
        return;
    }
    recorded->second = {m_Context.now};
    Keep(playerId, isBreak);
}

void SpeedCameras::Keep(const std::string& playerId, bool isBreak) const {
    if (!m_Context.recordActivity) return;
    m_Context.recordActivity(playerId,
                             isBreak ? EnumName(Velkor::DrifterXpActivityType::GainBreakCamera)
                                     : EnumName(Velkor::PoliceXpActivityType::GainFixCamera),
                             "", "");
}

void SpeedCameras::Tick() {
    for (auto recorded = m_Recorded.begin(); recorded != m_Recorded.end();) {
        Recorded& last = recorded->second;
        if (m_Context.now < last.at.AddSeconds(RecordSeconds)) {
            ++recorded;
        } else if (last.isWaiting) {
            last = {m_Context.now};
            Keep(recorded->first.first, recorded->first.second);
            ++recorded;
        } else {
            recorded = m_Recorded.erase(recorded);
        }
    }
}

// Challenge slots

namespace {

bool IsRace(uint8_t kind) {
    return kind != static_cast<uint8_t>(Velkor::ChallengeModeType::DriftPoint);
}

bool SamePair(const Rt::PlayerIdList& left, const Rt::PlayerIdList& right) {
    return left.Count() == 2 && right.Count() == 2 && left[0] == right[0] && left[1] == right[1];
}

/// The target that both clients draw from the notice's seed.
Vector2 TargetOf(const ChallengeSite& site, int32_t seed) {
    if (site.kind != static_cast<uint8_t>(Velkor::ChallengeModeType::RandomPoint) || site.targets.empty())
        return site.target;
    RandomGenerator draw(static_cast<uint32_t>(seed));
    return site.targets[draw.Range(0, static_cast<int>(site.targets.size()))];
}

/// The most agreements that one player leaves waiting.
constexpr int MostOffersPerPlayer = 8;
/// Seconds by which a client's clock may run ahead of the server's at the end of a challenge.
constexpr double ClockSlackSeconds = 2;

}  // namespace

void ChallengeSlots::FreeWhere(const auto& isOver) {
    if (std::erase_if(m_Challenges, isOver) > 0) m_Players.Broadcast(Allocated());
}

void ChallengeSlots::OnJoined(const Connection& player) const {
    if (!m_Challenges.empty()) player.Send(Allocated());
    // A game that lost its link in the dark comes back on a new connection, and hears how its challenge ended.
    for (const Result& result : m_Results) {
        if (result.participantIds.Contains(player.player.playerId)) Tell(player, result);
    }
}

void ChallengeSlots::Tell(const Connection& player, const Result& result) {
    Rt::CompleteChallengeRpc notice{result.slotId};
    notice.winnersIds.Add(result.winnerId);
    player.Send(notice);
}

bool ChallengeSlots::Receive(Connection& from, const Rt::Frame& frame) {
    return Route(*this, from, frame, &ChallengeSlots::OnRequest, &ChallengeSlots::OnApproval,
                 &ChallengeSlots::OnComplete);
}

bool ChallengeSlots::HoldsBack(const Rt::Frame& frame) {
    if (frame.recordId != Rt::TypeOfRecord<Rt::CustomNetworkObjectRpc>().id) return false;
    const std::optional<Rt::CustomNetworkObjectRpc> call = Rt::Decode<Rt::CustomNetworkObjectRpc>(frame.body);
    if (!call || call->methodId != Velkor::ChallengePlayerCallId) return false;
    // The type, an i32, and then whether the invitee's game is to accept without asking its player.
    const std::string_view arguments = call->rpcData.Bytes();
    return arguments.size() > sizeof(int32_t) && arguments[sizeof(int32_t)] != 0;
}

void ChallengeSlots::OnRequest(Connection& from, const Rt::ChallengeModeRequestRpc& request) {
    // No record could put the question to the other player, who is asked by a view call; this is the challenger's
    // agreement, which waits for the other's approval.
    if (request.autoStartChallenge)
        OnApproval(from, {{from.player.playerId, request.targetPlayerId}, request.challengeType});
}

void ChallengeSlots::OnApproval(Connection& from, const Rt::ChallengeApprovalRpc& approval) {
    const Rt::PlayerIdList& participantIds = approval.participantIds;
    const bool isPair = participantIds.Count() == 2 && participantIds[0] != participantIds[1];
    if (!isPair || !participantIds.Contains(from.player.playerId) || !AreFree(participantIds))
        return from.Send(Allocated());

    std::erase_if(m_Offers, [this](const Offer& offer) { return offer.expiresAt <= m_Context.now; });
    const auto isThis = [&](const Offer& offer) {
        return SamePair(offer.participantIds, participantIds) && offer.challengeType == approval.challengeType;
    };
    const auto agreed = std::ranges::find_if(
        m_Offers, [&](const Offer& offer) { return isThis(offer) && offer.by != from.player.playerId; });
    if (agreed == m_Offers.end()) {
        // The first agreement waits for the other participant's.
        const auto bySender = [&](const Offer& offer) { return offer.by == from.player.playerId; };
        std::erase_if(m_Offers, [&](const Offer& offer) { return bySender(offer) && isThis(offer); });
        if (std::ranges::count_if(m_Offers, bySender) >= MostOffersPerPlayer) return from.Send(Allocated());
        m_Offers.push_back(
            {participantIds, approval.challengeType, from.player.playerId, m_Context.now.AddSeconds(OfferSeconds)});
        return;
    }
    m_Offers.erase(agreed);
    const ChallengeSite* site = FreeSite(approval.challengeType, approval.challengeSlots);
    if (!site) return from.Send(Allocated());
    // Each plays a kind no more often a day than the game's settings let it, as its screen shows.
    const bool mayPlay = m_Context.countChallengePlay &&
                         m_Context.countChallengePlay(participantIds[0].ToString(), participantIds[1].ToString(),
                                                      approval.challengeType);
    if (!mayPlay) return from.Send(Allocated());
    Start(participantIds, *site);
}

void ChallengeSlots::Start(const Rt::PlayerIdList& participantIds, const ChallengeSite& site) {
    // A participant's earlier challenge, ended early without a winner that the server saw, is watched no more: the
    // car goes elsewhere now; and the result of his earlier one is old news.
    const auto listsEither = [&](const Rt::PlayerIdList& others) {
        return std::ranges::any_of(participantIds,
                                   [&](const Rt::FixedString32Bytes& id) { return others.Contains(id); });
    };
    std::erase_if(m_Ended, [&](const Challenge& ended) { return listsEither(ended.participantIds); });
    std::erase_if(m_Results, [&](const Result& result) { return listsEither(result.participantIds); });
    // A seed of 0 would have the clients draw a random point from their own clocks.
    int32_t seed = 0;
    while (seed == 0) seed = RandomSeed();
    const DateTime startsAt = m_Context.now.AddSeconds(StartDelaySeconds);
    const DateTime timeOverAt = startsAt.AddSeconds(site.maxTime);
    const DateTime racesFrom = startsAt.AddSeconds(CountDownSeconds);
    Challenge& challenge = m_Challenges.emplace_back(Challenge{.site = &site,
                                                               .participantIds = participantIds,
                                                               .target = TargetOf(site, seed),
                                                               .racesFrom = racesFrom,
                                                               .timeOverAt = timeOverAt,
                                                               .endsAt = timeOverAt.AddSeconds(GraceSeconds)});
    // The games put each car on its start and hold it there through the countdown.
    for (const int participant : {0, 1}) {
        const Connection* player = m_Players.Find(participantIds[participant].View());
        if (player && participant < std::ssize(site.spawns))
            SetOff(challenge, participant, site.spawns[participant], racesFrom, player->CarMetresPerSecond());
    }
    const Rt::UpdateAllocatedSlotsRpc allocated = Allocated();
    m_Players.Broadcast(Rt::ChallengeStartNotificationRpc{
        site.slotId,
        allocated.allocatedSlots,
        {site.kind, participantIds, m_Context.Seconds(), static_cast<uint16_t>(site.maxTime), seed}});
    m_Players.Broadcast(allocated);
}

std::optional<float> ChallengeSlots::DistanceToTarget(Challenge& challenge, int participant) const {
    const Connection* player = m_Players.Find(challenge.participantIds[participant].View());
    if (!player) return std::nullopt;
    const std::vector<ViewRelay::Placed> views = m_Views.PlacedViews(player->actorId);
    std::optional<Trail>& trail = challenge.trails[participant];
    // Without a start of the slot's own, the trail begins where the server first sees the car.
    if (!trail && !views.empty())
        SetOff(challenge, participant, Trail::Ground(views[0].position), m_Context.now, player->CarMetresPerSecond());
    if (!trail) return std::nullopt;
    // The views are where the car was when its last command came: one unheard of for a while, its link lost, could
    // have driven on all that while.
    const DateTime heardAt = HeardAt(challenge, participant);
    const double reach = trail->Reach(heardAt);
    std::optional<float> nearest;
    std::optional<Vector2> nearestAt;
    for (const ViewRelay::Placed& view : views) {
        const Vector2 at = Trail::Ground(view.position);
        if (!(Distance(at, trail->position) <= reach)) continue;
        const float distance = Distance(at, challenge.target);
        if (!nearest || distance < *nearest) nearest = distance, nearestAt = at;
    }
    // A car reported elsewhere, on the target say, was there and not on its way: only a car that the server hears
    // nothing of goes on growing its reach.
    if (nearestAt)
        trail->Follow(*nearestAt, heardAt);
    else if (!views.empty())
        trail->Hold(heardAt);
    return nearest;
}

void ChallengeSlots::SetOff(Challenge& challenge, int participant, Vector2 from, DateTime at,
                            double metresPerSecond) const {
    challenge.trails[participant] = Trail::Start(from, at, metresPerSecond, EarlyStartMetres);
    // As near as counts as there: a car that drives flat out from its start is seen there no sooner.
    const double metres = Distance(from, challenge.target) - (challenge.site->reach + ReachSlack);
    challenge.soonestArrivals[participant] = at.AddSeconds(std::max(metres, 0.0) / metresPerSecond);
}

DateTime ChallengeSlots::HeardAt(const Challenge& challenge, int participant) const {
    const Connection* player = m_Players.Find(challenge.participantIds[participant].View());
    const std::optional<DateTime> heardAt = player ? m_Views.LastCommandAt(player->actorId) : std::nullopt;
    return heardAt.value_or(m_Context.now);
}

void ChallengeSlots::ReadDriftPoints(Challenge& challenge, int participant) const {
    const Connection* player = m_Players.Find(challenge.participantIds[participant].View());
    if (!player) return;
    // The car's challenge values close its block: a running flag of 1, the slot, and the writer's points.
    constexpr size_t TailBytes = 2 + sizeof(int32_t);
    for (const ViewRelay::Placed& view : m_Views.PlacedViews(player->actorId)) {
        if (view.block.size() < TailBytes) continue;
        const std::string_view tail = view.block.substr(view.block.size() - TailBytes);
        if (tail[0] != 1 || static_cast<uint8_t>(tail[1]) != challenge.site->slotId) continue;
        const int reported = Rt::DataStreamReader(tail.substr(2)).Read<int32_t>();
        const TimeSpan drifted = m_Context.now - challenge.racesFrom.AddSeconds(-ClockSlackSeconds);
        const double most = PlayBounds::Game().DriftPoints(drifted);
        challenge.driftPoints[participant] = static_cast<int>(std::clamp<double>(reported, 0, std::floor(most)));
        return;
    }
}

void ChallengeSlots::Vouch(Challenge& challenge, int participant) {
    if (std::exchange(challenge.isDecided, true)) return;
    const uint8_t kind = challenge.site->kind;
    if (m_Context.recordChallengeWin)
        m_Context.recordChallengeWin(challenge.participantIds[participant].ToString(),
                                     challenge.participantIds[1 - participant].ToString(), kind);
    // Both games show this one result, whatever each saw of the race itself: the loser's may never have heard of the
    // winner's arrival, which his game sent into a dark link.
    const Result& result = m_Results.emplace_back(Result{.slotId = challenge.site->slotId,
                                                         .participantIds = challenge.participantIds,
                                                         .winnerId = challenge.participantIds[participant],
                                                         .keptUntil = m_Context.now.AddSeconds(ResultKeepSeconds)});
    for (const Rt::FixedString32Bytes& id : challenge.participantIds) {
        if (const Connection* player = m_Players.Find(id.View())) Tell(*player, result);
    }
}

void ChallengeSlots::Watch(Challenge& challenge, bool isTimeOver) {
    if (challenge.isDecided || m_Context.now < challenge.racesFrom.AddSeconds(-ClockSlackSeconds)) return;
    // Both at once, or level: the challenger, as the clients decide a tie.
    if (!IsRace(challenge.site->kind)) {
        for (const int participant : {0, 1}) ReadDriftPoints(challenge, participant);
        if (isTimeOver) Vouch(challenge, challenge.driftPoints[1] > challenge.driftPoints[0] ? 1 : 0);
        return;
    }
    const std::array<std::optional<float>, 2> distances{DistanceToTarget(challenge, 0), DistanceToTarget(challenge, 1)};
    const float reach = challenge.site->reach + ReachSlack;
    for (const int participant : {0, 1}) {
        std::optional<DateTime>& arrival = challenge.arrivals[participant];
        if (arrival || !distances[participant] || *distances[participant] > reach) continue;
        // A car reported there sooner than its own top speed could have brought it is credited no sooner than that,
        // and behind a car that drove there flat out and whose command came as late as lag allows: a speed hack gains
        // nothing over a perfect driver, and loses the tie.
        const DateTime seenAt = HeardAt(challenge, participant);
        const DateTime soonest = challenge.soonestArrivals[participant];
        arrival = seenAt >= soonest ? seenAt : soonest.AddSeconds(Trail::StallSeconds);
    }
    // The first credited, once the server's clock has come to it; level, the challenger, as the clients decide a tie.
    std::optional<int> first;
    for (const int participant : {0, 1}) {
        const std::optional<DateTime>& arrival = challenge.arrivals[participant];
        if (arrival && *arrival <= m_Context.now && (!first || *arrival < *challenge.arrivals[*first]))
            first = participant;
    }
    if (first) return Vouch(challenge, *first);
    if (!isTimeOver) return;
    // The nearer when the time is over, of the cars that the server sees where they could have driven. A racer who
    // shows no car on his trail by then is out of the race, whether his game is still heard or its link is lost: a
    // car that drove on into the dark was seen on its way, and is judged where it was last seen. Otherwise hiding the
    // car and going silent would keep the car ahead from its pay for as long as the link took to time out.
    if (distances[0] && distances[1]) return Vouch(challenge, *distances[1] < *distances[0] ? 1 : 0);
    if (distances[0] || distances[1]) return Vouch(challenge, distances[0] ? 0 : 1);
}

void ChallengeSlots::OnComplete(Connection& from, const Rt::CompleteChallengeRpc& result) {
    // The winner that the client names is only its own view; the server pays the one that it saw.
    const auto byThisPlayer = [&](const Challenge& challenge) {
        return challenge.site->slotId == result.slotId && challenge.participantIds.Contains(from.player.playerId);
    };
    const auto running = std::ranges::find_if(m_Challenges, byThisPlayer);
    if (running == m_Challenges.end() || running->isDecided) {
        // A game that ends a challenge that the server has decided already hears the result again: it may have been
        // sent while the game's link was dark.
        const auto decided = std::ranges::find_if(m_Results, [&](const Result& kept) {
            return kept.slotId == result.slotId && kept.participantIds.Contains(from.player.playerId);
        });
        if (decided != m_Results.end()) Tell(from, *decided);
        if (running != m_Challenges.end()) FreeWhere(byThisPlayer);
        return;
    }
    const bool isTimeOver = m_Context.now >= running->timeOverAt.AddSeconds(-ClockSlackSeconds);
    Watch(*running, isTimeOver);
    // One participant's end, early, takes nothing from the other: the server goes on watching the cars until the
    // time is over, or a little while for a car whose arrival comes late.
    if (!running->isDecided) {
        Challenge ended = *running;
        ended.endsAt = isTimeOver ? m_Context.now.AddSeconds(LateReachSeconds) : running->timeOverAt;
        m_Ended.push_back(ended);
    }
    FreeWhere(byThisPlayer);
}

void ChallengeSlots::OnLeft(const Connection& player) {
    std::erase_if(m_Offers, [&](const Offer& offer) { return offer.participantIds.Contains(player.player.playerId); });
    const auto hasLeaver = [&](const Challenge& challenge) {
        return challenge.participantIds.Contains(player.player.playerId);
    };
    for (std::vector<Challenge>* challenges : {&m_Challenges, &m_Ended}) {
        for (Challenge& challenge : *challenges) {
            if (!hasLeaver(challenge)) continue;
            Watch(challenge, false);
            // The one who stays wins, also when one of them ended the challenge early; but a challenge left before
            // the stayer could have won it was never raced, and pays nobody. A racer whom his game sent off
            // gave nothing up: his absence wins nobody the race.
            for (const int participant : {0, 1}) {
                if (player.IsRemoved()) break;
                const Rt::FixedString32Bytes& id = challenge.participantIds[participant];
                if (id == player.player.playerId || !m_Players.Find(id.View())) continue;
                if (m_Context.now <
                    challenge.racesFrom.AddSeconds(LeastRacingSeconds(*challenge.site, challenge.target)))
                    continue;
                Vouch(challenge, participant);
            }
        }
    }
    FreeWhere(hasLeaver);
}

void ChallengeSlots::Tick() {
    for (Challenge& challenge : m_Challenges) Watch(challenge, m_Context.now >= challenge.timeOverAt);
    // A challenge that the server has decided is over, whether or not a participant's game says so: each game ends it
    // on the server's result and need say nothing more.
    FreeWhere([this](const Challenge& challenge) { return challenge.isDecided || challenge.endsAt <= m_Context.now; });
    for (Challenge& ended : m_Ended) Watch(ended, m_Context.now >= ended.timeOverAt);
    std::erase_if(m_Ended, [this](const Challenge& ended) { return ended.isDecided || ended.endsAt <= m_Context.now; });
    std::erase_if(m_Results, [this](const Result& result) { return result.keptUntil <= m_Context.now; });
}

bool ChallengeSlots::AreFree(const Rt::PlayerIdList& participantIds) const {
    return std::ranges::all_of(participantIds, [this](const Rt::FixedString32Bytes& playerId) {
        const auto hasPlayer = [&](const Challenge& running) { return running.participantIds.Contains(playerId); };
        return m_Players.Find(playerId.View()) && std::ranges::none_of(m_Challenges, hasPlayer);
    });
}

const ChallengeSite* ChallengeSlots::FreeSite(uint8_t challengeType, const Rt::FixedList32Bytes& candidates) const {
    const Rt::FixedList32Bytes taken = Allocated().allocatedSlots;
    for (const ChallengeSite& site : m_Sites) {
        const bool isOffered = candidates.IsEmpty() || candidates.Contains(site.slotId);
        if (site.kind == challengeType && isOffered && !taken.Contains(site.slotId)) return &site;
    }
    return nullptr;
}

Rt::UpdateAllocatedSlotsRpc ChallengeSlots::Allocated() const {
    Rt::UpdateAllocatedSlotsRpc slots;
    for (const Challenge& challenge : m_Challenges) slots.allocatedSlots.Add(challenge.site->slotId);
    return slots;
}

}  // namespace NORV::LocalServices
