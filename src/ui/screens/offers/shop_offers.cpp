/*
 * Fills the shop's offers page with cards, keeps their countdowns running and starts purchases
 * from them. The handler's Rebuild gathers store promos, runtime offers, smart offers and car
 * rentals, and gives each card its position in the row. A one-second routine then refreshes the
 * cards and rebuilds the page when one reports its end. Purchases go out as requests whose answers
 * come back through callbacks or events, with the Processing event raised before and lowered
 * after. The free functions at the top supply titles, prices, time texts and scroll positions,
 * mostly from the backend catalogue and the current language.
 */
#include "ui/screens/offers/shop_offers.h"

#include <algorithm>

#include "core/data/variables.h"
#include "economy/data/currency_data.h"
#include "economy/data/game_inventory_data.h"
#include "economy/data/item_count.h"
#include "economy/data/store_data.h"
#include "gameplay/missions/data/mission.h"
#include "gameplay/missions/data/mission_actions.h"
#include "platform/base/text.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/layout.h"
#include "platform/canvas/rect_transform.h"
#include "platform/canvas/text.h"
#include "platform/localization/count.h"
#include "platform/localization/localization.h"
#include "platform/phone/store_account.h"
#include "platform/scene/catalogue.h"
#include "platform/scene/time.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/framework/widgets/remote_picture.h"
#include "ui/framework/widgets/time_left.h"
#include "ui/screens/home/home_views.h"
#include "ui/screens/store/shop_view.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

// Chooses between the Arabic and English pictures. Only the exact code "ar" matches; any other
// language gets the English one.
bool IsArabic() {
    return Localization::LanguageCode() == "ar";
}

// The cards and the handler read the time from this one shared variable, so expiry checks and
// countdown texts follow the same clock.
DateTime Now() {
    return Asset<DateTimeVariable>()->Value();
}

/// "150 keys · 3000 coins · 2 × Sand Plate"
std::string OfferContents(const RuntimeOfferConfig& offer) {
    std::string text;
    for (const RuntimeRewardItem& reward : offer.rewardItems) {
        // The separator goes in only once there is text, so a single reward has no dot before or
        // after it.
        if (!text.empty()) text += " · ";
        text += ItemCount(reward.rewardId, reward.amount, OfferTitle(reward.rewardId));
    }
    return text;
}

/// "{0}D:{1}H:{2}M" or nothing, for an offer that ends at a known time.
void ShowTimeLeft(Text& time, SceneObject& timer, std::optional<DateTime> end, DateTime now) {
    // The timer's object is switched first; without an end the text keeps its old value, unseen.
    timer.SetActive(end.has_value());
    if (end) time.SetText(FormatOfferTimeLeft(*end, now));
}

// Sends the request for a runtime offer and runs onBought only if the answer is yes. With nobody
// bound to the request it returns before raising Processing, since no answer would come to lower
// it again.
void Purchase(const RuntimeOfferConfig& offer, Owner* owner, Action<> onBought) {
    const Asset<RuntimeOfferData> offers;
    if (!offers->requestToPurchaseRuntimeOffer) return;
    Asset(Events::Processing)->Raise(true);
    const auto onAnswer = [onBought](bool isBought) {
        // Lowered before the result is looked at, so a refusal ends the processing state as well.
        Asset(Events::Processing)->Raise(false);
        if (isBought) onBought();
    };
    offers->requestToPurchaseRuntimeOffer.Invoke(offer, RuntimeOfferType::NormalOffer, {owner, onAnswer});
}

}  // namespace

// Gives an empty string for an id that the catalogue doesn't hold, so callers can set the result
// as text without checking.
std::string OfferTitle(const std::string& offerId) {
    const CatalogItem* item = Asset<BackendCatalogItemsData>()->Value().Find(offerId);
    return item ? CatalogTitle(item->Title, Localization::LanguageCode()) : std::string();
}

std::string OfferPrice(const std::string& offerId) {
    const CatalogItem* item = Asset<BackendCatalogItemsData>()->Value().Find(offerId);
    if (!item) return {};
    // A store price wins over a price in keys: an item that has both shows only the store's price
    // text. An item with neither gets an empty string.
    if (const std::optional<double> price = StorePriceOf(*item)) return StoreAccount::PriceText(*price);
    const std::optional<int> keys = KeyPriceOf(*item);
    return keys ? LocalizedCount(*keys, "Count Key") : std::string();
}

