/*
 * Checks how inventory changes travel between the client's records, its mirror of the back-end's
 * stacks and the server. The tests sign in, raise inventory or nitro events, and compare the
 * counts through Held, which also requires the two client-side copies to agree. Where an account
 * needs special contents, they are put in on the server and a second launch loads them. Calls that
 * reached the server are decrypted to see what was really sent.
 */
#include "backend/backend_fixture.h"
#include "backend/data/cloud_function.h"
#include "backend/data/security_utils.h"
#include "car/data/nitro_data.h"
#include "car/garage/data/car_data_assets.h"
#include "car/garage/data/car_saved_data.h"
#include "economy/data/economy_events.h"
#include "economy/data/game_inventory_data.h"
#include "services/data/analytics_log_event.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using LocalServices::Player;

class InventoryTest : public BackendTest {
protected:
    /// The counts of an item's stacks, which the local records and the mirror must agree on.
    std::vector<int> Held(const std::string& itemId, const std::string& collection = DefaultCollection) {
        std::vector<int> counts, mirrored;
        for (const Inventory& record : inventory->Value().userInventoryData[collection]) {
            if (record.itemId == itemId) counts.push_back(record.count);
        }
        if (StacksByItemId* stacks = mirror->GetInventoryItemsByCollection(collection);
            stacks && stacks->contains(itemId)) {
            for (const InventoryItem& stack : stacks->at(itemId)) mirrored.push_back(stack.Amount.value_or(0));
        }
        // The two sources may list their stacks in different orders. Sorting also means that
        // expected counts are written in ascending order, such as 5 before 18.
        std::ranges::sort(counts);
        std::ranges::sort(mirrored);
        EXPECT_EQ(counts, mirrored) << itemId << " in " << collection;
        return counts;
    }

    std::vector<int> ConsumedAmounts() {
        std::vector<int> amounts;
        for (const Json& call : CallsOf("Consume Inventory")) {
            // The amount travels encrypted, so it has to be unpacked with the key sent beside it.
            amounts.push_back(ParseJson(SecurityUtils::DecryptData(call["argData"], call["argKey"]))["amount"]);
        }
        return amounts;
    }

    const Asset<GameInventoryData> inventory;
    const Asset<BackendPlayerInventoryData> mirror;
    const Asset<ExecuteGameInventoryOperationEvent> operations;
};

TEST_F(InventoryTest, AnOperationChangesTheCountAndReportsWhatWasAsked) {
    SignIn();
    std::string reported;
    Asset<AnalyticsLogEvent>()->AddListener(ApplicationOwner(), [&](const AnalyticsLogEventArgs& args) {
        reported += args.logEventRequest.eventName + std::to_string(args.logEventRequest.GetIntParameterValue("value"));
    });
    Asset<GameInventoryChangedEvent>()->AddListener(ApplicationOwner(), [&](const GameInventoryChangedArgs& args) {
        reported += " changed" + std::to_string(args.updatedGameInventory->updatedInventories.at(0).count);
    });

    // The account starts with 5 nitro, so adding 2 gives 7. Analytics reports the real difference,
    // while the changed event carries the amount asked for: overwriting 6 with 1 gives "sink5
    // changed1". Overwriting 1 with 1 changes nothing and logs no analytics. A missing amount
    // leaves the count alone, even when overwriting.
    const std::tuple<bool, std::optional<int>, int, const char*> steps[] = {
        {false, 2, 7, "source2 changed2"}, {false, -1, 6, "sink1 changed-1"},     {true, 1, 1, "sink5 changed1"},
        {true, 1, 1, " changed1"},         {false, std::nullopt, 1, " changed0"}, {true, std::nullopt, 1, " changed0"},
    };
    for (const auto& [isOverwrite, amount, count, report] : steps) {
        reported.clear();
        // The unknown item comes first on purpose: it must be skipped without stopping the nitro
        // behind it, and the changed event's first record must still be the nitro.
        operations->Raise({.addOrUpdate = {{isOverwrite, {{.Id = "unknown"}, {.Id = "nitro", .Amount = amount}}}}});
        EXPECT_EQ(Held("nitro"), std::vector{count});
        EXPECT_EQ(reported, report);
    }
}

