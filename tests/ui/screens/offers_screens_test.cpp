/*
 * Checks the offer screens at two depths: helper functions are called directly with numbers, dates
 * and catalog items, and the promo view is driven inside a running game. For the view, the fixture
 * signs in and waits for home. A test then puts popups in the shared smart offer asset or passes
 * walls with a request, invokes the event that opens the view, and plays script steps that wait,
 * tap or move the clock. The results are read from the view's pending count and texts, and from
 * the asset, which has to be empty once its popups are closed.
 */
#include <gtest/gtest.h>

#include "core/data/variables.h"
#include "economy/data/item_count.h"
#include "platform/backend_client/backend_client.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "support/progression_fixture.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/framework/widgets/remote_picture.h"
#include "ui/screens/offers/offers_promo_view.h"
#include "ui/screens/offers/shop_offers.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

TEST(OfferScrollTarget, ScrollsOnlyWhenTheCardsOverflow) {
    // Four cards of 300 with gaps of 20 in a content of 1220 and a viewport of 620: 600 to scroll.
    EXPECT_FLOAT_EQ(*OfferScrollTarget(0, 4, 300, 20, 1220, 620), 0);
    // The second card starts one card and one gap in, at 320, and the target is that offset as a
    // share of the 600 that can scroll, about 0.53.
    EXPECT_FLOAT_EQ(*OfferScrollTarget(1, 4, 300, 20, 1220, 620), 320.0f / 600);
    // The last card starts at 960, past the 600 that can scroll, so the target is held at 1
    // instead of 1.6.
    EXPECT_FLOAT_EQ(*OfferScrollTarget(3, 4, 300, 20, 1220, 620), 1);
    // Positions beyond the strip are taken as its ends.
    EXPECT_FLOAT_EQ(*OfferScrollTarget(9, 4, 300, 20, 1220, 620), 1);
    EXPECT_FLOAT_EQ(*OfferScrollTarget(-2, 4, 300, 20, 1220, 620), 0);
    // Every card in view, exactly or with room to spare, or no card at all: nothing to scroll, and no division by zero.
    EXPECT_FALSE(OfferScrollTarget(1, 2, 300, 20, 620, 620));
    EXPECT_FALSE(OfferScrollTarget(1, 2, 300, 20, 620, 900));
    EXPECT_FALSE(OfferScrollTarget(0, 0, 300, 20, 0, 620));
}

TEST(OfferTimeLeft, ShowsDaysHoursAndMinutesAndStopsAtZero) {
    const DateTime now(2026, 5, 1, 10, 0, 0);
    // 53.5 hours split into two days (48 hours), 5 hours and 30 minutes; the fields are not padded
    // with zeros.
    EXPECT_EQ(FormatOfferTimeLeft(now.AddHours(53.5), now), "2D:5H:30M");
    EXPECT_EQ(FormatOfferTimeLeft(now.AddHours(0.25), now), "0D:0H:15M");
    EXPECT_EQ(FormatOfferTimeLeft(now.AddHours(-3), now), "0D:0H:0M");
}

TEST(OfferCounts, ABundleOfOneCurrencyOrNitroIsSaidAsTheCountOfThatCurrency) {
    const auto bundle = [](std::vector<ItemReference> contents) {
        CatalogItem item;
        item.ItemReferences = std::move(contents);
        return item;
    };
    const CatalogItem chest = bundle({{Constant::CoinItemId, 4000}}), tokens = bundle({{Constant::EngineTokenId, 3}});
    EXPECT_EQ(SingleContentCount(chest), "4000\u00A0coins");
    // The no-break space keeps the number and its noun on one line.
    EXPECT_EQ(SingleContentCount(tokens), "3\u00A0engine tokens");
    EXPECT_EQ(SingleContentCount(bundle({{"nitro", 2}})), "2\u00A0nitro");
    // The items were built before the switch, so the count's words must be chosen when the
    // function is called.
    Localization::SetLanguage(Localization::Arabic);
    EXPECT_EQ(SingleContentCount(chest), "4000\u00A0عملة");
    EXPECT_EQ(SingleContentCount(tokens), "3\u00A0رموز محرك");
    // The language is set by a static call and outlives this test, so it is put back. The checks
    // above are EXPECTs, which carry on after a failure, so this line is still reached.
    Localization::SetLanguage(Localization::English);
    // Anything else keeps its own title.
    EXPECT_EQ(SingleContentCount(bundle({{Constant::CoinItemId, 3000}, {"nitro", 10}})), std::nullopt);
    EXPECT_EQ(SingleContentCount(bundle({{"car-turath", 1}})), std::nullopt);
    // A bundle with no contents gives no count; there is no first entry to read.
    EXPECT_EQ(SingleContentCount(bundle({})), std::nullopt);
}

class OffersPromoTest : public ProgressionTest {
protected:
    void SetUp() override {
        SignIn();
        Play("wait view HomeView\nwait gone SceneLoaderView");
    }
    // Looks the view up on each call. It must also be found after it has closed, as tests read
    // PendingCount and IsOpen then.
    static Ref<OffersPromoView> Promo() { return ViewManagerOf(ViewLayer::Main)->GetView<OffersPromoView>(); }
};

