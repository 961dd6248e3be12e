#pragma once

/// The phone's ads client: the player's ad consent, start-up, and banner, interstitial and rewarded ads by ad-unit
/// id. The ads are the title's own, served by the house-ad server at the services' address (the back-end client's);
/// nothing is asked of anyone else. A full-screen ad lies above the whole game and plays its clip or picture for its
/// time: the player may close it at once, and a rewarded ad earns its reward only when its time is up. Every
/// callback and event comes on the main thread, at a later frame than the call that caused it.
///
///     RewardedAd::Load(unitId, {this, [this](const std::shared_ptr<RewardedAd>& ad, const std::string& error) {...}});
///     ad->onAdFullScreenContentClosed.Add(this, &Ads::OnClosed);
///     ad->Show({this, &Ads::OnRewardEarned});

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/delegate.h"
#include "platform/base/enum_names.h"
#include "platform/base/ordered_map.h"
#include "platform/scene/component.h"

namespace NORV::MobileAds {

// ---- Consent. The answer belongs to the device and is kept in the data folder.

BOOST_DEFINE_ENUM_CLASS(ConsentStatus, Unknown, Required, NotRequired, Obtained)

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

namespace Consent {
/// Asks the ad server whether players of this device must be asked. Answers with an empty text, or the error.
void Update(const ConsentRequestParameters& parameters, Action<const std::string&> done);
ConsentStatus Status();
/// The consent is settled, either way, or not needed here.
bool CanRequestAds();
bool IsFormAvailable();
/// Shows the form when the status is Required, else answers at once; then with an empty text, or the error.
void LoadAndShowFormIfRequired(Action<const std::string&> dismissed);
/// Whether the player agreed on the form. A refusal settles the consent as well: the status is then Obtained too.
bool HasAgreed();
/// Forgets the answer, as a phone's privacy settings can.
void Reset();
}  // namespace Consent

// ---- Start-up.

struct AdapterStatus {
    bool isReady = false;
    std::string description;
};
/// By adapter name.
using InitializationStatus = OrderedMap<std::string, AdapterStatus>;

/// Answers once the ad server has said which adapters serve; they are all unready when it cannot be reached.
void Initialize(Action<const InitializationStatus&> done);
bool IsInitialized();
/// Devices whose ads are marked as tests.
void SetTestDeviceIds(std::vector<std::string> ids);
/// Of the ads' own sound, 0..1.
void SetApplicationVolume(float volume);
float ApplicationVolume();

// ---- Ads.

struct ResponseInfo {
    std::string responseId;
    /// The network that filled the request.
    std::string adSourceName;
    std::string ToString() const;
};

struct AdValue {
    /// In millionths of the currency's unit.
    int64_t valueMicros = 0;
    std::string currencyCode;
};

struct LoadedAd;

/// What interstitial and rewarded ads share. An ad is shown at most once.
class FullScreenAd : public Owner {
public:
    ~FullScreenAd();

    /// Loaded, not shown yet and not destroyed.
    bool CanShowAd() const;
    /// Takes it off the screen, without a closed event, and frees it.
    void Destroy();
    ResponseInfo GetResponseInfo() const;

    Multicast<const AdValue&> onAdPaid;
    Multicast<> onAdImpressionRecorded;
    Multicast<> onAdClicked;
    Multicast<> onAdFullScreenContentOpened;
    Multicast<> onAdFullScreenContentClosed;
    Multicast<const std::string&> onAdFullScreenContentFailed;

    /// For the screen that plays it.
    struct Playback;

protected:
    explicit FullScreenAd(std::shared_ptr<const LoadedAd> ad);
    /// Throws std::logic_error when it cannot be shown.
    void Present(bool isRewarded, Action<> onRewardEarned);

private:
    friend struct Playback;

    std::shared_ptr<const LoadedAd> m_Ad;
    bool m_IsShown = false;
    bool m_IsDestroyed = false;
    Ref<SceneObject> m_Screen;
};

class RewardedAd : public FullScreenAd {
public:
    /// The ad, or null with the error.
    using LoadCallback = Action<const std::shared_ptr<RewardedAd>&, const std::string&>;

    static void Load(const std::string& adUnitId, LoadCallback done);
    /// The reward is earned, before the close, once the ad has played its time.
    void Show(Action<> onUserEarnedReward);

    explicit RewardedAd(std::shared_ptr<const LoadedAd> ad) : FullScreenAd(std::move(ad)) {}
};

class InterstitialAd : public FullScreenAd {
public:
    using LoadCallback = Action<const std::shared_ptr<InterstitialAd>&, const std::string&>;

    static void Load(const std::string& adUnitId, LoadCallback done);
    /// Its close button comes once it has played its time.
    void Show();

    explicit InterstitialAd(std::shared_ptr<const LoadedAd> ad) : FullScreenAd(std::move(ad)) {}
};

enum class AdPosition { Top, Bottom };

/// A strip of the standard banner size at one edge of the screen. It shows itself once loaded.
class BannerView : public Owner {
public:
    BannerView(std::string adUnitId, AdPosition position);
    ~BannerView();

    void LoadAd();
    void Show();
    void Hide();
    void Destroy();
    bool IsVisible() const;
    ResponseInfo GetResponseInfo() const;

    Multicast<const ResponseInfo&> onBannerAdLoaded;
    Multicast<const std::string&> onBannerAdLoadFailed;
    Multicast<const AdValue&> onAdPaid;
    Multicast<> onAdImpressionRecorded;
    Multicast<> onAdClicked;
    Multicast<> onAdFullScreenContentOpened;
    Multicast<> onAdFullScreenContentClosed;

private:
    void Build();

    std::string m_AdUnitId;
    AdPosition m_Position;
    std::shared_ptr<const LoadedAd> m_Ad;
    Ref<SceneObject> m_Strip;
    bool m_IsHidden = false;
    bool m_IsImpressed = false;
};

}  // namespace NORV::MobileAds
