/*
 * Matches frame and background configs with the catalogue, the inventory and the engine levels,
 * and turns choices into server requests. SetLookData sets the marks once the store is ready, and
 * CheckForEngineUpgradeItem then compares the worn engine item with the best one reached. Requests
 * leave through Send as an event, and the answer returns to ResponseAction, which replaces the
 * local tag data and tells the screen. The worn id lives in the tag data of the player's config,
 * which the methods here read and write through TagData.
 */
#include "social/profile/profile_look_manager.h"

#include "core/data/player_config.h"
#include "economy/data/game_inventory_data.h"
#include "economy/data/store_data.h"
#include "platform/base/text.h"
#include "social/data/profile_events.h"
#include "social/profile/chat_cosmetic_manager.h"

namespace NORV::Velkor {
namespace {

// Gives a reference into the shared player config, so an assignment through it changes the tag for
// every reader of that config.
PlayerTagData& TagData() {
    return Asset<PlayerConfigScriptableData>()->Value().playerTagData;
}

// An item without an object of display properties, or without a "tagId" in it, yields nothing and
// SetLookData passes over it. An id that is not stored as a string is turned into text, so that it
// can still be compared with a config's tagId.
std::optional<std::string> TagIdOf(const CatalogItem& item) {
    const Json& properties = item.DisplayProperties;
    if (!properties.is_object()) return std::nullopt;
    const auto found = properties.find("tagId");
    if (found == properties.end()) return std::nullopt;
    return found->is_string() ? found->get<std::string>() : JsonText(*found);
}

// An item counts as held only when its list of stacks exists and has an entry; a missing
// collection or an empty list means not held.
bool IsHeld(const std::string& itemId) {
    StacksByItemId* stacks = Asset<BackendPlayerInventoryData>()->GetInventoryItemsByCollection(DefaultCollection);
    const std::vector<InventoryItem>* held = stacks ? stacks->Find(itemId) : nullptr;
    return held && !held->empty();
}

}  // namespace

// Fills only the engine member of the request, while ExclusiveRequest fills only the exclusive
// one; the member that is set tells the two apart.
Json ProfileFrameKind::EngineRequest(const std::string& tagId) {
    return ToJsonTree(UpdateProfileFrameRequest{.engineUpgradeFrame = UpdateEngineUpgradeFrame{tagId}});
}

Json ProfileFrameKind::ExclusiveRequest(const std::string& tagId) {
    return ToJsonTree(UpdateProfileFrameRequest{.exclusiveFrame = UpdateExclusiveFrame{tagId}});
}

Json ProfileBackgroundKind::EngineRequest(const std::string& tagId) {
    return ToJsonTree(UpdateProfileBackgroundRequest{.engineUpgradeBackground = UpdateEngineUpgradeBackground{tagId}});
}

Json ProfileBackgroundKind::ExclusiveRequest(const std::string& tagId) {
    return ToJsonTree(UpdateProfileBackgroundRequest{.exclusiveBackground = UpdateExclusiveBackground{tagId}});
}

template <class Kind>
void ProfileLookManager<Kind>::AddListeners() {
    Kind::Request(*m_Data).Add(this, &ProfileLookManager::RequestToUpdateLook);
    StoreDataWrapper& store = Asset<StoreData>()->Value();
    store.storeDataInitializedAction.Add(this, &ProfileLookManager::OnStoreDataInitialized);
    m_EngineUpgraded->AddListener(this, &ProfileLookManager::OnEngineUpgrade);
    Asset<InventoryPurchaseSuccessEvent>()->AddListener(this, &ProfileLookManager::OnPurchased);
    // A store that was ready before this manager listened is not ready a second time.
    if (store.isStoreDataInitialized) OnStoreDataInitialized();
}

template <class Kind>
void ProfileLookManager<Kind>::Initialize() {
    // Backgrounds are brought in step once the game is initialised, frames with the store.
    if (!Kind::FillsEmptyWorn) CheckForEngineUpgradeItem();
}

// Matches on the catalogue id, not on the tag id that the other methods compare. It only ever
// unlocks, so ids that belong to no config here are ignored.
template <class Kind>
void ProfileLookManager<Kind>::OnPurchased(const std::vector<std::string>& itemIds) {
    for (const auto& config : m_Data->Value()) {
        if (std::ranges::count(itemIds, config->CatalogId()) > 0) config->isUnlocked = true;
    }
}

template <class Kind>
void ProfileLookManager<Kind>::OnStoreDataInitialized() {
    // Has to come before the loop: exclusive configs are marked unlocked whatever the inventory
    // said, and a later SetData could overrule that.
    SetLookData();
    for (const auto& config : m_Data->Value()) {
        if (dynamic_cast<typename Kind::ExclusiveConfig*>(config.get())) config->isUnlocked = true;
    }
    if (Kind::FillsEmptyWorn) CheckForEngineUpgradeItem();
}

// Can be run again at any time, since it works the marks out afresh from the current data. The map
// holds pointers into the catalogue and is used only within this call. When two items share a tag
// id, the one met last is linked.
template <class Kind>
void ProfileLookManager<Kind>::SetLookData() {
    const int highest = HighestCurrentEngineLevel();
    OrderedMap<std::string, const CatalogItem*> byTagId;
    for (const auto& [itemId, item] : Asset<BackendCatalogItemsData>()->Value()) {
        if (item.ContentType != Kind::ContentType) continue;
        if (const auto tagId = TagIdOf(item)) byTagId[*tagId] = &item;
    }
    std::string& worn = Kind::Worn(TagData());
    // Changes the local tag data only; nothing is sent to the server for it.
    if (Kind::FillsEmptyWorn && worn.empty()) worn = DefaultTagId;
    for (const auto& config : m_Data->Value()) {
        if (const CatalogItem* const* item = byTagId.Find(config->tagId)) {
            config->isEquipped = config->tagId == worn;
            config->SetData(**item, IsHeld((*item)->Id));
        }
        // Stands outside the catalogue check and after SetData, so the engine level alone decides
        // for these configs. With minEngineLevel 5, a highest level of 5 unlocks and 4 locks
        // again.
        if (const auto* engine = dynamic_cast<typename Kind::EngineConfig*>(config.get()))
            config->isUnlocked = highest >= engine->minEngineLevel;
    }
}

// One pass finds both the best engine item within reach and the worn one. With items at levels 1,
// 5 and 10 and a highest engine of 7, the best is 5: a player wearing 1 or 10 is moved to 5, and
// one wearing 5 causes no request.
template <class Kind>
void ProfileLookManager<Kind>::CheckForEngineUpgradeItem() {
    const int highest = HighestCurrentEngineLevel();
    const std::string& wornId = Kind::Worn(TagData());
    const typename Kind::EngineConfig* best = nullptr;
    const typename Kind::EngineConfig* worn = nullptr;
    for (const auto& config : m_Data->Value()) {
        const auto* engine = dynamic_cast<const typename Kind::EngineConfig*>(config.get());
        if (!engine) continue;
        if (engine->minEngineLevel <= highest && (!best || engine->minEngineLevel > best->minEngineLevel))
            best = engine;
        if (engine->tagId == wornId) worn = engine;
    }
    // What is worn is no engine item, so the player's own choice of another kind is left alone.
    if (!worn) return;
    if (!best) return UpdateEngineTagData(DefaultTagId, false);
    if (best->tagId != worn->tagId) UpdateEngineTagData(best->tagId, false);
}

template <class Kind>
void ProfileLookManager<Kind>::RequestToUpdateLook(const Config& config) {
    if (dynamic_cast<const typename Kind::EngineConfig*>(&config)) return UpdateEngineTagData(config.tagId, true);
    if (dynamic_cast<const typename Kind::ExclusiveConfig*>(&config)) return UpdateExclusiveData(config.tagId, true);
    // A bought item is worn as an exclusive one is: the server checks that the player holds it.
    if (dynamic_cast<const typename Kind::PurchasableConfig*>(&config) && config.isUnlocked)
        return UpdateExclusiveData(config.tagId, true);
    // No function wears these: the screen's spinner still needs its answer.
    if (Kind::Response(*m_Data)) Kind::Response(*m_Data).Invoke(false, TagData());
}

template <class Kind>
void ProfileLookManager<Kind>::UpdateEngineTagData(const std::string& tagId, bool isRequestToEquip) {
    Send(Kind::EngineRequest(tagId), isRequestToEquip);
}

template <class Kind>
void ProfileLookManager<Kind>::UpdateExclusiveData(const std::string& tagId, bool isRequestToEquip) {
    Send(Kind::ExclusiveRequest(tagId), isRequestToEquip);
}

// The request is raised as an event with its answer bound to ResponseAction. The flag becomes the
// tag manager's choice of queue: true for what the player asked for, false for what the game
// changes by itself.
template <class Kind>
void ProfileLookManager<Kind>::Send(Json request, bool isRequestToEquip) {
    Asset<RequestToUpdatePlayerTagDataEvent>()->Raise(
        {MakeFunctionRequest<typename Kind::Result>(Kind::Function, std::move(request),
                                                    {this, &ProfileLookManager::ResponseAction}),
         isRequestToEquip});
}

template <class Kind>
void ProfileLookManager<Kind>::ResponseAction(const FunctionAnswer<typename Kind::Result>& answer) {
    auto& response = Kind::Response(*m_Data);
    if (answer.error) {
        if (response) response.Invoke(false, TagData());
        return;
    }
    // An answer without tag data counts as a failure even if the call succeeded, as there would be
    // nothing to store.
    const bool isSuccess = answer.Succeeded() && answer.result.playerTagData.has_value();
    if (isSuccess) {
        // The server's tag replaces the whole local one first, because the next line reads the
        // worn id from it.
        TagData() = *answer.result.playerTagData;
        Kind::Wear(*m_Data, Kind::Worn(TagData()));
    }
    // A refused request hands the screen the local tag when the answer carries none, so the screen
    // has a tag to show either way.
    if (response) response.Invoke(isSuccess, answer.result.playerTagData.value_or(TagData()));
}

template <class Kind>
void ProfileLookManager<Kind>::OnEngineUpgrade(const EngineUpgradedEventEventArg& upgrade) {
    if (IsBlank(upgrade.errorMessage)) StartTask(this, UpdateEngineLook());
}

// Only unlocks what the new level reaches; it neither locks anything nor changes what is worn. The
// level is read a frame after the event, and nothing happens before the tutorial is completed.
template <class Kind>
Routine ProfileLookManager<Kind>::UpdateEngineLook() {
    if (!Asset<PlayerConfigScriptableData>()->Value().isTutorialCompleted) co_return;
    co_await NextFrame();
    Log::Error(Kind::EngineLog);
    const int highest = HighestCurrentEngineLevel();
    for (const auto& config : m_Data->Value()) {
        const auto* engine = dynamic_cast<const typename Kind::EngineConfig*>(config.get());
        if (engine && !config->isUnlocked) config->isUnlocked = highest >= engine->minEngineLevel;
    }
}

// The template's members are defined in this source file, so other sources link against these two
// instantiations. A further kind needs its own line here.
template class ProfileLookManager<ProfileFrameKind>;
template class ProfileLookManager<ProfileBackgroundKind>;

}  // namespace NORV::Velkor
