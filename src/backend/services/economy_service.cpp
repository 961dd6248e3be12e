/*
 * Loads the catalogue and the default collection side by side at sign-in, and from them sets up
 * currencies, engines and cars. The economy state is raised when both reads have succeeded;
 * otherwise a back-end error is raised in its place. The default collection goes to the inventory
 * mirror and also to the transfer data, where items lying in the wrong collection are looked up.
 * Balances are read again on request and on the way back from online play.
 */
#include "backend/services/economy_service.h"

#include "backend/data/backend_events.h"
#include "backend/services/collection_reader.h"
#include "car/garage/data/car_configuration.h"
#include "car/garage/data/car_functions.h"
#include "core/data/game_state.h"
#include "economy/data/currency_data.h"
#include "economy/data/economy_events.h"
#include "economy/data/game_inventory_data.h"
#include "platform/base/text.h"

namespace NORV::Velkor {
namespace {

/// The first run of digits in the item's name.
std::optional<int> EngineLevelOf(const CatalogItem& item) {
    constexpr const char* Digits = "0123456789";
    const std::string name = item.Name();
    const size_t start = name.find_first_of(Digits);
    if (start == std::string::npos) return std::nullopt;
    // "Engine 12 MK3" has its first digit at 7 and the next other character at 9, so two
    // characters are parsed, giving 12. If the digits end the name, the search returns npos and
    // substr stops at the end of the string.
    return ParseInt(name.substr(start, name.find_first_not_of(Digits, start) - start));
}

Inventory EnginePriceOf(const CatalogItem& item) {
    // An item without price options costs 0 engine tokens. One with options, none of them in
    // engine tokens, keeps the default-constructed price, so the two cases stay distinct.
    Inventory price = item.PriceOptions.empty() ? Inventory(Currency(CurrencyType::EngineToken, "", 0)) : Inventory();
    for (const CatalogPrice& option : item.PriceOptions) {
        for (const PriceAmount& amount : option.Amounts) {
            if (amount.ItemId == Constant::EngineTokenId) price = Currency(CurrencyType::EngineToken, amount.Amount);
        }
    }
    return price;
}

void SetEngine(const CatalogItem& item) {
    const std::string segmentName = item.DisplayProperties.at("segmentType");
    // The level from the name is used as the position in engines without any shift. A missing
    // segment type, a name without digits or a level out of range throws, and the caller wraps
    // each item in a guard of its own.
    const size_t level = EngineLevelOf(item).value();
    for (auto& [segment, engines] : Asset<CarEngineContainer>()->carEnginesByCarSegment) {
        if (segment->Name() != segmentName) continue;
        engines.at(level)->SetCarEngine(FromJsonTree<CarEngine>(item.DisplayProperties), item.Id, segment,
                                        EnginePriceOf(item));
    }
}

}  // namespace

void EconomyService::AddListeners() {
    Asset<BackendLoginScriptableEvent>()->AddListener(this, &EconomyService::OnBackendLogin);
    Asset(Events::RereadBalances)->AddListener(this, [this] { StartTask(this, RereadBalances()); });
    Asset<GameStateScriptableEvent>()->AddListener(this, &EconomyService::OnGameStateChanged);
}

void EconomyService::OnGameStateChanged(GameState state) {
    // The back-end pays some of online play's earnings by itself, with no answer to this game: an officer sent off a
    // game, or gone from it, before the end of the chase of a drifter he froze is paid the freeze at once, since he can
    // no longer claim it. Home from online play, the counters take what it holds.
    const bool wasOnline = std::exchange(
        m_IsInOnlinePlay, state == GameState::Gameplay &&
                              Asset<GameStateScriptableData>()->Value().gamePlayState == GamePlayState::Multiplayer);
    if (state == GameState::Garage && wasOnline) StartTask(this, RereadBalances());
}

void EconomyService::OnBackendLogin(const LoginResult& result) {
    // The title data holds the ids as JSON text, an array of strings; at throws if the entry is
    // missing.
    StartTask(this, Load(FromJson<std::vector<std::string>>(result.TitleData.at("CatalogItems"))));
}

Routine EconomyService::Load(std::vector<std::string> catalogIds) {
    const Completion<Failure> catalogLoaded;
    // Started as a task of its own so that the inventory read below does not have to wait for the
    // catalogue.
    StartTask(this, GetCatalogItems(std::move(catalogIds), catalogLoaded));
    const Failure inventoryFailure = co_await GetBackendUserInventory();
    const Failure catalogFailure = co_await catalogLoaded;
    // If both reads failed, the catalogue's error is the one reported.
    if (const Failure& failure = catalogFailure ? catalogFailure : inventoryFailure) {
        Log::Error(failure->Message);
        co_return Asset<BackendErrorScriptableEvent>()->Raise(*failure);
    }
    // Needs the catalogue for the items and the mirror for the stacks, hence after both waits. It
    // also comes before the state is raised, because listeners go on to load the selected car.
    SetCarConfigurations();
    Asset<DataInitializeStateScriptableEvent>()->Raise(DataInitializeState::Economy);
}

Routine EconomyService::GetCatalogItems(std::vector<std::string> ids, Completion<Failure> loaded) {
    PagedResult<CatalogItem> catalog = co_await ReadCatalogItems(std::move(ids));
    // After an error the items that did arrive are not stored, so a partly read catalogue is not
    // taken for a full one.
    if (!catalog.error) {
        for (CatalogItem& item : catalog.items) m_Catalog->Value()[std::string(item.Id)] = std::move(item);
        InitializeCatalogScriptableData();
        Log::Info("Got All Catalog Items Successfully :: Count -> {}", m_Catalog->Value().size());
    }
    // Set on failure too, with the error as its value, since Load waits for it either way.
    loaded.Set(catalog.error);
}

RoutineOf<EconomyService::Failure> EconomyService::GetBackendUserInventory() {
    const PagedResult<InventoryItem> collection = co_await ReadCollection(DefaultCollection);
    if (collection.error) co_return collection.error;
    StacksByItemId stacks;
    // An item can have several stacks, so they are grouped: two stacks of one id and one of
    // another give two entries, with two stacks and one.
    for (const InventoryItem& stack : collection.items) stacks[stack.Id].push_back(stack);
    // Until the game runs, a new sign-in may be another account's, so it replaces an earlier attempt's stacks.
    if (StacksByItemId* known = m_PlayerInventory->GetInventoryItemsByCollection(DefaultCollection); !known) {
        m_PlayerInventory->Value().push_back({DefaultCollection, stacks});
    } else if (!VelkorManager::IsGameInitialized()) {
        *known = stacks;
    }
    // The move comes last because the mirror above takes its copy from the same stacks.
    Asset<InventoryTransferConfigData>()->Value().itemsInDefaultCollection = std::move(stacks);
    co_return std::nullopt;
}

Routine EconomyService::RereadBalances() {
    const PagedResult<InventoryItem> collection = co_await ReadCollection(DefaultCollection);
    if (collection.error) co_return Log::Error("Cannot reread the balances: {}", collection.error->Message);
    std::vector<InventoryItem> balances;
    // Other kinds of stack are left out, so that rereading the balances does not overwrite the
    // rest of the local inventory.
    std::ranges::copy_if(collection.items, std::back_inserter(balances),
                         [](const InventoryItem& stack) { return stack.Type == Constant::CurrencyItemType; });
    Asset<ExecuteGameInventoryOperationEvent>()->Overwrite(std::move(balances), "RereadBalances");
}

void EconomyService::InitializeCatalogScriptableData() {
    // Balances are set once, with the local inventory, so a later sign-in must leave them standing.
    auto& currencies = Asset<CurrencyScriptableData>()->Value();
    for (const auto& [id, item] : m_Catalog->Value()) {
        if (item.ContentType == Constant::CurrencyContentType) {
            // Names are matched without spaces or case, so "Engine Token" finds EngineToken. A
            // currency that the enum does not know is skipped.
            const auto type = ParseEnum<CurrencyType>(ReplaceAll(item.Name(), " ", ""), LetterCase::Ignore);
            if (type) currencies.try_emplace(*type, *type, id, 0);
        } else if (item.ContentType == CarEngineContentType) {
            Log::Guarded(id, [&] { SetEngine(item); });
        }
    }
}

void EconomyService::SetCarConfigurations() {
    for (const Ref<CarConfiguration>& car : Asset<CarContainer>()->CarConfigurations()) {
        const CatalogItem& item = m_Catalog->GetCatalogItemById(car->carId);
        if (item.ContentType != CarContentType) continue;
        const InventoryItem* stack = m_PlayerInventory->GetInventoryItem(item.Id);
        const std::optional<DateTime> unlockTime = stack ? UnlockTimeOf(*stack) : std::nullopt;
        // A car without a stack gets an empty stack id and 0 ticks; 0 also stands for a stack that
        // has no unlock time.
        car->SetCarConfiguration(item, stack ? stack->StackId : "", unlockTime ? unlockTime->Ticks() : 0);
    }
}

}  // namespace NORV::Velkor