TEST_F(OffersPromoTest, WallsComeOneAfterAnotherAndTheViewClosesAfterTheLast) {
    std::vector<RuntimeOfferConfig> walls(3);
    for (int i = 0; i < 3; ++i) walls[i].guid = "wall-" + std::to_string(i);
    Asset<RuntimeOfferData>()->requestToShowOfferWalls.Invoke(walls);
    Play("wait view OffersPromoView\nwait 1");
    ASSERT_TRUE(Promo());
    // The wall on show still counts as pending, so three walls give 3 until the first Close.
    EXPECT_EQ(Promo()->PendingCount(), 3);
    Play("tap Close\nwait 1");
    EXPECT_EQ(Promo()->PendingCount(), 2);
    Play("tap Close\nwait 1\ntap Close\nwait gone OffersPromoView");
    EXPECT_EQ(Promo()->PendingCount(), 0);
}

TEST_F(OffersPromoTest, APendingPopupIsQueuedOnceHoweverOftenItIsAskedFor) {
    const Asset<SmartOfferConfigData> smartOffers;
    smartOffers->AddSmartOfferPopup("bundle", "offer-a", "");
    smartOffers->ShowSmartOfferPopup.Invoke();
    smartOffers->ShowSmartOfferPopup.Invoke();
    Play("wait view OffersPromoView\nwait 1");
    EXPECT_EQ(Promo()->PendingCount(), 1);
    Play("tap Close\nwait gone OffersPromoView\nwait 1");
    // Closing the popup takes it out of the asset too, not just out of the view's queue, or the
    // next request would show it again.
    EXPECT_TRUE(smartOffers->GetPendingSmartOfferPopups().empty());
    // With nothing pending the view closes at once.
    smartOffers->ShowSmartOfferPopup.Invoke();
    Play("wait 0.5");
    EXPECT_FALSE(Promo()->IsOpen());
}

TEST_F(OffersPromoTest, APersonalOfferNamesItsPriceAndEndAndGoesWhenItEnds) {
    const Asset<SmartOfferConfigData> smartOffers;
    PlayerCarInterestConfig offer;
    offer.guid = "offer-a";
    offer.bundleId = "smart-turath-coins";
    offer.type = "CarInterest";
    // The extra 30 seconds absorb the time spent on opening and waiting. With two hours exactly,
    // the text would already have dropped to 0D:1H:59M when it is read.
    offer.expireTime = Asset<DateTimeVariable>()->Value().AddHours(2).AddSeconds(30).Ticks();
    // The end time is given here, on the listed offer; the popup added next repeats its bundle id
    // and guid but carries no end.
    smartOffers->Value().availableOffers.push_back(offer);
    smartOffers->AddSmartOfferPopup(offer.bundleId, offer.guid, "");
    smartOffers->ShowSmartOfferPopup.Invoke();
    Play("wait view OffersPromoView\nwait 1");
    const Ref<OfferPromoItem> item = Promo()->offerPromoItem;
    EXPECT_EQ(item->title->GetText(), "Coins for the Sahara Turath");
    EXPECT_EQ(item->price->GetText(), "60\u00A0keys");
    EXPECT_TRUE(item->timer->IsActive());
    EXPECT_EQ(item->time->GetText(), "0D:2H:0M");
    // It counts down while it is up, and an offer that has ended is not sold: the popup moves on.
    Play("clock +1h\nwait 1.5");
    EXPECT_EQ(item->time->GetText(), "0D:1H:0M");
    Play("clock +1h\nwait gone OffersPromoView");
    EXPECT_TRUE(smartOffers->GetPendingSmartOfferPopups().empty());
}

TEST_F(OffersPromoTest, APopupWhosePictureCannotBeHadKeepsNoSpinner) {
    // Nothing listens on the first port.
    Asset<SmartOfferConfigData>()->AddSmartOfferPopup("bundle", "offer-a", "http://127.0.0.1:1/offer.png");
    Asset<SmartOfferConfigData>()->ShowSmartOfferPopup.Invoke();
    Play("wait view OffersPromoView\nwait 1\nwait hidden Spinner\ntap Close\nwait gone OffersPromoView");
}

TEST_F(OffersPromoTest, APopupKeptOverARestartShowsItsPictureFromTheServicesOfTheNextStart) {
    const std::string services = BackendClient::Instance().Address();
    Asset<SmartOfferConfigData>()->AddSmartOfferPopup("smart-turath-coins", "offer-a",
                                                      services + "/pictures/cars/car-turath.png");
    // The local services start again with the game, on a port of their own.
    Reopen();
    // Without a changed address the stored link would still work as it stands, and the test would
    // prove nothing about the restart.
    ASSERT_NE(BackendClient::Instance().Address(), services);
    Play("wait view HomeView");
    Asset<SmartOfferConfigData>()->ShowSmartOfferPopup.Invoke();
    Play("wait view OffersPromoView\nwait 1\nwait hidden Spinner");
    const Ref<RemotePicture> picture = Promo()->offerPromoItem->offer;
    EXPECT_TRUE(picture->Object().IsActive());
    // A hidden spinner is not proof enough, since it is hidden after a failed load as well; the
    // sprite shows that the picture arrived.
    EXPECT_TRUE(picture->Object().GetComponents<Image>().back()->GetSprite());
}

}  // namespace
}  // namespace NORV::Testing
