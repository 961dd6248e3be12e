#pragma once
/// The jail's timing-wheel game, as the title data "MiniGameConfig" describes it, and the channels between the screen
/// that plays it and the manager that prices and counts the tries:
///
///     Asset<MiniGameConfigData> m_Config;
///     m_Config->getCurrencyPrice({this, [this](const InventoryItem& price) { ShowPrice(price); }});

#include <vector>

#include "core/data/scriptable_data.h"
#include "core/data/scriptable_event.h"
#include "platform/backend_client/items.h"
#include "platform/base/delegate.h"
#include "platform/base/json.h"
#include "platform/base/random.h"

namespace NORV::Velkor {

namespace MiniGameSounds {
/// The lock's tumblers ticking while a try runs, in the career's bank. "Volume" follows the player's music volume;
/// "Scale" at 0.1 clicks a tumbler home for a hit and at 0.6 jars the lock for a miss, each when it comes to that
/// value.
inline constexpr char Wheel[] = "event:/Career/Lock Wheel";
inline constexpr float HitScale = 0.1f;
inline constexpr float MissScale = 0.6f;
}  // namespace MiniGameSounds

struct TargetZoneSize {
    /// Degrees.
    float min = 20;
    float max = 40;
};
DECLARE_JSON(TargetZoneSize);

struct TimingWheelConfig {
    /// The pointer's speed by the number of failed tries, in turns a minute; the last serves every further try.
    std::vector<float> circleSpeeds;
    TargetZoneSize targetZoneSizeDegrees;
    /// Hits that win.
    int successThreshold = 5;
    /// Seconds for one try.
    int timeLimitSeconds = 30;
    /// Factor on the pointer's speed for a miss.
    float missTapSpeedIncrease = 1.1f;
    /// Seconds taken off for a miss, while more than `missTapTimerMinLimit` are left.
    int missTapTimerReduction = 2;
    int missTapTimerMinLimit = 5;
    /// Answers with the speed of the coming try; filled by the manager, not read from JSON.
    Action<Action<float>> OnGetCircleSpeed;
};
DECLARE_JSON(TimingWheelConfig);

struct MiniGame {
    std::string id;
    std::string displayName;
    std::string description;
    TimingWheelConfig config;
};
DECLARE_JSON(MiniGame);

struct MiniGamesRoot {
    /// The base price of one try: a currency's id and amount.
    InventoryItem currencyItem;
    /// Added to the price for each failed try, compounding.
    float failureCostPercentage = 0;
    /// Only the first is played.
    std::vector<MiniGame> miniGames;
};
DECLARE_JSON(MiniGamesRoot);

/// One paid try as the server deals it. The lit arcs follow from the seed, so that the game draws the same ones that
/// the server judges the taps against.
struct MiniGameTry {
    uint64_t seed = 0;
    /// The pointer's speed at the start, in turns a minute.
    float circleSpeed = 0;
};
DECLARE_JSON(MiniGameTry);

/// The rules of one try, which the game plays and the server replays from the taps that the game reports. Its clock
/// runs from the moment the pointer starts; the pointer turns clockwise from the top.
class MiniGameRound {
public:
    enum class Tap { Miss, Hit, Won };
    struct Arc {
        /// Degrees.
        float centre = 0;
        float halfSize = 0;
    };

    MiniGameRound(const TimingWheelConfig& config, const MiniGameTry& game);

    /// Degrees from the arc's centre to the pointer, the short way round, in [-180, 180].
    static float AngularDistance(float pointerAngle, float centreAngle);
    static bool IsHit(float pointerAngle, float centreAngle, float halfSize) {
        return std::abs(AngularDistance(pointerAngle, centreAngle)) <= halfSize;
    }
    /// The time left after a miss, in seconds: a miss takes time only while more than the floor is left.
    static float TimeAfterMiss(float remaining, const TimingWheelConfig& config);

    /// Moves the clock on while the try runs.
    void Advance(double seconds);
    /// A tap now. Only while the try runs; a tap after it is a miss that changes nothing.
    Tap OnTap();

    bool IsRunning() const { return !IsWon() && m_Remaining > 0; }
    bool IsWon() const { return m_Hits >= m_Config.successThreshold; }
    int Hits() const { return m_Hits; }
    double Elapsed() const { return m_Elapsed; }
    double Remaining() const { return m_Remaining; }
    double DegreesPerSecond() const { return m_DegreesPerSecond; }
    /// In [0, 360).
    float PointerAngle() const;
    const Arc& Target() const { return m_Target; }
    /// When each tap came, for the server.
    const std::vector<double>& TapSeconds() const { return m_TapSeconds; }

private:
    void NewTarget();

    TimingWheelConfig m_Config;
    RandomGenerator m_Arcs;
    double m_Elapsed = 0;
    double m_Remaining = 0;
    double m_DegreesPerSecond = 0;
    /// Where the pointer stood when its speed last changed, and when that was.
    double m_TurnAngle = 0;
    double m_TurnedAt = 0;
    int m_Hits = 0;
    Arc m_Target;
    std::vector<double> m_TapSeconds;
};

/// The server's verdict on the taps that a game reports for a try, each in seconds since the pointer started. Taps out
/// of order, after the time ran out or after the win make no win.
bool IsMiniGameWon(const TimingWheelConfig& config, const MiniGameTry& game, const std::vector<double>& tapSeconds);

/// The price of the next try after that many failed ones: each adds its share of the price before it, cut to whole
/// units.
int MiniGameTryPrice(int basePrice, float failureCostPercentage, int failedTries);

class MiniGameConfigData : public BaseScriptableData<MiniGamesRoot> {
public:
    /// Charges the current price; answers whether it was paid, and if not the string key that says why, or nothing.
    Action<Action<bool, const std::string&>> deductCurrencyAction;
    /// Answers with the current price.
    Action<Action<const InventoryItem&>> getCurrencyPrice;
    /// The outcome of a try: won or not.
    Multicast<bool> onMiniGameUiResult;
    /// The try that the server dealt at the last payment, and the taps played in it, which go with the win.
    MiniGameTry currentTry;
    std::vector<double> currentTryTaps;
};

/// Asks where the lock game is played; the prison answers with its place.
class GetMiniGameTransform : public ActionEvent<Ref<SceneObject>> {};

}  // namespace NORV::Velkor
