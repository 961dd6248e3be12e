#pragma once

#include "backend/data/backend_events.h"
#include "backend/data/cloud_function.h"
#include "core/base/manager.h"
#include "economy/data/daily_login_data.h"

namespace NORV::Velkor {

class AnalyticsLogEvent;
class BackendCatalogItemsData;
class ExecuteGameInventoryOperationEvent;
class NotificationBadgeData;

/// Tells the back-end of each sign-in, keeps the three login reward schemes up to date, and claims their days.
class DailyLoginManager : public VelkorManager {
public:
    /// For developers: signs in as if that many more days had passed.
    void SkipLoginDaysTesting(int daysToSkip, Action<> onDone);

    /// For developers: every sign-in is a new day.
    bool isTestingDay = false;

protected:
    void AddListeners() override;
    void Initialize() override;

private:
    void OnBackendLogin(const LoginResult& login);
    void SendPlayerLogin(PlayerLoginRequest request, Action<> onDone);
    void OnPlayerLoginResponse(const FunctionAnswer<PlayerLoginResult>& answer);
    void StartNewWeek();

    void SetDailyRewardData(const std::optional<PlayerDailyRewardCalender>& playerCalendar);
    void SetOnBoardingData(const std::optional<std::vector<int>>& dayCodes);
    void ApplyOnBoardingResult(const CheckForOnBoardingResult& result);
    void SetOnBoardingExpiry(int daysSoFar);
    void RefreshOnBoardingBadges();
    void SetCalendarBadges();
    void SetBadge(int day);
    void ClearBadge(int day);

    void LoadDayByDayRewards(const LoginResult& login);
    int CountLoginDays(const LoginResult& login) const;
    void LoadOnBoarding(const LoginResult& login);
    std::vector<OnBoardingCachedRewardItem> OnBoardingItemsOfCatalog() const;

    void ClaimOnBoardingDay(int day);
    void ClaimDailyRewardCalendarDay(int day);
    void ClaimDailyReward(int day);
    void OnDailyRewardClaimed(const FunctionAnswer<DailyLoginRewardResult>& answer);
    void ShowRewards(const std::vector<Inventory>& rewards);
    void UnlockCarsAndShowRewards(const std::vector<Inventory>& rewards);

    Asset<DailyLoginRewardScriptableData> m_Data;
    Asset<BackendCatalogItemsData> m_Catalog;
    Asset<NotificationBadgeData> m_Badges;
    Asset<BackendLoginScriptableEvent> m_Login;
    Asset<IntScriptableEvent> m_ClaimDailyReward{Events::ClaimDailyReward};
    Asset<ExecuteGameInventoryOperationEvent> m_InventoryOperation;
    Asset<AnalyticsLogEvent> m_Analytics;

    std::string m_CountryCode;
    /// Kept until the game is initialised, because only then are the onboarding days known.
    std::optional<CheckForOnBoardingResult> m_CheckForOnBoardingResult;
};

}  // namespace NORV::Velkor
