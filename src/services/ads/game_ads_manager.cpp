/*
 * Decides what happens to each ad request raised as an event. A rewarded request that isn't forced
 * is answered as earned at once; a forced one goes to the service registered for its type, with
 * audio off and listeners told until the ad ends. Interstitial requests are answered as successful
 * with no ad, and banner requests are only logged.
 */
#include "services/ads/game_ads_manager.h"

#include "economy/data/ad_reward_data.h"

namespace NORV::Velkor {
namespace {

// Also sent when no ad ran, so this text is no proof of a watch.
constexpr const char* RewardGenerated = "Reward generated successfully.";
constexpr const char* RewardFailed = "Reward generation failed.";

}  // namespace

void GameAdsManager::OnManagerCreate() {
    Log::Info("Ads Manager - Initializing Ads");
    Log::Info("Ads Manager - Initializing Ads Services");
    for (const auto& [type, service] : adService) service->Initialize();
}

void GameAdsManager::OnManagerDestroy() {
    Log::Info("Ads Manager - Destroying Ads Services");
    // The map still owns the services after this call.
    for (const auto& [type, service] : adService) service->Destroy();
}

void GameAdsManager::AddListeners() {
    m_ShowRewarded->AddListener(this, &GameAdsManager::ShowRewardedAds);
    m_ShowInterstitial->AddListener(this, &GameAdsManager::ShowInterstitialAds);
    m_ShowBanner->AddListener(this, &GameAdsManager::ShowBannerAds);
    m_HideBanner->AddListener(this, &GameAdsManager::HideBannerAds);
    m_GameStateChange->AddListener(this, &GameAdsManager::OnGameStateChange);
}

void GameAdsManager::ShowRewardedAds(const ShowRewardedAdsArgs& request) {
    Log::Error("Reached Game Ads Manager - ShowRewardedAds {0}", request.adServiceType);
    Log::Info("Ads Manager - Called Method ShowRewardedAds");
    // Comes before the service lookup, so it succeeds even with no service registered.
    // PlayerAdsData is not told of it.
    if (!request.forceShowAd) return request.adResponse(true, true, RewardGenerated);

    const std::unique_ptr<IAdService>* service = adService.Find(request.adServiceType);
    // Leaves before audio is switched off, so there is nothing to undo.
    if (!service) return request.adResponse(false, false, RewardFailed);

    Log::Info("Ads Manager - Request To Show Rewarded Ads");
    // These steps precede the request because a service may answer before the call returns, and
    // the end steps must come after them.
    startedShowingVideoAd();
    Asset(Events::ToggleAudioSystem)->Raise(false);
    onShowingRewardedAd(true);
    const auto onEnded = [this, respond = request.adResponse](bool wasShown, bool isRewarded) {
        OnRewardedAdEnded(respond, wasShown, isRewarded);
    };
    (*service)->RequestToShowRewardedAd(request.placement, {this, onEnded});
}

// Undoes the start steps whatever the outcome, and before responding, so the caller's code runs
// with audio back on. Audio stays off until the service answers.
void GameAdsManager::OnRewardedAdEnded(const AdResponse& respond, bool wasShown, bool isRewarded) {
    endedShowingVideoAd();
    Asset(Events::ToggleAudioSystem)->Raise(true);
    onShowingRewardedAd(false);
    Log::Info("Ads Manager - ShowRewardedAds Reward generated {0}", isRewarded);
    // Passes wasShown on, so the caller can tell the cases apart: an ad left early gives (true,
    // false), one that never opened gives (false, false).
    if (!wasShown || !isRewarded) return respond(wasShown, false, RewardFailed);

    Asset<PlayerAdsData>()->OnRewardedAdsGenerated();
    respond(true, true, RewardGenerated);
}

void GameAdsManager::ShowInterstitialAds(const ShowInterstitialAdsArgs& request) {
    Log::Error("Reached Game Ads Manager - ShowInterstitialAds {0}", request.adServiceType);
    Log::Info("Ads Manager - Called Method ShowInterstitialAds");
    // Reports success so that callers waiting for the ad's end carry on.
    request.adResponse(true, true, RewardGenerated);
}

void GameAdsManager::ShowBannerAds(const ShowBannerAdsArgs&) {
    Log::Info("Ads Manager - Called Method ShowBannerAds");
}

void GameAdsManager::HideBannerAds(const HideBannerAdsArgs&) {
    Log::Info("Ads Manager - Called Method HideBannerAds");
}

void GameAdsManager::OnGameStateChange(GameState state) {
    // Logs the flag before updating it: the first Garage state prints false, and the next change
    // prints true. Nothing here resets it.
    Log::Info("[GameAdsManager] - OnGameStateChange: {0} :: gameplayloaded: {1}", state, m_IsGameInitialize);
    if (state == GameState::Garage) m_IsGameInitialize = true;
}

}  // namespace NORV::Velkor
