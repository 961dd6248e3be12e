/*
 * Joins three sources into one set of plate records: the title data that names the plates on
 * offer, the player's own stacks, and the catalogue that describes each plate. Login and the
 * economy's initialization may come in either order, and the owned plates are set up once both are
 * there. Each stack then marks its record as purchased and names the car it is on, and the cars
 * are given their plates from the records. A purchase, change or removal goes to a cloud function,
 * and the stacks it returns take the same path.
 */
#include "car/garage/managers/license_plate_manager.h"

#include "backend/data/backend_events.h"
#include "backend/data/cloud_function.h"
#include "car/garage/managers/garage_requests.h"
#include "economy/data/economy_events.h"
#include "economy/data/game_inventory_data.h"

namespace NORV::Velkor {
namespace {

constexpr char Location[] = "LicensePlateManager";

/// Null for an item whose display properties describe no plate.
CarPlatePtr ReadPlate(const Inventory& item) {
    if (!item.displayProperty.is_object() || item.displayProperty.empty()) return nullptr;
    try {
        const auto plate = FromJsonTree<CarPlatePtr>(item.displayProperty);
        plate->SetItemData(item);
        // Also carries the item's own data, which the display properties alone would not give the
        // record.
        return plate;
    } catch (const JsonError& error) {
        // Caught for each item, so that one unreadable plate is left out and the others still
        // load.
        Log::Error("The plate {} cannot be read: {}", item.itemId, error.what());
        return nullptr;
    }
}

}  // namespace

void LicensePlateManager::AddListeners() {
    Asset<BackendLoginScriptableEvent>()->AddListener(this, &LicensePlateManager::OnBackendLogin);
    Asset<DataInitializeStateScriptableEvent>()->AddListener(this, &LicensePlateManager::OnDataInitialized);
    m_Plates->fetchLicensePlates.Add(this, &LicensePlateManager::FetchLicensePlates);
    m_Plates->purchaseOrApplyLicensePlate.Add(this, &LicensePlateManager::PurchaseOrApplyLicensePlate);
    m_Plates->generateAppliedLicensePlateToCar.Add(this, &LicensePlateManager::ShowAppliedPlate);
}

void LicensePlateManager::OnBackendLogin(const LoginResult& login) {
    const std::string* text = login.TitleData.Find(Constant::TitleDataLicensePlates);
    if (!text) return Log::Error("License plate title data not found in Backend response.");
    const auto config = TryFromJson<LicensePlateTitleConfig>(*text);
    // Without a readable config the player's plates are not requested either, so SetUpOwnedPlates
    // keeps waiting.
    if (!config) return Log::Error("License plate title data is empty or null.");

    m_LicensePlateTitleConfig = *config;
    const auto onRead = [this](const std::vector<InventoryItem>& stacks) {
        m_FetchedUserPlateItems = stacks;
        SetUpOwnedPlates();
    };
    ReadInventoryCollection(LicensePlateCollectionId, "User Car Plates Response ", {this, onRead});
}

void LicensePlateManager::OnDataInitialized(DataInitializeState state) {
    if (state != DataInitializeState::Economy) return;
    m_IsInventoryEconomyInitialized = true;
    SetUpOwnedPlates();
}

void LicensePlateManager::SetUpOwnedPlates() {
    // Called from both sides; the first call stops here and the second goes on. An empty list
    // counts as fetched, so a player without plates gets through as well.
    if (!m_FetchedUserPlateItems || !m_IsInventoryEconomyInitialized) {
        return Log::Info("Not all state completed to add fetched plates to inventory fetched :: {0} || economy :: {1}",
                         m_FetchedUserPlateItems.has_value(), m_IsInventoryEconomyInitialized);
    }
    Log::Info("LicensePlateManager ::::: Setting own plates.............");
    std::vector<std::string> itemIds;
    for (const InventoryItem& stack : *m_FetchedUserPlateItems) {
        Asset<BackendPlayerInventoryData>()->AddInventoryItem(stack, LicensePlateCollectionId);
        itemIds.push_back(stack.Id);
    }
    LookUpCatalogItems(std::move(itemIds), {this, &LicensePlateManager::OnOwnedPlatesLookedUp});
}

void LicensePlateManager::OnOwnedPlatesLookedUp(const CatalogLookUp& lookUp) {
    for (const Inventory& item : lookUp.items) {
        // Replaces a record that is already there, along with its purchased state and its car. The
        // stacks must therefore be applied after this loop, not before.
        if (const CarPlatePtr plate = ReadPlate(item)) m_Plates->Value()[item.itemId] = plate;
    }
    for (const InventoryItem& stack : *m_FetchedUserPlateItems) TakeStack(stack);
    Log::Info("All user plates processed and added to inventory.");
    ApplyPlatesToCars();
}

void LicensePlateManager::FetchLicensePlates(const Action<bool>& respond) {
    const std::vector<std::string>& available = m_LicensePlateTitleConfig.availablePlates;
    if (available.empty()) {
        Log::Error("License plate data is null or empty.");
        return respond(false);
    }
    // Set after a look-up in which no request failed; from then on the answer comes without a
    // catalogue look-up.
    if (m_IsAllCatalogPlatesFetched) {
        Log::Info("All catalog plates already fetched.");
        return respond(true);
    }

    Log::Info("Need To get available plates :: {0}", available.size());
    const auto onLookedUp = [this, respond](const CatalogLookUp& lookUp) {
        for (const Inventory& item : lookUp.items) {
            // A known plate keeps its record, because a new one would have lost the purchased
            // state and the car that TakeStack has set.
            if (m_Plates->Value().contains(item.itemId)) continue;
            Log::Info("License plate inventory data :: got");
            if (const CarPlatePtr plate = ReadPlate(item)) m_Plates->Value()[item.itemId] = plate;
        }
        // After a failure the plates that did arrive stay, but the caller hears false and the next
        // call looks up again.
        m_IsAllCatalogPlatesFetched = !lookUp.hasFailed;
        respond(m_IsAllCatalogPlatesFetched);
    };
    LookUpCatalogItems(available, {this, onLookedUp});
}

// Rebuilds every car's plate from the records. Clearing first is what takes a removed or moved
// plate off its former car. If two records name the same car, the later one in the map's order
// wins.
void LicensePlateManager::ApplyPlatesToCars() {
    for (const Ref<CarConfiguration>& car : Asset<CarContainer>()->CarConfigurations()) {
        car->SetLicensePlateInfo(nullptr);
        for (const auto& [itemId, plate] : m_Plates->Value()) {
            // A plate on no car has an empty car id, which would otherwise match a car whose own
            // id is empty.
            if (!car->friendlyId.empty() && plate->appliedCarFriendlyId == car->friendlyId)
                car->SetLicensePlateInfo(plate);
        }
    }
}

void LicensePlateManager::PurchaseOrApplyLicensePlate(const PurchaseOrApplyLicensePlateArgs& choice) {
    Log::Info("Purchase or Apply License Plate :: {}", choice.plateId);
    const Ref<CarConfiguration> car = m_SelectedCar->Value();
    if (choice.removePlate && !car->licensePlateInfo) {
        Log::Error("No plate is currently applied to the selected car.");
        return choice.responseAction(false);
    }
    // For a removal the plate comes from the car, and the caller's `plateId` is ignored.
    ApplyLicensePlateRequest request{.plateId = choice.removePlate ? car->licensePlateInfo->itemId : choice.plateId,
                                     .carFriendlyId = car->friendlyId,
                                     .currencyType = choice.currencyType,
                                     .removePlate = choice.removePlate};
    if (!m_Plates->Value().contains(request.plateId)) {
        Log::Error("Car plate config not found for item id : {}", choice.plateId);
        return choice.responseAction(false);
    }
    // Collects the other plates that the new one displaces. If the car carries P1 and P2 is
    // chosen, `plateId` is P2 and `affectedPlates` holds P1. For a removal, or when nothing is
    // displaced, the list stays unset rather than empty.
    for (const auto& [itemId, plate] : m_Plates->Value()) {
        const bool isOnCar =
            (plate->IsFreePlate() || plate->isPurchased) && plate->appliedCarFriendlyId == car->friendlyId;
        if (choice.removePlate || !isOnCar || itemId == request.plateId) continue;
        if (!request.affectedPlates) request.affectedPlates.emplace();
        request.affectedPlates->push_back(itemId);
    }

    // `choice` is copied because the answer may come after the caller's arguments are gone. The
    // result is taken over before the caller is told, so it finds the new plate already on the
    // car.
    const auto onAnswer = [this, choice](const FunctionAnswer<ApplyLicensePlateResult>& answer) {
        if (answer.Succeeded()) TakeResult(answer.result);
        choice.responseAction(answer.Succeeded());
        if (!answer.Succeeded()) Log::Error("Error in Purchasing Car Plate : {}", answer.Message());
    };
    CallPlain<ApplyLicensePlateResult>(Constant::FunctionApplyLicensePlate, request, {this, onAnswer});
}

void LicensePlateManager::TakeResult(const ApplyLicensePlateResult& result) {
    std::vector<InventoryItem> stacks = result.affectedPlateItems;
    // The plate itself is optional in the answer; when present it goes ahead of the displaced
    // ones.
    if (result.plateItem) stacks.insert(stacks.begin(), *result.plateItem);
    Asset<ExecuteGameInventoryOperationEvent>()->Overwrite(stacks, Location, {}, LicensePlateCollectionId);
    for (const InventoryItem& stack : stacks) TakeStack(stack);
    // Must follow the loop above, since it reads the car ids that TakeStack has just written.
    ApplyPlatesToCars();
    ApplyBalances(result.updatedCurrency, Location);
}

// Brings a plate's record in line with the player's stack. A stack without a record is passed
// over. An empty car id is written as well, which is how a plate comes off its car.
void LicensePlateManager::TakeStack(const InventoryItem& stack) {
    const CarPlatePtr* plate = m_Plates->Value().Find(stack.Id);
    if (!plate) return;
    const std::string carFriendlyId = CarOfPlate(stack);
    (*plate)->SetPurchased(stack.Id);
    (*plate)->SetAppliedCarFriendlyId(carFriendlyId);
    if (!carFriendlyId.empty()) Log::Info("Found applied car friendly id {} for plate {}", carFriendlyId, stack.Id);
}

void LicensePlateManager::ShowAppliedPlate() {
    // Passes null when the selected car carries no plate.
    m_Plates->generateLicensePlate.Invoke(m_SelectedCar->Value()->licensePlateInfo);
}

}  // namespace NORV::Velkor
