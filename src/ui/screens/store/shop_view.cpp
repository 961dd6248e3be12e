/*
 * Runs the store screen: which tabs can be had now, which one opens, and what happens when a tab
 * or the free coins are pressed. HasTab is the common test behind the tab buttons and the links
 * from outside. A showing without data lands on the keys tab; one with data selects the tab it
 * names, may narrow the buttons and logs the visit. Each choice comes back through the tab group's
 * event to OnTabSelect, which writes it into the view's data, so that data follows the player.
 */
#include "ui/screens/store/shop_view.h"

#include "car/data/nitro_data.h"
#include "economy/data/game_inventory_data.h"
#include "economy/data/season_pass_data.h"
#include "economy/data/store_data.h"
#include "platform/base/text.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/tween/transform_tweens.h"
#include "services/data/analytics_log_event.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/framework/widgets/tab_group_handler.h"
#include "ui/framework/widgets/time_left.h"
#include "ui/screens/home/home_views.h"
#include "ui/screens/offers/offer_views.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {

std::string FormatAdWait(TimeSpan wait) {
    return FormatTimeLeft(wait, TimeFields::HoursMinutesSeconds, TimeForm::Compact) + " ";
}

void ShopView::OnViewCreate() {
    m_StoreTypesIndexMap = {{0, "Keys Store"}, {1, "Decal Token Store"}, {3, "Spin Wheel Store"}};
    tabGroupHandler->onTabSelect.Add(this, &ShopView::OnTabSelect);
}

void ShopView::OnDestroy() {
    if (tabGroupHandler) tabGroupHandler->onTabSelect.RemoveAll(this);
}

// Static, so a link can ask before any store is open. Numbers from outside end in the default
// case: 42 gives false.
bool ShopView::HasTab(int tabIndex) {
    const auto& stores = Asset<StoreData>()->Value().store;
    switch (tabIndex) {
        case ShopTab::Keys:
        case ShopTab::SpinWheel:
        case ShopTab::Offers:
        case ShopTab::Cars:
            return true;
        case ShopTab::EngineTokens: {
            // Find gives null when there is no such entry; an entry with an empty list counts as
            // not on sale too.
            const auto* tokens = stores.Find(StoreType::EngineToken);
            return tokens && !tokens->empty();
        }
        case ShopTab::Nitro:
            return Asset<NitroData>()->Value().enableNitroSystem && stores.contains(StoreType::Nitro);
        case ShopTab::SeasonPass:
            return Asset<SeasonPassData>()->Value().seasonGameConfig.isSeasonStarted;
        default:
            return false;
    }
}

void ShopView::OnEnable() {
    nitroBoostButton->SetActive(HasTab(ShopTab::Nitro));
}

void ShopView::OnDisable() {
    // The tab bar forgets its choice while the store is away; the page it leaves must not stay under the next one.
    for (const Ref<BaseView>& page : tabGroupHandler->selectedView) {
        if (page) page->Object().SetActive(false);
    }
}

void ShopView::ShowStoreButtons() {
    // Asked anew at each showing, since a season or the stock may have changed since the last one.
    // The nitro button is set in OnEnable instead.
    seasonPassButton->SetActive(HasTab(ShopTab::SeasonPass));
    decalTokenButton->SetActive(HasTab(ShopTab::EngineTokens));
}

void ShopView::OnViewShown() {
    ShowStoreButtons();
    tabGroupHandler->OnSelectTab(ShopTab::Keys);
}

