#pragma once

#include "backend/data/backend_player.h"
#include "core/base/manager.h"
#include "core/data/variables.h"

namespace NORV::Velkor {

/// Keeps the game's "now" in step with the server's clock, and tells when a new local date has begun since the
/// player's last sign-in.
class DateTimeManager : public VelkorManager {
public:
    void OnDateTimeUpdate(DateTime serverTime);

    /// Takes the last sign-in to have been a day earlier.
    bool isTestingDay = false;

protected:
    void OnManagerCreate() override;
    void AddListeners() override;

private:
    void OnBackendLogin();
    void StartTick();
    Routine Tick();
    void CheckForDayComplete();
    bool IsAfterDayOf(DateTime lastLogin) const;

    Asset<DateTimeVariable> m_Now;
    DateTime m_DateTime;
    /// The real time up to which `m_DateTime` has been advanced.
    double m_CountedUntil = 0;
    bool m_HasSetServerTime = false;
    bool m_HasPlayerLoggedIn = false;
    RoutineHandle m_TickRoutine;
};

}  // namespace NORV::Velkor
