/*
 * Turns the gifts held in GiftData into list rows and carries a claim or removal back to the same
 * wrapper. The handler's Init copies the waiting gifts, and ProvideData then fills cells from that
 * copy by index, so a cell can be filled again for another gift and has to be reset each time. The
 * expiry decides which of a row's two buttons can be used. Both raise the Processing event, invoke
 * the wrapper and, once answered, lower the event and close the view.
 */
#include "ui/screens/friends/claim_donation_view.h"

#include <cmath>

#include "core/data/variables.h"
#include "economy/data/inventory_information.h"
#include "platform/base/text.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "platform/canvas/scroll_view.h"
#include "platform/canvas/text.h"
#include "platform/localization/count.h"
#include "platform/localization/localization.h"
#include "ui/framework/widgets/shown_player_name.h"
#include "ui/screens/profile/profile_models.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

constexpr Color Amber{0.99f, 0.72f, 0, 1};
constexpr Color LightRed{1, 0.4f, 0.4f, 1};
constexpr Color Red{1, 0, 0, 1};

/// Halves away from zero.
int64_t Rounded(double value) {
    return static_cast<int64_t>(std::llround(value));
}

}  // namespace

// The checks run from the longest span to the shortest, so each may rely on those above having
// failed. The mark -1 has to be caught before the subtraction, which would take it for a date.
ExpiryLook DescribeExpiry(int64_t expiryTicks, DateTime now) {
    if (expiryTicks == -1) return {Localized("Permanent"), LightRed};
    const TimeSpan left = DateTime(expiryTicks) - now;
    if (left.Ticks() < 0) return {Localized("Expired"), Red, true};
    // Days are rounded, not cut: 36 hours are 1.5 days and read as 2, while 35 hours read as 1.
    // Exactly 24 hours fail this test and read as hours.
    if (left.TotalHours() > 24) return {LocalizedCount(Rounded(left.TotalDays()), "Count Day"), Amber};
    if (left.TotalHours() > 1) return {LocalizedCount(Rounded(left.TotalHours()), "Count Hour Short"), LightRed};
    if (left.TotalMinutes() > 1) return {LocalizedCount(Rounded(left.TotalMinutes()), "Count Minute"), LightRed};
    return {LocalizedDynamic("Seconds", fmt::format("{:02}", left.Seconds())), LightRed};
}

