#include "core/data/player_config.h"
#include "driver/driver.h"
#include "economy/data/currency_data.h"
#include "economy/data/daily_login_data.h"
#include "gameplay/career/data/career_data.h"
#include "platform/scene/scene.h"
#include "probes/probes.h"
#include "services/data/notification_badge_data.h"
#include "ui/framework/widgets/tab_group_handler.h"
#include "ui/screens/store/shop_view.h"

namespace NORV::Testing {

void AddEconomyProbes(Driver& driver) {
    using namespace Velkor;
    const auto addBalance = [&](const char* name, CurrencyType type) {
        driver.AddProbe(name, [type] { return Asset<CurrencyScriptableData>()->Balance(type); });
    };
    addBalance("coins", CurrencyType::Coin);
    addBalance("keys", CurrencyType::Key);
    addBalance("decal_tokens", CurrencyType::DecalToken);
    addBalance("engine_tokens", CurrencyType::EngineToken);
    driver.AddProbe("player.level", [] { return Asset<PlayerConfigScriptableData>()->Value().currentLevel; });
    driver.AddProbe("player.xp", [] { return Asset<PlayerConfigScriptableData>()->Value().currentXp; });
    driver.AddProbe("career", [] { return EnumName(Asset<CareerData>()->GetActiveCareerType()); });
    driver.AddProbe("career.rank", [] { return Asset<CareerData>()->Progression().currentRank; });
    driver.AddProbe("career.xp", [] { return Asset<CareerData>()->Progression().rankXp; });
    // Days claimed in the calendar that shows: the first days while they run, else the week.
    driver.AddProbe("calendar.claimed", [] {
        const DailyLoginConfig& config = Asset<DailyLoginRewardScriptableData>()->Value();
        if (config.onBoardingConfig.isOnBoardingStarting)
            return static_cast<int>(std::ranges::count(config.onBoardingConfig.onBoardingItems, true,
                                                       &OnBoardingCachedRewardItem::isClaimed));
        const WeeklyRewardConfig* week = config.ActiveWeek();
        return week ? static_cast<int>(
                          std::ranges::count(week->weeklyRewards, true, &RewardCalenderCacheItem::isClaimed))
                    : 0;
    });
    driver.AddProbe("badges", [] { return Asset<NotificationBadgeData>()->Value().Keys(); });
    // The store's chosen tab; -1 while the store is closed.
    driver.AddProbe("store.tab", [] {
        const Ref<ShopView> shop = Scenes::FindFirst<ShopView>();
        return shop && shop->IsOpen() ? shop->tabGroupHandler->SelectedIndex() : -1;
    });
}

}  // namespace NORV::Testing
