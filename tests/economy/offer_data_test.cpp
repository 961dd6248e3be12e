/*
 * Checks which offers a player may see: runtime offers and their walls, promotional offers from
 * the store, and the pictures of smart-offer popups. The offers are judged against shared state,
 * namely the clock in DateTimeVariable, the player's segments and the purchases, which OpenOffer
 * and the tests set before they ask. Display times and pending popups also live in Preferences and
 * outlast a test, so the tests that use them delete their keys.
 */
#include <gtest/gtest.h>

#include "backend/data/backend_player.h"
#include "core/data/variables.h"
#include "economy/data/game_inventory_data.h"
#include "economy/data/runtime_offer_data.h"
#include "economy/data/smart_offer_data.h"
#include "economy/data/store_data.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/json_record.h"
#include "platform/base/preferences.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

// The reference time for the offers: windows, expiry times and intervals below are chosen around
// it.
const DateTime Noon(2030, 3, 10, 12);

// Builds an offer that passes every rule, so that a test can break one at a time. It also puts the
// player in the segment "everyone" and sets the clock back to Noon, so a test that needs another
// time must set it after this call.
RuntimeOfferConfig OpenOffer(std::string guid) {
    Asset<BackendPlayerScriptableData>()->Value().playerSegments = {{.Id = "everyone"}};
    Asset<DateTimeVariable>()->SetValue(Noon);
    return {.guid = std::move(guid),
            .gameEnvironment = GameEnvironment::production,
            .canShowOffer = true,
            .popupRenderUrl = "wall.png",
            .segmentId = "everyone",
            .availableForAndroid = true};
}

TEST(RuntimeOffers, EachRuleAloneHidesAnOffer) {
    const Asset<RuntimeOfferData> offers;
    offers->Value().playerRuntimeOfferConfig.purchasedRuntimeOfferGuids = {"bought"};
    // Owned before the loop, so that the last change, a reward allowed once that the player
    // already has, hides its offer.
    Asset<BackendPlayerInventoryData>()->AddInventoryItem({.Id = "owned"}, "rims");
    EXPECT_TRUE(offers->ValidateRuntimeOffer(OpenOffer("a")));

    for (const char* change :
         {R"({"gameEnvironment": 0})", R"({"segmentId": ""})", R"({"availableForAndroid": false})",
          R"({"guid": "bought"})", R"({"shouldUseDateTime": true, "expireDateTime": "2030-03-10T12:00:00Z"})",
          R"({"rewardItems": [{"rewardId": "owned", "allowOnlyOneInstance": true}]})"}) {
        // A fresh offer for each change keeps the rules apart, since PopulateFromJson overwrites
        // just the fields named in the change. The call also resets the clock to Noon, the exact
        // expiry time in the date change: an offer is already hidden at that instant.
        RuntimeOfferConfig offer = OpenOffer("a");
        PopulateFromJson(change, offer);
        EXPECT_FALSE(offers->ValidateRuntimeOffer(offer)) << change;
    }
}

TEST(RuntimeOffers, EachWallIsShownOnceAndOnlyAfterTheInterval) {
    const Asset<RuntimeOfferData> offers;
    // At most 2 walls at a time, with 6 hours between showings, over three offers.
    offers->Value().gameRuntimeOfferConfig = {2, 6, {OpenOffer("a"), OpenOffer("b"), OpenOffer("c")}};
    std::vector<RuntimeOfferConfig> walls;
    // At 0 hours two of the three walls come up. At 6 the interval is not yet over, as its bound
    // is excluded; at 7 the third wall comes, and at 20 none is left.
    for (const auto [hours, expected] : {std::pair{0, 2u}, {6, 0u}, {7, 1u}, {20, 0u}}) {
        Asset<DateTimeVariable>()->SetValue(Noon.AddHours(hours));
        // The same vector is passed each time and its size falls from 2 to 0, so the call must
        // replace what the vector held.
        offers->CanShowOfferWalls(walls);
        EXPECT_EQ(walls.size(), expected) << hours;
    }
}

// Starts from properties that let the offer be listed and merges the given ones over them. Keys in
// the patch replace those of the base, as "gameEnvironment": 0 does for "sandbox", and "{}"
// changes nothing. The id is pasted into the JSON as it is, so it must not contain quotes or
// backslashes.
CatalogItem PromoOffer(std::string id, const char* properties) {
    CatalogItem item{.Id = std::move(id)};
    item.DisplayProperties = ParseJson(R"({"offerId": ")" + item.Id + R"(", "segmentId": "everyone",
        "availableForAndroid": true, "gameEnvironment": 1})");
    item.DisplayProperties.merge_patch(ParseJson(properties));
    return item;
}