TEST_F(InventoryTest, AnOperationTouchesOnlyItsOwnCollectionAndStack) {
    SignIn();
    Arrange([](Player& account) { account.PutItem({.Id = "nitro", .StackId = "gift", .Amount = 20}); });
    Launch();
    // The collection and the stack id both pick the target: "other" reaches 100 + 1 = 101, the
    // gift stack 20 - 2 = 18, and the default stack keeps its 5.
    operations->Add({{.Id = "nitro", .Amount = 100}}, "", {}, "other");
    operations->Add({{.Id = "nitro", .Amount = 1}}, "", {}, "other");
    operations->Add({{.Id = "nitro", .StackId = "gift", .Amount = -2}}, "");
    EXPECT_EQ(Held("nitro", "other"), std::vector{101});
    EXPECT_EQ(Held("nitro"), std::vector({5, 18}));

    operations->Raise({.deleteIds = {"nitro"}, .collectionId = "other"});
    EXPECT_TRUE(Held("nitro", "other").empty());
    EXPECT_EQ(Held("nitro"), std::vector({5, 18}));
}

TEST_F(InventoryTest, ABundleAddsToTheDefaultStacksWhateverItsCollection) {
    SignIn();
    // A pack is opened on arrival and not kept. Two packs of 5 nitro on top of the first 5 make
    // 15, all in the default collection although the first pack named another. The unknown id in
    // the claim does not hold up the pack after it.
    operations->Add({{.Id = "nitro-pack", .Amount = 1}}, "", {}, "licenseplate");
    Asset<ClaimInventoryRequestEvent>()->Raise({.inventoryItemsId = {"unknown", "nitro-pack"}});
    EXPECT_EQ(Held("nitro"), std::vector{15});
    EXPECT_EQ(Held(Constant::CoinItemId), std::vector{700});
    EXPECT_TRUE(Held("nitro-pack").empty());
}

TEST_F(InventoryTest, LookUpsThatOverlapOrFailEachGetTheirOwnAnswer) {
    SignIn();
    for (const char* id : {"rim-1", "rim-2", "rim-3"}) {
        // Both the catalogue entry and the local record must go, so that the rims count as missing
        // and have to be fetched.
        Asset<BackendCatalogItemsData>()->Value().erase(id);
        std::erase_if(inventory->Value().gameInventoryData,
                      [&](const Inventory& record) { return record.itemId == id; });
    }
    std::map<std::string, size_t> found;
    const auto lookUp = [&](std::string name, std::vector<std::string> ids) {
        // The name is captured by value because the answer arrives after lookUp has returned.
        inventory->OnGetMissingInventory(ids, {ApplicationOwner(), [&, name](const std::vector<Inventory>& records) {
                                                   found[name] = records.size();
                                               }});
    };
    // Both requests are under way together and share rim-1. The first gets one record for its two
    // ids, since nitro was not missing.
    lookUp("one", {"rim-1", "nitro"});
    lookUp("two", {"rim-1", "rim-2"});
    Settle();
    services.Stop();
    // With the server gone the callback still has to run, with an empty list, or "failed" would be
    // absent from the map.
    lookUp("failed", {"rim-3"});
    Settle();
    EXPECT_EQ(found, (std::map<std::string, size_t>{{"one", 1}, {"two", 2}, {"failed", 0}}));
    // Two lookups fetched rim-1, yet it may be recorded just once.
    EXPECT_EQ(std::ranges::count(inventory->Value().gameInventoryData, "rim-1", &Inventory::itemId), 1);
}

TEST_F(InventoryTest, ALargeInventoryArrivesWholeAcrossPages) {
    SignIn();
    Arrange([](Player& account) {
        // Distinct stack ids keep these as 96 separate stacks instead of one.
        for (int stack = 0; stack < 96; ++stack) account.PutItem({.Id = "hood-b", .StackId = std::to_string(stack)});
    });
    Launch();
    EXPECT_EQ(Held("hood-b").size(), 96u);
}

