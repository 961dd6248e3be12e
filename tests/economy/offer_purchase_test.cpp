/*
 * Checks that a purchase paid for in the phone's store reaches the player once, whether the
 * back-end is away, a file is damaged between two runs, or the store cannot write its record. The
 * usual path is to sign in with 60 keys, ask for a product or an offer, pay through the shared
 * phone script, and compare balances before and after the server answers. The parameterised suites
 * stop the game before they touch its files, then reopen it to let the waiting receipt go. Where a
 * test reopens once more and expects the same balance, it looks for a receipt redeemed twice.
 */
#include <sys/fsuid.h>

#include "backend/data/backend_events.h"
#include "backend/data/security_utils.h"
#include "economy/data/currency_data.h"
#include "economy/data/runtime_offer_data.h"
#include "economy/data/store_data.h"
#include "local_services/backend/backend_server.h"
#include "local_services/service_host.h"
#include "platform/base/files.h"
#include "platform/localization/localization.h"
#include "platform/phone/store_account.h"
#include "support/progression_fixture.h"
#include "support/small_disk.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
using OfferPurchaseTest = ProgressionTest;

// The script ends when "Phone Buy" is shown and leaves that tap to the caller, who can first take
// the server down or the folder's rights away. A second purchase in the same run skips the script
// and waits for "Phone Buy" directly, while one made after a Reopen plays it again.
constexpr const char* PayOnThePhone = R"(wait shown "Phone Name"
tap "Phone Name"
type "Sara"
tap "Phone Pass Phrase"
type "a long pass phrase"
tap "Phone Continue"
wait shown "Phone Buy")";

class KeyPackTest : public ProgressionTest {
protected:
    /// Buys the pack of 110 keys while the server is away; the game says that it waits.
    void BuyWhileTheServerIsAway() {
        Asset(Events::ProductPurchaseRequest)->Raise("keys-110");
        Play(PayOnThePhone);
        // The server goes down just before the tap, so the payment goes through but its receipt
        // finds no back-end. Waiting for the log line keeps "server up" from overtaking the failed
        // call; otherwise the keys could arrive at once and the callers' check for 60 would fail.
        Play("server down\ntap \"Phone Buy\"\nwait log \"waits for the back-end\"\nserver up");
    }
};

/// What became of the game's preferences while it was closed.
enum class PreferencesAfter { Intact, Damaged, Gone };

std::string NameOf(PreferencesAfter after) {
    // The enumerator's value is the index here, so the names must keep the order of
    // PreferencesAfter, and a new enumerator needs its name at the same place.
    constexpr std::array names = {"Intact", "Damaged", "Gone"};
    return names[static_cast<int>(after)];
}

class KeyPackPreferencesTest : public KeyPackTest, public testing::WithParamInterface<PreferencesAfter> {};

// The receipt may not depend on the preferences: each case treats that file differently, yet all
// expect 60 + 110 = 170 keys.
TEST_P(KeyPackPreferencesTest, APackBoughtWhileTheServerIsAwayArrivesOnceWhateverBecameOfThePreferences) {
    SignIn();
    Play("expect keys == 60");
    BuyWhileTheServerIsAway();
    Play("expect keys == 60");

    Stop();
    const Files::Path preferences = options.dataFolder / "preferences.db";
    // SQLite keeps recent changes in the -wal file beside its database. Left there, the journals
    // would belong to a database that has since been overwritten or removed. Removing a file that
    // does not exist is no error, so this holds whether or not Stop left them.
    for (const char* journal : {"-wal", "-shm"}) std::filesystem::remove(preferences.string() + journal);
    if (GetParam() == PreferencesAfter::Damaged) Files::WriteAtomically(preferences, std::string(5000, '#'));
    if (GetParam() == PreferencesAfter::Gone) std::filesystem::remove(preferences);
    // Without its preferences the game asks again how to sign in, and the same guest comes back.
    GetParam() == PreferencesAfter::Intact ? Reopen() : SignIn();
    Play("wait probe keys == 170");
    ExpectInStepWithServer();
    // A receipt redeemed again on this start would make 280 keys; the one-second wait gives such a
    // late grant time to show.
    Reopen();
    Play("wait 1\nexpect keys == 170");
    ExpectInStepWithServer();
}