TEST(PromotionalOffers, TheWindowAndPurchasesDecideWhatIsListedAndWhatPopsUp) {
    // Called for its side effects, the player's segment and the clock at Noon; the offer itself is
    // dropped.
    OpenOffer("");
    // A display time left in Preferences by an earlier run could hold back the wall of "open".
    Preferences::DeleteKey(Constant::PreferenceOfferPromoDisplayTime);
    const Asset<StoreData> store;
    const char* window = R"({"startDateTime": "2030-03-10T10:00:00Z", "expireDateTime": "2030-03-10T14:00:00Z"})";
    store->Value().store[StoreType::PromoOffer] = {
        {"open", PromoOffer("open", R"({"showAsOfferWall": true, "offerWallReappearTimeInHours": 6})")},
        {"windowed", PromoOffer("windowed", window)},
        {"bought-again", PromoOffer("bought-again", R"({"showAsOfferWall": true, "canRePurchasable": true})")},
        {"bought", PromoOffer("bought", "{}")},
        {"sandbox", PromoOffer("sandbox", R"({"gameEnvironment": 0})")}};
    store->Value().purchasedOffer = {"bought-again", "bought"};
    const auto ids = [](const std::vector<CatalogItem>& items) {
        std::vector<std::string> listed;
        for (const CatalogItem& item : items) listed.push_back(item.Id);
        return listed;
    };
    using Ids = std::vector<std::string>;

    // At noon the window from 10 to 14 is open. "bought" is missing because it was purchased and
    // cannot be bought again, and "sandbox" because of its environment.
    EXPECT_EQ(ids(store->GetOffers(false)), (Ids{"open", "windowed", "bought-again"}));
    // With true, GetOffers gives the offers that pop up as walls. "bought-again" asks for a wall
    // too, yet it stays in the list without popping up.
    EXPECT_EQ(ids(store->GetOffers(true)), Ids{"open"});
    // Both bounds of the window are excluded.
    for (const int hour : {10, 14}) {
        Asset<DateTimeVariable>()->SetValue(DateTime(2030, 3, 10, hour));
        EXPECT_EQ(ids(store->GetOffers(false)), (Ids{"open", "bought-again"})) << hour;
    }
    // A wall that was shown waits its hours, the bound included.
    store->RecordOfferWallDisplay("open", DateTime(2030, 3, 10, 8));
    // Shown at 8 with 6 hours to wait, the wall is still held back at 13 and returns at 14. The
    // runtime walls above differ here, as they stay hidden at exactly 6 hours.
    for (const auto [hour, expected] : {std::pair{13, 0u}, {14, 1u}}) {
        Asset<DateTimeVariable>()->SetValue(DateTime(2030, 3, 10, hour));
        EXPECT_EQ(store->GetOffers(true).size(), expected) << hour;
    }
    Preferences::DeleteKey(Constant::PreferenceOfferPromoDisplayTime);
}

/// The pending popups' pictures as the next start of the game reads them back, with the services at `services`.
std::vector<std::string> PicturesReadBackAt(const std::string& services) {
    // The address is set before the popups are read, because it decides where their pictures
    // point. It stays set afterwards, and the caller has to restore it.
    BackendClient::Instance().SetAddress(services);
    const Asset<SmartOfferConfigData> offers;
    // Emptying the list in memory leaves the stored popups as the only source, as on a fresh
    // start.
    offers->Value().pendingSmartOfferPopupsToShow.clear();
    offers->InitializePendingSmartOfferPopups();
    std::vector<std::string> pictures;
    for (const SmartOfferPopupData& popup : offers->GetPendingSmartOfferPopups())
        pictures.push_back(popup.popupRenderUrl);
    return pictures;
}

TEST(SmartOfferPopups, APictureOfTheServicesComesFromWhereTheyListenNow) {
    BackendClient& client = BackendClient::Instance();
    const std::string before = client.Address();
    const Asset<SmartOfferConfigData> offers;
    offers->Value().pendingSmartOfferPopupsToShow.clear();
    client.SetAddress("http://127.0.0.1:4100");
    // Added while the services listen on port 4100 and read back on 4200: this picture must follow
    // the services, while the one on another host keeps its address.
    offers->AddSmartOfferPopup("bundle", "own", "http://127.0.0.1:4100/pictures/cars/car-turath.png");
    offers->AddSmartOfferPopup("bundle", "elsewhere", "https://offers.example.com/pictures/car.png");
    EXPECT_EQ(PicturesReadBackAt("http://127.0.0.1:4200"),
              (std::vector<std::string>{"http://127.0.0.1:4200/pictures/cars/car-turath.png",
                                        "https://offers.example.com/pictures/car.png"}));

    // Popups kept with the whole address of the services' port of the time.
    const std::pair<const char*, const char*> kept[] = {
        {"http://127.0.0.1:3900/pictures/cars/car-hammal.png", "http://127.0.0.1:4200/pictures/cars/car-hammal.png"},
        {"http://127.0.0.1:3900/files/player/offer.png?v=2", "http://127.0.0.1:4200/files/player/offer.png?v=2"},
        {"http://127.0.0.1:3900/api/GetTitleData", "http://127.0.0.1:3900/api/GetTitleData"},
        {"http://localhost:3900/pictures/a.png", "http://localhost:3900/pictures/a.png"},
        {"https://127.0.0.1:3900/pictures/a.png", "https://127.0.0.1:3900/pictures/a.png"},
        {"http://127.0.0.1:3900.example.com/pictures/a.png", "http://127.0.0.1:3900.example.com/pictures/a.png"},
    };
    std::vector<SmartOfferPopupData> stored;
    std::vector<std::string> expected;
    for (const auto& [picture, readBack] : kept) {
        stored.push_back({"bundle", picture, picture});
        expected.push_back(readBack);
    }
    // Written straight to the preference that InitializePendingSmartOfferPopups reads, since
    // AddSmartOfferPopup is not used for these. The order is kept, so the result can be compared
    // as a whole.
    Preferences::SetString("RemainingSmartOfferPopups", ToJson(stored));
    EXPECT_EQ(PicturesReadBackAt("http://127.0.0.1:4200"), expected);

    // The list, the preference and the client's address are shared with later tests in the same
    // process, so all three are put back.
    offers->Value().pendingSmartOfferPopupsToShow.clear();
    Preferences::DeleteKey("RemainingSmartOfferPopups");
    client.SetAddress(before);
}

}  // namespace
}  // namespace NORV::Testing
