/*
 * Drives the ad network service and the consent sheet through scripted play, then checks the
 * answers given to the asker, the analytics events and the log. AdNetworkTest signs in and adds
 * its own recorder to the analytics manager, so a test can compare `answers`, filled by the
 * callbacks from Note, with the events the same ads produced. The scripts given to Play move the
 * game on, and the expectations after them read what was collected in the meantime. AdConsentTest
 * skips that sign-in and runs under another language, where the consent sheet has to be settled
 * before tracking and attribution go ahead.
 */
#include "services/ads/ad_network_service.h"

#include "core/data/player_config.h"
#include "platform/phone/attribution.h"
#include "platform/phone/device.h"
#include "platform/scene/scene.h"
#include "services/analytics/analytics_manager.h"
#include "services/data/consent_events.h"
#include "services/notifications/notification_manager.h"
#include "support/progression_fixture.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

/// Keeps a copy of every analytics event of the ads.
struct AdEventRecorder : IAnalyticsService {
    void LogEvent(LogEventRequest& request) override {
        if (request.eventName.starts_with("ad_")) seen.push_back(request);
    }
    // Held by value: the request arrives as a mutable reference, so a change made to it later must
    // not alter what was seen.
    std::vector<LogEventRequest> seen;
};

// It is an Owner as well, because the callbacks from Note are tied to the fixture that they write
// to.
class AdNetworkTest : public ProgressionTest, public Owner {
protected:
    void SetUp() override {
        SignIn();
        auto recorder = std::make_unique<AdEventRecorder>();
        // The raw pointer has to be taken before the move below, which leaves `recorder` empty.
        // From then on the manager owns the recorder and the fixture only looks at it.
        events = recorder.get();
        GetManager<AnalyticsManager>()->analyticsServices.push_back(std::move(recorder));
    }

    // Casting to a reference means that a service of another type throws here instead of giving a
    // null pointer to check.
    AdNetworkService& Service() {
        return dynamic_cast<AdNetworkService&>(*GetManager<GameAdsManager>()->adService.at(AdServiceType::AdNetwork));
    }
    // Each answer becomes one string, shown first and rewarded second: "true false" is an ad that
    // was seen but earned nothing.
    Action<bool, bool> Note() {
        return {this, [this](bool shown, bool rewarded) { answers.push_back(fmt::format("{} {}", shown, rewarded)); }};
    }
    // Searches from the back, so with several ads played it finds the latest. The result refers
    // into the recorder's vector, which may move when it grows: read it before playing on.
    const LogEventRequest& LastCompleted() const {
        const auto found =
            std::ranges::find(events->seen | std::views::reverse, "ad_completed", &LogEventRequest::eventName);
        EXPECT_NE(found, (events->seen | std::views::reverse).end());
        return *found;
    }

    AdEventRecorder* events = nullptr;
    std::vector<std::string> answers;
};

TEST_F(AdNetworkTest, EachUnitListIsUsedInTurnAndAShowWithNoAdLoadsOne) {
    AdNetworkService service;
    service.adUnits = {.androidRewardedAds = {"velkor-android-rewarded-1", "r2", "r3"},
                       .androidInterstitialId = {"velkor-android-interstitial-1", "i2"}};
    const LogCapture log;
    // Four rounds over three rewarded ids go 1, r2, r3, 1, so the first is requested twice and r3
    // once. Over two interstitial ids they go 1, i2, 1, i2, so each is requested twice.
    for (int request = 0; request < 4; ++request) {
        service.RequestToShowRewardedAd("test", Note());
        service.RequestToShowInterstitialAd("test", Note());
    }
    Play("wait 0.5");
    // Four rounds of two requests make eight answers: a request that finds no ad loaded is still
    // answered, as neither shown nor rewarded.
    EXPECT_EQ(answers, std::vector<std::string>(8, "false false"));
    EXPECT_EQ(log.Count("Requesting Video ads with id : velkor-android-rewarded-1"), 2);
    EXPECT_EQ(log.Count("Requesting Video ads with id : r3"), 1);
    EXPECT_EQ(log.Count("Interstitial Ad id : velkor-android-interstitial-1"), 2);
    EXPECT_EQ(log.Count("Interstitial Ad id : i2"), 2);
    EXPECT_TRUE(
        log.Contains("Rewarded ad failed to load an ad with error : No ad to show: The ad unit r2 is not the "
                     "title's"));

    // The load that the first request started has finished: the next one shows.
    answers.clear();
    Play("wait probe ads.rewarded_ready == true");
    service.RequestToShowRewardedAd("test", Note());
    Play("wait shown HouseAd");
    // The ad is on the screen but neither watched nor closed, so its asker has heard nothing yet.
    EXPECT_TRUE(answers.empty());
}