std::vector<ReceivedDonationItem> DonationRows(const std::vector<ReceivedDonationItem>& gifts) {
    std::vector<ReceivedDonationItem> rows;
    for (const ReceivedDonationItem& gift : gifts) {
        // A count of 5 with 3 expiries gives 3 rows, and a count of 2 gives 2. A negative count is
        // raised to 0 first, as it would turn into a huge number when converted to size_t.
        const size_t units = std::min<size_t>(std::max(gift.numberOfItem, 0), gift.senderDetails.expireTime.size());
        for (size_t unit = 0; unit < units; ++unit) {
            ReceivedDonationItem row = gift;
            row.senderDetails.expireTime = {gift.senderDetails.expireTime[unit]};
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

// A reward

void DonationRewardItem::Init(const std::string& itemId, const std::string& count) {
    // A reused slot lets go of the former item's picture before it asks for another; the first
    // fill has none to let go.
    if (!m_ItemId.empty() && m_ItemId != itemId) LetGoOfPicture(m_Information);
    m_ItemId = itemId;
    Object().SetActive(true);
    countText->SetText(count);
    m_Information = Asset<GameInventoryData>()->GetInventoryInformation(itemId, ImageType::Thumbnail);
    if (m_Information)
        m_Information->GetInventoryImage({this, [this](SpritePtr sprite) { picture->SetSprite(sprite); }});
}

void DonationRewardItem::OnDestroy() {
    LetGoOfPicture(m_Information);
}

// A row

void DonationContentItem::InitializeItem(const ReceivedDonationItem& row) {
    m_Row = row;
    const SenderDetails& sender = row.senderDetails;
    Object().SetActive(true);
    senderName->SetText(ShownPlayerName(sender.senderName));
    claimButton->SetInteractable(true);
    removeButton->SetActive(false);
    senderId->SetText(sender.senderPlayerId == "system" ? "VELKOR" : sender.senderPlayerId);
    // A row without an expiry is shown as permanent, and front() isn't called on an empty list.
    DisplayExpireTime(sender.expireTime.empty() ? -1 : sender.expireTime.front());
    profilePicture->SetProfile(sender.senderPlayerId, &sender.pData, sender.senderAvatarUrl);

    // A reused cell may have shown a pack with more items, so all slots are hidden and Init shows
    // again those it fills.
    for (const Ref<DonationRewardItem>& slot : rewardSlots) slot->Object().SetActive(false);
    if (row.giftItemId.empty()) return;
    for (const auto& [type, packs] : Asset<GiftData>()->Value().giftData) {
        const GiftPackConfig* pack = packs.Find(row.giftItemId);
        if (!pack) continue;
        // With 3 slots, a pack of 5 items shows its first 3, and a pack of 2 leaves one slot
        // hidden.
        const size_t shown = std::min(pack->catalogItemReferences.size(), rewardSlots.size());
        for (size_t slot = 0; slot < shown; ++slot) {
            const ItemReference& content = pack->catalogItemReferences[slot];
            rewardSlots[slot]->Init(content.Id, content.Amount ? std::to_string(*content.Amount) : "");
        }
        break;
    }
}

void DonationContentItem::DisplayExpireTime(int64_t expiryTicks) {
    const ExpiryLook look = DescribeExpiry(expiryTicks, Asset<DateTimeVariable>()->Value());
    expiryText->SetText(look.text);
    expiryText->SetColor(look.color);
    claimButton->SetInteractable(!look.isExpired);
    removeButton->SetActive(look.isExpired);
}

void DonationContentItem::OnClaimBtn() {
    Asset(Events::Processing)->Raise(true);
    // Looked up while the row still stands. The view may be gone when the answer comes, so the
    // callback tests it before closing, and it is bound to the application rather than to this
    // row.
    const Ref<ClaimDonationView> view = GetComponentInParent<ClaimDonationView>();
    Asset<GiftData>()->Value().donationDataWrapper.onClaimDonation.Invoke(
        m_Row.catalogId, m_Row.senderDetails.senderPlayerId, {ApplicationOwner(), [view](bool isSuccess) {
                                                                  Asset(Events::Processing)->Raise(false);
                                                                  if (view) view->OnBack();
                                                                  if (!isSuccess) {
                                                                      GlobalUI()->ShowToastMessageView(
                                                                          "Something went wrong", MessageType::Error);
                                                                  }
                                                              }});
}

void DonationContentItem::OnRemoveBtn() {
    Asset(Events::Processing)->Raise(true);
    const Ref<ClaimDonationView> view = GetComponentInParent<ClaimDonationView>();
    Asset<GiftData>()->Value().donationDataWrapper.onRemoveDonation.Invoke(
        m_Row.catalogId, {ApplicationOwner(), [view](bool isSuccess) {
                              Asset(Events::Processing)->Raise(false);
                              if (view) view->OnBack();
                              GlobalUI()->ShowToastMessageView(
                                  isSuccess ? "Donation removed successfully." : "Something went wrong",
                                  isSuccess ? MessageType::Information : MessageType::Error);
                          }});
}

// The list

void DonationContentHandler::Init() {
    // These rows are a snapshot: later changes to the wrapper's list don't show until Init runs
    // again. They must be in place before cells are filled from them.
    m_Rows = DonationRows(Asset<GiftData>()->Value().donationDataWrapper.remainingItemsToClaim);
    List().SetTotalCount(static_cast<int>(m_Rows.size()));
    List().RefillCells();
}

void DonationContentHandler::ProvideData(SceneObject& cell, int index) {
    auto cached = m_CachedItems.find(&cell);
    if (cached == m_CachedItems.end()) {
        const Ref<DonationContentItem> item = cell.GetComponent<DonationContentItem>();
        if (!item) return;
        cached = m_CachedItems.emplace(&cell, item).first;
    }
    // An index outside the rows leaves the cell as it was.
    if (!cached->second || index < 0 || index >= std::ssize(m_Rows)) return;
    cached->second->InitializeItem(m_Rows[index]);
}

}  // namespace NORV::Velkor
