/*
 * Fills the carousel with one page for each offer picture that four sources provide, and keeps it
 * in step with them. Building copies a template page for each entry and registers it with the
 * scroller; tearing down undoes this. A routine compares the ids on show with the current ones
 * once a second and rebuilds on a difference. A tap on a page hands its id to the store.
 */
#include "ui/screens/offers/offer_carousel.h"

#include "car/garage/data/car_rental.h"
#include "economy/data/runtime_offer_data.h"
#include "economy/data/smart_offer_data.h"
#include "economy/data/store_data.h"
#include "platform/base/text.h"
#include "platform/scene/catalogue.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/framework/widgets/page_navigator.h"
#include "ui/framework/widgets/remote_picture.h"
#include "ui/screens/home/home_views.h"
#include "ui/screens/offers/offer_views.h"
#include "ui/screens/store/store_views.h"

namespace NORV::Velkor {
namespace {

using Pictures = OrderedMap<std::string, std::string>;

// A snapshot of the four sources, each a map from an offer's id to its picture's address. Ids()
// must list them in the order in which Build() makes the pages, since WatchEnds() compares the two
// lists in order: a mismatch would rebuild the carousel every second.
struct CarouselEntries {
    Pictures runtime, smart, rentals, promotions;

    static CarouselEntries Now() {
        return {Asset<RuntimeOfferData>()->GetRuntimeOfferCarousels(),
                Asset<SmartOfferConfigData>()->GetAvailableSmartOfferCarousels(),
                Asset<CarRentalConfigData>()->GetAvailableRentalCarousels(),
                Asset<StoreData>()->GetAvailableOfferCarousels()};
    }
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids = runtime.Keys();
        for (const Pictures* map : {&smart, &rentals, &promotions}) {
            for (const std::string& id : map->Keys()) ids.push_back(id);
        }
        return ids;
    }
};

}  // namespace

void OfferCarouselItem::Init(const std::string& id, const std::string& url) {
    // Lets go of an earlier picture before the ids change; without an address the page then stays
    // without one.
    offerImage->Release();
    m_UniqueId = id;
    m_ContentId = "OfferCarousel_" + id;
    Object().SetName("OfferPage " + id);
    if (IsBlank(url)) return;
    loader->SetActive(true);
    offerImage->Load(m_ContentId, url, {this, [this](bool success) {
                                            if (success) loader->SetActive(false);
                                        }});
}

// The page's id travels along so that the store can find this offer, and the home view is named as
// the one that the player came from.
void OfferCarouselItem::OnOffer() {
    const Ref<UIManager> manager = ViewManagerOf(ViewLayer::Main);
    manager->HideView<HomeView>(false, false);
    manager->ShowView<ShopView>(ShopViewData{.tabIndex = ShopTab::Offers,
                                             .uniqueId = m_UniqueId,
                                             .stackBaseView = TypeId::Of<OfferCarouselItem>(),
                                             .fromBaseView = TypeId::Of<HomeView>()});
}

void OfferCarouselHandler::OnEnable() {
    Build();
    m_Watch = StartRoutine(WatchEnds());
}

void OfferCarouselHandler::OnDisable() {
    TearDown();
}

void OfferCarouselHandler::Build() {
    const CarouselEntries entries = CarouselEntries::Now();
    m_TotalPages = static_cast<int>(entries.Ids().size());
    // With no entries the whole strip is hidden, and nothing is copied.
    offerCarouselParent->SetActive(m_TotalPages > 0);
    if (m_TotalPages == 0) return;
    for (const Pictures* map : {&entries.runtime, &entries.smart, &entries.rentals, &entries.promotions}) {
        for (const auto& [id, url] : *map) {
            const Ref<SceneObject> page = Copy(*offerCarouselItems, offerContentParent);
            page->SetActive(true);
            const Ref<OfferCarouselItem> item = page->GetComponent<OfferCarouselItem>();
            item->Init(id, url);
            m_OfferCarouselItems.push_back(item);
            scrollSnap->AddPage(*page);
        }
        pageNavigator->GeneratePagination(m_TotalPages);
    }
}

void OfferCarouselHandler::TearDown() {
    for (const Ref<OfferCarouselItem>& item : m_OfferCarouselItems) {
        // A page may have been destroyed elsewhere, so its reference is checked first.
        if (item) item->Object().Destroy();
    }
    m_OfferCarouselItems.clear();
    scrollSnap->RemoveAllPages();
    pageNavigator->ReleasePages();
}

// Just the ids are compared, so a new picture address under the same id causes no rebuild. With
// pages a, b and c on show, the end of b leaves a and c, the lists differ and the pages are made
// anew.
Routine OfferCarouselHandler::WatchEnds() {
    while (true) {
        co_await Seconds(1);
        // An offer that ends, or one that starts, while the home screen is open changes the pages at once.
        std::vector<std::string> shown;
        for (const Ref<OfferCarouselItem>& item : m_OfferCarouselItems) {
            if (item) shown.push_back(item->UniqueId());
        }
        if (shown == CarouselEntries::Now().Ids()) continue;
        TearDown();
        Build();
    }
}

}  // namespace NORV::Velkor