TEST_F(AdNetworkTest, ARewardedAdIsAnsweredOnceAndReportsOnlyItsOwnClickAndRevenue) {
    Play("wait probe ads.rewarded_ready == true");
    Service().RequestToShowRewardedAd("first", Note());
    // Leaves the ad early: 2.5 seconds of watching, one tap through to the advertiser, then the
    // skip steps. Shown without a reward is the one answer expected.
    Play("wait shown HouseAd\nwait 2.5\ntap AdLearnMore\ninclude steps/skip_ad.scenario");
    EXPECT_EQ(answers, std::vector<std::string>{"true false"});
    const LogEventRequest& left = LastCompleted();
    EXPECT_EQ(left.GetStringParameterValue("ad_game_placement"), "first");
    EXPECT_EQ(left.GetStringParameterValue("ad_type"), "Rewarded");
    EXPECT_EQ(left.GetStringParameterValue("ad_source"), "Velkor House Ads");
    EXPECT_EQ(left.GetStringParameterValue("ad_clicked"), "true");
    // The taps themselves take a few frames.
    EXPECT_GE(left.GetIntParameterValue("ad_watched_time"), 2500);
    EXPECT_LT(left.GetIntParameterValue("ad_watched_time"), 2700);
    // This ad was clicked and brings 0.015; the unclicked one below brings 0.012. Revenue carried
    // over from one ad to the next would show there as 0.027.
    EXPECT_FLOAT_EQ(left.GetFloatParameterValue("ad_revenue"), 0.015f);
    EXPECT_EQ(left.GetStringParameterValue("ad_revenue_currency"), "USD");

    // Emptied so that the checks below see the second ad's answers alone and a repeated answer
    // would stand out.
    answers.clear();
    Play("wait probe ads.rewarded_ready == true");
    Service().RequestToShowRewardedAd("second", Note());
    Play("wait shown HouseAd\nwait text \"Ad Reward Earned\"");
    // Answered while the ad is still on the screen; its close adds nothing.
    EXPECT_EQ(answers, std::vector<std::string>{"true true"});
    Play("tap AdClose\nwait gone HouseAd");
    EXPECT_EQ(answers, std::vector<std::string>{"true true"});
    const LogEventRequest& watched = LastCompleted();
    EXPECT_EQ(watched.GetStringParameterValue("ad_clicked"), "false");
    // The impression count runs on from the first ad, while the click and the revenue start afresh
    // with each one.
    EXPECT_EQ(watched.GetIntParameterValue("ad_impression_count"), 2);
    EXPECT_FLOAT_EQ(watched.GetFloatParameterValue("ad_revenue"), 0.012f);

    // Counted over both ads: each started once and was paid once, whether it was skipped or
    // watched to the end.
    const auto started = std::ranges::count(events->seen, "ad_started", &LogEventRequest::eventName);
    const auto paid = std::ranges::count(events->seen, "ad_impression", &LogEventRequest::eventName);
    EXPECT_EQ(started, 2);
    EXPECT_EQ(paid, 2);
}

