#include "local_services/realtime/wanted_chase.h"

#include "local_services/realtime/game_services.h"

namespace NORV::LocalServices {
namespace {

/// A client handles one tick's records by type, the end of a chase before a freeze, so the two are kept apart.
constexpr double ShortestFreezeSeconds = 0.5;
/// A phone claims points at most this often; claims in between earn nothing.
constexpr double ShortestGainSeconds = 0.8;
/// The most that a report may have been on its way before it came, through a lossy link's delay and resends.
constexpr double ReportDelaySeconds = 0.5;

/// Metres from where the trail had the car within which it could have been at that moment, before or after.
double ReachAt(const Trail& trail, DateTime moment) {
    const double seconds = std::abs((moment - trail.at).TotalSeconds()) + ReportDelaySeconds;
    return trail.drivable + trail.metresPerSecond * seconds;
}

}  // namespace

bool WantedChase::Receive(Connection& from, const Rt::Frame& frame) {
    return Route(*this, from, frame, &WantedChase::OnHitPoints, &WantedChase::OnHiding, &WantedChase::OnListRequest,
                 &WantedChase::OnAccept, &WantedChase::OnPoliceHit, &WantedChase::OnArrest, &WantedChase::OnLetGo);
}

void WantedChase::OnLeft(const Connection& player, std::optional<std::string> closingBy) {
    // A game that has told its players that it is closing sends each of them home, its popup's only way on.
    const bool isSentOff = player.IsRemoved() || closingBy.has_value();
    const std::string by = player.IsRemoved() ? player.RemovedBy() : closingBy.value_or("");
    if (Drifter& leaver = DrifterOf(player); leaver.IsWanted())
        Complete(leaver, Rt::ChaseEnd::Disconnected, SettledAs(leaver, isSentOff, by));
    m_Drifters.erase(player.actorId);
    // He leaves his chase, and any frozen drifter's whom he let go. A chaser of a frozen drifter, whether he leaves or
    // is sent off, keeps the share that letting it go would have kept him: a drifter who owns the game cannot take
    // the freeze from the officer who made it by kicking him. Before the freeze, one whom somebody else sends off keeps
    // what his rams earned of the chase's end, so that the owner cannot take them to freeze the drifter himself; one
    // who goes by himself gives the chase up.
    for (auto& [actorId, drifter] : m_Drifters) {
        const auto seat = std::ranges::find_if(
            drifter.chasers, [&](const Chaser& chaser) { return chaser.actorId == player.actorId && !chaser.hasLeft; });
        if (seat == drifter.chasers.end()) continue;
        if (drifter.frozenAt) {
            seat->hasLetGo = seat->hasLeft = true;
        } else {
            if (isSentOff && seat->hits > 0) drifter.sentOffChasers.push_back(*seat);
            drifter.chasers.erase(seat);
        }
        AnnounceStatus(drifter);
    }
}

uint8_t WantedChase::SettledAs(Drifter& drifter, bool isSentOff, std::string_view by) {
    // A drifter who goes by his own road, or whose link drops, left the chase: his penalty, and the pay of the
    // officers who rammed him. So did one who owns the game and lets it close on his chase: its closing is his own
    // doing, whether he closed it or it ran out.
    if (!isSentOff || by == drifter.playerId) return Rt::ChaseEnd::Disconnected;
    // One whom somebody else sends off, or on whom the game closes, chose no leaving and owes nothing for it. But what
    // the server saw stands: a freeze is an outcome whatever road he is taken by, and so are the rams that counted
    // before it, or an accomplice who owns the game would take the chase from the officer who rammed him one ram
    // before the freeze. Both pay their officers as his leaving would. The one who sends him off earns nothing by it:
    // an officer who owns the game and removes a drifter whom he has only rammed, or closes the game on him, is paid
    // nothing, and when nobody else rammed him the chase is one that nobody won.
    if (drifter.frozenAt) return Rt::ChaseEnd::SentOff;
    for (Chaser& chaser : drifter.chasers) chaser.isRemover = !by.empty() && chaser.playerId == by;
    const bool isRammedByOthers =
        std::ranges::any_of(drifter.chasers, [](const Chaser& chaser) { return chaser.hits > 0 && !chaser.isRemover; });
    return isRammedByOthers ? Rt::ChaseEnd::SentOff : Rt::ChaseEnd::Escaped;
}

void WantedChase::OnClosing(const std::string& closerId) {
    m_IsClosing = true;
    for (auto& [actorId, drifter] : m_Drifters) {
        if (drifter.IsWanted()) Complete(drifter, Rt::ChaseEnd::Disconnected, SettledAs(drifter, true, closerId));
    }
}

void WantedChase::OnServing(const Connection& drifter) {
    if (const auto found = m_Drifters.find(drifter.actorId); found != m_Drifters.end())
        found->second.heldAskedAt.reset();
}

bool WantedChase::IsHeld(Drifter& drifter) {
    // A chase under way was asked of as it began.
    if (!m_Context.heldUntil || drifter.IsWanted()) return false;
    const bool isLapsed = drifter.heldUntil && m_Context.utcNow >= *drifter.heldUntil;
    const bool isStale = !drifter.heldAskedAt || m_Context.now >= drifter.heldAskedAt->AddSeconds(HeldRecheckSeconds);
    if (isLapsed || isStale) {
        drifter.heldUntil = m_Context.heldUntil(drifter.playerId);
        drifter.heldAskedAt = m_Context.now;
    }
    return drifter.heldUntil && m_Context.utcNow < *drifter.heldUntil;
}

void WantedChase::OnHeard(const Connection& player) {
    for (auto& [actorId, drifter] : m_Drifters) {
        if (!drifter.CanBeChased()) continue;
        for (Chaser& chaser : drifter.chasers) {
            if (!chaser.heldHits.empty() && (actorId == player.actorId || chaser.actorId == player.actorId))
                JudgeHits(drifter, chaser);
        }
    }
}

void WantedChase::Tick(double seconds) {
    for (auto& [actorId, drifter] : m_Drifters) {
        Follow(drifter);
        for (Chaser& chaser : drifter.chasers) {
            if (!chaser.heldHits.empty() && drifter.CanBeChased()) JudgeHits(drifter, chaser);
        }
        if (drifter.frozenAt) {
            AwaitArrest(drifter);
        } else if (drifter.IsWanted()) {
            Alert(drifter);
            Decay(drifter, seconds);
        }
    }
}

WantedChase::Drifter& WantedChase::DrifterOf(const Connection& player) {
    return m_Drifters.try_emplace(player.actorId, Drifter{player.actorId, std::string(player.PlayerId())})
        .first->second;
}

WantedChase::Drifter* WantedChase::QuarryOf(uint8_t policeId) {
    // An officer who let his frozen drifter go chases it no more: he is alerted to others and may take one up, while
    // he keeps his share of that chase's end.
    for (auto& [actorId, drifter] : m_Drifters) {
        const auto seat = std::ranges::find(drifter.chasers, policeId, &Chaser::actorId);
        if (seat != drifter.chasers.end() && !seat->hasLetGo) return &drifter;
    }
    return nullptr;
}

bool WantedChase::IsWatchingAdvert(const Drifter& drifter) const {
    return drifter.advertEndsAt && m_Context.now < *drifter.advertEndsAt;
}

uint8_t WantedChase::RequiredHits(const Drifter& drifter) const {
    return m_Rules.baseHits + m_Rules.hitsPerStar * drifter.level.stars;
}

bool WantedChase::HasRoomForChaser(const Drifter& drifter) const {
    return drifter.CanBeChased() && std::ssize(drifter.chasers) < m_Rules.maxChasers;
}

bool WantedChase::IsOnTail(uint8_t policeId, const Drifter& drifter) const {
    const std::optional<float> distance = m_Views.NearestViewDistance(policeId, drifter.actorId);
    return distance && *distance <= TailReach;
}

bool WantedChase::MayStillBeArrested(const Drifter& drifter) const {
    return drifter.arrestingPoliceId != 0 || std::ranges::count(drifter.chasers, false, &Chaser::hasLetGo) > 0;
}

void WantedChase::Follow(Drifter& drifter) {
    for (Chaser& chaser : drifter.chasers) {
        if (IsOnTail(chaser.actorId, drifter)) chaser.tailedAt = m_Context.now;
        const std::optional<float> carDistance = m_Views.CarDistance(chaser.actorId, drifter.actorId);
        if (carDistance && *carDistance <= TailReach) chaser.hasDrivenNear = true;
    }
}

WantedChase::Chaser* WantedChase::Straggler(Drifter& drifter) {
    Follow(drifter);
    Chaser* straggler = nullptr;
    for (Chaser& chaser : drifter.chasers) {
        const bool isPastHisTime = m_Context.now >= chaser.tailedAt.AddSeconds(StraySeconds);
        if (isPastHisTime && (!straggler || chaser.tailedAt < straggler->tailedAt)) straggler = &chaser;
    }
    return straggler;
}

bool WantedChase::Seat(Drifter& drifter, const Connection& officer) {
    if (!drifter.CanBeChased()) return false;
    const Chaser seated{
        .actorId = officer.actorId, .playerId = std::string(officer.PlayerId()), .tailedAt = m_Context.now};
    if (HasRoomForChaser(drifter)) {
        drifter.chasers.push_back(seated);
        return true;
    }
    // A full chase makes room only for an officer whom the server sees on the drifter's tail.
    Chaser* straggler = IsOnTail(officer.actorId, drifter) ? Straggler(drifter) : nullptr;
    if (!straggler) return false;
    // His game hears no more of the chase, and is told so by the answer to the acceptance, as a refusal.
    m_Players.SendTo(straggler->actorId, Rt::PoliceAcceptedToChasePlayerResponse{false, drifter.actorId});
    *straggler = seated;
    return true;
}

bool WantedChase::IsInContact(uint8_t policeId, uint8_t drifterId) const {
    const std::optional<float> distance = m_Views.NearestViewDistance(policeId, drifterId);
    return distance && *distance <= ContactReach;
}

bool WantedChase::WasLatelyInContact(uint8_t policeId, uint8_t drifterId) const {
    const std::optional<float> distance = m_Views.NearestRecentDistance(policeId, drifterId);
    return IsInContact(policeId, drifterId) || (distance && *distance <= ContactReach);
}

bool WantedChase::IsBesideTheFreeze(uint8_t policeId, const Drifter& drifter) const {
    if (!drifter.frozenWhere) return false;
    const auto isBeside = [&](Vector3 position) {
        return Distance(Trail::Ground(position), *drifter.frozenWhere) <= ContactReach;
    };
    const std::optional<float> carDistance = m_Views.NearestRecentCarDistance(policeId, *drifter.frozenWhere);
    return std::ranges::any_of(m_Views.TrustedPositions(policeId), isBeside) ||
           (carDistance && *carDistance <= ContactReach);
}

bool WantedChase::HaveCarsLatelyMet(uint8_t policeId, uint8_t drifterId) const {
    const std::optional<float> distance = m_Views.NearestRecentCarDistance(policeId, drifterId);
    return distance && *distance <= ContactReach;
}

bool WantedChase::AreSeenTogether(uint8_t policeId, uint8_t drifterId) const {
    const std::optional<DateTime> police = m_Views.LastCommandAt(policeId);
    const std::optional<DateTime> drifter = m_Views.LastCommandAt(drifterId);
    return !police || !drifter || std::abs((*police - *drifter).TotalSeconds()) <= ViewRelay::RecentSeconds;
}

bool WantedChase::IsInHideout(uint8_t drifterId) const {
    // His game hides him as his car drives in: a character left inside while the car drives on hides nobody.
    const std::optional<Vector3> car = m_Views.TrustedCarPosition(drifterId);
    return car && std::ranges::any_of(m_Hideouts, [&](const HideoutSite& site) {
               return std::abs(car->x - site.position.x) <= site.width / 2 + HideoutSlack &&
                      std::abs(car->z - site.position.z) <= site.depth / 2 + HideoutSlack;
           });
}

// The drifter's side

void WantedChase::OnHitPoints(Connection& from, const Rt::DrifterHitPointRequest& request) {
    Drifter& drifter = DrifterOf(from);
    if (request.hitPoints == Rt::AdvertMarker) return ToggleAdvert(drifter);

    const uint8_t starsBefore = drifter.level.stars;
    const bool isTooSoon = drifter.gainedAt && m_Context.now < drifter.gainedAt->AddSeconds(ShortestGainSeconds);
    // The back-end is asked only for a claim that would pay, so that a flood of claims costs it nothing.
    if (!from.IsPolice() && !drifter.frozenAt && !isTooSoon && IsWitnessed(drifter, request.hitPoints) &&
        !IsHeld(drifter)) {
        Gain(drifter, request.hitPoints);
        drifter.gainedAt = m_Context.now;
    }
    // The level goes first: the drifter's game takes the new stars from it and only the totals from the answer.
    if (drifter.level.stars != starsBefore) {
        drifter.nextAlertAt = m_Context.now;
        AnnounceLevel(drifter);
    }
    from.Send(Rt::DrifterHitPointResponse{drifter.level});
}

bool WantedChase::IsWitnessed(Drifter& drifter, int hitPoints) {
    // The claim names only its amount: any source of that amount that the server saw pays it.
    return std::ranges::any_of(m_Rules.starSources, [&](const StarSource& source) {
        return source.gain == hitPoints && hitPoints > 0 && drifter.level.stars <= source.maxStars &&
               HasWitnessed(drifter, source);
    });
}

bool WantedChase::HasWitnessed(Drifter& drifter, const StarSource& source) {
    const uint8_t drifterId = drifter.actorId;
    if (source.name == "DrifterCar" || source.name == "PoliceCar") {
        const bool isPolice = source.name == "PoliceCar";
        return std::ranges::any_of(m_Players, [&](const Connection* other) {
            return other->actorId != drifterId && (isPolice ? other->IsPolice() : other->IsDrifter()) &&
                   HaveCarsLatelyMet(other->actorId, drifterId) && Pay(drifter, source, other->actorId);
        });
    }
    if (source.name == "SpeedCamera") {
        // Each camera that his own blow broke pays once: the blow goes before the claim on the same link.
        for (const DateTime brokenAt : m_Cameras.BreaksBy(drifter.playerId)) {
            if (drifter.breakPaidAt && brokenAt <= *drifter.breakPaidAt) continue;
            drifter.breakPaidAt = brokenAt;
            return true;
        }
        return false;
    }
    // Props stand where the map sets them down until somebody pushes them: only each game simulates them.
    for (size_t index = 0; index < m_Props.size(); ++index) {
        const PropSite& prop = m_Props[index];
        if (prop.kind != source.name) continue;
        const std::optional<float> distance = m_Views.NearestRecentCarDistance(drifterId, Trail::Ground(prop.position));
        if (distance && *distance <= PropReach && Pay(drifter, source, static_cast<int>(index))) return true;
    }
    return false;
}

bool WantedChase::Pay(Drifter& drifter, const StarSource& source, int thing) {
    const auto [paid, isFirst] = drifter.paidAt.try_emplace({source.name, thing}, m_Context.now);
    if (isFirst) return true;
    const double wait = std::max(source.coolDownSeconds - ClaimJitterSeconds, 0.0);
    if (m_Context.now < paid->second.AddSeconds(wait)) return false;
    paid->second = m_Context.now;
    return true;
}

void WantedChase::Gain(Drifter& drifter, int hitPoints) {
    const std::vector<int>& thresholds = m_Rules.starThresholds;
    if (hitPoints == 0 || thresholds.empty()) return;
    Rt::HitPointData& level = drifter.level;
    level.totalHitPoints = std::min(level.totalHitPoints + hitPoints, thresholds.back());
    level.stars = std::ranges::upper_bound(thresholds, level.totalHitPoints) - thresholds.begin();
    NoteTrouble(drifter);
}

void WantedChase::ToggleAdvert(Drifter& drifter) {
    if (!drifter.IsWanted()) return;
    drifter.advertEndsAt = m_Context.now.AddSeconds(drifter.advertEndsAt ? 0 : m_Rules.advertSeconds);
}

void WantedChase::NoteTrouble(Drifter& drifter) {
    drifter.troubleAt = m_Context.now;
    drifter.decayProgress = 0;
    if (std::exchange(drifter.decayRate, 0) > 0) AnnounceDecay(drifter);
}

void WantedChase::OnHiding(Connection& from, const Rt::UpdateWantedPlayerHidingState& request) {
    if (request.wantedPlayerActorId != from.actorId) return;
    // A claim to hide away from every hideout is taken for leaving one.
    DrifterOf(from).isHidden = request.isHidden && IsInHideout(from.actorId);
}

void WantedChase::Decay(Drifter& drifter, double seconds) {
    // A drifter who drives out of the hideout without saying so is no longer hidden.
    if (drifter.isHidden && !IsInHideout(drifter.actorId)) drifter.isHidden = false;
    const bool isCalm = m_Context.now >= drifter.troubleAt.AddSeconds(m_Rules.calmSeconds);
    float rate = drifter.isHidden ? m_Rules.hideoutDecayMultiplier : isCalm ? 1 : 0;
    if (IsWatchingAdvert(drifter)) rate = 0;
    if (std::exchange(drifter.decayRate, rate) != rate) return AnnounceDecay(drifter);

    drifter.decayProgress += seconds * rate;
    if (drifter.decayProgress < m_Rules.secondsPerStar) return;
    if (drifter.level.stars == 1) return Complete(drifter, Rt::ChaseEnd::Escaped);
    drifter.decayProgress = 0;
    --drifter.level.stars;
    drifter.level.totalHitPoints = m_Rules.starThresholds[drifter.level.stars - 1];
    AnnounceLevel(drifter);
    AnnounceDecay(drifter);
}

void WantedChase::OnListRequest(Connection& from, const Rt::AllWantedPlayerDataRequest&) {
    Rt::AllWantedPlayerDataResponse answer;
    for (const auto& [actorId, drifter] : m_Drifters) {
        if (drifter.IsWanted() && answer.allWantedPlayerActorIds.Add(actorId))
            answer.allWantedPlayerData.Add(drifter.level);
    }
    from.Send(answer);
}

// The police's side

void WantedChase::Alert(Drifter& drifter) {
    if (m_Context.now < drifter.nextAlertAt || !drifter.CanBeChased()) return;
    // A full chase with a straggler's seat to give is offered to the officers on the drifter's tail.
    const bool hasRoom = HasRoomForChaser(drifter);
    if (!hasRoom && !Straggler(drifter)) return;
    drifter.nextAlertAt = m_Context.now.AddSeconds(m_Rules.alertRepeatSeconds);
    const Rt::RequestForChaseWantedPlayer alert{.wantedPlayerActorId = drifter.actorId,
                                                .hitPointData = drifter.level,
                                                .maxPoliceChaseCount = static_cast<uint8_t>(m_Rules.maxChasers),
                                                .chasingRealPoliceCount = static_cast<uint8_t>(drifter.chasers.size())};
    for (const Connection* player : m_Players) {
        if (player->IsPolice() && !QuarryOf(player->actorId) && (hasRoom || IsOnTail(player->actorId, drifter)))
            player->Send(alert);
    }
}

void WantedChase::OnAccept(Connection& from, const Rt::PoliceAcceptToChasePlayerRequest& request) {
    const uint8_t wantedId = request.wantedPlayerActorId;
    const auto found = m_Drifters.find(wantedId);
    const bool isAccepted = from.IsPolice() && wantedId != from.actorId && !QuarryOf(from.actorId) &&
                            found != m_Drifters.end() && Seat(found->second, from);
    from.Send(Rt::PoliceAcceptedToChasePlayerResponse{isAccepted, wantedId});
    if (isAccepted) AnnounceStatus(found->second);
}

void WantedChase::OnPoliceHit(Connection& from, const Rt::AddPoliceHitPointsRequest& request) {
    Drifter* drifter = QuarryOf(from.actorId);
    if (!drifter || drifter->actorId != request.wantedPlayerActorId || request.policeHitPointsToAdd < 1) return;
    if (!drifter->CanBeChased() || IsWatchingAdvert(*drifter)) return;

    // A report that the link held through a blackout comes back before the stream of his car, while the server still
    // has his car where it was as the link went dark and the drifter's car has driven on: rather than be refused, it
    // waits until the server sees the two cars at one moment again. Beyond the hits that freeze the drifter, none can
    // matter.
    Chaser& chaser = *std::ranges::find(drifter->chasers, from.actorId, &Chaser::actorId);
    if (std::ssize(chaser.heldHits) < RequiredHits(*drifter) - drifter->totalHits) {
        HeldHit held{.cameAt = m_Context.now};
        // A game that holds back its car's stream while its reports go on hides where the car is as it rams: such a
        // report is judged once the server sees the car again, by where it could have been meanwhile.
        if (!AreSeenTogether(from.actorId, drifter->actorId)) {
            held.darkSince = std::min(*m_Views.LastCommandAt(from.actorId), *m_Views.LastCommandAt(drifter->actorId));
            held.policeBefore = m_Views.CarTrail(from.actorId);
            held.drifterBefore = m_Views.CarTrail(drifter->actorId);
        }
        chaser.heldHits.push_back(held);
    }
    JudgeHits(*drifter, chaser);
}

void WantedChase::JudgeHits(Drifter& drifter, Chaser& chaser) {
    while (!chaser.heldHits.empty() && drifter.CanBeChased()) {
        const HeldHit held = chaser.heldHits.front();
        const DateTime cameAt = held.cameAt;
        // His hits count at his game's pace, not at the pace at which they arrive: a report held back by a lost
        // datagram comes just before the next one, as a reliable link delivers them in order, and both count. At most
        // one comes early by one pace, so that no burst of reports counts faster than a car can ram.
        const bool isInPace = !chaser.hitPace || cameAt >= chaser.hitPace->AddSeconds(-ShortestHitSeconds);
        // One report is one impact, whatever it claims, and only of the officer's own car that the server saw meet
        // the drifter's: his character on foot, or his car parked elsewhere, rams nobody. The two cars are judged by
        // their last second of positions, as a ram pushes them apart while its report is on its way.
        const bool haveMet = isInPace && HaveCarsLatelyMet(chaser.actorId, drifter.actorId);
        // Seconds of positions of two moments tell nothing: the report waits for the server to see both cars again,
        // and it and those behind it go no further meanwhile. One that came while a link was dark waits even if they
        // seem to meet, as that is only where the server last saw the dark car. A link silent for longer is dropped.
        const bool isSeenTogether = AreSeenTogether(chaser.actorId, drifter.actorId);
        const bool mayWait = isInPace && (held.darkSince || !haveMet) && !isSeenTogether &&
                             m_Context.now < cameAt.AddSeconds(m_Context.rules.timeoutSeconds);
        if (mayWait) return;
        chaser.heldHits.erase(chaser.heldHits.begin());
        // What the dark hid counts as one contact at the most, and only where the two cars could have met as the
        // report came: a game that holds its stream back far behind the drifter and then shows its car beside him
        // rammed nobody meanwhile, and a burst of held reports is no five rams that the server saw.
        const bool isDarkContact = held.darkSince.has_value();
        if (isDarkContact && (!isSeenTogether || chaser.darkContactSince == held.darkSince ||
                              !CouldHaveMet(held, chaser.actorId, drifter.actorId)))
            continue;
        if (!haveMet) continue;
        if (isDarkContact) chaser.darkContactSince = held.darkSince;
        chaser.hitPace = std::max(chaser.hitPace.value_or(cameAt), cameAt).AddSeconds(ShortestHitSeconds);
        ++chaser.hits;
        ++drifter.totalHits;
        drifter.lastHitActorId = chaser.actorId;
        NoteTrouble(drifter);
        AnnounceStatus(drifter);
        if (drifter.totalHits >= RequiredHits(drifter)) Freeze(drifter);
    }
}

bool WantedChase::CouldHaveMet(const HeldHit& held, uint8_t policeId, uint8_t drifterId) const {
    const std::array police{held.policeBefore, m_Views.CarTrail(policeId)};
    const std::array drifter{held.drifterBefore, m_Views.CarTrail(drifterId)};
    for (const std::optional<Trail>& policeSeen : police) {
        for (const std::optional<Trail>& drifterSeen : drifter) {
            if (!policeSeen || !drifterSeen) continue;
            const double reach = ReachAt(*policeSeen, held.cameAt) + ReachAt(*drifterSeen, held.cameAt) + ContactReach;
            if (Distance(policeSeen->position, drifterSeen->position) > reach) return false;
        }
    }
    return true;
}

void WantedChase::Freeze(Drifter& drifter) {
    drifter.frozenAt = m_Context.now;
    // Where it last counted, as a command that puts the car nowhere takes it from nowhere.
    if (const std::optional<Trail> seen = m_Views.CarTrail(drifter.actorId)) drifter.frozenWhere = seen->position;
    m_Players.SendTo(drifter.actorId, Rt::FreezeWantedPlayerRequest{});
    const Rt::RequestArrestFrozenWantedPlayer window{drifter.actorId,
                                                     static_cast<uint8_t>(m_Rules.arrestWindowSeconds)};
    for (const Chaser& chaser : drifter.chasers) m_Players.SendTo(chaser.actorId, window);
}

void WantedChase::OnArrest(Connection& from, const Rt::ArrestFrozenWantedPlayerRequest& request) {
    Drifter* drifter = QuarryOf(from.actorId);
    if (!drifter || drifter->actorId != request.wantedPlayerActorId || !drifter->frozenAt) return;
    // Only from beside the frozen car, as for a hit: a chaser across the map arrests nobody. The two cars, just
    // parted by the ram, are judged by the last second of positions that the server saw of each, not by whichever of
    // their commands last came through a lossy link. A frozen car stands where the freeze found it: a drifter's game
    // that drives on regardless takes no arrest from the officer beside that spot.
    const Chaser& chaser = *std::ranges::find(drifter->chasers, from.actorId, &Chaser::actorId);
    const bool isBeside =
        WasLatelyInContact(from.actorId, drifter->actorId) || IsBesideTheFreeze(from.actorId, *drifter);
    if (drifter->arrestingPoliceId == 0 && !chaser.hasLetGo && isBeside) drifter->arrestingPoliceId = from.actorId;
}

void WantedChase::OnLetGo(Connection& from, const Rt::ReleaseFrozenWantedPlayerRequest& request) {
    // Only a chaser of this frozen drifter lets it go, and only for himself: another chaser may still arrest it.
    Drifter* drifter = QuarryOf(from.actorId);
    if (!drifter || drifter->actorId != request.wantedPlayerActorId || !drifter->frozenAt) return;
    std::ranges::find(drifter->chasers, from.actorId, &Chaser::actorId)->hasLetGo = true;
}

void WantedChase::AwaitArrest(Drifter& drifter) {
    const double frozenFor = (m_Context.now - *drifter.frozenAt).TotalSeconds();
    if (drifter.arrestingPoliceId != 0 && frozenFor >= ShortestFreezeSeconds) {
        Complete(drifter, Rt::ChaseEnd::Arrested);
    } else if (frozenFor >= m_Rules.arrestWindowSeconds ||
               (!MayStillBeArrested(drifter) && frozenFor >= ShortestFreezeSeconds)) {
        // Nobody is left who could make the arrest, once every chaser let the drifter go or left: it drives on now,
        // as at the window's end.
        Complete(drifter, Rt::ChaseEnd::Freeze);
    }
}

// What the players hear

void WantedChase::Complete(Drifter& drifter, uint8_t reason, std::optional<uint8_t> settledAs) {
    if (std::exchange(drifter.decayRate, 0) > 0) AnnounceDecay(drifter);
    Follow(drifter);
    const uint8_t stars = drifter.level.stars;
    Rt::OnWantedCompleted result{.wantedPlayerActorId = drifter.actorId,
                                 .reason = reason,
                                 .lastHitActorId = drifter.lastHitActorId,
                                 .arrestingPoliceId = drifter.arrestingPoliceId,
                                 .starsAtTimeOfCompletion = stars};
    // Those who have left are nobody whom the games could name.
    for (const Chaser& chaser : drifter.chasers) {
        if (chaser.hasLeft) continue;
        result.realPoliceActorIds.Add(chaser.actorId);
        result.realPoliceHits.Add(chaser.hits);
    }
    // Nobody arrested the frozen drifter: the games clear its stars from this level, since the end itself does not.
    // The hits of a chase that ends with it are told to nobody: a game may read them after the end, as a chase that
    // goes on.
    if (reason == Rt::ChaseEnd::Freeze) {
        drifter.level = {};
        AnnounceLevel(drifter, false);
    }
    // Settled before anybody hears of it, so that a reward can be claimed as soon as the end is known.
    Settle(drifter, settledAs.value_or(reason), stars);
    m_Players.Broadcast(result);
    // What paid him stays paid: a thing's cool-down and a broken camera outlast the chase.
    Drifter next{drifter.actorId, drifter.playerId, drifter.isHidden};
    next.paidAt = std::move(drifter.paidAt);
    next.breakPaidAt = drifter.breakPaidAt;
    drifter = std::move(next);
}

void WantedChase::Settle(const Drifter& drifter, uint8_t reason, uint8_t stars) const {
    if (!m_Context.recordChase) return;
    ChaseOutcome outcome{.drifterId = drifter.playerId, .reason = reason, .stars = stars};
    // Whoever chased a drifter to its end, but for an escape, earned the reward; the arresting officer is one of them.
    // A drifter who leaves, or is sent off, owes it only to the officers who rammed it: a chase taken up from afar and
    // left at once was never run, and a second account could mint the reward that way. A seat taken from afar by an
    // officer whose car never came near earns nothing either, whoever else ran the chase; nor does the chaser who sent
    // the drifter off.
    if (reason != Rt::ChaseEnd::Escaped) {
        for (const Chaser& chaser : drifter.chasers) {
            const bool hasGone = reason == Rt::ChaseEnd::Disconnected || reason == Rt::ChaseEnd::SentOff;
            if (!chaser.hasDrivenNear || chaser.isRemover || (hasGone && chaser.hits == 0)) continue;
            outcome.rewardedPoliceIds.push_back(chaser.playerId);
            const Connection* officer = m_Players.Find(chaser.actorId);
            if (m_IsClosing || chaser.hasLeft || !officer || officer->IsClosed())
                outcome.absentPoliceIds.push_back(chaser.playerId);
        }
        // Those sent off before the freeze, whose rams counted, once each: one who came back to the chase is paid as
        // its chaser.
        for (const Chaser& chaser : drifter.sentOffChasers) {
            if (!chaser.hasDrivenNear || std::ranges::count(outcome.rewardedPoliceIds, chaser.playerId) > 0) continue;
            outcome.rewardedPoliceIds.push_back(chaser.playerId);
            outcome.absentPoliceIds.push_back(chaser.playerId);
        }
    }
    m_Context.recordChase(outcome);
}

void WantedChase::AnnounceLevel(const Drifter& drifter, bool withStatus) const {
    m_Players.Broadcast(Rt::OnDrifterWantedLevelChanged{drifter.level, static_cast<uint8_t>(drifter.chasers.size()),
                                                        static_cast<uint8_t>(m_Rules.maxChasers), drifter.actorId});
    // The hits that it takes have changed with the stars.
    if (withStatus && !drifter.chasers.empty()) AnnounceStatus(drifter);
}

void WantedChase::AnnounceStatus(const Drifter& drifter) const {
    const Rt::WantedChaseStatusUpdate status{.wantedPlayerActorId = drifter.actorId,
                                             .requiredTotalPoliceHits = RequiredHits(drifter),
                                             .currentTotalPoliceHits = drifter.totalHits,
                                             .maxPoliceChaseCount = static_cast<uint8_t>(m_Rules.maxChasers),
                                             .chasingRealPoliceCount = static_cast<uint8_t>(drifter.chasers.size())};
    m_Players.SendTo(drifter.actorId, status);
    for (const Chaser& chaser : drifter.chasers) m_Players.SendTo(chaser.actorId, status);
}

void WantedChase::AnnounceDecay(const Drifter& drifter) const {
    const float rate = std::max(drifter.decayRate, 1.0f);
    m_Players.SendTo(drifter.actorId,
                     Rt::UpdateDecayStateRequest{.wantedPlayerActorId = drifter.actorId,
                                                 .isDecaying = drifter.decayRate > 0,
                                                 .decayDuration = static_cast<uint16_t>(m_Rules.secondsPerStar / rate),
                                                 .decayAmount = static_cast<uint16_t>(drifter.decayProgress / rate),
                                                 .currentStar = drifter.level.stars,
                                                 .hideoutDecayMultiplier = rate});
}

}  // namespace NORV::LocalServices