INSTANTIATE_TEST_SUITE_P(Preferences, KeyPackPreferencesTest,
                         testing::Values(PreferencesAfter::Intact, PreferencesAfter::Damaged, PreferencesAfter::Gone),
                         [](const auto& info) { return NameOf(info.param); });

/// What became of one file of the phone store's record while the game was closed. The record is kept twice.
enum class RecordAfter { Intact, Garbled, Emptied, Gone, CopyGarbled };

// Pairs the damage with the name that the suites below append to the test's name.
struct RecordCase {
    RecordAfter after;
    const char* name;
};

/// Does that to one file of the record in the data folder, and returns the file.
Files::Path Damage(const Files::Path& dataFolder, RecordAfter after) {
    const Files::Path file =
        dataFolder / (after == RecordAfter::CopyGarbled ? "store_purchases.copy.json" : "store_purchases.json");
    // Makes sure that the store did write this file; without it, a renamed record would let the
    // damage miss and the test pass for nothing.
    EXPECT_TRUE(std::filesystem::exists(file));
    // The text breaks off inside a JSON string, so it cannot be parsed, unlike a record that is
    // valid but holds no purchases.
    if (after == RecordAfter::Garbled || after == RecordAfter::CopyGarbled)
        Files::WriteAtomically(file, "[{\"store\": \"desk#@!");
    if (after == RecordAfter::Emptied) Files::WriteAtomically(file, "");
    if (after == RecordAfter::Gone) std::filesystem::remove(file);
    return file;
}

class KeyPackRecordTest : public KeyPackTest, public testing::WithParamInterface<RecordCase> {};

TEST_P(KeyPackRecordTest, APackBoughtWhileTheServerIsAwayArrivesOnceWhicheverFileOfTheStoresRecordIsDamaged) {
    SignIn();
    BuyWhileTheServerIsAway();
    Play("expect keys == 60");

    // The game must be closed first, or it could write its record again over the damage.
    Stop();
    const RecordAfter after = GetParam().after;
    // The path is kept because the file set aside is looked for under the same name with
    // ".damaged" added.
    const Files::Path damaged = Damage(options.dataFolder, after);
    Reopen();
    Play("wait probe keys == 170");
    ExpectInStepWithServer();
    // What could not be read is set aside for whoever would mend it, not written over.
    EXPECT_EQ(std::filesystem::exists(damaged.string() + ".damaged"),
              after != RecordAfter::Intact && after != RecordAfter::Gone);
    Reopen();
    Play("wait 1\nexpect keys == 170");
    ExpectInStepWithServer();
    // Once the keys are granted the purchase must also leave the store's record, or it would be
    // sent again at later starts.
    EXPECT_TRUE(StoreAccount::UnfinishedPurchases().empty());
}

INSTANTIATE_TEST_SUITE_P(Record, KeyPackRecordTest,
                         testing::Values(RecordCase{RecordAfter::Intact, "Intact"},
                                         RecordCase{RecordAfter::Garbled, "Garbled"},
                                         RecordCase{RecordAfter::Emptied, "Emptied"},
                                         RecordCase{RecordAfter::Gone, "Gone"},
                                         RecordCase{RecordAfter::CopyGarbled, "CopyGarbled"}),
                         [](const auto& info) { return std::string(info.param.name); });

