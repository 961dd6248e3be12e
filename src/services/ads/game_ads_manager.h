#pragma once

#include "core/base/manager.h"
#include "core/data/game_state.h"
#include "platform/base/ordered_map.h"
#include "services/data/ad_events.h"

namespace NORV::Velkor {

/// The part of an ad provider that the game uses.
class IAdService {
public:
    virtual ~IAdService() = default;

    virtual void Initialize() {}
    virtual void Destroy() {}
    virtual void RequestToShowBannerAd(const std::string& placement) {}
    /// Answers once: whether the ad was shown, and whether the player earned the reward.
    virtual void RequestToShowRewardedAd(const std::string& placement, Action<bool, bool> answer) = 0;
    /// Answers once: whether the ad was shown, and whether it earned anything.
    virtual void RequestToShowInterstitialAd(const std::string& placement, Action<bool, bool> answer) {
        answer(false, false);
    }
    virtual void RequestToHideBannerAd() {}
    /// No banner request may follow.
    virtual void DestroyBannerAd() {}
};

/// The ad policy. Players see no interstitial and no banner, and a reward needs no ad unless the caller forces one.
class GameAdsManager : public VelkorManager {
public:
    /// Filled by the scene, before the manager is created.
    OrderedMap<AdServiceType, std::unique_ptr<IAdService>> adService;

    Multicast<> startedShowingVideoAd;
    Multicast<> endedShowingVideoAd;
    Multicast<bool> onShowingRewardedAd;

protected:
    void OnManagerCreate() override;
    void OnManagerDestroy() override;
    void AddListeners() override;

private:
    void ShowRewardedAds(const ShowRewardedAdsArgs& request);
    void OnRewardedAdEnded(const AdResponse& respond, bool wasShown, bool isRewarded);
    void ShowInterstitialAds(const ShowInterstitialAdsArgs& request);
    void ShowBannerAds(const ShowBannerAdsArgs&);
    void HideBannerAds(const HideBannerAdsArgs&);
    void OnGameStateChange(GameState state);

    Asset<ShowRewardedAdsEvent> m_ShowRewarded;
    Asset<ShowInterstitialAdsEvent> m_ShowInterstitial;
    Asset<ShowBannerAdsEvent> m_ShowBanner;
    Asset<HideBannerAdsEvent> m_HideBanner;
    Asset<GameStateScriptableEvent> m_GameStateChange;
    bool m_IsGameInitialize = false;
};

}  // namespace NORV::Velkor
