// Gifts that wait in a player's inventory, one stack for each sender, each unit with its own expiry. Claiming opens
// one unit that has not expired; removing drops only the units that have.

#include "economy/data/gift_data.h"
#include "local_services/functions/register_functions.h"
#include "social/data/gift_records.h"

namespace NORV::LocalServices {
namespace {

using namespace Velkor;

// The id must start with the prefix and carry something after it; a stack whose id is the bare
// prefix is not treated as a gift.
bool IsGiftStack(const InventoryItem& stack) {
    return stack.StackId.starts_with(Constant::GiftDonationStack) && stack.StackId != Constant::GiftDonationStack;
}

/// The positions of `expireTime` follow those of `sendingTime`; a missing one never expires.
int64_t ExpiryAt(const SenderDetails& details, size_t unit) {
    return unit < details.expireTime.size() ? details.expireTime[unit] : -1;
}

// A unit is still good at the very tick of its expiry and lapses one tick later. An expiry of -1,
// stored or given for a missing entry, never lapses.
bool HasExpired(const SenderDetails& details, size_t unit, DateTime now) {
    const int64_t expiry = ExpiryAt(details, unit);
    return expiry != -1 && now.Ticks() > expiry;
}

// Both lists lose the same position, so the units behind it move down together and stay paired.
// Each list is checked by its own length because expireTime may be shorter: with three sending
// times and one expiry, dropping unit 2 touches only sendingTime.
void DropUnit(SenderDetails& details, size_t unit) {
    if (unit < details.sendingTime.size()) details.sendingTime.erase(details.sendingTime.begin() + unit);
    if (unit < details.expireTime.size()) details.expireTime.erase(details.expireTime.begin() + unit);
}

/// Writes what is left of a gift back, or removes it once nothing is.
std::optional<InventoryItem> Keep(Player& player, InventoryItem stack, const SenderDetails& details, int units) {
    if (units <= 0) {
        player.RemoveItem(stack);
        return std::nullopt;
    }
    // The count and the lists are stored together; callers pass details from which the dropped
    // units are already gone.
    stack.Amount = units;
    stack.DisplayProperties = ToJsonTree(details);
    return player.PutItem(stack);
}

ClaimDonationItemResult ClaimDonationItem(FunctionCall& call, const ClaimDonationItemRequest& request) {
    std::optional<InventoryItem> gift;
    for (const InventoryItem& stack : call.player.Stacks(request.claimItemId)) {
        if (IsGiftStack(stack) && stack.StackId == request.claimStackId) gift = stack;
    }
    Require(gift && gift->Amount.value_or(0) > 0, "No such gift waits for the player");
    const CatalogItem& pack = call.title.Item(request.claimItemId);
    Require(pack.ContentType == Constant::GiftPackContentType, "The item is no gift pack");
    const auto config = FromJsonTree<GiftPackConfig>(pack.DisplayProperties);
    Require(!config.bundleId.empty(), "The gift pack has no contents");

    auto details = FromJsonTree<SenderDetails>(gift->DisplayProperties);
    const int units = gift->Amount.value_or(0);
    // Opens the first unit in list order that has not expired. With three units of which unit 0
    // has expired, the scan stops at 1.
    size_t opened = 0;
    while (opened < static_cast<size_t>(units) && HasExpired(details, opened, call.now)) ++opened;
    Require(opened < static_cast<size_t>(units), "Every unit of the gift has expired");
    // Changes only the local copy; the stack itself is updated by Keep, after the contents are
    // granted.
    DropUnit(details, opened);

    ClaimDonationItemResult result;
    for (const ItemReference& content : call.title.Item(config.bundleId).ItemReferences) {
        for (InventoryItem& granted : call.player.Grant(content.Id, content.Amount.value_or(1))) {
            result.giftedInventoryItems.push_back(std::move(granted));
        }
    }
    // Expired units that the scan passed over stay in the stack and in its count: three units with
    // the first expired leave two, one of them expired. Claiming the last unit leaves donationItem
    // empty.
    result.donationItem = Keep(call.player, *gift, details, units - 1);
    return result;
}

RemoveDonationItemResult RemoveDonationItem(FunctionCall& call, const RemoveDonationItemRequest& request) {
    bool isRemoved = false;
    for (const InventoryItem& stack : call.player.Stacks(request.itemIdToRemove)) {
        if (!IsGiftStack(stack)) continue;
        auto details = FromJsonTree<SenderDetails>(stack.DisplayProperties);
        int units = stack.Amount.value_or(0);
        // Runs from the last unit to the first, so that an erase shifts only units already
        // checked. The test comes before the decrement, which lets the unsigned index reach 0:
        // three units are visited as 2, 1, 0.
        for (size_t unit = units; unit-- > 0;) {
            if (!HasExpired(details, unit, call.now)) continue;
            DropUnit(details, unit);
            --units;
            isRemoved = true;
        }
        Keep(call.player, stack, details, units);
    }
    // One expired unit in any sender's stack of this item is enough.
    Require(isRemoved, "Nothing of that gift has expired");
    return {};
}

}  // namespace

void RegisterGiftFunctions(CloudFunctions& functions) {
    functions.AddPlain(Constant::FunctionClaimDonationItem, ClaimDonationItem);
    functions.AddWrapped(Constant::FunctionRemoveDonationItem, RemoveDonationItem);
}

}  // namespace NORV::LocalServices
