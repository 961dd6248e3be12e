/*
 * Grants, swaps and equips two kinds of chat cosmetics, name tags and chat bubbles, with one
 * template whose Kind supplies the record types, function names and log texts. When the store is
 * ready, the configs are matched to catalogue items, and then level and engine progress is checked
 * for items the player should have. Requests leave through Queue as events; the answers update the
 * shared PlayerTagData, the inventory and the unlocked flags. Level items add up, while an engine
 * item replaces the one held before it.
 */
#include "social/profile/chat_cosmetic_manager.h"

#include "car/garage/data/car_engine.h"
#include "core/data/player_config.h"
#include "economy/data/game_inventory_data.h"
#include "economy/data/store_data.h"
#include "gameplay/career/data/game_levels_data.h"
#include "platform/base/text.h"
#include "social/data/profile_events.h"

namespace NORV::Velkor {
namespace {

// A reference into the player's config, so writing through it changes what the rest of the game
// reads.
PlayerTagData& TagData() {
    return Asset<PlayerConfigScriptableData>()->Value().playerTagData;
}

/// The text of a string "TagId"; nothing for a number or none.
std::optional<std::string> TagIdOf(const CatalogItem& item, const char* key) {
    const Json& properties = item.DisplayProperties;
    // Checked before the lookup because an item may have no display properties, and Json's find is
    // meant for objects.
    if (!properties.is_object()) return std::nullopt;
    const auto found = properties.find(key);
    if (found == properties.end() || !found->is_string()) return std::nullopt;
    return found->template get<std::string>();
}

const char* Outcome(bool isReached) {
    return isReached ? "True" : "False";
}

using EngineItems = std::optional<std::pair<std::optional<InventoryItem>, std::optional<InventoryItem>>>;

}  // namespace

// Segments without an engine are skipped. Engines of levels 2 and 5 and one empty segment give 5;
// no engines at all give 0.
int HighestCurrentEngineLevel() {
    int highest = 0;
    for (const auto& [segment, engine] : Asset<UserCarEnginesData>()->Value().currentEngines) {
        if (engine) highest = std::max(highest, engine->engineLevel);
    }
    return highest;
}

// Level and engine updates share one back-end function, and the part of the request that is filled
// tells it which is meant. Each builder fills just one.
Json NameTagKind::LevelRequest(int level, std::vector<std::string> missing) {
    return ToJsonTree(UpdateNameTagRequest{.updateLevelNameTag = UpdateLevelNameTag{
                                               .playerCurrentLevel = level, .listOfMissingTags = std::move(missing)}});
}

Json NameTagKind::EngineRequest(int level, std::string held) {
    return ToJsonTree(UpdateNameTagRequest{.updateUpgradeEngineNameTag = UpdateUpgradeEngineNameTag{
                                               .currentEngineLevel = level, .oldEnginenameTagId = std::move(held)}});
}

Json NameTagKind::EquipRequestRecord(std::string itemId) {
    return ToJsonTree(EquipNameTagRequest{.itemId = std::move(itemId)});
}

// Two different absences: no value at all means that the answer lacks the engine part, while an
// empty half of the pair means that nothing was granted (first) or nothing was taken away
// (second).
EngineItems NameTagKind::Engine(const UpdateResult& result) {
    if (!result.engineNameTagResponse) return std::nullopt;
    return std::pair(result.engineNameTagResponse->activeTagItem, result.engineNameTagResponse->lastTagItem);
}

Json ChatBubbleKind::LevelRequest(int level, std::vector<std::string> missing) {
    return ToJsonTree(
        UpdateChatBubbleRequest{.updateLevelChatBubble = UpdateLevelChatBubble{
                                    .playerCurrentLevel = level, .listOfMissingBubble = std::move(missing)}});
}

Json ChatBubbleKind::EngineRequest(int level, std::string held) {
    return ToJsonTree(
        UpdateChatBubbleRequest{.updateUpgradeEngineChatBubble = UpdateUpgradeEngineChatBubble{
                                    .currentEngineLevel = level, .oldEngineChatBubbleId = std::move(held)}});
}

Json ChatBubbleKind::EquipRequestRecord(std::string itemId) {
    return ToJsonTree(EquipChatBubbleRequest{.itemId = std::move(itemId)});
}

// Returns the granted bubble first and the replaced one second, the order on which
// UpgradeEngineItemResponse relies.
EngineItems ChatBubbleKind::Engine(const UpdateResult& result) {
    if (!result.engineChatBubbleResponse) return std::nullopt;
    return std::pair(result.engineChatBubbleResponse->activeBubbleItem,
                     result.engineChatBubbleResponse->lastBubbleItem);
}

template <class Kind>
void ChatCosmeticManager<Kind>::AddListeners() {
    // All handlers are registered before the check of the store at the end, so events that the
    // first pass sets off find this manager listening.
    m_LevelUpdate->AddListener(this, &ChatCosmeticManager::OnLevelUpdate);
    m_EngineUpgraded->AddListener(this, &ChatCosmeticManager::OnEngineUpgrade);
    StoreDataWrapper& store = Asset<StoreData>()->Value();
    store.storeDataInitializedAction.Add(this, &ChatCosmeticManager::OnStoreDataInitialized);
    Kind::EquipRequest(*m_Data).Add(this, &ChatCosmeticManager::EquipItem);
    Asset<InventoryPurchaseSuccessEvent>()->AddListener(this, &ChatCosmeticManager::OnPurchased);
    // A store that was ready before this manager listened is not ready a second time.
    if (store.isStoreDataInitialized) OnStoreDataInitialized();
}

// Marks the configs at once from the purchased ids, without running SetData over the whole
// catalogue again.
template <class Kind>
void ChatCosmeticManager<Kind>::OnPurchased(const std::vector<std::string>& itemIds) {
    for (const ConfigPtr& config : m_Data->Value()) {
        if (std::ranges::count(itemIds, config->CatalogId()) > 0) config->isUnlocked = true;
    }
}

template <class Kind>
void ChatCosmeticManager<Kind>::OnStoreDataInitialized() {
    // Must come first: it ties the configs to their catalogue items, and both checks below compare
    // items by catalogue id.
    SetData();
    CheckForLevelUpgrade();
    CheckForEngineUpgrade();
}

// Asks the back-end's inventory, while IsInGameInventory asks the game's own copy. The checks that
// request grants use this one. A missing collection, an unknown id and an empty list of stacks all
// count as not held.
template <class Kind>
bool ChatCosmeticManager<Kind>::IsHeld(const std::string& itemId) const {
    StacksByItemId* stacks = Asset<BackendPlayerInventoryData>()->GetInventoryItemsByCollection(DefaultCollection);
    const std::vector<InventoryItem>* held = stacks ? stacks->Find(itemId) : nullptr;
    return held && !held->empty();
}

template <class Kind>
bool ChatCosmeticManager<Kind>::IsInGameInventory(const std::string& itemId) const {
    const auto* owned = Asset<GameInventoryData>()->Value().userInventoryData.Find(DefaultCollection);
    return owned && std::ranges::find(*owned, itemId, &Inventory::itemId) != owned->end();
}

template <class Kind>
void ChatCosmeticManager<Kind>::SetData() {
    const auto& catalogue = Asset<BackendCatalogItemsData>()->Value();
    const GameLevels& levels = Asset<GameLevelsScriptableData>()->Value();
    for (const ConfigPtr& config : m_Data->Value()) {
        // The casts sort a config by its type; one that is none of the four kinds is left as it
        // is.
        auto* level = dynamic_cast<typename Kind::LevelConfig*>(config.get());
        auto* engine = dynamic_cast<typename Kind::EngineConfig*>(config.get());
        const bool isExclusive = dynamic_cast<typename Kind::ExclusiveConfig*>(config.get());
        const bool isPurchasable = dynamic_cast<typename Kind::PurchasableConfig*>(config.get());
        if (!level && !engine && !isExclusive && !isPurchasable) continue;
        for (const auto& [itemId, item] : catalogue) {
            // The content type is compared too, so that a tag and a bubble with the same TagId are
            // not mixed up. An item without a text TagId compares unequal to every config and is
            // passed over.
            if (item.ContentType != Kind::ContentType || TagIdOf(item, "TagId") != config->tagId) continue;
            const bool isUnlock = IsInGameInventory(item.Id);
            if (level) {
                level->SetData(item, isUnlock, levels);
            } else {
                // An exclusive item counts as unlocked even when the inventory lacks it; engine
                // and purchasable items need to be owned.
                config->SetData(item, isExclusive || isUnlock);
            }
        }
    }
    // Hands over the address of the live tag data, after the loop has given the configs their
    // items.
    m_Data->SetEquippedData(&TagData());
    m_Data->SetInventoryConfig();
}

template <class Kind>
void ChatCosmeticManager<Kind>::CheckForLevelUpgrade() {
    // Goes through the same path as a real level-up, which expects the level as text: level 7
    // becomes "7" and is parsed back.
    OnLevelUpdate({.nextLevel = std::to_string(TagData().level)});
}

// Puts on a new level item only when at least one was missing and requested. It does so without
// waiting for the answer; if that brings tag data, ReplaceTagData then puts the back-end's choice
// in its place.
template <class Kind>
void ChatCosmeticManager<Kind>::OnLevelUpdate(const LevelUpdateArg& update) {
    const std::optional<int> level = ParseInt(update.nextLevel);
    if (!level || !UpdateLevelItems(*level)) return;
    // A reference into the tag data, so the assignment below changes the player's config directly.
    std::string& worn = Kind::Worn(TagData());
    const auto& listed = Kind::Listed(*m_Data);
    const bool wearsLevelItem = std::ranges::any_of(listed, [&](const ConfigPtr& config) {
        return dynamic_cast<const typename Kind::LevelConfig*>(config.get()) && config->tagId == worn;
    });
    // What the player chose of another kind stays on.
    if (!worn.empty() && worn != DefaultTagId && !wearsLevelItem) return;
    worn = GetLevelItem();
    Kind::Wear(*m_Data, worn);
}

// Asks for every level item that is due, not just the newest, so levels gained earlier are caught
// up. At level 10 with items for 5, 10 and 20 and none held, the first two are requested. Returns
// whether anything was requested.
template <class Kind>
bool ChatCosmeticManager<Kind>::UpdateLevelItems(int level) {
    std::vector<std::string> missing;
    for (const ConfigPtr& config : Kind::Listed(*m_Data)) {
        const auto* earned = dynamic_cast<const typename Kind::LevelConfig*>(config.get());
        if (earned && earned->minLevel <= level && !IsHeld(config->CatalogId())) missing.push_back(config->CatalogId());
    }
    if (missing.empty()) return false;
    Log::Error("{}{}", Kind::MissingLog, missing.size());
    Queue(MakeFunctionRequest<typename Kind::UpdateResult>(Kind::UpdateFunction,
                                                           Kind::LevelRequest(level, std::move(missing)),
                                                           {this, &ChatCosmeticManager::LevelItemResponse}),
          false);
    return true;
}

// The last match in list order wins, so the list must run from low to high minLevel. At level 12
// with items for 1, 10 and 20, the item for 10 is returned. With no match the worn item stays, or
// the default if none is worn.
template <class Kind>
std::string ChatCosmeticManager<Kind>::GetLevelItem() const {
    const PlayerConfig& player = Asset<PlayerConfigScriptableData>()->Value();
    // The cast is needed because Worn takes a mutable reference; the value is only copied here.
    std::string best = Kind::Worn(const_cast<PlayerTagData&>(player.playerTagData));
    if (best.empty()) best = DefaultTagId;
    for (const ConfigPtr& config : Kind::Listed(*m_Data)) {
        const auto* earned = dynamic_cast<const typename Kind::LevelConfig*>(config.get());
        if (earned && player.currentLevel >= earned->minLevel && earned->minLevel >= 1) best = config->tagId;
    }
    return best;
}

// The whole record is replaced first, and the worn item is then read from the new data, so the
// display follows what the back-end stored.
template <class Kind>
void ChatCosmeticManager<Kind>::ReplaceTagData(const PlayerTagData& tagData) {
    TagData() = tagData;
    Kind::Wear(*m_Data, Kind::Worn(TagData()));
}

template <class Kind>
void ChatCosmeticManager<Kind>::LevelItemResponse(const FunctionAnswer<typename Kind::UpdateResult>& answer) {
    // A call can fail in two ways: the request itself breaks, or the function answers with an
    // error code. Neither changes any data here.
    if (!answer.error && answer.result.errorCode != NorvFunctionErrorCode::Success) {
        Log::Error("{} :: {} :: Msg {}", Kind::LevelResponse, answer.result.errorCode, answer.result.errorMessage);
    } else if (!answer.error) {
        if (answer.result.playerTagData) ReplaceTagData(*answer.result.playerTagData);
        const auto& granted = Kind::Level(answer.result);
        if (!granted) Log::Error("Didn't get {}", Kind::LevelResponseKey);
        if (granted && granted->addedInventoryItems)
            Asset<ExecuteGameInventoryOperationEvent>()->Add(*granted->addedInventoryItems, Kind::Location);
    }
    Log::Error(":: {} :: {}", Kind::LevelResponse, Outcome(!answer.error));
}

template <class Kind>
void ChatCosmeticManager<Kind>::OnEngineUpgrade(const EngineUpgradedEventEventArg& upgrade) {
    Log::Error(":: Called Engine Upgrade ::");
    // A blank error message marks an upgrade that succeeded; a failed one starts no check.
    if (IsBlank(upgrade.errorMessage)) StartTask(this, UpdateEngineItem());
}

template <class Kind>
Routine ChatCosmeticManager<Kind>::UpdateEngineItem() {
    // Waits one frame, so that handlers which run in the event's own frame are done before the
    // current engines are read.
    co_await NextFrame();
    CheckForEngineUpgrade();
}

// Compares the best engine item held with the one that the highest engine earns. With items for
// levels 1, 3 and 5, a highest engine of 4 and the item for 1 held, held is the first item and
// target the second, so a swap is requested.
template <class Kind>
void ChatCosmeticManager<Kind>::CheckForEngineUpgrade() {
    const int highest = HighestCurrentEngineLevel();
    std::string held, target;
    int heldLevel = 0;
    for (const ConfigPtr& config : m_Data->Value()) {
        const auto* engine = dynamic_cast<const typename Kind::EngineConfig*>(config.get());
        // One that the catalogue has no item for cannot be held or granted.
        if (!engine || IsBlank(config->CatalogId())) continue;
        // Picks the held item with the highest requirement, whatever the list order; of equals the
        // later one wins.
        if (IsHeld(config->CatalogId()) && engine->minEngineLevel >= heldLevel) {
            held = config->CatalogId();
            heldLevel = engine->minEngineLevel;
        }
        // Here the last match wins, so this needs the configs in rising order of minEngineLevel.
        if (engine->minEngineLevel <= highest) target = config->CatalogId();
    }
    if (Kind::LogsEngineSteps) Log::Info("Max Engine Level To Update {0}", highest);
    // Also ends here when both are empty: nothing held and nothing earned. A held item above the
    // earned one differs too and leads to a request.
    if (held == target) return;
    Log::Error(":: Need to update engine upgrade {} :: {} :: {} - {}", Kind::Name, held, highest, target);
    UpgradeEngineItem(held, highest);
}

template <class Kind>
void ChatCosmeticManager<Kind>::UpgradeEngineItem(const std::string& held, int level) {
    if (Kind::LogsEngineSteps) Log::Error("::::::::::: UpgradeEngineItem ::::::::: {}", held);
    // The request carries the held item and the engine level but not the target, so the back-end
    // picks what to grant. An empty id means that no engine item is held.
    Queue(MakeFunctionRequest<typename Kind::UpdateResult>(Kind::UpdateFunction, Kind::EngineRequest(level, held),
                                                           {this, &ChatCosmeticManager::UpgradeEngineItemResponse}),
          false);
}

template <class Kind>
void ChatCosmeticManager<Kind>::UpgradeEngineItemResponse(const FunctionAnswer<typename Kind::UpdateResult>& answer) {
    if (!answer.error && answer.result.errorCode != NorvFunctionErrorCode::Success) {
        Log::Error("{} :: {} :: Msg {}", Kind::EngineResponse, answer.result.errorCode, answer.result.errorMessage);
    } else if (!answer.error) {
        if (answer.result.playerTagData) ReplaceTagData(*answer.result.playerTagData);
        const auto swapped = Kind::Engine(answer.result);
        if (!swapped) {
            Log::Error("Didn't get {}", Kind::EngineResponseKey);
        } else {
            // Gives a pointer to a config that the list still owns, or null when no config has
            // this id, hence the checks at both uses.
            const auto firstWithId = [&](const std::string& itemId) {
                const auto& configs = m_Data->Value();
                const auto found = std::ranges::find_if(
                    configs, [&](const ConfigPtr& config) { return config->CatalogId() == itemId; });
                return found == configs.end() ? nullptr : found->get();
            };
            // Grant and removal travel in one operation, so the inventory gets the swap as a
            // whole. Either half may be absent.
            GameInventoryOperation operation{.location = Kind::Location};
            if (const auto& granted = swapped->first) {
                operation.addOrUpdate = AddOrUpdateOperation{
                    .isOverWriteValue = true,
                    .inventoryItems = {*granted},
                    .updateResponse = {this, [](const std::vector<Inventory>& updated) {
                                           Log::Info("<color=yellow> :: Added Successfully {0} :: </color>",
                                                     updated.size());
                                       }}};
                // The flags are changed by hand because SetData, which otherwise sets them from
                // the inventory, is not run again here.
                if (auto* config = firstWithId(granted->Id)) config->isUnlocked = true;
            }
            if (const auto& taken = swapped->second) {
                operation.deleteIds = {taken->Id};
                if (auto* config = firstWithId(taken->Id)) config->isUnlocked = false;
            }
            Asset<ExecuteGameInventoryOperationEvent>()->Raise(operation);
        }
    }
    Log::Error(":: {} :: {}", Kind::EngineResponse, Outcome(!answer.error));
}

template <class Kind>
void ChatCosmeticManager<Kind>::EquipItem(const std::string& itemId) {
    // Marked to execute instantly, since the player is waiting for the choice to show; the level
    // and engine updates are not.
    Queue(MakeFunctionRequest<typename Kind::EquipResult>(Kind::EquipFunction, Kind::EquipRequestRecord(itemId),
                                                          {this, &ChatCosmeticManager::EquippedResponseAction}),
          true);
}

template <class Kind>
void ChatCosmeticManager<Kind>::EquippedResponseAction(const FunctionAnswer<typename Kind::EquipResult>& answer) {
    // Stays empty unless the answer brings tag data, so listeners receive an id only when there is
    // a newly stored one.
    std::string tagId;
    if (answer.error) {
        Log::Error("Got error on equipped {} {}", Kind::Name, answer.error->Message);
    } else if (answer.result.errorCode != NorvFunctionErrorCode::Success) {
        Log::Error("EquippedResponseAction :: {} :: Msg {}", answer.result.errorCode, answer.result.errorMessage);
    } else if (answer.result.playerTagData) {
        TagData() = *answer.result.playerTagData;
        tagId = Kind::Worn(TagData());
        m_Data->SetEquippedData(&TagData());
    }
    // Invoked on every path, failures included, so whoever asked for the change always hears back.
    Kind::EquipResponse(*m_Data).Invoke(!answer.error, tagId);
}

// Both kinds change the same PlayerTagData, so their requests go out through one shared event
// instead of being sent from here.
template <class Kind>
void ChatCosmeticManager<Kind>::Queue(CloudFunctionRequest request, bool executeInstantly) {
    Asset<RequestToUpdatePlayerTagDataEvent>()->Raise({std::move(request), executeInstantly});
}

// The member templates are defined in this source file, so other files can link only against the
// kinds instantiated here. A further kind needs its own line.
template class ChatCosmeticManager<NameTagKind>;
template class ChatCosmeticManager<ChatBubbleKind>;

}  // namespace NORV::Velkor
