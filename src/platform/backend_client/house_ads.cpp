/*
 * Ties each house-ad message to its JSON form by listing its members, so a member added to a
 * struct in the header has to be added to its list here too.
 */
#include "platform/backend_client/house_ads.h"

#include "platform/base/json_record.h"

namespace NORV::HouseAds {

DEFINE_JSON(ConsentRequest, (), (DeviceId, Region));
DEFINE_JSON(ConsentAnswer, (), (IsConsentRequired));
DEFINE_JSON(AdapterState, (), (Name, IsReady, Description));
DEFINE_JSON(InitializeAnswer, (), (Adapters));
DEFINE_JSON(LoadRequest, (), (UnitId, AdFormat, Language), .ByName(&R::AdFormat));
DEFINE_JSON(LoadedAd, (), (ResponseId, AdId, AdSourceName, MediaUrl, IsVideo, Seconds, Headline, Body));
DEFINE_JSON(ImpressionRequest, (), (ResponseId));
DEFINE_JSON(PaidValue, (), (ValueMicros, CurrencyCode));
DEFINE_JSON(ClickRequest, (), (ResponseId));

}  // namespace NORV::HouseAds
