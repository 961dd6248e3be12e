/*
 * Keeps the list of donated gifts that wait for the player, with their badges, and carries out
 * claims and removals. Once the store is ready the gift packs are built from the catalogue, and
 * the player's stacks are then matched against them; inventory events and chat notices feed the
 * same matching later. The packs and the waiting list live in the GiftData asset. A sending's
 * index selects its entry in both sendingTime and expireTime, so the two lists must stay aligned.
 */
#include "social/gifts/gift_manager.h"

#include "backend/data/backend_player.h"
#include "backend/data/cloud_function.h"
#include "core/data/variables.h"
#include "economy/data/economy_events.h"
#include "economy/data/game_inventory_data.h"
#include "economy/data/store_data.h"
#include "platform/backend_client/backend_client.h"
#include "services/data/notification_badge_data.h"
#include "social/data/chat_events.h"
#include "social/data/gift_records.h"

namespace NORV::Velkor {
namespace {

constexpr char CarContentType[] = "Car";

GiftDataWrapper& Gifts() {
    return Asset<GiftData>()->Value();
}

// A reference into the shared asset: a change made through it is a change to GiftData itself.
std::vector<ReceivedDonationItem>& Waiting() {
    return Gifts().donationDataWrapper.remainingItemsToClaim;
}

/// Null for what cannot be read: another player's game wrote it.
std::optional<SenderDetails> ReadSender(const Json& properties) {
    try {
        return FromJsonTree<SenderDetails>(properties);
    } catch (const JsonError& error) {
        Log::Warning("A gift's sender cannot be read: {0}", error.what());
        return std::nullopt;
    }
}

int64_t Now() {
    // Expiry times are compared with this number directly, so they have to be in the same ticks.
    return Asset<DateTimeVariable>()->Value().Ticks();
}

/// The i-th expiry; a sending without one never expires.
int64_t ExpiryAt(const SenderDetails& details, size_t sending) {
    return sending < details.expireTime.size() ? details.expireTime[sending] : -1;
}

bool HasExpired(const SenderDetails& details, size_t sending) {
    const int64_t expiry = ExpiryAt(details, sending);
    // The -1 test is needed because the current time is also above -1, and a gift without an
    // expiry would count as expired. The moment of expiry itself already counts.
    return expiry != -1 && Now() >= expiry;
}

void VisitBadge(const std::string& key) {
    Asset<NotificationBadgeData>()->requestToVisitNotificationBadge.Invoke(key, false);
}

/// A pack as its catalogue entry describes it; an unknown kind reads as a plain gift.
std::optional<GiftPackConfig> ReadGiftPack(Json properties) {
    // The properties come by value because giftType is rewritten before the record is read. An
    // entry with no giftType, or an empty one, is no pack at all, unlike one with an unknown kind.
    if (properties.is_null() || !properties.is_object()) return std::nullopt;
    const Json kind = properties.value("giftType", Json());
    if (kind.is_null() || (kind.is_string() && kind.get<std::string>().empty())) return std::nullopt;
    // A type test precedes each get, since these calls stand outside the try block. A name that
    // GiftType does not know becomes "Gifts", and so does a value that is neither a number nor a
    // string.
    if (!kind.is_number() && !(kind.is_string() && ParseEnum<GiftType>(kind.get<std::string>()))) {
        properties["giftType"] = "Gifts";
    }
    // A kind given as a number is turned into its name, so the record is read from a name either
    // way.
    if (kind.is_number()) properties["giftType"] = EnumName(static_cast<GiftType>(kind.get<int>()));
    try {
        return FromJsonTree<GiftPackConfig>(properties);
    } catch (const JsonError& error) {
        Log::Error("Unknown value type : {0}", error.what());
        return std::nullopt;
    }
}

}  // namespace

std::string GiftManager::BadgeKey(const std::string& senderId, int64_t sendingTicks) {
    // Sender p1 and ticks 500 give the prefix followed by p1_500. Setting and visiting a badge
    // both build the key here, so a change of its form reaches both.
    return Constant::DonationGiftNotification + senderId + "_" + std::to_string(sendingTicks);
}

void GiftManager::OnManagerCreate() {
    DonationDataWrapper& donations = Gifts().donationDataWrapper;
    donations.playerInventoryInitialized.Add(this, &GiftManager::RefreshFromInventory);
    donations.onClaimDonation.Add(this, &GiftManager::OnClaimDonation);
    donations.onRemoveDonation.Add(this, &GiftManager::OnRemoveDonation);
    Asset<StoreData>()->Value().storeDataInitializedAction.Add(this, &GiftManager::BuildGiftPacks);
    Asset<PrivateMessageEvent>()->AddListener(this, &GiftManager::OnPrivateMessage);
}

void GiftManager::BuildGiftPacks() {
    auto& packs = Gifts().giftData;
    // Starting from an empty map lets this run again without keeping packs that the catalogue no
    // longer has.
    packs.clear();
    const Asset<BackendCatalogItemsData> catalogue;
    for (const auto& [id, item] : catalogue->Value()) {
        if (item.ContentType != Constant::GiftPackContentType) continue;
        const CatalogItem* entry = &item;
        // A bundle is described by the first item it refers to. A bundle without references, or
        // whose first item is not found, is skipped.
        if (item.IsBundle()) {
            if (item.ItemReferences.empty()) continue;
            entry = &catalogue->GetCatalogItemById(item.ItemReferences.front().Id);
            if (entry->Id.empty()) continue;
        }
        std::optional<GiftPackConfig> pack = ReadGiftPack(entry->DisplayProperties);
        if (!pack || pack->giftType == GiftType::None) continue;
        const CatalogItem& bundle = catalogue->GetCatalogItemById(pack->bundleId);
        // If bundle B refers to item D, itemId is B and, for a donation, catalogItemId is D. The
        // map is keyed by B as well.
        pack->itemId = item.Id;
        // The contents come from a further catalogue item, the one that the pack names in
        // bundleId.
        pack->catalogItemReferences = bundle.ItemReferences;
        if (pack->giftType == GiftType::Donation) {
            // Without an object to read from, or without the field in it, the expiry is 0 hours.
            pack->carExpiryTimeInHours = bundle.DisplayProperties.is_object()
                                             ? bundle.DisplayProperties.value("carExpiryTimeInHours", 0.0f)
                                             : 0.0f;
            pack->catalogItemId = entry->Id;
        }
        packs[pack->giftType][item.Id] = std::move(*pack);
    }
    // Stacks are recognised through the packs, so the inventory is matched only after they are
    // built. This also picks up an inventory that arrived before the store did.
    RefreshFromInventory();
}

void GiftManager::RefreshFromInventory() {
    std::vector<InventoryItem> stacks;
    // No such collection leaves the list empty, and the refresh then does nothing. Otherwise the
    // stacks of all items are flattened into one list, the form that LookForGift passes too.
    if (const StacksByItemId* owned =
            Asset<BackendPlayerInventoryData>()->GetInventoryItemsByCollection(DefaultCollection)) {
        for (const auto& [itemId, itemStacks] : *owned)
            stacks.insert(stacks.end(), itemStacks.begin(), itemStacks.end());
    }
    RefreshWaitingList(stacks);
}

// Adds and updates entries but removes none: LookForGift passes the stacks of a single item, so a
// gift that is absent from the list may still be waiting.
void GiftManager::RefreshWaitingList(const std::vector<InventoryItem>& stacks) {
    for (const InventoryItem& stack : stacks) {
        // A donation stack carries the marker and something more, such as the sender that
        // OnClaimDonation appends. The bare marker names no sender and is skipped.
        if (!(stack.StackId.find(Constant::GiftDonationStack) != std::string::npos) ||
            stack.StackId == Constant::GiftDonationStack) {
            continue;
        }
        if (!stack.Amount) continue;
        const GiftPackConfig* pack = Asset<GiftData>()->GetDonationThruCatalogItemId(stack.Id);
        if (!pack) continue;
        const auto details = ReadSender(stack.DisplayProperties);
        if (!details) continue;
        // The id joins item and sender, so the same item from two senders makes two entries, while
        // a second refresh replaces an entry instead of doubling it.
        ReceivedDonationItem gift{.id = stack.Id + "_" + details->senderPlayerId,
                                  .catalogId = stack.Id,
                                  .giftItemId = pack->itemId,
                                  .numberOfItem = *stack.Amount,
                                  .senderDetails = *details};
        auto known = std::ranges::find(Waiting(), gift.id, &ReceivedDonationItem::id);
        if (known != Waiting().end()) {
            *known = gift;
        } else {
            Waiting().push_back(gift);
        }
        // Runs for known gifts too, since a new sending from the same player arrives as an update
        // of the entry.
        UpdateBadges(gift);
    }
}

void GiftManager::UpdateBadges(const ReceivedDonationItem& gift) {
    const SenderDetails& details = gift.senderDetails;
    const Asset<NotificationBadgeData> badges;
    for (size_t sending = 0; sending < details.sendingTime.size(); ++sending) {
        const std::string key = BadgeKey(details.senderPlayerId, details.sendingTime[sending]);
        // A badge that exists is not set again, only visited once its sending has expired. If the
        // first of two sendings has a badge and is expired, and the second is new and still valid,
        // the first is visited and the second gets a badge.
        if (badges->Value().Find(key)) {
            if (HasExpired(details, sending)) VisitBadge(key);
            continue;
        }
        // A sending that expired before it was ever seen ends the walk: later ones are as old or older.
        if (HasExpired(details, sending)) break;
        badges->setNotificationData.Invoke(key, {.showCount = true, .notificationCount = 1});
    }
}

void GiftManager::ClearBadges(const SenderDetails& details) {
    for (const int64_t sending : details.sendingTime) VisitBadge(BadgeKey(details.senderPlayerId, sending));
}

void GiftManager::OnPrivateMessage(const ChatMessagePtr& message) {
    // A null message or one of another type gives a null pointer and ends in the next line, so
    // message can be dereferenced after that.
    const auto* notice = dynamic_cast<const RefreshDataPrivateMessage*>(message.get());
    if (!notice || notice->refreshDataType != RefreshDataType::DonationSent || notice->customData.empty()) return;
    if (message->senderId == Asset<BackendPlayerScriptableData>()->BackendId()) return;
    // Another player wrote the id: only a pack of the catalogue is looked for.
    if (!Asset<GiftData>()->GetDonationThruCatalogItemId(notice->customData)) return;
    StartTask(this, LookForGift(notice->customData));
}

// The id is taken by value because the routine goes on after its caller has returned; a reference
// to the notice's text could dangle after the wait.
Routine GiftManager::LookForGift(std::string catalogId) {
    co_await Seconds(static_cast<float>(waitForDonationGift));
    // Asks for one page of this item's stacks. An empty page or an error leaves the waiting list
    // as it was.
    BackendClient::Instance().Send(GetInventoryRequest{.Count = 50, .ItemId = catalogId},
                                   {this,
                                    [this](const InventoryPage& page) {
                                        if (!page.Items.empty()) RefreshWaitingList(page.Items);
                                    }},
                                   {this, [](const BackendError& error) { Log::Error(error.Message); }});
}

void GiftManager::OnClaimDonation(const std::string& catalogId, const std::string& senderId,
                                  const Action<bool>& answer) {
    // These members hold one claim until OnClaimAnswer reads them, so claims have to go one after
    // another.
    m_ClaimDonationResponse = answer;
    m_ClaimedCatalogId = catalogId;
    m_ClaimedSenderId = senderId;
    const Asset<BackendCatalogItemsData> catalogue;
    const CatalogItem& received = catalogue->GetCatalogItemById(catalogId);
    // The item claimed is the first one that the received item refers to. Without a reference, or
    // with an empty id in it, the received item itself is claimed.
    m_ClaimedDonationItemId = !received.ItemReferences.empty() && !received.ItemReferences.front().Id.empty()
                                  ? received.ItemReferences.front().Id
                                  : catalogId;

    // The stack id is put together from the marker and the sender, so the claim concerns one
    // sender's stack even when several sent the same item.
    ClaimDonationItemRequest request{.FunctionName = Constant::FunctionClaimDonationItem,
                                     .claimItemId = m_ClaimedDonationItemId,
                                     .claimStackId = std::string(Constant::GiftDonationStack) + "_" + senderId};
    // Cars of the pack that the player already owns go along with their stack and properties.
    // Amount is 1 whatever the player holds, and a car not owned is left out.
    if (const GiftPackConfig* pack = Asset<GiftData>()->GetDonationThruCatalogItemId(catalogId)) {
        for (const ItemReference& content : pack->catalogItemReferences) {
            if (catalogue->GetCatalogItemById(content.Id).ContentType != CarContentType) continue;
            const InventoryItem* owned = Asset<BackendPlayerInventoryData>()->GetInventoryItem(content.Id);
            if (!owned) continue;
            request.existingCarList.push_back({.Id = content.Id,
                                               .StackId = owned->StackId,
                                               .Type = owned->Type,
                                               .Amount = 1,
                                               .DisplayProperties = owned->DisplayProperties});
        }
    }
    Log::Info(ToJson(request));
    CallPlain<ClaimDonationItemResult>(Constant::FunctionClaimDonationItem, request,
                                       {this, &GiftManager::OnClaimAnswer});
}

void GiftManager::OnClaimAnswer(const FunctionAnswer<ClaimDonationItemResult>& answer) {
    // Emptying the member before the callback runs lets the callback start another claim without
    // its own answer being wiped here.
    const Action<bool> respond = std::exchange(m_ClaimDonationResponse, {});
    // Each claim shows only its own rewards.
    m_Inventories.clear();
    // Both failures, of the call and of the function, leave the waiting list and the badges
    // untouched, so the gift can be claimed again.
    if (answer.error) {
        Log::Error("error in claim donation item response : " + answer.Message());
        if (respond) respond(false);
        return;
    }
    if (!answer.Succeeded()) {
        Log::Error("error in claim donation function response : " + answer.Message());
        if (respond) respond(false);
        return;
    }
    const ClaimDonationItemResult& result = answer.result;
    // The claim's own sender, for one item may wait from several.
    const auto claimed = std::ranges::find_if(Waiting(), [this](const ReceivedDonationItem& gift) {
        return gift.catalogId == m_ClaimedCatalogId && gift.senderDetails.senderPlayerId == m_ClaimedSenderId;
    });
    // A returned donation item is what remains of the stack, so the entry is updated rather than
    // removed.
    if (result.donationItem && claimed != Waiting().end()) {
        const auto details = ReadSender(result.donationItem->DisplayProperties);
        if (details) {
            // Has to run before the details are replaced below, because it compares old with new.
            // If t1 and t2 were waiting and only t2 comes back, the badge of t1 is visited.
            for (const int64_t sending : claimed->senderDetails.sendingTime) {
                if (std::ranges::find(details->sendingTime, sending) == details->sendingTime.end()) {
                    VisitBadge(BadgeKey(claimed->senderDetails.senderPlayerId, sending));
                }
            }
            claimed->senderDetails = *details;
        }
        if (result.donationItem->Amount) claimed->numberOfItem = *result.donationItem->Amount;
    } else if (!result.donationItem && claimed != Waiting().end()) {
        // No item came back, so nothing remains of this gift. The badges go first, since erase
        // invalidates the iterator that leads to the details.
        ClearBadges(claimed->senderDetails);
        Waiting().erase(claimed);
    }

    if (!result.giftedInventoryItems.empty()) {
        const Asset<BackendCatalogItemsData> catalogue;
        // Cars are split off because they go through Overwrite, while everything else goes through
        // Add.
        std::vector<InventoryItem> cars, rest;
        for (const InventoryItem& item : result.giftedInventoryItems) {
            (catalogue->GetCatalogItemById(item.Id).ContentType == CarContentType ? cars : rest).push_back(item);
        }
        const InventoriesAction collect{
            this, [this](const std::vector<Inventory>& updated) {
                for (const Inventory& entry : updated) {
                    // Both operations report into the same list; the first entry for an item id is
                    // kept and later ones are dropped.
                    if (std::ranges::find(m_Inventories, entry.itemId, &Inventory::itemId) == m_Inventories.end()) {
                        m_Inventories.push_back(entry);
                    }
                }
            }};
        const Asset<ExecuteGameInventoryOperationEvent> operation;
        if (!rest.empty()) operation->Add(rest, "GiftManager", collect);
        if (!cars.empty()) operation->Overwrite(cars, "GiftManager", collect);
        std::vector<std::string> carIds;
        // Reads what collect has gathered so far, so the unlocking below counts on Add and
        // Overwrite having called it before they return.
        for (const Inventory& entry : m_Inventories) {
            if (entry.contentType == CarContentType) carIds.push_back(entry.itemId);
        }
        if (!carIds.empty()) {
            Asset<UnlockCarsScriptableEvent>()->Raise(carIds);
            Asset(Events::GrantCarCharacterIfRequired)->Raise();
        }
    }
    // The claimer hears of the success before the rewards are raised.
    if (respond) respond(true);
    ShowRewards();
}

void GiftManager::ShowRewards() {
    // A claim that brought no inventory entries raises no reward event.
    if (m_Inventories.empty()) return;
    Log::Info("count is {0}", m_Inventories.size());
    Asset<RewardClaimedScriptableEvent>()->Raise({.rewards = m_Inventories});
}

void GiftManager::OnRemoveDonation(const std::string& catalogId, const Action<bool>& answer) {
    // The handler captures copies of the id and the callback, since the references may be gone by
    // the time the answer arrives. On failure the list stays as it is.
    CallWrapped<RemoveDonationItemResult>(
        Constant::FunctionRemoveDonationItem, RemoveDonationItemRequest{.itemIdToRemove = catalogId},
        {this, [catalogId, answer](const FunctionAnswer<RemoveDonationItemResult>& result) {
             if (!result.Succeeded()) {
                 Log::Error("Error in removing donation item " + result.Message());
                 if (answer) answer(false);
                 return;
             }
             // As the back-end did: only the expired units of that item go, whoever sent them.
             std::vector<ReceivedDonationItem> waiting = Waiting();
             // The edits are made on a copy, so listeners reached through VisitBadge still find
             // the old list until the whole result is stored at the end.
             for (ReceivedDonationItem& gift : waiting) {
                 if (gift.catalogId != catalogId) continue;
                 Log::Info("Found item to remove " + gift.id);
                 SenderDetails& details = gift.senderDetails;
                 // Walks from the last unit down, so that an erase does not shift the indexes
                 // still to come; testing before the decrement stops the unsigned index at 0. With
                 // expiries 10, 50 and 20 at time 30, the third unit goes, the second stays and
                 // the first goes, which leaves 50 and a count of 1.
                 for (size_t sending = static_cast<size_t>(gift.numberOfItem); sending-- > 0;) {
                     if (!HasExpired(details, sending)) continue;
                     // The two lists can differ in length, so each is checked before its erase.
                     // The badge key needs the sending time, so the visit comes before the erase.
                     if (sending < details.sendingTime.size()) {
                         VisitBadge(BadgeKey(details.senderPlayerId, details.sendingTime[sending]));
                         details.sendingTime.erase(details.sendingTime.begin() + sending);
                     }
                     if (sending < details.expireTime.size()) {
                         details.expireTime.erase(details.expireTime.begin() + sending);
                     }
                     --gift.numberOfItem;
                 }
             }
             // Drops the gifts whose last unit has just gone; one with units left keeps its place.
             std::erase_if(waiting, [](const ReceivedDonationItem& gift) { return gift.numberOfItem <= 0; });
             Waiting() = std::move(waiting);
             if (answer) answer(true);
         }});
}

}  // namespace NORV::Velkor
