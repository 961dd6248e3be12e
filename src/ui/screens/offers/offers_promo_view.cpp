/*
 * Shows promotions one after another in a single popup and sells the one on show. The view keeps a
 * queue for each of three kinds, runtime offers, smart offers and offer walls, and moves the next
 * entry into a "current" field before it fades the dialog in. The item then fills in the picture,
 * facts and countdown, and buys in the way that its kind needs. Closing, a finished purchase and
 * an offer's end all lead to OnPromoClosed, which clears the current entry and goes on to the next
 * or hides the view.
 */
#include "ui/screens/offers/offers_promo_view.h"

#include <algorithm>

#include "core/data/game_state.h"
#include "core/data/variables.h"
#include "economy/data/store_data.h"
#include "economy/offers/offers_manager.h"
#include "platform/base/text.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_tweens.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/scene/routine.h"
#include "ui/data/ui_events.h"
#include "ui/framework/views/ui_manager.h"
#include "ui/framework/widgets/remote_picture.h"
#include "ui/screens/home/home_views.h"
#include "ui/screens/offers/shop_offers.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {

void OfferPromoItem::Init(const RuntimeOfferConfig& config, Action<> completion) {
    // The item is reused from promo to promo, so a wait for the last wall's purchase must end
    // first. The wall is cleared and the smart flag lowered because OnClick tells the kinds apart
    // by them.
    StopWaitingForWall();
    m_OfferWall.reset();
    offer->Release();
    m_RuntimeOfferConfig = config;
    m_CompletionAction = std::move(completion);
    m_IsSmartOffer = false;
    // An end is shown if the offer asks for one and has a date; otherwise the timer stays hidden.
    ShowFacts(config.offerId, config.shouldUseDateTime && config.expireDateTime != DateTime()
                                  ? std::optional(config.expireDateTime)
                                  : std::nullopt);
    if (IsBlank(config.popupRenderUrl)) return;
    m_ContentId = OfferPictureId(config.guid);
    Load(config.popupRenderUrl);
}

void OfferPromoItem::InitOfferWall(const CatalogItem& item, Action<> completion) {
    StopWaitingForWall();
    offer->Release();
    m_IsSmartOffer = false;
    m_RuntimeOfferConfig.reset();
    m_OfferWall = item;
    m_CompletionAction = std::move(completion);
    const std::string language = Localization::LanguageCode();
    const OfferItemDisplayProperties properties = OfferPropertiesOf(item).value_or(OfferItemDisplayProperties());
    // The language code "ar" takes the Arabic picture and any other code the English one.
    const std::string& url = language == "ar" ? properties.offerWallImageUrlAr : properties.offerWallImageUrlEn;
    // The display is recorded before the picture is loaded, so a wall whose picture is missing
    // counts as shown too.
    Asset<StoreData>()->RecordOfferWallDisplay(item.Id, Asset<DateTimeVariable>()->Value());
    ShowFacts(item.Id,
              properties.expireDateTime == DateTime() ? std::nullopt : std::optional(properties.expireDateTime),
              properties.discountPercentage);
    if (IsBlank(url)) return;
    m_ContentId = OffersManager::WallPictureId(item.Id, language);
    Load(url);
}

void OfferPromoItem::OnWallBought(const std::vector<std::string>& itemIds) {
    // The event reports purchases of any kind, so one without this wall's id leaves the popup as
    // it is.
    if (!m_OfferWall || std::ranges::find(itemIds, m_OfferWall->Id) == itemIds.end()) return;
    StopWaitingForWall();
    m_CompletionAction();
}

// Unlike a purchase that succeeds, a refusal does not complete the promo: the popup stays, and the
// player can try again or close it.
void OfferPromoItem::OnWallRefused(const std::string& message) {
    StopWaitingForWall();
    GlobalUI()->ShowToastMessageView(message, MessageType::Warning);
}

