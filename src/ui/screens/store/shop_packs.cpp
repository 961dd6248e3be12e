/*
 * Fills the store's pack tabs from the catalogue, starts purchases and runs the free keys earned
 * by watching ads. ShopKeyHandler and ShopPackHelper sort the goods when they are enabled and pass
 * them in pairs to columns, which pass single packs to their cards. A tapped card raises the
 * Processing event and then a purchase request; the handler or helper hears the success or failure
 * event and lowers Processing again. ShopKeyView works apart from this: it draws its slots and its
 * countdown from the ad reward record and the shared clock.
 */
#include "ui/screens/store/shop_packs.h"

#include "car/data/nitro_data.h"
#include "core/data/variables.h"
#include "economy/data/currency_data.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "platform/canvas/scroll_view.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/phone/store_account.h"
#include "platform/scene/catalogue.h"
#include "ui/data/ui_events.h"
#include "ui/framework/widgets/time_left.h"
#include "ui/screens/store/shop_view.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

// Shows the spinner until the picture of the pack arrives. The handle belongs to the caller and
// may still hold the picture of an earlier pack, which is released first, as cards are filled
// again with other packs.
void ShowPackPicture(const CatalogItem& item, InventoryInformationPtr& handle, Component& owner, Ref<Image> icon,
                     Ref<SceneObject> loader) {
    if (handle) handle->ReleaseInventoryImage();
    // Hidden before the picture is requested: were the sprite delivered at once, hiding afterwards
    // would undo what the callback has just shown.
    icon->Object().SetActive(false);
    loader->SetActive(true);
    handle = Asset<GameInventoryData>()->GetInventoryInformation(item.Id, ImageType::Thumbnail);
    handle->GetInventoryImage({&owner, [icon, loader](SpritePtr sprite) {
                                   icon->SetSprite(std::move(sprite));
                                   icon->Object().SetActive(true);
                                   loader->SetActive(false);
                               }});
}

// The sort is stable, so packs of equal quantity keep the order of the catalogue. Packs without
// contents count as 0 and come first.
std::vector<CatalogItem> SortedGoods(StoreType store) {
    std::vector<CatalogItem> packs = Asset<StoreData>()->Goods(store);
    std::ranges::stable_sort(packs, {}, PackQuantity);
    return InTwoRows(std::move(packs));
}

// Gives 0 for a missing key, a value that is no number, or properties that are no object. Callers
// test for at least 1, so "absent" and "zero" look the same to them.
int JsonInt(const Json& object, const char* key) {
    if (!object.is_object() || !object.contains(key) || !object[key].is_number()) return 0;
    return object[key].get<int>();
}

}  // namespace

std::vector<CatalogItem> InTwoRows(std::vector<CatalogItem> packs) {
    const size_t half = packs.size() / 2;
    std::vector<CatalogItem> ordered;
    ordered.reserve(packs.size());
    // Six packs come out as 0, 3, 1, 4, 2, 5, so each neighbouring pair is one column, upper card
    // first. With five, half is 2: the loop places indices 0 to 3 and leaves the last for the line
    // after it.
    for (size_t i = 0; i < half; ++i) {
        ordered.push_back(packs[i]);
        ordered.push_back(packs[half + i]);
    }
    if (packs.size() % 2 == 1) ordered.push_back(packs.back());
    return ordered;
}

int PackQuantity(const CatalogItem& pack) {
    return pack.ItemReferences.empty() ? 0 : pack.ItemReferences.front().Amount.value_or(0);
}

// Both looks get the amount, so either can be shown without further work. The slot is switched on
// last, once its content is set.
void FreeShopKeyItem::Init(const std::string& amount, bool toClaim) {
    unClaimedTextAmount->SetText(amount);
    toClaimTextAmount->SetText(amount);
    claimedLook->SetActive(toClaim);
    unclaimedLook->SetActive(!toClaim);
    Object().SetActive(true);
}

void ShopKeyView::OnViewShown() {
    UpdateFreeKeysUI();
}

// Null when the reward is not configured or not of the variable kind; callers then leave the slots
// alone. The pointer leads into the shared data, so it is looked up anew for each use and not
// kept.
const AdReward* ShopKeyView::FreeKeyReward() const {
    const AdReward* reward = m_AdRewardsData->Value().adRewardsData.Find(Constant::FreeKeyInStore);
    return reward && reward->IsVariable() ? reward : nullptr;
}

