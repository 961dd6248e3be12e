#include <gtest/gtest.h>

#include "economy/data/store_data.h"
#include "platform/base/files.h"
#include "support/refused_receipts.h"
#include "support/test_services.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using Code = NorvFunctionErrorCode;

constexpr const char* CoinId = "238e01f4-93ac-4250-9f95-9012047fad7b";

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

/// The game's own title, with the coin chest, a promotional offer that the phone's store charges, on sale from the
/// day before the services were set up to fourteen days after.
class PromotionalReceipts : public StoreFunctions {
protected:
    static std::filesystem::path WithWindowedCoinChest(const std::filesystem::path& folder) {
        const std::filesystem::path own = Files::AssetsFolder() / "backend";
        for (const std::filesystem::path& file : Files::List(own, ".json")) {
            std::string text = *Files::Read(file);
            if (file.filename() == "offers.json") {
                const size_t chest = text.find(R"("offerId": "promo-coin-chest")");
                for (const auto& [field, date] :
                     {std::pair{"startDateTime", "@date-1d"}, {"expireDateTime", "@date+14d"}}) {
                    const std::string unset = std::string(R"(")") + field + R"(": "0001-01-01T00:00:00")";
                    text.replace(text.find(unset, chest), unset.size(),
                                 std::string(R"(")") + field + R"(": ")" + date + R"(")");
                }
            }
            Files::WriteAtomically(folder / file.filename(), text);
        }
        std::filesystem::create_directory_symlink(own / "pictures", folder / "pictures");
        return folder;
    }
    RedeemStorePurchaseResult Redeem(int64_t bought, const std::string& signingKey) {
        const std::string transaction = Crypto::ToHex(Crypto::RandomBytes(16));
        const RedeemStorePurchaseRequest receipt{
            .store = "desktop",
            .productId = "promo-coin-chest",
            .transactionId = transaction,
            .purchaseTime = bought,
            .receiptSignature = StoreReceiptSignature(signingKey, "promo-coin-chest", transaction, bought)};
        return player.Wrapped<RedeemStorePurchaseResult>(Constant::FunctionRedeemStorePurchase, receipt);
    }

    TemporaryFolder content;
    bool m_IsClockHeld = (Clock::Hold(Clock::UtcNow()), true);
    TestServices services{WithWindowedCoinChest(content.Path())};
    TestPlayer player{services};
};

TEST_F(PromotionalReceipts, APromotionalOfferPaidInItsWindowIsGivenWhenItsReceiptArrivesAfterIt) {
    const std::string& key = services.Secrets().client.StoreReceiptKey;
    const int64_t inWindow = Clock::UtcNow().Ticks();
    const int coins = player.Amount(CoinId);
    Clock::Advance(TimeSpan::FromDays(15));
    player.SignInAgain();
    ExpectRefused(
        {
            // A receipt that the store did not sign, or dated after its arrival, counts from its arrival.
            {DateTime(inWindow), "another key", "That offer is not on sale now"},
            {Clock::UtcNow().AddDays(365), key, "That offer is not on sale now"},
            {Clock::UtcNow().AddHours(-1), key, "That offer was not on sale when it was bought"},
        },
        [&](DateTime bought, const std::string& signingKey) { return Redeem(bought.Ticks(), signingKey); });
    EXPECT_EQ(player.Amount(CoinId), coins);

    const RedeemStorePurchaseResult given = Redeem(inWindow, key);
    EXPECT_EQ(given.errorCode, Code::Success) << given.errorMessage;
    EXPECT_EQ(player.Amount(CoinId), coins + 4000);
}

}  // namespace
}  // namespace NORV::Testing
