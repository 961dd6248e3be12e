#include <gtest/gtest.h>

#include "backend/data/backend_player.h"
#include "core/data/variables.h"
#include "economy/data/game_inventory_data.h"
#include "economy/data/runtime_offer_data.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

const DateTime Noon(2030, 3, 10, 12);

RuntimeOfferConfig OpenOffer(std::string guid) {
    Asset<BackendPlayerScriptableData>()->Value().playerSegments = {{.Id = "everyone"}};
    Asset<DateTimeVariable>()->SetValue(Noon);
    return {.guid = std::move(guid),
            .gameEnvironment = GameEnvironment::production,
            .canShowOffer = true,
            .popupRenderUrl = "wall.png",
            .segmentId = "everyone",
            .availableForAndroid = true};
}

TEST(RuntimeOffers, EachRuleAloneHidesAnOffer) {
    const Asset<RuntimeOfferData> offers;
    offers->Value().playerRuntimeOfferConfig.purchasedRuntimeOfferGuids = {"bought"};
    Asset<BackendPlayerInventoryData>()->AddInventoryItem({.Id = "owned"}, "rims");
    EXPECT_TRUE(offers->ValidateRuntimeOffer(OpenOffer("a")));

    for (const char* change :
         {R"({"gameEnvironment": 0})", R"({"segmentId": ""})", R"({"availableForAndroid": false})",
          R"({"guid": "bought"})", R"({"shouldUseDateTime": true, "expireDateTime": "2030-03-10T12:00:00Z"})",
          R"({"rewardItems": [{"rewardId": "owned", "allowOnlyOneInstance": true}]})"}) {
        RuntimeOfferConfig offer = OpenOffer("a");
        PopulateFromJson(change, offer);
        EXPECT_FALSE(offers->ValidateRuntimeOffer(offer)) << change;
    }
}

TEST(RuntimeOffers, EachWallIsShownOnceAndOnlyAfterTheInterval) {
    const Asset<RuntimeOfferData> offers;
    offers->Value().gameRuntimeOfferConfig = {2, 6, {OpenOffer("a"), OpenOffer("b"), OpenOffer("c")}};
    std::vector<RuntimeOfferConfig> walls;
    for (const auto [hours, expected] : {std::pair{0, 2u}, {6, 0u}, {7, 1u}, {20, 0u}}) {
        Asset<DateTimeVariable>()->SetValue(Noon.AddHours(hours));
        offers->CanShowOfferWalls(walls);
        EXPECT_EQ(walls.size(), expected) << hours;
    }
}

}  // namespace
}  // namespace NORV::Testing