// Returns true only when it has shown the popup, which tells the caller to stop. False covers an
// unknown offer, one with a store price, one without a key price and one the player has keys for,
// so it doesn't prove that the offer can be bought.
bool TellIfKeysFallShort(const std::string& offerId, TypeId from) {
    const CatalogItem* item = Asset<BackendCatalogItemsData>()->Value().Find(offerId);
    const std::optional<int> keys = item && !StorePriceOf(*item) ? KeyPriceOf(*item) : std::nullopt;
    if (!keys || Asset<CurrencyScriptableData>()->HasEnoughCurrency(CurrencyType::Key, *keys)) return false;
    GlobalUI()->ShowNotEnoughCurrencyPopup("Oops", "Not Enough Keys In Store", from, ShopTab::Keys);
    return true;
}

std::string FormatOfferTimeLeft(DateTime end, DateTime now) {
    return FormatTimeLeft(end - now, TimeFields::DaysHoursMinutes, TimeForm::Compact);
}

// Turns a card's index into a scroll position from 0 to 1, or nothing when the content fits the
// viewport or there are no cards. With cards 300 wide, spacing 20, content 1900 and a viewport of
// 940, the room to scroll is 960: index 2 gives 640 / 960, about 0.67, and index 5 gives 1.67,
// held at 1.
std::optional<float> OfferScrollTarget(int index, int count, float cardWidth, float spacing, float contentWidth,
                                       float viewportWidth) {
    const float room = contentWidth - viewportWidth;
    if (count < 1 || !(room > 0)) return std::nullopt;
    // The clamp needs a count of at least 1, which the check above ensures; otherwise its upper
    // bound would lie below its lower one.
    const int position = std::clamp(index, 0, count - 1);
    return std::clamp((spacing + cardWidth) * position / room, 0.0f, 1.0f);
}

// The language is part of the id, so the two pictures of one offer stay apart: guid "abc" gives
// "Image_abc_ar" or "Image_abc_en".
std::string OfferPictureId(const std::string& guid) {
    return "Image_" + guid + (IsArabic() ? "_ar" : "_en");
}

// Buys at once when the offer has at most one reward or the player owns none of its unique ones.
// Otherwise a warning names the owned items, and the purchase goes ahead only from the prompt's
// callback.
void BuyRuntimeOffer(const RuntimeOfferConfig& offer, Owner* owner, Action<> onBought) {
    if (offer.rewardItems.size() <= 1) return Purchase(offer, owner, onBought);
    const std::vector<std::string> owned = Asset<RuntimeOfferData>()->GetExistingUniqueRewardItemNames(offer);
    if (owned.empty()) return Purchase(offer, owner, onBought);
    std::string names;
    for (const std::string& name : owned) names += ", " + name;
    GlobalUI()->ShowMessageView(PromptType::ConfirmationPrompt, MessageType::Warning, Localized("Owned Items Detected"),
                                LocalizedDynamic("Already Claim Reward Message", names),
                                {owner, [offer, owner, onBought] { Purchase(offer, owner, onBought); }});
}

// Resets the card, then fills it from a smart offer or a runtime offer. The smart branch needs
// both the flag and the pointer. With both pointers null only the reset remains, which is how
// InitPromoOffer uses it. The configs are copied, so the pointers need to live only for this call.
void ShopOfferItem::Init(const RuntimeOfferConfig* runtimeOffer, bool isSmartOffer,
                         const PlayerSmartOfferConfig* smartOffer, int index) {
    Object().SetActive(true);
    m_Index = index;
    m_IsSmartOffer = isSmartOffer;
    offer->Release();
    disableImage->SetActive(false);
    purchaseButton->SetInteractable(true);
    // All three are cleared because End and OnPurchase choose their branch by which one is set;
    // one left from earlier use could win over the new offer.
    m_RuntimeOfferConfig.reset();
    m_PlayerSmartOfferConfig.reset();
    m_PromoOffer.reset();

    Object().SetName("Offer " + (smartOffer ? smartOffer->guid : runtimeOffer ? runtimeOffer->guid : std::string()));
    if (isSmartOffer && smartOffer) {
        m_PlayerSmartOfferConfig = *smartOffer;
        SetupOfferDisplay(IsArabic() ? smartOffer->offerRenderURlAr : smartOffer->offerRenderURlEn, smartOffer->guid);
        title->SetText(OfferTitle(smartOffer->bundleId));
        contents->SetText({});
        price->SetText(OfferPrice(smartOffer->bundleId));
    } else if (runtimeOffer) {
        m_RuntimeOfferConfig = *runtimeOffer;
        SetupOfferDisplay(IsArabic() ? runtimeOffer->offerRenderURlAr : runtimeOffer->offerRenderURlEn,
                          runtimeOffer->guid);
        title->SetText(OfferTitle(runtimeOffer->offerId));
        contents->SetText(OfferContents(*runtimeOffer));
        price->SetText(OfferPrice(runtimeOffer->offerId));
        discountPercentageParentImage->SetActive(false);
        discountPercentage->Object().SetActive(false);
    }
    // Comes last because End reads the config stored above.
    UpdateTime(Now());
}

