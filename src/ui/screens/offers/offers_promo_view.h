#pragma once

// The popup that promotes offers one after another: the offer walls that the home screen picked, or the player's own
// offers that wait to be shown.

#include <deque>

#include "economy/data/smart_offer_data.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/screens/offers/offer_views.h"

namespace NORV {
class CanvasGroup;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class RemotePicture;

/// One promo on the popup: the offer's whole picture, its name, its price and the time left until it ends.
class OfferPromoItem final : public Component {
public:
    Ref<RemotePicture> offer;
    Ref<SceneObject> loaderObject;
    Ref<Text> title, price, time, discount;
    /// `timer` holds `time`; `discountBox` holds `discount`. Each shows only when the offer has one.
    Ref<SceneObject> timer, discountBox;

    void Init(const RuntimeOfferConfig& config, Action<> completion);
    void InitSmartOffer(const std::string& guid, const std::string& url, Action<> completion);
    /// A promotional offer of the store, bought as the store's goods are.
    void InitOfferWall(const CatalogItem& item, Action<> completion);
    void OnClick();

private:
    void OnDisable() override;
    /// Names and prices the offer; a promo that has an end counts down to it and closes itself there.
    void ShowFacts(const std::string& offerId, std::optional<DateTime> end, int discountPercentage = 0);
    Routine CountDown();
    void Load(const std::string& url);
    void OnWallBought(const std::vector<std::string>& itemIds);
    void OnWallRefused(const std::string& message);
    void StopWaitingForWall();

    std::optional<CatalogItem> m_OfferWall;
    bool m_IsWallInPurchase = false;

    std::optional<RuntimeOfferConfig> m_RuntimeOfferConfig;
    std::optional<DateTime> m_End;
    RoutineHandle m_CountDown;
    Action<> m_CompletionAction;
    bool m_IsSmartOffer = false;
    std::string m_ContentId, m_SmartOfferGuid, m_SmartOfferBundleId;
};

class OffersPromoView final : public VelkorDataView<OfferPromoViewData> {
public:
    Ref<OfferPromoItem> offerPromoItem;
    Ref<CanvasGroup> canvasGroupOfOfferItem;
    float animationDuration = 0.25f;

    void OnPromoClosed();

    /// The promos still to come, the one on screen included.
    int PendingCount() const;

protected:
    void OnDataShown(const OfferPromoViewData& data) override;
    void OnViewCreate() override;

private:
    void ShowNext();
    void OnViewGenerated();

    std::deque<RuntimeOfferConfig> m_PopupQueue;
    std::deque<SmartOfferPopupData> m_SmartOfferQueue;
    std::deque<CatalogItem> m_OfferWallQueue;
    std::optional<CatalogItem> m_CurrentOfferWall;
    std::optional<RuntimeOfferConfig> m_CurrentPromo;
    std::optional<SmartOfferPopupData> m_CurrentSmartOfferPopup;
    bool m_IsViewCalledForSmartOffer = false;
    bool m_IsClosing = false;
};

}  // namespace NORV::Velkor
