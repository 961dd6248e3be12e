/*
 * Runs one try of the timing wheel on a clock that the caller advances, and replays a try from its
 * tap times to judge it. A tap reads the pointer from that clock, then either draws a new target
 * or speeds the pointer up. Play and replay share this code and must draw from the seed in the
 * same order, or their arcs differ.
 */
#include "gameplay/career/data/jail_mini_game.h"

#include <cmath>

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(TargetZoneSize, (), (min, max));
DEFINE_JSON(TimingWheelConfig, (),
            (circleSpeeds, targetZoneSizeDegrees, successThreshold, timeLimitSeconds, missTapSpeedIncrease,
             missTapTimerReduction, missTapTimerMinLimit));
DEFINE_JSON(MiniGame, (), (id, displayName, description, config));
DEFINE_JSON(MiniGamesRoot, (), (currencyItem, failureCostPercentage, miniGames));
DEFINE_JSON(MiniGameTry, (), (seed, circleSpeed));

// One turn a minute is 6 degrees a second, so a circleSpeed of 10 gives 60.
MiniGameRound::MiniGameRound(const TimingWheelConfig& config, const MiniGameTry& game)
    : m_Config(config),
      m_Arcs(game.seed),
      m_Remaining(config.timeLimitSeconds),
      m_DegreesPerSecond(6.0 * game.circleSpeed) {
    // The round's own copy of the config drops the callback, so it holds on to nothing that the
    // callback captured.
    m_Config.OnGetCircleSpeed = {};
    NewTarget();
}

float MiniGameRound::AngularDistance(float pointerAngle, float centreAngle) {
    // For a pointer at 350 and a centre at 10 this gives -340, which the next line turns into 20.
    float distance = std::fmod(centreAngle - pointerAngle, 360.0f);
    if (distance < 0) distance += 360;
    return distance > 180 ? distance - 360 : distance;
}

float MiniGameRound::TimeAfterMiss(float remaining, const TimingWheelConfig& config) {
    // One reduction may take it below the floor, or below nothing.
    if (remaining > static_cast<float>(config.missTapTimerMinLimit))
        return remaining - static_cast<float>(config.missTapTimerReduction);
    // With a floor of 5 and a reduction of 2, 6 seconds become 4, and a further miss leaves them
    // at 4.
    return remaining;
}

void MiniGameRound::Advance(double seconds) {
    if (!IsRunning() || seconds <= 0) return;
    m_Elapsed += seconds;
    m_Remaining -= seconds;
}

float MiniGameRound::PointerAngle() const {
    // Worked out from the last change of speed rather than summed frame by frame, so that the server, which sees only
    // the taps' times, finds the pointer where the player saw it.
    const double angle = std::fmod(m_TurnAngle + m_DegreesPerSecond * (m_Elapsed - m_TurnedAt), 360.0);
    return static_cast<float>(angle < 0 ? angle + 360 : angle);
}

MiniGameRound::Tap MiniGameRound::OnTap() {
    if (!IsRunning()) return Tap::Miss;
    // Misses are recorded too, since the replay needs them to reach the same speed and time left.
    m_TapSeconds.push_back(m_Elapsed);
    if (IsHit(PointerAngle(), m_Target.centre, m_Target.halfSize)) {
        ++m_Hits;
        if (IsWon()) return Tap::Won;
        NewTarget();
        return Tap::Hit;
    }
    // The angle is taken at the old speed, before the turn time and speed change; otherwise the
    // pointer would jump.
    m_TurnAngle = PointerAngle();
    m_TurnedAt = m_Elapsed;
    m_DegreesPerSecond *= m_Config.missTapSpeedIncrease;
    m_Remaining = TimeAfterMiss(static_cast<float>(m_Remaining), m_Config);
    return Tap::Miss;
}

void MiniGameRound::NewTarget() {
    // The size is drawn before the centre; swapping the two draws would change the arcs of a given
    // seed.
    const float size = m_Arcs.Range(m_Config.targetZoneSizeDegrees.min, m_Config.targetZoneSizeDegrees.max);
    m_Target = {.centre = m_Arcs.Range(0.0f, 360.0f), .halfSize = size / 2};
}

bool IsMiniGameWon(const TimingWheelConfig& config, const MiniGameTry& game, const std::vector<double>& tapSeconds) {
    MiniGameRound round(config, game);
    for (size_t index = 0; index < tapSeconds.size(); ++index) {
        const double at = tapSeconds[index];
        // The game adds up its frames, the server the gaps between taps: they may differ in the last digits.
        if (!std::isfinite(at) || at < round.Elapsed() - 1e-6) return false;
        round.Advance(std::max(at - round.Elapsed(), 0.0));
        if (!round.IsRunning()) return false;
        if (round.OnTap() == MiniGameRound::Tap::Won) return index + 1 == tapSeconds.size();
    }
    // An empty list, or one with too few hits, ends here.
    return false;
}

int MiniGameTryPrice(int basePrice, float failureCostPercentage, int failedTries) {
    int price = basePrice;
    // A base price of 100 at 10 percent goes to 110, 121 and then 133, as 12.1 is cut to 12.
    for (int i = 0; i < failedTries; ++i)
        price += static_cast<int>(failureCostPercentage * static_cast<float>(price) / 100.0f);
    return price;
}

}  // namespace NORV::Velkor