// Fills the card from a catalogue item. Init must run first: it clears m_PromoOffer, so calling it
// after the assignment would lose the promo.
void ShopOfferItem::InitPromoOffer(const CatalogItem& item, int index) {
    Init(nullptr, false, nullptr, index);
    m_PromoOffer = item;
    Object().SetName("Offer " + item.Id);
    const OfferItemDisplayProperties properties = OfferPropertiesOf(item).value_or(OfferItemDisplayProperties());
    SetupOfferDisplay(IsArabic() ? properties.imageUrlAr : properties.imageUrlEn, item.Id);
    title->SetText(OfferTitle(item.Id));
    std::string text;
    for (const ItemReference& reference : item.ItemReferences) {
        if (!text.empty()) text += " · ";
        // A reference without an amount counts as one item.
        text += ItemCount(reference.Id, reference.Amount.value_or(1), OfferTitle(reference.Id));
    }
    contents->SetText(text);
    price->SetText(OfferPrice(item.Id));
    // Anything below 1 means no discount, and both the badge and its text are hidden.
    const bool hasDiscount = properties.discountPercentage >= 1;
    discountPercentageParentImage->SetActive(hasDiscount);
    discountPercentage->Object().SetActive(hasDiscount);
    if (hasDiscount) discountPercentage->SetText(FormatText("{0}%", properties.discountPercentage));
    UpdateTime(Now());
}

// The success event carries the ids of whatever was bought, so a purchase without this promo's id
// is ignored and the card keeps waiting. Once its own id arrives, the card is blocked unless the
// promo may be bought again.
void ShopOfferItem::OnPromoBought(const std::vector<std::string>& itemIds) {
    if (!m_PromoOffer || std::ranges::find(itemIds, m_PromoOffer->Id) == itemIds.end()) return;
    StopWaitingForPromo();
    if (OfferPropertiesOf(*m_PromoOffer).value_or(OfferItemDisplayProperties()).canRePurchasable) return;
    purchaseButton->SetInteractable(false);
    disableImage->SetActive(true);
}

void ShopOfferItem::OnPromoRefused(const std::string& message) {
    StopWaitingForPromo();
    GlobalUI()->ShowToastMessageView(message, MessageType::Warning);
}

// Ends the wait once. The exchange clears the flag as it reads it, so a further call does nothing
// and Processing is lowered a single time for each time OnPurchase raised it.
void ShopOfferItem::StopWaitingForPromo() {
    if (!std::exchange(m_IsPromoInPurchase, false)) return;
    Asset<InventoryPurchaseSuccessEvent>()->RemoveListeners(this);
    Asset(Events::InventoryPurchaseFailed)->RemoveListeners(this);
    Asset(Events::Processing)->Raise(false);
}

// Tells when the offer ends, or nothing if it has no end. Each kind marks that differently: a
// promo by a default date, a smart offer by 0 ticks, a runtime offer by its flag being off or by a
// default date.
std::optional<DateTime> ShopOfferItem::End() const {
    if (m_PromoOffer) {
        const OfferItemDisplayProperties properties =
            OfferPropertiesOf(*m_PromoOffer).value_or(OfferItemDisplayProperties());
        if (properties.expireDateTime == DateTime()) return std::nullopt;
        return properties.expireDateTime;
    }
    if (m_PlayerSmartOfferConfig) {
        if (m_PlayerSmartOfferConfig->expireTime == 0) return std::nullopt;
        return DateTime(m_PlayerSmartOfferConfig->expireTime);
    }
    if (m_RuntimeOfferConfig && m_RuntimeOfferConfig->shouldUseDateTime &&
        m_RuntimeOfferConfig->expireDateTime != DateTime()) {
        return m_RuntimeOfferConfig->expireDateTime;
    }
    return std::nullopt;
}

