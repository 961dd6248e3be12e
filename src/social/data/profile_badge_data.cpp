/*
 * Works out the tier of each profile badge from the player's statistics and engines. CheckProgress
 * asks the virtual CurrentTier, which finds the badge's rules by name and passes them with the
 * subclass's Progress to TierReached. The result goes into a copy of the player's badge list,
 * which is returned as JSON.
 */
#include "social/data/profile_badge_data.h"

#include "backend/data/backend_player.h"
#include "car/garage/data/car_engine.h"
#include "platform/base/json_record.h"
#include "platform/base/log.h"

namespace NORV::Velkor {
namespace {

int Statistic(std::string_view name) {
    const auto& statistics = Asset<BackendPlayerScriptableData>()->Login().Statistics;
    const auto found = std::ranges::find(statistics, name, &StatisticValue::Name);
    // A statistic the player doesn't have yet counts as 0.
    return found == statistics.end() ? 0 : found->Value;
}

}  // namespace

DEFINE_JSON(Tier, (), (tierType, minThreshold));
DEFINE_JSON(BadgeConfig, (), (badge, tiers));
DEFINE_JSON(PlayerBadge, (), (badgeName, tierType, slotNo));

TierType TierReached(const BadgeConfig* config, int progress) {
    TierType reached = TierType::Iron;
    if (!config) return reached;
    // Runs through the whole list without stopping, so the tiers must be in ascending order. With
    // Bronze at 10, Silver at 50 and Gold at 100, a progress of 60 sets Bronze, then Silver, and
    // stays there.
    for (const Tier& tier : config->tiers) {
        if (tier.minThreshold <= progress) reached = tier.tierType;
    }
    return reached;
}

TierType Badge::CurrentTier() const {
    const auto& configs = Asset<ProfileBadgeData>()->Value().badges;
    const auto config = std::ranges::find(configs, m_BadgeName, &BadgeConfig::badge);
    return TierReached(config == configs.end() ? nullptr : &*config, Progress());
}

std::string Badge::CheckProgress() const {
    std::vector<PlayerBadge> badges = Asset<ProfileBadgeData>()->Value().playerBadges;
    if (std::ranges::find(badges, m_BadgeName, &PlayerBadge::badgeName) == badges.end()) {
        // Iron is only a placeholder; the loop below overwrites it with the tier worked out.
        badges.push_back({m_BadgeName, TierType::Iron, m_SlotNo});
    }
    const TierType tier = CurrentTier();
    for (PlayerBadge& badge : badges) {
        if (badge.badgeName == m_BadgeName) badge.tierType = tier;
    }
    return ToJson(badges);
}

int PlayerSpenderBadge::Progress() const {
    constexpr int CentsPerUnit = 100;
    // Whole units only, as integer division drops the rest: 1299 cents give 12.
    return Statistic(Constant::StatisticMoneySpent) / CentsPerUnit;
}

int EngineMasterBadge::Progress() const {
    int highest = 0;
    for (const auto& [segment, engine] : Asset<UserCarEnginesData>()->Value().currentEngines) {
        // Segments with a null engine are skipped, and with no engine at all the result is 0.
        if (engine) highest = std::max(highest, engine->engineLevel);
    }
    return highest;
}

int ProDrifterBadge::Progress() const {
    return Statistic("Total Drift Points");
}

// Same tier as the base gives, but logged each time it is worked out.
TierType ProDrifterBadge::CurrentTier() const {
    const TierType tier = Badge::CurrentTier();
    Log::Info("{} {}", BadgeName(), tier);
    return tier;
}

}  // namespace NORV::Velkor
