/*
 * Runs a clock that starts from the device's time and is corrected by the server's. A routine
 * moves it on in half-second steps and publishes it to the shared variable that the day check
 * reads. That check needs both the server's time and a sign-in, which may come in either order, so
 * whichever arrives second starts it.
 */
#include "core/startup/date_time_manager.h"

#include "backend/data/backend_events.h"
#include "core/data/scene_flow.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/json_record.h"

namespace NORV::Velkor {
namespace {

constexpr double TickSeconds = 0.5;
constexpr char LoginInfoKey[] = "LoginInfo";

struct LastLogin {
    /// In ticks, UTC.
    std::optional<int64_t> loginDate;
};
DEFINE_JSON(LastLogin, (), (loginDate));

}  // namespace

void DateTimeManager::OnManagerCreate() {
    m_DateTime = DateTime::Now();
    BackendClient::Instance().serverTimeReported.Add(this, &DateTimeManager::OnDateTimeUpdate);
    StartTick();
}

void DateTimeManager::AddListeners() {
    Asset<BackendLoginScriptableEvent>()->AddListener(this, &DateTimeManager::OnBackendLogin);
}

void DateTimeManager::StartTick() {
    m_Now->SetValue(m_DateTime);
    m_CountedUntil = Time::UnscaledNow();
    // Called at creation and again at the first server time; without the stop, two routines would
    // advance the same clock.
    m_TickRoutine.Stop();
    m_TickRoutine = StartTask(this, Tick());
}

Routine DateTimeManager::Tick() {
    while (true) {
        co_await RealSeconds(TickSeconds);
        // Usually one tick; more after slow frames or a sleep, which would otherwise leave the clock behind.
        const double elapsed =
            std::max(1.0, std::round((Time::UnscaledNow() - m_CountedUntil) / TickSeconds)) * TickSeconds;
        // Moved on by the whole ticks counted, not to the present, so that rounding errors do not
        // add up. A wait of 1.3 s is 2.6 ticks, rounded to 3, and counts 1.5 s; the next wait of
        // 0.5 s then measures 0.3 s and counts one tick.
        m_CountedUntil += elapsed;
        m_DateTime = m_DateTime.AddSeconds(elapsed);
        m_Now->SetValue(m_DateTime);
    }
}

void DateTimeManager::OnDateTimeUpdate(DateTime serverTime) {
    m_DateTime = serverTime;
    m_CountedUntil = Time::UnscaledNow();
    // Later reports only correct the time, which the next tick publishes. The first one publishes
    // at once, and must do so before the day check, which reads the published value.
    if (std::exchange(m_HasSetServerTime, true)) return;
    StartTick();
    if (m_HasPlayerLoggedIn) CheckForDayComplete();
}

void DateTimeManager::OnBackendLogin() {
    m_HasPlayerLoggedIn = true;
    if (m_HasSetServerTime) CheckForDayComplete();
}

void DateTimeManager::CheckForDayComplete() {
    Log::Info(":::: Checking For Day Complete Or Not :::::");
    const DataRecord* stored = Asset<BackendPlayerScriptableData>()->ReadOnlyData().Find(LoginInfoKey);
    // A player with no stored sign-in counts as starting a new day.
    if (!stored) return Asset(Events::DayComplete)->Raise();

    std::string error;
    const auto lastLogin = TryFromJson<LastLogin>(stored->Value, &error);
    if (!lastLogin) return Log::Error("The last sign-in cannot be read: {}", error);
    // A record that can be read but holds no date raises nothing.
    if (lastLogin->loginDate && IsAfterDayOf(DateTime(*lastLogin->loginDate))) Asset(Events::DayComplete)->Raise();
}

bool DateTimeManager::IsAfterDayOf(DateTime lastLogin) const {
    if (isTestingDay) lastLogin = lastLogin.Date().AddDays(-1);
    // Calendar dates are compared, not hours passed: 23:50 to 00:10 is a new day after 20 minutes,
    // while 00:10 to 23:50 is still the same one.
    return m_Now->Value().ToLocalTime().Date() > lastLogin.ToLocalTime().Date();
}

}  // namespace NORV::Velkor