void ShopKeyView::MakeSlots(int count) {
    // The layout holds the first and the last slot; those between are copies of the first.
    while (std::ssize(instantiatedItems) < count) {
        // With the two slots of the layout, the first copy goes to position 1 and the next to
        // position 2, each just before the last slot. The list is extended at the same place, so
        // its order stays that of the screen. Surplus slots are not removed.
        const Ref<SceneObject> copy = Copy(freeShopKeyItem->Object(), parent);
        copy->SetSiblingIndex(static_cast<int>(instantiatedItems.size()) - 1);
        instantiatedItems.insert(instantiatedItems.end() - 1, copy->GetComponent<FreeShopKeyItem>());
    }
}

// Redraws the free-key panel from the stored record. It runs when the tab is shown and after each
// answer to an ad request. Without a record nothing has been collected, so the panels stay as they
// are and the slots are drawn as open.
void ShopKeyView::UpdateFreeKeysUI() {
    const AdReward* reward = FreeKeyReward();
    if (!reward) return;
    // Slots are numbered from 0 up to and including watchLimit, hence one more than the limit: a
    // limit of 3 gives four slots.
    MakeSlots(reward->watchLimit + 1);

    const UserAdRewardsData* record = m_AdRewardsData->Value().userAdRewardsData.Find(Constant::FreeKeyInStore);
    const DateTime now = m_DateTimeVariable->Value();
    const DateTime end = record ? reward->WindowEnd(*record) : DateTime();
    if (record) {
        // With a limit of 3, a counter of 2 still allows an ad and a counter of 3 does not, until
        // the window has ended; from then on the old counter no longer matters.
        const bool isAvailable = record->currentCounter < reward->watchLimit || now >= end;
        freeKeysButton->SetInteractable(isAvailable);
        availablePanel->SetActive(isAvailable);
        cooldownPanel->SetActive(!isAvailable);
        if (!isAvailable) {
            // The earlier countdown must stop first, or two routines would write to the same text.
            m_Timer.Stop();
            m_Timer = StartRoutine(UpdateTimer(end));
            return;
        }
    }
    for (int i = 0; i <= reward->watchLimit && i < std::ssize(instantiatedItems); ++i) {
        // The counter is compared with the slot's index, so inside a running window a counter of 0
        // already marks slot 0, and a counter of 1 marks slots 0 and 1. Once the window is over,
        // no slot is marked.
        const bool toClaim = record && record->currentCounter >= i && now < end;
        instantiatedItems[i]->Init(std::to_string(reward->AmountAt(i).value_or(0)), toClaim);
    }
}

// Counts down once a second until the window ends, then opens the panel again. The end is passed
// by value, because the routine goes on after its caller has returned.
Routine ShopKeyView::UpdateTimer(DateTime end) {
    while (true) {
        // Worked out from the clock on every pass and not counted down, so late wake-ups do not
        // add up to an error.
        const TimeSpan left = end - m_DateTimeVariable->Value();
        if (left.Ticks() <= 0) {
            ResetElements();
            co_return;
        }
        // Whole hours in all, so that a window longer than a day does not read as a few hours.
        timerText->SetText(FormatTimeLeft(left, TimeFields::HoursMinutesSeconds));
        co_await Seconds(1);
    }
}

// Puts the panel back to the start of a fresh window without waiting for the record to change. The
// button returns even if the reward can no longer be found; only the slots need it.
void ShopKeyView::ResetElements() {
    if (const AdReward* reward = FreeKeyReward()) {
        for (int i = 0; i <= reward->watchLimit && i < std::ssize(instantiatedItems); ++i) {
            instantiatedItems[i]->Init(std::to_string(reward->AmountAt(i).value_or(0)), false);
        }
    }
    availablePanel->SetActive(true);
    cooldownPanel->SetActive(false);
    freeKeysButton->SetInteractable(true);
}

// Does nothing while no one has supplied the ad request. The outcome arrives in OnFreeKeysAnswer.
void ShopKeyView::OnFreeKeys() {
    if (!m_AdRewardsData->requestRewardAd) return;
    m_AdRewardsData->requestRewardAd.Invoke(Constant::FreeKeyInStore, false, {this, &ShopKeyView::OnFreeKeysAnswer});
}

// Redraws on failure as well as on success, then explains a failure in a toast. The wait message
// is the one error with a time to fill in; others are looked up by their key alone.
void ShopKeyView::OnFreeKeysAnswer(const RewardAdResponse& response) {
    UpdateFreeKeysUI();
    if (response.isSuccess) return;
    const std::string text = response.errorMessage == "Wait Message"
                                 ? LocalizedDynamic("Wait Message", FormatAdWait(response.dateTime))
                                 : Localized(response.errorMessage);
    GlobalUI()->ShowToastMessageView(text, MessageType::Information);
}

