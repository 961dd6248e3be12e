#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/date_time.h"
#include "platform/base/json.h"
#include "platform/phone/mobile_ads.h"
#include "services/ads/game_ads_manager.h"

namespace NORV {
struct LoginResult;
}

namespace NORV::Velkor {

class AnalyticsLogEvent;
class PlayerConfigScriptableData;
class BackendLoginScriptableEvent;

enum class AdType { Banner = 0, Interstitial = 1, Rewarded = 2, RewardedInterstitial = 3 };
BOOST_DESCRIBE_ENUM(AdType, Banner, Interstitial, Rewarded, RewardedInterstitial)

/// What the service knows of the ad of one kind that is shown or was shown last. One record serves every ad of its
/// kind: each new ad starts it afresh.
struct AdData {
    explicit AdData(AdType type) : adType(type) {}

    /// Sets the placement, and forgets what the last ad of this kind reported.
    void StartAd(std::string adPlacement);

    AdType adType;
    DateTime watchStartTime;
    int32_t watchTimeInMS = 0;
    bool isAdClicked = false;
    /// In millionths of the currency's unit.
    int64_t revenue = 0;
    std::string currencyCode;
    std::string placement;
};

struct AdNetworkBannerAdData : AdData {
    AdNetworkBannerAdData() : AdData(AdType::Banner) {}
    std::unique_ptr<MobileAds::BannerView> bannerAd;
};

struct AdNetworkInterstitialAdData : AdData {
    AdNetworkInterstitialAdData() : AdData(AdType::Interstitial) {}
    std::shared_ptr<MobileAds::InterstitialAd> interstitialAd;
};

struct AdNetworkRewardedAdData : AdData {
    AdNetworkRewardedAdData() : AdData(AdType::Rewarded) {}
    std::shared_ptr<MobileAds::RewardedAd> rewardedAd;
};

/// The ad units of a deployment's ads account, one list per kind and phone platform. Each list is used in turn.
struct AdUnitSettings {
    std::vector<std::string> androidBannerAds;
    std::vector<std::string> iOSBannerAds;
    std::vector<std::string> androidRewardedAds;
    std::vector<std::string> iOSRewardedAds;
    std::vector<std::string> androidInterstitialId;
    std::vector<std::string> iOSInterstitialIds;
};
DECLARE_JSON(AdUnitSettings);

/// The game's one ad service. It asks for the player's ad consent when the first push token arrives, starts the ads
/// client, keeps one interstitial and one rewarded ad loaded, shows a banner on request, reports each full-screen
/// ad's start and end to analytics, and answers each show request once. Whether an ad may be shown at all is the ads
/// manager's to decide.
class AdNetworkService : public IAdService, public Owner {
public:
    static constexpr const char* TestDeviceId = "SIMULATOR";

    void Initialize() override;
    void Destroy() override;
    void RequestToShowBannerAd(const std::string& placement) override;
    void RequestToShowRewardedAd(const std::string& placement, Action<bool, bool> answer) override;
    void RequestToShowInterstitialAd(const std::string& placement, Action<bool, bool> answer) override;
    void RequestToHideBannerAd() override;
    void DestroyBannerAd() override;

    AdUnitSettings adUnits;

    const AdNetworkRewardedAdData& RewardedAdData() const { return m_RewardedAdData; }
    const AdNetworkInterstitialAdData& InterstitialAdData() const { return m_InterstitialAdData; }
    int AdsImpressionCount() const { return m_AdsImpressionCount; }

private:
    void OnPushTokenReceived(const std::string& token);
    void OnConsentInfoUpdated(const std::string& error);
    void OnConsentFormDismissed(const std::string& error);
    void InitializeAd();
    void OnBackendLogin(const LoginResult& login);

    void RequestRewardedAd();
    void RequestInterstitialAd();
    void RequestBannerAd();
    void OnRewardedAdLoaded(const std::shared_ptr<MobileAds::RewardedAd>& ad, const std::string& error);
    void OnInterstitialAdLoaded(const std::shared_ptr<MobileAds::InterstitialAd>& ad, const std::string& error);
    void AttachRewardedHandlers(MobileAds::RewardedAd& ad);
    void AttachInterstitialHandlers(MobileAds::InterstitialAd& ad);
    void AttachBannerHandlers(MobileAds::BannerView& banner);

    void OnRewardEarned();
    void AnswerRewarded(bool wasShown, bool isRewarded);
    void OnPaid(AdData& data, const MobileAds::AdValue& value, const std::string& adSource);
    void LogAdStarted(const AdData& data, const std::string& adSource);
    void LogAdCompleted(const AdData& data, const std::string& adSource);
    void EndWatch(AdData& data);

    const std::vector<std::string>& RewardedIds() const;
    const std::vector<std::string>& InterstitialIds() const;
    const std::vector<std::string>& BannerIds() const;

    Asset<PlayerConfigScriptableData> m_PlayerConfig;
    Asset<AnalyticsLogEvent> m_AnalyticsLogEvent;
    Asset<StringScriptableEvent> m_PushTokenReceivedEvent;
    Asset<BackendLoginScriptableEvent> m_BackendLoginEvent;

    AdNetworkBannerAdData m_BannerAdData;
    AdNetworkInterstitialAdData m_InterstitialAdData;
    AdNetworkRewardedAdData m_RewardedAdData;
    bool m_HasBanner = true;
    size_t m_VideoAdIdIndex = 0;
    size_t m_BannerAdIdIndex = 0;
    size_t m_InterstitialIdAdIndex = 0;
    bool m_IsRewardGenerated = false;
    bool m_IsInterstitialRewardGenerated = false;
    int m_AdsImpressionCount = 0;
    Action<bool, bool> m_RewardedAdsResponse;
    Action<bool, bool> m_InterstitialAdsResponse;
    /// Whether the rewarded request under way has had its one answer.
    bool m_IsRewardedAnswered = true;
};

}  // namespace NORV::Velkor
