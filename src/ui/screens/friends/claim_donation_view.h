#pragma once

// The gifts that wait for the player: one row for each unit, with its sender, its time left and the pack's items.

#include <map>

#include "economy/data/gift_data.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/framework/widgets/recycling_list_helper.h"

namespace NORV {
class Button;
class Image;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class BaseProfileModel;
class InventoryInformation;

/// One of a pack's items.
class DonationRewardItem final : public Component {
public:
    Ref<Text> countText;
    Ref<Image> picture;

    void Init(const std::string& itemId, const std::string& count);

protected:
    void OnDestroy() override;

private:
    std::string m_ItemId;
    std::shared_ptr<InventoryInformation> m_Information;
};

/// The time left of a unit, in the colour that says how near its end is.
struct ExpiryLook {
    std::string text;
    Color color;
    bool isExpired = false;
};
ExpiryLook DescribeExpiry(int64_t expiryTicks, DateTime now);

class DonationContentItem final : public Component {
public:
    Ref<Text> senderName, senderId, expiryText;
    Ref<Button> claimButton;
    Ref<SceneObject> removeButton;
    Ref<BaseProfileModel> profilePicture;
    std::vector<Ref<DonationRewardItem>> rewardSlots;

    /// A row holds one unit: its sender details keep only that unit's expiry.
    void InitializeItem(const ReceivedDonationItem& row);
    void OnClaimBtn();
    void OnRemoveBtn();

private:
    void DisplayExpireTime(int64_t expiryTicks);

    ReceivedDonationItem m_Row;
};

class DonationContentHandler final : public RecyclingListHelper {
public:
    void ProvideData(SceneObject& cell, int index) override;
    const std::vector<ReceivedDonationItem>& Rows() const { return m_Rows; }

protected:
    void Init() override;

private:
    std::vector<ReceivedDonationItem> m_Rows;
    std::map<const SceneObject*, Ref<DonationContentItem>> m_CachedItems;
};

/// Rows for every unit that has an expiry: the count and the list come from the back-end and need not agree.
std::vector<ReceivedDonationItem> DonationRows(const std::vector<ReceivedDonationItem>& gifts);

class ClaimDonationView final : public VelkorBaseView {
public:
    Ref<DonationContentHandler> donationContentHandler;

    void OnBack() { Hide(false, true); }
};

}  // namespace NORV::Velkor
