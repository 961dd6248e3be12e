/*
 * Binds the careers' tuning records to JSON and answers lookups over them: a rank by level, a
 * career by type or item, the switch cooldown left, and the back-end's key names. A hook on
 * `Career` numbers the ranks once they are loaded, in the same order that `Career::Rank` indexes.
 * Lookups for a type other than `Police` or `Drifter` give null, nothing or `None` instead of
 * failing, so callers must check.
 */
#include "gameplay/career/data/career_config.h"

#include <algorithm>

#include "platform/base/json_record.h"

namespace NORV::Velkor {
namespace {

// The order of the list alone decides the level, so moving a rank in the JSON renumbers it and its
// neighbours.
void NumberRanks(Career& career) {
    int level = 0;
    for (CareerRank& rank : career.ranks) rank.rankLevel = ++level;
}

// Compares exact enumerator names, case included. `LosePlayerLeftTheGame` is in both enums, so the
// caller must pick the enum by career first; the variant then keeps which one it was.
template <class ActivityType>
std::optional<CareerUtil::Activity> ActivityNamed(std::string_view name) {
    for (const ActivityType activity : EnumValues<ActivityType>()) {
        if (EnumName(activity) == name) return activity;
    }
    return std::nullopt;
}

}  // namespace

DEFINE_JSON(CareerRank, (), (titleLocalize, requiredRankXp, badgeUrl, rankUpTimeInMinute, description, rankAbilities));
DEFINE_JSON(PromotionTimeReduceCurrency, (), (currencyId, reduceTimeInPercentage, ratePerMinute));
DEFINE_JSON(ForceArrestConfig, (), (currencyId, forceArrestAmount));
DEFINE_JSON(BribeConfig, (), (currencyId, amount));
DEFINE_JSON(Career, (), (itemId, collectionId, ranks, reduceTimeCurrency), .AfterLoad<&NumberRanks>());
DEFINE_JSON(PoliceCareer, (Career),
            (stopDrifterTimer, askForIdTimer, arrestOrReleaseTimer, makeDrifterSitInCarTimer, impactAmountForCarDamage,
             interactionCooldownDuration, xpMapping, jailTimeMinutes, secondsToEscortPerMeter, forceArrestConfig,
             minLevelForSecretPolice, healSpeedCamCooldownMins, healDurationCamera));
DEFINE_JSON(DrifterCareer, (Career),
            (riskPointThreshold, showIdTimer, xpMapping, propsXpMapping, bribeConfig, damageResetDuration,
             hitThresholdToStopMapping, breakSpeedCamCooldownMins, maxDamageSpeed));
DEFINE_JSON(GameCareerConfig, (),
            (numberOfTimeSwitch, switchCooldownHour, gainOrLossXP, banDurationInHrs, policeCareer, drifterCareer));

const CareerRank* Career::Rank(int rankLevel) const {
    // With five ranks, level 5 gives `ranks[4]`, while 0 and 6 give null. The pointer is into the
    // vector, so it must not outlive a change to `ranks`.
    return rankLevel >= 1 && rankLevel <= std::ssize(ranks) ? &ranks[rankLevel - 1] : nullptr;
}

const Career* GameCareerConfig::Find(CareerType type) const {
    if (type == CareerType::Police) return &policeCareer;
    if (type == CareerType::Drifter) return &drifterCareer;
    return nullptr;
}

CareerType GameCareerConfig::CareerOfItem(const std::string& itemId) const {
    if (itemId == policeCareer.itemId) return CareerType::Police;
    return itemId == drifterCareer.itemId ? CareerType::Drifter : CareerType::None;
}

TimeSpan GameCareerConfig::SwitchCooldownLeft(DateTime activatedAt, DateTime now) const {
    if (switchCooldownHour == NoCooldown) return {};
    // With a cooldown of 24 hours, a career begun 20 hours ago leaves 4; one begun 30 hours ago
    // gives -6, which is raised to zero.
    return std::max(activatedAt.AddHours(switchCooldownHour) - now, TimeSpan::Zero());
}

namespace CareerUtil {

std::optional<Activity> TryParseResolvedActivity(CareerType career, std::string_view activityKey) {
    if (career == CareerType::Police) return ActivityNamed<PoliceXpActivityType>(activityKey);
    if (career == CareerType::Drifter) return ActivityNamed<DrifterXpActivityType>(activityKey);
    return std::nullopt;
}

const CareerKeys* KeysOf(CareerType career) {
    // Static storage keeps the returned pointers valid after the call, so callers neither copy nor
    // free them.
    static constexpr CareerKeys Police{"PoliceRank", "PoliceXp", "PoliceRankUpdatedAt"};
    static constexpr CareerKeys Drifter{"DrifterRank", "DrifterXp", "DrifterRankUpdatedAt"};
    if (career == CareerType::Police) return &Police;
    return career == CareerType::Drifter ? &Drifter : nullptr;
}

CareerType Opposite(CareerType career) {
    if (career == CareerType::Police) return CareerType::Drifter;
    return career == CareerType::Drifter ? CareerType::Police : CareerType::None;
}

}  // namespace CareerUtil
}  // namespace NORV::Velkor
