/*
 * Registers probes that let a driver read the state of ads, consent and tracking. The ad probes
 * look the service up afresh at each call and answer false or 0 while there is none, whereas the
 * consent and tracking probes read the player config and need no service.
 */
#include "core/data/player_config.h"
#include "driver/driver.h"
#include "probes/probes.h"
#include "services/ads/ad_network_service.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

// Null without a manager, without an entry for this type, or when the entry holds another
// implementation. The manager's map keeps ownership, so use the pointer within the call and don't
// store it.
const AdNetworkService* Service() {
    const Ref<GameAdsManager> ads = GetManager<GameAdsManager>();
    if (!ads) return nullptr;
    const std::unique_ptr<IAdService>* service = ads->adService.Find(AdServiceType::AdNetwork);
    return service ? dynamic_cast<const AdNetworkService*>(service->get()) : nullptr;
}

}  // namespace

void AddAdProbes(Driver& driver) {
    driver.AddProbe("ads.rewarded_ready", [] {
        const AdNetworkService* service = Service();
        return service && service->RewardedAdData().rewardedAd && service->RewardedAdData().rewardedAd->CanShowAd();
    });
    driver.AddProbe("ads.interstitial_ready", [] {
        const AdNetworkService* service = Service();
        return service && service->InterstitialAdData().interstitialAd &&
               service->InterstitialAdData().interstitialAd->CanShowAd();
    });
    driver.AddProbe("ads.impressions", [] {
        const AdNetworkService* service = Service();
        return service ? service->AdsImpressionCount() : 0;
    });
    driver.AddProbe("consent.done", [] { return Asset<PlayerConfigScriptableData>()->Value().isConsentDone; });
    driver.AddProbe("consent.allowed", [] { return Asset<PlayerConfigScriptableData>()->Value().isConsentAllowed; });
    driver.AddProbe("tracking.done", [] { return Asset<PlayerConfigScriptableData>()->Value().isATTDone; });
}

}  // namespace NORV::Testing
