#pragma once
/// The tuning of both careers, as the title data delivers it. Timers are in seconds unless their names say otherwise.

#include <variant>

#include "gameplay/career/data/career_type.h"
#include "platform/backend_client/items.h"

namespace NORV::Velkor {

namespace Constant {
inline constexpr const char* GameCareerConfig = "GameCareerConfig_Dev";
inline constexpr const char* SelectedCareerProtectedPrefs = "SelectedCareer";
inline constexpr const char* DrifterStopCount = "DrifterStopCount";
}  // namespace Constant

BOOST_DEFINE_ENUM_CLASS(PoliceXpActivityType, GainFixCamera, GainAskIdOnRiskDrifter, GainEscortIntoCar,
                        GainFreezeVehicle, GainSendToJail, LoseAskIdOnNonRiskDrifter, LoseDrifterRunFromPoliceCar,
                        LosePlayerLeftTheGame)

BOOST_DEFINE_ENUM_CLASS(DrifterXpActivityType, GainBreakCamera, GainUseFakeId, GainEscapeFromPoliceCar,
                        GainOpenJailDoor, LoseFakeIdIgnoredAndArrested, LosePlayerSentToJail, LosePlayerLeftTheGame)

struct CareerRank {
    /// By language code.
    OrderedMap<std::string, std::string> titleLocalize;
    /// Gathered in the rank below, before promotion to this one.
    int requiredRankXp = 0;
    std::string badgeUrl;
    float rankUpTimeInMinute = 0;
    OrderedMap<std::string, std::string> description;
    std::vector<InventoryItem> rankAbilities;
    /// Its position, from 1. Not in JSON.
    int rankLevel = 0;
};
DECLARE_JSON(CareerRank);

struct PromotionTimeReduceCurrency {
    std::string currencyId;
    float reduceTimeInPercentage = 0;
    float ratePerMinute = 0;
};
DECLARE_JSON(PromotionTimeReduceCurrency);

struct ForceArrestConfig {
    std::string currencyId;
    int forceArrestAmount = 0;
};
DECLARE_JSON(ForceArrestConfig);

struct BribeConfig {
    std::string currencyId;
    int amount = 0;
};
DECLARE_JSON(BribeConfig);

/// What the two careers have in common.
struct Career {
    /// Null past either end of the ladder.
    const CareerRank* Rank(int rankLevel) const;

    /// The item whose display properties hold the player's progression.
    std::string itemId;
    /// Where the career's abilities are kept.
    std::string collectionId;
    /// Lowest first.
    std::vector<CareerRank> ranks;
    PromotionTimeReduceCurrency reduceTimeCurrency;
};
DECLARE_JSON(Career);

struct PoliceCareer : Career {
    static constexpr CareerType careerType = CareerType::Police;

    int stopDrifterTimer = 0;
    int askForIdTimer = 0;
    int arrestOrReleaseTimer = 0;
    int makeDrifterSitInCarTimer = 0;
    /// A collision is a hit when its speed, as a share of 20 m/s, reaches this.
    float impactAmountForCarDamage = 0;
    int interactionCooldownDuration = 0;
    OrderedMap<PoliceXpActivityType, int> xpMapping;
    float jailTimeMinutes = 4;
    float secondsToEscortPerMeter = 0;
    ForceArrestConfig forceArrestConfig;
    /// The lowest rank that may drive unmarked.
    int minLevelForSecretPolice = 0;
    float healSpeedCamCooldownMins = 0;
    int healDurationCamera = 0;
};
DECLARE_JSON(PoliceCareer);

struct DrifterCareer : Career {
    static constexpr CareerType careerType = CareerType::Drifter;

    bool IsDrifterRisky(int driftPoints) const { return driftPoints >= riskPointThreshold; }

    int riskPointThreshold = 0;
    int showIdTimer = 0;
    OrderedMap<DrifterXpActivityType, int> xpMapping;
    /// By the name of the broken prop.
    OrderedMap<std::string, int> propsXpMapping;
    BribeConfig bribeConfig;
    int damageResetDuration = 0;
    /// The police hits that stop a drifter, by the highest engine level they hold for.
    OrderedMap<int, int> hitThresholdToStopMapping;
    float breakSpeedCamCooldownMins = 0;
    float maxDamageSpeed = 0;
};
DECLARE_JSON(DrifterCareer);

struct GameCareerConfig {
    static constexpr float NoCooldown = -1;

    /// Null for `None`.
    const Career* Find(CareerType type) const;
    /// `None` for any other item.
    CareerType CareerOfItem(const std::string& itemId) const;
    /// How long a player whose career began at `activatedAt` must still wait to switch; zero once they may.
    TimeSpan SwitchCooldownLeft(DateTime activatedAt, DateTime now) const;

    int numberOfTimeSwitch = -1;
    float switchCooldownHour = NoCooldown;
    int gainOrLossXP = 0;
    /// How long a host's ban keeps a player out of a game.
    int banDurationInHrs = 0;
    PoliceCareer policeCareer;
    DrifterCareer drifterCareer;
};
DECLARE_JSON(GameCareerConfig);

/// The back-end's names for what it keeps of one career.
struct CareerKeys {
    const char* rankStatistic;
    const char* xpStatistic;
    /// Read-only data, in Unix seconds.
    const char* rankUpdatedAt;
};

namespace CareerUtil {

using Activity = std::variant<PoliceXpActivityType, DrifterXpActivityType>;

/// The activity of that career with this name.
std::optional<Activity> TryParseResolvedActivity(CareerType career, std::string_view activityKey);
/// Null for `None`.
const CareerKeys* KeysOf(CareerType career);
CareerType Opposite(CareerType career);

}  // namespace CareerUtil
}  // namespace NORV::Velkor
