/*
 * Loads a career's ability items, builds abilities from them and sends changed ability data to the
 * back-end. `FetchCollection` gathers the pages of a collection and hands them to the inventory
 * before it calls back. `CreateRankAbilities` reads that local inventory, so it belongs after the
 * callback; run earlier, it would fall back to the ranks' own items. The work ends in callbacks
 * tied to an owner, while the building itself runs straight through.
 */
#include "gameplay/career/abilities/career_ability_loader.h"

#include "economy/data/economy_events.h"

#include <algorithm>

#include "backend/data/cloud_function.h"
#include "economy/data/game_inventory_data.h"
#include "gameplay/career/data/career_ability.h"
#include "gameplay/career/data/role_functions.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/log.h"
#include "platform/base/type_id.h"

namespace NORV::Velkor::CareerAbilityLoader {
namespace {

// One load's state, shared by the callbacks of its successive page requests, which keep it alive.
// The owner is only pointed to, not owned.
struct Fetch {
    const Owner* owner;
    std::string collectionId;
    const char* location;
    Action<> then;
    std::vector<InventoryItem> items;
};

void FetchPage(std::shared_ptr<Fetch> fetch, std::string continuationToken) {
    const GetInventoryRequest request{
        .CollectionId = fetch->collectionId, .ContinuationToken = std::move(continuationToken), .Count = 50};
    const auto onPage = [fetch](const InventoryPage& page) {
        Log::Info("User {0} Career Response {1}", fetch->location, ToJson(page));
        fetch->items.insert(fetch->items.end(), page.Items.begin(), page.Items.end());
        // Pages follow one another until a token comes back empty. With 120 items and full pages
        // that makes requests of 50, 50 and 20, and only the last goes on to the lines below, with
        // all 120 gathered.
        if (!page.ContinuationToken.empty()) return FetchPage(fetch, page.ContinuationToken);
        // The inventory answers nothing for an empty list, so an empty collection loads at once.
        if (fetch->items.empty()) return fetch->then();
        Asset<ExecuteGameInventoryOperationEvent>()->Overwrite(
            fetch->items, fetch->location, {fetch->owner, [then = fetch->then] { then(); }}, fetch->collectionId);
    };
    // `then` is not called here, so a caller waiting for it hears nothing of the failure.
    const auto onError = [location = fetch->location](const BackendError& error) {
        Log::Error("{0} failed to fetch its abilities: {1}", location, error.Message);
    };
    BackendClient::Instance().Send(request, {fetch->owner, onPage}, {fetch->owner, onError});
}

}  // namespace

void FetchCollection(const Owner* owner, const std::string& collectionId, const char* location, Action<> then) {
    const StacksByItemId* held = Asset<BackendPlayerInventoryData>()->GetInventoryItemsByCollection(collectionId);
    // A collection held but empty counts as not loaded, so it is asked for again on each call.
    if (held && !held->empty()) return then();
    FetchPage(std::make_shared<Fetch>(Fetch{owner, collectionId, location, std::move(then), {}}), {});
}

void CreateRankAbilities(CareerData& careerData, const Career& career, int rank, const char* careerName,
                         const Factory& make) {
    // Keeps the index below inside the ladder: with 5 ranks, rank 5 reads entries 0 to 4, and rank
    // 6 returns. A rank of 0 passes but builds nothing.
    if (rank > static_cast<int>(career.ranks.size())) return;
    CareerConfig& config = careerData.Value();
    const Asset<BackendPlayerInventoryData> inventory;
    const Asset<BackendCatalogItemsData> catalogue;

    for (int index = 0; index < rank; ++index) {
        for (const InventoryItem& rankItem : career.ranks[index].rankAbilities) {
            const CatalogItem& catalogItem = catalogue->GetCatalogItemById(rankItem.Id);
            if (catalogItem.Id.empty()) continue;
            const InventoryItem* held = inventory->GetInventoryItem(rankItem.Id, false, {}, career.collectionId);
            // The player's own item carries his stored progress; without one, the item listed in
            // the rank supplies the starting data.
            const InventoryItem& playerItem = held ? *held : rankItem;

            Log::Info("Create Ability Called For {0} Career", careerName);
            // Guarded item by item, so one unreadable record is logged and the others still load.
            try {
                const std::shared_ptr<GameCareerAbilityData> game = ReadGameAbilityData(catalogItem.DisplayProperties);
                if (!game) continue;
                // Duplicates are told by class name, not by item id. Two items of the same ability
                // class give one ability, that of the lower rank, as ranks are walked upwards. It
                // also lets a call for rank 3 follow one for rank 2 without doubling the earlier
                // abilities.
                const bool isHeld = std::ranges::any_of(config.abilities, [&](const auto& ability) {
                    return ability && TypeId::OfObject(*ability).Name() == game->abilityType;
                });
                if (isHeld) {
                    Log::Info("Ability {0} is already added, skipping duplicate for {1} career.", game->abilityType,
                              careerName);
                    continue;
                }
                // Set before the factory runs, so that the new ability is handed data that already
                // names its item.
                game->catalogItemId = catalogItem.Id;
                std::shared_ptr<PlayerAbilityData> player =
                    ReadPlayerAbilityData(game->playerDataType, playerItem.DisplayProperties);
                std::shared_ptr<CareerAbility> ability = make(game->abilityType, game, player);
                if (!ability) continue;
                // Added only once the ability exists, so an item the factory turns down leaves no
                // progress entry. The list holds the same shared record the factory was given, not
                // a copy.
                if (player) config.playerCareerConfig.playerAbilityProgresses.push_back(player);
                config.abilities.push_back(std::move(ability));
            } catch (const std::exception& error) {
                Log::Error("Error in Create {0} Ability : {1} And Game Ability {2}", careerName, error.what(),
                           catalogItem.Id);
            }
        }
    }
}

void StoreAbilityData(const Owner* owner, CareerType career, const std::string& itemId,
                      std::shared_ptr<PlayerAbilityData> data, StoreFailureTexts texts,
                      Action<std::shared_ptr<PlayerAbilityData>> onStored) {
    // The data is turned to JSON now, while the answer hands back the shared object itself. A
    // change made to it in between is not part of what was sent.
    const UpdateCareerAbilityDataRequest request{
        .selectedCareer = career, .itemId = itemId, .udpatedData = ToJson(data)};
    const auto onAnswer = [data, texts, onStored](const FunctionAnswer<UpdatedCurrencyResult>& answer) {
        if (answer.Succeeded()) return onStored(data);
        // `answer.error` tells a back-end error from a refusal, but only for the log: the caller
        // gets null in both cases.
        Log::Error(answer.error ? texts.backendError : texts.refusal, answer.Message());
        onStored(nullptr);
    };
    CallWrapped<UpdatedCurrencyResult>(Constant::FunctionUpdateCareerAbility, request, {owner, onAnswer});
}

}  // namespace NORV::Velkor::CareerAbilityLoader