// Can be called at any time, as it does nothing unless this item is waiting. That matters for the
// spinner, which would otherwise be lowered while something else still needs it.
void OfferPromoItem::StopWaitingForWall() {
    if (!std::exchange(m_IsWallInPurchase, false)) return;
    Asset<InventoryPurchaseSuccessEvent>()->RemoveListeners(this);
    Asset(Events::InventoryPurchaseFailed)->RemoveListeners(this);
    Asset(Events::Processing)->Raise(false);
}

void OfferPromoItem::InitSmartOffer(const std::string& guid, const std::string& url, Action<> completion) {
    StopWaitingForWall();
    m_OfferWall.reset();
    m_IsSmartOffer = true;
    m_SmartOfferGuid = guid;
    m_CompletionAction = std::move(completion);
    offer->Release();
    // The offer's own record gives its end; a popup whose offer is no longer listed names what it offered.
    const Asset<SmartOfferConfigData> smartOffers;
    const auto& offers = smartOffers->Value().availableOffers;
    const auto smart =
        std::ranges::find_if(offers, [&](const PlayerSmartOfferConfig& each) { return each.guid == guid; });
    if (smart != offers.end()) {
        m_SmartOfferBundleId = smart->bundleId;
        // An expireTime of 0 stands for an offer without an end.
        ShowFacts(smart->bundleId, smart->expireTime == 0 ? std::nullopt : std::optional(DateTime(smart->expireTime)));
    } else {
        const auto& popups = smartOffers->GetPendingSmartOfferPopups();
        const auto popup =
            std::ranges::find_if(popups, [&](const SmartOfferPopupData& each) { return each.cachedGuid == guid; });
        m_SmartOfferBundleId = popup == popups.end() ? std::string() : popup->cachedBundleId;
        ShowFacts(m_SmartOfferBundleId, std::nullopt);
    }
    if (IsBlank(url)) return;
    m_ContentId = "Image_" + guid;
    Load(url);
}

// Fills the lines that the three kinds share and hides those with nothing to say. A discount of 25
// shows "25%", and one of 0 hides the chip.
void OfferPromoItem::ShowFacts(const std::string& offerId, std::optional<DateTime> end, int discountPercentage) {
    title->SetText(OfferTitle(offerId));
    title->Object().SetActive(!IsBlank(title->GetText()));
    price->SetText(OfferPrice(offerId));
    price->Object().SetActive(!IsBlank(price->GetText()));
    const bool hasDiscount = discountPercentage >= 1;
    discountBox->SetActive(hasDiscount);
    if (hasDiscount) discount->SetText(FormatText("{0}%", discountPercentage));
    m_End = end;
    timer->SetActive(end.has_value());
    // The old countdown reads m_End too, so it is stopped before a new one starts. An end must be
    // set by then, because the routine reads it without a check.
    m_CountDown.Stop();
    if (end) m_CountDown = StartRoutine(CountDown());
}

Routine OfferPromoItem::CountDown() {
    while (true) {
        const DateTime now = Asset<DateTimeVariable>()->Value();
        time->SetText(FormatOfferTimeLeft(*m_End, now));
        if (now >= *m_End) break;
        co_await Seconds(1);
    }
    // The popup does not sell what has ended: it moves on to the next promo.
    co_await NextFrame();
    m_End.reset();
    if (m_CompletionAction) m_CompletionAction();
}

void OfferPromoItem::OnDisable() {
    m_CountDown.Stop();
}

void OfferPromoItem::Load(const std::string& url) {
    // Hidden until the new picture is there, so that the last promo's picture is not seen beside
    // this one's words.
    offer->Object().SetActive(false);
    loaderObject->SetActive(true);
    // A picture that cannot be had leaves the popup's words and buttons, without a spinner that waits for ever.
    offer->Load(m_ContentId, url, {this, [this](bool success) {
                                       loaderObject->SetActive(false);
                                       offer->Object().SetActive(success);
                                   }});
}

