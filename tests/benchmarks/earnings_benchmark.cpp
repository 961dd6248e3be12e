// What honest players earn through the back-end over a day of its clock, against the bounds of what an account may
// earn. It reports figures: the most paid in any of the player's hours and in his day, what waited, and the bounds.
#include <benchmark/benchmark.h>

#include "online/data/wanted_functions.h"
#include "support/test_services.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

/// The title data's busted reward and the bounds that the back-end draws from it: 30 chases an hour, 360 a day.
constexpr int Reward = 750, HourBound = 30 * Reward, DayBound = 360 * Reward;

struct Pace {
    /// Seconds from one paid chase to the next, and hours of play in the day.
    double secondsApart;
    double hours;
};

/// An officer who ends a chase at that pace, claiming its reward as his game does, for the hours of his day.
void Officer(benchmark::State& state, Pace pace) {
    Log::SetConsoleEnabled(false);
    for (auto _ : state) {
        Clock::Hold(Clock::UtcNow());
        TestServices services;
        TestPlayer officer{services};
        const DateTime start = Clock::UtcNow();
        std::vector<std::pair<DateTime, int>> paid;
        int held = 0;
        while (Clock::UtcNow() < start.AddHours(pace.hours)) {
            officer.Arrange([](LocalServices::Player& account) {
                account.Write(LocalServices::DataKind::Server, Constant::ServerDataBustedRewardsOwed,
                              BustedRewardsOwed{1});
            });
            const int before = officer.Amount(Constant::CoinItemId);
            const auto result = officer.Plain<ClaimBustedRewardsResult>(Constant::FunctionClaimDrifterBustedReward,
                                                                        ClaimBustedRewardsRequest{});
            paid.emplace_back(Clock::UtcNow(), officer.Amount(Constant::CoinItemId) - before);
            held = result.heldItems.empty() ? 0 : *result.heldItems.front().Amount;
            Clock::Advance(TimeSpan::FromSeconds(pace.secondsApart));
        }
        // The most that came within any hour that began with a payment.
        int mostInAnHour = 0, day = 0;
        for (const auto& [at, coins] : paid) {
            day += coins;
            int inHour = 0;
            for (const auto& [other, more] : paid) inHour += other >= at && other < at.AddHours(1) ? more : 0;
            mostInAnHour = std::max(mostInAnHour, inHour);
        }
        state.counters["chases"] = double(paid.size());
        state.counters["coins_most_in_an_hour"] = mostInAnHour;
        state.counters["coins_in_the_day"] = day;
        state.counters["coins_held"] = held;
        state.counters["hour_bound"] = HourBound;
        state.counters["day_bound"] = DayBound;
        state.counters["share_of_hour_bound"] = double(mostInAnHour) / HourBound;
        state.counters["share_of_day_bound"] = double(day) / DayBound;
        Clock::Reset();
    }
}

// At his best: two drifters of his game taking turns, each chased the moment he is out of his 4 minutes of jail, in
// chases of their shortest (two rams for a star and four more to freeze: about 6 s), for half the day.
BENCHMARK_CAPTURE(Officer, AtHisBest, Pace{.secondsApart = 120 + 6, .hours = 12})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
// The busiest officer of the scenarios: one chase from the alert to the arrest in a couple of minutes, and the next
// wanted drifter found a few minutes later, for an evening.
BENCHMARK_CAPTURE(Officer, BusiestOfTheScenarios, Pace{.secondsApart = 5 * 60, .hours = 4})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace NORV::Testing