/// Writes files on this thread as a stranger to the data folder, which its owner alone may write for as long.
class WrittenAsAStranger {
public:
    // The mode changes first, while this thread still has the rights to change it. A process that
    // is not root cannot become the stranger, and setfsuid reports no failure, but then the
    // folder's mode, which lacks the owner's write bit, refuses the writes by itself.
    explicit WrittenAsAStranger(Files::Path folder) : m_Folder(std::move(folder)) {
        std::filesystem::permissions(m_Folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        // The owner's rights hold for root whatever the folder's mode; a stranger's file system user has none of them.
        m_Before = setfsuid(Nobody);
    }
    // Undoes the constructor in reverse order: the stranger could not change the folder's mode, so
    // the earlier user, which setfsuid returned, comes back first.
    ~WrittenAsAStranger() {
        setfsuid(m_Before);
        std::filesystem::permissions(m_Folder, std::filesystem::perms::owner_all);
    }

private:
    static constexpr uid_t Nobody = 65534;
    Files::Path m_Folder;
    int m_Before = 0;
};

TEST_F(KeyPackTest, AStoreThatMayNotWriteItsRecordSaysSoAndSellsNothing) {
    SignIn();
    Asset(Events::ProductPurchaseRequest)->Raise("keys-110");
    Play(PayOnThePhone);
    {
        // The block limits the lost rights to the tap and its answer; the notice is read and
        // dismissed with the rights restored.
        const WrittenAsAStranger stranger(options.dataFolder);
        Play("tap \"Phone Buy\"\nwait shown \"Phone Done\"");
    }
    Play(fmt::format("wait text \"{}\"\ntap \"Phone Done\"\nwait 1\nexpect keys == 60",
                     Localized("Phone Store Purchase Not Kept Denied")));
    // A refused sale must leave nothing waiting, or a later start could grant keys that were not
    // paid for.
    EXPECT_TRUE(StoreAccount::UnfinishedPurchases().empty());

    // Once the game may write its files again, the same pack sells and arrives.
    Asset(Events::ProductPurchaseRequest)->Raise("keys-110");
    Play("wait shown \"Phone Buy\"\ntap \"Phone Buy\"\nwait probe keys == 170");
    ExpectInStepWithServer();
}

TEST_F(KeyPackTest, APackBoughtWhileTheServerIsAwayArrivesAsSoonAsItAnswersAgain) {
    SignIn();
    BuyWhileTheServerIsAway();
    Play("expect keys == 60");
    // Any call that reaches the back-end again lets the waiting receipt go, without a new start.
    Asset<BackendUpdatePlayerDataEvent>()->Raise({.updateValue = {{"GarageLayout", "{}"}}});
    // The late keys must also be shown to the player, not just added to the balance.
    Play("wait probe keys == 170\nwait view RewardView");
    ExpectInStepWithServer();
    Reopen();
    Play("wait 1\nexpect keys == 170");
    ExpectInStepWithServer();
}

TEST_F(KeyPackTest, APacksReceiptCarriesTheStoresTimeOfPurchaseAndItsSignature) {
    SignIn();
    // Collects the calls that redeem a purchase, as the back-end received them.
    std::vector<Json> sent;
    LocalServices::BackendServer& backend = Services().Backend();
    backend.Arrange([&](const auto&) {
        backend.functionObserver = [&](const ExecuteFunctionRequest& call) {
            if (call.FunctionName == Constant::FunctionRedeemStorePurchase) sent.push_back(call.Parameter);
        };
    });
    const DateTime before = Clock::UtcNow();
    Asset(Events::ProductPurchaseRequest)->Raise("keys-110");
    Play(PayOnThePhone);
    Play("tap \"Phone Buy\"\nwait probe keys == 170");
    // The observer refers to locals of this test, so it is taken off before they go, and before
    // the ASSERT below, which would return early on failure.
    backend.Arrange([&](const auto&) { backend.functionObserver = nullptr; });

    ASSERT_EQ(sent.size(), 1u);
    // The receipt travels encrypted: reading it takes the client's key together with the argKey
    // sent in the same call.
    const auto receipt = FromJson<RedeemStorePurchaseRequest>(SecurityUtils::DecryptDataWithAes(
        sent[0].at("argData"), Services().Secrets().client.SecurityKey, sent[0].at("argKey")));
    // The time must fall between the clock's reading before the request and the one now, so it is
    // the moment of purchase and not a default.
    EXPECT_GE(receipt.purchaseTime, before.Ticks());
    EXPECT_LE(receipt.purchaseTime, Clock::UtcNow().Ticks());
    // The signature is computed afresh from the product, the transaction and the time, so a change
    // to any of the three in the receipt would no longer match.
    EXPECT_EQ(receipt.receiptSignature, StoreReceiptSignature(Services().Secrets().client.StoreReceiptKey, "keys-110",
                                                              receipt.transactionId, receipt.purchaseTime));
}

TEST_F(KeyPackTest, AStoreWithNoRoomToKeepAPurchaseSellsNothingUntilThereIsRoom) {
    // 160 << 20 is 167,772,160, or 160 MiB. The folder is moved there before SignIn, so the game
    // keeps its files on the small disk from its start.
    SmallDisk disk(160 << 20, options.dataFolder / "phone");
    if (!disk.IsMounted()) GTEST_SKIP() << SmallDisk::NotMounted;
    options.dataFolder = disk.Path();
    SignIn();
    // The disk is filled after the sign-in, which still needs room for its own files, so the
    // purchase is what meets the full disk.
    disk.FillUpTo(0);
    Asset(Events::ProductPurchaseRequest)->Raise("keys-110");
    Play(PayOnThePhone);
    Play(
        "tap \"Phone Buy\"\nwait text \"The store could not record this purchase, for the phone has no room left. "
        "Nothing was charged: free some space and try again.\"\ntap \"Phone Done\"");
    Play("wait 1\nexpect keys == 60");

    // With room again, the same run sells the pack without a restart.
    disk.Empty();
    Asset(Events::ProductPurchaseRequest)->Raise("keys-110");
    Play("wait shown \"Phone Buy\"\ntap \"Phone Buy\"\nwait probe keys == 170");
    ExpectInStepWithServer();
    Reopen();
    Play("wait 1\nexpect keys == 170");
    ExpectInStepWithServer();
}

class StarterOfferTest : public ProgressionTest {
protected:
    /// Pays the Starter Offer while the server is away; the game answers that it was not bought yet.
    void PayWhileTheServerIsAway() {
        const RuntimeOfferConfig* offer = Asset<RuntimeOfferData>()->GetRuntimeOfferConfig("offer-starter");
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_NE(offer, nullptr);
        std::optional<bool> answer;
        Owner asker;
        Asset<RuntimeOfferData>()->requestToPurchaseRuntimeOffer.Invoke(
            *offer, RuntimeOfferType::NormalOffer, {&asker, [&](bool isBought) { answer = isBought; }});
        Play(PayOnThePhone);
        Play("server down\ntap \"Phone Buy\"");
        // The callback writes to a local of this method, so the method waits for the answer before
        // it returns.
        WaitUntil([&] { return answer.has_value(); });
        EXPECT_FALSE(*answer);
        // The answer is false although the payment was made: it means that the offer has not been
        // given yet. The balance stays at 60 until a later sign-in redeems the receipt.
        Play("server up\nwait probe ui.spinner == false\nexpect keys == 60");
    }
};

class StarterOfferRecordTest : public StarterOfferTest, public testing::WithParamInterface<RecordCase> {};

TEST_P(StarterOfferRecordTest, AnOfferPaidWhileTheServerIsAwayArrivesOnceAtTheNextSignInWhateverBecameOfTheRecord) {
    SignIn();
    PayWhileTheServerIsAway();

    Stop();
    Damage(options.dataFolder, GetParam().after);
    Reopen();
    // The offer brings 150 keys, so 60 becomes 210; redeemed twice it would be 360.
    Play("wait probe keys == 210");
    ExpectInStepWithServer();
    Reopen();
    Play("wait 1\nexpect keys == 210");
    ExpectInStepWithServer();
}

INSTANTIATE_TEST_SUITE_P(Record, StarterOfferRecordTest,
                         testing::Values(RecordCase{RecordAfter::Intact, "Intact"},
                                         RecordCase{RecordAfter::Garbled, "Garbled"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OfferPurchaseTest, AnOfferSoldOnceIsNotSoldAgainWhileItsReceiptWaitsForTheServer) {
    SignIn();
    const RuntimeOfferConfig offer = *Asset<RuntimeOfferData>()->GetRuntimeOfferConfig("offer-starter");
    // The refusal below rests on this: the offer may be sold once.
    ASSERT_FALSE(offer.canRePurchasable);
    Owner asker;
    std::optional<bool> answer;
    const auto ask = [&] {
        // Both requests are answered false, so the first answer is cleared, or it could pass for
        // the second.
        answer.reset();
        Asset<RuntimeOfferData>()->requestToPurchaseRuntimeOffer.Invoke(
            offer, RuntimeOfferType::NormalOffer, {&asker, [&](bool isBought) { answer = isBought; }});
    };
    ask();
    Play(PayOnThePhone);
    // The server stays down until the second request has been answered, which keeps the first
    // receipt waiting.
    Play("server down\ntap \"Phone Buy\"");
    WaitUntil([&] { return answer.has_value(); });

    // Asked again, the phone's store is not asked to charge: the player is told that his purchase is on its way.
    const Heard refusals(*Asset(Events::InventoryPurchaseFailed));
    ask();
    Settle();
    EXPECT_EQ(answer, std::optional(false));
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0], "Store Purchase Pending");
    // One receipt, not two: the second request reached neither payment nor the record.
    EXPECT_EQ(StoreAccount::UnfinishedPurchases().size(), 1u);

    Play("server up");
    Reopen();
    Play("wait probe keys == 210");
    EXPECT_TRUE(StoreAccount::UnfinishedPurchases().empty());
    ExpectInStepWithServer();
}

TEST_F(OfferPurchaseTest, AnOfferPaidInItsTimeArrivesAfterItEndsAndOnePaidLaterIsRefusedWithANotice) {
    SignIn();
    // A copy, because it is used again after the offer has ended and the game has been reopened.
    const RuntimeOfferConfig offer = *Asset<RuntimeOfferData>()->GetRuntimeOfferConfig("offer-starter");
    Owner asker;
    const auto payWhileTheServerIsAway = [&] {
        std::optional<bool> answer;
        Asset<RuntimeOfferData>()->requestToPurchaseRuntimeOffer.Invoke(
            offer, RuntimeOfferType::NormalOffer, {&asker, [&](bool isBought) { answer = isBought; }});
        Play(PayOnThePhone);
        Play("server down\ntap \"Phone Buy\"");
        WaitUntil([&] { return answer.has_value(); });
        Play("server up");
    };
    payWhileTheServerIsAway();
    // The offer ends thirty days after the services were set up; the receipt comes after that, and still counts.
    Play("clock +31d");
    Reopen();
    // The time of payment decides, not the time of arrival: paid on the first day and redeemed 31
    // days later, the offer still brings its 150 keys.
    Play("wait probe keys == 210");
    ExpectInStepWithServer();

    // One bought after the end is refused at the next sign-in, and the player is told.
    payWhileTheServerIsAway();
    Reopen();
    Play("wait text \"An offer you paid for could not be given: it was no longer on sale when you bought it\"");
    Play("expect keys == 210");
    ExpectInStepWithServer();
}

TEST_F(OfferPurchaseTest, APromotionalOfferSellsOnceAndIsRememberedAcrossASignIn) {
    SignIn();
    // The garage bundle is for players from level 5.
    Play("server grant Key 40\nserver statistic Level 5");
    // The keys and the level were changed on the server, and the game takes them up at the new
    // sign-in.
    Reopen();
    const Heard refusals(*Asset(Events::InventoryPurchaseFailed));
    // Settling between the two lets the first purchase finish, so the second meets an offer
    // already bought.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Asset(Events::ProductPurchaseRequest)->Raise("promo-garage-bundle");
        Settle();
    }
    // The balance falls from 60 + 40 = 100 keys to 10. A second sale would fail for lack of keys
    // as well, so the text of the refusal is checked to show that the earlier purchase is the
    // reason.
    Play("expect keys == 10\nexpect coins == 5000");
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0], "That offer has been bought already");
    ExpectInStepWithServer();

    Reopen();
    EXPECT_TRUE(Asset<StoreData>()->GetOffers(false).size() == 1);
    EXPECT_EQ(Asset<StoreData>()->Value().purchasedOffer, std::vector<std::string>{"promo-garage-bundle"});
}

}  // namespace
}  // namespace NORV::Testing
