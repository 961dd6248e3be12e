/*
 * Loads, shows and reports banner, interstitial and rewarded ads, and settles the player's consent
 * first for the SDK's start. The first push token begins the consent flow, which ends in
 * InitializeAd; the first backend login loads one interstitial and one rewarded ad. A request to
 * show stores the caller's callback, and the ad's own events later answer it, log analytics and,
 * on close, load the next ad. Each kind of ad keeps its placement, revenue and watch time in its
 * AdData, which StartAd must prepare before the ad is shown, while the impression count is shared
 * by all three.
 */
#include "services/ads/ad_network_service.h"

#include <cmath>

#include "backend/data/backend_events.h"
#include "core/data/player_config.h"
#include "platform/base/json_record.h"
#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/phone/device.h"
#include "services/data/analytics_log_event.h"
#include "services/notifications/notification_manager.h"

namespace NORV::Velkor {

DEFINE_JSON(AdUnitSettings, (),
            (androidBannerAds, iOSBannerAds, androidRewardedAds, iOSRewardedAds, androidInterstitialId,
             iOSInterstitialIds));

namespace {

constexpr const char* AdNetworkName = "ad_network_sdk";

bool IsAndroid() {
    return Device::Info().platform == Device::Platform::Android;
}

/// The entry at the position, which then moves on, back to the first after the last.
const std::string* NextId(const std::vector<std::string>& ids, size_t& position) {
    // A null result means that the list is empty, which the callers log before giving up.
    if (ids.empty()) return nullptr;
    // The pointer goes into the caller's list and holds as long as that list is unchanged. With
    // three ids and a position of 2, the third id is returned and the position goes back to 0.
    const std::string& id = ids[position % ids.size()];
    position = (position + 1) % ids.size();
    return &id;
}

/// Lets the ad go once the event that it may be raising is over.
template <class Ad>
void Retire(std::shared_ptr<Ad>& ad) {
    if (!ad) return;
    // Close handlers load the next ad, which brings them here while the old ad is still calling
    // them. The posted task takes over the reference, so the ad and its handlers outlive that call
    // unless somebody else holds them longer.
    ad->Destroy();
    MainThread::Post({ApplicationOwner(), [retired = std::move(ad)] {}});
    ad.reset();
}

}  // namespace

void AdData::StartAd(std::string adPlacement) {
    // Called right before showing, so that the paid and click events that follow are booked on
    // this placement.
    placement = std::move(adPlacement);
    // What the last ad reported is not this one's.
    isAdClicked = false;
    revenue = 0;
    currencyCode.clear();
}

// ---- Life.

void AdNetworkService::Initialize() {
    // Nothing is settled in this run until the player has been asked, or the phone remembers the answer.
    m_PlayerConfig->Value().isConsentDone = false;
    m_PlayerConfig->Value().isConsentAllowed = false;
    m_PushTokenReceivedEvent = Asset(Events::PushTokenReceived);
    // The consent flow waits for the push token, so without that event neither the consent form
    // nor the SDK's start comes about.
    m_PushTokenReceivedEvent->AddListener(this, &AdNetworkService::OnPushTokenReceived);
    m_BackendLoginEvent->AddListener(this, &AdNetworkService::OnBackendLogin);
}

// Needs Initialize to have run, since that sets m_PushTokenReceivedEvent. The banner is freed at
// once, while the full-screen ads go through Retire because one of them may be in the middle of an
// event.
void AdNetworkService::Destroy() {
    m_PushTokenReceivedEvent->RemoveListeners(this);
    m_BackendLoginEvent->RemoveListeners(this);
    if (m_BannerAdData.bannerAd) m_BannerAdData.bannerAd->Destroy();
    m_BannerAdData.bannerAd.reset();
    Retire(m_InterstitialAdData.interstitialAd);
    Retire(m_RewardedAdData.rewardedAd);
}

// ---- Consent and start.

void AdNetworkService::OnPushTokenReceived(const std::string&) {
    // Only the first token counts; a later one must not start the consent flow again.
    m_PushTokenReceivedEvent->RemoveListeners(this);
    PlayerConfig& config = m_PlayerConfig->Value();
    config.isConsentAllowed = false;
    config.isConsentDone = false;
    MobileAds::Consent::Update({.tagForUnderAgeOfConsent = false}, {this, &AdNetworkService::OnConsentInfoUpdated});
    // Consent given in an earlier run lets the ads start at once.
    if (MobileAds::Consent::CanRequestAds()) InitializeAd();
}

void AdNetworkService::OnConsentInfoUpdated(const std::string& error) {
    // After an error the flow stops here, and the consent flags stay as they are: still false
    // unless consent from an earlier run has already led to InitializeAd.
    if (!error.empty()) return Log::Error(error);
    MobileAds::Consent::LoadAndShowFormIfRequired({this, &AdNetworkService::OnConsentFormDismissed});
}

void AdNetworkService::OnConsentFormDismissed(const std::string& error) {
    if (!error.empty()) return Log::Error(error);
    // The form may also be dismissed without a choice that permits requests, so the SDK is asked
    // again.
    if (MobileAds::Consent::CanRequestAds()) InitializeAd();
}

// Reached from the push token when earlier consent still holds, and from the dismissed form. The
// status is read afresh on each call, so the flags follow the latest answer.
void AdNetworkService::InitializeAd() {
    using MobileAds::ConsentStatus;
    PlayerConfig& config = m_PlayerConfig->Value();
    config.isConsentDone = true;
    // A refusal settles the consent as well; only an agreement, or a place where none is asked, allows.
    const ConsentStatus status = MobileAds::Consent::Status();
    // An Obtained status alone is not enough, since it also covers a player who said no: then
    // isConsentDone is true and isConsentAllowed is false.
    config.isConsentAllowed =
        status == ConsentStatus::NotRequired || (status == ConsentStatus::Obtained && MobileAds::Consent::HasAgreed());
    MobileAds::SetTestDeviceIds({TestDeviceId});
    MobileAds::Initialize({this, [this](const MobileAds::InitializationStatus& adapters) {
                               Log::Info("AdNetwork : Init Success");
                               // The SDK may call back on another thread, so the work is posted to
                               // the main one. The adapters are copied into the task, because the
                               // reference is good only during the callback.
                               MainThread::Post({this, [adapters] {
                                                     for (const auto& [name, adapter] : adapters) {
                                                         Log::Info(adapter.isReady
                                                                       ? "Adapter: " + name + " is initialized."
                                                                       : "Adapter: " + name + " not ready.");
                                                     }
                                                 }});
                           }});
}

// Starts the first load of both full-screen kinds, once in a run. After that, a closed ad or a
// request that finds none ready brings the next load. The banner is not loaded here but on the
// first request to show it.
void AdNetworkService::OnBackendLogin(const LoginResult&) {
    m_BackendLoginEvent->RemoveListeners(this);
    RequestInterstitialAd();
    RequestRewardedAd();
}

// ---- Loading.

const std::vector<std::string>& AdNetworkService::RewardedIds() const {
    // Every platform other than Android takes the iOS list.
    return IsAndroid() ? adUnits.androidRewardedAds : adUnits.iOSRewardedAds;
}

const std::vector<std::string>& AdNetworkService::InterstitialIds() const {
    // Despite its singular name, androidInterstitialId is a list like the others.
    return IsAndroid() ? adUnits.androidInterstitialId : adUnits.iOSInterstitialIds;
}

const std::vector<std::string>& AdNetworkService::BannerIds() const {
    return IsAndroid() ? adUnits.androidBannerAds : adUnits.iOSBannerAds;
}

// Loads one ad and moves on to the next id, so successive requests go round the list whether or
// not a load succeeds. The id is checked first: with an empty list the present ad stays in place.
void AdNetworkService::RequestRewardedAd() {
    const std::string* id = NextId(RewardedIds(), m_VideoAdIdIndex);
    if (!id) return Log::Error("There is no rewarded ad unit for this platform.");
    Retire(m_RewardedAdData.rewardedAd);
    Log::Info("Requesting Video ads with id : " + *id);
    MobileAds::RewardedAd::Load(*id, {this, &AdNetworkService::OnRewardedAdLoaded});
}

// A failed load is not repeated here. The next request to show finds no ad, answers that nothing
// was shown and starts a new load with the following id.
void AdNetworkService::OnRewardedAdLoaded(const std::shared_ptr<MobileAds::RewardedAd>& ad, const std::string& error) {
    if (!error.empty()) return Log::Error("Rewarded ad failed to load an ad with error : " + error);
    if (!ad) return Log::Error("Unexpected error: Rewarded load event fired with null ad and null error.");
    Log::Info("Rewarded ad loaded with response : " + ad->GetResponseInfo().ToString());
    m_RewardedAdData.rewardedAd = ad;
    // The handlers must be in place before the ad can be shown, or its opening, payment and close
    // would go unnoticed and the caller would get no answer from them.
    AttachRewardedHandlers(*ad);
}

void AdNetworkService::RequestInterstitialAd() {
    const std::string* id = NextId(InterstitialIds(), m_InterstitialIdAdIndex);
    if (!id) return Log::Error("There is no interstitial ad unit for this platform.");
    Log::Info("AdNetwork : Request Interstitial Ad");
    Log::Info("Interstitial Ad id : " + *id);
    Retire(m_InterstitialAdData.interstitialAd);
    // The flag belongs to one ad, so a new load starts without the payment of the last one.
    m_IsInterstitialRewardGenerated = false;
    MobileAds::InterstitialAd::Load(*id, {this, &AdNetworkService::OnInterstitialAdLoaded});
}

// The missing ad decides that the load failed; the error text only goes into the log. As with
// rewarded ads, the retry waits for the next request to show.
void AdNetworkService::OnInterstitialAdLoaded(const std::shared_ptr<MobileAds::InterstitialAd>& ad,
                                              const std::string& error) {
    if (!ad) return Log::Error("Interstitial ad failed to load an ad with error : " + error);
    Log::Info("Interstitial ad loaded with response : " + ad->GetResponseInfo().ToString());
    m_InterstitialAdData.interstitialAd = ad;
    AttachInterstitialHandlers(*ad);
}

void AdNetworkService::RequestBannerAd() {
    const std::string* id = NextId(BannerIds(), m_BannerAdIdIndex);
    if (!id) return Log::Error("There is no banner ad unit for this platform.");
    Log::Info("Banner ad id : " + *id);
    // The old view is hidden and destroyed before another takes its place, so that two banners do
    // not lie over each other at the top.
    if (m_BannerAdData.bannerAd) {
        m_BannerAdData.bannerAd->Hide();
        m_BannerAdData.bannerAd->Destroy();
    }
    m_BannerAdData.bannerAd = std::make_unique<MobileAds::BannerView>(*id, MobileAds::AdPosition::Top);
    // Attached before LoadAd, so that neither the loaded nor the failed event can be missed.
    AttachBannerHandlers(*m_BannerAdData.bannerAd);
    m_BannerAdData.bannerAd->LoadAd();
}

// ---- Showing.

void AdNetworkService::RequestToShowBannerAd(const std::string& placement) {
    if (!m_HasBanner) return Log::Error("The banner has been destroyed: no banner is shown again.");
    // The first request creates the view and loads it. Later ones find it there, set the placement
    // and show it.
    if (!m_BannerAdData.bannerAd) return RequestBannerAd();
    m_BannerAdData.StartAd(placement);
    m_BannerAdData.bannerAd->Show();
}

void AdNetworkService::RequestToHideBannerAd() {
    // The view stays loaded, so showing it again needs no new request.
    if (m_BannerAdData.bannerAd) m_BannerAdData.bannerAd->Hide();
}

void AdNetworkService::DestroyBannerAd() {
    if (m_BannerAdData.bannerAd) m_BannerAdData.bannerAd->Destroy();
    m_BannerAdData.bannerAd.reset();
    // Final for this service: with the flag down, RequestToShowBannerAd refuses instead of
    // creating a new view.
    m_HasBanner = false;
}

// The answer gets two flags: whether the ad was shown and whether the reward was earned. It can
// come at once, when no ad is ready, or later from one of the ad's events.
void AdNetworkService::RequestToShowRewardedAd(const std::string& placement, Action<bool, bool> answer) {
    m_RewardedAdsResponse = std::move(answer);
    // Opens this request for its one answer; AnswerRewarded stays silent while the flag is set.
    m_IsRewardedAnswered = false;
    try {
        // The copy keeps the ad alive through Show, even if an event during that call retires the
        // member.
        const std::shared_ptr<MobileAds::RewardedAd> ad = m_RewardedAdData.rewardedAd;
        if (ad && ad->CanShowAd()) {
            Log::Info("Ads Service - Showing Rewarded Ads.");
            m_IsRewardGenerated = false;
            m_RewardedAdData.StartAd(placement);
            ad->Show({this, &AdNetworkService::OnRewardEarned});
            return;
        }
        Log::Info("Ads Service - Reward based video ad is not ready yet");
        m_IsRewardGenerated = false;
        // The caller is answered at once and does not wait for the load below, which serves a
        // later request.
        AnswerRewarded(false, false);
        RequestRewardedAd();
    } catch (const std::exception& error) {
        Log::Error(std::string("Ads Service - Got Error To Show RewardedAd : ") + error.what());
        // If the exception came from the caller's own answer above, this does nothing, as the
        // request already counts as answered.
        AnswerRewarded(false, false);
    }
}

// When the reward comes before the close, the caller hears (true, true) from here, and the close's
// (true, false) is dropped by AnswerRewarded.
void AdNetworkService::OnRewardEarned() {
    m_IsRewardGenerated = true;
    AnswerRewarded(true, true);
}

void AdNetworkService::AnswerRewarded(bool wasShown, bool isRewarded) {
    // One answer for each request: the reward's, or the close's without it.
    if (m_IsRewardedAnswered) return;
    // Set before the call, not after it. The answer may ask for another ad, which clears the flag
    // for the new request; setting it afterwards would mark that request as answered too.
    m_IsRewardedAnswered = true;
    m_RewardedAdsResponse(wasShown, isRewarded);
}

// Works like the rewarded request, but there is no reward event: the answer waits for the close or
// a failure. Its second flag then says whether the ad reported a payment while it was up.
void AdNetworkService::RequestToShowInterstitialAd(const std::string& placement, Action<bool, bool> answer) {
    m_InterstitialAdsResponse = std::move(answer);
    try {
        const std::shared_ptr<MobileAds::InterstitialAd> ad = m_InterstitialAdData.interstitialAd;
        if (ad && ad->CanShowAd()) {
            Log::Info("Ads Service - Showing Interstitial Ads.");
            // Clears the click and revenue of the previous ad, so a close without a payment is
            // logged with a revenue of 0.
            m_InterstitialAdData.StartAd(placement);
            m_IsInterstitialRewardGenerated = false;
            ad->Show();
            return;
        }
        Log::Info("Ads Service - Interstitial is not ready yet");
        m_IsInterstitialRewardGenerated = false;
        m_InterstitialAdsResponse(false, false);
        RequestInterstitialAd();
    } catch (const std::exception& error) {
        Log::Error(std::string("Ads Service - Got Error To Show InterstitialAd : ") + error.what());
        m_InterstitialAdsResponse(false, false);
    }
}

// ---- The ads' events.

void AdNetworkService::OnPaid(AdData& data, const MobileAds::AdValue& value, const std::string& adSource) {
    data.revenue = value.valueMicros;
    data.currencyCode = value.currencyCode;
    // What attribution counts as ad revenue.
    m_AnalyticsLogEvent->Log("ad_impression", {StringAnalyticsParameter("ad_network", AdNetworkName),
                                               DoubleAnalyticsParameter("value", value.valueMicros / 1e6),
                                               StringAnalyticsParameter("currency", value.currencyCode),
                                               IntAnalyticsParameter("ad_impression_count", m_AdsImpressionCount),
                                               StringAnalyticsParameter("ad_source", adSource),
                                               StringAnalyticsParameter("ad_placement", data.placement),
                                               StringAnalyticsParameter("ad_type", EnumName(data.adType))});
}

// Relies on watchStartTime from the opened event. Part milliseconds are cut off, so 1234.7 becomes
// 1234. Must run before LogAdCompleted, which reports the result.
void AdNetworkService::EndWatch(AdData& data) {
    const double milliseconds = (DateTime::UtcNow() - data.watchStartTime).TotalMilliseconds();
    data.watchTimeInMS = static_cast<int32_t>(std::floor(milliseconds));
}

void AdNetworkService::AttachRewardedHandlers(MobileAds::RewardedAd& ad) {
    // Holds the ad by reference, which works because the handlers are stored in the ad and do not
    // outlive it. Holding a shared_ptr instead would make the ad own itself, and it would never be
    // freed.
    const auto source = [&ad] { return ad.GetResponseInfo().adSourceName; };
    ad.onAdPaid.Add(this, [this, source](const MobileAds::AdValue& value) {
        Log::Info("Rewarded ad paid {0} {1}.", value.valueMicros, value.currencyCode);
        m_IsRewardGenerated = true;
        OnPaid(m_RewardedAdData, value, source());
    });
    ad.onAdImpressionRecorded.Add(this, [this] {
        Log::Info("Rewarded ad recorded an impression.");
        // Counts the impressions of all kinds of ad together, and both ad_impression and
        // ad_completed report that running total.
        ++m_AdsImpressionCount;
    });
    ad.onAdClicked.Add(this, [this] {
        Log::Info("Rewarded ad was clicked.");
        m_RewardedAdData.isAdClicked = true;
    });
    ad.onAdFullScreenContentOpened.Add(this, [this, source] {
        Log::Info("Rewarded ad full screen content opened.");
        // The watch time counts from here, not from the request to show.
        m_RewardedAdData.watchStartTime = DateTime::UtcNow();
        LogAdStarted(m_RewardedAdData, source());
    });
    // The order matters. The watch time is fixed before it is logged, and the log comes before the
    // next request, which destroys this ad while the source name is still read from it. The answer
    // comes last, when the next load is already under way.
    ad.onAdFullScreenContentClosed.Add(this, [this, source] {
        Log::Info("Rewarded ad full screen content closed.");
        EndWatch(m_RewardedAdData);
        m_IsRewardGenerated = false;
        LogAdCompleted(m_RewardedAdData, source());
        RequestRewardedAd();
        MobileAds::SetApplicationVolume(1);
        // Closed before the reward was earned: shown, for nothing.
        AnswerRewarded(true, false);
    });
    ad.onAdFullScreenContentFailed.Add(this, [this](const std::string& error) {
        Log::Error("Rewarded ad failed to open full screen content with error : " + error);
        AnswerRewarded(false, m_IsRewardGenerated);
    });
}

void AdNetworkService::AttachInterstitialHandlers(MobileAds::InterstitialAd& ad) {
    const auto source = [&ad] { return ad.GetResponseInfo().adSourceName; };
    ad.onAdPaid.Add(this, [this, source](const MobileAds::AdValue& value) {
        Log::Info("Interstitial ad paid {0} {1}.", value.valueMicros, value.currencyCode);
        m_IsInterstitialRewardGenerated = true;
        OnPaid(m_InterstitialAdData, value, source());
    });
    ad.onAdImpressionRecorded.Add(this, [this] {
        Log::Info("Interstitial ad recorded an impression.");
        ++m_AdsImpressionCount;
    });
    ad.onAdClicked.Add(this, [this] {
        Log::Info("Interstitial ad was clicked.");
        m_InterstitialAdData.isAdClicked = true;
    });
    ad.onAdFullScreenContentOpened.Add(this, [this, source] {
        Log::Info("Interstitial ad full screen content opened.");
        m_InterstitialAdData.watchStartTime = DateTime::UtcNow();
        LogAdStarted(m_InterstitialAdData, source());
    });
    // Follows the same order as the rewarded close: end the watch, log, load the next ad, then
    // answer. Here the close is the normal place for the answer, not a fallback.
    ad.onAdFullScreenContentClosed.Add(this, [this, source] {
        Log::Info("Interstitial ad full screen content closed.");
        EndWatch(m_InterstitialAdData);
        LogAdCompleted(m_InterstitialAdData, source());
        // Taken before the next load clears it.
        const bool wasPaid = m_IsInterstitialRewardGenerated;
        RequestInterstitialAd();
        MobileAds::SetApplicationVolume(1);
        // The second flag is the copy taken above. If the ad was closed without a paid event, the
        // caller gets (true, false).
        m_InterstitialAdsResponse(true, wasPaid);
        m_IsInterstitialRewardGenerated = false;
    });
    // The ad never appeared, so there is no watch time to end and no ad_completed to log. No load
    // starts here either; the next request to show tests the ad with CanShowAd and loads another
    // if needed.
    ad.onAdFullScreenContentFailed.Add(this, [this](const std::string& error) {
        Log::Error("Interstitial ad failed to open full screen content with error : " + error);
        m_IsInterstitialRewardGenerated = false;
        m_InterstitialAdsResponse(false, false);
    });
}

// Banners send ad_impression when paid, but no ad_started or ad_completed: their full-screen
// events, which come from a tapped banner, are just written to the log.
void AdNetworkService::AttachBannerHandlers(MobileAds::BannerView& banner) {
    banner.onBannerAdLoaded.Add(this, [](const MobileAds::ResponseInfo& info) {
        Log::Info("Banner view loaded an ad with response : " + info.ToString());
    });
    banner.onBannerAdLoadFailed.Add(
        this, [](const std::string& error) { Log::Error("Banner view failed to load an ad with error : " + error); });
    // The banner is held by reference for the same reason as the other ads: its handlers live
    // inside it. The placement logged is that of the last RequestToShowBannerAd that found a view.
    banner.onAdPaid.Add(this, [this, &banner](const MobileAds::AdValue& value) {
        Log::Info("Banner view paid {0} {1}.", value.valueMicros, value.currencyCode);
        OnPaid(m_BannerAdData, value, banner.GetResponseInfo().adSourceName);
    });
    banner.onAdImpressionRecorded.Add(this, [this] {
        ++m_AdsImpressionCount;
        Log::Info("Banner view recorded an impression.");
    });
    banner.onAdClicked.Add(this, [this] {
        Log::Info("Banner view was clicked.");
        m_BannerAdData.isAdClicked = true;
    });
    banner.onAdFullScreenContentOpened.Add(this, [] { Log::Info("Banner view full screen content opened."); });
    banner.onAdFullScreenContentClosed.Add(this, [] { Log::Info("Banner view full screen content closed."); });
}

// ---- Analytics.

void AdNetworkService::LogAdStarted(const AdData& data, const std::string& adSource) {
    m_AnalyticsLogEvent->Log("ad_started", {StringAnalyticsParameter("ad_network", AdNetworkName),
                                            StringAnalyticsParameter("ad_type", EnumName(data.adType)),
                                            StringAnalyticsParameter("ad_game_placement", data.placement),
                                            StringAnalyticsParameter("ad_source", adSource)});
}

// Expects EndWatch to have run for this ad. The watch time is in milliseconds, and the revenue is
// turned from millionths into whole units, so 12000 is sent as 0.012. Without a paid event before
// the close, the revenue is 0 and the currency is empty.
void AdNetworkService::LogAdCompleted(const AdData& data, const std::string& adSource) {
    m_AnalyticsLogEvent->Log(
        "ad_completed",
        {StringAnalyticsParameter("ad_network", AdNetworkName),
         StringAnalyticsParameter("ad_type", EnumName(data.adType)),
         StringAnalyticsParameter("ad_game_placement", data.placement), StringAnalyticsParameter("ad_source", adSource),
         StringAnalyticsParameter("ad_clicked", data.isAdClicked ? "true" : "false"),
         IntAnalyticsParameter("ad_impression_count", m_AdsImpressionCount),
         IntAnalyticsParameter("ad_watched_time", data.watchTimeInMS),
         FloatAnalyticsParameter("ad_revenue", static_cast<float>(data.revenue / 1e6)),
         StringAnalyticsParameter("ad_revenue_currency", data.currencyCode)});
}

}  // namespace NORV::Velkor