// Redraws the countdown and returns whether the offer still runs. The end itself counts as over:
// with an end at 12:00:00 it returns true at 11:59:59 and false at 12:00:00. An offer without an
// end always returns true.
bool ShopOfferItem::UpdateTime(DateTime now) {
    const std::optional<DateTime> end = End();
    ShowTimeLeft(*time, *timer, end, now);
    return !end || now < *end;
}

void ShopOfferItem::SetupOfferDisplay(const std::string& url, const std::string& contentId) {
    // With no address nothing is loaded, and the loader and m_ContentId stay as they were.
    if (IsBlank(url)) return;
    loader->SetActive(true);
    m_ContentId = contentId;
    offer->Load(contentId, url, {this, [this](bool success) {
                                     if (success) loader->SetActive(false);
                                 }});
}

// Takes one of three routes by the offer the card holds. A promo is requested by event and
// answered through two listeners, a smart offer is requested with a callback, and a runtime offer
// goes through BuyRuntimeOffer.
void ShopOfferItem::OnPurchase() {
    if (m_PromoOffer) {
        const Asset<StringScriptableEvent> request{Events::ProductPurchaseRequest};
        // A second press during a purchase would add the listeners again and send another request.
        if (m_IsPromoInPurchase) return;
        // Nobody would answer, and the spinner would stay.
        if (request->ListenerCount() == 0) return GlobalUI()->ShowToastMessageView("Common Error Message");
        // The flag and both listeners are in place before the request is raised, so an answer
        // given during the raise itself is still received and ends the wait.
        m_IsPromoInPurchase = true;
        Asset<InventoryPurchaseSuccessEvent>()->AddListener(this, &ShopOfferItem::OnPromoBought);
        Asset(Events::InventoryPurchaseFailed)->AddListener(this, &ShopOfferItem::OnPromoRefused);
        Asset(Events::Processing)->Raise(true);
        request->Raise(m_PromoOffer->Id);
        return;
    }
    if (m_IsSmartOffer && m_PlayerSmartOfferConfig) {
        const Asset<SmartOfferConfigData> smartOffers;
        if (!smartOffers->SmartOfferPurchaseRequest) return;
        // Asked before Processing is raised, so the popup about missing keys doesn't appear under
        // a processing state that nothing would end.
        if (TellIfKeysFallShort(m_PlayerSmartOfferConfig->bundleId, TypeId::Of<ShopView>())) return;
        Asset(Events::Processing)->Raise(true);
        const auto onAnswer = [this](bool isBought) {
            Asset(Events::Processing)->Raise(false);
            GlobalUI()->ShowToastMessageView(isBought ? "SMART OFFER PURCHASED SUCCESSFULLY!" : "SOMETHING WENT WRONG",
                                             MessageType::Information);
            // A bought smart offer hides its card at once instead of greying it out like the other
            // kinds.
            if (isBought) Object().SetActive(false);
        };
        smartOffers->SmartOfferPurchaseRequest.Invoke(m_PlayerSmartOfferConfig->guid, {this, onAnswer});
        return;
    }
    if (m_RuntimeOfferConfig) {
        BuyRuntimeOffer(*m_RuntimeOfferConfig, this, {this, [this] {
                                                          // An offer that may be bought again keeps its
                                                          // button; any other is blocked under the disabled
                                                          // image.
                                                          if (m_RuntimeOfferConfig->canRePurchasable) return;
                                                          purchaseButton->SetInteractable(false);
                                                          disableImage->SetActive(true);
                                                      }});
    }
}

// Goes straight to Purchase, without the question about owned items that BuyRuntimeOffer may ask.
void ShopOfferItem::ProcessRuntimePurchase() {
    if (m_RuntimeOfferConfig) Purchase(*m_RuntimeOfferConfig, this, {});
}

