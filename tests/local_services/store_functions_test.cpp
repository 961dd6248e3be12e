#include <gtest/gtest.h>

#include "economy/data/store_data.h"
#include "support/test_services.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using Code = NorvFunctionErrorCode;

class StoreFunctions : public testing::Test {
protected:
    Code Redeem(const RedeemStorePurchaseRequest& receipt) {
        return player.Wrapped<RedeemStorePurchaseResult>(Constant::FunctionRedeemStorePurchase, receipt).errorCode;
    }
    int KeysGained() { return player.Amount(Constant::KeyItemId) - m_StartingKeys; }

    TestServices services;
    TestPlayer player{services};

private:
    int m_StartingKeys = player.Amount(Constant::KeyItemId);
};

const RedeemStorePurchaseRequest Receipt{
    .store = "desktop", .productId = "keys-110", .transactionId = "0123456789abcdef0123456789abcdef"};

TEST_F(StoreFunctions, AReceiptPaysItsPackOnce) {
    EXPECT_EQ(Redeem(Receipt), Code::Success);
    EXPECT_EQ(KeysGained(), 110);
    EXPECT_EQ(Redeem(Receipt), Code::DuplicateApiRequest);
    RedeemStorePurchaseRequest next = Receipt;
    next.transactionId[0] = '1';
    EXPECT_EQ(Redeem(next), Code::Success);
    EXPECT_EQ(KeysGained(), 220);
}

TEST_F(StoreFunctions, OnlyPacksOfTheKeyStoreAndReceiptsOfAKnownStorePay) {
    const auto with = [](auto change) {
        RedeemStorePurchaseRequest receipt = Receipt;
        change(receipt);
        return receipt;
    };
    const RedeemStorePurchaseRequest refused[] = {
        with([](auto& r) { r.store = "phone"; }),
        with([](auto& r) { r.transactionId = "not a receipt"; }),
        with([](auto& r) { r.transactionId = "0123456789ABCDEF0123456789ABCDEF"; }),
        with([](auto& r) { r.productId = "engine-tokens-5"; }),
        with([](auto& r) { r.productId = "Key"; }),
        with([](auto& r) { r.productId = "no-such-pack"; }),
    };
    for (const RedeemStorePurchaseRequest& receipt : refused) {
        EXPECT_NE(Redeem(receipt), Code::Success) << receipt.store << " " << receipt.productId;
    }
    EXPECT_EQ(KeysGained(), 0);
}

}  // namespace
}  // namespace NORV::Testing
