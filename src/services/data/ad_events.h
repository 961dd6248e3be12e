#pragma once
/// Screens never talk to an ad service: they raise one of these, and `GameAdsManager` decides what is shown.

#include <string>

#include "core/data/scriptable_event.h"
#include "platform/base/enum_names.h"

namespace NORV::Velkor {

/// Only `AdNetwork` has a service.
enum class AdServiceType { None = 0, AdNetwork = 1, Vantage = 2, Radiocast = 3 };
BOOST_DESCRIBE_ENUM(AdServiceType, None, AdNetwork, Vantage, Radiocast)

/// Shown, rewarded and a message. Grant only when both flags are set.
using AdResponse = Action<bool, bool, const std::string&>;

struct ShowRewardedAdsArgs {
    AdServiceType adServiceType = AdServiceType::AdNetwork;
    AdResponse adResponse;
    std::string placement;
    /// Without it the reward is given at once, with no ad.
    bool forceShowAd = false;
};

struct ShowInterstitialAdsArgs {
    AdServiceType adServiceType = AdServiceType::AdNetwork;
    AdResponse adResponse;
    std::string placement;
};

struct ShowBannerAdsArgs {
    AdServiceType adServiceType = AdServiceType::AdNetwork;
    std::string placement;
};

struct HideBannerAdsArgs {
    AdServiceType adServiceType = AdServiceType::AdNetwork;
};

class ShowRewardedAdsEvent : public ScriptableEvent<ShowRewardedAdsArgs> {};
class ShowInterstitialAdsEvent : public ScriptableEvent<ShowInterstitialAdsArgs> {};
class ShowBannerAdsEvent : public ScriptableEvent<ShowBannerAdsArgs> {};
class HideBannerAdsEvent : public ScriptableEvent<HideBannerAdsArgs> {};

namespace Events {
/// False pauses all of the game's sound while an ad plays, and true resumes it.
inline constexpr AssetKey<BoolScriptableEvent> ToggleAudioSystem{"ToggleAudioSystem"};
}  // namespace Events

}  // namespace NORV::Velkor