// Fills the card for one rental car. The discount is passed in because it comes from the shared
// rental settings and not from this car's data.
void ShopOfferRentalItem::Init(const std::string& carId, const PlayerCarRentalData& rental, int discount, int index) {
    Object().SetActive(true);
    m_CarId = carId;
    m_Index = index;
    Object().SetName("Rental " + carId);
    offer->Release();
    disableImage->SetActive(false);
    m_ContentId = "Shop_Rental_" + carId;
    const std::string& url = IsArabic() ? rental.offerArabicUrl : rental.offerEnglishUrl;
    if (!IsBlank(url)) {
        loader->SetActive(true);
        offer->Load(m_ContentId, url, {this, [this](bool success) {
                                           if (success) loader->SetActive(false);
                                       }});
    }
    title->SetText(OfferTitle(carId));
    // Stored before UpdateTime, which works out the end from it.
    m_ExpiryTicks = rental.expiryTicks;
    UpdateTime(Now());
    const bool hasDiscount = discount >= 1;
    discountPercentageParentImage->SetActive(hasDiscount);
    discountPercentage->Object().SetActive(hasDiscount);
    if (hasDiscount) discountPercentage->SetText(FormatText("{0}%", discount));
}

bool ShopOfferRentalItem::UpdateTime(DateTime now) {
    // Zero ticks stand for a rental offer without an end: the timer is hidden and the card never
    // reports itself as ended.
    const std::optional<DateTime> end = m_ExpiryTicks == 0 ? std::nullopt : std::optional(DateTime(m_ExpiryTicks));
    ShowTimeLeft(*time, *timer, end, now);
    return !end || now < *end;
}

// Nothing is bought here: the shop closes and the car selection opens with this car's id.
void ShopOfferRentalItem::OnClick() {
    const Ref<UIManager> manager = ViewManagerOf(ViewLayer::Main);
    manager->HideView<ShopView>(true, false);
    manager->ShowView<CarSelectionView>(CarSelectionViewData{.rentalCarId = m_CarId});
}

void ShopOfferHandler::OnEnable() {
    // The cards are built before the countdown starts. Each Init has already drawn its time, so
    // the routine's first wait of a second leaves no empty timers.
    Rebuild();
    m_Countdown = StartRoutine(Countdown());
}

void ShopOfferHandler::OnDisable() {
    Clear();
}

// Destroys the cards and empties both lists, so the countdown and the scroll don't go on using
// cards that are gone. A card that no longer exists is skipped.
void ShopOfferHandler::Clear() {
    for (const Ref<ShopOfferItem>& item : m_SmartOfferItems) {
        if (item) item->Object().Destroy();
    }
    for (const Ref<ShopOfferRentalItem>& item : m_RentalItems) {
        if (item) item->Object().Destroy();
    }
    m_SmartOfferItems.clear();
    m_RentalItems.clear();
}

// Replaces all cards with fresh ones, in the order promos, runtime offers, smart offers, rentals.
// It is used both when the page opens and when an offer ends.
void ShopOfferHandler::Rebuild() {
    Clear();
    const std::vector<RuntimeOfferConfig> runtimeOffers = Asset<RuntimeOfferData>()->GetAvailableRuntimeOffers();
    const int64_t now = Now().Ticks();
    std::vector<PlayerSmartOfferConfig> smartOffers;
    for (const PlayerSmartOfferConfig& offer : Asset<SmartOfferConfigData>()->Value().availableOffers) {
        // Strictly later than now, matching UpdateTime, so a smart offer that has just ended isn't
        // added again by the rebuild it caused.
        if (offer.expireTime > now) smartOffers.push_back(offer);
    }
    const Asset<CarRentalConfigData> rentals;
    const OrderedMap<std::string, PlayerCarRentalData> rentalOffers = rentals->GetAvailableRentalCars();

    // One index runs through all kinds, so it equals the card's place in the row, as Scroll
    // expects. With two promos, one runtime offer and one smart offer, the first rental gets 4.
    int index = 0;
    const auto addCard = [&](const RuntimeOfferConfig* runtime, const PlayerSmartOfferConfig* smart) {
        const Ref<ShopOfferItem> card = Copy(*offerItem, offerContentParent)->GetComponent<ShopOfferItem>();
        card->Init(runtime, smart != nullptr, smart, index++);
        // Despite its name, this list holds promo and runtime cards as well as smart ones; rentals
        // have their own.
        m_SmartOfferItems.push_back(card);
    };
    for (const CatalogItem& offer : Asset<StoreData>()->GetOffers(false)) {
        const Ref<ShopOfferItem> card = Copy(*offerItem, offerContentParent)->GetComponent<ShopOfferItem>();
        card->InitPromoOffer(offer, index++);
        m_SmartOfferItems.push_back(card);
    }
    for (const RuntimeOfferConfig& offer : runtimeOffers) addCard(&offer, nullptr);
    for (const PlayerSmartOfferConfig& offer : smartOffers) addCard(nullptr, &offer);
    const int discount = rentals->Value().carRentingSystem.postRental.discountPercent;
    for (const auto& [carId, rental] : rentalOffers) {
        const Ref<ShopOfferRentalItem> card =
            Copy(*rentalItem, offerContentParent)->GetComponent<ShopOfferRentalItem>();
        card->Init(carId, rental, discount, index++);
        m_RentalItems.push_back(card);
    }
    const bool hasOffers = index > 0;
    noDataFound->SetActive(!hasOffers);
    offersData->SetActive(hasOffers);
}

