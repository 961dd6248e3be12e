#pragma once

// The store's tabs of packs: keys, with their free slots, engine tokens and nitro.

#include "economy/data/ad_reward_data.h"
#include "economy/data/inventory_information.h"
#include "economy/data/store_data.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/framework/widgets/recycling_list_helper.h"

namespace NORV {
class Button;
class DateTimeVariable;
class Image;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class ShopBoostsView;

/// Two rows, filled column by column: the first half of the sorted packs above, the second below, and an odd one last
/// above. {10, 20, 30, 40, 50} becomes 10, 30, 20, 40, 50.
std::vector<CatalogItem> InTwoRows(std::vector<CatalogItem> packs);
/// How many of a pack's first content there are.
int PackQuantity(const CatalogItem& pack);

/// One slot of the free-key strip.
class FreeShopKeyItem final : public Component {
public:
    Ref<Text> unClaimedTextAmount, toClaimTextAmount;
    /// The looks before and after the key was collected.
    Ref<SceneObject> unclaimedLook, claimedLook;

    /// `toClaim` marks a slot already collected in the running window.
    void Init(const std::string& amount, bool toClaim);
};

/// The key tab: packs won elsewhere, and keys for watching ads.
class ShopKeyView final : public VelkorBaseView {
public:
    Ref<FreeShopKeyItem> freeShopKeyItem;
    Ref<SceneObject> parent;
    std::vector<Ref<FreeShopKeyItem>> instantiatedItems;
    Ref<SceneObject> availablePanel, cooldownPanel;
    Ref<Text> timerText;
    Ref<Button> freeKeysButton;

    void OnFreeKeys();
    void UpdateFreeKeysUI();
    void ResetElements();

protected:
    void OnViewShown() override;
    void OnDestroy() override { m_Timer.Stop(); }

private:
    const AdReward* FreeKeyReward() const;
    void MakeSlots(int count);
    Routine UpdateTimer(DateTime end);
    void OnFreeKeysAnswer(const RewardAdResponse& response);

    Asset<AdsRewardsData> m_AdRewardsData;
    Asset<DateTimeVariable> m_DateTimeVariable;
    RoutineHandle m_Timer;
};

/// One key pack, bought through the phone's store.
class ShopKeyItem final : public Component {
public:
    Ref<Text> numberOfKeys, bonusKeys, discountPercentage, itemPrice;
    Ref<Image> itemIcon;
    Ref<SceneObject> loadingEngineAnimation, freeKeys, discountBox;

    void SetItemDetails(const CatalogItem& item);
    void OnPurchase();

protected:
    void OnDisable() override;

private:
    CatalogItem m_CatalogItem;
    InventoryInformationPtr m_InventoryInformation;
};

class ShopKeyColumn final : public Component {
public:
    Ref<ShopKeyItem> shopKeyFirstItem, shopKeySecondItem;

    /// At most two.
    void InitializingItem(std::span<const CatalogItem> keys);
};

class ShopKeyHandler final : public Component {
public:
    std::vector<Ref<ShopKeyColumn>> shopKeyColumns;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPurchaseSuccess(const std::vector<std::string>& itemIds);
    void OnPurchaseFail(const std::string& message);

    Asset<StoreData> m_StoreData;
    Asset<InventoryPurchaseSuccessEvent> m_InventoryPurchaseSuccessEvent;
    Asset<StringScriptableEvent> m_InventoryPurchaseFailedEvent{Events::InventoryPurchaseFailed};
    std::vector<CatalogItem> m_CatalogItems;
};

/// One pack bought for keys: engine tokens or nitro.
class ShopPackItem : public Component {
public:
    Ref<Text> numberOfDecalToken, itemPrice;
    Ref<Image> itemIcon;
    Ref<SceneObject> loadingEngineAnimation;

    void SetItemDetails(const CatalogItem& item);
    /// Asks the store for the pack, or says that the keys fall short.
    void OnPurchaseKeys();
    const CatalogItem& Pack() const { return m_CatalogItem; }

protected:
    void OnDisable() override;

private:
    CatalogItem m_CatalogItem;
    InventoryInformationPtr m_InventoryInformation;
};

class ShopEngineTokenItem final : public ShopPackItem {};

class ShopNitroItem final : public ShopPackItem {
public:
    Ref<ShopBoostsView> shopBoostsView;

    void OnPurchaseNitro() { OnPurchaseKeys(); }
    void OnPurchaseItem(const std::vector<std::string>& itemIds);

protected:
    void OnCreate() override;
};

/// A column of two packs.
class ShopPackColumn final : public Component {
public:
    Ref<ShopPackItem> shopEngineTokenFirstItem, shopEngineTokenSecondItem;

    void InitializingItem(const std::vector<CatalogItem>& items, int idx);
};

/// The recycled list of one store's packs, two to a column.
class ShopPackHelper : public RecyclingListHelper {
public:
    explicit ShopPackHelper(StoreType store) : m_Store(store) {}

    void ProvideData(SceneObject& cell, int idx) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Init() override {}

private:
    void OnPurchaseSuccess(const std::vector<std::string>& itemIds);
    void OnPurchaseFail(const std::string& message);

    StoreType m_Store;
    Asset<StoreData> m_StoreData;
    Asset<InventoryPurchaseSuccessEvent> m_InventoryPurchaseSuccessEvent;
    Asset<StringScriptableEvent> m_InventoryPurchaseFailedEvent{Events::InventoryPurchaseFailed};
    std::vector<CatalogItem> m_CatalogItems;
    std::map<const SceneObject*, Ref<ShopPackColumn>> m_CachedItems;
};

class ShopEngineTokenHelper final : public ShopPackHelper {
public:
    ShopEngineTokenHelper() : ShopPackHelper(StoreType::EngineToken) {}
};

class ShopNitroHelper final : public ShopPackHelper {
public:
    ShopNitroHelper() : ShopPackHelper(StoreType::Nitro) {}
};

/// The engine-token tab.
class ShopEngineTokenView final : public VelkorBaseView {};

}  // namespace NORV::Velkor