// Buys according to the kind, tested in the order smart offer, wall, runtime offer. The Init
// methods clear what would lead to an earlier branch.
void OfferPromoItem::OnClick() {
    if (m_IsSmartOffer) {
        const Asset<SmartOfferConfigData> smartOffers;
        if (!smartOffers->SmartOfferPurchaseRequest) return;
        // Told as the store tells it, the player goes on to the store's keys from here: the promo ends as a
        // purchase's does.
        if (TellIfKeysFallShort(m_SmartOfferBundleId, TypeId::Of<HomeView>())) return m_CompletionAction();
        Asset(Events::Processing)->Raise(true);
        smartOffers->SmartOfferPurchaseRequest.Invoke(
            m_SmartOfferGuid, {this, [this](bool isBought) {
                                   Asset(Events::Processing)->Raise(false);
                                   // A failed purchase shows a message, but the promo ends either
                                   // way.
                                   if (!isBought) {
                                       GlobalUI()->ShowToastMessageView("SOMETHING WENT WRONG", MessageType::Warning);
                                   }
                                   m_CompletionAction();
                               }});
        return;
    }
    if (m_OfferWall) {
        const Asset<StringScriptableEvent> request{Events::ProductPurchaseRequest};
        if (m_IsWallInPurchase) return;
        // Nobody would answer, and the spinner would stay.
        if (request->ListenerCount() == 0) return GlobalUI()->ShowToastMessageView("Common Error Message");
        // The flag and the listeners come before the request, so an answer given within Raise is
        // heard and finds the wait to undo.
        m_IsWallInPurchase = true;
        Asset<InventoryPurchaseSuccessEvent>()->AddListener(this, &OfferPromoItem::OnWallBought);
        Asset(Events::InventoryPurchaseFailed)->AddListener(this, &OfferPromoItem::OnWallRefused);
        Asset(Events::Processing)->Raise(true);
        request->Raise(m_OfferWall->Id);
        return;
    }
    if (m_RuntimeOfferConfig) BuyRuntimeOffer(*m_RuntimeOfferConfig, this, {this, [this] { m_CompletionAction(); }});
}

void OffersPromoView::OnViewCreate() {
    // Screens made after it would cover it: it comes to the front again a frame later.
    Asset<ViewNavigation>()->onViewGenerationComplete.Add(this,
                                                          [this](Ref<BaseView>, Ref<UIManager>) { OnViewGenerated(); });
}

void OffersPromoView::OnViewGenerated() {
    // The view is passed as a parameter because a coroutine keeps its parameters, while a lambda's
    // captures would be gone with the lambda after the first wait. The view may be destroyed
    // during that frame, hence the check.
    StartTask(this, [](Ref<OffersPromoView> self) -> Routine {
        co_await NextFrame();
        if (self) self->Object().SetAsLastSibling();
    }(this));
}

// Adds to the queues, and starts a promo just when nothing was queued or on show before. Otherwise
// ShowNext would replace the promo on screen; the new entries wait for OnPromoClosed instead.
// During gameplay the view hides and queues nothing.
void OffersPromoView::OnDataShown(const OfferPromoViewData& data) {
    m_IsViewCalledForSmartOffer = data.isSmartOffer;
    Object().SetAsLastSibling();
    if (Asset<GameStateScriptableData>()->Value().gameState == GameState::Gameplay) return Hide(false, false);

    const bool wasIdle = PendingCount() == 0;
    if (data.offerWalls) {
        for (const CatalogItem& wall : *data.offerWalls) {
            // A wall counts as the same by its id, whether it is on show or still waiting.
            const auto same = [&](const CatalogItem& other) { return other.Id == wall.Id; };
            const bool isShown = m_CurrentOfferWall && same(*m_CurrentOfferWall);
            if (!isShown && std::ranges::none_of(m_OfferWallQueue, same)) m_OfferWallQueue.push_back(wall);
        }
        if (PendingCount() == 0) return Hide(false, false);
        if (wasIdle) ShowNext();
        return;
    }
    if (!data.isSmartOffer) {
        if (!data.runtimeOfferConfigs || data.runtimeOfferConfigs->empty()) return;
        m_PopupQueue.insert(m_PopupQueue.end(), data.runtimeOfferConfigs->begin(), data.runtimeOfferConfigs->end());
        if (wasIdle) ShowNext();
        return;
    }
    // A popup that is queued or on screen already is not queued a second time.
    for (const SmartOfferPopupData& popup : Asset<SmartOfferConfigData>()->GetPendingSmartOfferPopups()) {
        const auto same = [&](const SmartOfferPopupData& other) { return other.cachedGuid == popup.cachedGuid; };
        const bool isShown = m_CurrentSmartOfferPopup && same(*m_CurrentSmartOfferPopup);
        if (!isShown && std::ranges::none_of(m_SmartOfferQueue, same)) m_SmartOfferQueue.push_back(popup);
    }
    if (PendingCount() == 0) return Hide(false, false);
    if (wasIdle) ShowNext();
}

