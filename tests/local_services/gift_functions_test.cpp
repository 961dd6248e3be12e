#include <gtest/gtest.h>

#include "economy/data/gift_data.h"
#include "social/data/gift_records.h"
#include "support/test_services.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using Code = NorvFunctionErrorCode;

constexpr const char* Pack = "gift-pack-welcome";
constexpr const char* Coins = "238e01f4-93ac-4250-9f95-9012047fad7b";

class GiftFunctions : public testing::Test {
protected:
    /// One stack from one sender, with these expiries.
    void Receive(const std::string& sender, std::vector<int64_t> expiries) {
        SenderDetails details{.senderPlayerId = sender, .senderName = sender};
        for (size_t unit = 0; unit < expiries.size(); ++unit) details.sendingTime.push_back(Clock::UtcNow().Ticks());
        details.expireTime = std::move(expiries);
        player.Arrange([&](LocalServices::Player& account) {
            account.PutItem({.Id = Pack,
                             .StackId = std::string("gift_donation_") + sender,
                             .Amount = static_cast<int>(details.sendingTime.size()),
                             .DisplayProperties = ToJsonTree(details)});
        });
    }

    std::vector<InventoryItem> Gifts() {
        std::vector<InventoryItem> stacks;
        player.Arrange([&](LocalServices::Player& account) { stacks = account.Stacks(Pack); });
        return stacks;
    }

    ClaimDonationItemResult Claim(const std::string& sender) {
        return player.Plain<ClaimDonationItemResult>(
            Constant::FunctionClaimDonationItem,
            ClaimDonationItemRequest{.claimItemId = Pack, .claimStackId = "gift_donation_" + sender});
    }

    bool m_IsClockHeld = (Clock::Hold(Clock::UtcNow()), true);
    int64_t m_Past = Clock::UtcNow().AddHours(-1).Ticks(), m_Future = Clock::UtcNow().AddHours(1).Ticks();
    TestServices services;
    TestPlayer player{services};
};

TEST_F(GiftFunctions, AClaimOpensAUnitThatHasNotExpiredFromThatSenderOnly) {
    Receive("system", {m_Past, -1, m_Future});
    Receive("sara", {m_Future});
    const int coins = player.Amount(Coins);
    const ClaimDonationItemResult claimed = Claim("system");
    ASSERT_EQ(claimed.errorCode, Code::Success);
    EXPECT_EQ(player.Amount(Coins), coins + 500);
    EXPECT_EQ(claimed.giftedInventoryItems.size(), 2);
    ASSERT_TRUE(claimed.donationItem.has_value());
    EXPECT_EQ(claimed.donationItem->Amount, 2);
    const auto left = FromJsonTree<SenderDetails>(claimed.donationItem->DisplayProperties);
    EXPECT_EQ(left.expireTime, (std::vector<int64_t>{m_Past, m_Future})) << "the expired unit stays to be removed";

    ASSERT_EQ(Claim("sara").errorCode, Code::Success);
    EXPECT_EQ(Gifts().size(), 1) << "the used-up gift is gone, the other sender's stays";
    EXPECT_NE(Claim("sara").errorCode, Code::Success);
}

TEST_F(GiftFunctions, RemovingDropsOnlyExpiredUnitsOfEverySender) {
    Receive("system", {m_Past, m_Future, m_Past});
    Receive("sara", {m_Past});
    EXPECT_NE(Claim("sara").errorCode, Code::Success) << "every unit has expired";
    const auto removed = player.Wrapped<RemoveDonationItemResult>(Constant::FunctionRemoveDonationItem,
                                                                  RemoveDonationItemRequest{.itemIdToRemove = Pack});
    ASSERT_EQ(removed.errorCode, Code::Success);
    const std::vector<InventoryItem> left = Gifts();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].StackId, "gift_donation_system");
    EXPECT_EQ(left[0].Amount, 1);
    EXPECT_NE(player
                  .Wrapped<RemoveDonationItemResult>(Constant::FunctionRemoveDonationItem,
                                                     RemoveDonationItemRequest{.itemIdToRemove = Pack})
                  .errorCode,
              Code::Success);
}

}  // namespace
}  // namespace NORV::Testing
