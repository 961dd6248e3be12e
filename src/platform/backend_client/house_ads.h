#pragma once

/// What the phone's ad client and the house-ad server say to each other: JSON over `POST /ads/<operation>` at the
/// services' address. Media are fetched with `GET` from the address that a loaded ad names.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/enum_names.h"
#include "platform/base/json.h"

namespace NORV::HouseAds {

inline constexpr const char* Route = "/ads/";

BOOST_DEFINE_ENUM_CLASS(Format, Banner, Interstitial, Rewarded)

/// "consent": whether a player of this device must be asked before ads are shown, which depends on the region.
struct ConsentRequest {
    std::string DeviceId;
    /// The country of the device's locale, such as "DE"; empty when it names none.
    std::string Region;
};
struct ConsentAnswer {
    bool IsConsentRequired = true;
};

/// "initialize": the adapters that serve ads, with whether each can.
struct AdapterState {
    std::string Name;
    bool IsReady = false;
    std::string Description;
};
struct InitializeAnswer {
    std::vector<AdapterState> Adapters;
};

/// "load": an ad for a unit of the title, in the player's language ("en" or "ar").
struct LoadRequest {
    std::string UnitId;
    Format AdFormat = Format::Rewarded;
    std::string Language;
};
struct LoadedAd {
    /// Names this one serving of the ad in later calls.
    std::string ResponseId;
    std::string AdId;
    std::string AdSourceName;
    std::string MediaUrl;
    bool IsVideo = false;
    /// How long the ad plays before it may be closed, or a rewarded ad earns its reward.
    double Seconds = 0;
    std::string Headline;
    std::string Body;
};

/// "impression": the ad is on screen. Answered once per serving with what it earned.
struct ImpressionRequest {
    std::string ResponseId;
};
struct PaidValue {
    /// In millionths of the currency's unit.
    int64_t ValueMicros = 0;
    std::string CurrencyCode;
};

/// "click": the player tapped the ad.
struct ClickRequest {
    std::string ResponseId;
};

DECLARE_JSON(ConsentRequest);
DECLARE_JSON(ConsentAnswer);
DECLARE_JSON(AdapterState);
DECLARE_JSON(InitializeAnswer);
DECLARE_JSON(LoadRequest);
DECLARE_JSON(LoadedAd);
DECLARE_JSON(ImpressionRequest);
DECLARE_JSON(PaidValue);
DECLARE_JSON(ClickRequest);

}  // namespace NORV::HouseAds