Routine ShopOfferHandler::Countdown() {
    while (true) {
        co_await Seconds(1);
        // An offer that ends while the page is open leaves it at once.
        const DateTime now = Now();
        bool hasEnded = false;
        // The |= evaluates its right side even after one card has ended, so the remaining cards
        // still get their new time.
        for (const Ref<ShopOfferItem>& item : m_SmartOfferItems) hasEnded |= item && !item->UpdateTime(now);
        for (const Ref<ShopOfferRentalItem>& item : m_RentalItems) hasEnded |= item && !item->UpdateTime(now);
        // Waits until both loops are done, because Rebuild empties the lists they walk through.
        if (hasEnded) Rebuild();
    }
}

// Looks for the id among the cards that exist now, rentals included. A blank or unknown id leaves
// the page where it is.
void ShopOfferHandler::ScrollToOffer(const std::string& id) {
    if (IsBlank(id)) return;
    for (const Ref<ShopOfferRentalItem>& item : m_RentalItems) {
        if (item && item->UniqueId() == id) m_Scroll = StartRoutine(Scroll(item->Index()));
    }
    for (const Ref<ShopOfferItem>& item : m_SmartOfferItems) {
        if (item && !IsBlank(item->UniqueId()) && item->UniqueId() == id)
            m_Scroll = StartRoutine(Scroll(item->Index()));
    }
}

// Moves the row to the card over scrollDuration seconds. The card count and the widths are read
// after the short wait, not at the time of the call.
Routine ShopOfferHandler::Scroll(int position) {
    co_await Seconds(0.1);
    const int count = static_cast<int>(m_SmartOfferItems.size() + m_RentalItems.size());
    const Ref<RectTransform> content = offerContentParent->GetComponent<RectTransform>();
    const Ref<RectTransform> viewport = scrollRect->Object().GetComponent<RectTransform>();
    const float spacing = offerLayout ? offerLayout->Spacing() : 0;
    // Without a RectTransform the width is worked out from the cards: three cards of 300 with
    // spacing 20 make 320 * 3 - 20 = 940, as no gap follows the last one.
    const float contentWidth = content ? content->Width() : (spacing + cardWidth) * count - spacing;
    const std::optional<float> target =
        OfferScrollTarget(position, count, cardWidth, spacing, contentWidth, viewport ? viewport->Width() : 0);
    // Every card in view: nothing to scroll.
    if (!target) co_return;
    const float start = scrollRect->NormalizedPosition().x;
    float elapsed = 0;
    while (elapsed < scrollDuration) {
        elapsed += Time::Delta();
        // Moves evenly from start to target: from 0.2 to 0.8, half the duration gives 0.5. The min
        // stops a long last frame from overshooting.
        scrollRect->SetHorizontalNormalizedPosition(start +
                                                    (*target - start) * std::min(1.0f, elapsed / scrollDuration));
        co_await NextFrame();
    }
    // Lands exactly on the target, also when scrollDuration is 0 and the loop never runs.
    scrollRect->SetHorizontalNormalizedPosition(*target);
}

void ShopOffersView::OnViewShown() {
    // Built inside a lambda so that the action can be const once its value is set. It must outlive
    // the ExecuteMission call, which receives a pointer to it.
    const OpenShopAndViewOffersMissionAction viewed = [] {
        OpenShopAndViewOffersMissionAction action;
        action.SetIncreaseValue(1);
        return action;
    }();
    const MissionAction* const raised[] = {&viewed};
    // Raised before the check on shopView, so each showing of the page counts by one even when
    // there is no card to scroll to.
    Mission::ExecuteMission(raised);
    if (!shopView) return;
    // The shop may be opened without data or without an offer in mind; the page then keeps its
    // position.
    if (const ShopViewData* data = shopView->ViewData(); data && !data->uniqueId.empty()) {
        handler->ScrollToOffer(data->uniqueId);
    }
}

}  // namespace NORV::Velkor
