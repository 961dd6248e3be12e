/*
 * Builds the game's inventory records by joining the catalogue with the stacks that the mirror
 * holds. The pre-initialise event starts the build: currencies first, then the records of each
 * catalogue item, then what depends on them, such as the fail stacks. Later items arrive through
 * AddNewCatalogItems or, for ids that the catalogue lacks, through an asynchronous fetch, and they
 * get their records from AddRecords as well.
 */
#include "backend/inventory/inventory_manager.h"

#include "backend/data/remote_settings.h"
#include "backend/services/collection_reader.h"
#include "car/garage/data/car_configuration.h"
#include "core/data/player_config.h"
#include "core/data/scene_flow.h"
#include "economy/data/currency_data.h"
#include "economy/data/economy_events.h"
#include "economy/data/game_inventory_data.h"
#include "economy/data/gift_data.h"
#include "platform/base/text.h"

namespace NORV::Velkor {
namespace {

// Gives the count of the first record with this name and does not add up several. The match is by
// name, not by id, so the item counts as absent once it is renamed.
int CountFailStacks(const GameInventoryConfig& inventory) {
    for (const auto& [collectionId, records] : inventory.userInventoryData) {
        const auto found = std::ranges::find(records, "Engine Failed Stack", &Inventory::itemName);
        if (found != records.end()) return found->count;
    }
    return 0;
}

/// The pictures that the image service keeps under the item's id.
std::vector<CatalogImage> ServiceImages(const std::string& endpoint, const std::string& itemId) {
    std::vector<CatalogImage> images;
    for (const ImageType type : EnumValues<ImageType>()) {
        // Nothing is put between the endpoint and the type, so the endpoint must bring its own
        // slash: "pics/", a type "Icon" and the id "a1" would give "pics/Icon/a1.png". Whether the
        // picture exists is not checked.
        images.push_back(
            {.Type = EnumName(type), .Url = fmt::format("{0}{1}/{2}.png", endpoint, EnumName(type), itemId)});
    }
    return images;
}

}  // namespace

void InventoryManager::AddListeners() {
    Asset(Events::GameDataPreInitialize)->AddListener(this, &InventoryManager::OnGameDataPreInitialize);
    m_OperationEvent->AddListener(this, &InventoryManager::ExecuteGameInventoryOperations);
    m_ClaimEvent->AddListener(this, &InventoryManager::ClaimInventory);
    m_AddCatalogItemsEvent->AddListener(this, &InventoryManager::AddNewCatalogItems);
    m_GameInventory->OnGetMissingInventory.Add(this, &InventoryManager::GetMissingInventory);
}

void InventoryManager::RemoveListeners() {
    Asset(Events::GameDataPreInitialize)->RemoveListeners(this);
    m_OperationEvent->RemoveListeners(this);
    m_ClaimEvent->RemoveListeners(this);
    m_AddCatalogItemsEvent->RemoveListeners(this);
    m_GameInventory->OnGetMissingInventory.RemoveAll(this);
    Asset<CarRimContainer>()->isInventoryLoaded = false;
}

void InventoryManager::OnGameDataPreInitialize() {
    InitializeInventory();
    // The handler takes itself off, so raising the event again does not build the inventory twice.
    Asset(Events::GameDataPreInitialize)->RemoveListeners(this);
}

void InventoryManager::InitializeInventory() {
    // Comes before the loop because the prices of each record are converted through
    // CurrencyScriptableData.
    Asset(Events::InitializeCurrencies)->Raise();

    m_GameInventory->Initialize({});
    for (const auto& [id, item] : m_Catalog->Value()) {
        AddRecords(item);
        if (const auto car = item.ContentType == "Car" ? Asset<CarContainer>()->GetCar(id) : nullptr) {
            car->SetPrices(Asset<CurrencyScriptableData>()->PriceOptionsToCurrency(item.PriceOptions));
        }
    }

    PlayerConfig& player = Asset<PlayerConfigScriptableData>()->Value();
    // Must follow the loop, since the count is read from the records added there.
    player.failStacks = CountFailStacks(m_GameInventory->Value());
    PlayerConfig::SetPlayerName(player.playerName);
    PlayerConfig::SetPlayerBackendID(player.playerBackendId);

    InitializeVisualPartData();
    Asset<GiftData>()->Value().donationDataWrapper.playerInventoryInitialized();
    Asset<CarRimContainer>()->isInventoryLoaded = false;
}

void InventoryManager::InitializeVisualPartData() {
    Log::Info("Number of inventories {0}", m_GameInventory->Value().gameInventoryData.size());
    for (const Ref<CarConfiguration>& car : Asset<CarContainer>()->CarConfigurations()) {
        if (!car->isCarPurchased) continue;
        for (const auto& [type, parts] : car->visualUpgradeParts) {
            for (const VisualPartPtr& part : parts) {
                if (IsBlank(part->partItemId)) continue;
                // The mirror decides: a part whose item the player does not hold gets an empty
                // purchase id.
                part->SetPurchaseItem(m_Mirror->GetInventoryItem(part->partItemId) ? part->partItemId : "");
            }
        }
    }
}

Inventory InventoryManager::GetGameInventory(const CatalogItem& item, const InventoryItem* stack) const {
    const std::vector<Currency> currencies = Asset<CurrencyScriptableData>()->PriceOptionsToCurrency(item.PriceOptions);
    std::vector<Inventory> prices(currencies.begin(), currencies.end());
    if (!stack) return Inventory(item, std::move(prices));
    Inventory record(item, std::move(prices), stack->StackId);
    // Set apart, since the constructor takes -1 for no amount, and a change of -1 is a real one.
    record.count = stack->Amount.value_or(0);
    return record;
}

// An item held as two stacks in one collection and one in another gives three owned records, which
// are returned, and one record in the game list. An empty result means that the player holds none
// of it.
std::vector<Inventory> InventoryManager::AddRecords(const CatalogItem& item) {
    std::vector<Inventory> owned;
    for (const BackendPlayerInventoryConfig& collection : m_Mirror->Value()) {
        const std::vector<InventoryItem>* stacks = collection.inventoryItems.Find(item.Id);
        if (!stacks) continue;
        for (const InventoryItem& stack : *stacks) {
            owned.push_back(GetGameInventory(item, &stack));
            m_GameInventory->AddInventory(owned.back(), true, collection.collectionId);
        }
    }
    m_GameInventory->AddInventory(GetGameInventory(item, nullptr), false);
    return owned;
}

void InventoryManager::AddNewCatalogItems(const AddCatalogItemsArgs& args) {
    for (const CatalogItem& item : args.addCatalogItems) AddRecords(item);
}

void InventoryManager::GetMissingInventory(const std::vector<std::string>& itemIds, const InventoriesAction& action) {
    std::vector<std::string> missing = itemIds;
    std::erase_if(missing, [this](const std::string& id) { return m_Catalog->Value().contains(id); });
    // The action hears only about ids that had to be fetched. When the catalogue knows them all,
    // it is called with an empty list before this method returns.
    if (missing.empty()) return action({});
    StartTask(this, FetchMissingInventory(std::move(missing), action));
}

// The parameters are taken by value because the routine goes on after the caller has returned,
// when references to the caller's ids or action could be dangling.
Routine InventoryManager::FetchMissingInventory(std::vector<std::string> itemIds, InventoriesAction action) {
    PagedResult<CatalogItem> fetched = co_await ReadCatalogItems(std::move(itemIds));
    // An error does not end the routine: whatever items did arrive are still added, and the action
    // is still called, perhaps with an empty list.
    if (fetched.error) Log::Error("GetMissingInventory failed: " + fetched.error->Message);

    const APISettings& api = Asset<RemoteSettingsData>()->remoteSettings.apiSettings;
    std::vector<Inventory> records;
    for (CatalogItem& item : fetched.items) {
        // Set before the item enters the catalogue, so that the stored copy and the records made
        // from it carry these addresses too.
        if (api.disableBackendImageDownload) item.Images = ServiceImages(api.inventoryImageApiEndpoint, item.Id);
        // Another look-up may have brought the item meanwhile.
        const bool isNew = m_Catalog->Value().try_emplace(item.Id, item).second;
        // An item that came in meanwhile had its records made by the look-up that brought it, so
        // AddRecords must not run for it again.
        const std::vector<Inventory> owned = isNew ? AddRecords(item) : std::vector<Inventory>();
        records.insert(records.end(), owned.begin(), owned.end());
        // With no owned record to report, the caller gets the item as the catalogue offers it.
        if (owned.empty()) records.push_back(GetGameInventory(item, nullptr));
    }
    action(records);
    Log::Info("GetMissingInventory: {0} catalog item(s) added.", fetched.items.size());
}

}  // namespace NORV::Velkor
