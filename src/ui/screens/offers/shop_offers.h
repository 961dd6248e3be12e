#pragma once

// The store's offers page: a strip of cards for the title's offers, the player's own offers and the discounts on
// cars that were rented.

#include "car/garage/data/car_rental.h"
#include "economy/data/runtime_offer_data.h"
#include "economy/data/smart_offer_data.h"
#include "platform/canvas/scroll_view.h"
#include "ui/framework/views/velkor_base_view.h"

namespace NORV {
class Button;
class LinearLayout;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class RemotePicture;
class ShopView;

/// An offer's name in the game's language, from the catalogue; empty for an item that it does not hold.
std::string OfferTitle(const std::string& offerId);
/// What an offer costs: the phone store's price, or its price in keys; empty when the catalogue prices it neither way.
std::string OfferPrice(const std::string& offerId);
/// "{0}D:{1}H:{2}M", the time left until `end`; nothing below zero.
std::string FormatOfferTimeLeft(DateTime end, DateTime now);
/// The normalised position, from the side where reading begins, that brings card `index` of `count` into view; none
/// when every card fits.
std::optional<float> OfferScrollTarget(int index, int count, float cardWidth, float spacing, float contentWidth,
                                       float viewportWidth);
/// "Image_<id>_ar" or "Image_<id>_en": the content id of an offer's popup picture in the game's language.
std::string OfferPictureId(const std::string& guid);

/// True, with the store's word that the keys fall short and a way to its Keys tab, when the player cannot pay for
/// `offerId` in keys; a purchase that the server would refuse for it is not sent. `from` is the screen the store's
/// Back returns to.
bool TellIfKeysFallShort(const std::string& offerId, TypeId from);

/// The buying of an offer of the title data from any screen: a warning first when the player owns some of its
/// one-of-a-kind rewards, then the purchase with the processing view up. `onBought` hears only a success.
void BuyRuntimeOffer(const RuntimeOfferConfig& offer, Owner* owner, Action<> onBought);

class ShopOfferItem final : public Component {
public:
    Ref<Text> time, title, discountPercentage;
    /// What the offer holds, and what it costs.
    Ref<Text> contents, price;
    Ref<SceneObject> discountPercentageParentImage, loader, timer, disableImage;
    Ref<RemotePicture> offer;
    Ref<Button> purchaseButton;

    void Init(const RuntimeOfferConfig* runtimeOffer, bool isSmartOffer, const PlayerSmartOfferConfig* smartOffer,
              int index);
    /// A promotional offer of the store, bought as the store's goods are.
    void InitPromoOffer(const CatalogItem& item, int index);
    void OnPurchase();
    void ProcessRuntimePurchase();
    /// Shows the time left; false once the offer has ended.
    bool UpdateTime(DateTime now);

    const std::string& UniqueId() const { return m_ContentId; }
    int Index() const { return m_Index; }

private:
    void SetupOfferDisplay(const std::string& url, const std::string& contentId);
    std::optional<DateTime> End() const;
    void OnPromoBought(const std::vector<std::string>& itemIds);
    void OnPromoRefused(const std::string& message);
    void StopWaitingForPromo();

    std::optional<CatalogItem> m_PromoOffer;
    bool m_IsPromoInPurchase = false;
    std::optional<RuntimeOfferConfig> m_RuntimeOfferConfig;
    std::optional<PlayerSmartOfferConfig> m_PlayerSmartOfferConfig;
    std::string m_ContentId;
    int m_Index = 0;
    bool m_IsSmartOffer = false;
};

class ShopOfferRentalItem final : public Component {
public:
    Ref<Text> time, title, discountPercentage;
    Ref<SceneObject> discountPercentageParentImage, loader, timer, disableImage;
    Ref<RemotePicture> offer;

    void Init(const std::string& carId, const PlayerCarRentalData& rental, int discount, int index);
    void OnClick();
    bool UpdateTime(DateTime now);

    const std::string& UniqueId() const { return m_CarId; }
    int Index() const { return m_Index; }

private:
    std::string m_ContentId, m_CarId;
    int64_t m_ExpiryTicks = 0;
    int m_Index = 0;
};

class ShopOfferHandler final : public Component {
public:
    Ref<SceneObject> offerItem, rentalItem, offerContentParent, noDataFound, offersData;
    Ref<ScrollView> scrollRect;
    Ref<LinearLayout> offerLayout;
    float cardWidth = 0;
    float scrollDuration = 0.5f;

    /// Builds the strip again from the offers that run now.
    void Rebuild();
    void ScrollToOffer(const std::string& id);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Clear();
    Routine Scroll(int position);
    Routine Countdown();

    std::vector<Ref<ShopOfferItem>> m_SmartOfferItems;
    std::vector<Ref<ShopOfferRentalItem>> m_RentalItems;
    RoutineHandle m_Scroll, m_Countdown;
};

class ShopOffersView final : public VelkorBaseView {
public:
    Ref<ShopOfferHandler> handler;
    Ref<ShopView> shopView;

protected:
    void OnViewShown() override;
};

}  // namespace NORV::Velkor
