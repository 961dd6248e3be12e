#pragma once

// The store: one screen with a tab for each kind of goods. Other screens open it through their view manager with a
// ShopViewData that names the tab (store_views.h).

#include "economy/data/ad_reward_data.h"
#include "platform/base/date_time.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/screens/store/store_views.h"

namespace NORV {
class Button;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class GameInventoryData;
class TabGroupHandler;

namespace ShopTab {
inline constexpr int Nitro = 2;
/// It hands over to the car list at once, so it is the one tab that the store does not remember.
inline constexpr int Cars = 7;
}  // namespace ShopTab

class ShopView final : public VelkorDataView<ShopViewData> {
public:
    Ref<Button> viewBackButton;
    Ref<TabGroupHandler> tabGroupHandler;
    /// Shown while the back button is disabled.
    Ref<SceneObject> buttonBlocker, headerBlocker;
    Ref<SceneObject> decalTokenButton, nitroBoostButton, settingsButton;
    /// The tab of the page that sells the season's pass, shown while a season runs.
    Ref<SceneObject> seasonPassButton;
    OrderedMap<TypeId, Ref<SceneObject>> buttonDictionary;
    /// By tab index: the marker that pulses when its tab is chosen.
    std::vector<Ref<SceneObject>> selectedTabTransforms;

    /// Whether the store offers this tab now: the season's pass only while a season runs, nitro only while the game's
    /// settings allow it and the store sells it, engine tokens only while they are on sale.
    static bool HasTab(int tabIndex);

    void OnBack();
    /// The spin wheel turns it off while it turns.
    void IntractableBackButton(bool isIntractable);
    void OnFreeCoins();
    void OnTabSelect(int tabIndex);

protected:
    void OnViewShown() override;
    void OnDataShown(const ShopViewData& record) override;
    void OnViewCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowStoreButtons();
    void LogStoreVisit(const ShopViewData& data) const;
    void OnFreeCoinsAnswer(const RewardAdResponse& response);

    Asset<AdsRewardsData> m_AdRewardsData;
    OrderedMap<int, std::string> m_StoreTypesIndexMap;
};

/// The nitro tab: the player's nitro above the packs.
class ShopBoostsView final : public VelkorBaseView {
public:
    Ref<Text> numberOfBoostsText;

    void UpdateBoostInView();

protected:
    void OnEnable() override { UpdateBoostInView(); }

private:
    Asset<GameInventoryData> m_GameInventoryData;
};

/// Hands over to the car list, with the store kept on the back stack.
class ShopCarView final : public VelkorBaseView {
protected:
    void OnViewShown() override;
};

/// "1H:5M:9S ", as the free rewards say how long to wait: no leading zeros, and one blank after the seconds.
std::string FormatAdWait(TimeSpan wait);

}  // namespace NORV::Velkor