void ShopView::OnDataShown(const ShopViewData& record) {
    // This is the same data that OnTabSelect writes to, so tabIndex below is the tab last recorded
    // there.
    const ShopViewData* data = ViewData();
    if (!data) return;
    ShowStoreButtons();
    // ShowStoreButtons has just set this button from HasTab, so inactive here means that no engine
    // tokens are on sale. The store then closes instead of opening an empty page.
    if (!decalTokenButton->IsActive() && data->tabIndex == ShopTab::EngineTokens) {
        GlobalUI()->ShowComingSoonToast();
        return OnBack();
    }
    tabGroupHandler->OnSelectTab(data->tabIndex);
    // When the store itself is the base view, the tab is selected but the buttons stay as they are
    // and no visit is logged.
    if (data->stackBaseView == TypeId::Of<ShopView>()) return;

    // Comes after ShowStoreButtons, so for the buttons in the dictionary this list has the last
    // word. A list that is present but empty hides all of them; an absent one changes nothing.
    if (data->views) {
        for (const auto& [type, button] : buttonDictionary) {
            button->SetActive(std::ranges::find(*data->views, type) != data->views->end());
        }
        if (data->hideSettingsButton) settingsButton->SetActive(false);
    }
    LogStoreVisit(*data);
}

void ShopView::LogStoreVisit(const ShopViewData& data) const {
    const std::string* storeType = m_StoreTypesIndexMap.Find(data.tabIndex);
    // Tabs without a name in the map, such as nitro (2), are not logged, nor is a visit whose
    // caller gave no view.
    if (!storeType || !data.fromBaseView) return;
    Asset<AnalyticsLogEvent>()->Log("store_visit",
                                    {{"store_type", *storeType}, {"from_screen_name", data.fromBaseView.Name()}});
}

void ShopView::OnTabSelect(int tabIndex) {
    if (tabIndex == ShopTab::Cars) return;
    if (ShopViewData* data = ViewData()) data->tabIndex = tabIndex;
    if (tabIndex < 0 || tabIndex >= std::ssize(selectedTabTransforms) || !selectedTabTransforms[tabIndex]) return;
    const Ref<SceneObject> marker = selectedTabTransforms[tabIndex];
    marker->SetLocalScale(Vector3(1));
    // Four yoyo loops of 0.25 s take one second: 1 to 1.2, back, up and back again. An even number
    // is needed for the marker to end at its normal size.
    Tweens::Scale(marker, 1.2f, 0.25f).SetLoops(4, LoopType::Yoyo).SetEase(Ease::InOutSine);
}

void ShopView::OnBack() {
    Hide(false, true);
}

void ShopView::IntractableBackButton(bool isIntractable) {
    viewBackButton->SetInteractable(isIntractable);
    buttonBlocker->SetActive(!isIntractable);
    headerBlocker->SetActive(!isIntractable);
}

void ShopView::OnFreeCoins() {
    // With no ad provider bound, the press does nothing. Otherwise the outcome arrives later in
    // OnFreeCoinsAnswer.
    if (!m_AdRewardsData->requestRewardAd) return;
    m_AdRewardsData->requestRewardAd.Invoke(Constant::FreeCoinInStore, true, {this, &ShopView::OnFreeCoinsAnswer});
}

void ShopView::OnFreeCoinsAnswer(const RewardAdResponse& response) {
    // A reward is announced by the reward popup.
    if (response.isSuccess) return;
    // The error message doubles as the localization key; only the wait message has a time to fill
    // in.
    const std::string text = response.errorMessage == "Wait Message"
                                 ? LocalizedDynamic("Wait Message", FormatAdWait(response.dateTime))
                                 : Localized(response.errorMessage);
    GlobalUI()->ShowToastMessageView(
        text, response.errorMessage == "Ad Closed Early" ? MessageType::Information : MessageType::Error);
}

void ShopBoostsView::UpdateBoostInView() {
    const Inventory* nitro = m_GameInventoryData->GetPlayerInventory<SimpleNitro>();
    // No nitro entry in the inventory reads as 0.
    numberOfBoostsText->SetText(std::to_string(nitro ? nitro->count : 0));
}

void ShopCarView::OnViewShown() {
    const Ref<UIManager> manager = ViewManagerOf(ViewLayer::Main);
    manager->HideView<ShopView>(true, false);
    manager->ShowView<CarSelectionView>();
}

}  // namespace NORV::Velkor
