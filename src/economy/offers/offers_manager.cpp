/*
 * Collects the offer walls that may pop up now and asks for the picture of each in the game's
 * language. The answers arrive in UpdateOfferPicture, which ticks them off in m_WallPictures and
 * raises offerPrepared on the store's data when none is left waiting.
 */
#include "economy/offers/offers_manager.h"

#include <algorithm>

#include "backend/data/remote_content.h"
#include "economy/data/store_data.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/localization/localization.h"

namespace NORV::Velkor {

std::string OffersManager::WallPictureId(const std::string& itemId, const std::string& languageCode) {
    return "Image_" + itemId + (languageCode == "ar" ? "_ar" : "_en");
}

void OffersManager::Initialize() {
    PrepareForOfferWall();
}

void OffersManager::PrepareForOfferWall() {
    StoreDataWrapper& store = m_Store->Value();
    store.preparedOffers.clear();
    const std::string language = Localization::LanguageCode();
    for (const CatalogItem& item : m_Store->GetOffers(true)) {
        // Missing properties become empty ones, whose blank picture address makes the check below
        // skip the wall.
        const OfferItemDisplayProperties properties = OfferPropertiesOf(item).value_or(OfferItemDisplayProperties());
        const std::string& url = language == "ar" ? properties.offerWallImageUrlAr : properties.offerWallImageUrlEn;
        // A wall without a picture in this language would keep the others from ever being ready.
        if (IsBlank(url)) {
            Log::Warning("The offer wall {} has no picture for the language {}.", item.Id, language);
            continue;
        }
        store.preparedOffers.push_back(item);
        const std::string contentId = WallPictureId(item.Id, language);
        // Entered before the request, because an answer for an id that the map lacks is ignored.
        m_WallPictures[contentId] = false;
        if (!m_RemoteContent->downloadRemoteContentEvent) continue;
        m_RemoteContent->downloadRemoteContentEvent.Invoke(
            contentId, url, {this, [this](bool isSuccess, const std::string& id, const RemoteContentPtr&) {
                                 UpdateOfferPicture(isSuccess, id);
                             }});
    }
}

void OffersManager::UpdateOfferPicture(bool isSuccess, const std::string& contentId) {
    bool* received = m_WallPictures.Find(contentId);
    if (!isSuccess || !received) return;
    *received = true;
    // Of two walls, the first picture leaves one entry false and raises nothing; the second
    // completes the set. A failed download does not change its entry.
    const auto waiting = m_WallPictures.Values();
    if (std::ranges::all_of(waiting, [](bool isReceived) { return isReceived; })) m_Store->Value().offerPrepared();
}

}  // namespace NORV::Velkor
