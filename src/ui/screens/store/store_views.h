#pragma once

// The store, reward and career screens, for those who only show or hide them.

#include <map>

#include "economy/data/economy_events.h"
#include "ui/data/view_data.h"

namespace NORV::Velkor {

class GiftFeedbackView;
class LevelUpView;
class RankUpView;
class RewardView;
class ShopView;

namespace ShopTab {
inline constexpr int Keys = 0;
inline constexpr int EngineTokens = 1;
/// The page that sells the season's pass.
inline constexpr int SeasonPass = 3;
inline constexpr int SpinWheel = 4;
}  // namespace ShopTab

struct ShopViewData : ViewDataContext {
    int tabIndex = 0;
    /// The offer or rented car that the offers tab scrolls to; may be empty.
    std::string uniqueId;
    /// The view that the caller came from, and the one reported to the analytics.
    TypeId stackBaseView, fromBaseView;
    /// When present, only the tabs of these views are offered.
    std::optional<std::vector<TypeId>> views;
    bool hideSettingsButton = false;
};

struct RewardViewData : ViewDataContext {
    RewardClaimedArg rewardClaimedArg;
    /// Of each balance, what the popups after this one count in: its counters show the balance without it.
    std::map<CurrencyType, int> heldBack;
};

struct GiftFeedbackViewData : ViewDataContext {
    RewardClaimedArg rewardClaimedArg;
};

struct LevelUpViewData : ViewDataContext {
    std::string oldLevel, newLevel;
    /// An item may appear several times.
    std::vector<Inventory> rewards;
    bool isLevelUpdateFromTutorial = false;
};

void RegisterStoreViews();

}  // namespace NORV::Velkor