void ShopKeyItem::SetItemDetails(const CatalogItem& item) {
    // The card keeps its own copy, which OnPurchase reads long after the caller's list may have
    // been replaced.
    m_CatalogItem = item;
    ShowPackPicture(item, m_InventoryInformation, *this, itemIcon, loadingEngineAnimation);
    Object().SetName(item.Id);

    const int baseValue = JsonInt(item.DisplayProperties, "baseValue");
    const int quantity = PackQuantity(item);
    // With a base value of 100 and a quantity of 120 the card reads 100 and its chip "+ 20".
    // Without a base value it shows the whole quantity and no chip.
    freeKeys->SetActive(baseValue >= 1);
    if (baseValue >= 1) bonusKeys->SetText("+ " + std::to_string(quantity - baseValue));
    numberOfKeys->SetText(std::to_string(baseValue >= 1 ? baseValue : quantity));

    const int discount = JsonInt(item.DisplayProperties, "discountPercentage");
    discountBox->SetActive(discount >= 1);
    if (discount >= 1) discountPercentage->SetText(FormatText("{0}%", discount));
    const std::optional<double> price = StorePriceOf(item);
    // A pack without a store price is still shown, with an empty price, but OnPurchase ignores
    // taps on it.
    itemPrice->SetText(price ? StoreAccount::PriceText(*price) : "");
    Object().SetActive(true);
}

void ShopKeyItem::OnPurchase() {
    if (!StorePriceOf(m_CatalogItem)) return;
    const Asset<StringScriptableEvent> request{Events::ProductPurchaseRequest};
    // Nobody would answer, and the spinner would stay.
    if (request->ListenerCount() == 0) return GlobalUI()->ShowToastMessageView("Common Error Message");
    // Raised before the request: a listener that answered at once would lower it again, and
    // raising it afterwards would leave it on.
    Asset(Events::Processing)->Raise(true);
    request->Raise(m_CatalogItem.Id);
}

// The picture is given up whenever the card is disabled. ShopKeyHandler fills the cards again when
// it is next enabled, which requests it anew.
void ShopKeyItem::OnDisable() {
    LetGoOfPicture(m_InventoryInformation);
}

// Cards without a pack are hidden, and with an empty span the column goes too, so unused columns
// take up no room.
void ShopKeyColumn::InitializingItem(std::span<const CatalogItem> keys) {
    shopKeyFirstItem->Object().SetActive(!keys.empty());
    shopKeySecondItem->Object().SetActive(keys.size() > 1);
    if (!keys.empty()) shopKeyFirstItem->SetItemDetails(keys[0]);
    if (keys.size() > 1) shopKeySecondItem->SetItemDetails(keys[1]);
    Object().SetActive(!keys.empty());
}

void ShopKeyHandler::OnEnable() {
    m_CatalogItems = SortedGoods(StoreType::Key);
    const std::span<const CatalogItem> packs = m_CatalogItems;
    // Five packs in four columns are dealt out as 2, 2, 1 and 0. Every column is visited, so those
    // left over from a longer list are emptied and hidden.
    for (size_t column = 0; column < shopKeyColumns.size(); ++column) {
        const size_t first = column * 2;
        shopKeyColumns[column]->InitializingItem(first < packs.size()
                                                     ? packs.subspan(first, std::min<size_t>(2, packs.size() - first))
                                                     : std::span<const CatalogItem>());
    }
    if (packs.size() > shopKeyColumns.size() * 2) Log::Error("The key tab has too few columns for its packs");
    m_InventoryPurchaseSuccessEvent->AddListener(this, &ShopKeyHandler::OnPurchaseSuccess);
    m_InventoryPurchaseFailedEvent->AddListener(this, &ShopKeyHandler::OnPurchaseFail);
}

void ShopKeyHandler::OnDisable() {
    m_InventoryPurchaseSuccessEvent->RemoveListeners(this);
    m_InventoryPurchaseFailedEvent->RemoveListeners(this);
}

// The answer ends the wait whichever pack it was for, so the ids are not looked at.
void ShopKeyHandler::OnPurchaseSuccess(const std::vector<std::string>&) {
    Asset(Events::Processing)->Raise(false);
}

void ShopKeyHandler::OnPurchaseFail(const std::string& message) {
    Asset(Events::Processing)->Raise(false);
    GlobalUI()->ShowToastMessageView(message, MessageType::Warning);
}

// Runs again each time the recycling list gives the card's column another index, so it replaces
// the pack, picture, name and price of the one before.
void ShopPackItem::SetItemDetails(const CatalogItem& item) {
    m_CatalogItem = item;
    ShowPackPicture(item, m_InventoryInformation, *this, itemIcon, loadingEngineAnimation);
    Object().SetName(item.Id);
    const std::optional<int> price = KeyPriceOf(item);
    itemPrice->SetText(price ? LocalizedDynamic("Key", *price) : std::string());
    if (!item.ItemReferences.empty()) numberOfDecalToken->SetText(std::to_string(PackQuantity(item)));
}

