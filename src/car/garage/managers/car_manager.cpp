/*
 * Selects the player's car and handles the buying of cars, car offers and visual parts. Requests
 * arrive as events, go to the server, and on success change the local inventory and the
 * configurations' ownership marks. A bought car then gets a character record, and a bought part is
 * handed to CarCharacterManager to be saved as fitted. Part prices, images and ownership are
 * fetched on demand, with flags that prevent a second look-up. The inventory must be updated
 * before a car's character is requested, since the car is looked up there.
 */
#include "car/garage/managers/car_manager.h"

#include "backend/data/backend_events.h"
#include "backend/data/backend_player.h"
#include "car/garage/managers/car_character_manager.h"
#include "car/garage/managers/garage_requests.h"
#include "core/data/scene_flow.h"
#include "core/data/scriptable_timer.h"
#include "economy/data/game_inventory_data.h"
#include "gameplay/missions/data/mission_actions.h"
#include "platform/backend_client/records.h"
#include "platform/base/text.h"
#include "ui/data/message_data.h"
#include "ui/data/ui_events.h"

namespace NORV::Velkor {
namespace {

constexpr char Location[] = "CarManager";
constexpr char PartsLocation[] = "car_parts";

/// A key that is absent or unreadable is logged and leaves the value as it was.
template <class T>
void ReadTitleData(const TextMap& titleData, const char* key, T& value, const char* whenAbsent) {
    const std::string* text = titleData.Find(key);
    if (!text) return Log::Error(whenAbsent);
    // The text is converted completely before the assignment, so a conversion that throws cannot
    // leave a half-filled value.
    Log::Guarded(key, [&] { value = FromJson<T>(*text); });
}

// Rims fit all cars and share one collection, while other parts belong to the collection of their
// car. Purchase and ownership check must both use this choice, or a bought part would not be found
// again.
std::string CollectionOf(CarVisualPartType type, const CarConfiguration& car) {
    return type == CarVisualPartType::Rim ? RimCollectionId : car.partCollectionId;
}

// Rims are gathered separately because they have a loaded flag of their own. Otherwise the parts
// of all places are gathered, whichever one was asked for, since one flag covers the whole car.
std::vector<std::string> OfferedPartIds(const CarConfiguration& car, bool areRims) {
    std::vector<std::string> ids;
    const auto add = [&](const std::vector<VisualPartPtr>& parts) {
        for (const VisualPartPtr& part : parts) {
            // Stock parts can have a blank id, and there is nothing to look up for them.
            if (!IsBlank(part->partItemId)) ids.push_back(part->partItemId);
        }
    };
    if (areRims) {
        add(car.GetCarParts(CarVisualPartType::Rim));
    } else {
        for (const auto& [type, parts] : car.visualUpgradeParts) add(parts);
    }
    return ids;
}

}  // namespace

// The cars have to be loaded before one can be picked by index. Without a stored selection, the
// choice waits for SelectDefaultCar.
void CarManager::OnManagerCreate() {
    m_CarContainer->Initialize();
    if (m_SelectedCarId->HasKey()) SetUpSelectedCar();
}

void CarManager::AddListeners() {
    Asset(Events::GameDataPreInitialize)->AddListener(this, &CarManager::SelectDefaultCar);
    Asset<BackendLoginScriptableEvent>()->AddListener(this, &CarManager::OnBackendLogin);
    Asset<RequestPurchaseCarScriptableEvent>()->AddListener(this, &CarManager::OnPurchaseCarRequest);
    Asset<PurchaseCarVisualPartEvent>()->AddListener(this, &CarManager::OnPurchaseVisualPart);
    Asset<GetCarVisualPartDataEvent>()->AddListener(this, &CarManager::OnGetVisualPartData);
    Asset<LevelUpdateScriptableEvent>()->AddListener(this, &CarManager::OnLevelUpdate);
    Asset<UnlockCarsScriptableEvent>()->AddListener(this, &CarManager::OnUnlockCars);
    Asset<RuntimeOfferData>()->requestToPurchaseRuntimeOffer.Add(this, &CarManager::OnPurchaseRuntimeOffer);
}

// Mirrors AddListeners: a listener added there needs its removal here, or the event would keep
// calling this manager after it has gone.
void CarManager::RemoveListeners() {
    Asset(Events::GameDataPreInitialize)->RemoveListener(this, &CarManager::SelectDefaultCar);
    Asset<BackendLoginScriptableEvent>()->RemoveListener(this, &CarManager::OnBackendLogin);
    Asset<RequestPurchaseCarScriptableEvent>()->RemoveListener(this, &CarManager::OnPurchaseCarRequest);
    Asset<PurchaseCarVisualPartEvent>()->RemoveListener(this, &CarManager::OnPurchaseVisualPart);
    Asset<GetCarVisualPartDataEvent>()->RemoveListener(this, &CarManager::OnGetVisualPartData);
    Asset<LevelUpdateScriptableEvent>()->RemoveListener(this, &CarManager::OnLevelUpdate);
    Asset<UnlockCarsScriptableEvent>()->RemoveListener(this, &CarManager::OnUnlockCars);
    Asset<RuntimeOfferData>()->requestToPurchaseRuntimeOffer.RemoveAll(this);
    // Makes the next request for this car's parts ask the catalogue again.
    if (const Ref<CarConfiguration> car = m_SelectedCar->Value()) car->isVisualPartDataLoaded = false;
}

// Starts a timer, named by the car's id, for each car whose unlock time is still ahead. The time
// is read once, so all cars are measured against the same moment; an unlock time equal to it
// counts as passed.
void CarManager::Initialize() {
    const DateTime now = DateTime::UtcNow();
    for (const Ref<CarConfiguration>& car : m_CarContainer->CarConfigurations()) {
        if (car->unlockTimeTicks <= now.Ticks()) continue;
        Log::Info(":: Starting Unlock Time ::");
        Asset<ScriptableTimerManager>()->StartTimer(car->carId, now, DateTime(car->unlockTimeTicks));
    }
}

// The car is chosen by the stored index, not by the stored id, so the two preferences must be
// changed together.
void CarManager::SetUpSelectedCar() {
    m_SelectedCarIndex->Initialize();
    m_SelectedCarId->Initialize();
    m_SelectedCar->SetValue(m_CarContainer->GetCarByIndex(m_SelectedCarIndex->Value()));
}

// Without a default in the title data, the preferences and the selection stay as they are.
void CarManager::SelectDefaultCar() {
    const std::string carId = DefaultCarIdOf(Asset<BackendPlayerScriptableData>()->TitleData());
    if (carId.empty()) return;

    // The default is also what an ended rental falls back on, so it is set whether or not a car has been selected.
    m_SelectedCarId->defaultPreferenceValue = carId;
    m_SelectedCarIndex->defaultPreferenceValue = m_CarContainer->GetIndexByCarId(carId);
    // Both defaults must be in place before this point, because a player with no stored car is set
    // up from them. An existing selection is not touched.
    if (!m_SelectedCarId->HasKey()) SetUpSelectedCar();
}

void CarManager::OnBackendLogin(const LoginResult& login) {
    ReadTitleData(login.TitleData, "CarJobSyncParameters", Asset<CarSyncParameterConfig>()->carPhysicsSyncParameters,
                  "Didn't get car job sync parameters on backend login.");
    ReadTitleData(login.TitleData, "CarPeakPerformanceData", Asset<CarPeakPerformanceData>()->Value(),
                  "Didn't get peak performance data on backend login.");
    ReadTitleData(login.TitleData, "NewCarData", Asset<NewCarConfigData>()->Value(),
                  "..... New car config not found in title data");
    // Prices and ownership of the rims belong to the player who logged in, so they are fetched
    // anew at the next request.
    m_CarRimContainer->isInventoryLoaded = false;
}

// An unknown car is turned away before the processing event is raised; after that,
// OnCarPurchaseAnswer is what ends it, whatever the outcome.
void CarManager::OnPurchaseCarRequest(const PurchaseCarEventArg& purchase) {
    const Ref<CarConfiguration> car = m_CarContainer->GetCar(purchase.carId);
    if (!car) return Log::Error("There is no car {} to buy.", purchase.carId);

    Asset(Events::Processing)->Raise(true);
    Log::Info("Called ::: Car Purchase ");
    PurchaseCarV2Request request{.itemId = car->carId, .purchaseCurrencyType = purchase.currencyType};
    CarRentalWrapper& rentals = m_Rentals->Value();
    // A car whose rental has ended and is still listed here is bought at the post-rental discount.
    // Its id is noted before the call, and taken off again if the purchase fails.
    if (rentals.playerCarRentalProgress.postRentalExpiryTicks.contains(car->carId)) {
        request.discountPercentage = rentals.carRentingSystem.postRental.discountPercent;
        rentals.carsTriedToPurchaseInRental.push_back(car->carId);
    }
    CallWrapped<PurchaseCarFunctionResult>(Constant::FunctionPurchaseCarV2, request,
                                           {this, [this, car](const FunctionAnswer<PurchaseCarFunctionResult>& answer) {
                                                OnCarPurchaseAnswer(car, answer);
                                            }});
}

// There are three outcomes. Success books the car and requests its character. A duplicate request
// means that the purchase was already handled, so the car is marked as owned, but the inventory,
// the mission and the character are left alone. Any other failure forgets the rental attempt and
// tells the player.
void CarManager::OnCarPurchaseAnswer(Ref<CarConfiguration> car,
                                     const FunctionAnswer<PurchaseCarFunctionResult>& answer) {
    Asset(Events::Processing)->Raise(false);
    if (!answer.Succeeded()) Log::Error(answer.Message());
    if (!answer.Succeeded() && !answer.Is(NorvFunctionErrorCode::DuplicateApiRequest)) {
        std::erase(m_Rentals->Value().carsTriedToPurchaseInRental, car->carId);
        if (answer.IsShortOfFunds()) return TellShortOfFunds(answer.Message());
        return Asset<ShowToastMessageEvent>()->Raise({"Something went wrong", MessageType::Error});
    }

    const InventoryItem& stack = answer.result.inventoryItem;
    if (answer.Succeeded()) {
        ReportMissionActions<BuyCarMissionAction>();
        m_InventoryOperation->Overwrite({stack}, Location);
    }
    ApplyBalances(answer.result.updatedCurrency, Location);
    // SetPurchase compares ids, so the car is given its own.
    car->SetPurchase(car->carId);
    m_CarPurchaseResponse->Raise({car, stack});
    // Comes after the stack has been written to the inventory, where RequestCarCharacter searches
    // for it.
    if (answer.Succeeded()) RequestCarCharacter(stack);
}

// The answer's stack serves just for its id; the grant needs the full inventory entry. If the
// inventory does not hold the car, nothing is requested.
void CarManager::RequestCarCharacter(const InventoryItem& carStack) {
    if (const Inventory* car = Asset<GameInventoryData>()->GetInventory(carStack.Id, true))
        GrantCarCharacter(*car, Location);
}

void CarManager::OnPurchaseRuntimeOffer(const RuntimeOfferConfig& requested, RuntimeOfferType type,
                                        const Action<bool>& respond) {
    // Offers of other types are left without a response, as they are not this manager's to answer.
    if (type != RuntimeOfferType::CarRuntimeOffer) return;

    // The offer is looked up again by its guid, so the reward and the purchase come from the
    // stored offer and not from the caller's copy.
    const RuntimeOfferConfig* offer = FindRuntimeOffer(requested.guid);
    if (!offer) return respond(false);
    // The car is expected as the last of the offer's rewards. If that id belongs to no car, the
    // offer is refused before anything is paid.
    const Ref<CarConfiguration> car = m_CarContainer->GetCar(offer->rewardItems.back().rewardId);
    if (!car) {
        Log::Error("Couldn't find car configuration for guid: {}", offer->guid);
        return respond(false);
    }

    const auto onBought = [=, this](bool isBought, const std::vector<InventoryItem>& granted) {
        if (isBought) TakeOfferedCar(car, granted);
        respond(isBought);
    };
    BuyRuntimeOffer(*offer, {this, onBought});
}

// The purchase counts for the missions even when no stacks came back, but there is then nothing to
// book or unlock. Otherwise the stacks enter the inventory first, because the character request
// reads them from there.
void CarManager::TakeOfferedCar(Ref<CarConfiguration> car, const std::vector<InventoryItem>& stacks) {
    ReportMissionActions<BuyCarMissionAction>();
    if (stacks.empty()) return;

    m_InventoryOperation->Overwrite(stacks, Location);
    OnUnlockCars({car->carId});
    for (const InventoryItem& stack : stacks) {
        // An offer may grant other things beside the car; those stacks are booked above and need
        // no character.
        if (stack.StackId != CarWithoutCharacter) continue;
        m_CarPurchaseResponse->Raise({car, stack});
        RequestCarCharacter(stack);
    }
}

// Ids that match no car are passed over, so a list may hold cars unknown to this container.
void CarManager::OnUnlockCars(const std::vector<std::string>& carIds) {
    for (const std::string& carId : carIds) {
        if (const Ref<CarConfiguration> car = m_CarContainer->GetCar(carId)) car->SetPurchase(carId);
        Asset(Events::UpdateOwnedCarsText)->Raise();
    }
}

void CarManager::OnLevelUpdate(const LevelUpdateArg& levelUp) {
    for (const Inventory& reward : levelUp.rewards) {
        const Ref<CarConfiguration> car = m_CarContainer->GetCar(reward.itemId);
        // The id alone does not decide: the reward must also be of the car content type.
        if (car && reward.contentType == CarContentType) car->SetPurchase(car->carId);
    }
}

// Buys a part for the selected car and then fits it. A blank id, an unknown part or one without
// prices is answered with false before any call is made, so free parts cannot be bought this way.
void CarManager::OnPurchaseVisualPart(const PurchaseCarVisualPartArgs& purchase) {
    if (IsBlank(purchase.itemPartId)) {
        Log::Error("Part item id is null.");
        return purchase.responseResult(false, {});
    }
    const Ref<CarConfiguration> car = m_SelectedCar->Value();
    const VisualPartPtr part = car->GetVisualPartByItemId(purchase.itemPartId);
    if (!part || part->purchasePrices.empty()) {
        Log::Error("visual part has no currency to buy.");
        return purchase.responseResult(false, {});
    }

    const auto request = PurchaseInventoryRequest::For(purchase.itemPartId, CollectionOf(purchase.partType, *car),
                                                       part->purchasePrices, purchase.currencyType);
    const auto onAnswer = [=, this](const FunctionAnswer<PurchaseInventoryItemResult>& answer) {
        if (answer.Succeeded()) return TakeVisualPart(car, purchase, request);
        if (answer.IsShortOfFunds()) {
            // A caller with a handler for missing funds gets that call instead of the usual
            // message and responseResult; the balances are read again first. Other callers get the
            // message and a false result.
            if (purchase.onShortOfFunds) {
                Asset(Events::RereadBalances)->Raise();
                return purchase.onShortOfFunds();
            }
            TellShortOfFunds(answer.Message());
        }
        purchase.responseResult(false, answer.IsOutOfSpace() ? "Server Out Of Space" : "");
        Log::Error("Error in Purchasing Visual Part : {}", answer.Message());
    };
    CallWrapped<PurchaseInventoryItemResult>(Constant::FunctionPurchaseInventoryItems, request, {this, onAnswer});
}

// Runs after the server has taken the payment. Ownership and payment are booked at once, and the
// fitting is a second, separate save. The caller's result reports that save, so false here can
// mean a part that is owned but not fitted.
void CarManager::TakeVisualPart(Ref<CarConfiguration> car, const PurchaseCarVisualPartArgs& purchase,
                                const PurchaseInventoryRequest& request) {
    // The part is paid for, and stays the player's even if fitting it cannot be saved.
    car->GetVisualPartByItemId(request.itemId)->SetPurchaseItem(request.itemId);
    m_InventoryOperation->Add({request.Payment()}, PartsLocation);
    m_InventoryOperation->Add({{.Id = request.itemId, .Amount = 1}}, PartsLocation, {}, request.collectionId);

    // The change is made on a copy, so the car keeps its present parts until the save succeeds.
    // Assigning by place replaces the part fitted there and leaves the others.
    FittedParts parts = car->selectedVisualPartItems;
    parts[purchase.partType] = request.itemId;
    const auto onSaved = [purchase](const BackendError* error) {
        const bool isOutOfSpace = error && error->Code == BackendErrorCode::OutOfSpace;
        purchase.responseResult(!error, isOutOfSpace ? "Car Part Not Saved Out Of Space" : "");
        if (purchase.partType == CarVisualPartType::Rim) ReportMissionActions<ApplyRimsMissionAction>();
    };
    GetManager<CarCharacterManager>()->UpdateVisualPartCharacterData(parts, {this, onSaved});
}

// Rims are looked up once for all cars and the other parts once for each car, so two flags are
// consulted. The caller is answered on every path, also when the data is already there or there is
// nothing to ask for.
void CarManager::OnGetVisualPartData(const GetCarVisualPartDataArg& request) {
    const Ref<CarConfiguration> car = m_SelectedCar->Value();
    const bool areRims = request.carVisualPartType == CarVisualPartType::Rim;
    if (areRims ? m_CarRimContainer->isInventoryLoaded : car->isVisualPartDataLoaded) {
        Log::Error(areRims ? "Getting rim data loaded true." : "Getting part data loaded true.");
        return request.responseAction();
    }
    std::vector<std::string> itemIds = OfferedPartIds(*car, areRims);
    if (itemIds.empty()) {
        Log::Info("Didn't has visual parts to get from backend catalog.");
        return request.responseAction();
    }

    // Items that did arrive are described even if the look-up failed in part. The flag then stays
    // false, so the next request tries again.
    const auto onLookedUp = [=, this](const CatalogLookUp& lookUp) {
        for (const Inventory& item : lookUp.items)
            DescribePart(*car, item, CollectionOf(request.carVisualPartType, *car));
        request.responseAction();
        (areRims ? m_CarRimContainer->isInventoryLoaded : car->isVisualPartDataLoaded) = !lookUp.hasFailed;
    };
    LookUpCatalogItems(std::move(itemIds), {this, onLookedUp});
}

// Expects an item whose id was gathered from this car by OfferedPartIds, since the part found for
// it is used directly.
void CarManager::DescribePart(CarConfiguration& car, const Inventory& item, const std::string& collectionId) {
    // Rarity is kept on the rim entry and not on the part, so other parts skip this step.
    if (const CarRimPtr rim = m_CarRimContainer->GetCarRimByItemId(item.itemId)) rim->rarity = item.itemRarity;

    const VisualPartPtr part = car.GetVisualPartByItemId(item.itemId);
    part->SetImagesClass(item.images);
    part->InitializePartCurrency(CurrencyPrices(item));
    // An item without a price counts as owned by everyone; otherwise the player's inventory
    // decides, searched in the collection the part is sold from.
    const bool isOwned = item.price.empty() ||
                         Asset<BackendPlayerInventoryData>()->GetInventoryItem(item.itemId, false, {}, collectionId);
    // The mark is set anew each time, so an outcome left from an earlier look-up does not remain.
    part->SetPurchaseItem(isOwned ? item.itemId : "");
}

}  // namespace NORV::Velkor