TEST_F(AdNetworkTest, AnInterstitialClosesOnceItHasPlayedAndSaysWhetherItWasPaid) {
    Play("wait probe ads.interstitial_ready == true");
    Service().RequestToShowInterstitialAd("between_games", Note());
    Play("wait shown HouseAd\nwait 1\nexpect fits");
    // One second in, the ad has not played out and offers no way to close it.
    EXPECT_FALSE(Scenes::FindObject("AdClose"));
    Play("wait shown AdClose\ntap AdClose\nwait gone HouseAd");
    EXPECT_EQ(answers, std::vector<std::string>{"true true"});

    // Shown while the ad server is away, the ad earns nothing.
    Play("wait probe ads.interstitial_ready == true\nserver down");
    // The wait for a ready ad comes before the server goes down, so there is a loaded ad to show.
    // It counts as shown, but the second value turns false.
    Service().RequestToShowInterstitialAd("between_games", Note());
    Play("wait shown AdClose\ntap AdClose\nwait gone HouseAd\nserver up");
    EXPECT_EQ(answers, (std::vector<std::string>{"true true", "true false"}));
    EXPECT_EQ(LastCompleted().GetFloatParameterValue("ad_revenue"), 0);
}

TEST_F(AdNetworkTest, TheBannerIsMadeByItsFirstRequestAndGoneForGoodOnceDestroyed) {
    AdNetworkService& service = Service();
    service.RequestToShowBannerAd("garage");
    Play("wait shown HouseBanner\nexpect fits");
    service.RequestToHideBannerAd();
    Play("wait hidden HouseBanner");
    service.RequestToShowBannerAd("garage");
    // Hiding and showing the banner again brings no new impression: the count stays at 1.
    Play("wait shown HouseBanner\nexpect ads.impressions == 1");

    service.DestroyBannerAd();
    Play("wait hidden HouseBanner");
    const LogCapture log;
    // Unlike after a hide, this request must leave the banner hidden. The half second below gives
    // a banner that came back late the time to be noticed.
    service.RequestToShowBannerAd("garage");
    Play("wait 0.5\nwait hidden HouseBanner");
    EXPECT_TRUE(log.Contains("The banner has been destroyed"));
}

/// A player where ads need consent first.
class AdConsentTest : public GameTest {
protected:
    // The culture is saved before the test's language is set, and the destructor puts it back,
    // since the device info is shared with the tests that run afterwards.
    AdConsentTest() : m_Culture(Device::Info().cultureName) { options.language = "en_DE"; }
    ~AdConsentTest() override { Device::Info().cultureName = m_Culture; }

private:
    std::string m_Culture;
};

TEST_F(AdConsentTest, ARefusalSettlesTheConsentForGoodWithoutAllowingIt) {
    // Listens before any play, so that an early or repeated event would be caught too.
    const Heard<bool> tracking(*Asset(Events::TrackingAuthorized));
    Play("wait shown AdConsentSheet\nexpect fits\nwait 1\nexpect tracking.done == false");
    Play("tap \"Ad Consent Decline\"\nexpect consent.done == true\nexpect consent.allowed == false");
    // Tracking consent follows after its last look at the ad consent, 100 to 200 ms later.
    Play("wait 0.09\nexpect tracking.done == false\nwait 0.15\nexpect tracking.done == true");
    // The two waits bracket that span: 0.09 s lies before its earliest moment, and 0.24 s in total
    // after its latest. The event comes once and carries true even though the ad consent was
    // refused, so the two answers are independent.
    EXPECT_EQ(tracking, std::vector{true});
    Play("wait log \"AdNetwork : Init Success\"");
    // Attribution hears that the player was asked, and said no.
    Play("wait log \"[Attribution] Initialised with eea 1, ad_personalization 0, ad_user_data 0\"");
    Play("wait log \"[Attribution] Initialized\"");
    // Looked up by kind, as the client sends other records as well; the assertion below keeps the
    // end iterator from being read.
    const auto refused = std::ranges::find(Attribution::Sent(), "measurement_consent", &Attribution::Record::kind);
    ASSERT_NE(refused, Attribution::Sent().end());
    EXPECT_EQ(refused->body.at("allowed"), false);
    // A later token asks nothing again.
    Asset(Events::PushTokenReceived)->Raise("another token");
    Play("wait 1\nwait hidden AdConsentSheet");

    // The next run remembers the answer and starts the ads at once.
    Restart();
    // Done and allowed are checked apart: a remembered refusal must count as settled without
    // turning into a consent.
    Play("wait probe consent.done == true\nexpect consent.allowed == false\nwait hidden AdConsentSheet");
}

}  // namespace
}  // namespace NORV::Testing