void ShopPackItem::OnDisable() {
    LetGoOfPicture(m_InventoryInformation);
}

// A missing or negative price stops here, while a price of 0 goes through. The balance is checked
// before Processing is raised, so falling short only opens the popup and leaves no spinner to
// clear.
void ShopPackItem::OnPurchaseKeys() {
    const std::optional<int> price = KeyPriceOf(m_CatalogItem);
    if (!price || *price < 0) return;
    if (!Asset<CurrencyScriptableData>()->HasEnoughCurrency(CurrencyType::Key, *price)) {
        // The popup's button leads to the key tab of this same store, which its text names.
        return GlobalUI()->ShowNotEnoughCurrencyPopup("Oops", "Not Enough Keys In Store", TypeId::Of<ShopView>(),
                                                      ShopTab::Keys);
    }
    const Asset<StringScriptableEvent> request{Events::ProductPurchaseRequest};
    // Nobody would answer, and the spinner would stay.
    if (request->ListenerCount() == 0) return GlobalUI()->ShowToastMessageView("Common Error Message");
    Asset(Events::Processing)->Raise(true);
    request->Raise(m_CatalogItem.Id);
}

void ShopNitroItem::OnCreate() {
    Asset<InventoryPurchaseSuccessEvent>()->AddListener(this, &ShopNitroItem::OnPurchaseItem);
}

void ShopNitroItem::OnPurchaseItem(const std::vector<std::string>& itemIds) {
    // The success event is shared by the key, engine-token and nitro tabs, so a card reacts only
    // if its own pack is among the ids bought.
    if (std::ranges::find(itemIds, Pack().Id) == itemIds.end()) return;
    const Asset<NitroData> nitro;
    if (nitro->updateNitroData) nitro->updateNitroData.Invoke();
    if (shopBoostsView) shopBoostsView->UpdateBoostInView();
}

// Column idx shows items 2 × idx and 2 × idx + 1. Of five items, column 2 shows item 4 above and
// hides its lower card. The index must not be negative, as it is converted to an unsigned type.
void ShopPackColumn::InitializingItem(const std::vector<CatalogItem>& items, int idx) {
    const size_t first = static_cast<size_t>(idx) * 2;
    shopEngineTokenFirstItem->Object().SetActive(first < items.size());
    if (first < items.size()) shopEngineTokenFirstItem->SetItemDetails(items[first]);
    shopEngineTokenSecondItem->Object().SetActive(first + 1 < items.size());
    if (first + 1 < items.size()) shopEngineTokenSecondItem->SetItemDetails(items[first + 1]);
}

void ShopPackHelper::OnEnable() {
    m_InventoryPurchaseSuccessEvent->AddListener(this, &ShopPackHelper::OnPurchaseSuccess);
    m_InventoryPurchaseFailedEvent->AddListener(this, &ShopPackHelper::OnPurchaseFail);
    m_CatalogItems = SortedGoods(m_Store);
    // Rounded up, so that an odd last pack gets a column: five packs make three. The packs and the
    // count must both be set before the cells are refilled, since ProvideData reads them.
    List().SetTotalCount(static_cast<int>((m_CatalogItems.size() + 1) / 2));
    List().RefillCells();
}

void ShopPackHelper::OnDisable() {
    m_InventoryPurchaseSuccessEvent->RemoveListeners(this);
    m_InventoryPurchaseFailedEvent->RemoveListeners(this);
}

void ShopPackHelper::ProvideData(SceneObject& cell, int idx) {
    // The list hands over the same cells again and again, so each cell's column is looked up once
    // and remembered by the cell's address. A cell without such a component is left as it is.
    Ref<ShopPackColumn>& column = m_CachedItems[&cell];
    if (!column) column = cell.GetComponent<ShopPackColumn>();
    if (!column) return;
    column->InitializingItem(m_CatalogItems, idx);
}

void ShopPackHelper::OnPurchaseSuccess(const std::vector<std::string>&) {
    Asset(Events::Processing)->Raise(false);
}

// Lowers Processing before showing the reason, so that the spinner is not left on after a failed
// purchase.
void ShopPackHelper::OnPurchaseFail(const std::string& message) {
    Asset(Events::Processing)->Raise(false);
    GlobalUI()->ShowToastMessageView(message, MessageType::Warning);
}

}  // namespace NORV::Velkor
