/*
 * Runs a police car's lamps, siren and horn, each behind its own flag, so that repeated starts and
 * stops do nothing. Each lamp blinks in a routine of its own until StopPoliceFlasher ends them
 * all. The horn alone has a delayed stop, and its flag stays set until that is over.
 */
#include "car/audio/police_siren.h"

namespace NORV::Velkor {
namespace {

constexpr float HornReleaseTime = 0.2f;

}  // namespace

void PoliceSiren::StartPoliceFlasher() {
    // The activity test comes first, so that a refused start does not leave the flag set.
    if (!Object().IsActive() || std::exchange(m_IsFlasherActive, true)) return;
    for (const auto& lamp : {leftWhiteFlasher, rightWhiteFlasher})
        StartRoutine(ActivateFlasher(lamp, {4, 0.05f, 1, 0}));
    for (const auto& lamp : {leftRedFlasher, rightRedFlasher})
        StartRoutine(ActivateFlasher(lamp, {4, 0.05f, 1, 0.25f}));
    StartRoutine(ActivateFlasher(innerBlueFlasher, {2, 0.1f, 0.25f, 0}));
    StartRoutine(ActivateFlasher(outerBlueFlasher, {2, 0.1f, 0.25f, 0.25f}));
}

// The pattern is taken by value, because the routine outlives the temporary it is started with.
Routine PoliceSiren::ActivateFlasher(Ref<SceneObject> lamp, Pattern pattern) {
    if (pattern.initialDelay > 0) co_await Seconds(pattern.initialDelay);
    while (lamp) {
        // Even changes light the lamp and odd ones darken it, so the pause is dark. Four blinks of
        // 0.05 take 0.4 seconds, and with a pause of 1 the cycle is 1.4. The lamp is tested again
        // after each wait, as it may have gone meanwhile.
        for (int change = 0; change < 2 * pattern.blinks && lamp; ++change) {
            lamp->SetActive(change % 2 == 0);
            co_await Seconds(pattern.interval);
        }
        co_await Seconds(pattern.pause);
    }
}

void PoliceSiren::StopPoliceFlasher() {
    if (!std::exchange(m_IsFlasherActive, false)) return;
    StopAllRoutines();
    // A routine can be cut off with its lamp lit, so the lamps are darkened after the routines
    // have stopped.
    for (const auto& lamp :
         {leftWhiteFlasher, rightWhiteFlasher, leftRedFlasher, rightRedFlasher, outerBlueFlasher, innerBlueFlasher}) {
        if (lamp) lamp->SetActive(false);
    }
}

void PoliceSiren::StartPoliceSiren() {
    if (!std::exchange(m_IsSirenActive, true)) policeSirenEvent.Play(ObjectRef());
}

void PoliceSiren::StopPoliceSiren() {
    if (std::exchange(m_IsSirenActive, false)) policeSirenEvent.Stop(true);
}

void PoliceSiren::StartPoliceHorn() {
    if (m_IsHornActive || policeSirenBurstEvent.IsPlaying()) return;
    m_IsHornActive = true;
    policeSirenBurstEvent.Play(ObjectRef(), {{"Scale", 1}});
}

void PoliceSiren::StopPoliceHorn() {
    if (m_HornStop.IsRunning()) return;
    const auto stop = [this] {
        policeSirenBurstEvent.Stop(true);
        m_IsHornActive = false;
    };
    // With nothing sounding there is no release to wait for, so the flag clears at once.
    if (!policeSirenBurstEvent.IsPlaying()) return stop();
    policeSirenBurstEvent.SetParameter("Scale", 0);
    m_HornStop = CallAfter(HornReleaseTime, {this, stop}, TimeKind::Real);
}

}  // namespace NORV::Velkor