// Counts the promo on show as well: two queued walls and one on screen make 3. Zero therefore
// means that the view is idle.
int OffersPromoView::PendingCount() const {
    return static_cast<int>(m_PopupQueue.size() + m_SmartOfferQueue.size() + m_OfferWallQueue.size()) +
           (m_CurrentPromo ? 1 : 0) + (m_CurrentSmartOfferPopup ? 1 : 0) + (m_CurrentOfferWall ? 1 : 0);
}

void OffersPromoView::ShowNext() {
    // Smart offers go first if the latest call was for them, or if no runtime offer waits. With
    // one of each queued, a smart call shows the smart offer first and another call the runtime
    // offer. Walls come when both other queues are empty.
    const bool isSmart = !m_SmartOfferQueue.empty() && (m_IsViewCalledForSmartOffer || m_PopupQueue.empty());
    if (isSmart) {
        // Moved out of the queue at once but kept as current, so PendingCount and the checks for
        // duplicates still see it during the fade.
        m_CurrentSmartOfferPopup = m_SmartOfferQueue.front();
        m_SmartOfferQueue.pop_front();
    } else if (!m_PopupQueue.empty()) {
        m_CurrentPromo = m_PopupQueue.front();
        m_PopupQueue.pop_front();
    } else if (!m_OfferWallQueue.empty()) {
        m_CurrentOfferWall = m_OfferWallQueue.front();
        m_OfferWallQueue.pop_front();
    } else {
        return Hide(false, false);
    }
    Tweens::Fade(canvasGroupOfOfferItem, 1, animationDuration).OnComplete(this, [this] {
        offerPromoItem->Object().SetActive(true);
        const Action<> done{this, &OffersPromoView::OnPromoClosed};
        if (m_CurrentSmartOfferPopup) {
            offerPromoItem->InitSmartOffer(m_CurrentSmartOfferPopup->cachedGuid,
                                           m_CurrentSmartOfferPopup->popupRenderUrl, done);
        } else if (m_CurrentPromo) {
            offerPromoItem->Init(*m_CurrentPromo, done);
        } else if (m_CurrentOfferWall) {
            offerPromoItem->InitOfferWall(*m_CurrentOfferWall, done);
        }
    });
}

void OffersPromoView::OnPromoClosed() {
    // The close button, the countdown and a purchase can all end the same promo. While it fades
    // out, a second call would skip the next one.
    if (m_IsClosing) return;
    m_IsClosing = true;
    const auto finish = [this] {
        m_IsClosing = false;
        if (m_CurrentSmartOfferPopup) {
            // Taken off the pending popups as well, or the next smart call would queue it again.
            Asset<SmartOfferConfigData>()->RemoveSmartOfferPopup(m_CurrentSmartOfferPopup->cachedGuid);
            m_CurrentSmartOfferPopup.reset();
        }
        m_CurrentPromo.reset();
        m_CurrentOfferWall.reset();
    };
    // The last promo closes the view at once; a hidden view plays no fade, so it is done with now.
    if (m_PopupQueue.empty() && m_SmartOfferQueue.empty() && m_OfferWallQueue.empty()) {
        finish();
        return Hide(false, false);
    }
    // The promo stays current until it has faded out, so offers that arrive meanwhile are queued
    // and do not start a promo of their own. The lambda holds a copy of `finish`, as the local one
    // is gone by then.
    Tweens::Fade(canvasGroupOfOfferItem, 0, animationDuration).OnComplete(this, [this, finish] {
        finish();
        ShowNext();
    });
}

}  // namespace NORV::Velkor