TEST_F(InventoryTest, RimsAndPartsMoveIntoTheirCollectionsInBatches) {
    SignIn();
    Arrange([](Player& account) {
        for (const char* id : {"rim-1", "rim-2", "rim-3", "hood-a"}) account.Grant(id);
        // A copy of rim-3 already sits in the target collection. After the move it must be there
        // with a count of 1, not 2.
        account.Grant("rim-3", 1, "rims");
    });
    for (int run = 0; run < 2; ++run) {
        Launch();
        for (const auto& [id, collection] : {std::pair("rim-1", "rims"), {"rim-3", "rims"}, {"hood-a", "parts-a"}}) {
            EXPECT_EQ(Held(id, collection), std::vector{1}) << id;
            EXPECT_TRUE(Held(id).empty()) << id;
        }
        // The count covers both runs, so 3 after the second one means that nothing was moved
        // again.
        EXPECT_EQ(CallsOf("Transfer Inventory Items To Collection").size(), 3u);
    }
}

TEST_F(InventoryTest, TwoCarsSelectedInARowEachGetTheirOwnData) {
    SignIn();
    Arrange([](Player& account) {
        account.Grant("car-b");
        account.SetCharacterData(account.GiveCarCharacter("car-b").StackId, "SecretPoliceState", "true");
        account.Grant("hood-b", 1, "parts-b");
    });
    Launch();
    int answers = 0;
    for (const char* carId : {"car-b", "car-a"}) {
        SelectCar(carId);
        // The second car is selected before the first answer is in, so the data of car-b must be
        // filed under its own character and not under the car selected by then.
        Asset<GetCarCharacterDataEvent>()->Raise({ApplicationOwner(), [&] { ++answers; }});
    }
    Settle();
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(mirror->GetUserCollectionIds("hood-b"), std::vector<std::string>{"parts-b"});
    const std::string characterId = Asset<CarContainer>()->GetCar("car-b")->characterId;
    EXPECT_EQ(Asset<BackendCharacterData>()->Value().at(characterId).secretPoliceState, true);
}

TEST_F(InventoryTest, NitroUsesCountAtOnceAndAreSettledInBatches) {
    SignIn();
    const NitroState& nitro = Asset<NitroData>()->Value();
    // Of 5 nitro, three single uses leave 2, and the request for 3 is refused as a whole. The
    // first use is sent at once; the next two wait and go out together as 2.
    for (const int count : {1, 1, 1, 3}) {
        Asset(Events::ConsumeNitro)->Raise(count);
        RunSeconds(1);
    }
    EXPECT_EQ(nitro.availableNitroCount, 2);
    EXPECT_EQ(ConsumedAmounts(), std::vector{1});
    RunSeconds(30);
    EXPECT_EQ(ConsumedAmounts(), std::vector({1, 2}));
    EXPECT_EQ(Held("nitro"), std::vector{2});

    services.Stop();
    // This use fails to reach the server, so it has to be kept and sent again after the restart.
    // Otherwise the server would still hold 2 nitro that the player has spent.
    Asset(Events::ConsumeNitro)->Raise(2);
    RunSeconds(1);
    services.Start();
    RunSeconds(15);
    EXPECT_EQ(ConsumedAmounts(), std::vector({1, 2, 2}));
    EXPECT_TRUE(nitro.isOutOfNitro);
}

TEST_F(InventoryTest, NitroIsNotSentAgainWhileACallIsUnanswered) {
    SignIn();
    int sent = 0;
    const Asset<BackendExecuteFunctionScriptableEvent> gateway;
    // Replacing the gateway's listeners with a counter leaves the call unanswered for good.
    // Sending it again after the batch interval could take the same nitro twice.
    gateway->RemoveListeners();
    gateway->AddListener(ApplicationOwner(), [&] { ++sent; });
    Asset(Events::ConsumeNitro)->Raise(1);
    RunSeconds(31);
    EXPECT_EQ(sent, 1);
}

}  // namespace
}  // namespace NORV::Testing
